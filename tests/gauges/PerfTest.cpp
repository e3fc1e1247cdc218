// The performance dial and board: the percentage with its 999 blink, the
// target arc and digits, the speed choice, and the board's angle and VMG pairs.

#include "GaugeRig.h"
#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "core/UnitKinds.h"
#include "gauges/PerfBoard.h"
#include "gauges/PerfDial.h"
#include "instruments/ImageMaskHandler.h"

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Each test here puts a real gauge on the feed, stores speed and performance records through the
// hub and reads the artwork back by part path. The two helpers build one whole record per call, so
// a value left to its default is stored too and replaces the earlier one. Needles are read after
// settle() and the target arc after a step of the clock, unless the test is about a change that
// needs no time.
class PerfTest : public GaugeRig {
  protected:
    void stw(double knots) {
        auto r = std::make_shared<Vhw>();
        r->waterSpeed->setValue(knots);
        store(RecordKey::vhw, r);
    }
    // The run pair defaults to 9999, which the board shows as dashes. The beat pair defaults to
    // figures it can show.
    void performance(double percent, double target, double beatAngle = 42, double beatVmg = 5.46,
                     double runAngle = 9999, double runVmg = 9999) {
        auto r = std::make_shared<Performance>();
        r->performance->setValue(percent);
        r->polarSpeed->setValue(target);
        r->beatAngle->setValue(beatAngle);
        r->beatVmg->setValue(beatVmg);
        r->runAngle->setValue(runAngle);
        r->runVmg->setValue(runVmg);
        store(RecordKey::performance, r);
    }
};

TEST_F(PerfTest, ThePercentageItsBlinkAndItsDashes) {
    auto g = make<Perf1>("components.instruments.Perf1");
    const auto* centre = part(*g, "analogi.digi1.digi_a").object;
    performance(80, 6);
    EXPECT_EQ(text(*g, "analogi.digi1.digi_a"), "---") << "no boat speed yet";
    EXPECT_EQ(readout(*g, "digital.digi2"), "6 0");
    // The arc is read once the clock has moved on; 6 knots at 15 degrees a knot end it at 90.
    rig.loaded.clock.advance(1000);
    EXPECT_NEAR(g->arc().drawnEnd(), 6 * 15, 0.01) << "the target arc";
    stw(6);
    // 1000 is above what three digits hold, so 999 is shown and blinks. A true 999 below looks the
    // same but stays steady.
    performance(1000, 6);
    EXPECT_EQ(text(*g, "analogi.digi1.digi_a"), "999");
    EXPECT_TRUE(rig.blinker.containsObject(centre));
    performance(999, 6);
    EXPECT_EQ(text(*g, "analogi.digi1.digi_a"), "999");
    EXPECT_FALSE(rig.blinker.containsObject(centre));
    performance(85, 6);
    EXPECT_EQ(text(*g, "analogi.digi1.digi_a"), "85");
    // A zero target is still a number and reads 0 0, while the percentage falls back to dashes.
    performance(0, 0);
    EXPECT_EQ(text(*g, "analogi.digi1.digi_a"), "---");
    EXPECT_EQ(readout(*g, "digital.digi2"), "0 0");
    // A negative percentage blanks the target digits as well, although the target itself is a
    // usable 6. The clock does not move before the arc is read, so clearing it takes no time.
    performance(-1, 6);
    EXPECT_EQ(text(*g, "analogi.digi1.digi_a"), "---");
    EXPECT_EQ(readout(*g, "digital.digi2"), "--- -");
    EXPECT_DOUBLE_EQ(g->arc().drawnEnd(), 0) << "the arc is cleared";
}

