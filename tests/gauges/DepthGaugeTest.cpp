// The depth gauge: the dial curve per unit, the label and arrow by the offset
// sign, the offset read-out, marks, invalidation and unit changes.

#include "GaugeRig.h"
#include "core/DerivedRecords.h"
#include "core/UnitKinds.h"
#include "gauges/DepthGauge.h"

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Records stored here reach the gauge without an explicit update call. Digits, labels and arrows
// are checked straight after depth(); needle rotation is read only after settle().
class DepthGaugeTest : public GaugeRig {
  protected:
    // Depth and offset in metres.
    void depth(double metres, double offset = 0) {
        auto r = std::make_shared<WaterDepth>();
        r->waterDepthWithOffset->setValue(metres);
        // The first argument of depth() is the depth with the offset already applied, so the raw
        // depth is worked back: depth(10, -0.5) stores 10 with offset and 10.5 without.
        r->waterDepth->setValue(metres - offset);
        r->offset->setValue(offset);
        store(RecordKey::waterdepth, r);
    }
};

TEST_F(DepthGaugeTest, TheDialCurvePerUnit) {
    struct Row {
        double unit, depth, angle;
    };
    // Depths are in the row's own unit, not metres. The last row of each unit is where its scale
    // reaches 315 degrees. In feet both sides of 1 are pinned, as the curve changes branch there:
    // 0.99 gives 0.99 * 45 = 44.55, 1 gives 22.2.
    const Row rows[] = {
        {Depth::METER, 0.5, 22.5},  {Depth::METER, 1, 45.0},     {Depth::METER, 3, 77.8},
        {Depth::METER, 10, 130.6},  {Depth::METER, 20, 172.1},   {Depth::METER, 50, 244.0},
        {Depth::METER, 99.98, 315}, {Depth::FEET, 0.5, 22.5},    {Depth::FEET, 0.99, 44.55},
        {Depth::FEET, 1, 22.2},     {Depth::FEET, 3, 44.9},      {Depth::FEET, 10, 81.4},
        {Depth::FEET, 50, 160.0},   {Depth::FEET, 301.3, 315},   {Depth::FATHOM, 0.5, 43.9},
        {Depth::FATHOM, 1, 62.9},   {Depth::FATHOM, 10, 169.2},  {Depth::FATHOM, 20, 220.7},
        {Depth::FATHOM, 50, 310.0}, {Depth::FATHOM, 52.26, 315},
    };
    auto g = make<DbtDepth>("components.instruments.DbtDepth");
    for (const Row& r : rows) {
        UnitHandler::instance().setDepth(r.unit);
        EXPECT_NEAR(g->angleOf(r.depth), r.angle, 0.06) << r.unit << " " << r.depth;
    }
}

TEST_F(DepthGaugeTest, NeedleLabelAndOffsetByTheRecord) {
    auto g = make<DbtDepth>("components.instruments.DbtDepth");
    depth(10);
    settle();
    // The needle's rotation is the curve angle plus 22.5, the dial's zero position: 10 m gives
    // 130.6 + 22.5 = 153.1.
    EXPECT_ROTATION(part(*g, "analog.mutato").rotation, 153.1, 0.06);
    EXPECT_EQ(text(*g, "analog.label"), "Depth Below Transducer");
    EXPECT_FALSE(part(*g, "digital.rajz.nyil_dbt").visible);
    EXPECT_EQ(readout(*g, "digital.offset"), "0 0");
    // The sign of the offset picks the label and arrow: negative is keel, positive is surface, and
    // zero is transducer.
    depth(10, -0.5);
    EXPECT_EQ(text(*g, "digital.label"), "Depth Below Keel");
    EXPECT_TRUE(part(*g, "digital.rajz.nyil_dbk").visible);
    EXPECT_EQ(readout(*g, "digital.offset"), "-0 5");
    depth(10, 1.2);
    EXPECT_EQ(text(*g, "analog.label"), "Depth Below Surface");
    EXPECT_TRUE(part(*g, "digital.rajz.nyil_dbs").visible);
    EXPECT_FALSE(part(*g, "digital.rajz.nyil_dbk").visible);
    EXPECT_EQ(readout(*g, "digital.offset"), "1 2");
    // Past the end of the scale the needle stops at 315 + 22.5 = 337.5 and turns half transparent,
    // while the digits still show the real depth.
    depth(120);
    settle();
    EXPECT_ROTATION(part(*g, "analog.mutato").rotation, 337.5, 0.01);
    EXPECT_DOUBLE_EQ(part(*g, "analog.mutato").alpha, 0.5);
    EXPECT_EQ(readout(*g, "analogi.digi"), "120 0");
    // A depth below zero holds the needle at the zero position, but the digits keep the sign.
    depth(-0.3);
    settle();
    EXPECT_ROTATION(part(*g, "analog.mutato").rotation, 22.5, 0.01);
    EXPECT_EQ(readout(*g, "digital.digi1"), "-0 3");
    UnitHandler::instance().setDepth(Depth::FEET);
    // The offset is stored in metres, so this is -10.5 ft, which the read-out replaces with
    // dashes; the unit letter stays.
    depth(5, -10.5 / 3.2808399);
    EXPECT_EQ(readout(*g, "digital.offset"), "-- -");
    EXPECT_EQ(text(*g, "digital.offset_unit"), "f");
}

