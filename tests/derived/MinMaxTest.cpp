/*
 * Tests the min/max marks, first as single MinMax objects and then through MinMaxHandler. The
 * handler keeps one tracker entry for each predefined "record.field" key and also updates the
 * copies owned by registered instruments. Most tests stamp a record with the manual clock and pass
 * it straight to updateMinMax, then compare the tracker with the fake instruments. The unit tests
 * check that announcing a unit clears the marks of that kind and no others.
 */
#include "base/Clock.h"
#include "core/DerivedRecords.h"
#include "core/RecordRegistry.h"
#include "core/SentenceRecords.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "derived/MinMaxHandler.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "hub/SailData.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

namespace ulvar::test {
namespace {

// An instrument that shows min/max marks for some keys.
class FakeInstrument final : public IMinMaxOwner {
  public:
    // Every mark gets this instrument as its owner, so widening a mark calls minMaxChanged here.
    // The marks hold its address, so it must stay in place while they are used.
    explicit FakeInstrument(const QStringList& keys) {
        for (const QString& k : keys)
            vars[k] = std::make_shared<MinMax>(MinMax::UNSET, MinMax::UNSET, this);
    }
    void minMaxChanged() override {
        // Counts before throwing, so a failing instrument still records that it was told.
        ++changed;
        if (throwOnChange) throw std::runtime_error("redraw failed");
    }
    MinMaxVars* minMaxVars() override { return &vars; }
    const MinMax& of(const QString& key) { return *vars.at(key); }

    MinMaxVars vars;
    int changed = 0;
    bool throwOnChange = false;
};

// An object that keeps no min/max map.
class NoMarks final : public IMinMaxOwner {
  public:
    void minMaxChanged() override {}
    MinMaxVars* minMaxVars() override { return nullptr; }
};

class MinMaxTracking : public ::testing::Test {
  protected:
    void SetUp() override {
        handler_ = std::make_unique<MinMaxHandler>(live, UnitHandler::instance());
    }
    void TearDown() override {
        // The test's instruments are gone by now: drop them before announcing.
        handler_.reset();
        // UnitHandler is shared by the whole process; a test that chose another speed unit would
        // otherwise change the numbers of the next one.
        UnitHandler::instance().setSpeed(Speed::KTS);
    }
    MinMaxHandler& handler() { return *handler_; }

    // An MTW record that has arrived with `celsius`.
    void temperature(double celsius) {
        mtw->temperature->setValue(celsius);
        // The timestamp marks the record as arrived. Without it the handler would ignore the
        // value.
        mtw->setLastTimestamp(static_cast<double>(Clock::now()));
        handler().updateMinMax(RecordKey::mtw, mtw.get());
    }
    // For tracked keys only: the entry is dereferenced without a check.
    const MinMax& tracker(const QString& key) { return handler().entry(key)->minMax; }

