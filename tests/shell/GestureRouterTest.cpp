// The gesture router's decisions: when a one-finger drag is recognised, which
// way it goes and whose it is, what it carries, and how it ends.

#include "shell/GestureRouter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ulvar;

namespace {

const char* kindName(GestureKind k) {
    switch (k) {
        case GestureKind::MenuMoveHorizontal:
            return "menuMoveH";
        case GestureKind::MenuEndHorizontal:
            return "menuEndH";
        case GestureKind::StageMoveHorizontal:
            return "stageMoveH";
        case GestureKind::StageEndHorizontal:
            return "stageEndH";
        case GestureKind::BeginVertical:
            return "begin";
        case GestureKind::PushVertical:
            return "push";
        case GestureKind::MoveVertical:
            return "moveV";
        case GestureKind::EndVertical:
            return "endV";
        case GestureKind::MenuBeginVertical:
            return "menuBegin";
        case GestureKind::MenuMoveVertical:
            return "menuMoveV";
        case GestureKind::MenuEndVertical:
            return "menuEndV";
    }
    return "?";
}

// Writes down what the router asks and sends: "stageMoveH 30", "push*" (with
// the list), "closeLists", "stopFade".
class Journal final : public GestureSink {
  public:
    bool menuOpen() const override { return menu; }
    void send(const Gesture& g) override {
        QString s = QString::fromLatin1(kindName(g.kind));
        if (g.withTarget) s += '*';
        if (g.value != 0) s += ' ' + QString::number(g.value);
        lines << s;
    }
    void closePopupLists() override { lines << "closeLists"; }
    void stopFade() override { lines << "stopFade"; }
    void startFade() override { lines << "startFade"; }
    QStringList take() {
        QStringList out = lines;
        lines.clear();
        return out;
    }

    bool menu = false;
    QStringList lines;
};

// One finger (id 1) reported at each point in turn, `stepMs` apart.
class Finger {
  public:
    Finger(GestureRouter& router, double x, double y, bool onList = false, std::int64_t t = 0)
        : router_(router), x_(x), y_(y), t_(t) {
        router_.handle({{1, GesturePhase::Began, x, y, x, y}}, t_, onList);
    }
    void moveTo(double x, double y, std::int64_t dt = 16) {
        t_ += dt;
        router_.handle({{1, GesturePhase::Moved, x, y, x_, y_}}, t_, false);
        x_ = x, y_ = y;
    }
    void lift(std::int64_t dt = 16) {
        t_ += dt;
        router_.handle({{1, GesturePhase::Ended, x_, y_, x_, y_}}, t_, false);
    }

