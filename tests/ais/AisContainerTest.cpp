/*
 * Checks the AIS target store through its singleton: own-ship values and target reports go in, and
 * the closest-approach figures, the smallest CPA, the order of events, ageing and the size cap are
 * read back. The fixture resets store and interpreter around each test and moves time by a manual
 * clock. Targets are placed by their offset in nautical miles from the own ship, or arrive as
 * sentences that the interpreter decodes. Event recording usually starts after the setup, so the
 * list holds what the step in question announces. The text tests at the end work on a vessel
 * alone.
 */
#include "ais/AisContainer.h"
#include "ais/AisEvents.h"
#include "ais/AisInterpreter.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "core/UnitKinds.h"
#include "support/TestSupport.h"

#include "AisTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace ulvar {
namespace {

constexpr double NaN = Vessel::NaN;
// Length of one degree of latitude, about 60 nm. It is built from the library's own earth radius
// and not from a round 60, so that offsets come back within the 1e-6 tolerances below.
constexpr double NM_PER_DEG = CoordinateSystemUtils::EARTH_RADIUS_NM * std::numbers::pi / 180.0;

class AisStore : public ::testing::Test {
  protected:
    // Store and interpreter are singletons, so without this a test would start with the targets
    // and own-ship values of the one before.
    void SetUp() override {
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
    }
    void TearDown() override {
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
    }
    // Fetched anew on each call, so that no reference is kept across a reset.
    AisContainer& store() { return AisContainer::instance(); }
    OwnShip& own() { return store().ownShip(); }

    // Own ship at 0 N 0 E (where the chart is square) moving as given.
    void placeOwn(double heading, double speed, double course = NaN) {
        own().setHeading(heading);
        own().setCourse(course);
        own().setCoordinate(Coordinate{0, 0});
        own().setSpeed(speed);
    }

    // A target `north` and `east` nautical miles from the own ship.
    std::shared_ptr<Vessel> target(const QString& mmsi, double north, double east, double sog,
                                   double cog) {
        // The vessel is filled in before addShip() hands it to the store, which calculates and
        // announces from these values. Calling this again with the same mmsi acts as a further
        // report of that target.
        auto v = store().getVessel(mmsi);
        v->lat = north / NM_PER_DEG;
        // The latitude factor serves for longitude too because the own ship is on the equator;
        // elsewhere a degree of longitude is shorter.
        v->lon = east / NM_PER_DEG;
        v->speedOverGround = sog;
        v->courseOverGround = cog;
        store().addShip(v);
        return v;
    }

    // Every store event as "type" or "type:mmsi".
    QStringList recordEvents() {
        // Call this once per store, after the setup whose events do not matter. "removeAllShip" is
        // not in the list, so a test that needs it adds its own listener.
        for (const char* t :
             {"ship-changed", "all-ship-data-changed", "minCpaChanged", "own-ship-heading-changed",
              "cpaLimitChanged", "ship-removed", "aisVesselSelectedMMSI"}) {
            store().addEventListener(t, [this](Event& e) {
                QString entry = e.type();
                if (auto* s = dynamic_cast<ShipChangeEvent*>(&e)) entry += ":" + s->vessel->mmsi;
                events_ << entry;
            });
        }
        return {};
    }

