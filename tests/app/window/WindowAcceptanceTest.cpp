// The whole app as a sailor uses it, in a real window on an X server: the
// desktop host's window with the frame loop on the system clock, fingers as
// Qt touch events and keys. It starts, opens the menu, connects to a boat (a
// loopback server replaying a real sailing log: its address typed into the
// menu's connection section), goes through every page, switches the boat
// speed to km/h in the menu's units section, switches on a depth alarm with
// its limit dragged below the log's depths and sees it go into alert, opens
// the messages page and closes the window, on a 2:3 phone, a 9:16 phone and
// the 3:4 tablet, keeping a picture of every page in the build folder.

#include "AppWindow.h"
#include "ais/AisContainer.h"
#include "alarms/AlarmHandler.h"
#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "display/Controls.h"
#include "display/DisplayRuntime.h"
#include "display/DisplayWindow.h"
#include "display/FontRegistry.h"
#include "display/TextField.h"
#include "instruments/InstrumentProbe.h"
#include "link/SocketDispatcher.h"
#include "startup/AppRoot.h"
#include "support/RestPeer.h"
#include "support/TestSupport.h"
#include "ui/AlarmsListItem.h"
#include "ui/AlarmsStage.h"
#include "ui/Badge.h"
#include "ui/ConnectionSettings.h"
#include "ui/Menu.h"
#include "ui/MenuDropdownList.h"
#include "ui/MessagesStage.h"
#include "ui/StageBottom.h"
#include "ui/StageContainer.h"
#include "ui/TopBar.h"
#include "ui/UlvarDizeve.h"
#include "ui/UnitSettings.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>

namespace ulvar::test {
namespace {

// A boat's NMEA multiplexer on the loopback: each client gets the log's lines
// from the start, 2 every 20 ms (about 10 times the log's own pace of 9 a
// second, so the needles can follow), until the log ends.
class ReplayServer {
  public:
    explicit ReplayServer(QStringList lines) : lines_(std::move(lines)) {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) clients_.push_back({s, 0});
        });
        QObject::connect(&pace_, &QTimer::timeout, [this] { send(); });
        server_.listen(QHostAddress::LocalHost, 0);
        pace_.start(20);
    }
    quint16 port() const { return server_.serverPort(); }
    int clients() const { return static_cast<int>(clients_.size()); }

  private:
    void send() {
        for (Client& c : clients_) {
            if (!c.socket) continue;
            QByteArray chunk;
            for (int i = 0; i < 2 && c.next < lines_.size(); ++i)
                chunk += lines_[c.next++].toLatin1() + "\r\n";
            if (!chunk.isEmpty()) c.socket->write(chunk);
        }
    }
    struct Client {
        QPointer<QTcpSocket> socket;
        qsizetype next;
    };
    QStringList lines_;
    QTcpServer server_;
    QTimer pace_;
    std::vector<Client> clients_;
};

struct Device {
    const char* name;
    const char* shape;
};