TEST_F(DepthGaugeTest, MarksPointTheOtherWayAndInvalidationKeepsTheLabel) {
    auto g = make<DbtDepth>("components.instruments.DbtDepth");
    auto& entry = *g->minMaxEntries().at(DbtDepth::MIN_MAX_KEY);
    entry.setMinMaxLimit(10);
    // The mark lies half a turn from where the needle would stand for the same depth: 153.1 - 180
    // = -26.9.
    EXPECT_ROTATION(part(*g, "analog.min").rotation, -26.9, 0.06);
    depth(12, -0.5);
    EXPECT_TRUE(part(*g, "analog.min").visible);
    g->dataPreInvalidated(RecordKey::waterdepth);
    EXPECT_TRUE(rig.blinker.containsObject(part(*g, "digital.offset.digi_a").object));
    g->dataInvalidated(RecordKey::waterdepth);
    EXPECT_EQ(rig.blinker.slowCount(), 0);
    EXPECT_FALSE(part(*g, "analog.mutato").visible);
    EXPECT_FALSE(part(*g, "digital.rajz.nyil_dbk").visible);
    EXPECT_FALSE(part(*g, "analog.min").visible);
    EXPECT_EQ(readout(*g, "analogi.digi"), "--- -");
    EXPECT_EQ(readout(*g, "digital.offset"), "-- --");
    // The label still follows the last offset received, -0.5, although its arrow is hidden.
    EXPECT_EQ(text(*g, "analog.label"), "Depth Below Keel");
    EXPECT_TRUE(std::isnan(entry.min));
}

TEST_F(DepthGaugeTest, AUnitChangeRedrawsReadOutsUnitsAndFace) {
    auto g = make<DbtDepth>("components.instruments.DbtDepth");
    depth(10);
    // No new record is stored before the read-out checks, so the change of unit alone must redraw
    // the last depth: 10 m is 5.47 fathoms, shown as 5 5.
    UnitHandler::instance().setDepth(Depth::FATHOM);
    EXPECT_EQ(readout(*g, "digital.digi1"), "5 5");
    EXPECT_EQ(text(*g, "digitalBackground.unit"), "fa");
    EXPECT_TRUE(part(*g, "analogBackground.szlap_fathom").visible);
    EXPECT_FALSE(part(*g, "analogBackground.szlap_m").visible);
    EXPECT_DOUBLE_EQ(g->xx(), 7.25);
    depth(10);
    settle();
    EXPECT_ROTATION(part(*g, "analog.mutato").rotation, 155.5, 0.06);
}

TEST_F(DepthGaugeTest, AMissingDepthHidesTheNeedle) {
    auto g = make<DbtDepth>("components.instruments.DbtDepth");
    // A valid depth comes first, so that the needle has to be hidden by the 9999 that follows.
    depth(8);
    depth(9999);
    EXPECT_FALSE(part(*g, "analog.mutato").visible);
    EXPECT_EQ(readout(*g, "digital.digi1"), "--- -");
}

}  // namespace
