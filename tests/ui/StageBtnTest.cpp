// The kit's text button: its tap test (less than 44 points in x and y, never
// with a second finger down) and the held-down look of a selected button.

#include "base/AppPaths.h"
#include "display/DisplayRuntime.h"
#include "display/TextureAtlas.h"
#include "display/Touch.h"
#include "ui/Assets.h"
#include "ui/StageBtn.h"

#include <gtest/gtest.h>

using namespace ulvar;

namespace {

class StageBtnTest : public ::testing::Test {
  protected:
    StageBtnTest() {
        // The button draws from the app's own texture files, so the state checks compare against
        // the real btn1_up and btn1_down pictures.
        ui = TextureAtlas::fromFiles(AppPaths::appFile("assets/textures/2/ui_elements.png"),
                                     AppPaths::appFile("assets/textures/2/ui_elements.xml"),
                                     Assets::UI_SCALE);
        button = std::make_shared<StageBtn>(ui, "Start");
        button->setPosition(100, 100);
        rt.stage().addChild(button);
        // Each touch event on the button is put to touchIsEnd, and only a true answer raises taps;
        // the tests therefore count what a screen using the button would take as taps.
        button->addEventListener(TouchEvent::TOUCH, [this](Event& e) {
            if (button->touchIsEnd(static_cast<TouchEvent&>(e))) ++taps;
        });
    }
    TextureAtlasPtr ui;
    DisplayRuntime rt{320, 480, 640, 960};
    StageBtnPtr button;
    int taps = 0;
};

TEST_F(StageBtnTest, ATapEndsLessThan44PointsFromWhereItBeganInXAndY) {
    struct Case {
        float dx, dy;
        bool tap;
    };
    // The cases sit on both sides of the limit: 43 in x and y together still taps, while 44 in one
    // direction alone does not. The negative values show that the distance counts without its
    // sign.
    for (const Case& c : {Case{0, 0, true}, Case{43, 43, true}, Case{-43, 0, true},
                          Case{44, 0, false}, Case{0, -44, false}, Case{150, 0, false}}) {
        taps = 0;
        rt.processTouches({{1, TouchPhase::Began, 110, 110}});
        rt.processTouches({{1, TouchPhase::Moved, 110 + c.dx, 110 + c.dy}});
        rt.processTouches({{1, TouchPhase::Ended, 110 + c.dx, 110 + c.dy}});
        EXPECT_EQ(taps, c.tap ? 1 : 0) << c.dx << " " << c.dy;
    }
    // A second finger on the screen: never a tap.
    taps = 0;
    rt.processTouches({{1, TouchPhase::Began, 110, 110}});
    rt.processTouches({{2, TouchPhase::Began, 300, 400}});
    // Finger 1 lifts exactly where it began, which alone would be a tap, but finger 2 is still
    // down. The later lift of finger 2 must not make up for it.
    rt.processTouches({{1, TouchPhase::Ended, 110, 110}});
    rt.processTouches({{2, TouchPhase::Ended, 300, 400}});
    EXPECT_EQ(taps, 0);
}

TEST_F(StageBtnTest, ASelectedButtonLooksHeldDownAtRestAndWhilePressed) {
    const TexturePtr up = ui->getTexture("btn1_up"), down = ui->getTexture("btn1_down");
    EXPECT_EQ(button->upState(), up);
    EXPECT_EQ(button->downState(), down);
    EXPECT_EQ(button->text(), "Start");
    EXPECT_EQ(button->textField().fontSize(), StageBtn::FONT_SIZE);
    EXPECT_TRUE(button->textField().bold());
    button->setSelected(true);
    // Selecting swaps the up picture itself, so both states show the same texture; deselecting has
    // to bring the first one back.
    EXPECT_EQ(button->upState(), down);
    EXPECT_EQ(button->downState(), down);
    button->setSelected(false);
    EXPECT_EQ(button->upState(), up);
    // A disabled button keeps answering the tap test: its user tests enabled.
    button->setEnabled(false);
    rt.processTouches({{1, TouchPhase::Began, 110, 110}});
    rt.processTouches({{1, TouchPhase::Ended, 110, 110}});
    EXPECT_EQ(taps, 1);
}

}  // namespace
