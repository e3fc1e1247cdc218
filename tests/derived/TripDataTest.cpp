/*
 * Feeds hand-made position records to a trip calculator on a manual clock and checks the counters
 * that come back. The fixture edits one shared record, stamps it with the current clock time and
 * passes it in, so each result depends on the order of moves and clock advances before it. Every
 * test gets its own fixture, while the event handler that turns counting on and off is reached
 * through a static accessor.
 */
#include "base/Clock.h"
#include "core/DerivedRecords.h"
#include "core/Geodesy.h"
#include "derived/CombinedDataHandler.h"
#include "derived/TripDataCalculator.h"
#include "hub/SailData.h"

#include <gtest/gtest.h>

namespace ulvar::test {
namespace {

class TripCounters : public ::testing::Test {
  protected:
    std::shared_ptr<TripData> move(double lat, double lon, double sog) {
        ps->lat = lat;
        ps->lon = lon;
        ps->sog->setValue(sog);
        const double now = static_cast<double>(Clock::now());
        ps->setLastTimestamp(now);
        return std::dynamic_pointer_cast<TripData>(
            calc.dataChanged(RecordKey::positionandspeed, ps.get(), now));
    }

    ScopedManualClock clock{100'000};
    TripDataCalculator calc;
    std::shared_ptr<PositionAndSpeed> ps = std::make_shared<PositionAndSpeed>();
};

TEST_F(TripCounters, CountDistanceTimeAndSpeeds) {
    auto trip = move(46.2, 6.15, 0.2);
    ASSERT_TRUE(trip);
    EXPECT_EQ(trip->overall.start, 100'000);
    EXPECT_EQ(trip->overall.i, 1);
    clock.advance(60'000);
    move(46.21, 6.15, 6);
    clock.advance(60'000);
    move(46.21, 6.16, 4);

    const double leg1 =
        CoordinateSystemUtils::distanceBetweenTwoPointsInNMI({46.2, 6.15}, {46.21, 6.15});
    const double leg2 =
        CoordinateSystemUtils::distanceBetweenTwoPointsInNMI({46.21, 6.15}, {46.21, 6.16});
    // The average is taken per call, not weighted by time: (0.2 + 6 + 4) / 3 = 3.4.
    for (const TripDataObject* set : {&trip->overall, &trip->user, &trip->day}) {
        EXPECT_EQ(set->i, 3);
        EXPECT_NEAR(set->distance, leg1 + leg2, 1e-12);
        EXPECT_NEAR(set->avg, (0.2 + 6 + 4) / 3, 1e-12);
        EXPECT_EQ(set->max, 6);
        EXPECT_EQ(set->time, 120'000);
        EXPECT_EQ(set->go, 120'000) << "the speed of each call decides where its time goes";
        EXPECT_EQ(set->stand, 0);
    }
    clock.advance(30'000);
    move(46.21, 6.16, 0.3);
    EXPECT_EQ(trip->overall.stand, 30'000);

    calc.resetUser();
    EXPECT_EQ(trip->user.i, 0);
    // 100'000 + 60'000 + 60'000 + 30'000: the reset starts the user set at the present clock time.
    EXPECT_EQ(trip->user.start, 250'000);
    EXPECT_EQ(trip->overall.i, 4);
}

TEST_F(TripCounters, TheDaySetStartsAfreshOnANewUtcDay) {
    // 30 s before midnight UTC.
    clock.clock().setEpochMs(1'700'006'400'000 - 30'000);
    move(46.2, 6.15, 5);
    clock.advance(60'000);
    auto trip = move(46.2, 6.16, 5);
    EXPECT_EQ(trip->day.i, 1);
    // Setting the epoch moves only the calendar; Clock::now() still runs on from 100'000, hence
    // 160'000.
    EXPECT_EQ(trip->day.start, 160'000);
    EXPECT_EQ(trip->overall.i, 2);
}

TEST_F(TripCounters, FollowTheEnableEvents) {
    TripDataEventHandler::instance().disableTripData();
    EXPECT_FALSE(move(46.2, 6.15, 5));
    // Switching back on also leaves the handler enabled when the test ends.
    TripDataEventHandler::instance().enableTripData();
    EXPECT_TRUE(move(46.2, 6.15, 5));
}

TEST_F(TripCounters, AreNotRegisteredAndHaveNoSlot) {
    EXPECT_EQ(CombinedDataHandler().getCombindeData(QStringLiteral("tripdata")), nullptr);
    EXPECT_EQ(SailData::indexOf(QStringLiteral("tripdata")), -1);
    EXPECT_EQ(TripData().displayName(), "TRIPDATA");
}

}  // namespace
}  // namespace ulvar::test
