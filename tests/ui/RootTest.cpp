// The root display object: the splash until the assets are in, then the
// services in their order and the shell's parts, the notification backdrop and
// the fade of the bars.

#include "UiTestSupport.h"
#include "base/SystemLogger.h"
#include "ui/LoadingScreen.h"
#include "ui/PolarLoadingScreen.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

class RootTest : public ::testing::Test, protected RootRig {
  protected:
    RootTest() : RootRig(ScreenModel::compute("Linux", 720, 1280, 320), splashFiles()) {
        SystemLogger::setSink([](const QString&) {});
    }
    ~RootTest() override { SystemLogger::setSink({}); }
};

TEST_F(RootTest, StoredStatesLoadBeforeThePageStripAndTheBarsAndMenuComeFirst) {
    root->initUI();
    EXPECT_EQ(fakes.take(),
              (QStringList{"settings.connection", "settings.units", "cloud.load",
                           "settings.windCorrection", "push.connect", "polarList.open",
                           "sound.load", "screen.load", "states.load", "alarms.import", "topBar",
                           "menu", "bottomBar", "pageStrip (bars and menu there)"}));
    ASSERT_TRUE(root->shellBuilt());
    // Bottom to top, the splash already gone.
    const std::vector<DisplayObject*> order{parts.menu.get(),
                                            parts.pageStrip.get(),
                                            parts.topBar.get(),
                                            parts.bottomBar.get(),
                                            root->polarLoadingScreen()->quadBatch().get(),
                                            root->notificationBackground(),
                                            root->notifications()};
    ASSERT_EQ(root->numChildren(), 8) << "the splash is only taken away by the loader";
    for (int i = 0; i < 7; ++i) EXPECT_EQ(root->getChildAt(i + 1), order[i]) << i;
    EXPECT_EQ(root->menu(), parts.menu.get());
    EXPECT_EQ(root->stageContainer(), parts.pageStrip.get());
    EXPECT_FALSE(root->polarLoadingScreen()->visible());
    root->initUI();
    EXPECT_TRUE(fakes.take().isEmpty()) << "once";
}

TEST_F(RootTest, OnTheDisplayTheSplashShowsUntilTheAssetsAreInThenTheShell) {
    rt.stage().addChild(root);
    ASSERT_NE(root->loadingScreen(), nullptr);
    EXPECT_EQ(root->getChildAt(0), root->loadingScreen());
    for (int i = 0; i < 10 && !root->shellBuilt(); ++i) {
        clock.advance(1);
        frames.frame();
    }
    ASSERT_TRUE(root->shellBuilt());
    EXPECT_EQ(root->loadingScreen(), nullptr);
    EXPECT_EQ(root->numChildren(), 7) << "the splash left the display";
    EXPECT_EQ(frames.count(), 0) << "nothing steps with the frames any more";
    EXPECT_TRUE(fakes.journal.contains("pageStrip (bars and menu there)"));
    EXPECT_EQ(polar.polarTableName(), PolarContainer::DEFAULT_POLAR_NAME);
}

TEST_F(RootTest, TheBackdropFlipsAndTheBarsFadeInTenSteps) {
    root->initUI();
    DisplayObject* backdrop = root->notificationBackground();
    EXPECT_FALSE(backdrop->visible());
    EXPECT_EQ(backdrop->alpha(), 0.5f);
    EXPECT_EQ(backdrop->width(), 360);
    EXPECT_EQ(backdrop->height(), 640);
    root->notificationBackgroundChange();
    EXPECT_TRUE(backdrop->visible());
    root->notificationBackgroundChange();
    EXPECT_FALSE(backdrop->visible());

    DisplayObject& top = *parts.topBar;
    DisplayObject& bottom = *parts.bottomBar;
    // The messages and alarms pages keep the bars.
    parts.pageStrip->keepsBars = true;
    root->startFadeTimer();
    clock.advance(2000);
    EXPECT_EQ(top.alpha(), 1);
    parts.pageStrip->keepsBars = false;
    root->startFadeTimer();
    clock.advance(100);
    EXPECT_FLOAT_EQ(top.alpha(), 0.9f);
    EXPECT_FLOAT_EQ(bottom.alpha(), 0.9f);
    root->startFadeTimer();  // running: nothing changes
    clock.advance(800);
    EXPECT_FLOAT_EQ(top.alpha(), 0.1f);
    EXPECT_TRUE(top.visible());
    clock.advance(100);
    EXPECT_EQ(top.alpha(), 0);
    EXPECT_FALSE(top.visible());
    EXPECT_FALSE(bottom.visible());
    clock.advance(1000);
    EXPECT_FALSE(top.visible());
    // Shown again, fully; a new fade starts from the top.
    root->stopFadeTimer();
    EXPECT_EQ(top.alpha(), 1);
    EXPECT_TRUE(top.visible() && bottom.visible());
    root->startFadeTimer();
    clock.advance(500);
    EXPECT_FLOAT_EQ(top.alpha(), 0.5f);
    root->stopFadeTimer();
    clock.advance(1000);
    EXPECT_EQ(top.alpha(), 1) << "a stopped fade stays stopped";
}

}  // namespace
