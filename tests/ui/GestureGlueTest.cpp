// The gesture router on the display: the touched object decides whether a
// touch is routed at all and which list it names; the gestures arrive as
// events on the root, after the touched controls have seen the touch.

#include "UiTestSupport.h"
#include "base/SystemLogger.h"
#include "display/Controls.h"
#include "display/Quad.h"
#include "ui/GestureEvents.h"
#include "ui/PolarLoadingScreen.h"
#include "ui/StageContainer.h"
#include "ui/TopBar.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

class Knob final : public Quad, public GestureExempt {
  public:
    Knob() : Quad(40, 40, 0xFF0000) {}
};

// A 320 x 480 screen at a scale ratio of 2 (threshold and menu edge 22 points).
class GestureGlueTest : public ::testing::Test, protected RootRig {
  protected:
    GestureGlueTest() : RootRig(ScreenModel::compute("iPhone3,1", 640, 960, 326), {}) {
        SystemLogger::setSink([](const QString&) {});
        rt.stage().addChild(root);
        root->initUI();
        StageContainer& strip = *root->stageContainer();
        page = std::make_shared<Quad>(320, 480, 0x202020);
        strip.addChild(page);
        list = std::make_shared<FakeList>();
        list->setPosition(0, 100);
        row = std::make_shared<Quad>(320, 40, 0x404040);
        list->addChild(row);
        strip.addChild(list);
        knob = std::make_shared<Knob>();
        knob->setPosition(200, 300);
        strip.addChild(knob);
        input = std::make_shared<TextInput>(nullptr, 100, 30);
        input->setPosition(10, 400);
        strip.addChild(input);
        const QString types[] = {HorizontalTouchEvent::MENU_MOVE,  HorizontalTouchEvent::MENU_END,
                                 HorizontalTouchEvent::STAGE_MOVE, HorizontalTouchEvent::STAGE_END,
                                 VerticalTouchEvent::BEGIN,        VerticalTouchEvent::PUSH,
                                 VerticalTouchEvent::MOVE,         VerticalTouchEvent::END,
                                 VerticalTouchEvent::MENU_BEGIN,   VerticalTouchEvent::MENU_MOVE,
                                 VerticalTouchEvent::MENU_END};
        for (const QString& t : types) root->addEventListener(t, [this](Event& e) { note(e); });
    }
    ~GestureGlueTest() override { SystemLogger::setSink({}); }

    void note(Event& e) {
        QString s = e.type();
        if (auto* h = dynamic_cast<HorizontalTouchEvent*>(&e)) {
            if (e.type().contains("Move")) s += ' ' + QString::number(h->distance());
        } else if (auto* v = dynamic_cast<VerticalTouchEvent*>(&e)) {
            if (v->list() == list.get()) s += "@list";
            if (v->dy() != 0) s += " dy " + QString::number(v->dy());
        }
        events << s;
    }
    QStringList take() {
        QStringList out = events;
        events.clear();
        return out;
    }
    void drag(float x0, float y0, float x1, float y1) {
        rt.processTouches({{1, TouchPhase::Began, x0, y0}});
        rt.processTouches({{1, TouchPhase::Moved, x1, y1}});
        rt.processTouches({{1, TouchPhase::Ended, x1, y1}});
    }

    std::shared_ptr<Quad> page, row;
    std::shared_ptr<FakeList> list;
    std::shared_ptr<Knob> knob;
    std::shared_ptr<TextInput> input;
    QStringList events;
};

