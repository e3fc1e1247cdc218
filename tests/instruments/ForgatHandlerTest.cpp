// Needles: the fold on a full circle, the clamp and mark on a partial scale,
// the direction rule, the reused tween, and targets that are no number.

#include "InstrumentRig.h"
#include "StubReadout.h"
#include "display/Quad.h"
#include "instruments/ForgatHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace ulvar;
using namespace ulvar::test;

namespace {

class ForgatHandlerTest : public ::testing::Test {
  protected:
    ForgatHandlerTest()
        : owner(BaseInstrument::create<StubReadout>(rig.context, StubReadout::TYPE)) {}
    std::unique_ptr<ForgatHandler> make(ForgatOptions o = {}) {
        needle = std::make_shared<Quad>(2, 20);
        return std::make_unique<ForgatHandler>(needle, *owner, o);
    }
    // Runs the juggler until the tween is done.
    void settle() {
        for (int i = 0; i < 100; ++i) rig.juggler.advanceTime(0.05);
    }
    // The difference of two rotations within one turn (180 and -180 are one).
    static double sameTurn(double a, double b) {
        return std::fabs(ForgatHandler::normalize(a - b)) == 180 ? 0
                                                                 : ForgatHandler::normalize(a - b);
    }
    double degrees() const { return needle->rotation() * 180 / std::numbers::pi; }

    InstrumentRig rig;
    std::shared_ptr<StubReadout> owner;
    std::shared_ptr<Quad> needle;
};

TEST_F(ForgatHandlerTest, AFullCircleFoldsTheAngleIntoHalfTurns) {
    auto h = make();
    const std::pair<double, double> rows[] = {{-180, -180}, {370, 10}, {-190, 170}, {540, 180},
                                              {720, 0},     {90, 90},  {-450, -90}};
    for (auto [angle, want] : rows) {
        h->forgat(angle, {false});
        EXPECT_NEAR(degrees(), want, 1e-4) << angle;
        EXPECT_EQ(needle->alpha(), 1) << "no mark on a full circle";
    }
}

TEST_F(ForgatHandlerTest, APartialScaleHoldsTheValueAtItsEndsAndMarksIt) {
    auto h = make({30.0, 210.0, 150.0, std::nullopt, std::nullopt});
    EXPECT_EQ(h->length(), 300);
    EXPECT_NEAR(degrees(), 30, 1e-4) << "starts at offsetToZero";
    struct Row {
        double angle, rotation;
        float alpha;
    };
    const Row rows[] = {{-5, 30, 0.5f}, {320, -30, 0.5f}, {150, 180, 1}, {0, 30, 1}, {300, -30, 1}};
    for (const Row& r : rows) {
        h->forgat(r.angle, {false});
        EXPECT_NEAR(sameTurn(degrees(), r.rotation), 0, 1e-4) << r.angle;
        EXPECT_EQ(needle->alpha(), r.alpha) << r.angle;
        EXPECT_EQ(h->outOfRange(), r.alpha < 1) << r.angle;
    }
}

TEST_F(ForgatHandlerTest, TheMarkMayBlinkOnTheFastClockInstead) {
    auto h = make({0.0, 0.0, 100.0, true, std::nullopt});
    h->forgat(150, {false});
    EXPECT_TRUE(rig.blinker.containsDoubleObject(needle.get()));
    EXPECT_EQ(needle->alpha(), 1);
    h->forgat(50, {false});
    EXPECT_FALSE(rig.blinker.containsDoubleObject(needle.get()));
    EXPECT_TRUE(needle->visible());
}

// Each tween runs from where the needle stands, by the plain difference, every
// step kept within -180..180: the sign rule sends it through 180.
TEST_F(ForgatHandlerTest, TheDirectionRuleLooksAtSignsOnly) {
    struct Row {
        double from, to;
        ForgatOptions options;
        double midway;  // the rotation half way through the turn
    };
    const Row rows[] = {
        {-170, 170, {}, -180},  // 20 degrees anticlockwise through 180
        {-10, 100, {}, -135},   // 250 degrees anticlockwise, not 110 clockwise
        {0, 170, {}, 85},       // c = 0 never adjusts
        {10, -100, {}, 135},    // 250 degrees clockwise through 180
        // Partial scale, offset 30, length 300: from 230 (held as -130) to the
        // scale value 30 (rotation 60): 190 degrees clockwise through 0.
        {200, 30, {30.0, 210.0, 150.0, std::nullopt, std::nullopt}, -35},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from);
        auto h = make(r.options);
        h->forgat(r.from, {false});
        h->forgat(r.to, {true});
        EXPECT_TRUE(h->turning());
        rig.juggler.advanceTime(0.25);
        EXPECT_NEAR(degrees(), r.midway, 1e-3);
        settle();
        EXPECT_FALSE(h->turning());
        EXPECT_NEAR(degrees(), ForgatHandler::normalize(r.to + (r.options.offsetToZero ? 30 : 0)),
                    1e-3);
    }
}

TEST_F(ForgatHandlerTest, OneTweenReusedAndRestartedOnlyForANewTarget) {
    auto h = make({std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1.0});
    h->forgat(90);
    rig.juggler.advanceTime(0.5);
    EXPECT_NEAR(degrees(), 45, 1e-3);
    h->forgat(90);  // the same target: the running turn goes on
    rig.juggler.advanceTime(0.25);
    EXPECT_NEAR(degrees(), 67.5, 1e-3);
    h->forgat(0, {true, 2});  // a new target, at twice the speed, from where it stands
    rig.juggler.advanceTime(0.25);
    EXPECT_NEAR(degrees(), 33.75, 1e-3);
    EXPECT_EQ(rig.juggler.size(), 1) << "one tween per needle";
    h->forgat(-40, {false});
    EXPECT_NEAR(degrees(), -40, 1e-4);
    EXPECT_FALSE(rig.juggler.containsTweens(needle.get())) << "no tween left running";
}

TEST_F(ForgatHandlerTest, ATargetThatIsNoNumberHidesTheNeedle) {
    auto h = make({0.0, 0.0, 100.0, true, std::nullopt});
    h->forgat(150, {false});
    h->forgat(20);
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        h->forgat(150, {false});
        h->forgat(bad);
        EXPECT_FALSE(needle->visible());
        EXPECT_TRUE(std::isfinite(needle->rotation()));
        EXPECT_FALSE(rig.juggler.containsTweens(needle.get()));
        EXPECT_FALSE(rig.blinker.containsDoubleObject(needle.get())) << "no blink shows it again";
    }
    h->forgat(20, {false});
    EXPECT_TRUE(needle->visible());
    EXPECT_NEAR(degrees(), 20, 1e-4);
}

}  // namespace
