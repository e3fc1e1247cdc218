// The two-needle dial gauges: dial angles per unit, needles held at the ends
// of the scale, min/max marks, read-out forms, missing values, staleness and
// invalidation, unit changes and the two faces.

#include "GaugeRig.h"
#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "core/UnitKinds.h"
#include "gauges/SpeedDialGauge.h"
#include "gauges/TemperatureGauge.h"

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Feeds speed and temperature records to the dial gauges and reads back needles, marks and
// read-outs by part name. Each gauge shows its values on an analog face, which has a small
// read-out in its centre, and on a digital face. Values are stored in knots or Celsius and
// converted to the unit set in the shared UnitHandler, so a test sets the unit before it stores
// the value whose needle it checks. Needle angles are read after settle(), except where a test
// wants to see the needle before it has turned.
class SpeedDialGaugeTest : public GaugeRig {
  protected:
    void stw(double knots) {
        auto r = std::make_shared<Vhw>();
        r->waterSpeed->setValue(knots);
        store(RecordKey::vhw, r);
    }
    void sog(double knots) {
        auto r = std::make_shared<PositionAndSpeed>();
        r->sog->setValue(knots);
        store(RecordKey::positionandspeed, r);
    }
};

TEST_F(SpeedDialGaugeTest, SpeedNeedleAnglesPerUnitAndTheEndsOfTheScale) {
    struct Row {
        double unit;
        double knots;
        double rotation;
        double alpha;
    };
    // The scale begins at 30 degrees and ends at 330. In knots a unit takes 15 degrees: 19 gives
    // 30 + 285 = 315, while 25 would give 405 and is held at 330 at half opacity. 15 km/h take 10
    // degrees each, 10 mph take 15 each, and 5 knots are about 2.57 m/s at 30 each, hence 107.1.
    const Row rows[] = {
        {Speed::KTS, 25, 330, 0.5}, {Speed::KTS, 19, 315, 1},
        {Speed::KTS, 0, 30, 1},     {Speed::KMH, 15 / 1.852, 180, 1},
        {Speed::MS, 5, 107.1, 1},   {Speed::MPH, 10 / 1.150779, 180, 1},
    };
    // One gauge goes through all rows, so a needle that was held at the end must also regain its
    // full opacity.
    auto g = make<SpeedVessel>("components.instruments.SpeedVessel");
    for (const Row& r : rows) {
        UnitHandler::instance().setSpeed(r.unit);
        stw(r.knots);
        settle();
        SCOPED_TRACE(r.knots);
        EXPECT_ROTATION(part(*g, "analog.mutato2").rotation, r.rotation, 0.05);
        EXPECT_DOUBLE_EQ(part(*g, "analog.mutato2").alpha, r.alpha);
    }
}

TEST_F(SpeedDialGaugeTest, OnlyTheQuantityReceivedShowsItsNeedle) {
    auto g = make<SpeedVessel>("components.instruments.SpeedVessel");
    // The numbering crosses over: STW moves mutato2 but is written in digi1, and SOG moves mutato1
    // but is written in digi2.
    stw(6.5);
    EXPECT_TRUE(part(*g, "analog.mutato2").visible);
    EXPECT_FALSE(part(*g, "analog.mutato1").visible) << "SOG never received";
    // The read-out joins the whole part and the decimal with a space, so "6 5" is 6.5.
    EXPECT_EQ(readout(*g, "analogi.digi1"), "6 5");
    EXPECT_EQ(readout(*g, "analogi.digi2"), "-- -");
    EXPECT_EQ(readout(*g, "digital.digi2"), "--- -");
}