    ScopedManualClock clock{100'000};
    HubServices services;
    ParserNotifier hub{services, Statuses::instance()};
    LiveData live{hub};
    std::unique_ptr<MinMaxHandler> handler_;
    std::shared_ptr<Mtw> mtw = std::make_shared<Mtw>();
};

// The return value says whether a bound moved, while the owner is told on every call. Of the
// values 5, 5, 3, 8 and 4, three move a bound, yet the owner counts five.
TEST(MinMaxEntry, WidensAndTellsItsOwnerEveryTime) {
    FakeInstrument owner({"mtw.temperature"});
    MinMax& m = *owner.vars["mtw.temperature"];
    EXPECT_TRUE(m.reseted);
    EXPECT_TRUE(m.setMinMaxLimit(5));
    EXPECT_FALSE(m.setMinMaxLimit(5)) << "equal moves nothing";
    EXPECT_TRUE(m.setMinMaxLimit(3));
    EXPECT_TRUE(m.setMinMaxLimit(8));
    EXPECT_FALSE(m.setMinMaxLimit(4));
    EXPECT_EQ(m.min, 3);
    EXPECT_EQ(m.max, 8);
    EXPECT_EQ(owner.changed, 5);
}

TEST(MinMaxEntry, NotANumberNeverBecomesMinOrMaxButCountsAsAMoveWhileUnset) {
    MinMax m;
    // The first value counts as a move and ends the reset state even though it is not a number, so
    // both bounds stay unset and a later 2 can still fill them.
    EXPECT_TRUE(m.setMinMaxLimit(std::nan("")));
    EXPECT_FALSE(m.reseted);
    EXPECT_TRUE(std::isnan(m.min));
    EXPECT_TRUE(std::isnan(m.max));
    m.setMinMaxLimit(2);
    EXPECT_FALSE(m.setMinMaxLimit(std::nan("")));
    EXPECT_EQ(m.min, 2);
}

TEST(MinMaxEntry, ResetClearsOnlyItsOwnKind) {
    MinMax speed(1, 2, nullptr, UnitKind::Speed);
    // Set by hand so that the check after the matching reset proves the flag was raised again.
    speed.reseted = false;
    speed.reset(UnitKind::WindSpeed);
    EXPECT_EQ(speed.max, 2);
    speed.reset(UnitKind::Speed);
    EXPECT_TRUE(std::isnan(speed.max));
    EXPECT_TRUE(speed.reseted);
    MinMax plain(1, 2);
    plain.reset(std::nullopt);  // no kind matches no kind
    EXPECT_TRUE(std::isnan(plain.min));
}

TEST_F(MinMaxTracking, TheTableHoldsTheFieldKindsOfTheRecords) {
    ASSERT_EQ(handler().listeners().size(), 24u);
    EXPECT_EQ(tracker("waterdepth.waterDepth").unitClass(), UnitKind::Depth);
    EXPECT_EQ(tracker("truewindc.windDirection").unitClass(), UnitKind::WindDirection);
    EXPECT_EQ(tracker("mda.barometricPressure").unitClass(), UnitKind::Pressure);
    EXPECT_EQ(tracker("setanddrift.angleset").unitClass(), UnitKind::Direction);
    // A rudder angle is a plain number without a unit kind, so no announced unit matches it.
    EXPECT_EQ(tracker("rsa.rudderSensorStarboard").unitClass(), std::nullopt);
    for (const auto& e : handler().listeners()) {
        EXPECT_TRUE(std::isnan(e.minMax.min)) << e.minMaxKey.toStdString();
        EXPECT_TRUE(e.minMax.reseted);
    }
}

TEST_F(MinMaxTracking, ValuesWidenTheTrackerAndEveryRegisteredCopy) {
    FakeInstrument a({"mtw.temperature"});
    FakeInstrument b({"mtw.temperature", "mda.airTemp"});
    handler().addListener(&a);
    handler().addListener(&b);
    // The order matters: 5 sets both bounds, 3 lowers the minimum and 8 raises the maximum, so
    // each bound has to move on its own.
    for (double v : {5.0, 3.0, 8.0}) temperature(v);
    for (const MinMax* m :
         {&tracker("mtw.temperature"), &a.of("mtw.temperature"), &b.of("mtw.temperature")}) {
        EXPECT_EQ(m->min, 3);
        EXPECT_EQ(m->max, 8);
        EXPECT_FALSE(m->reseted);
    }
    EXPECT_TRUE(std::isnan(b.of("mda.airTemp").max));
}

TEST_F(MinMaxTracking, AnInstrumentIsToldOnceByItsCopyAndOnceMoreWhenItMoved) {
    FakeInstrument a({"mtw.temperature"});
    handler().addListener(&a);
    temperature(5);
    // Two calls for one value: the copy tells its owner when it takes the 5, and the handler tells
    // the instrument again because the copy moved.
    EXPECT_EQ(a.changed, 2);
    temperature(5);
    EXPECT_EQ(a.changed, 3) << "an equal value moves nothing: told once, by its own copy";
}

TEST_F(MinMaxTracking, ValuesAreTakenInTheUsersUnit) {
    auto ps = std::make_shared<PositionAndSpeed>();
    ps->sog->setValue(5);
    ps->setLastTimestamp(static_cast<double>(Clock::now()));
    UnitHandler::instance().setSpeed(Speed::KMH);
    handler().updateMinMax(RecordKey::positionandspeed, ps.get());
    // The field holds 5 knots, and 5 x 1.852 = 9.26 km/h. The mark keeps the converted number,
    // which is why marks are cleared when their unit changes.
    EXPECT_NEAR(tracker("positionandspeed.sog").max, 9.26, 1e-9);
}

TEST_F(MinMaxTracking, ALateInstrumentStartsFromTheWholeRun) {
    temperature(12);
    temperature(18);
    FakeInstrument late({"mtw.temperature"});
    // Registration copies the tracker's bounds and unit kind into the instrument's own mark, so
    // values that came before it are not lost. The reset flag is not copied.
    handler().addListener(&late);
    EXPECT_EQ(late.of("mtw.temperature").min, 12);
    EXPECT_EQ(late.of("mtw.temperature").max, 18);
    EXPECT_EQ(late.of("mtw.temperature").unitClass(), UnitKind::Temperature);
    EXPECT_TRUE(late.of("mtw.temperature").reseted) << "left as the instrument had it";
}

TEST_F(MinMaxTracking, RegistrationIsOncePerInstrumentAndOnlyForTrackedKeys) {
    // Only the first key is tracked. The others are an unknown field, a key without a field, one
    // with too many parts, and a real-looking key that is absent from the table.
    FakeInstrument a({"mtw.temperature", "mtw.other", "mtw", "a.b.c", "rmc.gpsSog"});
    handler().addListener(&a);
    handler().addListener(&a);
    EXPECT_EQ(handler().entry("mtw.temperature")->instruments.size(), 1u);
    // Neither a null pointer nor an owner without a map may disturb the registration or the update
    // that follows.
    handler().addListener(nullptr);
    NoMarks none;
    handler().addListener(&none);
    temperature(7);
    EXPECT_EQ(a.of("mtw.temperature").max, 7);
    EXPECT_TRUE(std::isnan(a.of("mtw.other").max));
    EXPECT_TRUE(std::isnan(a.of("rmc.gpsSog").max));
}

TEST_F(MinMaxTracking, AnUnregisteredInstrumentIsLeftAlone) {
    FakeInstrument a({"mtw.temperature"});
    handler().addListener(&a);
    temperature(7);
    handler().removeListener(&a);
    // The tracker goes on to 9 while the instrument's copy stays at 7, so removal ends the updates
    // but erases nothing.
    temperature(9);
    EXPECT_EQ(a.of("mtw.temperature").max, 7);
    EXPECT_EQ(tracker("mtw.temperature").max, 9);
}

TEST_F(MinMaxTracking, AFailingInstrumentDoesNotStopTheOthers) {
    FakeInstrument bad({"mtw.temperature"});
    bad.throwOnChange = true;
    FakeInstrument good({"mtw.temperature"});
    // The throwing instrument is registered first, so a walk in registration order meets its
    // exception before it reaches the good one.
    handler().addListener(&bad);
    handler().addListener(&good);
    temperature(7);
    EXPECT_EQ(good.of("mtw.temperature").max, 7);
    // The same must hold for a unit announcement: the good copy is cleared although the other
    // instrument throws again.
    UnitHandler::instance().setTemperature(Temperature::CELSIUS);
    EXPECT_TRUE(std::isnan(good.of("mtw.temperature").max));
}

// A missing marker is no reading, and a record that never arrived holds only
// initial values, so neither may become a minimum or maximum.
TEST_F(MinMaxTracking, MissingReadingsAndNeverArrivedRecordsAreNotTaken) {
    // This record carries a timestamp, so only the missing marker can be the reason for refusing
    // it. The next case is the reverse: a valid 20 without a timestamp.
    temperature(Unit::INVALID_VALUE);
    EXPECT_TRUE(std::isnan(tracker("mtw.temperature").max));
    EXPECT_TRUE(tracker("mtw.temperature").reseted);

    auto neverArrived = std::make_shared<Mtw>();
    neverArrived->temperature->setValue(20);
    handler().updateMinMax(RecordKey::mtw, neverArrived.get());
    EXPECT_TRUE(std::isnan(tracker("mtw.temperature").max));

    // The page replay hands over every key of a fresh aggregate.
    hub.reset();
    for (RecordKey key : ALL_RECORD_KEYS) handler().sailDataChanged(key);
    for (const auto& e : handler().listeners())
        EXPECT_TRUE(e.minMax.reseted) << e.minMaxKey.toStdString();
}

TEST_F(MinMaxTracking, InvalidationAndAFreshAggregateLeaveTheTrackerAlone) {
    temperature(7);
    handler().sailDataInvalidated(RecordKey::mtw);
    handler().sailDataPreInvalidated(RecordKey::mtw);
    // The fresh aggregate has no arrived temperature. The tracker covers the whole run and keeps
    // its 7.
    hub.reset();
    handler().sailDataChanged(RecordKey::mtw);
    EXPECT_EQ(tracker("mtw.temperature").max, 7);
}

// Fills every tracked field with 1, announces one unit kind, and reports the
// keys that were cleared.
struct UnitChangeCase {
    const char* name;
    std::function<void()> announce;
    // Compared as an exact set, so a key cleared by mistake fails the test just as a forgotten one
    // does.
    std::set<QString> cleared;
};

class UnitChange : public MinMaxTracking, public ::testing::WithParamInterface<UnitChangeCase> {};

// Each tracked key first receives a 1, so afterwards a maximum that is not a number can only mean
// that the announcement cleared it.
TEST_P(UnitChange, ClearsExactlyTheKeysOfTheAnnouncedKind) {
    std::vector<std::shared_ptr<BaseSailData>> records;
    for (const QString& key : MinMaxHandler::predefKeys()) {
        const QStringList parts = key.split('.');
        auto r = RecordRegistry::create(parts[0]);
        ASSERT_TRUE(r) << key.toStdString();
        // Fields with a unit are set through their unit object; a field that is a plain number has
        // none and goes through setField.
        if (auto u = r->unitField(parts[1])) {
            u->setValue(1);
        } else {
            ASSERT_TRUE(r->setField(parts[1], FieldValue(1.0))) << key.toStdString();
        }
        r->setLastTimestamp(static_cast<double>(Clock::now()));
        handler().updateMinMax(*recordKeyOf(parts[0]), r.get());
        records.push_back(r);
    }
    FakeInstrument a({"positionandspeed.sog", "mtw.temperature"});
    handler().addListener(&a);
    // Taken after registration, so that only calls caused by the announcement are counted.
    const int before = a.changed;
    int reannounced = 0;
    // The handler sends the unit change on to its own listeners, and this counts how often it does
    // so.
    handler().addEventListener(UnitChangedEvent::CHANGE, [&](Event&) { ++reannounced; });

    GetParam().announce();

    std::set<QString> cleared;
    for (const auto& e : handler().listeners()) {
        if (std::isnan(e.minMax.max)) cleared.insert(e.minMaxKey);
    }
    EXPECT_EQ(cleared, GetParam().cleared);
    // Every announcement tells each registered instrument once per key.
    EXPECT_GE(a.changed - before, 2 * reannounced);
    EXPECT_GE(reannounced, 1);
}

// Kinds must match exactly. A new Direction clears mwd.windDirection but not
// truewindc.windDirection, whose kind is WindDirection, and Speed leaves the WindSpeed marks
// alone. No tracked field is a distance, so that case clears nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnitChange,
    ::testing::Values(
        UnitChangeCase{
            "Speed",
            [] { UnitHandler::instance().setSpeed(Speed::MS); },
            {"vhw.waterSpeed", "vmg.waypoint", "vmg.wind", "vmgwind.wind", "vmgwaypoint.waypoint",
             "setanddrift.drift", "positionandspeed.sog", "performance.polarSpeed"}},
        UnitChangeCase{"WindSpeed",
                       [] {
                           UnitHandler::instance().setWindSpeed(WindSpeed::KMH);
                           // Ends on knots, because TearDown restores the speed unit but not the
                           // wind speed unit.
                           UnitHandler::instance().setWindSpeed(WindSpeed::KTS);
                       },
                       {"truewindc.windSpeed", "apparentwind.windSpeed", "mda.windSpeed",
                        "mwd.windSpeed", "vwr.windSpeed", "vwt.windSpeed"}},
        UnitChangeCase{"Depth",
                       [] { UnitHandler::instance().setDepth(Depth::METER); },
                       {"waterdepth.waterDepth", "waterdepth.waterDepthWithOffset"}},
        UnitChangeCase{"Temperature",
                       [] { UnitHandler::instance().setTemperature(Temperature::CELSIUS); },
                       {"mda.airTemp", "mtw.temperature"}},
        UnitChangeCase{"Direction",
                       [] { UnitHandler::instance().setDirection(Direction::MAGNETIC); },
                       {"mwd.windDirection", "setanddrift.angleset"}},
        UnitChangeCase{"Distance", [] { UnitHandler::instance().setDistance(Distance::NM); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MinMaxTracking, ADistanceChoiceTellsEachInstrumentOncePerAnnouncementAndKey) {
    FakeInstrument a({"positionandspeed.sog", "mtw.temperature"});
    handler().addListener(&a);
    UnitHandler::instance().setDistance(Distance::NM);  // AnchorDistance, Distance, SmallDistance
    // One choice makes three announcements, and each tells the instrument once for both of its
    // keys: 3 x 2 = 6. The instrument is told even though no mark is cleared.
    EXPECT_EQ(a.changed, 3 * 2);
}

}  // namespace
}  // namespace ulvar::test
