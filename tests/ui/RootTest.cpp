// The root display object: the splash until the assets are in, then the
// services in their order and the shell's parts, the notification backdrop and
// the fade of the bars.

#include "UiTestSupport.h"
#include "base/SystemLogger.h"
#include "ui/LoadingScreen.h"
#include "ui/PolarLoadingScreen.h"
#include "ui/StageBottom.h"
#include "ui/StageContainer.h"
#include "ui/TopBar.h"
#include "ui/UiKit.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Builds the root display object over fakes that note each service and page in a journal, then
// checks the order of that start, the order of the layers and how the root behaves afterwards.
// There are two ways to the shell: calling initUI() directly, which leaves the splash in place, or
// putting the root on the stage and running the loader through runToShell(), which ends by
// removing it. Tests that need the atlas or touches take the second way. Time runs on a manual
// clock, so the steps of the bars' fade can be counted exactly.
class RootTest : public ::testing::Test, protected RootRig {
  protected:
    RootTest() : RootRig(ScreenModel::compute("Linux", 720, 1280, 320), splashFiles()) {
        SystemLogger::setSink([](const QString&) {});
    }
    ~RootTest() override { SystemLogger::setSink({}); }
};

TEST_F(RootTest, StoredStatesLoadBeforeThePageStripAndTheBarsAndMenuComeFirst) {
    root->initUI();
    // take() hands over the journal and empties it, which lets the check after the second initUI()
    // see only what that call adds.
    EXPECT_EQ(fakes.take(),
              (QStringList{"settings.connection", "settings.units", "cloud.load",
                           "settings.windCorrection", "push.connect", "polarList.open",
                           "sound.load", "screen.load", "states.load", "alarms.import", "menu",
                           "messagesStage (bars and menu there)", "alarmsStage", "stage1", "stage2",
                           "stage3", "stage4", "stage5", "stage6"}));
    ASSERT_TRUE(root->shellBuilt());
    // Bottom to top, the splash already gone.
    const std::vector<DisplayObject*> order{parts.menu.get(),
                                            root->stageContainer(),
                                            root->topBar(),
                                            root->stageBottom(),
                                            root->polarLoadingScreen()->quadBatch().get(),
                                            root->notificationBackground(),
                                            root->notifications()};
    ASSERT_EQ(root->numChildren(), 8) << "the splash is only taken away by the loader";
    // Index 0 is the splash, so the seven shell parts start at 1.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(root->getChildAt(i + 1), order[i]) << i;
    EXPECT_EQ(root->menu(), parts.menu.get());
    EXPECT_EQ(root->stageContainer()->active()->id(), "messages_stage");
    EXPECT_EQ(root->topBar()->title(), "NMEA messages list") << "the first page's title at once";
    EXPECT_FALSE(root->polarLoadingScreen()->visible());
    // A second call must build and load nothing again.
    root->initUI();
    EXPECT_TRUE(fakes.take().isEmpty()) << "once";
}

TEST_F(RootTest, OnTheDisplayTheSplashShowsUntilTheAssetsAreInThenTheShell) {
    rt.stage().addChild(root);
    ASSERT_NE(root->loadingScreen(), nullptr);
    EXPECT_EQ(root->getChildAt(0), root->loadingScreen());
    // From here the loader has done its work. Compare the seven children below with the eight
    // after a direct initUI().
    ASSERT_TRUE(runToShell());
    EXPECT_EQ(root->loadingScreen(), nullptr);
    EXPECT_EQ(root->numChildren(), 7) << "the splash left the display";
    EXPECT_EQ(frames.count(), 0) << "nothing steps with the frames any more";
    EXPECT_TRUE(fakes.journal.contains("messagesStage (bars and menu there)"));
    EXPECT_EQ(polar.polarTableName(), PolarContainer::DEFAULT_POLAR_NAME);
}

