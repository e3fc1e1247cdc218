// The page strip: its pages in order, following the finger, the change of page
// past a fifth of the screen width, the rubber band at both ends, activation
// when the finger lifts and deactivation when the settle ends, also when a
// second swipe comes before that.

#include "UiTestSupport.h"
#include "base/SystemLogger.h"
#include "ui/GestureEvents.h"
#include "ui/StageBottom.h"
#include "ui/StageContainer.h"
#include "ui/TopBar.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Every instrument page holds two instruments, "stageN_1" and "stageN_2".
class StageContainerTest : public ::testing::Test, protected RootRig {
  protected:
    // The model is a parameter so that a derived fixture can run the same set-up on another
    // screen. With the default one a page is 320 by 480 points, the size the numbers in these
    // tests rest on.
    explicit StageContainerTest(const ScreenModel& model = ScreenModel::compute("iPhone3,1", 640,
                                                                                960, 326))
        : RootRig(model, splashFiles()) {
        // The sink is shared by the whole program, so the destructor resets it for the tests that
        // follow.
        SystemLogger::setSink([](const QString&) {});
        // The six page files are written before loadInstruments and initUI run, and the strip is
        // fetched from root only after initUI.
        for (int n = 1; n <= 6; ++n) {
            const QString id = QStringLiteral("stage%1").arg(n);
            app.write("stages/" + properties.screenScaleRatioName() + "/" + id + ".xml",
                      ("<stage><width>320</width>" + item(id + "_1") + item(id + "_2") + "</stage>")
                          .toUtf8());
        }
        assets->loadInstruments();
        root->initUI();
        strip = root->stageContainer();
    }
    ~StageContainerTest() override { SystemLogger::setSink({}); }
    static QString item(const QString& uid) {
        return "<instrument><uid>" + uid +
               "</uid><x>0</x><y>0</y><w>10</w><h>10</h>"
               "<type>components.instruments.Compass</type></instrument>";
    }
    // The distance is the total since the finger went down, not a step from the last event:
    // move(-30) then move(-64.5) leaves the strip 64.5 points from rest.
    void move(double d) {
        HorizontalTouchEvent e(HorizontalTouchEvent::STAGE_MOVE, d);
        root->dispatchEvent(e);
    }
    // The end event carries no distance of its own; whether the page changes follows from the
    // moves before it.
    void end() {
        HorizontalTouchEvent e(HorizontalTouchEvent::STAGE_END, 0);
        root->dispatchEvent(e);
    }
    void swipe(double d) {
        move(d / 2);
        move(d);
        end();
    }
    // Frames of 1/60 s, as the display runs them; the last one a hair longer,
    // so that sums of frames that should make the whole time do.
    void tweens(double seconds) {
        // The small subtraction keeps a product that rounds just above a whole number from adding
        // a frame. For 0.2 seconds this gives 12 frames: eleven of 1/60 and a last one that fills
        // up the rest plus a microsecond.
        const int frames = static_cast<int>(std::ceil(seconds * 60 - 1e-9));
        for (int i = 0; i < frames; ++i)
            rt.juggler().advanceTime(i + 1 < frames ? 1.0 / 60 : seconds - i / 60.0 + 1e-6);
    }
    QString activeId() const { return strip->active()->id(); }

    StageContainer* strip = nullptr;
};

TEST_F(StageContainerTest, EightPagesSideBySideTheMessagesPageActiveAndMarked) {
    QStringList ids, titles;
    for (const auto& p : strip->container()) {
        ids << p->id();
        titles << p->title();
        // A page's place follows from its index alone: stage2 has index 3 and so lies at 960.
        EXPECT_EQ(p->x(), p->stageIndex * 320.f);
        EXPECT_EQ(p->visible(), p.get() == strip->active()) << p->id().toStdString();
    }
    EXPECT_EQ(ids, (QStringList{"messages_stage", "alarms_stage", "stage1", "stage2", "stage3",
                                "stage4", "stage5", "stage6"}));
    // Index 2 is the first instrument page, as the messages and alarms pages come before it.
    EXPECT_EQ(titles.at(2), "Page 1");
    EXPECT_EQ(strip->messagesStage(), strip->container()[0].get());
    EXPECT_EQ(strip->alarmsStage(), strip->container()[1].get());
    EXPECT_EQ(activeId(), "messages_stage");
    EXPECT_EQ(strip->x(), 0);
    EXPECT_EQ(*strip->clipRect(), (Rect{0, 0, 320, 480}));
    EXPECT_EQ(root->stageBottom()->dotCount(), 8);
    EXPECT_EQ(root->stageBottom()->actualIndex(), 0);
    EXPECT_TRUE(feed.ids().isEmpty()) << "the messages page has no instruments";
    // Eight pages take 2560 points and the background 2880, one page width more.
    EXPECT_EQ(strip->getChildAt(0)->width(), 9 * 320) << "the background grows with each page";
}

