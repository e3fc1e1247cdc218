// The side menu's sections on a real root display object with the shipped UI
// atlas: the connection section against the real source connection and a
// loopback TCP peer, the sign-in section against a fake account, the unit
// section against the unit handler, and the small sections over a temporary
// storage folder.

#include "KitTestSupport.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/Unit.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "display/PlatformServices.h"
#include "link/SocketDispatcher.h"
#include "logs/NmeaLogger.h"
#include "nmea/NmeaInterpreter.h"
#include "support/HubFakes.h"
#include "ui/ConnectionSettings.h"
#include "ui/MenuSectionParts.h"
#include "ui/RadioButtonBar.h"
#include "ui/SignSettings.h"
#include "ui/Slider.h"
#include "ui/SmallSettings.h"
#include "ui/StageBtn.h"
#include "ui/UnitSettings.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <map>

namespace ulvar::test {

namespace {

// Base of the section fixtures: a section is put on the layer with show() and then worked through
// strokes and committed text, so that hit testing, focus and disabled buttons take part as they do
// for a finger. The scale ratio is 1 unless a derived fixture passes another model.
class MenuSectionRig : public ::testing::Test, protected KitRig {
  protected:
    explicit MenuSectionRig(const ScreenModel& model = ratio1()) : KitRig(model) {}

    // A tap in the middle of `target`, as a finger gives it.
    void tap(const DisplayObject& target) {
        // The bounds are taken in the stage's coordinates because strokes are given there, while
        // the target may sit several parents deep. For a target whose bounds include hidden parts
        // the middle can miss the part meant, so such a test passes a smaller child instead.
        const Rect b = target.getBounds(&rt.stage());
        const Point c{b.x + b.width / 2, b.y + b.height / 2};
        stroke(c, c);
    }
    void focus(TextInput& input) { tap(input); }
    // Replaces the input's text as a user would: the tap gives it the focus, since committed text
    // goes to the focused input, and the old text is cleared first, or the new one would be added
    // to it. With an empty text the input just ends up empty. The focus stays in the input
    // afterwards.
    void type(TextInput& input, const QString& text) {
        focus(input);
        input.setText({});
        rt.commitText(text);
    }
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> section) {
        layer->addChild(section);
        return section;
    }
};

}  // namespace

// The whole text has to be decimal digits and the value has to lie in the range before it is
// narrowed to 32 bits. Leading zeros are accepted and do not mean octal, so 00080 is 80. The
// 23-digit case is too long even for 64 bits and must come back as no port, not as some remainder.
TEST(MenuSectionParts, PortsAreTakenOnlyFrom1To65535WithoutWrapping) {
    const struct {
        const char* typed;
        std::optional<std::int32_t> port;
    } cases[] = {
        {"10110", 10110},
        {"1", 1},
        {"65535", 65535},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"65536", std::nullopt},
        {"4294967297", std::nullopt},  // wraps to 1 in 32 bits
        {"99999999999999999999999", std::nullopt},
        {"00080", 80},
        {"12a", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuSectionParts::parsePort(QString::fromLatin1(c.typed)), c.port) << c.typed;
}

// ---- connection ----

class ConnectionSectionTest : public MenuSectionRig {
  protected:
    // Statuses and SettingsConfigs are shared by the whole process, so both are reset before the
    // test and again after it; otherwise a host, port or transport from one test would be the
    // start of the next. The host is loopback, where listen() opens the peer.
    ConnectionSectionTest() {
        Statuses::instance().resetForTests();
        SettingsConfigs::instance().resetForTests();
        SettingsConfigs::instance().setHost(QStringLiteral("127.0.0.1"));
        saveLog.setEnabled(false);
        // The demo's log, read when the link is made.
        app.write(QStringLiteral("configs/demo.nmea"), "$IIMTW,14.5,C*29\r\n");
        link = std::make_unique<SocketDispatcher>(
            SocketDispatcher::Road{hub.notifier, parsers, nmeaLog, Statuses::instance(),
                                   SettingsConfigs::instance()},
            services);
        // UDP is bound to loopback as well, so the tests that choose it stay on this machine.
        link->setUdpBindAddress(QHostAddress::LocalHost);
        section = show(std::make_shared<ConnectionSettings>(ConnectionSettings::Deps{
            kit, *link, SettingsConfigs::instance(),
            [this](bool up) { shown << (up ? "menu:connected" : "menu:disconnected"); }}));
        // The link and the section need each other. The section's constructor takes the link, so
        // this pointer can be filled in only after both exist.
        services.connectionSection = section.get();
    }
    // The layer belongs to the base fixture and outlives the members here, so the section has to
    // leave it and drop its last owner before the link it was given goes. Without the first step
    // the layer would keep the section alive past the link.
    ~ConnectionSectionTest() override {
        section->removeFromParent();
        section.reset();
        link.reset();
        Statuses::instance().resetForTests();
        SettingsConfigs::instance().resetForTests();
    }
    // Port 0 lets the system pick a free port, so that parallel runs do not collide, and the
    // setting then takes the number picked. Call it before tapping Connect. ASSERT_TRUE leaves
    // only this helper, which therefore has to return void.
    void listen() {
        ASSERT_TRUE(peer.listen(QHostAddress::LocalHost, 0));
        SettingsConfigs::instance().setPort(peer.serverPort());
    }
    // The connection comes up through the event loop, so the button's text is waited for. Reading
    // it right after the tap would still give the old label.
    bool connected() {
        return waitFor(
            [&] { return section->connectButton().text() == ConnectionSettings::DISCONNECT; });
    }
    static bool waitFor(const std::function<bool()>& cond) { return spinUntil(cond, 5000); }

