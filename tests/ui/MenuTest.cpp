// The side menu: the stack of its sections, opening and closing by the button
// and by a drag from the left edge (with the durations of the slides), the
// settings stored at every close and never at opening, the scroll with its
// rubber band, fling and push-back, and the slides that stop one another.

#include "UiTestSupport.h"
#include "base/SystemLogger.h"
#include "display/Quad.h"
#include "ui/GestureEvents.h"
#include "ui/Menu.h"
#include "ui/StageBottom.h"
#include "ui/StageContainer.h"
#include "ui/TopBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// A section of a given height, 100 points wide.
DisplayObjectPtr section(float height) {
    auto s = std::make_shared<Sprite>();
    s->addChild(std::make_shared<Quad>(100, height));
    return s;
}

// Sections 915 points high from the first one's top to the last one's bottom.
MenuSections tallSections() {
    return {section(100), section(150), section(10),  section(10), section(50),
            section(60),  section(70),  section(200), section(80)};
}

// A 320 x 480 screen at a scale ratio of 2: the menu is 224 points wide and
// the drags from less than 22 points off the left edge are the menu's.
class MenuTest : public ::testing::Test, protected RootRig {
  protected:
    explicit MenuTest(MenuSectionFactory sections = [](Menu&) { return tallSections(); })
        : RootRig(ScreenModel::compute("iPhone3,1", 640, 960, 326), splashFiles()) {
        SystemLogger::setSink([](const QString&) {});
        parts.menuFactory = [this, sections](UlvarDizeve& r) {
            auto m = std::make_shared<Menu>(Menu::Deps{r, properties, rt.juggler(), fakes.settings},
                                            sections);
            menu = m.get();
            return m;
        };
        rt.stage().addChild(root);
        EXPECT_TRUE(runToShell());
        strip = root->stageContainer();
        fakes.take();
    }
    ~MenuTest() override { SystemLogger::setSink({}); }

    void horizontalMove(double d) {
        HorizontalTouchEvent e(HorizontalTouchEvent::MENU_MOVE, d);
        root->dispatchEvent(e);
    }
    void horizontalEnd() {
        HorizontalTouchEvent e(HorizontalTouchEvent::MENU_END, 0);
        root->dispatchEvent(e);
    }
    void edgeDrag(double d) {
        horizontalMove(d / 2);
        horizontalMove(d);
        horizontalEnd();
    }
    void verticalBegin() {
        VerticalTouchEvent e(VerticalTouchEvent::MENU_BEGIN, {});
        root->dispatchEvent(e);
    }
    void verticalMove(double d) {
        VerticalTouchEvent e(VerticalTouchEvent::MENU_MOVE, {.distance = d});
        root->dispatchEvent(e);
    }
    void verticalEnd(double speed) {
        VerticalTouchEvent e(VerticalTouchEvent::MENU_END, {.speed = speed});
        root->dispatchEvent(e);
    }
    // Frames of 1/60 s; `each` runs after every frame.
    void tweens(double seconds, const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(std::ceil(seconds * 60 - 1e-9));
        for (int i = 0; i < frames; ++i) {
            rt.juggler().advanceTime(i + 1 < frames ? 1.0 / 60 : seconds - i / 60.0 + 1e-6);
            if (each) each();
        }
    }
    // The button, and the slide run to its end.
    void toggleByButton() {
        menu->openClose();
        tweens(Menu::SLIDE_SECONDS);
    }
    // Where the strip and both bars stand, relative to the strip's rest.
    void expectSlidTo(float offset) {
        EXPECT_FLOAT_EQ(strip->x(), -strip->active()->x() + offset);
        EXPECT_FLOAT_EQ(root->topBar()->x(), offset);
        EXPECT_FLOAT_EQ(root->stageBottom()->x(), offset);
    }
    void tap(float x, float y) {
        rt.processTouches({{1, TouchPhase::Began, x, y}});
        rt.processTouches({{1, TouchPhase::Ended, x, y}});
    }
    // A one-finger drag in eight steps of 16 ms.
    void drag(float x0, float y0, float x1, float y1) {
        rt.processTouches({{1, TouchPhase::Began, x0, y0}});
        for (int i = 1; i <= 8; ++i) {
            clock.advance(16);
            rt.processTouches(
                {{1, TouchPhase::Moved, x0 + (x1 - x0) * i / 8, y0 + (y1 - y0) * i / 8}});
        }
        rt.processTouches({{1, TouchPhase::Ended, x1, y1}});
    }

    static constexpr float WIDTH = 224;
    static constexpr float LOWEST = 480 - 915;
    Menu* menu = nullptr;
    StageContainer* strip = nullptr;
};