TEST_F(StageContainerTest, ADragPastAFifthOfTheWidthChangesPageAndTheOldOneGoesAfterTheSettle) {
    // The jump needs no frames: stage2 is fed at once and the strip rests at -960, the base for
    // the positions below.
    strip->activateStage("stage2");
    ASSERT_EQ(feed.ids(), (QStringList{"stage2_1", "stage2_2"}));
    // 64 points is exactly a fifth of 320: not enough.
    swipe(-64);
    EXPECT_EQ(activeId(), "stage2");
    EXPECT_EQ(strip->x(), -960 - 64) << "where the finger left it";
    tweens(0.2);
    EXPECT_EQ(strip->x(), -960);
    EXPECT_EQ(strip->clipX(), 960);
    EXPECT_EQ(feed.ids(), (QStringList{"stage2_1", "stage2_2"}));

    move(-30);
    EXPECT_TRUE(strip->container()[4]->visible()) << "the page to the right comes in";
    EXPECT_EQ(strip->clipX(), 960 + 30) << "the window stays on the screen";
    // Half a point past the limit of 64 is enough to change the page.
    move(-64.5);
    end();
    EXPECT_EQ(activeId(), "stage3") << "active as the finger lifts";
    EXPECT_EQ(root->topBar()->title(), "Page 3");
    EXPECT_EQ(root->stageBottom()->actualIndex(), 4);
    EXPECT_EQ(feed.ids(), (QStringList{"stage2_1", "stage2_2", "stage3_1", "stage3_2"}))
        << "both pages are fed while the strip settles";
    // Half of the 0.2 second settle: the strip is still on its way to -1280 (index 4 times 320),
    // so the page being left must still be visible.
    tweens(0.1);
    EXPECT_GT(strip->x(), -1280);
    EXPECT_TRUE(strip->container()[3]->visible());
    tweens(0.1);
    EXPECT_EQ(strip->x(), -1280);
    EXPECT_EQ(strip->clipX(), 1280);
    EXPECT_EQ(feed.ids(), (QStringList{"stage3_1", "stage3_2"}));
    EXPECT_FALSE(strip->container()[3]->visible());
    // The bars fade on an instrument page and stay on the alarms page.
    clock.advance(1000);
    EXPECT_FALSE(root->topBar()->visible());
    // Three swipes to the right lead from index 4 to index 1. No frames run between them; each new
    // drag first finishes the settle before it.
    for (int i = 0; i < 3; ++i) swipe(320);
    tweens(0.2);
    EXPECT_EQ(activeId(), "alarms_stage");
    EXPECT_TRUE(root->topBar()->visible());
    EXPECT_EQ(root->topBar()->alpha(), 1);
}

// A second swipe before the first has settled first finishes the first: the
// page left first is deactivated, so only the active page stays fed.
TEST_F(StageContainerTest, ASecondSwipeDuringTheSettleDeactivatesThePageLeftFirst) {
    strip->activateStage("stage1");
    // From stage1 to stage2; the next frames stop at a quarter of the settle, so the following
    // move lands in the middle of it.
    swipe(-100);
    tweens(0.05);
    ASSERT_EQ(activeId(), "stage2");
    ASSERT_TRUE(strip->settling());
    move(-10);
    EXPECT_FALSE(strip->settling());
    EXPECT_EQ(feed.ids(), (QStringList{"stage2_1", "stage2_2"})) << "page 1 left at once";
    EXPECT_EQ(strip->x(), -960 - 10) << "the new drag follows from the page at rest";
    move(-100);
    end();
    EXPECT_EQ(activeId(), "stage3");
    tweens(0.05);
    swipe(100);  // and back again before that settle ends
    EXPECT_EQ(activeId(), "stage2");
    tweens(0.2);
    EXPECT_EQ(feed.ids(), (QStringList{"stage2_1", "stage2_2"}));
    // Looks at every page, so that one left active by either interrupted settle would show up.
    for (const auto& p : strip->container())
        EXPECT_EQ(p->isActive(), p->id() == "stage2") << p->id().toStdString();
    EXPECT_EQ(strip->x(), -960);
}