class WindowAcceptance : public ::testing::TestWithParam<Device> {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a real window on an X server (platform is "
                         << QGuiApplication::platformName().toStdString() << ")";
        SystemLogger::setSink([this](const QString& line) { logged << line; });
        Statuses::instance().resetForTests();
        Direction::resetVariationForTests();
        AisContainer::resetForTests();
        UlvarLocalStore::resetForTests();
        UnitHandler::instance().resetForTests();
        FontRegistry::ensureRegistered();
        shots = QDir(QStringLiteral(ULVAR_ACCEPTANCE_SHOTS))
                    .filePath(QString::fromLatin1(GetParam().name));
        QDir(shots).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(shots));
        touch = QTest::createTouchDevice();
    }
    void TearDown() override {
        window.reset();
        root.reset();
        AisContainer::resetForTests();
        Direction::resetVariationForTests();
        Statuses::instance().resetForTests();
        UlvarLocalStore::resetForTests();
        UnitHandler::instance().resetForTests();
        SystemLogger::setSink({});
    }

    DisplayRuntime& runtime() { return root->shell().runtime(); }
    UlvarDizeve& app() { return root->shell().root(); }
    StageContainer& strip() { return *app().stageContainer(); }

    // The real event loop turns (the frame loop's timer, the sockets) until
    // `n` more frames have run.
    void frames(int n) {
        const auto until = runtime().frameCount() + n;
        // A frame loop asleep (nothing moving) is woken by input, not by waiting.
        spinUntil([&] { return runtime().frameCount() >= until || !runtime().frameLoopAwake(); },
                  5000);
    }
    QPoint toWindow(float x, float y) const {
        const float scale = float(window->width()) / root->shell().runtime().stage().stageWidth();
        return QPoint(qRound(x * scale), qRound(y * scale));
    }
    void tap(float x, float y) {
        QTest::touchEvent(window.get(), touch).press(0, toWindow(x, y));
        frames(2);
        QTest::touchEvent(window.get(), touch).release(0, toWindow(x, y));
        frames(2);
    }
    // A finger put down, moved in ten steps a frame apart and lifted.
    void drag(float x0, float y0, float x1, float y1) {
        QTest::touchEvent(window.get(), touch).press(0, toWindow(x0, y0));
        for (int i = 1; i <= 10; ++i) {
            frames(1);
            QTest::touchEvent(window.get(), touch)
                .move(0, toWindow(x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10));
        }
        frames(1);
        QTest::touchEvent(window.get(), touch).release(0, toWindow(x1, y1));
        frames(2);
    }
    // A finger across the screen at a third of its height.
    void swipe(float x0, float x1) {
        const float y = runtime().stage().stageHeight() / 3;
        drag(x0, y, x1, y);
        spinUntil([&] { return !strip().settling(); }, 5000);
        frames(3);
    }
    // A finger on the middle of a part of the screen.
    void tapOn(const DisplayObject& part) {
        const Rect r = part.getBounds(&runtime().stage());
        tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    // Focuses the input, takes its text off and types `text` on the keyboard.
    void typeInto(TextInput& input, const QString& text) {
        tapOn(input);
        ASSERT_TRUE(input.hasFocus());
        for (qsizetype i = input.text().size(); i > 0; --i)
            QTest::keyClick(window.get(), Qt::Key_Backspace);
        for (const QChar c : text) QTest::keyClick(window.get(), c.toLatin1());
        frames(2);
        EXPECT_EQ(input.text(), text);
    }
    void tapMenuButton() {
        // The button moves with the top bar.
        tap(app().topBar()->x() + 20, 15);
        spinUntil([&] { return !strip().settling(); }, 5000);
        frames(40);
    }
    // What the X server shows of the window once the needles have come to
    // their readings (a second and a half) and `ready` holds.
    void shoot(const QString& name, const std::function<bool()>& ready = {}) {
        frames(90);
        if (ready) {
            ASSERT_TRUE(spinUntil(ready, 5000)) << name.toStdString();
            // The frame that draws what `ready` saw.
            frames(2);
        }
        // The last frames' pixels reach the window a turn of the event loop
        // later, also when the frame loop fell asleep right after them.
        ASSERT_TRUE(spinUntil([&] { return !window->paintPending(); }, 5000))
            << "the last frame never reached the window";
        const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio());
        ASSERT_TRUE(shot.save(QDir(shots).filePath(name + ".png")));
    }

    // What a read-out of the layout shows: its digits as a number (none for
    // "---") and its unit.
    struct ReadOut {
        std::optional<double> value;
        QString unit;
    };
    ReadOut readOut(const QString& uid) {
        auto text = [&](const char* path) {
            const auto part = probePart(app(), uid, QString::fromLatin1(path));
            return part && part->text ? *part->text : QString();
        };
        bool ok = false;
        const double v =
            (text("digital.digi1.digi_a") + '.' + text("digital.digi1.digi_b")).toDouble(&ok);
        return {ok ? std::optional<double>(v) : std::nullopt, text("digital.unit")};
    }
    // The log's last boat speed through the water, in knots as it came.
    std::optional<double> loggedKnots() {
        const LiveData& live = root->data().liveData();
        const auto field = LiveData::field(RecordKey::vhw, QStringLiteral("waterSpeed"));
        if (!field || !live.reading(*field)) return std::nullopt;
        const auto unit = unitOf(field->descriptor().get(live.record(RecordKey::vhw)));
        return unit ? std::optional<double>(unit->getPureData()) : std::nullopt;
    }

    QString shots;
    QPointingDevice* touch = nullptr;
    QStringList logged;
    TempFolders folders;
    RestPeer cloud{oneAccountFixture({})};
    std::unique_ptr<AppRoot> root;
    std::unique_ptr<DisplayWindow> window;
};

