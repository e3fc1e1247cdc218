// The shell as the composition root wires it: the real splash on the device's
// screen, start-up through to the page strip (stand-in messages and alarms
// pages, instrument pages of placeholders from the shipped layouts) without the
// sound and speech folders, the stand-ins named until the real services go
// in, the state saver and notifications as the data side's, and the life cycle
// reaching the installed services.

#include "FreshProcess.h"
#include "ais/AisContainer.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "cloud/SignInStore.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitKinds.h"
#include "display/TextField.h"
#include "hub/ParserNotifier.h"
#include "startup/AppRoot.h"
#include "support/RestPeer.h"
#include "support/TestSupport.h"
#include "ui/Badge.h"
#include "ui/LoadingScreen.h"
#include "ui/MessagesStage.h"
#include "ui/StageBottom.h"
#include "ui/StageContainer.h"
#include "ui/TopBar.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace ulvar::test {
namespace {

class ShellSideTest : public ::testing::Test {
  protected:
    ShellSide& start(const QString& device, bool demo = false,
                     std::optional<CloudEndpoints> cloud = std::nullopt) {
        AppRoot::Options options{demo, &clock};
        options.cloud = cloud;
        root = std::make_unique<AppRoot>(options, DeviceProfile::byName(device));
        root->shell().start();
        return root->shell();
    }
    // Frames until the shell is built; false when it never is.
    bool runToShell(int maxFrames = 200) {
        ShellSide& shell = root->shell();
        for (int i = 0; i < maxFrames && !shell.root().shellBuilt(); ++i)
            shell.runtime().step(clock, 16);
        return shell.root().shellBuilt();
    }
    MessagesStage& messagesPage() {
        auto* page =
            dynamic_cast<MessagesStage*>(root->shell().root().stageContainer()->messagesStage());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    void drag(float x0, float x1, float y = 200) {
        DisplayRuntime& rt = root->shell().runtime();
        rt.processTouches({{1, TouchPhase::Began, x0, y}});
        for (int i = 1; i <= 4; ++i) {
            rt.step(clock, 16);
            rt.processTouches({{1, TouchPhase::Moved, x0 + (x1 - x0) * i / 4, y}});
        }
        rt.processTouches({{1, TouchPhase::Ended, x1, y}});
        for (int i = 0; i < 20; ++i) rt.step(clock, 16);
    }

    TempFolders folders;
    ManualClock clock{1000};
    QStringList logged;
    FreshProcess fresh{[this](const QString& line) { logged << line; }};
    std::unique_ptr<AppRoot> root;
};

TEST_F(ShellSideTest, TheSplashShowsOnTheDevicesScreenThenTheShell) {
    ShellSide& shell = start("iphone5");
    EXPECT_EQ(shell.properties().screenScaleRatioName(), "9_16");
    EXPECT_EQ(shell.runtime().stage().stageWidth(), 320);
    EXPECT_EQ(shell.runtime().pixelWidth(), 640);
    ASSERT_NE(shell.root().loadingScreen(), nullptr);
    EXPECT_EQ(shell.root().stage(), &shell.runtime().stage());
    ASSERT_TRUE(runToShell());
    EXPECT_EQ(shell.root().loadingScreen(), nullptr);
    EXPECT_TRUE(shell.assets().completed());
    EXPECT_EQ(shell.assets().instrumentTypes().names().size(), 20);
    EXPECT_NE(shell.assets().uiAssets().getTextureAtlas("ui_elements"), nullptr);
    EXPECT_NE(shell.assets().assets().getTexture("wind_common"), nullptr);
    EXPECT_TRUE(root->data().polar().polarTableFromFile().hasPolarForWind(10))
        << "the splash's polar step opened the default polar";
    EXPECT_EQ(messagesPage().messageList().length(), RECORD_KEY_COUNT);
    EXPECT_TRUE(messagesPage().isActive());
    // With nothing moving the frame loop has nothing to paint.
    shell.runtime().step(clock, 16);
    EXPECT_TRUE(shell.runtime().renderFrame().isEmpty());
}

// The first page is fed by the hub: the demo's records light their rows.
TEST_F(ShellSideTest, TheMessagesPageShowsTheDemoData) {
    start("tablet", true);
    ASSERT_TRUE(runToShell());
    for (int i = 0; i < 70; ++i) root->shell().runtime().step(clock, 16);
    MessagesStage& page = messagesPage();
    EXPECT_TRUE(page.model().row(RecordKey::rmc).validLamp());
    EXPECT_NE(page.badge().text(), "0");
    EXPECT_EQ(root->data().hub().listener(ParserNotifier::ListenerSlot::MessagesHandler),
              &root->shell().messagesHandler());
}

TEST_F(ShellSideTest, EveryStandInIsNamedOnceUntilItsServiceIsInstalled) {
    ShellSide& shell = start("tablet");
    const QStringList all{"CloudHandler", "WebsocketHandler", "PolarFileHandler"};
    EXPECT_EQ(shell.standIns(), all) << "the alarms and the data sound are the root's own";
    EXPECT_FALSE(root->missingServices().contains("SaveHandler")) << "the shell's own saver";
    EXPECT_FALSE(root->missingServices().contains("NotificationHandler"));
    for (const QString& name : all)
        EXPECT_EQ(logged.filter("shell service stand-in: " + name + " (").size(), 1)
            << name.toStdString();
    EXPECT_TRUE(root->missingServices().contains("CloudHandler"));
    EXPECT_FALSE(root->missingServices().contains("ScreenSettings")) << "the shell's own";

    struct States final : IInstrumentStates {
        QStringList calls;
        void load() override { calls << "load"; }
        void save() override { calls << "save"; }
        void start() override { calls << "start"; }
        bool hasState(const QString&) const override { return false; }
        std::optional<QString> getState(const QString&) const override { return {}; }
        void setState(const QString&, const QString&) override {}
    } states;
    shell.installInstrumentStates(&states);
    ASSERT_TRUE(runToShell());
    shell.runtime().deactivate();
    EXPECT_EQ(states.calls, (QStringList{"load", "save"}));
    shell.installInstrumentStates(nullptr);
    EXPECT_EQ(shell.services().states, &shell.states()) << "back to its own";
}

// The pages of the screen's ratio folder: placeholders where the instruments
// go, and a swipe with the finger moves the page strip and the dots.
TEST_F(ShellSideTest, SwipesGoThroughThePagesOfTheShippedLayoutsAndTheDotsFollow) {
    ShellSide& shell = start("iphone4");
    ASSERT_TRUE(runToShell());
    StageContainer& strip = *shell.root().stageContainer();
    ASSERT_EQ(strip.container().size(), 8u);
    const std::array<size_t, 6> counts{4, 5, 8, 3, 4, 12};
    for (size_t n = 0; n < 6; ++n)
        EXPECT_EQ(strip.container()[n + 2]->instruments().size(), counts[n]);
    EXPECT_EQ(shell.root().topBar()->title(), "NMEA messages list");
    QStringList titles;
    for (int i = 1; i < 8; ++i) {
        drag(300, 20);
        titles << shell.root().topBar()->title();
        EXPECT_EQ(shell.root().stageBottom()->actualIndex(), i);
    }
    EXPECT_EQ(titles,
              (QStringList{"Alarms", "Page 1", "Page 2", "Page 3", "Page 4", "Page 5", "Page 6"}));
    EXPECT_EQ(shell.instrumentFeed().instruments().size(), 12u) << "only the active page's";
    drag(40, 300);  // not from the menu's edge, 22 points at this scale ratio
    EXPECT_EQ(shell.root().topBar()->title(), "Page 5");
    EXPECT_EQ(shell.instrumentFeed().instruments().size(), 4u);
}

// The menu button opens the side menu over its sections; only closing it
// stores the connection settings.
TEST_F(ShellSideTest, TheMenuButtonOpensTheMenuAndClosingItStoresTheConnectionSettings) {
    ShellSide& shell = start("iphone4");
    ASSERT_TRUE(runToShell());
    DisplayRuntime& rt = shell.runtime();
    // The button moves with the top bar.
    auto tapMenuButton = [&] {
        const float x = shell.root().topBar()->x() + 20;
        rt.processTouches({{1, TouchPhase::Began, x, 15}});
        rt.processTouches({{1, TouchPhase::Ended, x, 15}});
        for (int i = 0; i < 20; ++i) rt.step(clock, 16);
    };
    const ShellMenu& menu = *shell.root().menu();
    tapMenuButton();
    ASSERT_TRUE(menu.open());
    EXPECT_EQ(shell.root().topBar()->x(), 224) << "0.7 of the 320-point screen";
    SettingsConfigs::instance().setHost("10.1.2.3");
    EXPECT_FALSE(UlvarLocalStore::getItem(SettingsConfigs::STORE_KEY)) << "opening stores nothing";
    tapMenuButton();
    EXPECT_FALSE(menu.open());
    EXPECT_EQ(shell.root().topBar()->x(), 0);
    SettingsConfigs::instance().setHost(SettingsConfigs::DEFAULT_HOST);
    SettingsConfigs::loadBackInstance();
    EXPECT_EQ(SettingsConfigs::instance().host(), "10.1.2.3");
    SettingsConfigs::instance().setHost(SettingsConfigs::DEFAULT_HOST);
}

TEST_F(ShellSideTest, OnTheTabletFlaggedJunkThePolarPageIsPage4AndTheLast) {
    ShellSide& shell = start("ipad2,5");
    ASSERT_TRUE(runToShell());
    const auto& pages = shell.root().stageContainer()->container();
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(pages.back()->id(), "stage5");
    EXPECT_EQ(pages.back()->title(), "Page 4");
}

// The demo replay is no live link: a state change during it is stored once,
// 30 s later, and the learned polar is never written.
TEST_F(ShellSideTest, DuringTheDemoTheStatesAreSavedButNeverTheLearnedPolar) {
    ShellSide& shell = start("iphone4", true);
    ASSERT_TRUE(runToShell());
    shell.states().setState("stage1_4", "digital");
    clock.advance(30'000);
    const auto stored = UlvarLocalStore::deserialize(UlvarLocalStore::getItem("instrumentStates"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->toMap().value("stage1_4"), "digital");
    EXPECT_FALSE(shell.states().clockRunning());
    shell.runtime().deactivate();
    EXPECT_FALSE(QFile::exists(folders.storage() + "/configs/cloud.flh"));
}

// A live link is the data side's: its connect starts the saver's clock, which
// then writes the states and the learned polar every 30 s; the source closing
// the link writes both at once.
TEST_F(ShellSideTest, ALiveLinkSavesTheStatesAndTheLearnedPolarEvery30Seconds) {
    ShellSide& shell = start("iphone4");
    ASSERT_TRUE(runToShell());
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    SettingsConfigs::instance().setHost(QStringLiteral("127.0.0.1"));
    SettingsConfigs::instance().setPort(server.serverPort());
    root->data().link().setConnectionType(SocketDispatcher::TCP);
    root->data().link().connect();
    ASSERT_TRUE(spinUntil([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    ASSERT_TRUE(spinUntil([] { return Statuses::instance().socketStatus(); }));
    EXPECT_TRUE(shell.states().clockRunning());
    const QString learned = folders.storage() + "/configs/cloud.flh";
    for (int tick = 0; tick < 2; ++tick) {
        QFile::remove(learned);
        UlvarLocalStore::setItem("instrumentStates", std::nullopt);
        clock.advance(30'000);
        EXPECT_TRUE(QFile::exists(learned)) << tick;
        EXPECT_TRUE(UlvarLocalStore::getItem("instrumentStates")) << tick;
    }
    QFile::remove(learned);
    peer->disconnectFromHost();
    ASSERT_TRUE(spinUntil([] { return !Statuses::instance().socketStatus(); }));
    EXPECT_TRUE(QFile::exists(learned)) << "the source closed the link: saved at once";
}

// The alarms are read when they join the data side; going to the background
// writes the user's copy of them.
TEST_F(ShellSideTest, TheBackgroundWritesTheUsersAlarmFile) {
    ShellSide& shell = start("iphone5");
    ASSERT_TRUE(runToShell());
    const QString copy = folders.storage() + "/configs/alarms.xml";
    QFile::remove(copy);
    shell.runtime().deactivate();
    EXPECT_TRUE(QFile::exists(copy));
}

// With a cloud service the shell's start-up restores the stored sign-in, and
// only then opens the push channel and asks for the polar list, with the
// account's headers.
TEST_F(ShellSideTest, TheStartUpRestoresTheSignInBeforeItAsksForThePolarList) {
    RestPeer peer{oneAccountFixture()};
    ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
    UlvarLocalStore::setItems(
        {{SignInStore::EMAIL_KEY, UlvarLocalStore::fromText("skipper@example.com")},
         {SignInStore::TOKEN_KEY, UlvarLocalStore::fromText("tok-this")},
         {SignInStore::USER_ID_KEY, UlvarLocalStore::fromText("42")}});
    ShellSide& shell = start("tablet", false, CloudEndpoints::forServer(peer.baseUrl()));
    EXPECT_FALSE(shell.standIns().contains("CloudHandler"));
    EXPECT_FALSE(shell.standIns().contains("PolarFileHandler"));
    EXPECT_EQ(shell.properties().serverEndpoint(), peer.baseUrl());
    spinUntil([] { return false; }, 100);
    EXPECT_EQ(peer.count("get_polars"), 0) << "nothing before the shell's start-up";
    ASSERT_TRUE(runToShell());
    ASSERT_TRUE(peer.waitForCount("get_polars", 1));
    EXPECT_EQ(peer.requestsTo("get_polars")[0].header("device-token"), "tok-this");
    EXPECT_TRUE(root->cloud().cloud().signedIn());
    // Back from the background: the list is asked for again.
    shell.runtime().deactivate();
    shell.runtime().activate();
    EXPECT_TRUE(peer.waitForCount("get_polars", 2));
}

}  // namespace
}  // namespace ulvar::test
