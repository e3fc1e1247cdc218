// The list widget: the drag rule with its rubber band, flings and spring-backs
// driven by the gesture events, layout with filters and order, the scroll
// bar's thumb, the pop-up registry and the row's tap test.

#include "ListTestSupport.h"
#include "display/Image.h"
#include "display/Touch.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// 20 rows of 40 in a viewport of 400: T = 0, B = -400, a stretch of at most 160.
class ListTest : public ::testing::Test, protected ListRig {
  protected:
    ListPtr list = makeList(20, 400);
};

TEST_F(ListTest, RowsThatFitIgnoreDragsFlingsAndPushes) {
    // Five rows of 40 fill 200 of the 400 points, so there is nothing to scroll and each way of
    // moving the list must leave it at 0.
    ListPtr small = makeList(5, 400);
    small->addScrollBar();
    move(*small, 50);
    EXPECT_EQ(small->scrollY(), 0);
    end(*small, 2);
    EXPECT_FALSE(small->flinging());
    EXPECT_FALSE(small->onFling());
    small->scrollToPosition(100);
    small->scrollBox(-100);
    push(*small);
    run(600);
    EXPECT_EQ(small->scrollY(), 0);
    EXPECT_EQ(small->thumbLength(), 0) << "no thumb";
    EXPECT_EQ(qAlpha(small->scrollBar()->texture()->image().pixel(4, 4)), 0);
}

