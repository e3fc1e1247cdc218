// Expandable rows: what toggles them (head-line taps, icon taps, not the
// content, not a tap that stopped a fling) and how the list makes room.

#include "ListTestSupport.h"
#include "display/Quad.h"
#include "display/Touch.h"
#include "ui/DynamicListItem.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Three closed rows of 44 stand in a list 400 high at the stage's origin, so until the list
// scrolls, stage and list coordinates agree and row i begins at 44 * i. The tests send touches or
// call the row directly, then read the effect from the row's height, the next row's position and
// the list's scroll.
class DynamicListItemTest : public ::testing::Test, protected ListRig {
  protected:
    DynamicListItemTest() {
        list = std::make_shared<List>(deps(), 0, 0, 320, 400);
        rt.stage().addChild(list);
        for (int i = 0; i < 3; ++i) {
            rows.push_back(std::make_shared<DynamicListItem>(320, 44, *list, atlas));
            list->addItem(rows.back());
        }
    }
    // Two lines of 44 in the row's content.
    void fill(DynamicListItem& row, int lines = 2) {
        for (int i = 0; i < lines; ++i) {
            auto line = std::make_shared<Quad>(320, 44, 0x333333);
            // Each line goes in at the content's present height, so lines stack: the first at 0,
            // the second at 44, making 88. A later call continues below what is already there.
            line->setY(row.content().height());
            row.addContentChild(line);
        }
    }
    // A touch that begins at (x, y) of the stage and ends dx, dy away.
    void touch(float x, float y, float dx = 0, float dy = 0) {
        // No Moved phase is sent, so the whole displacement arrives with the end of the touch.
        rt.processTouches({{1, TouchPhase::Began, x, y}});
        rt.processTouches({{1, TouchPhase::Ended, x + dx, y + dy}});
    }

    ListPtr list;
    std::vector<std::shared_ptr<DynamicListItem>> rows;
};

TEST_F(DynamicListItemTest, AnEmptyRowHasNoIconYetToggles) {
    DynamicListItem& row = *rows[0];
    EXPECT_FALSE(row.iconShown());
    touch(100, 20);
    EXPECT_TRUE(row.isOpen());
    EXPECT_EQ(row.itemHeight(), 44) << "nothing to make room for";
    EXPECT_EQ(rows[1]->y(), 44);
    fill(row);
    EXPECT_TRUE(row.iconShown()) << "the first content with a height brings the icon";
    EXPECT_EQ(row.stateIcon().x(), 290);
    EXPECT_EQ(row.stateIcon().y(), (44 - row.stateIcon().height()) / 2);
}

TEST_F(DynamicListItemTest, OpeningMakesRoomForTheContentAsItIsThen) {
    DynamicListItem& row = *rows[0];
    fill(row);
    touch(100, 20, 30, -30) /* a short drag still taps */;
    ASSERT_TRUE(row.isOpen());
    EXPECT_TRUE(row.stateIcon().open());
    EXPECT_EQ(row.itemHeight(), 44 + 88);
    // Row 1 moves from 44 to 132, the open row's 44 plus its content's 88.
    EXPECT_EQ(rows[1]->y(), 132);
    row.open();
    EXPECT_EQ(row.itemHeight(), 132) << "open() on an open row changes nothing";
    fill(row, 1);
    row.changeState();
    EXPECT_EQ(row.itemHeight(), 0) << "closing takes the content's height of now (132), not 88";
    EXPECT_FALSE(row.stateIcon().open());
    row.close();
    EXPECT_EQ(row.itemHeight(), 0) << "close() on a closed row changes nothing";
}

TEST_F(DynamicListItemTest, TheIconTapsWithinHalfItsHeightAndTheContentNever) {
    DynamicListItem& row = *rows[0];
    fill(row);
    const float half = row.stateIcon().height() / 2;
    const Point icon = row.stateIcon().localToGlobal({half, half});
    // The finger ends half away on both axes at once, about 1.41 times half in a straight line.
    // The limit is therefore judged for each axis, and exactly half still counts.
    touch(icon.x, icon.y, half, -half);
    EXPECT_TRUE(row.isOpen()) << "half the icon's height away still taps";
    touch(icon.x, icon.y, half + 0.5f, 0);
    EXPECT_TRUE(row.isOpen()) << "further away it does not";
    touch(icon.x, icon.y, 0, 0);
    EXPECT_FALSE(row.isOpen());
    row.changeState();
    // The row was opened again just before, so it covers 0 to 132 and a touch at 64 falls below
    // its head line of 44.
    touch(100, 44 + 20);
    EXPECT_TRUE(row.isOpen()) << "a tap on the content toggles nothing";
}

TEST_F(DynamicListItemTest, ATapThatStoppedAFlingOnlyLowersTheFlag) {
    // The flag is raised by hand in place of a real fling. The first tap is used up in lowering
    // it; the same tap repeated then opens the row.
    list->setOnFling(true);
    touch(100, 20);
    EXPECT_FALSE(rows[0]->isOpen());
    EXPECT_FALSE(list->onFling());
    touch(100, 20);
    EXPECT_TRUE(rows[0]->isOpen());
}

TEST_F(DynamicListItemTest, ClosingNearTheEndOfAScrolledListClampsItAtOnce) {
    // Four lines make 176 of content, so an open row is 220 high.
    for (auto& row : rows) fill(*row, 4);
    rows[2]->changeState();
    rows[1]->changeState();
    // 44 + 220 + 220 = 484 in 400: scrolled to the end.
    ASSERT_EQ(list->contentHeight(), 484);
    // The request goes far past the end and is held at 400 - 484 = -84, the last position at which
    // the list still fills its height.
    list->scrollBox(-1000);
    ASSERT_EQ(list->scrollY(), -84);
    // Closing row 2 gives back 176, which leaves 44 + 220 + 44 = 308. That is less than 400, so
    // the old -84 is no longer a valid position.
    rows[2]->changeState();
    EXPECT_EQ(list->scrollY(), 0) << "308 fit: back to the top without a spring-back";
    EXPECT_FALSE(list->springingBack());
}

}  // namespace