TEST_F(SpeedDialGaugeTest, ReadOutFormsOfTheCentreAndTheDigitalFace) {
    UnitHandler::instance().setSpeed(Speed::KMH);
    auto speed = make<SpeedVessel>("components.instruments.SpeedVessel");
    auto vmg = make<VmgSpeed>("components.instruments.VmgSpeed");
    // Dividing by 1.852 gives the knots that come out as 123.4 km/h. The centre of the speed gauge
    // shows dashes rather than a cut number.
    sog(123.4 / 1.852);
    EXPECT_EQ(readout(*speed, "analogi.digi2"), "-- -") << "two places only";
    EXPECT_EQ(readout(*speed, "digital.digi2"), "123 4");
    // Back to knots, so that the VMG values below are shown as stored.
    UnitHandler::instance().setSpeed(Speed::KTS);
    auto w = std::make_shared<VmgWind>();
    w->wind->setValue(123.4);
    store(RecordKey::vmgwind, w);
    EXPECT_EQ(readout(*vmg, "analogi.digi1"), "123 4");
    EXPECT_EQ(readout(*vmg, "digital.digi1"), "123 4");
    w = std::make_shared<VmgWind>();
    w->wind->setValue(-2.5);
    store(RecordKey::vmgwind, w);
    settle();
    // A negative VMG keeps its sign in the read-out, while the needle can't go below zero and
    // waits there at half opacity.
    EXPECT_EQ(readout(*vmg, "analogi.digi1"), "-2 5");
    EXPECT_ROTATION(part(*vmg, "analog.mutato2").rotation, 30, 0.05) << "the zero mark";
    EXPECT_DOUBLE_EQ(part(*vmg, "analog.mutato2").alpha, 0.5);
}

TEST_F(SpeedDialGaugeTest, TemperatureAnglesAndTheMissingAirTemperature) {
    auto g = make<MtwTemperature>("components.instruments.MtwTemperature");
    const auto air = [&](double celsius) {
        auto r = std::make_shared<Mda>();
        r->airTemp->setValue(celsius);
        store(RecordKey::mda, r);
        settle();
    };
    air(-15);
    EXPECT_ROTATION(part(*g, "analog.mutato1").rotation, 67.5, 0.05);
    // Below the lower end the needle is held at 45 degrees and fades to half, just as the speed
    // needle does at its own ends.
    air(-25);
    EXPECT_ROTATION(part(*g, "analog.mutato1").rotation, 45, 0.05);
    EXPECT_DOUBLE_EQ(part(*g, "analog.mutato1").alpha, 0.5);
    // The value is still stored in Celsius: 10 * 9 / 5 + 32 = 50.
    UnitHandler::instance().setTemperature(Temperature::FAHRENHEIT);
    air(10);  // 50 F
    EXPECT_ROTATION(part(*g, "analog.mutato1").rotation, 180, 0.05);
    EXPECT_TRUE(part(*g, "analog.szlap_F").visible);
    EXPECT_FALSE(part(*g, "analog.szlap_C").visible);

    // An MDA sentence without the air temperature: no needle, dashes.
    air(9999);
    // 9999 marks a missing value. It must not be taken for a very high temperature, which would
    // leave a faded needle at the end of the scale.
    EXPECT_FALSE(part(*g, "analog.mutato1").visible);
    EXPECT_EQ(readout(*g, "analogi.digi1"), "--- -");
    EXPECT_EQ(readout(*g, "digital.digi1"), "--- -");
}

TEST_F(SpeedDialGaugeTest, MarksStandWhereTheNeedleWouldAndShowAtTheNextUpdate) {
    auto g = make<SpeedVessel>("components.instruments.SpeedVessel");
    auto& entry = *g->minMaxEntries().at("vhw.waterSpeed");
    // The two calls widen the range: 1.5 becomes the minimum and 22 the maximum.
    entry.setMinMaxLimit(1.5);
    entry.setMinMaxLimit(22);
    // 30 + 1.5 * 15 = 52.5. The maximum of 22 lies past the end and its mark is held at 330, yet
    // the digital face still gives the true 22.0.
    EXPECT_ROTATION(part(*g, "analog.min1").rotation, 52.5, 0.01);
    EXPECT_ROTATION(part(*g, "analog.max1").rotation, 330, 0.01);
    EXPECT_EQ(readout(*g, "digital.digimin1"), "1 5");
    EXPECT_EQ(readout(*g, "digital.digimax1"), "22 0");
    EXPECT_FALSE(part(*g, "analog.min1").visible) << "until the next valid update";
    stw(5);
    EXPECT_TRUE(part(*g, "analog.min1").visible);
    EXPECT_TRUE(part(*g, "analog.max1").visible);
}

