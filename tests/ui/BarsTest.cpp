// The top and bottom bars: page dots and marker for 8 and 6 pages, and the
// menu button's two looks.

#include "UiTestSupport.h"
#include "display/TextureAtlas.h"
#include "ui/StageBottom.h"
#include "ui/TopBar.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Each test gets its own settings for a 320 by 480 screen and the UI atlas, so the expected
// positions can be written as plain numbers. The bars are built from this atlas, and the tests
// judge a look by fetching a texture from it by name and comparing the two.
class BarsTest : public ::testing::Test {
  protected:
    BarsTest() : properties(saveLog, QString()) {
        properties.setScreenWidth(320);
        properties.setScreenHeight(480);
        ui = TextureAtlas::fromFiles(AppPaths::appFile("assets/textures/2/ui_elements.png"),
                                     AppPaths::appFile("assets/textures/2/ui_elements.xml"),
                                     Assets::UI_SCALE);
    }
    // Members are built in this order, so saveLog has to stand before properties, whose
    // constructor is given it.
    TempFolders folders;
    SaveLogSetting saveLog;
    AppProperties properties;
    TextureAtlasPtr ui;
};

TEST_F(BarsTest, TheDotsAreCentredInSlotsOfTwiceTheMarkerAndTheMarkerTakesTheActiveDot) {
    ASSERT_TRUE(ui);
    for (int pages : {8, 6}) {
        StageBottom bottom(properties, ui);
        for (int i = 0; i < pages; ++i) bottom.addStage();
        const float w = bottom.marker().width();
        ASSERT_GT(w, 0);
        EXPECT_EQ(bottom.y(), 480 - 16);
        for (int i = 0; i < pages; ++i) {
            // For 6 pages and a marker 10 wide, the first dot is at 100 and the last at 200; the
            // slots then run from 100 to 220, centred on 160.
            EXPECT_FLOAT_EQ(bottom.dot(i).x(), 160 - pages * w + i * 2 * w) << pages << " " << i;
            EXPECT_FLOAT_EQ(bottom.dot(i).y() + bottom.dot(i).height() / 2, 8) << "centred";
        }
        // Going through 0 first means the step to 3 must bring dot 0 back as well as hide dot 3.
        bottom.setActualIndex(0);
        bottom.setActualIndex(3);
        EXPECT_TRUE(bottom.dot(0).visible());
        EXPECT_FALSE(bottom.dot(3).visible());
        EXPECT_FLOAT_EQ(bottom.marker().x(), bottom.dot(3).x());
        EXPECT_EQ(bottom.marker().texture(), ui->getTexture("page_off"));
        EXPECT_EQ(bottom.dot(0).texture(), ui->getTexture("page_on"));
    }
}

TEST_F(BarsTest, TheMenuButtonShowsOneLookAtATimeDisconnectedAtStart) {
    TopBar bar(properties, FontFactory(properties), ui, {});
    MenuBtn& button = bar.menuBtn();
    // Collecting every visible look in a list makes the test fail when both show at once or none
    // does. The cast needs each child of the menu button to be a Button.
    auto shown = [&] {
        QStringList looks;
        for (int i = 0; i < button.numChildren(); ++i) {
            auto* b = static_cast<Button*>(button.getChildAt(i));
            if (b->visible())
                looks << (b->upState() == ui->getTexture("menu_btn01") ? "disconnected"
                                                                       : "connected");
        }
        return looks;
    };
    EXPECT_EQ(shown(), QStringList{"disconnected"});
    button.turnConnected();
    EXPECT_EQ(shown(), QStringList{"connected"});
    EXPECT_TRUE(button.connectedLook());
    button.turnDisconnected();
    EXPECT_EQ(shown(), QStringList{"disconnected"});
    EXPECT_EQ(bar.title(), "") << "empty until a page is activated";
    EXPECT_EQ(bar.height(), 30);
}

}  // namespace
