// Freshness of records by the injected clock, the announcement flags, the BWC
// waypoint rule, and the display list and title rules of the record base.

#include "core/BaseSailData.h"
#include "base/Clock.h"
#include "core/SentenceRecords.h"

#include <gtest/gtest.h>

using namespace ulvar;

namespace {

// Both limits are exclusive. Pre-validity ends at an age of exactly 30,000 ms and validity at
// exactly 60,000 ms, so a record aged 30,000 to 59,999 is valid but no longer pre-valid.
TEST(RecordFreshness, ByAgeSinceArrival) {
    struct Case {
        std::int64_t age;
        bool preValid;
        bool valid;
    };
    for (const Case c :
         {Case{0, true, true}, Case{29'999, true, true}, Case{30'000, false, true},
          Case{59'999, false, true}, Case{60'000, false, false}, Case{600'000, false, false}}) {
        SCOPED_TRACE(c.age);
        ScopedManualClock clock(1'000);
        Dbt rec;
        // Stamped at 1,000 before the clock moves, so the distance advanced is the age: with
        // 29,999 the clock reads 30,999 and the record is still pre-valid.
        rec.setLastTimestamp(static_cast<double>(Clock::now()));
        clock.advance(c.age);
        EXPECT_EQ(rec.isPreValid(), c.preValid);
        EXPECT_EQ(rec.isValid(), c.valid);
    }
}

TEST(RecordFreshness, NeverArrivedAndStampedAtZeroAreNeverFresh) {
    // Starting at 0 keeps the ages tiny. Judged by age alone these records would count as fresh,
    // so the timestamp itself has to rule them out.
    ScopedManualClock clock(0);
    Mtw never;
    EXPECT_FALSE(never.isValid());
    EXPECT_FALSE(never.isPreValid());

    Mtw atZero;
    atZero.setLastTimestamp(0);
    EXPECT_FALSE(atZero.isValid());
    // Age is now 1 ms, far below both limits, yet a stamp of 0 still does not count as an arrival.
    clock.advance(1);
    EXPECT_FALSE(atZero.isValid());
    EXPECT_FALSE(atZero.isPreValid());
}

TEST(RecordFreshness, ArrivalRaisesBothFlagsAndMinusOneLowersThem) {
    ScopedManualClock clock(10);
    Vhw rec;
    rec.setLastTimestamp(10);
    EXPECT_TRUE(rec.isInPreValid());
    EXPECT_TRUE(rec.isInValid());

    // The hub lowers each flag on its own.
    rec.setIsInPreValid(false);
    EXPECT_FALSE(rec.isInPreValid());
    EXPECT_TRUE(rec.isInValid());
    EXPECT_EQ(rec.lastTimestamp(), 10);

    // -1 is the stamp of a record that has not arrived, so it lowers both flags where other stamps
    // raise them.
    rec.setLastTimestamp(-1);
    EXPECT_FALSE(rec.isInPreValid());
    EXPECT_FALSE(rec.isInValid());
    EXPECT_EQ(rec.lastTimestamp(), -1);
}

TEST(BwcFreshness, NeedsAWaypointId) {
    // An empty id and an id without a value must behave the same.
    for (const OptionalText& id : {OptionalText{QString("")}, OptionalText{}}) {
        ScopedManualClock clock(100);
        Bwc rec;
        rec.waypointId = id;
        rec.setLastTimestamp(100);
        // The stamp is stored even though the arrival does not count, so the timestamp alone
        // doesn't tell whether a Bwc is usable.
        EXPECT_EQ(rec.lastTimestamp(), 100);
        EXPECT_FALSE(rec.isValid());
        EXPECT_FALSE(rec.isPreValid());
        // No flags, so the hub never announces its loss of freshness.
        EXPECT_FALSE(rec.isInValid());
        EXPECT_FALSE(rec.isInPreValid());
    }
}

TEST(BwcFreshness, WithAWaypointIdAgesLikeAnyRecord) {
    ScopedManualClock clock(100);
    Bwc rec;
    rec.waypointId = QString("WP1");
    rec.setLastTimestamp(100);
    EXPECT_TRUE(rec.isInValid());
    EXPECT_TRUE(rec.isInPreValid());
    clock.advance(29'999);
    EXPECT_TRUE(rec.isPreValid());
    clock.advance(1);
    EXPECT_FALSE(rec.isPreValid());
    EXPECT_TRUE(rec.isValid());
    // The steps add up to an age of 29,999 + 1 + 30,000 = 60,000 ms, the first age that is no
    // longer valid.
    clock.advance(30'000);
    EXPECT_FALSE(rec.isValid());

    // Losing the id makes it invalid at once, whatever its age.
    rec.setLastTimestamp(static_cast<double>(Clock::now()));
    // Stamped just above, so the age is 0. isValid looks at the id on every call and not only on
    // arrival.
    rec.waypointId = QString("");
    EXPECT_FALSE(rec.isValid());
}

TEST(BwcFreshness, ArrivalNeverLowersTheFlags) {
    ScopedManualClock clock(100);
    Bwc rec;
    rec.waypointId = QString("WP1");
    rec.setLastTimestamp(100);
    rec.waypointId = QString("");
    rec.setLastTimestamp(200);
    EXPECT_TRUE(rec.isInValid());
    EXPECT_TRUE(rec.isInPreValid());
    // With an empty id even -1 leaves the flags raised, unlike the Vhw above. Code that needs them
    // down must lower them separately.
    rec.setLastTimestamp(-1);
    EXPECT_TRUE(rec.isInValid());
    EXPECT_TRUE(rec.isInPreValid());
}

// A record class that gives no title, one field without a display entry and one
// entry without an order.
class SampleTrip final : public BaseSailData {
  public:
    QString className() const override { return QStringLiteral("SampleTrip"); }
    const FieldTable& fieldTable() const override {
        // Built once on the first call and shared by all instances. That works because the entries
        // refer to members of the class, not of one object, and it keeps the returned reference
        // valid.
        static const FieldTable t({
            recordField("alpha", &SampleTrip::alpha, QString("Alpha"), std::nullopt),
            recordField("beta", &SampleTrip::beta, "Beta", 3),
            recordField("hidden", &SampleTrip::hidden),
            recordField("gamma", &SampleTrip::gamma, "Gamma", 1),
        });
        return t;
    }
    std::shared_ptr<BaseSailData> create() const override { return std::make_shared<SampleTrip>(); }

    double alpha = 0;
    double beta = 0;
    double hidden = 0;
    // A unit field needs an object from the start, because callers read through the pointer.
    std::shared_ptr<Speed> gamma = std::make_shared<Speed>();
};

TEST(RecordBase, TitleAndKeyComeFromTheClassName) {
    SampleTrip rec;
    // The title falls back to the class name in upper case, while the key is the same name in
    // lower case.
    EXPECT_EQ(rec.displayName(), "SAMPLETRIP");
    EXPECT_EQ(rec.key(), "sampletrip");
    EXPECT_EQ(Rotnmea().key(), "rotnmea");
}

TEST(RecordBase, DisplayListSortsUnorderedLastAndLeavesOutFieldsWithoutEntry) {
    SampleTrip rec;
    // The property list keeps the order of the table and includes hidden, unlike the display list
    // below.
    EXPECT_EQ(rec.ownProperties(), (QStringList{"alpha", "beta", "hidden", "gamma"}));
    // Sorting by order puts gamma (1) before beta (3). alpha comes first in the table but has no
    // order, so it gets NO_DISPLAY_ORDER and moves to the end.
    const std::vector<DisplayItem> expected = {
        {"gamma", "Gamma", 1}, {"beta", "Beta", 3}, {"alpha", "Alpha", NO_DISPLAY_ORDER}};
    EXPECT_EQ(rec.displayNames(), expected);
    // Still reachable by name.
    EXPECT_TRUE(rec.hasField("hidden"));
}

}  // namespace