TEST_F(GestureGlueTest, APageSwipeReachesTheRootAsStageEventsAndRunsTheBarsFade) {
    // On an instrument page the bars fade after the drag.
    root->stageContainer()->activateStage("stage1");
    root->topBar()->setAlpha(0.4f);
    drag(100, 200, 40, 205);
    EXPECT_EQ(take(),
              (QStringList{"beginVerticalEvent", "menuBeginVerticalEvent", "pushVerticalEvent",
                           "stageMoveHorizontalEvent -60", "stageEndHorizontalEvent"}));
    EXPECT_EQ(parts.popupCloses, 1) << "it began outside every list";
    EXPECT_EQ(root->topBar()->alpha(), 1) << "shown while the drag went on";
    clock.advance(1000);
    EXPECT_FALSE(root->topBar()->visible()) << "faded out in the second after it";
    // From the menu's edge (22 points at this scale ratio) it is the menu's.
    drag(21, 200, 100, 200);
    EXPECT_EQ(take().mid(2), (QStringList{"pushVerticalEvent", "menuMoveHorizontalEvent 79",
                                          "menuEndHorizontalEvent"}));
}

TEST_F(GestureGlueTest, AVerticalDragOnAListNamesItAndLeavesThePopUpListsOpen) {
    drag(100, 120, 100, 60);
    EXPECT_EQ(take(), (QStringList{"beginVerticalEvent@list", "menuBeginVerticalEvent",
                                   "moveVerticalEvent@list dy 60", "endVerticalEvent@list"}));
    EXPECT_EQ(parts.popupCloses, 0);
    // While the menu is open the same drag scrolls the menu.
    parts.menu->isOpen = true;
    drag(100, 120, 100, 60);
    drag(100, 120, 100, 300);
    EXPECT_EQ(take(), (QStringList{"beginVerticalEvent@list", "menuBeginVerticalEvent",
                                   "menuEndVerticalEvent", "beginVerticalEvent@list",
                                   "menuBeginVerticalEvent", "menuEndVerticalEvent"}));
}

TEST_F(GestureGlueTest, ControlsWithDragsOfTheirOwnAndModalLayersAreLeftAlone) {
    // A drag that starts on the slider knob or in a text input: no gesture at all.
    drag(210, 310, 300, 310);
    drag(20, 410, 20, 300);
    EXPECT_TRUE(take().isEmpty());
    EXPECT_EQ(parts.popupCloses, 0) << "ignored touches close nothing";
    EXPECT_FALSE(root->onMove());
    // A question on screen: its backdrop takes the touches, nothing swipes.
    root->notificationBackgroundChange();
    drag(100, 200, 10, 200);
    EXPECT_TRUE(take().isEmpty());
    root->notificationBackgroundChange();
    auto window = std::make_shared<Quad>(200, 100, 0xFFFFFF);
    root->notifications()->addChild(window);
    drag(50, 50, 150, 50);
    EXPECT_TRUE(take().isEmpty());
    window->removeFromParent();
    // The polar cover likewise, while it shows.
    root->polarLoadingScreen()->setVisible(true);
    drag(100, 200, 10, 200);
    EXPECT_TRUE(take().isEmpty());
    root->polarLoadingScreen()->setVisible(false);
    drag(100, 200, 10, 200);
    EXPECT_EQ(take().size(), 5);
}

TEST_F(GestureGlueTest, TheTouchedControlSeesTheDragFlagBeforeTheRouterClearsIt) {
    QList<bool> seenAtEnd;
    page->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        const Touch* t = static_cast<TouchEvent&>(e).getTouch(page.get(), TouchPhase::Ended);
        if (t) seenAtEnd << root->onMove();
    });
    drag(100, 200, 200, 200);  // a drag
    rt.processTouches({{1, TouchPhase::Began, 100, 200}});
    rt.processTouches({{1, TouchPhase::Ended, 105, 200}});  // a tap
    EXPECT_EQ(seenAtEnd, (QList<bool>{true, false}));
    EXPECT_FALSE(root->onMove());
}

TEST_F(GestureGlueTest, TheAppGoingToTheBackgroundEndsADragUnderWay) {
    rt.processTouches({{1, TouchPhase::Began, 100, 200}});
    rt.processTouches({{1, TouchPhase::Moved, 160, 200}});
    EXPECT_TRUE(root->onMove());
    take();
    rt.deactivate();  // the platform cancels every touch
    EXPECT_EQ(take(), (QStringList{"stageEndHorizontalEvent"}));
    EXPECT_FALSE(root->onMove());
}

}  // namespace
