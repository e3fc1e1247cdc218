// The asset loading and the splash's frames: the two long steps each in a frame
// of their own after a frame with their status text, completion exactly once
// whichever loader is done last, and missing or broken files logged and counted.

#include "UiTestSupport.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "display/DisplayRuntime.h"
#include "logs/SaveLogSetting.h"
#include "polar/PolarContainer.h"
#include "shell/AppProperties.h"
#include "shell/ScreenModel.h"
#include "support/TestSupport.h"
#include "ui/Assets.h"
#include "ui/FontFactory.h"
#include "ui/LoadingScreen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ulvar;
using namespace ulvar::test;

namespace {

using Status = LoadingScreen::Status;

// What one frame left behind: "<status text>|polar|built|done" with the parts
// that hold.
class SplashTest : public ::testing::Test {
  protected:
    SplashTest() : properties(saveLog, QString()) {
        SystemLogger::setSink([this](const QString& l) { log << l; });
        properties.applyScreenModel(ScreenModel::compute("Linux", 1536, 2048, 264));
    }
    ~SplashTest() override {
        // Off the display before the frames it steps with go.
        if (splash) splash->removeFromParent();
        SystemLogger::setSink({});
    }

    void start(const QStringList& instrumentFiles) {
        for (const QString& f : instrumentFiles) app.copy("assets/instruments/" + f);
        assets = std::make_unique<Assets>(properties, polar);
        splash = std::make_shared<LoadingScreen>(properties, fonts, frames, *assets);
        rt.stage().addChild(splash);
        assets->loadAssets(splash, [this] { completedAt << frameNo; });
    }
    // One millisecond of loading (each loader takes one file), no frame.
    void tick() { clock.advance(1); }
    // One frame of the splash; returns what it left.
    QString frame() {
        ++frameNo;
        frames.frame();
        QString s = splash->statusText().text();
        if (polar.polarTableName() == PolarContainer::DEFAULT_POLAR_NAME) s += "|polar";
        if (assets->instrumentsReady()) s += "|built";
        if (!completedAt.isEmpty()) s += "|done";
        return s;
    }

    TempFolders folders;
    ScopedManualClock clock;
    AppFolderCopy app{splashFiles()};
    QStringList log;
    SaveLogSetting saveLog;
    AppProperties properties;
    DisplayRuntime rt{512, 682, 512, 682};
    FontFactory fonts{properties};
    PolarContainer polar{SpeedToUse::instance(), [] { return false; }};
    ManualFrames frames;
    std::unique_ptr<Assets> assets;
    std::shared_ptr<LoadingScreen> splash;
    QList<int> completedAt;
    int frameNo = 0;
};

TEST_F(SplashTest, UiAtlasFirstThenEachStepInAFrameOfItsOwnAndDoneInTheLast) {
    start({"digital_a.xml", "digital_b.xml", "depth.xml", "depth.png"});
    EXPECT_EQ(frames.count(), 1) << "the splash steps once per frame from being shown";
    EXPECT_EQ(splash->status(), Status::STATUS_READY);
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        tick();
        seen << frame();
    }
    EXPECT_TRUE(assets->uiReady()) << "two files, done before the instruments' four";
    ASSERT_NE(assets->uiAssets().getTextureAtlas(Assets::UI_ATLAS), nullptr);
    EXPECT_NE(assets->uiAssets().getTextureAtlas(Assets::UI_ATLAS)->getTexture("pipa_on"), nullptr);
    for (int i = 0; i < 5; ++i) {
        tick();
        seen << frame();
    }
    const QString maths = LoadingScreen::POLAR_TEXT, layouts = LoadingScreen::INSTRUMENTS_TEXT;
    EXPECT_EQ(seen, (QStringList{"", "", "", maths, maths + "|polar", layouts + "|polar",
                                 layouts + "|polar|built|done", layouts + "|polar|built|done"}));
    EXPECT_EQ(completedAt, (QList<int>{7})) << "in the frame of the instrument step, once";
    // The spinner turned in every frame, also in the ones of the long steps.
    ASSERT_NE(splash->spinner(), nullptr);
    EXPECT_NEAR(splash->spinner()->rotation(), 8 * LoadingScreen::SPIN_STEP, 1e-4);
    EXPECT_EQ(assets->instrumentTypes().names().size(), 20);
    EXPECT_NE(assets->assets().getTexture("depth"), nullptr);
    EXPECT_EQ(assets->assets().scale(), 3) << "instrument pictures at the screen scale ratio";
    EXPECT_TRUE(assets->assets().getXml("digital_a").isEmpty())
        << "the instrument step reads each description and drops it";
    // The two folders that are not there are named once and left out.
    EXPECT_EQ(log.filter("asset folder not there").size(), 2);
}

TEST_F(SplashTest, UiAtlasLastTheSplashWaitsOnBuildingLayoutsAndCompletesAfterIt) {
    start({});  // no instrument file at all: that loader is done at its first step
    tick();
    EXPECT_FALSE(assets->uiReady());
    EXPECT_EQ(splash->status(), Status::STATUS_BEGIN_POLAR);
    QStringList seen;
    for (int i = 0; i < 6; ++i) seen << frame();
    const QString maths = LoadingScreen::POLAR_TEXT, layouts = LoadingScreen::INSTRUMENTS_TEXT;
    EXPECT_EQ(seen,
              (QStringList{maths, maths + "|polar", layouts + "|polar", layouts + "|polar|built",
                           layouts + "|polar|built", layouts + "|polar|built"}));
    EXPECT_TRUE(completedAt.isEmpty());
    tick();  // the UI atlas comes in: completion follows from the UI loader
    EXPECT_EQ(completedAt, (QList<int>{6}));
    for (int i = 0; i < 3; ++i) {
        tick();
        frame();
    }
    EXPECT_EQ(completedAt.size(), 1) << "exactly once";
    EXPECT_EQ(splash->status(), Status::STATUS_READY);
}

TEST_F(SplashTest, MissingAndBrokenFilesAreLoggedCountedAndStartUpStillCompletes) {
    QFile::remove(app.path() + "/assets/textures/2/ui_elements.xml");
    app.write("assets/instruments/broken.png", "not a picture");
    app.write("assets/fxes/beep.wav", "RIFF");
    start({"digital_a.xml"});
    for (int i = 0; i < 12; ++i) {
        tick();
        frame();
    }
    EXPECT_EQ(completedAt.size(), 1);
    EXPECT_TRUE(assets->uiReady());
    EXPECT_EQ(assets->uiAssets().getTextureAtlas(Assets::UI_ATLAS), nullptr);
    EXPECT_EQ(log.filter("ui_elements.xml").size(), 1) << log.join("\n").toStdString();
    EXPECT_EQ(log.filter("ui_elements could not be loaded").size(), 1);
    EXPECT_EQ(log.filter("broken.png").size(), 1);
    EXPECT_EQ(log.filter("asset folder not there").size(), 1) << "only assets/speech";
    EXPECT_FALSE(assets->assets().getSound("beep").isEmpty());
}

}  // namespace
