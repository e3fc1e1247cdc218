/*
 * Checks the read side of the hub: LiveData turns the records the hub holds into readings in the
 * user's unit and judges their age. A field is looked up once by key and name, and the reference
 * is then used for any number of readings. Listeners join through LiveData too, each in a fixed
 * place held by a Subscription. The tests store records straight into a real ParserNotifier and
 * move a manual clock, so ages are exact to the millisecond.
 */
#include "hub/LiveData.h"

#include "base/Clock.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "support/HubFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// The members depend on each other from top to bottom: the clock is in place before anything takes
// a time, the hub needs its services, and LiveData needs the hub.
class LiveDataTest : public ::testing::Test {
  protected:
    // UnitHandler is one instance for the whole program, so a speed unit left at km/h would reach
    // the tests that follow.
    void TearDown() override { UnitHandler::instance().setSpeed(Speed::KTS); }

    // A record stored now through the hub.
    template <class R>
    std::shared_ptr<R> store(RecordKey key) {
        // The hub keeps this same object, so a value set through the returned pointer after the
        // store is what a later reading sees.
        auto r = std::make_shared<R>();
        hub.updateListeners(key, r);
        return r;
    }

    ScopedManualClock clock{1000};
    Journal journal;
    HubServices services;
    ParserNotifier hub{services, Statuses::instance()};
    LiveData live{hub};
};

TEST_F(LiveDataTest, AListenerHoldsItsPlaceForAsLongAsItsSubscription) {
    RecordingListener instruments(journal, "instruments");
    RecordingListener minMax(journal, "minmax");
    RecordingListener other(journal, "other");
    // Subscribed in any order, heard in the hub's fixed order.
    Subscription a = live.listen(ParserNotifier::ListenerSlot::InstrumentHandler, instruments);
    Subscription b = live.listen(ParserNotifier::ListenerSlot::MinMaxHandler, minMax);
    EXPECT_TRUE(a && b);
    // The failed attempt gives an empty subscription and must not disturb the present holder, as
    // the next journal check shows.
    EXPECT_FALSE(live.listen(ParserNotifier::ListenerSlot::MinMaxHandler, other))
        << "a taken place stays taken";
    store<Mtw>(RecordKey::mtw);
    EXPECT_EQ(journal.take(), (QStringList{"minmax:changed:mtw", "instruments:changed:mtw"}));

    {
        // Moving hands over the place and leaves b empty, so the place is released once, at the
        // end of this block.
        Subscription moved = std::move(b);
        EXPECT_FALSE(b);
    }  // the owner goes: the place is free again
    store<Mtw>(RecordKey::mtw);
    EXPECT_EQ(journal.take(), QStringList{"instruments:changed:mtw"});
    Subscription c = live.listen(ParserNotifier::ListenerSlot::MinMaxHandler, other);
    EXPECT_TRUE(c);
    // The reset announces every key as invalid. The listener that has just left hears nothing, and
    // the new holder of the other place hears it once.
    a.reset();
    hub.reset();
    EXPECT_EQ(journal.count("instruments:invalid:mtw"), 0);
    EXPECT_EQ(journal.count("other:invalid:mtw"), 1);
}