TEST(ListDragRule, TheStretchHoldsBackOnlyThePartBeyondAnEnd) {
    // T = 0, B = -400, stretch limit 160.
    struct Case {
        const char* what;
        float y, target, expected;
    };
    // The expected values fit one rule: the target is limited to 160 past a bound, the way to the
    // bound is taken in full, and the step beyond it is scaled by 15 / overshoot once the
    // overshoot exceeds 15. From -10 towards 300 the target becomes 160, and 160 x 15 / 160 ends
    // at 15. The step of 0.1 from -480 is the exception and lands whole.
    const Case cases[] = {
        {"20 past the top from the bound", 0, 20, 15},
        {"the next 20", 15, 35, 15 + 20 * 15.f / 35},
        {"a target beyond a third of the screen is limited", 100, 500, 100 + 60 * 15.f / 160},
        {"a step over the top from 10 inside lands where the finger is", -10, 5, 5},
        {"a long step over the top from inside stops 15 past it", -10, 300, 15},
        {"from inside a fast drag never jumps across", -300, 2000, 15},
        {"back towards the top follows the finger", 23.5f, 3.5f, 3.5f},
        {"20 past the bottom from the bound", -400, -420, -415},
        {"a small overshoot at the bottom follows the finger", -401, -403, -403},
        {"a large step back at the bottom is held back", -480, -460, -480 + 20 * 15.f / 60},
        {"a tiny step back at the bottom lands", -480, -479.9f, -479.9f},
        {"a step from past the top to past the bottom", 50, -600, -415},
        {"within the bounds the target is taken", -100, -250, -250},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(List::dragStep(c.y, c.target, 0, -400, 160), c.expected, 1e-3) << c.what;
}

TEST_F(ListTest, TheRowsFollowTheFingerWithTheRubberBand) {
    move(*list, 20);
    EXPECT_FLOAT_EQ(list->scrollY(), 15);
    // This move aims at 15 + 20 = 35 and lands at 23.57. The next one counts from there, not from
    // the finger's whole path: 23.57 - 50 = -26.43.
    move(*list, 20);
    EXPECT_NEAR(list->scrollY(), 23.6, 0.05);
    move(*list, -50);
    EXPECT_NEAR(list->scrollY(), -26.4, 0.05) << "back inside: exactly with the finger";
    // Another list's events move nothing here.
    ListPtr other = makeList(20, 400);
    move(*other, 30);
    EXPECT_NEAR(list->scrollY(), -26.4, 0.05);
}

TEST_F(ListTest, AReleaseFlingsFromAThirdOfAPointPerMillisecond) {
    // A positive speed carries the rows up, towards lower scrollY: from -100 by 0.3 x 300 = 90 to
    // -190.
    list->scrollBox(-100);
    end(*list, 0.29);
    EXPECT_FALSE(list->flinging());
    EXPECT_FALSE(list->onFling());
    end(*list, 0.3);
    EXPECT_TRUE(list->flinging());
    EXPECT_TRUE(list->onFling());
    run(1100);
    EXPECT_NEAR(list->scrollY(), -190, 0.01) << "0.3 x 300 points further";
    EXPECT_FALSE(list->flinging());
    EXPECT_FALSE(list->onFling()) << "lowered when the fling ran to its end";

    list->scrollBox(50);
    end(*list, -1);
    run(1700);
    EXPECT_EQ(list->scrollY(), 0) << "a downward flick runs past the top and springs back";
}

TEST_F(ListTest, AFlingPastAnEndSpringsBackWithTheFlagUpUntilItEnds) {
    list->scrollBox(-300);
    end(*list, 1);
    float deepest = 0;
    bool sprang = false;
    // Frames are stepped one at a time up to the first that springs back, so that deepest catches
    // the furthest overshoot. The loop gives up after 40 frames, 640 ms.
    for (int i = 0; i < 40 && !sprang; ++i) {
        run(16);
        deepest = std::min(deepest, list->scrollY());
        sprang = list->springingBack();
    }
    ASSERT_TRUE(sprang);
    EXPECT_LT(deepest, -400) << "passed the end";
    EXPECT_GT(deepest, -430) << "by one frame's step at most";
    EXPECT_FALSE(list->flinging());
    EXPECT_TRUE(list->onFling());
    // run() rounds up to whole frames: 450 takes 29 of them, 464 ms, and the 100 below 7 more, 576
    // ms in all. The spring-back has to end between the two.
    run(450);
    EXPECT_TRUE(list->onFling()) << "up until the spring-back ends";
    run(100);
    EXPECT_FLOAT_EQ(list->scrollY(), -400);
    EXPECT_FALSE(list->onFling());
}

TEST_F(ListTest, ATouchStopsAFlingInBoundsButNotASpringBack) {
    list->scrollBox(-50);
    end(*list, 1);
    run(96);
    const float at = list->scrollY();
    ASSERT_LT(at, -60);
    begin(*list);
    EXPECT_FALSE(list->flinging());
    run(200);
    EXPECT_EQ(list->scrollY(), at) << "stopped where it was";
    EXPECT_TRUE(list->onFling()) << "the flag stays for the row that is tapped";

    list->scrollToStart();
    // A release at speed 0 from 15 past the top starts a spring-back, which the touch after it
    // must not halt, or the list would rest outside its bounds.
    move(*list, 20);
    end(*list, 0);
    ASSERT_TRUE(list->springingBack());
    begin(*list);
    EXPECT_TRUE(list->springingBack());
    run(600);
    EXPECT_EQ(list->scrollY(), 0);
}

TEST_F(ListTest, ASwipeOnAListLeftInTheStretchedZoneSpringsItBack) {
    list->scrollToPosition(120);
    EXPECT_FLOAT_EQ(list->scrollY(), -120) << "an offset in range comes to the top";
    // The offset asks for -500, 100 past the bottom bound, and the drag arithmetic leaves 100 x 15
    // / 100 = 15 of that. Frames alone do not bring it back; it takes the push event.
    list->scrollToPosition(500);
    EXPECT_FLOAT_EQ(list->scrollY(), -415) << "past the last page: in the stretched zone";
    run(600);
    EXPECT_FLOAT_EQ(list->scrollY(), -415) << "and it stays there";
    push(*list);
    run(600);
    EXPECT_FLOAT_EQ(list->scrollY(), -400);
}

TEST_F(ListTest, FiltersDecideWhichRowsTakeSpace) {
    list->setFilters({[](const ListItem&) { return true; }, [](const ListItem&) { return false; }});
    EXPECT_EQ(list->contentHeight(), 0);
    EXPECT_FALSE(list->getItem(0)->visible());
    list->setFilters({});
    EXPECT_EQ(list->contentHeight(), 800);
    // Every second row: the shown ones close up.
    int n = 0;
    // The counter relies on the filter running once for each row, in row order. Rows 0, 2, 4 and
    // so on stay, and row 2 becomes the second one shown.
    list->setFilters({[&n](const ListItem&) { return n++ % 2 == 0; }});
    EXPECT_EQ(list->contentHeight(), 400);
    EXPECT_EQ(list->getItem(2)->y(), 40);
    // Out of the viewport a row is transparent, in it opaque.
    list->setFilters({});
    // Row 9 spans 360 to 400 and is inside; row 10 starts on the lower edge and is not. After
    // scrolling by 100, row 1 spans -60 to -20, while row 12 at 380 to 420 is only partly in and
    // still opaque.
    EXPECT_EQ(list->getItem(9)->alpha(), 1);
    EXPECT_EQ(list->getItem(10)->alpha(), 0);
    list->scrollBox(-100);
    list->redraw();
    EXPECT_EQ(list->getItem(1)->alpha(), 0);
    EXPECT_EQ(list->getItem(12)->alpha(), 1);
}

class KeyRow final : public ListItem {
  public:
    explicit KeyRow(int k) : ListItem(320, 40), key(k) {}
    int key;
};

// The cast is unchecked, so an order built on this fits only lists whose rows are all KeyRow.
int keyOf(const ListItem& r) {
    return static_cast<const KeyRow&>(r).key;
}

TEST_F(ListTest, RowsAreSortedOnlyWhenTheOrderIsSetAndWhenOneIsAdded) {
    ListPtr sorted = std::make_shared<List>(deps(), 0, 0, 320, 400);
    for (int k : {3, 1, 2}) sorted->addItem(std::make_shared<KeyRow>(k));
    EXPECT_EQ(keyOf(*sorted->getItem(0)), 3) << "no order: as added";
    sorted->setOrder([](const ListItem& a, const ListItem& b) { return keyOf(a) - keyOf(b); });
    EXPECT_EQ(keyOf(*sorted->getItem(0)), 1);
    sorted->addItem(std::make_shared<KeyRow>(0));
    EXPECT_EQ(keyOf(*sorted->getItem(0)), 0);
    EXPECT_EQ(sorted->getItem(0)->y(), 0) << "laid out at once";
    // This is the last row, with key 3. Its new key takes effect only when the order is set again,
    // even to the same function.
    static_cast<KeyRow*>(sorted->getItem(3))->key = -1;
    sorted->redraw();
    EXPECT_EQ(keyOf(*sorted->getItem(3)), -1) << "a changed key does not move the row";
    sorted->setOrder(sorted->order());
    EXPECT_EQ(keyOf(*sorted->getItem(0)), -1);
    EXPECT_EQ(sorted->getItem(4), nullptr);
    sorted->removeIndex(0);
    EXPECT_EQ(sorted->length(), 3);
    EXPECT_EQ(sorted->contentHeight(), 120);
}

TEST_F(ListTest, TheThumbShowsTheViewportsShareAndPlace) {
    list->addScrollBar();
    EXPECT_FLOAT_EQ(list->thumbLength(), 200) << "400 x 400 / 800";
    EXPECT_EQ(list->scrollBar()->x(), 312);
    EXPECT_EQ(list->scrollBar()->y(), 0);
    EXPECT_GT(qAlpha(list->scrollBar()->texture()->image().pixel(4, 100 * 2)), 0) << "drawn";
    list->scrollBox(-200);
    EXPECT_FLOAT_EQ(list->scrollBar()->y(), 100) << "halfway: half of 400 - 200";
    list->scrollToStart();
    move(*list, 20);
    EXPECT_FLOAT_EQ(list->thumbLength(), 200) << "a drag only moves the thumb";
    list->redraw();
    EXPECT_NEAR(list->thumbLength(), 400.f * 400 / 815, 1e-3) << "shorter by the overshoot";
    EXPECT_EQ(list->scrollBar()->y(), 0);
    // A long list: the two caps touch.
    ListPtr longList = makeList(4000, 400);
    // The share of 160000 points would be 400 x 400 / 160000 = 1 point, so the caps' height acts
    // as the smallest thumb.
    longList->addScrollBar();
    const float caps =
        atlas->getTexture("scrolltop")->height() + atlas->getTexture("scrollbottom")->height();
    EXPECT_FLOAT_EQ(longList->thumbLength(), caps);
}

TEST_F(ListTest, AHeaderStaysOnTopAndTheRowsRestBelowIt) {
    list->addHeader(std::make_shared<ListHeader>(320, 44));
    list->addScrollBar();
    // The header takes its 44 points from the viewport and moves the resting place down to 44,
    // while the bottom bound stays at -400. As the next child after the rows' parent it is drawn
    // over the rows that pass under it.
    EXPECT_EQ(list->viewportHeight(), 356);
    EXPECT_EQ(list->scrollY(), 44);
    EXPECT_EQ(list->bottomBound(), 44 + 356 - 800);
    EXPECT_EQ(list->scrollBar()->y(), 44);
    EXPECT_EQ(list->getChildIndex(list->header()),
              list->getChildIndex(list->getItem(0)->parent()) + 1);
    move(*list, 20);
    EXPECT_FLOAT_EQ(list->scrollY(), 59);
}

TEST_F(ListTest, PopUpListsCloseTogetherAndTheLaterOneIsActive) {
    ListContainer popups;
    ListPtr first = makeList(3, 100), second = makeList(3, 100);
    popups.add(first);
    popups.add(second);
    // close() makes active the last added list that was still open: the second when both were, the
    // first when only that one was, and null when none was.
    popups.close();
    EXPECT_FALSE(first->visible());
    EXPECT_FALSE(second->visible());
    EXPECT_EQ(popups.active(), second.get());
    first->setVisible(true);
    popups.close();
    EXPECT_EQ(popups.active(), first.get());
    popups.close();
    EXPECT_EQ(popups.active(), nullptr) << "nothing was open";
}

TEST_F(ListTest, ARowTapEndsLessThan44PointsFromItsBegin) {
    auto row = std::make_shared<ListItem>(320, 40);
    rt.stage().addChild(row);
    int taps = 0;
    row->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (row->touchIsEnd(static_cast<TouchEvent&>(e))) ++taps;
    });
    auto tap = [&](float dx, float dy) {
        rt.processTouches({{1, TouchPhase::Began, 10, 10}});
        rt.processTouches({{1, TouchPhase::Ended, 10 + dx, 10 + dy}});
    };
    tap(43.9f, 0);
    EXPECT_EQ(taps, 1);
    tap(44, 0);
    tap(0, 44);
    EXPECT_EQ(taps, 1) << "44 itself is no tap";
    // The limit holds for each axis alone: 43 both ways is about 61 points in a straight line and
    // still a tap.
    tap(-43, 43);
    EXPECT_EQ(taps, 2);
    rt.processTouches({{1, TouchPhase::Began, 10, 10}, {2, TouchPhase::Began, 100, 10}});
    rt.processTouches({{1, TouchPhase::Ended, 10, 10}, {2, TouchPhase::Ended, 100, 10}});
    EXPECT_EQ(taps, 2) << "two fingers are never a tap";
    EXPECT_EQ(row->getLabelByText("x"), nullptr);
}

}  // namespace