TEST_F(MenuTest, TheSectionsStackByTheirHeightsAndTheSignInHeightItIsGiven) {
    ASSERT_EQ(root->menu(), menu);
    EXPECT_EQ(root->getChildAt(0), menu) << "under the page strip";
    EXPECT_FALSE(menu->open());
    EXPECT_FALSE(menu->visible());
    EXPECT_FLOAT_EQ(menu->fixedWidth(), WIDTH);
    EXPECT_FLOAT_EQ(menu->menuWidth(), WIDTH) << "the background's width";
    const MenuSections& s = menu->sections();
    auto tops = [&] {
        std::vector<float> out;
        for (const auto& x :
             {s.connection, s.signIn, s.sound, s.screen, s.log, s.speed, s.wind, s.units, s.about})
            out.push_back(x->y());
        return out;
    };
    // The check-box rows count 40 whatever their height.
    EXPECT_EQ(tops(), (std::vector<float>{15, 120, 290, 330, 370, 450, 540, 630, 850}));
    EXPECT_FLOAT_EQ(menu->signY(), 120);
    EXPECT_FLOAT_EQ(menu->contentHeight(), 915);
    EXPECT_FLOAT_EQ(menu->lowestOffset(), LOWEST);
    menu->repositionElements(90);
    EXPECT_EQ(tops(), (std::vector<float>{15, 120, 230, 270, 310, 390, 480, 570, 790}));
    menu->repositionElements();
    EXPECT_FLOAT_EQ(s.about->y(), 850) << "back to the section's own height";
}

TEST_F(MenuTest, TheButtonSlidesTheStripAndBarsOpenAndClosedAndEveryCloseStores) {
    strip->activateStage("stage2");
    menu->openClose();
    EXPECT_TRUE(menu->open());
    EXPECT_TRUE(menu->visible());
    EXPECT_TRUE(fakes.take().isEmpty()) << "opening stores nothing";
    tweens(0.1);
    EXPECT_GT(root->topBar()->x(), 0);
    EXPECT_LT(root->topBar()->x(), WIDTH);
    tweens(0.1);
    expectSlidTo(WIDTH);
    EXPECT_FLOAT_EQ(strip->x(), -960 + WIDTH);
    EXPECT_EQ(strip->active()->id(), "stage2");

    menu->openClose();
    EXPECT_FALSE(menu->open());
    EXPECT_EQ(fakes.take(), (QStringList{"settings.saveConnection", "settings.saveUnits"}))
        << "at once, the connection settings first";
    tweens(0.19);
    EXPECT_TRUE(menu->visible()) << "until the slide ends";
    tweens(0.01);
    expectSlidTo(0);
    EXPECT_FALSE(menu->visible());
    EXPECT_TRUE(fakes.take().isEmpty());
}

TEST_F(MenuTest, AnEdgeDragOpensPastHalfTheWidthAndTakesTheRestOfTheTimeToTheOpenPlace) {
    struct Case {
        bool startOpen;
        double distance;
        bool opens;
        double seconds;  // |x - width| / width x 0.2
    };
    const Case cases[] = {
        {false, 112, false, 0.1},  // exactly half closes
        {false, 112.5, true, 111.5 / 224 * 0.2},
        {false, 0, false, 0.2},    // released where it began
        {false, 400, true, 0},     // no farther than the width
        {false, -30, false, 0.2},  // no less than closed
        {true, -112, false, 0.1},  // dragged half closed
        {true, -111, true, 111.0 / 224 * 0.2},
        {true, 50, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startOpen << " " << c.distance);
        if (menu->open() != c.startOpen) toggleByButton();
        fakes.take();
        horizontalMove(c.distance);
        EXPECT_TRUE(menu->visible());
        EXPECT_EQ(menu->open(), c.startOpen) << "the flag changes only when the drag ends";
        const float start =
            c.startOpen ? WIDTH + static_cast<float>(c.distance) : static_cast<float>(c.distance);
        expectSlidTo(std::clamp(start, 0.f, WIDTH));
        horizontalEnd();
        EXPECT_EQ(menu->open(), c.opens);
        const QStringList stored =
            c.opens ? QStringList() : QStringList{"settings.saveConnection", "settings.saveUnits"};
        EXPECT_EQ(fakes.take(), stored);
        if (c.seconds > 0.01) {
            tweens(c.seconds - 0.01);
            EXPECT_TRUE(menu->sliding());
        }
        tweens(0.011);
        EXPECT_FALSE(menu->sliding());
        expectSlidTo(c.opens ? WIDTH : 0);
        EXPECT_EQ(menu->visible(), c.opens);
    }
}