TEST_P(WindowAcceptance, ASailorsSession) {
    ULVAR_REQUIRE_TESTDATA(logPath, "nmea/irene-geneva-race-2014-06-29.nmea");
    ReplayServer boat(readLines(logPath));
    ASSERT_NE(boat.port(), 0);

    // Start, as the host starts, on the system clock.
    AppRoot::Options options;
    options.cloud = CloudEndpoints::forServer(cloud.baseUrl());
    const auto device = DeviceProfile::byName(QString::fromLatin1(GetParam().name));
    ASSERT_TRUE(device);
    root = std::make_unique<AppRoot>(options, device);
    window = std::make_unique<DisplayWindow>(runtime());
    showAppWindow(*window, *root, *device);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(spinUntil([&] { return app().shellBuilt(); }, 60000)) << "the splash never ended";
    EXPECT_EQ(app().loadingScreen(), nullptr);
    EXPECT_EQ(strip().active(), strip().messagesStage());
    EXPECT_EQ(app().topBar()->title(), "NMEA messages list");
    EXPECT_GT(window->paintCount(), 0);
    // From here on nothing goes wrong (start-up names the stand-ins still in).
    logged.clear();

    // The menu opens under the finger and closes again.
    const ShellMenu& menu = *app().menu();
    tapMenuButton();
    ASSERT_TRUE(menu.open());
    shoot(QStringLiteral("menu"));

    // Connect to the boat over TCP from the menu's first section.
    auto* connection = dynamic_cast<ConnectionSettings*>(
        dynamic_cast<const Menu&>(menu).sections().connection.get());
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(SettingsConfigs::instance().connectionType(), SettingsConfigs::TCP);
    typeInto(connection->hostInput(), QStringLiteral("127.0.0.1"));
    typeInto(connection->portInput(), QString::number(boat.port()));
    tapOn(connection->connectButton());
    ASSERT_TRUE(spinUntil([&] { return root->data().link().getStatus() == 1; }, 10000))
        << "the link never came up";
    EXPECT_EQ(boat.clients(), 1);
    EXPECT_EQ(SettingsConfigs::instance().host(), "127.0.0.1");
    EXPECT_EQ(SettingsConfigs::instance().port(), boat.port());
    frames(10);
    EXPECT_EQ(connection->connectButton().text(), ConnectionSettings::DISCONNECT);
    shoot(QStringLiteral("menu-connected"));
    tapMenuButton();
    ASSERT_FALSE(menu.open());
    EXPECT_TRUE(UlvarLocalStore::getItem(SettingsConfigs::STORE_KEY)) << "closing stores them";

    // The log's sentences reach the messages page.
    auto* messages = dynamic_cast<MessagesStage*>(strip().messagesStage());
    ASSERT_NE(messages, nullptr);
    ASSERT_TRUE(spinUntil([&] { return messages->model().row(RecordKey::rmc).validLamp(); }, 10000))
        << "no position came through";
    shoot(QStringLiteral("0-messages"));

    // Every page in turn, right to left, and its picture.
    const int pages = static_cast<int>(strip().container().size());
    for (int i = 1; i < pages; ++i) {
        swipe(runtime().stage().stageWidth() * 0.9f, runtime().stage().stageWidth() * 0.1f);
        ASSERT_EQ(strip().active(), strip().container()[size_t(i)].get()) << "swipe " << i;
        EXPECT_EQ(app().stageBottom()->actualIndex(), i);
        EXPECT_EQ(root->shell().instrumentFeed().instruments().size(),
                  strip().active()->instruments().size())
            << "only the active page is fed";
        shoot(QStringLiteral("%1-%2").arg(i).arg(app().topBar()->title()).replace(' ', '_'));
    }

    // The last page's read-out of the boat speed through the water shows the
    // log's knots.
    const QString stwReadOut = QStringLiteral("stage6_2");
    ASSERT_NE(findInstrument(*strip().active(), stwReadOut), nullptr);
    const auto showsLoggedSpeedTimes = [&](double factor) {
        const ReadOut shown = readOut(stwReadOut);
        const std::optional<double> knots = loggedKnots();
        // The read-out rounds to one decimal.
        return shown.value && knots && std::fabs(*shown.value - *knots * factor) <= 0.051;
    };
    EXPECT_TRUE(showsLoggedSpeedTimes(1)) << readOut(stwReadOut).value.value_or(-1);
    EXPECT_EQ(readOut(stwReadOut).unit, "kts");

    // Switch the boat speed to km/h in the menu's units section, scrolled
    // into view by the finger.
    tapMenuButton();
    ASSERT_TRUE(menu.open());
    auto* units =
        dynamic_cast<UnitSettings*>(dynamic_cast<const Menu&>(menu).sections().units.get());
    ASSERT_NE(units, nullptr);
    MenuDropdownList& speedBox = units->dropdown(UnitSettings::Row::Speed);
    const float screenHeight = runtime().stage().stageHeight();
    const float menuX = dynamic_cast<const Menu&>(menu).fixedWidth() * 0.1f;
    const auto speedListFits = [&] {
        const Rect r = speedBox.list().getBounds(&runtime().stage());
        return r.y + r.height <= screenHeight;
    };
    for (int i = 0; i < 5 && !speedListFits(); ++i) {
        drag(menuX, screenHeight * 0.8f, menuX, screenHeight * 0.2f);
        spinUntil(
            [&] {
                const auto& m = dynamic_cast<const Menu&>(menu);
                return !m.flinging() && !m.pushingBack();
            },
            5000);
    }
    ASSERT_TRUE(speedListFits()) << "the units section never came into view";
    EXPECT_EQ(speedBox.label(), "knot (kn)");
    ASSERT_NE(speedBox.labelField(), nullptr);
    tapOn(*speedBox.labelField());
    ASSERT_TRUE(speedBox.isOpen());
    const MenuDropdownListItem* kmh = speedBox.list().getItem(2);
    ASSERT_NE(kmh, nullptr);
    ASSERT_EQ(kmh->label(), "kilometers per hour (km/h)");
    tapOn(*kmh);
    EXPECT_FALSE(speedBox.isOpen());
    EXPECT_EQ(UnitHandler::instance().speed(), Speed::KMH);
    EXPECT_EQ(speedBox.label(), "kilometers per hour (km/h)");
    shoot(QStringLiteral("menu-units"));
    // The bars of an instrument page have faded out by now, the menu button
    // with them: the finger pushes the menu closed.
    drag(runtime().stage().stageWidth() * 0.9f, screenHeight / 2,
         runtime().stage().stageWidth() * 0.1f, screenHeight / 2);
    spinUntil([&] { return !dynamic_cast<const Menu&>(menu).sliding(); }, 5000);
    ASSERT_FALSE(menu.open());
    const auto storedUnits =
        UlvarLocalStore::deserialize(UlvarLocalStore::getItem(UnitHandler::STORE_KEY));
    ASSERT_TRUE(storedUnits);
    EXPECT_EQ(storedUnits->toMap().value(QStringLiteral("_speed")).toDouble(), Speed::KMH)
        << "closing stores the units";

    // The read-out now shows the log's knots in km/h.
    EXPECT_TRUE(spinUntil([&] { return showsLoggedSpeedTimes(Speed::KMH); }, 5000))
        << readOut(stwReadOut).value.value_or(-1) << " for " << loggedKnots().value_or(-1) << " kn";
    EXPECT_EQ(readOut(stwReadOut).unit, "km/h");
    shoot(
        QStringLiteral("%1-%2-km_h").arg(pages - 1).arg(app().topBar()->title()).replace(' ', '_'));

    // Back to the alarms page.
    for (int i = pages - 1; i > 1; --i)
        swipe(runtime().stage().stageWidth() * 0.3f, runtime().stage().stageWidth() * 0.95f);
    auto* alarmsPage = dynamic_cast<AlarmsStage*>(strip().alarmsStage());
    ASSERT_NE(alarmsPage, nullptr);
    ASSERT_EQ(strip().active(), alarmsPage);

    // The deep water alarm's limit dragged by its knob to 2 m, under every
    // depth of the log, then the alarm switched on: it goes into alert.
    AlarmsListItem* deep = nullptr;
    for (AlarmsListItem* r : alarmsPage->rows())
        if (r->alarm().textLabel() == "Deep water") deep = r;
    ASSERT_NE(deep, nullptr);
    ASSERT_NE(deep->alertKnob(), nullptr);
    const QString deepId = deep->alarm().toString();
    {
        const Rect knob = deep->alertKnob()->getBounds(&runtime().stage());
        const Point to = deep->slider()->localToGlobal(
            {float(deep->slider()->scale().positionOf(2)), deep->slider()->getSliderY()});
        const float y = knob.y + knob.height / 2;
        drag(knob.x + knob.width / 2, y, to.x, y);
    }
    EXPECT_EQ(strip().active(), alarmsPage) << "a knob drag never swipes the page";
    EXPECT_EQ(deep->alarm().actualAlertLimit(), 2);
    EXPECT_EQ(deep->alertBadge()->text(), "2");
    EXPECT_FALSE(deep->alarm().enabled());
    EXPECT_FALSE(root->alarms().alertsContainer().contains(deepId)) << "off, so never alerted";
    tapOn(deep->checkBox());
    EXPECT_TRUE(deep->alarm().enabled());
    EXPECT_TRUE(deep->checkBox().isSelected());
    EXPECT_EQ(alarmsPage->badge().text(), "1");
    EXPECT_TRUE(spinUntil(
        [&] { return root->alarms().alertsContainer().contains(deepId) && deep->valueBlinking(); },
        10000))
        << "the deep water alarm never went into alert";
    // The picture with the value just turned red in its blink, so that it
    // stays red until the window has it.
    bool sawWhite = false;
    shoot(QStringLiteral("1-Alarms-alert"), [&] {
        const bool red = deep->valueText().color() == AlarmsListItem::ALERT_TEXT;
        sawWhite = sawWhite || !red;
        return red && sawWhite;
    });

    // Back to the messages page.
    swipe(runtime().stage().stageWidth() * 0.3f, runtime().stage().stageWidth() * 0.95f);
    EXPECT_EQ(strip().active(), strip().messagesStage());
    EXPECT_TRUE(messages->isActive());
    EXPECT_NE(messages->badge().text(), "0");

    // Closing the window sends the app to the background first: it stops
    // drawing and writes the user's alarm file.
    const QString alarmCopy = folders.storage() + "/configs/alarms.xml";
    QFile::remove(alarmCopy);
    window->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(runtime().rendering());
    EXPECT_TRUE(QFile::exists(alarmCopy));

    for (const QString& line : logged.filter(QStringLiteral("[ERROR]")))
        ADD_FAILURE() << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Devices, WindowAcceptance,
                         ::testing::Values(Device{"iphone4", "2:3"}, Device{"iphone5", "9:16"},
                                           Device{"tablet", "3:4"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ulvar::test