TEST_F(PerfTest, NeedleArcAndMarksAtTheEndOfTheScale) {
    auto g = make<Perf1>("components.instruments.Perf1");
    auto& boatEntry = *g->minMaxEntries().at(Perf1::STW_KEY);
    // Unclamped, 25 knots would turn the needle to 30 + 25 * 15 = 405 degrees. It has to stop at
    // 330, the place of 20 knots.
    stw(25);
    performance(100, 25);
    settle();
    rig.loaded.clock.advance(1000);
    EXPECT_ROTATION(part(*g, "analog.mutato1").rotation, 330, 0.01);
    EXPECT_DOUBLE_EQ(part(*g, "analog.mutato1").alpha, 0.5);
    EXPECT_ROTATION(part(*g, "analog.max1").rotation, 330, 0.01);
    EXPECT_TRUE(std::isfinite(boatEntry.max));
    // The 300 degrees of the scale now span 10 units at 30 degrees each.
    UnitHandler::instance().setSpeed(Speed::MS);
    EXPECT_TRUE(part(*g, "analog.szlap_mps").visible);
    EXPECT_DOUBLE_EQ(g->oneUnit(), 30);
}

TEST_F(PerfTest, TheSpeedChoiceMovesTheNeedleAtOnceAndChangesTheCaptions) {
    auto g = make<Perf1>("components.instruments.Perf1");
    auto board = make<Perf3>("components.instruments.Perf3");
    auto r = std::make_shared<PositionAndSpeed>();
    r->sog->setValue(4);
    store(RecordKey::positionandspeed, r);
    stw(6);
    settle();
    EXPECT_ROTATION(part(*g, "analog.mutato1").rotation, 30 + 6 * 15, 0.01);
    SpeedToUse::instance().setSelectedAndContainer(SpeedToUse::SOG);
    EXPECT_ROTATION(part(*g, "analog.mutato1").rotation, 30 + 4 * 15, 0.01) << "no tween";
    EXPECT_EQ(text(*g, "center.speed_type"), "(SOG)");
    EXPECT_EQ(text(*board, "background.speed_type_up"), "(SOG)");
    EXPECT_EQ(text(*board, "background.speed_type_down"), "(SOG)");
    EXPECT_EQ(g->minMaxKey(), Perf1::SOG_KEY);
    g->dataInvalidated(RecordKey::vhw);
    EXPECT_TRUE(part(*g, "analog.mutato1").visible) << "not the chosen speed";
    g->dataInvalidated(RecordKey::positionandspeed);
    EXPECT_FALSE(part(*g, "analog.mutato1").visible);
    EXPECT_EQ(readout(*g, "digital.digi1"), "--- -");
}

TEST_F(PerfTest, TheBoardsPairsAndTheirStaleness) {
    auto g = make<Perf3>("components.instruments.Perf3");
    UnitHandler::instance().setSpeed(Speed::KMH);
    performance(90, 6, 42, 5.46, 9999, 9999);
    EXPECT_EQ(readout(*g, "digital.digi1"), "042 0");
    // 5.46 knots are 10.11 km/h. Back in knots the fraction is rounded, not cut, so 5.46 reads 5
    // 5.
    EXPECT_EQ(readout(*g, "digital.digi2"), "10 1");
    EXPECT_EQ(readout(*g, "digital.digi3"), "--- -");
    EXPECT_EQ(readout(*g, "digital.digi4"), "-- -");
    UnitHandler::instance().setSpeed(Speed::KTS);
    EXPECT_EQ(readout(*g, "digital.digi2"), "5 5");
    g->dataPreInvalidated(RecordKey::performance);
    EXPECT_TRUE(rig.blinker.containsObject(part(*g, "digital.digi1.digi_a").object));
    EXPECT_FALSE(rig.blinker.containsObject(part(*g, "digital.digi4.digi_a").object))
        << "dashes stay steady";
    g->dataInvalidated(RecordKey::performance);
    EXPECT_EQ(rig.blinker.slowCount(), 0);
    EXPECT_EQ(readout(*g, "digital.digi1"), "--- -");
    EXPECT_EQ(readout(*g, "digital.digi2"), "-- -");
}

}  // namespace