TEST_F(MenuTest, TheMenuOpensAtItsTopAndKeepsItsPlaceOnlyWhileOpen) {
    toggleByButton();
    verticalMove(-200);
    EXPECT_FLOAT_EQ(menu->contentOffset(), -200);
    horizontalMove(-20);  // a drag that leaves it open
    horizontalEnd();
    tweens(0.2);
    EXPECT_FLOAT_EQ(menu->contentOffset(), -200);
    menu->openClose();
    tweens(0.2);
    menu->openClose();
    EXPECT_FLOAT_EQ(menu->contentOffset(), 0) << "by the button";
    verticalMove(-200);
    menu->openClose();
    tweens(0.2);
    horizontalMove(10);
    EXPECT_FLOAT_EQ(menu->contentOffset(), 0) << "by a drag";
}

TEST_F(MenuTest, DragStepsFollowTheFingerInBoundsAndMeetTheRubberBandBeyond) {
    struct Case {
        float y, d, expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0, 20, 15},  // a pull from the top lands 15 beyond it
        {0, 40, 15},
        {0, 10, 10},                     // never farther than the finger
        {15, 20, 15 + 20 * 15.f / 35},   // further out: held back by 15 / overshoot
        {30, -20, 10},                   // back in: never farther than the finger
        {60, -20, 60 - 20 * 15.f / 40},  // back in, far out: held back too
        {20, -50, -30},                  // back across the bound: follows the finger
        {-10, 25, 15},                   // across the bound: exactly to it, then held
        {-100, 50, -50},                 // in bounds
        {LOWEST, -20, LOWEST - 15},      // the bottom alike
        {LOWEST - 15, -20, LOWEST - 15 - 20 * 15.f / 35},
        {LOWEST + 10, -1000, LOWEST - 15},  // a fast step across the bound jumps nowhere
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Menu::dragStep(c.y, c.d, 0, LOWEST), c.expected) << c.y << " " << c.d;
    EXPECT_FLOAT_EQ(Menu::dragStep(0, 1e6f, 0, -inf), 15);

    toggleByButton();
    verticalMove(20);
    EXPECT_FLOAT_EQ(menu->contentOffset(), 15) << "the menu itself";
    verticalMove(20);
    EXPECT_NEAR(menu->contentOffset(), 15 + 20 * 15.f / 35, 1e-4);
}

TEST_F(MenuTest, AReleaseAt03FlingsAndAt029PushesBack) {
    toggleByButton();
    verticalMove(-100);
    verticalEnd(0.29);
    EXPECT_FALSE(menu->flinging());
    EXPECT_FALSE(menu->pushingBack()) << "in bounds nothing moves";
    verticalEnd(0.3);
    EXPECT_TRUE(menu->flinging());
    tweens(0.5);
    EXPECT_LT(menu->contentOffset(), -100);
    EXPECT_GT(menu->contentOffset(), -190);
    tweens(0.5);
    EXPECT_FALSE(menu->flinging());
    EXPECT_NEAR(menu->contentOffset(), -190, 1e-3) << "0.3 x 300 points on";

    verticalMove(300);  // pulled past the top
    ASSERT_GT(menu->contentOffset(), 0);
    verticalEnd(0.29);
    EXPECT_TRUE(menu->pushingBack());
    tweens(0.49);
    EXPECT_GT(menu->contentOffset(), 0);
    tweens(0.01);
    EXPECT_FLOAT_EQ(menu->contentOffset(), 0);
}

TEST_F(MenuTest, AFlingPastAnEndStopsAtTheFirstStepBeyondItNeverAQuarterScreenOutAndSpringsBack) {
    toggleByButton();
    for (double speed : {20.0, -20.0}) {
        SCOPED_TRACE(speed);
        menu->to(speed > 0 ? LOWEST + 50 : -50);
        float farthest = 0;
        verticalEnd(speed);
        tweens(0.5, [&] {
            const float y = menu->contentOffset();
            farthest = std::max(farthest, speed > 0 ? LOWEST - y : y);
        });
        EXPECT_FALSE(menu->flinging()) << "stopped beyond the end";
        EXPECT_GT(farthest, 0);
        EXPECT_LE(farthest, 480 / 4);
        tweens(1);
        EXPECT_FLOAT_EQ(menu->contentOffset(), speed > 0 ? LOWEST : 0);
    }
}