    // Starts at 1000 ms, the stamp expected of the first decoded report further down. As a member
    // it is in place before SetUp() runs and until after TearDown().
    ScopedManualClock clock_{1000};
    QStringList events_;
};

TEST_F(AisStore, CpaAndTcpaCaseTable) {
    // Speeds are in knots, distances in nautical miles and times in minutes. Own ship north at 6
    // kn covers 0.1 nm a minute, so a resting target 2 nm north and 1 nm east is abeam after 20
    // minutes at 1 nm. In the crossing row both ships have run 1.5 nm after 15 minutes, leaving
    // the root of 1.5² + 1.5², or 2.121 nm, between them.
    struct Case {
        const char* what;
        // The course takes over when the heading is NaN. With neither, a moving own ship gives no
        // CPA, while one at rest still does, since its direction does not matter.
        double ownHeading, ownSpeed, ownCourse;
        double north, east, sog, cog;
        double cpa, tcpa;  // NaN: not available
        // Whether the target enters the store's minimum. A TCPA of 29.999 does and 30.000 does
        // not; the receding target, 1 nm astern and parting at 14 kn, was closest 4.286 minutes
        // ago and stays out as well.
        bool counts;
    } cases[] = {
        {"at rest off the bow", 0, 6, NaN, 2.0, 1.0, 0, 0, 1.0, 20.0, true},
        {"at rest dead ahead (collision)", 0, 6, NaN, 2.0, 0, 0, 0, 0, 20.0, true},
        {"at rest with no course", 0, 6, NaN, 2.0, 1.0, 0, NaN, 1.0, 20.0, true},
        {"head-on", 0, 6, NaN, 3.0, 0, 6, 180, 0, 15.0, true},
        {"crossing from starboard", 0, 6, NaN, 0, 3.0, 6, 270, 2.121, 15.0, true},
        {"overtaking a slower boat", 0, 6, NaN, 0.5, 0.1, 4, 0, 0.1, 15.0, true},
        {"receding astern", 0, 6, NaN, -1.0, 0, 8, 180, 0, -4.286, false},
        {"TCPA 30.000 is outside the window", 0, 6, NaN, 3.0, 0.5, 0, 0, 0.5, 30.0, false},
        {"TCPA 29.999 is inside", 0, 6, NaN, 2.9999, 0.5, 0, 0, 0.5, 29.999, true},
        {"moving alike", 90, 5, NaN, 1.0, 1.0, 5, 90, NaN, NaN, false},
        {"own speed unknown", 0, NaN, NaN, 2.0, 1.0, 0, 0, NaN, NaN, false},
        {"own heading unknown, course known", NaN, 6, 0, 2.0, 1.0, 0, 0, 1.0, 20.0, true},
        {"own heading and course unknown", NaN, 6, NaN, 2.0, 1.0, 0, 0, NaN, NaN, false},
        {"own ship at rest with no direction", NaN, 0, NaN, 0, 2.0, 4, 270, 0, 30.0, false},
        {"own ship at rest, target closing", NaN, 0, NaN, 1.0, 1.0, 6, 270, 1.0, 10.0, true},
        {"target speed unknown", 0, 6, NaN, 2.0, 1.0, NaN, 0, NaN, NaN, false},
        {"target moving with no course", 0, 6, NaN, 2.0, 1.0, 3, NaN, NaN, NaN, false},
    };
    for (const Case& c : cases) {
        // Empties the store again, so that the previous row's target and own-ship values do not
        // leak into this one.
        SetUp();
        placeOwn(c.ownHeading, c.ownSpeed, c.ownCourse);
        auto v = target("1", c.north, c.east, c.sog, c.cog);
        store().recalculateAllDistance();
        SCOPED_TRACE(c.what);
        if (std::isnan(c.cpa)) {
            EXPECT_TRUE(std::isnan(v->closesPointOfApproach)) << v->closesPointOfApproach;
            EXPECT_TRUE(std::isnan(v->timeToClosesPointOfApproach));
        } else {
            // For a target that has already passed, only the TCPA is compared.
            if (c.tcpa >= 0) {
                EXPECT_NEAR(c.cpa, v->closesPointOfApproach, 0.0015);
            }
            // The tolerance allows for the table's rounding to three decimals, but it cannot tell
            // 29.999 from 30.000. The check of the minimum below does that.
            EXPECT_NEAR(c.tcpa, v->timeToClosesPointOfApproach, 0.0015);
        }
        // The distance needs just the two positions, so it holds in the rows without a CPA too.
        EXPECT_NEAR(std::hypot(c.north, c.east), v->distanceFromOwnShip, 1e-6);
        // With a single target in the store the minimum is either exactly its CPA or NO_CPA.
        if (c.counts)
            EXPECT_DOUBLE_EQ(v->closesPointOfApproach, store().minCpa());
        else
            EXPECT_EQ(AisContainer::NO_CPA, store().minCpa());
    }
}

TEST_F(AisStore, BearingsRunClockwiseFromNorth) {
    placeOwn(0, 0);
    struct Case {
        double north, east, bearing;
    } cases[] = {{1, 0, 0},  {0, 1, 90},   {-1, 0, 180},  {0, -1, 270},
                 {1, 1, 45}, {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}};
    // The same mmsi is used throughout, so each round moves one target and does not add another.
    for (const Case& c : cases) {
        auto v = target("1", c.north, c.east, 0, 0);
        // Bearings run from 0 up to 360, so due west is 270 and not -90.
        EXPECT_NEAR(c.bearing, v->bearing, 1e-6) << c.north << "," << c.east;
        // The east-west distance keeps its sign: a target 1 nm to the west gives -1.
        EXPECT_NEAR(c.east, v->lonDistFromOwnShip, 1e-6);
    }
}

TEST_F(AisStore, WithoutAnOwnPositionTargetsAreStoredWithoutCpa) {
    recordEvents();
    // placeOwn() is left out here, so the own ship has no coordinate to measure from. The report
    // is still announced, but its figures stay NaN.
    auto v = target("244000001", 1, 1, 5, 180);
    EXPECT_EQ(QStringList{"ship-changed:244000001"}, events_);
    EXPECT_TRUE(std::isnan(v->distanceFromOwnShip));
    EXPECT_TRUE(std::isnan(v->closesPointOfApproach));
    EXPECT_EQ(AisContainer::NO_CPA, store().minCpa());
}

TEST_F(AisStore, ATargetWithoutPositionIsLeftOut) {
    placeOwn(0, 6);
    auto v = target("1", 2, 1, 0, 0);
    // Shows that the target held the minimum at first, so the change to NO_CPA below comes from
    // losing its position.
    EXPECT_DOUBLE_EQ(1.0, store().minCpa());
    // The store holds this same vessel object, so blanking the position here reaches it. The
    // recalculation must then replace the old figures with NaN and not leave 1 nm standing.
    v->lat = v->lon = NaN;
    store().recalculateAllDistance();
    EXPECT_TRUE(std::isnan(v->distanceFromOwnShip));
    EXPECT_TRUE(std::isnan(v->closesPointOfApproach));
    EXPECT_EQ(AisContainer::NO_CPA, store().minCpa());
}

TEST_F(AisStore, RecalculationAnnouncesAfterEveryTarget) {
    placeOwn(0, 6);
    target("a", 2, 1, 0, 0);
    target("b", 2, 0.5, 0, 0);
    recordEvents();
    // Read inside the listener to show that the minimum is already final when it is announced: 0.5
    // from "b", not the 1.0 of "a", which comes first. A value of -1 would mean the listener did
    // not run.
    double minAtAnnouncement = -1;
    store().addEventListener("minCpaChanged",
                             [&](Event&) { minAtAnnouncement = store().minCpa(); });
    // The heading was 0 already; setting it again is enough to start a full pass. Its own event
    // comes last, after the targets and the minimum.
    own().setHeading(0);
    EXPECT_EQ((QStringList{"ship-changed:a", "ship-changed:b", "all-ship-data-changed",
                           "minCpaChanged", "own-ship-heading-changed"}),
              events_);
    EXPECT_DOUBLE_EQ(0.5, minAtAnnouncement);
}

TEST_F(AisStore, ATargetReportLowersMinCpaSilentlyUntilTheNextOwnReport) {
    placeOwn(0, 6, 0);
    target("a", 2, 1, 0, 0);
    store().recalculateAllDistance();
    recordEvents();
    target("b", 2, 0.25, 0, 0);
    // The minimum falls from 1.0 to 0.25 at once, yet "minCpaChanged" is not among the events. A
    // listener learns of it at the next full pass.
    EXPECT_DOUBLE_EQ(0.25, store().minCpa());
    EXPECT_EQ(QStringList{"ship-changed:b"}, events_);

    // An own-station report with unchanged values still announces, once for the heading.
    events_.clear();
    test::PositionReport r;
    r.sog = 6;
    r.heading = 0;
    ASSERT_TRUE(AisInterpreter::getInstance().parseSentence(
        test::sentence(test::positionPayload(r), "AIVDO")));
    EXPECT_EQ((QStringList{"ship-changed:a", "ship-changed:b", "all-ship-data-changed",
                           "minCpaChanged", "own-ship-heading-changed"}),
              events_);
    // The full pass arrives at the same 0.25 that the single report had set.
    EXPECT_DOUBLE_EQ(0.25, store().minCpa());
}

// One report or fix changes heading, course, position and speed at once: the
// store recalculates every target once for it, not once per changed value.
TEST_F(AisStore, OneOwnShipUpdateRecalculatesEveryTargetOnce) {
    target("a", 2, 1, 0, 0);
    target("b", -1, 3, 4, 90);
    recordEvents();
    test::PositionReport r;
    r.lat = 0.01;
    r.sog = 5;
    r.cog = 10;
    r.heading = 12;
    // Compared as a difference, since the count may already have moved during the setup.
    std::uint64_t before = store().recalculations();
    ASSERT_TRUE(AisInterpreter::getInstance().parseSentence(
        test::sentence(test::positionPayload(r), "AIVDO")));
    EXPECT_EQ(1u, store().recalculations() - before);
    EXPECT_EQ((QStringList{"ship-changed:a", "ship-changed:b", "all-ship-data-changed",
                           "minCpaChanged", "own-ship-heading-changed"}),
              events_);
    EXPECT_TRUE(store().ownStationActive());

    // The GPS under way, every value new at each fix; with a heading left over
    // from the own station, which it clears.
    clock_.advance(AisContainer::OWN_STATION_VALID_MS + 1);
    // Speeds run 5, 6, 7 and courses 20, 21, 22, so each fix changes several values and would show
    // up if each of them started its own pass.
    for (int fix = 0; fix < 3; ++fix) {
        before = store().recalculations();
        store().updateOwnShipFromGps(0.001 * fix, 0.002, 5 + fix, 20 + fix);
        EXPECT_EQ(1u, store().recalculations() - before) << fix;
    }
    EXPECT_TRUE(std::isnan(own().heading()));
    // The speed of the third fix, 5 + 2.
    EXPECT_DOUBLE_EQ(7, own().speed());
}

TEST_F(AisStore, OwnShipFromGpsWhenTheOwnStationIsSilent) {
    auto v = target("1", 0, 0, 0, 0);
    // Written straight into the stored vessel after its report; the GPS fix below then calculates
    // from this position, 2 nm north and 1 nm east.
    v->lat = 2.0 / NM_PER_DEG;
    v->lon = 1.0 / NM_PER_DEG;
    // Receive-only AIS: the GPS carries the own ship.
    store().updateOwnShipFromGps(0, 0, 6, 0);
    ASSERT_TRUE(own().coordinate().has_value());
    EXPECT_DOUBLE_EQ(6, own().speed());
    EXPECT_TRUE(std::isnan(own().heading()));
    // There is no heading, so the course of 0 at 6 kn gives the pass at 1 nm.
    EXPECT_DOUBLE_EQ(1.0, store().minCpa());

    // An own-station report takes over, and the GPS is ignored for 60 s.
    test::PositionReport r;
    r.lat = 0.5;
    r.sog = 3;
    r.heading = 90;
    r.cog = 90;
    ASSERT_TRUE(AisInterpreter::getInstance().parseSentence(
        test::sentence(test::positionPayload(r), "AIVDO")));
    // Exactly at the limit the own station still rules, so the fix at 0 N is ignored and latitude
    // 0.5 stays. One millisecond more, further down, lets the GPS in.
    clock_.advance(AisContainer::OWN_STATION_VALID_MS);
    store().updateOwnShipFromGps(0, 0, 6, 0);
    EXPECT_DOUBLE_EQ(0.5, own().coordinate()->lat);
    EXPECT_DOUBLE_EQ(90, own().heading());

    // Once it is silent longer, the GPS again; the old heading no longer holds.
    clock_.advance(1);
    store().updateOwnShipFromGps(0, 0, 6, 0);
    EXPECT_DOUBLE_EQ(0, own().coordinate()->lat);
    EXPECT_TRUE(std::isnan(own().heading()));
    EXPECT_DOUBLE_EQ(0, own().course());
    EXPECT_DOUBLE_EQ(1.0, store().minCpa());

    // A fix that is missing or impossible changes nothing.
    for (auto [lat, lon] : {std::pair{NaN, 0.0}, {91.0, 0.0}, {0.0, 181.0}}) {
        // A missing latitude, a latitude beyond 90 and a longitude beyond 180 are each turned away
        // as a whole, so the earlier position stays.
        store().updateOwnShipFromGps(lat, lon, 6, 0);
        EXPECT_DOUBLE_EQ(0, own().coordinate()->lat);
    }
    // Missing speed and course are unset, not zero.
    store().updateOwnShipFromGps(0, 0, NaN, NaN);
    EXPECT_TRUE(std::isnan(own().speed()));
    EXPECT_TRUE(std::isnan(own().course()));
    // Without an own speed no CPA can be worked out, so the 1.0 from before must not linger.
    EXPECT_EQ(AisContainer::NO_CPA, store().minCpa());
}

// A boat lying still (at anchor, on a receive-only AIS or a class B
// transponder) repeats the same fix; a target that closes in meanwhile must
// still reach the alarm, and one that has passed must leave the minimum.
TEST_F(AisStore, AnUnchangedOwnFixStillAnnouncesTheTargetsAround) {
    struct Case {
        const char* name;
        std::function<void()> fix;
    };
    test::PositionReport classB;
    classB.type = 18;
    classB.sog = 0;
    classB.cog = 0;
    // 511 is the AIS code for a heading that is not available, which makes the store fall back on
    // the course.
    classB.heading = 511;
    const QString own18 = test::sentence(test::positionPayload(classB), "AIVDO");
    const Case cases[] = {
        {"gps", [&] { store().updateOwnShipFromGps(0, 0, 0, 0); }},
        {"class B own station",
         [&] { ASSERT_TRUE(AisInterpreter::getInstance().parseSentence(QStringView(own18))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run within one test, so the fixture's own reset does not separate them.
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
        // Gives the own ship its position before the target reports, so that the report can
        // already calculate a CPA.
        c.fix();
        // A ship 2 nm north steaming south at 6 kn, 0.5 nm off our track.
        target("1", 2.0, 0.5, 6, 180);
        // The report itself lowers the minimum without a word.
        ASSERT_DOUBLE_EQ(0.5, store().minCpa());
        // -1 cannot be mistaken for a CPA or for the listener having run.
        double announced = -1;
        int announcements = 0;
        store().addEventListener("minCpaChanged", [&](Event&) {
            announced = store().minCpa();
            ++announcements;
        });
        c.fix();
        EXPECT_EQ(1, announcements);
        EXPECT_DOUBLE_EQ(0.5, announced);
        // It has passed: the same fix again lifts the minimum.
        target("1", -1.0, 0.5, 6, 180);
        // The target is now 1 nm south and still steaming south, so its TCPA is -10 minutes and
        // nothing is left that counts.
        c.fix();
        EXPECT_EQ(2, announcements);
        EXPECT_EQ(AisContainer::NO_CPA, announced);
    }
}

TEST_F(AisStore, ClassBOwnStationUsesItsCourse) {
    target("1", 2.0, 1.0, 0, 0);
    test::PositionReport r;
    r.type = 18;
    r.sog = 6;
    r.cog = 0;
    r.heading = 511;
    ASSERT_TRUE(AisInterpreter::getInstance().parseSentence(
        test::sentence(test::positionPayload(r), "AIVDO")));
    EXPECT_TRUE(std::isnan(own().heading()));
    // With the heading unset, this can come only from the course: 0 degrees at 6 kn passes the
    // target at 1 nm. The target reported before the own ship was known, so the own report must
    // have calculated it afterwards.
    EXPECT_DOUBLE_EQ(1.0, store().minCpa());
}

TEST_F(AisStore, SilentTargetsTurnInactiveThenLeave) {
    placeOwn(0, 6);
    // "old" is stamped at 1 s and "new" at 31 s. A target turns inactive once silent for more than
    // 60 s and leaves after more than 90 s, so at each check below the two are in different
    // states.
    target("old", 2, 0.5, 0, 0);
    clock_.advance(30'000);
    // Brings the store up to the clock's new time and ages the targets, so the next report is
    // stamped 30 s after "old".
    store().stampReport();
    target("new", 2, 1, 0, 0);
    recordEvents();

    clock_.advance(30'001);  // "old" is 60.001 s silent
    store().stampReport();
    EXPECT_EQ(QStringList{"ship-changed:old"}, events_);
    EXPECT_EQ(Vessel::SHIP_INACTIVE, store().container().value("old")->shipStatus);
    EXPECT_EQ(Vessel::SHIP_ACTIVE, store().container().value("new")->shipStatus);

    events_.clear();
    // Selecting the target that is about to leave shows that the selection is cleared with it.
    // This explains the second "aisVesselSelectedMMSI" below.
    store().setSelectedShipMMSI(QStringLiteral("old"));
    clock_.advance(30'000);  // 90.001 s
    store().stampReport();
    EXPECT_FALSE(store().container().contains("old"));
    EXPECT_EQ(QStringList{"new"}, test::orderOf(store()));
    EXPECT_FALSE(store().selectedShipMMSI().has_value());
    // The target that held the smallest CPA is gone, and the alarm hears the
    // smallest of the others. ("new" is now 60.001 s silent itself.)
    EXPECT_EQ((QStringList{"aisVesselSelectedMMSI", "ship-changed:old", "aisVesselSelectedMMSI",
                           "minCpaChanged", "ship-changed:new"}),
              events_);
    EXPECT_DOUBLE_EQ(1.0, store().minCpa());

    // A report brings an inactive target back.
    ASSERT_EQ(Vessel::SHIP_INACTIVE, store().container().value("new")->shipStatus);
    // The new stamp makes it active again at once, without a stampReport() in between.
    target("new", 2, 1, 0, 0);
    EXPECT_EQ(Vessel::SHIP_ACTIVE, store().container().value("new")->shipStatus);
}

// A crowd of silent targets: each is touched when it turns inactive and when
// it leaves, never again at the reports in between, and their leaving starts
// no recalculation of the others.
TEST_F(AisStore, AgeingTouchesOnlyTargetsThatChangeState) {
    placeOwn(0, 6);
    constexpr int CROWD = 300;
    // The nearest of the crowd is 5 nm ahead and closing at 7 kn, a TCPA of about 43 minutes. None
    // of them is inside the 30-minute window, so none holds the minimum, and their leaving gives
    // no cause for a new pass.
    for (int k = 0; k < CROWD; ++k) target(QStringLiteral("c%1").arg(k), 5 + k * 0.01, 3, 1, 180);
    // Makes "live" one millisecond younger than the crowd. After the next 60 s the crowd is past
    // the limit at 60.001 s, while "live" at 60.000 s is still active.
    clock_.advance(1);
    store().stampReport();
    target("live", 2, 0.5, 0, 0);
    recordEvents();
    const std::uint64_t recalculations = store().recalculations();
    int crowdEvents = 0;
    // Adds to the running count and empties the event list, so crowdEvents must be set to zero
    // where a new stretch begins.
    auto countCrowd = [&] {
        for (const QString& e : std::as_const(events_))
            if (e.startsWith("ship-changed:c")) ++crowdEvents;
        events_.clear();
    };
    clock_.advance(60'000);  // the crowd is 60.001 s silent
    store().stampReport();
    target("live", 2, 0.5, 0, 0);
    countCrowd();
    // One event per target, for turning inactive.
    EXPECT_EQ(CROWD, crowdEvents);
    // Twenty reports one second apart take the crowd to 80.001 s of silence, inactive but short of
    // leaving.
    for (int report = 0; report < 20; ++report) {
        clock_.advance(1000);
        store().stampReport();
        target("live", 2, 0.5, 0, 0);
    }
    crowdEvents = 0;
    countCrowd();
    EXPECT_EQ(0, crowdEvents);
    for (int k = 0; k < CROWD; ++k)
        EXPECT_EQ(Vessel::SHIP_INACTIVE,
                  store().container().value(QStringLiteral("c%1").arg(k))->shipStatus);
    // Now 90.001 s silent.
    clock_.advance(10'000);  // past 90 s: they leave
    store().stampReport();
    target("live", 2, 0.5, 0, 0);
    countCrowd();
    EXPECT_EQ(CROWD, crowdEvents);
    EXPECT_EQ(QStringList{"live"}, test::orderOf(store()));
    // Still the count taken before the ageing: neither the departures nor the 22 reports of "live"
    // since then started a full pass.
    EXPECT_EQ(recalculations, store().recalculations());
    EXPECT_DOUBLE_EQ(0.5, store().minCpa());
}

TEST_F(AisStore, TheStoreIsCappedAndTheLongestSilentTargetMakesRoom) {
    QStringList log;
    // The sink writes to a local list by reference, so it has to be taken out again before the
    // test ends.
    SystemLogger::setSink([&](const QString& l) { log << l; });
    EXPECT_EQ(5000u, store().maxTargets());
    placeOwn(0, 6);
    // Fills the store exactly to its cap, which does not yet push anything out or write to the
    // log.
    for (int k = 0; k < 5000; ++k) target(QStringLiteral("t%1").arg(k), 1 + k * 0.001, 1, 0, 0);
    clock_.advance(60'001);  // all silent: inactive at the next report
    store().stampReport();
    // A fresh report makes the last target active again, leaving 4999 inactive ones to choose from
    // when room is needed.
    target("t4999", 2, 1, 0, 0);
    ASSERT_EQ(Vessel::SHIP_INACTIVE, store().container().value("t0")->shipStatus);
    ASSERT_EQ(Vessel::SHIP_ACTIVE, store().container().value("t4999")->shipStatus);
    EXPECT_TRUE(log.isEmpty());
    recordEvents();
    // Each newcomer costs one target: "n1" pushes out "t0" and "n2" pushes out "t1", the inactive
    // ones that reported first.
    target("n1", 3, 1, 0, 0);
    target("n2", 3, 2, 0, 0);
    EXPECT_EQ(5000, store().container().size());
    EXPECT_FALSE(store().container().contains("t0"));
    EXPECT_FALSE(store().container().contains("t1"));
    EXPECT_TRUE(store().container().contains("t2"));
    EXPECT_EQ(2, events_.count("ship-removed"));
    // Two targets were removed, but the cap is logged once.
    EXPECT_EQ(1, log.size());
    EXPECT_TRUE(log.value(0).contains("5000"));
    // With no inactive target left, the longest silent of the active ones goes.
    store().setMaxTargets(3);
    // With "n3" in, the 4997 inactive targets are gone, and so is "t4999", which is active but
    // reported before "n1" and "n2".
    target("n3", 3, 3, 0, 0);
    EXPECT_EQ((QStringList{"n1", "n2", "n3"}), test::orderOf(store()));
    SystemLogger::setSink({});
}

TEST_F(AisStore, EveryDecodedReportStampsItsTarget) {
    test::PositionReport r;
    r.mmsi = 244000010;
    ASSERT_TRUE(
        AisInterpreter::getInstance().parseSentence(test::sentence(test::positionPayload(r))));
    // The stamp is the manual clock's starting value, taken over by the decoding itself.
    EXPECT_DOUBLE_EQ(1000, store().container().value("244000010")->registrationTimestamp);
    clock_.advance(91'000);
    r.mmsi = 244000011;
    ASSERT_TRUE(
        AisInterpreter::getInstance().parseSentence(test::sentence(test::positionPayload(r))));
    // Decoding another vessel's sentence is enough to age the store: after 91 s the first target
    // leaves without a direct call to stampReport().
    EXPECT_FALSE(store().container().contains("244000010"));
    EXPECT_TRUE(store().container().contains("244000011"));
}

TEST_F(AisStore, ReportOrderAndCpaLimit) {
    target("a", 1, 0, 0, 0);
    target("b", 1, 0, 0, 0);
    target("a", 1, 0, 0, 0);
    // The second report of "a" moves it to the end; it is not listed twice.
    EXPECT_EQ((QStringList{"b", "a"}), test::orderOf(store()));
    recordEvents();
    store().setCpaLimit(1.7);
    // The limit drops its fraction and does not round: 1.7 becomes 1.
    EXPECT_EQ(1u, store().cpaLimit());
    // A new limit announces the targets again in report order and then itself.
    EXPECT_EQ((QStringList{"ship-changed:b", "ship-changed:a", "cpaLimitChanged"}), events_);
    events_.clear();
    // 1.4 also comes down to 1, which is no change, while NaN and negative limits are refused.
    // None of the three may announce anything.
    store().setCpaLimit(1.4);
    store().setCpaLimit(NaN);
    store().setCpaLimit(-3);
    EXPECT_TRUE(events_.isEmpty());
    EXPECT_EQ(1u, store().cpaLimit());

    store().removeShip("b");
    EXPECT_EQ(QStringList{"ship-removed"}, events_);
    EXPECT_FALSE(store().container().contains("b"));
    int cleared = 0;
    store().addEventListener("removeAllShip", [&](Event&) { ++cleared; });
    store().reset();
    EXPECT_EQ(1, cleared);
    EXPECT_TRUE(store().container().isEmpty());
    // The map and the ordered list hold the same targets and must be emptied together.
    EXPECT_TRUE(store().shipInOrderedList().empty());
}

TEST_F(AisStore, OwnShipAnnouncements) {
    int heading = 0, speed = 0, coordinate = 0, course = 0, stamp = 0;
    own().addEventListener("heading-changed", [&](Event&) { ++heading; });
    own().addEventListener("speed-changed", [&](Event&) { ++speed; });
    own().addEventListener("coordinate-changed", [&](Event&) { ++coordinate; });
    own().addEventListener("course-changed", [&](Event&) { ++course; });
    own().addEventListener("timestamp-changed", [&](Event&) { ++stamp; });
    // The second round repeats the same values, to show which setters announce an unchanged one.
    for (int i = 0; i < 2; ++i) {
        own().setHeading(10);
        own().setSpeed(5);
        own().setCoordinate(Coordinate{1, 2});
        own().setCourse(NaN);
        own().setTimestamp(7);
    }
    own().setSpeed(NaN);
    own().setSpeed(NaN);
    own().setCoordinate(std::nullopt);
    own().setCoordinate(std::nullopt);
    // The heading announces both calls although the value is the same. Speed and coordinate get
    // four calls each and announce three. The course is NaN from the start, so setting NaN is
    // silent, and the repeated timestamp announces once.
    EXPECT_EQ(2, heading);
    EXPECT_EQ(3, speed);
    EXPECT_EQ(3, coordinate);
    EXPECT_EQ(0, course);
    EXPECT_EQ(1, stamp);
}

TEST(AisVesselText, TypesCategoriesAndTexts) {
    test::TempFolders folders;
    Vessel v("1");
    EXPECT_EQ(QStringLiteral("Unknown"), v.name());
    EXPECT_EQ(QStringLiteral("---"), v.callsign());
    EXPECT_EQ(QStringLiteral("---"), v.destination());
    v.setShipType(36);
    EXPECT_EQ(Vessel::SHIP_SAIL, v.shipMainType);
    EXPECT_EQ(Vessel::SAIL_COLOR, v.vesselColor);
    EXPECT_EQ(QStringLiteral("sailing "), v.getTypeString());
    v.setShipType(89);
    EXPECT_EQ(Vessel::SHIP_SAIL, v.shipMainType);
    EXPECT_EQ(QStringLiteral("tanker "), v.getTypeString());
    v.setShipType(75);
    EXPECT_EQ(Vessel::SHIP_CARGO, v.shipMainType);
    v.setShipType(99);
    // The texts carry their own line breaks and a trailing space, so both belong to the expected
    // strings.
    EXPECT_EQ(QStringLiteral("other type, No \nadditional \ninformation "), v.getTypeString());
    v.navStatus = 3;
    EXPECT_EQ(QStringLiteral("restricted \nmaneuverability "), v.getStatusString());
    v.navStatus = 15;
    EXPECT_EQ(QStringLiteral("not defined  "), v.getStatusString());
    // A long destination is broken between its words, with a space kept before the break and at
    // the end.
    v.setDestination(QStringLiteral("ROTTERDAM EUROPOORT"));
    EXPECT_EQ(QStringLiteral("ROTTERDAM \nEUROPOORT "), v.destination());

    // Minutes are shown as mm:ss, so 5.5 is 05:30. 12.9999 is 12 minutes 59.994 seconds and must
    // carry over to 13:00, not 12:60. 125.25 stays 125:15 because minutes are not turned into
    // hours.
    struct Tcpa {
        double minutes;
        const char* text;
    } tcpas[] = {{-0.5, "Passed"}, {5.5, "05:30"},     {NaN, "---"},
                 {0, "00:00"},     {12.9999, "13:00"}, {125.25, "125:15"}};
    for (const Tcpa& t : tcpas) {
        v.timeToClosesPointOfApproach = t.minutes;
        EXPECT_EQ(QString::fromUtf8(t.text), v.getTCPAValue()) << t.minutes;
    }
    // A half degree is rounded up.
    v.bearing = 44.5;
    EXPECT_EQ(QStringLiteral("45°"), v.getBearingValue());
    v.courseOverGround = NaN;
    EXPECT_EQ(QStringLiteral("---"), v.getCOGValue());
    v.closesPointOfApproach = 1.5;
    // The expected text is built with the same unit conversion, so the check does not depend on
    // which distance unit is set.
    EXPECT_EQ(
        Vessel::formatNumber(Distance().convertNumber(1.5), 5, 0) + Distance().getUnitShortString(),
        v.getCPAValue());
    // No distance was ever set on this vessel, so it is still NaN.
    EXPECT_EQ(QStringLiteral("---"), v.getDistanceValue());
}

TEST(AisVesselText, NumberFormat) {
    EXPECT_EQ(QStringLiteral("1.5"), Vessel::formatNumber(1.5));
    EXPECT_EQ(QStringLiteral("123456"), Vessel::formatNumber(123456));
    // Six digits are still written out, while seven switch to a power of ten with one decimal:
    // 1.234567 is shown as 1.2.
    EXPECT_EQ(QStringLiteral("1.2*10^6"), Vessel::formatNumber(1234567));
    EXPECT_EQ(QStringLiteral("1.2*10^-1"), Vessel::formatNumber(0.1234567));
    // With 5 and 0 as arguments, 1234.5 already turns to a power of ten, and its 1.2345 keeps no
    // decimals.
    EXPECT_EQ(QStringLiteral("1*10^3"), Vessel::formatNumber(1234.5, 5, 0));
    EXPECT_EQ(QStringLiteral("0"), Vessel::formatNumber(0));
}

TEST(AisVesselText, UnderWay) {
    // Statuses 0, 8, 12 and an unknown one count as under way even when almost still. Status 1
    // does so at 0.6 kn but not at rest, and status 5 does not at 0.4 kn, so speed can overrule
    // the status. An unknown speed does not overrule status 6.
    struct Case {
        double status, sog;
        bool underWay;
    } cases[] = {{0, 0, true},    {8, 0, true},    {1, 0, false},  {5, 0.4, false}, {1, 0.6, true},
                 {9, 0.1, false}, {12, 0.3, true}, {NaN, 0, true}, {6, NaN, false}};
    for (const Case& c : cases) {
        Vessel v("1");
        v.navStatus = c.status;
        v.speedOverGround = c.sog;
        EXPECT_EQ(c.underWay, v.isUnderWay()) << c.status << " " << c.sog;
    }
    Vessel base("2");
    base.setShipType(Vessel::BASESTATION_CODE);
    base.speedOverGround = 3;
    // A base station is not under way whatever its status, even with a reported speed of 3 kn.
    EXPECT_FALSE(base.isUnderWay());
}

}  // namespace
}  // namespace ulvar