  private:
    GestureRouter& router_;
    double x_, y_;
    std::int64_t t_;
};

TEST(GestureRouter, ATouchThatStaysWithinTheThresholdIsATap) {
    Journal j;
    GestureRouter router(1, j);
    EXPECT_EQ(router.moveThreshold(), 44);
    Finger f(router, 100, 100);
    EXPECT_EQ(j.take(), (QStringList{"begin*", "menuBegin", "closeLists"}));
    f.moveTo(140, 100);
    f.moveTo(100, 144);  // 44 from the start: not beyond it
    EXPECT_FALSE(router.onMove());
    f.lift();
    EXPECT_TRUE(j.take().isEmpty()) << "no move and no end";
    EXPECT_FALSE(router.onMove());
}

TEST(GestureRouter, ThresholdAndMenuEdgeFollowTheScaleRatio) {
    struct Case {
        double ratio, x0, dx;
        QStringList expected;
    };
    const Case cases[] = {
        // Ratio 2: 22 points both; x = 21 is the menu's edge, 22 the page's.
        {2, 21, 23, {"stopFade", "push*", "menuMoveH 23"}},
        {2, 22, 23, {"stopFade", "push*", "stageMoveH 23"}},
        {2, 22, 22, {}},
        {2, 100, -22.5, {"stopFade", "push*", "stageMoveH -22.5"}},
        // Ratio 1: a threshold of 44, an edge of 11.
        {1, 10, 45, {"stopFade", "push*", "menuMoveH 45"}},
        {1, 11, 45, {"stopFade", "push*", "stageMoveH 45"}},
        {1, 11, 44, {}},
        // Ratio 3 (the 3:4 tablet): 14.67 points, an edge of 33.
        {3, 32, 15, {"stopFade", "push*", "menuMoveH 15"}},
        {3, 33, 14.6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << " x0 " << c.x0 << " dx " << c.dx);
        Journal j;
        GestureRouter router(c.ratio, j);
        Finger f(router, c.x0, 200, true);
        j.take();
        f.moveTo(c.x0 + c.dx, 200);
        EXPECT_EQ(j.take(), c.expected);
        EXPECT_EQ(router.onMove(), !c.expected.isEmpty());
    }
}

TEST(GestureRouter, TheAngleSectorsIncludeTheUpRightAndDownLeftDiagonals) {
    struct Case {
        double dx, dyUp;
        bool horizontal;
    };
    const Case cases[] = {
        {40, 40, true},    // 45: horizontal
        {40, -40, false},  // -45: vertical
        {-40, -40, true},  // -135: horizontal
        {-40, 40, false},  // 135: vertical
        {40, 39.9, true}, {39.9, 40, false}, {-40, 39.9, true}, {-39.9, -40, false},
        {50, 0, true},    {-50, 0, true},    {0, 50, false},    {0, -50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " up " << c.dyUp);
        Journal j;
        GestureRouter router(1, j);
        Finger f(router, 200, 200, true);
        j.take();
        f.moveTo(200 + c.dx, 200 - c.dyUp);
        const QStringList got = j.take();
        ASSERT_FALSE(got.isEmpty());
        EXPECT_EQ(got.contains("push*"), c.horizontal) << got.join(", ").toStdString();
        EXPECT_EQ(got.contains(QString("moveV* %1").arg(c.dyUp)), !c.horizontal)
            << got.join(", ").toStdString();
    }
}

TEST(GestureRouter, AHorizontalDragFollowsTheFingerFromItsBeginAndEndsTheFade) {
    Journal j;
    GestureRouter router(2, j);
    Finger f(router, 200, 300);
    j.take();
    f.moveTo(170, 296);
    f.moveTo(150, 330);  // the decision is not revised
    f.moveTo(260, 290);
    EXPECT_EQ(j.take(), (QStringList{"stopFade", "push*", "stageMoveH -30", "stageMoveH -50",
                                     "stageMoveH 60"}));
    EXPECT_TRUE(router.onMove());
    f.lift();
    EXPECT_EQ(j.take(), (QStringList{"startFade", "stageEndH"}));
    EXPECT_FALSE(router.onMove());
}

TEST(GestureRouter, AVerticalDragCarriesItsStepUpwardsAndItsSpeed) {
    Journal j;
    GestureRouter router(1, j);
    // Up 100, back down 20, lifted 80 above the start 240 ms after it began:
    // 120 points of path in 240 ms.
    Finger f(router, 100, 400, true);
    j.take();
    f.moveTo(100, 350, 60);
    f.moveTo(100, 300, 60);
    f.moveTo(100, 320, 60);
    f.lift(60);
    EXPECT_EQ(j.take(), (QStringList{"moveV* 50", "moveV* 50", "moveV* -20", "endV* 0.5"}));

    // Ending lower than it began: negative; at the same height: positive.
    Finger down(router, 100, 100);
    j.take();
    down.moveTo(100, 200, 50);
    down.lift(50);
    EXPECT_EQ(j.take(), (QStringList{"moveV* -100", "endV* -1"}));
    Finger level(router, 100, 100);
    j.take();
    level.moveTo(100, 160, 30);
    level.moveTo(100, 100, 30);
    level.lift(0);
    EXPECT_EQ(j.take(), (QStringList{"moveV* -60", "moveV* 60", "endV* 2"}));
}

TEST(GestureRouter, ATouchReportedAllAtOnceStillHasAFiniteSpeed) {
    Journal j;
    GestureRouter router(1, j);
    Finger f(router, 100, 300, false, 1000);
    j.take();
    f.moveTo(100, 200, 0);
    f.lift(0);
    EXPECT_EQ(j.take(), (QStringList{"moveV* 100", "endV* 100"})) << "100 points in 1 ms";
}

TEST(GestureRouter, WhileTheMenuIsOpenEveryDragIsTheMenus) {
    Journal j;
    GestureRouter router(1, j);
    j.menu = true;
    Finger h(router, 200, 200, true);
    j.take();
    h.moveTo(260, 200);
    h.lift();
    EXPECT_EQ(j.take(),
              (QStringList{"stopFade", "push*", "menuMoveH 60", "startFade", "menuEndH"}));
    // Vertical: nothing at the decision, then the menu's own scroll, positive down.
    Finger v(router, 200, 200, true);
    j.take();
    v.moveTo(200, 260, 100);
    v.moveTo(200, 280, 100);
    v.lift(100);
    EXPECT_EQ(j.take(), (QStringList{"menuMoveV 20", "menuEndV -0.266667"}));
    // A menu drag stays the menu's when the menu closes under it.
    Finger edge(router, 5, 200);
    j.menu = false;
    j.take();
    edge.moveTo(80, 200);
    edge.lift();
    EXPECT_EQ(j.take(),
              (QStringList{"stopFade", "push*", "menuMoveH 75", "startFade", "menuEndH"}));
}

TEST(GestureRouter, OnlyATouchOutsideEveryListClosesThePopUpLists) {
    Journal j;
    GestureRouter router(1, j);
    Finger onList(router, 10, 10, true);
    EXPECT_EQ(j.take(), (QStringList{"begin*", "menuBegin"}));
    onList.lift();
    Finger outside(router, 10, 10, false);
    EXPECT_EQ(j.take(), (QStringList{"begin*", "menuBegin", "closeLists"}));
}

TEST(GestureRouter, ASecondFingerIsIgnoredButTheFollowedFingersOwnEndEndsTheDrag) {
    Journal j;
    GestureRouter router(1, j);
    Finger f(router, 100, 100);
    f.moveTo(200, 100);
    j.take();
    // A second finger comes down and both move: nothing, a pinch is no gesture.
    router.handle({{1, GesturePhase::Stationary, 200, 100, 200, 100},
                   {2, GesturePhase::Began, 300, 300, 300, 300}},
                  100, false);
    router.handle({{1, GesturePhase::Moved, 150, 120, 200, 100},
                   {2, GesturePhase::Moved, 350, 350, 300, 300}},
                  116, false);
    EXPECT_TRUE(j.take().isEmpty());
    EXPECT_TRUE(router.onMove());
    // The other finger lifting changes nothing; the followed one's lift ends it.
    router.handle({{1, GesturePhase::Stationary, 150, 120, 150, 120},
                   {2, GesturePhase::Ended, 350, 350, 350, 350}},
                  132, false);
    EXPECT_TRUE(j.take().isEmpty());
    router.handle({{1, GesturePhase::Ended, 150, 120, 150, 120},
                   {3, GesturePhase::Stationary, 10, 10, 10, 10}},
                  148, false);
    EXPECT_EQ(j.take(), (QStringList{"startFade", "stageEndH"}));
    EXPECT_FALSE(router.onMove());
    EXPECT_FALSE(router.following());
    // The finger left on the screen alone is not a drag it never began.
    router.handle({{3, GesturePhase::Moved, 200, 10, 10, 10}}, 164, false);
    router.handle({{3, GesturePhase::Ended, 200, 10, 200, 10}}, 180, false);
    EXPECT_TRUE(j.take().isEmpty());
    EXPECT_FALSE(router.onMove());
}

TEST(GestureRouter, ACancelledTouchEndsItsDrag) {
    // The platform's cancel reaches the router as the touch's end where it last was.
    Journal j;
    GestureRouter router(1, j);
    Finger f(router, 100, 100, true);
    f.moveTo(100, 40);
    j.take();
    router.handle({{1, GesturePhase::Ended, 100, 40, 100, 40}}, 200, false);
    EXPECT_EQ(j.take(), (QStringList{"endV* 0.3"}));
    EXPECT_FALSE(router.onMove());
}

}  // namespace