TEST_F(SpeedDialGaugeTest, StaleBlinksOnBothFacesAndInvalidEmptiesAndClearsMinMax) {
    auto g = make<SpeedVessel>("components.instruments.SpeedVessel");
    stw(5);
    g->dataPreInvalidated(RecordKey::vhw);
    EXPECT_TRUE(rig.blinker.containsObject(part(*g, "analog.mutato2").object));
    EXPECT_TRUE(rig.blinker.containsObject(part(*g, "digital.digi1.digi_a").object));
    EXPECT_TRUE(rig.blinker.containsObject(part(*g, "analogi.digi1.digi_b").object));
    // Water temperature is no key of this gauge, so the SOG needle must not start to blink.
    g->dataPreInvalidated(RecordKey::mtw);
    EXPECT_FALSE(rig.blinker.containsObject(part(*g, "analog.mutato1").object));
    sog(3);  // any data change redraws the stale STW steady
    EXPECT_FALSE(rig.blinker.containsObject(part(*g, "analog.mutato2").object));

    // The value is made stale again first, so that the invalidation has blinking parts to release.
    g->dataPreInvalidated(RecordKey::vhw);
    g->dataInvalidated(RecordKey::vhw);
    EXPECT_EQ(rig.blinker.slowCount(), 0);
    EXPECT_FALSE(part(*g, "analog.mutato2").visible);
    EXPECT_FALSE(part(*g, "analog.min1").visible);
    EXPECT_EQ(readout(*g, "analogi.digi1"), "-- -");
    EXPECT_EQ(readout(*g, "digital.digimin1"), "--- -");
    // An empty minimum is NaN, which never equals itself and so needs isnan().
    EXPECT_TRUE(std::isnan(g->minMaxEntries().at("vhw.waterSpeed")->min));
    EXPECT_TRUE(part(*g, "analog.mutato1").visible) << "the other quantity stays";
}

TEST_F(SpeedDialGaugeTest, AUnitChangeRedrawsTheReadOutsAtOnceAndTheNeedleLater) {
    auto g = make<SpeedVessel>("components.instruments.SpeedVessel");
    stw(5);
    settle();
    UnitHandler::instance().setSpeed(Speed::MS);
    EXPECT_EQ(readout(*g, "analogi.digi1"), "2 6");
    EXPECT_EQ(readout(*g, "digital.digi1"), "2 6");
    // The needle still stands at 30 + 5 * 15 = 105, its place on the knots scale, until the next
    // value is stored.
    EXPECT_ROTATION(part(*g, "analog.mutato2").rotation, 105, 0.05) << "not yet turned";
    EXPECT_TRUE(part(*g, "analog.szlap_mps").visible);
    EXPECT_DOUBLE_EQ(g->oneUnit(), 30);
    stw(5);
    settle();
    EXPECT_ROTATION(part(*g, "analog.mutato2").rotation, 107.1, 0.05);
}

TEST_F(SpeedDialGaugeTest, ATapSwitchesTheFaceAndSavesIt) {
    auto g = make<SpeedVessel>("components.instruments.SpeedVessel");
    EXPECT_TRUE(part(*g, "analog").shown);
    EXPECT_FALSE(part(*g, "digital").shown);
    // An unknown state is remembered as given but leaves the shown face alone.
    g->updateState("sideways");
    EXPECT_EQ(g->actualState, "sideways");
    EXPECT_TRUE(part(*g, "analog").shown);
    // digitalis() toggles the face and saves the result under the gauge's id; updateState() sets
    // the named face instead.
    g->digitalis();
    EXPECT_TRUE(part(*g, "digital").shown);
    EXPECT_FALSE(part(*g, "analog").shown);
    EXPECT_EQ(rig.states.states.at(g->id()), "digital");
    g->digitalis();
    EXPECT_EQ(rig.states.states.at(g->id()), "analog");
    g->updateState("digital");
    EXPECT_TRUE(g->digitalShown());
}

}  // namespace