    // The order of these members matters: the fakes take the hub's journal and the services take
    // the addresses of the fakes, so each is declared after what it uses and is destroyed before
    // it.
    HubHarness hub;
    FakeNotifications notifications{hub.journal};
    FakeStateSaver saver{hub.journal};
    FakeChime chime;
    FakeAis ais{hub.journal};
    LinkServices services{&notifications, &saver, nullptr, &chime, &hub.engine, &ais};
    SaveLogSetting saveLog;
    LogServices logServices;
    NmeaLogger nmeaLog{saveLog, logServices};
    NmeaInterpreter parsers;
    std::unique_ptr<SocketDispatcher> link;
    std::shared_ptr<ConnectionSettings> section;
    QTcpServer peer;
    QStringList shown;
};

TEST_F(ConnectionSectionTest, ConnectAndDisconnectFollowTheLinkOnTheButtonAndTheMenuButton) {
    EXPECT_EQ(section->connectButton().text(), "Connect");
    EXPECT_EQ(section->simulationButton().text(), "Start simulation");
    listen();
    tap(section->connectButton());
    ASSERT_TRUE(connected());
    EXPECT_EQ(shown, QStringList{"menu:connected"});
    EXPECT_FALSE(section->simulationButton().enabled()) << "no demo over a live link";
    // The tap is sent all the same, to show that the button's state blocks the action and not only
    // changes its look.
    tap(section->simulationButton());
    EXPECT_FALSE(link->isDemoConnected()) << "a disabled button does nothing";

    // Connect again while up: the question, and "Yes" ends the link.
    tap(section->connectButton());
    // The assertion stops the test here if no alert came, since last() on an empty list is not
    // allowed.
    ASSERT_FALSE(hub.journal.entries.filter("alert:").isEmpty());
    EXPECT_TRUE(
        hub.journal.entries.filter("alert:").last().endsWith(SocketDispatcher::CLOSE_QUESTION));
    // Plays the user's answer to the question. The disconnect follows within the call, so the
    // checks below need no waiting.
    notifications.yesCallback();
    EXPECT_EQ(section->connectButton().text(), "Connect");
    EXPECT_EQ(shown, (QStringList{"menu:connected", "menu:disconnected"}));
    EXPECT_TRUE(section->simulationButton().enabled());
}

