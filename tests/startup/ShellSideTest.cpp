// The shell as the composition root wires it: the real splash on the device's
// screen, start-up through to the (still empty) shell without the sound and
// speech folders, the stand-ins named until the real services go in, and the
// life cycle reaching the installed services.

#include "ais/AisContainer.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "cloud/SignInStore.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitKinds.h"
#include "display/TextField.h"
#include "startup/AppRoot.h"
#include "support/RestPeer.h"
#include "support/TestSupport.h"
#include "ui/LoadingScreen.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace ulvar::test {
namespace {

class ShellSideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SystemLogger::setSink([this](const QString& line) { logged << line; });
        Statuses::instance().resetForTests();
        Direction::resetVariationForTests();
        AisContainer::resetForTests();
        UlvarLocalStore::resetForTests();
    }
    void TearDown() override {
        root.reset();
        AisContainer::resetForTests();
        Direction::resetVariationForTests();
        Statuses::instance().resetForTests();
        UlvarLocalStore::resetForTests();
        SystemLogger::setSink({});
    }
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
    QString stripText() {
        QStringList texts;
        for (const auto& child : root->shell().root().stageContainer()->children())
            if (auto* t = dynamic_cast<TextField*>(child.get())) texts << t->text();
        return texts.join(" | ");
    }

    TempFolders folders;
    ManualClock clock{1000};
    QStringList logged;
    std::unique_ptr<AppRoot> root;
};

TEST_F(ShellSideTest, TheSplashShowsOnTheDevicesScreenThenTheEmptyShell) {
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
    EXPECT_TRUE(stripText().startsWith("Ulvar " + shell.properties().getVersionNumber()));
    EXPECT_FALSE(shell.properties().getVersionNumber().isEmpty());
    // With nothing moving the frame loop has nothing to paint.
    shell.runtime().step(clock, 16);
    EXPECT_TRUE(shell.runtime().renderFrame().isEmpty());
}

TEST_F(ShellSideTest, TheDemoLineShowsWhereThePagesWillBe) {
    start("tablet", true);
    ASSERT_TRUE(runToShell());
    for (int i = 0; i < 70; ++i) root->shell().runtime().step(clock, 16);
    EXPECT_TRUE(stripText().contains("demo · ")) << stripText().toStdString();
}

TEST_F(ShellSideTest, EveryStandInIsNamedOnceUntilItsServiceIsInstalled) {
    ShellSide& shell = start("tablet");
    const QStringList all{"CloudHandler", "WebsocketHandler", "PolarFileHandler", "ScreenSettings",
                          "SaveHandler"};
    EXPECT_EQ(shell.standIns(), all) << "the alarms and the data sound are the root's own";
    for (const QString& name : all)
        EXPECT_EQ(logged.filter("shell service stand-in: " + name + " (").size(), 1)
            << name.toStdString();
    EXPECT_TRUE(root->missingServices().contains("ScreenSettings"));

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
    EXPECT_FALSE(shell.standIns().contains("SaveHandler"));
    ASSERT_TRUE(runToShell());
    shell.runtime().deactivate();
    EXPECT_EQ(states.calls, (QStringList{"load", "save"}));
    shell.installInstrumentStates(nullptr);
    EXPECT_TRUE(shell.standIns().contains("SaveHandler")) << "back to the stand-in";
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
