// The instrument base: the order of construction, the failure of a missing
// override, unit changes, the tap test, the fitting for batched drawing, and
// the eight-sector minimum and maximum of an angle.

#include "InstrumentRig.h"
#include "StubReadout.h"
#include "core/UnitKinds.h"
#include "display/Quad.h"
#include "display/Stage.h"
#include "display/Touch.h"
#include "instruments/InstrumentProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// The base's own tools made reachable, and no minMaxChanged of its own.
class Bare final : public BaseInstrument {
  public:
    // The quad gives the instrument its 100 by 100 area; without a child there would be nothing
    // for the touches below to hit.
    explicit Bare(const InstrumentContext& c) : BaseInstrument(c, nullptr) {
        addChild(std::make_shared<Quad>(100, 100));
    }
    void updateDatas(const LiveData&, bool) override {}
    void updateState(const QString&) override {}
    void dataInvalidated(RecordKey) override {}
    void unitChanged() override {}

    using BaseInstrument::CHUNKS;
    using BaseInstrument::chunks;
    using BaseInstrument::fillChunks;
    using BaseInstrument::fitSpriteInPivot;
    using BaseInstrument::fitSpriteInPosition;
    using BaseInstrument::getChunk;
    using BaseInstrument::getMinMax;
    using BaseInstrument::storeChunkAngle;
    using BaseInstrument::touchIsEnd;
    double intMin() const { return intMin_; }
    double intMax() const { return intMax_; }
};

class BaseInstrumentTest : public ::testing::Test {
  protected:
    // The type name given here is the one that the missing override reports in its error text.
    std::shared_ptr<Bare> bare() { return BaseInstrument::create<Bare>(rig.context, "test.Bare"); }
    InstrumentRig rig;
};

TEST_F(BaseInstrumentTest, TheTreeIsBuiltAfterTheConstructorAndBeforeTheRest) {
    // A virtual call made in the base constructor would not reach the subclass, so the parts are
    // built once the whole object exists. Code that needs the parts belongs in the last of the
    // three steps, not in the constructor.
    auto stub = BaseInstrument::create<StubReadout>(rig.context, StubReadout::TYPE);
    EXPECT_EQ(stub->calls, (QStringList{"constructor", "buildComponents", "constructed"}));
    EXPECT_EQ(stub->typeName(), StubReadout::TYPE);
    EXPECT_EQ(stub->minMaxEntries().size(), 1u);
    stub->setId("stage1_2");
    const auto field = probePart(*stub, "digi1.digi_a");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text, "---");
    EXPECT_FALSE(probePart(*stub, "needle")->visible) << "no value: the needle is hidden";
    EXPECT_FALSE(probePart(*stub, "digi1.nothing"));
}

TEST_F(BaseInstrumentTest, AMissingMinMaxOverrideFailsWithItsText) {
    auto b = bare();
    try {
        // Called directly in a try block because the text is checked as well as the type; the FAIL
        // after it catches a call that returns normally.
        b->minMaxChanged();
        FAIL() << "no failure";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Must be override minMaxChanged test.Bare");
    }
}

TEST_F(BaseInstrumentTest, EveryUnitChangeReachesEveryInstrumentUntilItGoes) {
    auto a = BaseInstrument::create<StubReadout>(rig.context, StubReadout::TYPE);
    auto b = BaseInstrument::create<StubReadout>(rig.context, StubReadout::TYPE);
    // Two different quantities change, and each change counts once for each instrument, whichever
    // quantity it shows.
    UnitHandler::instance().setSpeed(Speed::KMH);
    UnitHandler::instance().setDepth(Depth::FEET);
    EXPECT_EQ(a->unitChanges, 2) << "on no page at all";
    EXPECT_EQ(b->unitChanges, 2);
    a.reset();
    UnitHandler::instance().setSpeed(Speed::KTS);  // the instrument that went is not called
    EXPECT_EQ(b->unitChanges, 3);
}

// Touch events on an instrument at (0, 0) of the stage, 100 points square.
TEST_F(BaseInstrumentTest, ATapEndsWithin22PointsEachWayWhileNoSwipeIsUnderWay) {
    auto b = bare();
    // The touches reach the instrument as the display sends them, through a stage.
    auto stage = std::make_shared<Stage>(400, 400);
    stage->addChild(b);
    TouchProcessor processor(stage);
    int taps = 0;
    b->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (b->touchIsEnd(static_cast<TouchEvent&>(e))) ++taps;
    });
    // The end values are centred on 100, not on the touch itself: 50 is taken off before sending
    // and the touch begins at 50, so the movement is the value less 100.
    struct Row {
        float endX, endY;
        bool swiping;
        bool tap;
    };
    // The movements are (22, -22), (23, 0), (0, 22.5), (-22, 22) and (5, 5). Exactly 22 still
    // counts, each axis is judged by itself, and the last row fails only because of the swipe.
    const Row rows[] = {{122, 78, false, true},
                        {123, 100, false, false},
                        {100, 122.5f, false, false},
                        {78, 122, false, true},
                        {105, 105, true, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.endX);
        rig.swiping = r.swiping;
        // The listener and its counter serve all rows, so the count starts afresh for each.
        taps = 0;
        processor.process({{1, TouchPhase::Began, 50, 50}});
        processor.process({{1, TouchPhase::Ended, r.endX - 50, r.endY - 50}});
        EXPECT_EQ(taps, r.tap ? 1 : 0);
    }
}