TEST_F(LiveDataTest, ReadingsAreInTheUsersUnitAndMissingValuesAreNone) {
    const auto speed = LiveData::field(RecordKey::vhw, QStringLiteral("waterSpeed"));
    const auto rudder = LiveData::field(RecordKey::rsa, QStringLiteral("rudderSensorStarboard"));
    const auto percent = LiveData::field(RecordKey::performance, QStringLiteral("performance"));
    ASSERT_TRUE(speed && rudder && percent);
    EXPECT_EQ(speed->key(), RecordKey::vhw);
    EXPECT_FALSE(live.reading(*speed)) << "never arrived";

    auto vhw = store<Vhw>(RecordKey::vhw);
    vhw->waterSpeed->setValue(5);
    UnitHandler::instance().setSpeed(Speed::KMH);
    ASSERT_TRUE(live.reading(*speed));
    // 5 knots * 1.852 = 9.26 km/h. The unit was changed after the value was set, so the conversion
    // happens on reading.
    EXPECT_NEAR(*live.reading(*speed), 9.26, 1e-9);

    struct Case {
        double raw;
        bool hasReading;
    };
    // Zero and negative numbers are real readings; only the marker and NaN count as missing.
    for (const Case c : {Case{Unit::INVALID_VALUE, false}, Case{std::nan(""), false}, Case{0, true},
                         Case{-3.5, true}}) {
        vhw->waterSpeed->setValue(c.raw);
        EXPECT_EQ(live.reading(*speed).has_value(), c.hasReading) << c.raw;
    }
    auto rsa = store<Rsa>(RecordKey::rsa);
    // This field is a plain number without a unit object, and the same missing marker applies to
    // it.
    rsa->rudderSensorStarboard = Unit::INVALID_VALUE;
    EXPECT_FALSE(live.reading(*rudder));
    rsa->rudderSensorStarboard = -12;
    EXPECT_EQ(live.reading(*rudder), -12);
    auto perf = store<Performance>(RecordKey::performance);
    // What counts as missing depends on the kind of value: -3.5 was a valid speed above, while -1
    // is no percentage.
    perf->performance->setValue(-1);  // the percent kind's missing marker
    EXPECT_FALSE(live.reading(*percent));
    perf->performance->setValue(87);
    EXPECT_EQ(live.reading(*percent), 87);
}

TEST_F(LiveDataTest, FreshThenStaleThenInvalidAndNoReadingOnceInvalid) {
    const auto depth = LiveData::field(RecordKey::dbt, QStringLiteral("waterDepth"));
    ASSERT_TRUE(depth);
    EXPECT_EQ(live.freshness(RecordKey::dbt), Freshness::Invalid);
    auto dbt = store<Dbt>(RecordKey::dbt);
    dbt->waterDepth->setValue(12);
    EXPECT_EQ(live.freshness(RecordKey::dbt), Freshness::Fresh);
    // The record arrived at 1000. At an age of 29999 ms it is fresh, at exactly 30000 stale, and
    // at 60000 invalid, so each limit already belongs to the later state.
    clock.advance(29'999);
    EXPECT_EQ(live.freshness(RecordKey::dbt), Freshness::Fresh);
    clock.advance(1);
    EXPECT_EQ(live.freshness(RecordKey::dbt), Freshness::Stale);
    EXPECT_EQ(live.reading(*depth), 12) << "a stale record still reads";
    clock.advance(30'000);
    EXPECT_EQ(live.freshness(RecordKey::dbt), Freshness::Invalid);
    EXPECT_FALSE(live.reading(*depth)) << "nothing frozen that looks current";
}

TEST_F(LiveDataTest, AFieldIsLookedUpOnceAndReadsWhateverRecordTheHubHoldsNow) {
    // An unknown name and a field that holds text both give no reference, so a caller has to test
    // the result before reading.
    EXPECT_FALSE(LiveData::field(RecordKey::dbt, QStringLiteral("noSuchField")));
    EXPECT_FALSE(LiveData::field(RecordKey::bwc, QStringLiteral("waypointId"))) << "text";
    const auto depth = LiveData::field(RecordKey::dbt, QStringLiteral("waterDepth"));
    ASSERT_TRUE(depth);
    store<Dbt>(RecordKey::dbt)->waterDepth->setValue(7);
    EXPECT_EQ(live.reading(*depth), 7);
    hub.reset();  // a fresh aggregate: the same reference, another record
    // The reference names a key and a field, not a record object, so it stays usable across the
    // reset and finds the next record.
    EXPECT_FALSE(live.reading(*depth));
    store<Dbt>(RecordKey::dbt)->waterDepth->setValue(9);
    EXPECT_EQ(live.reading(*depth), 9);
    // The manual clock has not moved, so the latest store still carries the starting time.
    EXPECT_EQ(live.dataTime(), 1000);
}

}  // namespace