// What the sailor sees, not only what the button holds: each label change at
// run time reaches the frame the screen shows, in the button's own pixels.
TEST_F(ConnectionSectionTest, TheButtonsNewLabelsReachTheScreen) {
    // Copies the button's rectangle out of the last rendered frame. The bounds, in points, serve
    // directly as pixel positions, which fits this fixture's scale ratio of 1.
    auto pixelsOf = [&](const StageBtn& b) {
        const Rect r = b.getBounds(&rt.stage());
        return rt.frameBuffer().copy(qRound(r.x), qRound(r.y), qRound(r.width), qRound(r.height));
    };
    // After a change and one frame the button shows another picture, and the
    // frame equals a full redraw.
    auto expectRepainted = [&](const StageBtn& b, const QImage& before, const char* what) {
        // The frame has to be rendered before anything is compared, since the frame buffer changes
        // only here. The region it returns is what was painted again: taking it away from the
        // button's area must leave nothing, or part of the old label could remain. The comparison
        // with renderToImage() then finds stale pixels anywhere else on the screen.
        const QRegion repainted = rt.renderFrame();
        const Rect r = b.getBounds(&rt.stage());
        const QRect area(qRound(r.x), qRound(r.y), qRound(r.width), qRound(r.height));
        EXPECT_TRUE(QRegion(area).subtracted(repainted).isEmpty()) << what;
        EXPECT_NE(pixelsOf(b), before) << what;
        EXPECT_TRUE(rt.frameBuffer() == rt.renderToImage()) << what;
    };
    StageBtn& connect = section->connectButton();
    StageBtn& simulation = section->simulationButton();
    // A first frame is needed before the looks are copied, so that both buttons are in the buffer.
    rt.renderFrame();
    const QImage connectLook = pixelsOf(connect), startLook = pixelsOf(simulation);

    tap(simulation);
    ASSERT_EQ(simulation.text(), "Stop simulation");
    expectRepainted(simulation, startLook, "stop simulation");
    tap(simulation);
    ASSERT_EQ(simulation.text(), "Start simulation");
    rt.renderFrame();
    EXPECT_EQ(pixelsOf(simulation), startLook) << "the first label is back";

    // The link comes up after the tap's own repaint: the label alone changes.
    listen();
    tap(connect);
    // This frame is rendered without waiting in between, so the link has not yet been reported and
    // the button still reads Connect. It takes up the marks of the press and release, and the look
    // equals the one from the start.
    rt.renderFrame();
    ASSERT_EQ(connect.text(), "Connect");
    EXPECT_EQ(pixelsOf(connect), connectLook);
    ASSERT_TRUE(connected());
    expectRepainted(connect, connectLook, "disconnect");
}

TEST_F(ConnectionSectionTest, ThePeerClosingShowsTheLossAndTheDisconnectedLook) {
    listen();
    tap(section->connectButton());
    // nextPendingConnection() gives null while nothing is queued, so the peer's side is waited for
    // first. The socket belongs to the server and needs no delete here.
    ASSERT_TRUE(waitFor([&] { return peer.hasPendingConnections(); }));
    QTcpSocket* accepted = peer.nextPendingConnection();
    ASSERT_TRUE(connected());
    // Only the peer closes. The section has to learn of it from the link, with no tap and no
    // question.
    accepted->close();
    ASSERT_TRUE(
        waitFor([&] { return section->connectButton().text() == ConnectionSettings::CONNECT; }));
    EXPECT_EQ(shown.last(), "menu:disconnected");
    EXPECT_TRUE(section->simulationButton().enabled());
}

TEST_F(ConnectionSectionTest, ConnectDuringTheDemoStopsItAndTheSimulationTextWaitsForTheLink) {
    tap(section->simulationButton());
    ASSERT_TRUE(link->isDemoConnected());
    EXPECT_EQ(section->simulationButton().text(), "Stop simulation");
    EXPECT_EQ(section->connectButton().text(), "Connect") << "the demo sends no connected";
    EXPECT_TRUE(shown.isEmpty());
    listen();
    // The demo ends within the tap, but its button keeps the old text until the link reports the
    // connection. Between the two, the text and isDemoConnected() disagree.
    tap(section->connectButton());
    EXPECT_FALSE(link->isDemoConnected());
    EXPECT_EQ(section->simulationButton().text(), "Stop simulation");
    ASSERT_TRUE(connected());
    EXPECT_EQ(section->simulationButton().text(), "Start simulation");
    EXPECT_FALSE(section->simulationButton().enabled());
}

TEST_F(ConnectionSectionTest, AFailedConnectionStaysAtConnectWithTheButtonsUsable) {
    listen();
    // The number is read before close(), because a server that no longer listens reports port 0.
    // Having just been free, the port now has nobody to accept on it.
    const quint16 port = peer.serverPort();
    peer.close();  // refused from now on
    SettingsConfigs::instance().setPort(port);
    tap(section->connectButton());
    EXPECT_TRUE(
        waitFor([&] { return link->getStatus() == 0 && !shown.contains("menu:connected"); }));
    // The condition is never true, so this only lets events run for the full time. The wait above
    // can succeed at once, before the refusal arrives, and a late change of the button would
    // otherwise go unseen.
    spinUntil([] { return false; }, 200);
    EXPECT_EQ(section->connectButton().text(), "Connect");
    EXPECT_TRUE(section->simulationButton().enabled());
}

