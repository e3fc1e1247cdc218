// The heading-up waypoint instrument: pointer angles, relative bearing with
// its side, the boat symbol's placement by the cross track, the time-to-go
// forms, the distance in its dynamic unit, and missing values.

#include "GaugeRig.h"
#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "core/UnitKinds.h"
#include "gauges/WaypointHU.h"

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Every test gets a fresh instrument. The helpers each build one new record, fill it and store it
// under its key, so a test describes its input as a sequence of arrivals.
class WaypointHUTest : public GaugeRig {
  protected:
    void heading(double degrees) {
        auto r = std::make_shared<Heading>();
        r->heading->setValue(degrees);
        store(RecordKey::heading, r);
    }
    // Only the course varies; the speed is a fixed 5.
    void cog(double degrees) {
        auto r = std::make_shared<PositionAndSpeed>();
        r->cog->setValue(degrees);
        r->sog->setValue(5);
        store(RecordKey::positionandspeed, r);
    }
    // The defaults give a named waypoint 2 nm away, so tests about angles pass the bearing alone.
    void bwc(double bearing, double nm = 2, const char* id = "M1") {
        auto r = std::make_shared<Bwc>();
        r->waypointId = QLatin1String(id);
        r->waypointBearing->setValue(bearing);
        r->waypointDistance->setValue(nm);
        store(RecordKey::bwc, r);
    }
    // The side to steer is separate text, not the sign of the error, so an empty string can stand
    // for no side.
    void crossTrack(double nm, const char* steer) {
        auto r = std::make_shared<CrossTrack>();
        r->crossTrackError->setValue(nm);
        r->directionToSteer = QLatin1String(steer);
        store(RecordKey::crosstrack, r);
    }
    void eta(double seconds) {
        auto r = std::make_shared<Eta>();
        r->eta = seconds;
        store(RecordKey::eta, r);
    }
    // The GaugeRig base is complete before this initialiser runs, which is why make can be called
    // here.
    std::shared_ptr<WaypointHU> g = make<WaypointHU>("components.instruments.WaypointHU");
};

TEST_F(WaypointHUTest, BearingPointerRelativeBearingAndSide) {
    struct Row {
        double heading, bearing, pointer;
        const char *digits, *side;
    };
    // The pointer is the bearing minus the heading, wrapped to the shorter way round: 350 - 10 =
    // 340 becomes -20, and 10 - 200 = -190 becomes 170. The digits show the whole degrees without
    // a sign. Halves round upwards, so -0.5 gives 0 and -1.5 gives -1, shown as 1 on side L. A
    // result of 0 has no side.
    const Row rows[] = {
        {10, 350, -20, "20", "L"}, {30, 200, 170, "170", "R"}, {200, 10, 170, "170", "R"},
        {10, 10.4, 0.4, "0", ""},  {10, 10.6, 0.6, "1", "R"},  {10, 9.5, -0.5, "0", ""},
        {10, 8.5, -1.5, "1", "L"},
    };
    for (const Row& r : rows) {
        heading(r.heading);
        bwc(r.bearing);
        heading(r.heading);  // the update after both arrived
        settle();
        SCOPED_TRACE(r.bearing);
        EXPECT_ROTATION(part(*g, "background.WPT").rotation, r.pointer, 0.01);
        EXPECT_ROTATION(part(*g, "background.forgo").rotation, -r.heading, 0.01);
        EXPECT_EQ(text(*g, "digital.rbearing.digi_a"), r.digits);
        EXPECT_EQ(text(*g, "digital.side"), r.side);
    }
    // The heading is still 10 from the last row, so a course of 40 stands at 30. The inner part
    // turns by the opposite angle, which cancels the turn of its parent.
    cog(40);
    settle();
    EXPECT_TRUE(part(*g, "analog.course").visible);
    EXPECT_ROTATION(part(*g, "analog.course").rotation, 30, 0.01);
    EXPECT_ROTATION(part(*g, "analog.course.course_vissza").rotation, -30, 0.01);
}

TEST_F(WaypointHUTest, TheBoatSymbolFollowsTheCrossTrack) {
    const double w = g->xteWidthInPixel(), l = g->xteHeightInPixel();
    EXPECT_EQ(w, 117);
    EXPECT_EQ(l, 12);
    heading(0);
    bwc(0);
    crossTrack(0.08, "R");
    heading(0);
    // The deflection is the error as a share of 0.161987 nm, here about 0.494. That share scales
    // all three movements: about 57.8 pixels across, 5.9 down the height and 24.7 degrees of turn.
    // Steering right puts the boat left of its rest position, hence the minus.
    const double share = 0.08 / 0.161987;
    EXPECT_TRUE(part(*g, "analog.boat").visible);
    EXPECT_NEAR(part(*g, "analog.boat").object->x(), g->boatX() - share * w, 0.01);
    EXPECT_NEAR(part(*g, "analog.boat").object->y(), g->boatY() - share * l, 0.01);
    EXPECT_ROTATION(part(*g, "analog.boat").rotation, share * 50, 0.01);
    EXPECT_TRUE(part(*g, "analog.steer_right").visible);
    EXPECT_FALSE(part(*g, "analog.steer_left").visible);
    EXPECT_EQ(text(*g, "digital.xte_a.digi_a"), "148") << "0.08 nm in metres";

    // An error of 0.2 exceeds the full scale, so the share is held at 1 and the boat stops one
    // full width to the right. The blinking and the false isCTValid() tell this apart from a real
    // reading at the edge; the next value in range ends the blinking.
    crossTrack(0.2, "L");
    EXPECT_NEAR(part(*g, "analog.boat").object->x(), g->boatX() + w, 0.01) << "pinned";
    EXPECT_TRUE(rig.blinker.containsObject(part(*g, "analog.boat").object));
    EXPECT_FALSE(g->isCTValid());
    crossTrack(0.01, "L");
    EXPECT_FALSE(rig.blinker.containsObject(part(*g, "analog.boat").object));
    EXPECT_TRUE(part(*g, "analog.boat").visible);

    // Without a side to steer there is no direction to shift the boat, so it is hidden together
    // with both steering marks, although the error itself is a valid number.
    crossTrack(0.01, "");
    EXPECT_FALSE(part(*g, "analog.boat").visible);
    EXPECT_FALSE(part(*g, "analog.steer_left").visible);
    EXPECT_FALSE(part(*g, "analog.steer_right").visible);
    g->dataPreInvalidated(RecordKey::crosstrack);
    EXPECT_FALSE(part(*g, "analog.boat").visible) << "a hidden boat does not blink back";
}