TEST_F(BaseInstrumentTest, AnEndWithoutABeginningIsNoTap) {
    auto b = bare();
    auto stage = std::make_shared<Stage>(400, 400);
    stage->addChild(b);
    TouchProcessor processor(stage);
    int taps = 0;
    b->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (b->touchIsEnd(static_cast<TouchEvent&>(e))) ++taps;
    });
    // Began off the instrument, so the instrument never saw it begin.
    processor.process({{1, TouchPhase::Began, 300, 300}});
    // The end lies over the instrument, so its position alone would pass; what is lacking is the
    // beginning.
    processor.process({{1, TouchPhase::Ended, 50, 50}});
    EXPECT_EQ(taps, 0);
}

TEST_F(BaseInstrumentTest, FittingMovesThePartsByTheReferenceChild) {
    Sprite group;
    auto small = std::make_shared<Quad>(10, 10);
    small->setPosition(5, 15);
    // The fractional size makes the comparison work on whole points: the sums of floats need not
    // give back exactly 50.6 and 40.2.
    auto ref = std::make_shared<Quad>(50.6f, 40.2f);
    ref->setPosition(20, 30);
    ref->setPivot(25, 20);
    group.addChild(small);
    group.addChild(ref);
    // The group spans the reference (its bounds: -5..45.6 x 10..50.2) and the
    // small part; only a child of the group's whole size can be the reference.
    const Rect own = group.localBounds();
    ASSERT_EQ(std::trunc(own.width), 50.f);
    ASSERT_EQ(std::trunc(own.height), 40.f);
    // The reference's position and pivot are handed back and taken off every child, so a caller
    // can put them on the group instead. The small part goes from x 5 to 5 - 20 = -15 and its
    // pivot from 0 to -25, while the reference itself ends at zero.
    const auto fit = Bare::fitSpriteInPosition(group);
    EXPECT_EQ(fit.position, (Point{20, 30}));
    EXPECT_EQ(fit.pivot, (Point{25, 20}));
    EXPECT_EQ(small->x(), -15);
    EXPECT_EQ(small->pivotX(), -25);
    EXPECT_EQ(ref->x(), 0);
    EXPECT_EQ(ref->pivotY(), 0);

    // The children cover 0..10 and 30..40, so the group is 40 by 10 and neither child matches it.
    // The result is then zero and no child is moved.
    Sprite none;
    auto a = std::make_shared<Quad>(10, 10), c = std::make_shared<Quad>(10, 10);
    c->setPosition(30, 0);
    none.addChild(a);
    none.addChild(c);
    const auto zero = Bare::fitSpriteInPivot(none);
    EXPECT_EQ(zero.position, (Point{0, 0})) << "no child of the group's size";
    EXPECT_EQ(c->x(), 30);
}

TEST_F(BaseInstrumentTest, SectorMinimumAndMaximumOfAnAngle) {
    struct Row {
        std::vector<double> angles;
        double min, max;
    };
    // Sectors are 45 degrees wide and the range may run through north, so the minimum can exceed
    // the maximum: 350 and 20 lie in sectors 7 and 0 and give 350 to 20. With values all round the
    // circle the result is 0 to 360. Negative angles are wrapped first, -30 becoming 330.
    const Row rows[] = {
        {{10, 100, 50}, 10, 100},
        {{350, 20}, 350, 20},
        {{10, 200}, 200, 10},  // four sectors apart either way: round through 0
        {{0, 90, 180, 270, 359}, 0, 360},
        {{360, 30}, 0, 30},  // 360 is 0
        {{-30, 10}, 330, 10},
        {{100, std::nan(""), 9999, 120}, 100, 120},  // no number and the marker are ignored
    };
    auto b = bare();
    for (const Row& r : rows) {
        // One instrument serves all rows, so the sectors must be emptied before each; the extremes
        // are then NaN, which only isnan can test, as NaN equals nothing.
        b->fillChunks();
        EXPECT_TRUE(std::isnan(b->intMin()));
        for (double a : r.angles) b->storeChunkAngle(a);
        EXPECT_EQ(b->intMin(), r.min) << r.angles.front();
        EXPECT_EQ(b->intMax(), r.max) << r.angles.front();
    }
    b->fillChunks();
    // A single angle is both minimum and maximum.
    b->storeChunkAngle(77);
    EXPECT_EQ(b->getMinMax(), (std::pair<double, double>{77, 77})) << "after a reset";
}

TEST_F(BaseInstrumentTest, ASectorIsAlwaysOneOfTheTable) {
    // A tiny negative such as -1e-15 plus 360 rounds to exactly 360, which would give index 8, one
    // past the table; it must come out as sector 0. The marker 9999 would wrap to 279 and pass for
    // sector 6, so it has to be caught before wrapping.
    const std::pair<double, int> rows[] = {{0, 0},
                                           {44.9, 0},
                                           {45, 1},
                                           {359.99, 7},
                                           {360, 0},
                                           {720, 0},
                                           {-1, 7},
                                           {-1e-15, 0},
                                           {9999, -1},
                                           {std::nan(""), -1},
                                           {-std::numeric_limits<double>::infinity(), -1}};
    for (auto [angle, chunk] : rows) {
        const int c = Bare::getChunk(angle);
        EXPECT_EQ(c, chunk) << angle;
        EXPECT_LT(c, Bare::CHUNKS);
    }
    // Converting a double beyond the range of int is undefined, so the wrap must come before the
    // conversion. Which sector results is left open, only that it is a valid index.
    for (double huge : {1e300, -1e300, 123456789.0}) {
        const int c = Bare::getChunk(huge);
        EXPECT_TRUE(c >= 0 && c < Bare::CHUNKS) << huge;
    }
}

}  // namespace