TEST_F(StageContainerTest, AtBothEndsTheEndPageIsPulledByTheRubberBandAndSpringsBack) {
    // Nothing moves up to 44 points, and beyond that the pull gets ever stiffer: the 56 points
    // past the limit at 100 yield 20.37, the 276 at 320 only 49.36.
    EXPECT_NEAR(StageContainer::rubberBand(44), 0, 1e-9);
    EXPECT_NEAR(StageContainer::rubberBand(45), 0.556, 0.001);
    EXPECT_NEAR(StageContainer::rubberBand(100), 20.37, 0.005);
    EXPECT_NEAR(StageContainer::rubberBand(320), 49.36, 0.005);

    UlvarStage& messages = *strip->messagesStage();
    move(100);
    EXPECT_NEAR(messages.x(), 20.37, 0.005);
    EXPECT_EQ(strip->x(), 0) << "only the page moves";
    EXPECT_FALSE(strip->container()[1]->visible()) << "no page comes in";
    end();
    // The spring back takes 0.5 seconds, longer than the 0.2 of a page change, so half-way the
    // page must still be off its place.
    tweens(0.25);
    EXPECT_GT(messages.x(), 0);
    tweens(0.25);
    EXPECT_EQ(messages.x(), 0);
    EXPECT_EQ(activeId(), "messages_stage");

    strip->activateStage("stage6");
    UlvarStage& last = *strip->container().back();
    move(-44);
    EXPECT_EQ(last.x(), 7 * 320) << "the first 44 points move nothing";
    move(-320);
    // The last page rests at 2240 and is pulled left, to about 2190.64; the strip's far end
    // mirrors its start.
    EXPECT_NEAR(last.x(), 7 * 320 - 49.36, 0.005);
    end();
    tweens(0.5);
    EXPECT_EQ(last.x(), 7 * 320);
}

TEST_F(StageContainerTest, BackPastTheStartTheStripStaysAndTheFifthRuleTakesThatPlace) {
    move(-40);
    move(-80);
    // The total is now 30 to the right, which from a fresh start on the first page would be a case
    // for the rubber band. The strip keeps its last place instead.
    move(30);  // the finger went back past where it began
    EXPECT_EQ(strip->x(), -80);
    EXPECT_EQ(strip->messagesStage()->x(), 0) << "no rubber band once a page came in";
    end();
    // The strip's place decides, not the last distance of 30: it stands at -80, past the 64 that
    // make a fifth of 320.
    EXPECT_EQ(activeId(), "alarms_stage") << "80 points left is more than a fifth";
    tweens(0.2);
    EXPECT_EQ(strip->x(), -320);
    EXPECT_FALSE(strip->messagesStage()->visible());
}

// The same set-up on a tablet model, where a page is 768 points wide and the strip holds a
// different choice of pages.
class JunkTabletStripTest : public StageContainerTest {
  protected:
    JunkTabletStripTest() : StageContainerTest(ScreenModel::compute("iPad2,5", 768, 1024, 163)) {}
};

TEST_F(JunkTabletStripTest, SixPagesAndThePolarPageIsTheLast) {
    QStringList ids;
    for (const auto& p : strip->container()) ids << p->id();
    // Files for all six instrument pages were written, yet stage4 and stage6 are not in the strip:
    // the screen model decides which pages there are.
    EXPECT_EQ(ids, (QStringList{"messages_stage", "alarms_stage", "stage1", "stage2", "stage3",
                                "stage5"}));
    EXPECT_EQ(root->stageBottom()->dotCount(), 6);
    strip->activateStage("stage5");
    move(-100);
    // The page rests at 5 times 768, or 3840. A pull of 100 gives the same 20.37 as on the phone,
    // so the rubber band does not depend on the page width.
    EXPECT_NEAR(strip->container().back()->x(), 5 * 768 - 20.37, 0.005)
        << "nothing to its right: the rubber band";
    end();
    EXPECT_EQ(activeId(), "stage5");
}

}  // namespace