TEST_F(WaypointHUTest, TimeToGoForms) {
    struct Row {
        double seconds;
        const char *a, *b, *c, *letters;
    };
    // From one day upwards the three fields are days, hours and minutes, and the leftover second
    // of the first row is dropped. Below a day they are hours, minutes and seconds: 3725 s reads
    // 01 02 05. A count of 100 days does not fit two digits, so only that field turns to dashes.
    const Row rows[] = {
        {86400 + 3600 + 61, "01", "01", "01", "dhm"},
        {3600 + 125, "01", "02", "05", "hms"},
        {100 * 86400.0, "--", "00", "00", "dhm"},
    };
    for (const Row& r : rows) {
        eta(r.seconds);
        SCOPED_TRACE(r.seconds);
        EXPECT_EQ(text(*g, "analog.ketto_a"), r.a);
        EXPECT_EQ(text(*g, "digital.hour.digi_a"), r.b);
        EXPECT_EQ(text(*g, "analog.ketto_c"), r.c);
        EXPECT_EQ(text(*g, "center.harom_a") + text(*g, "digitalBackground.time_b") +
                      text(*g, "center.harom_c"),
                  r.letters);
    }
    g->dataInvalidated(RecordKey::eta);
    EXPECT_EQ(text(*g, "digital.day.digi_a"), "--");
    EXPECT_EQ(text(*g, "center.harom_a"), "");
}

TEST_F(WaypointHUTest, DistanceInItsDynamicUnitAndNoWaypoint) {
    UnitHandler::instance().setSmallDistance(SmallDistance::METER);
    // 0.5 nm is 926 m and is shown in the small unit; 2.5 nm is 4.63 km, shown in the main unit as
    // 4 and 6. Both faces must switch their unit label along with the number.
    bwc(0, 0.5);
    EXPECT_EQ(readout(*g, "analog.dtw_value"), "926 0");
    EXPECT_EQ(text(*g, "analog.dtw_unit"), "m");
    EXPECT_EQ(text(*g, "digitalBackground.distance_unit"), "m");
    UnitHandler::instance().setDistance(Distance::KM);
    bwc(0, 2.5);
    EXPECT_EQ(readout(*g, "digital.distanceto"), "4 6");
    EXPECT_EQ(text(*g, "analog.dtw_unit"), "km");
    EXPECT_EQ(text(*g, "analog.wpname"), "M1");
    g->dataInvalidated(RecordKey::bwc);
    EXPECT_EQ(text(*g, "digital.wpname"), "NO WAYPOINT");
    EXPECT_EQ(readout(*g, "analog.dtw_value"), "---- --");
    EXPECT_EQ(readout(*g, "digital.distanceto"), "---- -");
    EXPECT_FALSE(part(*g, "background.WPT").visible);
    bwc(0, 1, "");
    EXPECT_EQ(text(*g, "analog.wpname"), "NO WAYPOINT") << "an empty id never counts";
}

TEST_F(WaypointHUTest, MissingHeadingOrBearingHidesThePointers) {
    heading(10);
    bwc(40);
    cog(20);
    EXPECT_TRUE(part(*g, "background.WPT").visible);
    // 9999 stands for a missing value. The record itself has arrived, so the instrument has to
    // check the value as well as the record.
    bwc(9999);
    EXPECT_FALSE(part(*g, "background.WPT").visible) << "a BWC without a bearing";
    EXPECT_EQ(text(*g, "digital.bearing.digi_a"), "---");
    EXPECT_EQ(text(*g, "digital.rbearing.digi_a"), "---");
    bwc(40);
    // The waypoint pointer needs heading and bearing together, so it goes away here although the
    // bearing is back at 40.
    heading(9999);
    EXPECT_FALSE(part(*g, "background.forgo").visible);
    EXPECT_FALSE(part(*g, "analog.course").visible);
    EXPECT_FALSE(part(*g, "background.WPT").visible);
}

TEST_F(WaypointHUTest, AStaleHeadingBlinksCardPointersAndRelativeBearing) {
    heading(10);
    bwc(40);
    heading(10);
    // The relative bearing is derived from the heading, so a stale heading makes it stale too,
    // while the BWC record is still fresh.
    g->dataPreInvalidated(RecordKey::heading);
    EXPECT_TRUE(rig.blinker.containsObject(part(*g, "background.forgo").object));
    EXPECT_TRUE(rig.blinker.containsObject(part(*g, "background.WPT").object));
    EXPECT_TRUE(rig.blinker.containsObject(part(*g, "digital.rbearing.digi_a").object));
    EXPECT_FALSE(g->isBearingValid());
    // Invalid wins over stale: the pointer that was blinking is now hidden.
    g->dataInvalidated(RecordKey::bwc);
    EXPECT_FALSE(part(*g, "background.WPT").visible);
}

}  // namespace