TEST_F(MenuTest, ATouchStopsAFlingAndAPushBackWhereTheyAre) {
    toggleByButton();
    menu->to(-200);
    verticalEnd(1);
    tweens(0.2);
    verticalBegin();
    const float y = menu->contentOffset();
    EXPECT_FALSE(menu->flinging());
    tweens(1);
    EXPECT_FLOAT_EQ(menu->contentOffset(), y);

    verticalMove(-2000);
    verticalEnd(0);
    tweens(0.2);
    verticalBegin();
    EXPECT_FALSE(menu->pushingBack());
    EXPECT_LT(menu->contentOffset(), LOWEST) << "left where the touch found it";
}

TEST_F(MenuTest, AQuickCloseThenOpenLeavesTheMenuOpenAndShown) {
    // By the button twice; by the button then a drag; by a drag then the button.
    const std::function<void()> reopen[] = {
        [&] { menu->openClose(); },
        [&] {
            horizontalMove(150);
            tweens(0.2);  // the finger still down when the close would have ended
            EXPECT_TRUE(menu->visible());
            horizontalEnd();
        },
    };
    for (const auto& open : reopen) {
        if (!menu->open()) toggleByButton();
        menu->openClose();
        tweens(0.1);
        open();
        tweens(0.3);
        EXPECT_TRUE(menu->open());
        EXPECT_TRUE(menu->visible());
        expectSlidTo(WIDTH);
    }
    edgeDrag(-200);
    EXPECT_FALSE(menu->open());
    tweens(0.05);
    menu->openClose();
    tweens(0.3);
    EXPECT_TRUE(menu->open());
    EXPECT_TRUE(menu->visible());
    expectSlidTo(WIDTH);
}

TEST_F(MenuTest, OpeningWhileThePageStripSettlesBringsItToRestFirst) {
    strip->activateStage("stage2");
    HorizontalTouchEvent move(HorizontalTouchEvent::STAGE_MOVE, -100);
    root->dispatchEvent(move);
    HorizontalTouchEvent end(HorizontalTouchEvent::STAGE_END, 0);
    root->dispatchEvent(end);
    ASSERT_TRUE(strip->settling());
    EXPECT_EQ(strip->active()->id(), "stage3");
    menu->openClose();
    EXPECT_FALSE(strip->settling());
    EXPECT_FALSE(strip->container()[3]->visible()) << "the page left is deactivated at once";
    tweens(0.2);
    EXPECT_FLOAT_EQ(strip->x(), -1280 + WIDTH);
}

TEST_F(MenuTest, OnTheDisplayTheButtonAndTheEdgeOpenAndDragsWithTheMenuOpenNeverMovePages) {
    strip->activateStage("stage2");
    tap(20, 15);  // the menu button
    EXPECT_TRUE(menu->open());
    tweens(0.2);
    drag(300, 200, 50, 200);  // across the page, leftwards, 250 points
    EXPECT_FALSE(menu->open());
    EXPECT_EQ(strip->active()->id(), "stage2");
    tweens(0.2);
    expectSlidTo(0);

    drag(10, 200, 200, 210);  // from the edge
    EXPECT_TRUE(menu->open());
    tweens(0.2);
    drag(260, 200, 300, 200);  // rightwards on the page: still the menu's
    tweens(0.2);
    EXPECT_TRUE(menu->open());
    EXPECT_EQ(strip->active()->id(), "stage2");
    expectSlidTo(WIDTH);

    drag(100, 400, 100, 100);  // up, quickly: the menu scrolls
    EXPECT_LT(menu->contentOffset(), -200);
    EXPECT_EQ(strip->active()->id(), "stage2");
}

// Sections 300 points high in all, on a 480-point screen.
class ShortMenuTest : public MenuTest {
  protected:
    ShortMenuTest()
        : MenuTest([](Menu&) {
              return MenuSections{section(100), section(20), nullptr, nullptr,    nullptr,
                                  nullptr,      nullptr,     nullptr, section(20)};
          }) {}
};

TEST_F(ShortMenuTest, AMenuShorterThanTheScreenRestsAtItsTop) {
    EXPECT_LT(menu->contentHeight(), 480);
    EXPECT_FLOAT_EQ(menu->lowestOffset(), 0);
    toggleByButton();
    verticalEnd(0);
    EXPECT_FALSE(menu->pushingBack()) << "at rest at the top";
    verticalMove(-30);
    EXPECT_FLOAT_EQ(menu->contentOffset(), -15) << "held like at any end";
    verticalEnd(0);
    tweens(0.5);
    EXPECT_FLOAT_EQ(menu->contentOffset(), 0);
    verticalEnd(0);
    tweens(0.5);
    EXPECT_FLOAT_EQ(menu->contentOffset(), 0) << "and stays there";
    verticalEnd(-5);
    tweens(1.5);
    EXPECT_FLOAT_EQ(menu->contentOffset(), 0) << "after a fling too";
}

}  // namespace