TEST_F(RootTest, TheBackdropFlipsAndTheBarsFadeInTenSteps) {
    root->initUI();
    DisplayObject* backdrop = root->notificationBackground();
    EXPECT_FALSE(backdrop->visible());
    EXPECT_EQ(backdrop->alpha(), 0.5f);
    // 720 x 1280 pixels at 2 pixels per point make 360 x 640 points, so the backdrop covers the
    // whole screen.
    EXPECT_EQ(backdrop->width(), 360);
    EXPECT_EQ(backdrop->height(), 640);
    // The call toggles and takes no wanted state, so it has to be made once per change: two calls
    // in a row cancel out.
    root->notificationBackgroundChange();
    EXPECT_TRUE(backdrop->visible());
    root->notificationBackgroundChange();
    EXPECT_FALSE(backdrop->visible());

    DisplayObject& top = *root->topBar();
    DisplayObject& bottom = *root->stageBottom();
    // The messages and alarms pages keep the bars.
    root->startFadeTimer();
    // Two seconds are twice the length of a whole fade, so a fade wrongly started would have ended
    // by now.
    clock.advance(2000);
    EXPECT_EQ(top.alpha(), 1);
    root->stageContainer()->activateStage("alarms_stage");
    clock.advance(2000);
    EXPECT_EQ(top.alpha(), 1);
    // An instrument page starts the fade as it becomes active.
    root->stageContainer()->activateStage("stage1");
    // One step takes 100 ms and a tenth of the opacity, so a whole fade lasts one second.
    clock.advance(100);
    EXPECT_FLOAT_EQ(top.alpha(), 0.9f);
    EXPECT_FLOAT_EQ(bottom.alpha(), 0.9f);
    root->startFadeTimer();  // running: nothing changes
    // 900 ms since the start make nine steps and leave 0.1. Had the second start begun the fade
    // anew, eight steps would leave 0.2.
    clock.advance(800);
    EXPECT_FLOAT_EQ(top.alpha(), 0.1f);
    EXPECT_TRUE(top.visible());
    clock.advance(100);
    // Exactly 0, not the small remainder that taking off 0.1 ten times can leave in floating
    // point. This last step also hides both bars.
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

TEST_F(RootTest, TheShellsUiKitDrawsWithTheLoadedAtlasAndSeesTheRootsDrags) {
    rt.stage().addChild(root);
    EXPECT_EQ(root->uiKit(), nullptr) << "none before the atlas is in";
    ASSERT_TRUE(runToShell());
    const UiKit* kit = root->uiKit();
    ASSERT_NE(kit, nullptr);
    const TexturePtr up = kit->texture("btn1_up");
    ASSERT_NE(up, nullptr);
    // The same texture object as in the loaded atlas, not another one of equal content.
    EXPECT_EQ(up, assets->uiAssets().getTextureAtlas(Assets::UI_ATLAS)->getTexture("btn1_up"));
    // 0.7 x 360 = 252 points.
    EXPECT_FLOAT_EQ(kit->menuWidth(), 0.7f * float(properties.screenWidth()));
    QList<bool> seen;
    root->stageContainer()->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        // onMove() is asked while the end of the touch is being delivered, the moment at which a
        // page must tell a drag from a tap. The flag has to last until then, and the next touch
        // must start without it.
        if (static_cast<TouchEvent&>(e).getTouch(root->stageContainer(), TouchPhase::Ended))
            seen << kit->onMove();
    });
    const float y = float(properties.screenHeight()) / 2;
    rt.processTouches({{1, TouchPhase::Began, 100, y}});
    rt.processTouches({{1, TouchPhase::Moved, 200, y}});
    rt.processTouches({{1, TouchPhase::Ended, 200, y}});
    rt.processTouches({{1, TouchPhase::Began, 100, y}});
    // Two points of travel are too few for a drag, so this counts as a tap.
    rt.processTouches({{1, TouchPhase::Ended, 102, y}});
    EXPECT_EQ(seen, (QList<bool>{true, false})) << "a drag, then a tap";
}

TEST_F(RootTest, TheMenuButtonOpensAndClosesTheMenuWhereverTheTouchEnds) {
    rt.stage().addChild(root);
    ASSERT_TRUE(runToShell());
    MenuBtn& button = root->topBar()->menuBtn();
    const Point at = button.localToGlobal({10, 10});
    // The hit is a part drawn inside the button, hence the look at its parent.
    EXPECT_EQ(rt.stage().hitTest(at)->parent(), &button) << "the button lies above the title";
    rt.processTouches({{1, TouchPhase::Began, at.x, at.y}});
    // Far enough for a drag elsewhere. Since the touch began on the button, the router does not
    // take it, onMove() stays false and the menu still acts on the lift.
    rt.processTouches({{1, TouchPhase::Moved, at.x + 150, at.y + 200}});
    rt.processTouches({{1, TouchPhase::Ended, at.x + 150, at.y + 200}});
    EXPECT_EQ(parts.menu->openCloses, 1) << "dragged off it, it still acts";
    EXPECT_FALSE(root->onMove()) << "the router left the button's touch alone";
}