TEST_F(ConnectionSectionTest, TypedSettingsGoStraightInAndABadPortKeepsThePreviousOne) {
    type(section->hostInput(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(SettingsConfigs::instance().host(), "127.0.0.1");
    type(section->portInput(), QStringLiteral("10110"));
    EXPECT_EQ(SettingsConfigs::instance().port(), 10110);
    // These are an empty text, the values just outside the range at both ends, and one that would
    // wrap to 1. The setting is checked after each, so none of them may pass even for a moment.
    for (const char* bad : {"", "0", "65536", "4294967297"}) {
        type(section->portInput(), QString::fromLatin1(bad));
        EXPECT_EQ(SettingsConfigs::instance().port(), 10110) << bad;
    }
    // While it has the focus the input keeps what was typed, here the refused 4294967297. Losing
    // the focus puts the stored port back.
    rt.setFocus(nullptr);
    EXPECT_EQ(section->portInput().text(), "10110") << "the input shows the kept port again";
    focus(section->portInput());
    // The text is committed at the end of 10110: the x is dropped and the 9 is added. The result
    // is above 65535, so what is tested here is the filter on characters and not the range.
    rt.commitText(QStringLiteral("x9"));
    EXPECT_EQ(section->portInput().text(), "101109") << "digits only";
}

TEST_F(ConnectionSectionTest, UdpShowsTheOwnPortAndMovesTheButtonsAndEveryTapEndsTheLink) {
    // Kept to show that going back to TCP undoes the move exactly, since the own port input pushes
    // the buttons down only while UDP is chosen.
    const float tcpY = section->connectButton().y();
    EXPECT_FALSE(section->ownPortInput().visible());
    tap(section->transport().button(1));
    EXPECT_EQ(link->connectionType(), SocketDispatcher::UDP);
    EXPECT_EQ(SettingsConfigs::instance().connectionType(), SettingsConfigs::UDP);
    EXPECT_TRUE(section->ownPortInput().visible());
    EXPECT_TRUE(section->ownPortLabel().visible());
    EXPECT_FLOAT_EQ(section->connectButton().y(),
                    section->ownPortInput().y() + section->ownPortInput().boxHeight() + 5);
    tap(section->transport().button(0));
    EXPECT_FALSE(section->ownPortInput().visible());
    EXPECT_FLOAT_EQ(section->connectButton().y(), tcpY);

    listen();
    tap(section->connectButton());
    ASSERT_TRUE(connected());
    // Takes out what the journal holds so far, so that the check for a question concerns the next
    // tap alone.
    hub.journal.take();
    tap(section->transport().button(0));  // TCP again, already chosen
    EXPECT_EQ(section->connectButton().text(), "Connect");
    EXPECT_TRUE(hub.journal.entries.filter("alert:").isEmpty()) << "no question";
}

// ---- sign-in ----

struct FakeAccount final : CloudAccount {
    std::optional<QString> email() const override { return mail; }
    bool hasToken() const override { return token; }
    // Only records the call. The test gives the account's answer itself, with complete() or
    // fail(), and can look at the section in between.
    void signIn(const QString& e, const QString& p) override { calls << "signIn:" + e + ":" + p; }
    // Acts at once, unlike signIn(). The state changes before the listeners are told, because they
    // may read email() and hasToken() from inside the callback. A listener must not remove itself
    // there: erasing the map's current entry would break the loop.
    void signOut() override {
        calls << "signOut";
        mail.reset();
        token = false;
        for (auto& [id, l] : listeners)
            if (l.signOut) l.signOut();
    }
    int polarListStatus() const override { return status; }
    // Ids start at 1 and are not used again, so the map also keeps the listeners in the order they
    // were added. A listener may leave callbacks empty, which is why each is tested before it is
    // called.
    ListenerId addListener(Listener l) override {
        listeners[++next] = std::move(l);
        return next;
    }
    void removeListener(ListenerId id) override { listeners.erase(id); }

    void complete(const QString& e) {
        mail = e;
        token = true;
        for (auto& [id, l] : listeners)
            if (l.signInComplete) l.signInComplete();
    }
    // Leaves mail and token as they are: a refused sign-in reports its texts and changes nothing
    // else.
    void fail(const QStringList& texts) {
        for (auto& [id, l] : listeners)
            if (l.signInError) l.signInError(texts);
    }
    void setStatus(int s) {
        status = s;
        for (auto& [id, l] : listeners)
            if (l.polarListChanged) l.polarListChanged();
    }

    std::optional<QString> mail;
    bool token = false;
    int status = 1;
    QStringList calls;
    std::map<ListenerId, Listener> listeners;
    ListenerId next = 0;
};

class SignSectionTest : public MenuSectionRig {
  protected:
    // The sections go before the account they listen to.
    ~SignSectionTest() override { layer->removeChildren(); }
    // The first two callbacks record what the section asks of the menu, its new height and the
    // scroll offset, and the third gives a fixed 200 as the place the offsets are counted from.
    // The account's state has to be set before this call, because start() already picks the look
    // from it.
    std::shared_ptr<SignSettings> make(bool isIOS = false) {
        auto s = show(std::make_shared<SignSettings>(
            SignSettings::Deps{kit,
                               account,
                               {[this](float h) { stacks.push_back(h); },
                                [this](float y) { offsets.push_back(y); }, [] { return 200.f; }},
                               isIOS}));
        s->start();
        return s;
    }
    FakeAccount account;
    std::vector<float> stacks, offsets;
};

TEST_F(SignSectionTest, LooksRestackTheMenuAndSignOutEmptiesTheInputs) {
    auto s = make();
    EXPECT_EQ(s->look(), SignSettings::Look::SignedOut);
    // The height is that of the signed-out look, measured to the bottom of the sign-in button, and
    // the same in the error look, so later checks can compare against it.
    const float full = s->height();
    EXPECT_FLOAT_EQ(full, SignSettings::SIGN_IN_TOP + s->signInButton().height())
        << "hidden controls count";
    EXPECT_EQ(stacks, std::vector<float>{full});
    EXPECT_FALSE(s->lamp().visible());

    type(s->emailInput(), QStringLiteral("skipper@example.com"));
    type(s->passwordInput(), QStringLiteral("fair-winds"));
    tap(s->signInButton());
    EXPECT_EQ(account.calls, QStringList{"signIn:skipper@example.com:fair-winds"});
    EXPECT_EQ(offsets.back(), 0) << "back to the menu's top";

    // The error look does not clear the inputs; only signing out does.
    account.fail({QStringLiteral("Wrong password."), QStringLiteral("Try again.")});
    EXPECT_EQ(s->look(), SignSettings::Look::Error);
    EXPECT_EQ(s->errorLine().text(), "Wrong password.\nTry again.") << "one text per line";
    EXPECT_TRUE(s->errorLine().visible());
    EXPECT_EQ(s->emailLine().text(), "Email");
    EXPECT_EQ(s->emailInput().text(), "skipper@example.com") << "kept for another try";

    account.complete(QStringLiteral("skipper@example.com"));
    EXPECT_EQ(s->look(), SignSettings::Look::SignedIn);
    EXPECT_EQ(s->emailLine().text(), "skipper@example.com");
    EXPECT_TRUE(s->lamp().visible());
    EXPECT_TRUE(s->signOutButton().visible());
    EXPECT_FALSE(s->signInButton().visible());
    EXPECT_FALSE(s->errorLine().visible());
    // One entry each for the start, the error and the sign-in. Typing and tapping add none, so a
    // restack happens only with a look.
    EXPECT_EQ(stacks, (std::vector<float>{full, full, SignSettings::SIGNED_IN_HEIGHT}));

    tap(s->signOutButton());
    EXPECT_EQ(account.calls.last(), "signOut");
    EXPECT_EQ(s->look(), SignSettings::Look::SignedOut);
    EXPECT_TRUE(s->emailInput().text().isEmpty());
    EXPECT_TRUE(s->passwordInput().text().isEmpty());
    EXPECT_FALSE(s->lamp().visible());
    EXPECT_EQ(stacks.back(), full);
}

TEST_F(SignSectionTest, AStoredSignInOpensSignedInAndTheLampFollowsTheList) {
    account.mail = QStringLiteral("skipper@example.com");
    account.token = true;
    auto s = make();
    EXPECT_EQ(s->look(), SignSettings::Look::SignedIn);
    EXPECT_EQ(stacks, std::vector<float>{SignSettings::SIGNED_IN_HEIGHT});
    // 0 is green and 2 is yellow. Everything else is red, including values such as 7 and -1 that
    // have no meaning of their own, so an unexpected status never looks like success.
    const std::pair<int, Color> cases[] = {
        {0, 0x00CC00}, {1, 0xFF0000}, {2, 0xFEFE00}, {7, 0xFF0000}, {-1, 0xFF0000}};
    for (const auto& [status, color] : cases) {
        account.setStatus(status);
        EXPECT_EQ(s->lampShown(), color) << status;
    }
}

TEST_F(SignSectionTest, AnEmailWithoutATokenOpensSignedOut) {
    account.mail = QStringLiteral("skipper@example.com");
    EXPECT_EQ(make()->look(), SignSettings::Look::SignedOut);
}

TEST_F(SignSectionTest, FocusMovesTheLineToTheTopExceptOnIOS) {
    auto s = make();
    focus(s->emailInput());
    focus(s->passwordInput());
    // The offset is the negative of the section's 200 plus the line's own place: -236 for the
    // email and -290 for the password.
    EXPECT_EQ(offsets, (std::vector<float>{-(200.f + 36), -(200.f + 90)}));
    // The first section goes before the second is made, and the list is cleared after that, so any
    // entry left at the end comes from the iOS one.
    layer->removeChildren();
    offsets.clear();
    auto ios = make(true);
    focus(ios->emailInput());
    EXPECT_TRUE(offsets.empty());
}

// ---- units ----

class UnitSectionTest : public MenuSectionRig {
  protected:
    // The handler and the variation are shared by the whole process and are reset on both sides of
    // each test, or one test's units would be the next one's start. The listener notes the kind of
    // each change in order, so a repeated announcement shows up as a second entry.
    UnitSectionTest() {
        UnitHandler::instance().resetForTests();
        Direction::resetVariationForTests();
        UnitHandler::instance().addEventListener(UnitChangedEvent::CHANGE, [this](Event& e) {
            announced << unitKindName(static_cast<UnitChangedEvent&>(e).typeKlass);
        });
    }
    ~UnitSectionTest() override {
        UnitHandler::instance().resetForTests();
        Direction::resetVariationForTests();
    }
    std::shared_ptr<UnitSettings> make() {
        return show(std::make_shared<UnitSettings>(kit, UnitHandler::instance()));
    }
    QStringList announced;
};

TEST_F(UnitSectionTest, ShownValuesAndTheLabelsThatDifferFromTheItems) {
    UnitHandler& u = UnitHandler::instance();
    u.setWindSpeed(-1);
    u.setDistance(1.150779);
    u.setDirection(Direction::FORCED_MAGNETIC);  // kept from the store: true, no variation yet
    // The setters above announce too. Clearing here leaves only what building the section causes,
    // which must be nothing, since each of these values has a label.
    announced.clear();
    auto s = make();
    EXPECT_TRUE(announced.isEmpty()) << announced.join(",").toStdString();
    EXPECT_EQ(s->dropdown(UnitSettings::Row::WindSpeed).label(), "Beaufort (bft)");
    EXPECT_EQ(s->dropdown(UnitSettings::Row::Distance).label(), "statute mile (mi)");
    EXPECT_EQ(s->dropdown(UnitSettings::Row::Direction).label(), "Magnetic");
    EXPECT_EQ(s->dropdown(UnitSettings::Row::Direction).labelField()->color(), 0xFF0000u);
    EXPECT_EQ(u.direction(), Direction::FORCED_MAGNETIC) << "not replaced";
    EXPECT_EQ(s->dropdown(UnitSettings::Row::Depth).label(), "meter (m)");
}

TEST_F(UnitSectionTest, AValueNoItemHasIsReplacedByTheFallbackAndAnnounced) {
    UnitHandler& u = UnitHandler::instance();
    u.setTemperature(3);  // Kelvin: a handler value with no item here
    announced.clear();
    auto s = make();
    // Building the section writes to the handler here: 3 becomes 1, and the one announcement tells
    // the rest of the program about it.
    EXPECT_EQ(u.temperature(), 1);
    EXPECT_EQ(s->dropdown(UnitSettings::Row::Temperature).label(), "Celsius (\u00B0C)");
    EXPECT_EQ(announced, QStringList{unitKindName(UnitKind::Temperature)});
}

TEST_F(UnitSectionTest, ChoosingAnnouncesEvenTheSameValueAndTrueWithoutVariationEndsMagnetic) {
    auto s = make();
    announced.clear();
    s->choose(UnitSettings::Row::Depth, 0);  // already metres
    EXPECT_EQ(announced, QStringList{unitKindName(UnitKind::Depth)});
    s->choose(UnitSettings::Row::Depth, 2);
    EXPECT_EQ(UnitHandler::instance().depth(), 0.546806649);
    EXPECT_EQ(s->dropdown(UnitSettings::Row::Depth).label(), "fathom (ftm)");

    announced.clear();
    // Choosing True announces once for the choice and once more for the fallback to
    // FORCED_MAGNETIC, as there is no valid variation yet. The label and its red colour show the
    // unit in force and not the item tapped.
    s->choose(UnitSettings::Row::Direction, 0);  // "True"
    EXPECT_EQ(announced,
              (QStringList{unitKindName(UnitKind::Direction), unitKindName(UnitKind::Direction)}));
    EXPECT_EQ(UnitHandler::instance().direction(), Direction::FORCED_MAGNETIC);
    EXPECT_EQ(s->dropdown(UnitSettings::Row::Direction).label(), "Magnetic");
    EXPECT_EQ(s->dropdown(UnitSettings::Row::Direction).labelField()->color(), 0xFF0000u);

    // With a value and the valid flag both set, the same choice holds: the label stays True and is
    // white again.
    Direction::setVariation(2);
    Direction::setIsVariationValid(true);
    s->choose(UnitSettings::Row::Direction, 0);
    EXPECT_EQ(s->dropdown(UnitSettings::Row::Direction).label(), "True");
    EXPECT_EQ(s->dropdown(UnitSettings::Row::Direction).labelField()->color(), 0xFFFFFFu);

    s->choose(UnitSettings::Row::WindSpeed, 4);
    EXPECT_EQ(s->dropdown(UnitSettings::Row::WindSpeed).label(), "Beaufort (bft)");
}

TEST_F(UnitSectionTest, OpeningOneDropDownClosesTheOther) {
    auto s = make();
    // On the box (the closed list below it counts in the drop-down's bounds).
    // The lowest first: an open list covers the boxes below it.
    tap(*s->dropdown(UnitSettings::Row::Direction).labelField());
    EXPECT_TRUE(s->dropdown(UnitSettings::Row::Direction).isOpen());
    tap(*s->dropdown(UnitSettings::Row::Distance).labelField());
    EXPECT_TRUE(s->dropdown(UnitSettings::Row::Distance).isOpen());
    EXPECT_FALSE(s->dropdown(UnitSettings::Row::Direction).isOpen());
}

// ---- small sections ----

class SmallSectionsTest : public MenuSectionRig {
  protected:
    // The store is emptied first, because resetting SpeedToUse reads it again. In the other order
    // the values of an earlier test would come back.
    SmallSectionsTest() {
        UlvarLocalStore::resetForTests();
        SpeedToUse::instance().resetForTests();
        WindCorrection::instance().resetForTests();
    }
    // The sections leave the layer before the settings they show are reset and before the platform
    // and account members are destroyed.
    ~SmallSectionsTest() override {
        layer->removeChildren();
        SpeedToUse::instance().resetForTests();
        WindCorrection::instance().resetForTests();
    }
    FakePlatformServices platform;
    FakeAccount account;
};

TEST_F(SmallSectionsTest, KeepScreenOnIsOnByDefaultAndSurvivesARestart) {
    {
        // The block stands for one run of the program: the setting object dies at its end, and
        // only the store carries the choice over. The section was given that object, so it is
        // taken off the layer inside the block.
        KeepScreenOn screen(platform);
        screen.load();
        EXPECT_TRUE(platform.keepAwake) << "a fresh install keeps the screen on";
        auto s = show(std::make_shared<ScreenSettings>(kit, screen));
        EXPECT_TRUE(s->box().isSelected());
        tap(s->box());
        EXPECT_FALSE(platform.keepAwake);
        layer->removeChildren();
    }
    KeepScreenOn again(platform);
    // Set by hand to the opposite of the stored choice, so that the false below can come only from
    // load().
    platform.keepAwake = true;
    again.load();
    EXPECT_FALSE(platform.keepAwake) << "the stored choice, after a restart";
    EXPECT_FALSE(show(std::make_shared<ScreenSettings>(kit, again))->box().isSelected());
}

TEST_F(SmallSectionsTest, DataSoundFlipsWithTheBox) {
    bool on = false;
    int saves = 0;
    // The setting is just a getter and a setter over local variables. Three taps go on, off, on,
    // so the end state is true, and the count shows one save for each tap.
    auto s = show(std::make_shared<SoundSettings>(
        kit, SwitchSetting{[&] { return on; }, [&](bool v) { on = v, ++saves; }}));
    EXPECT_FALSE(s->box().isSelected());
    tap(s->box());
    tap(s->box());
    tap(s->box());
    EXPECT_TRUE(on);
    EXPECT_EQ(saves, 3);
}

TEST_F(SmallSectionsTest, SpeedSourceStoresAndAnnouncesEveryTapAlsoOnTheChosenOne) {
    int changes = 0;
    SpeedToUse::instance().addEventListener(SpeedToUse::CHANGE, [&](Event&) { ++changes; });
    auto s = show(std::make_shared<SpeedSettings>(kit, SpeedToUse::instance()));
    EXPECT_EQ(s->bar().selected(), SpeedToUse::STW);
    // This button is the one already chosen, and its tap still counts as a change. The next tap
    // goes to SOG, which the reset then has to find in the store.
    tap(s->bar().button(1));
    EXPECT_EQ(changes, 1);
    tap(s->bar().button(0));
    EXPECT_EQ(changes, 2);
    SpeedToUse::instance().resetForTests();  // reloads the store
    EXPECT_EQ(SpeedToUse::instance().selected(), SpeedToUse::SOG);
}

TEST_F(SmallSectionsTest, WindCorrectionIsStoredAtEveryStepOfTheSlider) {
    WindCorrection::instance().setWindCorrection(7);
    auto s = show(std::make_shared<WindCorrectionSetting>(kit, WindCorrection::instance()));
    EXPECT_EQ(s->slider().actualValue(), 7);
    for (double v : {-3.0, 12.0, 45.0}) {
        s->slider().setActualValue(v);
        // Reads the value back from the store. Without it the check would only see what is in
        // memory and would pass even if nothing had been saved.
        WindCorrection::instance().load();
        EXPECT_EQ(WindCorrection::instance().windCorrection(), v);
    }
}

TEST_F(SmallSectionsTest, TheLogSizeLineAndTheUploadButtonFollowTheAccount) {
    // A megabyte is 1048576 bytes here: 1000000 / 1048576 = 0.954, shown as 0.95. Two decimals are
    // kept at most and trailing zeros are dropped, hence 1.5 and 1.
    const std::pair<qint64, const char*> sizes[] = {{0, "File size: 0 MB"},
                                                    {1'572'864, "File size: 1.5 MB"},
                                                    {1'000'000, "File size: 0.95 MB"},
                                                    {1'048'576, "File size: 1 MB"}};
    for (const auto& [bytes, line] : sizes) EXPECT_EQ(LogFileSettings::sizeLine(bytes), line);

    SaveLogSetting saveLogSetting;
    saveLogSetting.setEnabled(true);
    LogServices services;
    NmeaLogger log(saveLogSetting, services);
    // A log left by an earlier run would spoil the size of 0, so the file is removed before the
    // section reads it.
    QFile::remove(log.getLogFile());
    bool saving = true;
    // The section is given the log, a local that dies at the end of this body. The fixture's
    // destructor clears the layer only after that, which is too late for this section, so the test
    // clears it itself.
    auto s = show(std::make_shared<LogFileSettings>(
        kit, SwitchSetting{[&] { return saving; }, [&](bool v) { saving = v; }}, log, account));
    EXPECT_EQ(s->sizeText().text(), "File size: 0 MB") << "an empty log is made";
    EXPECT_FALSE(s->uploadButton().enabled());
    // The section is already on show: its line has to follow the log's growth without being built
    // again.
    log.writeLog(QByteArray(1'572'864, 'x'));
    EXPECT_EQ(s->sizeText().text(), "File size: 1.5 MB");
    account.complete(QStringLiteral("skipper@example.com"));
    EXPECT_TRUE(s->uploadButton().enabled());
    account.signOut();
    EXPECT_FALSE(s->uploadButton().enabled());
    tap(s->box());
    EXPECT_FALSE(saving);
    layer->removeChildren();  // before the log it listens to
}

// At two pixels per point a drag starts 22 points from its begin: a scroll
// shorter than the tap's 44 points is still a drag and opens nothing.
class AboutSectionTest : public MenuSectionRig {
  protected:
    AboutSectionTest() : MenuSectionRig(ratio2()) {}
    ~AboutSectionTest() override { layer->removeChildren(); }
    FakePlatformServices platform;
};

TEST_F(AboutSectionTest, ShowsTheVersionAndATapOpensTheSiteButAShortScrollDoesNot) {
    auto s = show(std::make_shared<AboutSettings>(kit, QStringLiteral("1.2.3"), platform));
    EXPECT_EQ(s->versionText().text(), "version 1.2.3");
    tap(*s);
    EXPECT_EQ(platform.openedUrls, QStringList{AboutSettings::WEB_SITE});
    const Rect b = s->getBounds(&rt.stage());
    const Point c{b.x + b.width / 2, b.y + b.height / 2};
    // The same middle point opened the site a moment ago, so the 30 points of movement are the
    // only difference. They lie between the drag's 22 and the tap's 44, and the count has to stay
    // at 1.
    stroke(c, {c.x, c.y - 30});  // a scroll that starts on it, short but a drag
    EXPECT_EQ(platform.openedUrls.size(), 1);
}

}  // namespace ulvar::test
