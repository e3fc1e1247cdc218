/*
 * Feeds clock times from sentences to a TimestampCalculator and checks the full UTC timestamps it
 * returns, with -1 meaning that no new time was accepted. The calculator keeps state: each call is
 * judged against the last accepted time, so the order of calls inside a test is part of what it
 * checks. Times without a date take the device date or the date of the last accepted ZDA, and
 * large steps back are read as midnight or as a wrong hour. LogCapture shows which of those two
 * corrections was made.
 */
#include "nmea/TimestampCalculator.h"

#include "base/Clock.h"

#include "NmeaMessageTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// 2014-06-29 00:00:00 UTC.
constexpr std::int64_t DAY = 1'404'000'000'000 - 1'404'000'000'000 % TimestampCalculator::DAY_MS;
constexpr std::int64_t ONE_DAY = TimestampCalculator::DAY_MS;

// Epoch milliseconds of a UTC clock time: at(10, 15, 30) is DAY + 36,930,000. It must stay
// constexpr, because Step::expected is a double filled inside braces, and an integer may only be
// narrowed there if it is a constant that fits exactly.
constexpr std::int64_t at(int h, int m, int s, std::int64_t day = DAY) {
    return day + (h * 3600 + m * 60 + s) * 1000LL;
}

struct Step {
    int h, m, s;
    double expected;  // -1: no new time
};

// Qt::UTC makes the date and time fields read as UTC, so the results don't depend on the time zone
// of the machine.
QDateTime zdaDate(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

}  // namespace

// Runs each sequence on a fresh calculator whose device time is 07:00 on DAY; that hour shows up
// in no result, just the date does.
TEST(TimestampCalculator, SequencesWithoutDate) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* log;  // a line the last step writes, or nullptr
    };
    // The cases lie close to the limits. After 12:00:30, a step to 00:00:00 is 43,230 s back and
    // counts as midnight, while 00:00:30 is exactly 43,200 s back and counts as a wrong hour. With
    // the hour put right, 11:30:01 after 12:30:00 becomes 12:30:01, but 11:30:00 becomes the time
    // already held and gives -1.
    const std::vector<Case> cases{
        {"first time takes the device date", {{10, 15, 30, at(10, 15, 30)}}, nullptr},
        {"same time twice", {{10, 0, 0, at(10, 0, 0)}, {10, 0, 0, -1}}, nullptr},
        {"small step back", {{12, 0, 5, at(12, 0, 5)}, {12, 0, 0, -1}}, nullptr},
        {"15 s back within the hour",
         {{12, 0, 30, at(12, 0, 30)}, {12, 0, 15, at(12, 0, 15)}},
         nullptr},
        {"midnight",
         {{23, 59, 59, at(23, 59, 59)}, {0, 0, 1, at(0, 0, 1, DAY + ONE_DAY)}},
         "Day correction "},
        {"hour repaired",
         {{12, 30, 0, at(12, 30, 0)}, {11, 30, 1, at(12, 30, 1)}},
         "hour jumped: "},
        {"hour repaired to the same time",
         {{12, 30, 0, at(12, 30, 0)}, {11, 30, 0, -1}},
         "hour jumped: "},
        {"15:00 then 14:00", {{15, 0, 0, at(15, 0, 0)}, {14, 0, 0, -1}}, "hour jumped: "},
        // Forty minutes back is no midnight: taken as it comes, on the same day.
        {"15:00 then 14:20", {{15, 0, 0, at(15, 0, 0)}, {14, 20, 0, at(14, 20, 0)}}, nullptr},
        {"just over half a day back",
         {{12, 0, 30, at(12, 0, 30)}, {0, 0, 0, at(0, 0, 0, DAY + ONE_DAY)}},
         "Day correction "},
        {"exactly half a day back", {{12, 0, 30, at(12, 0, 30)}, {0, 0, 30, -1}}, "hour jumped: "},
        {"half a day back, minutes apart",
         {{12, 10, 0, at(12, 10, 0)}, {0, 10, 0, -1}},
         "hour jumped: "},
        {"twelve hours back is not midnight",
         {{12, 20, 0, at(12, 20, 0)}, {0, 20, 30, at(0, 20, 30)}},
         nullptr},
        {"date persists after a roll-over",
         {{23, 59, 59, at(23, 59, 59)},
          {0, 0, 1, at(0, 0, 1, DAY + ONE_DAY)},
          {0, 0, 2, at(0, 0, 2, DAY + ONE_DAY)}},
         nullptr},
    };
    for (const Case& c : cases) {
        LogCapture log;
        TimestampCalculator calc(at(7, 0, 0));
        // NaN equals nothing, so a case in which no step is accepted would fail the comparison
        // after the loop. Every case needs at least one accepted step.
        double lastAccepted = std::nan("");
        for (const Step& s : c.steps) {
            // Cleared before each step so that the check below sees the last step alone. In the
            // persisting date case the midnight line comes from the second step and must not
            // count.
            log.lines.clear();
            const double got = calc.dateFromNmeaTimestamp(s.h, s.m, s.s);
            EXPECT_EQ(got, s.expected) << c.name << " at " << s.h << ":" << s.m << ":" << s.s;
            if (got != -1) lastAccepted = got;
        }
        // A step answered with -1 must leave the stored time as it was.
        EXPECT_EQ(calc.actualTimestamp(), lastAccepted) << c.name;
        if (c.log) {
            EXPECT_EQ(log.count(c.log), 1) << c.name;
        } else {
            EXPECT_TRUE(log.lines.isEmpty()) << c.name;
        }
    }
}

TEST(TimestampCalculator, LogLinesCarryBothTimesAsUtcText) {
    LogCapture log;
    TimestampCalculator calc(at(7, 0, 0));
    calc.dateFromNmeaTimestamp(12, 30, 0);
    calc.dateFromNmeaTimestamp(11, 30, 1);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith("[INFO] "));
    // The time as received, then the last accepted one.
    EXPECT_TRUE(
        log.lines[0].endsWith("hour jumped: 2014-06-29T11:30:01.000Z||2014-06-29T12:30:00.000Z"))
        << log.lines[0].toStdString();
    // Without this the hour line would still be there and the size check below would find two
    // lines.
    log.lines.clear();
    calc.dateFromNmeaTimestamp(23, 59, 59);
    // The received time is printed with the day already added, 2014-06-30, whereas the hour line
    // above shows 11:30:01 as it was before the repair.
    calc.dateFromNmeaTimestamp(0, 0, 1);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(
        log.lines[0].endsWith("Day correction 2014-06-30T00:00:01.000Z||2014-06-29T23:59:59.000Z"))
        << log.lines[0].toStdString();
}

TEST(TimestampCalculator, ZdaSuppliesTheDate) {
    TimestampCalculator calc(at(7, 0, 0));
    EXPECT_EQ(calc.dateFromNmeaTimestamp(23, 59, 59), at(23, 59, 59));
    // A ZDA dated the next day: its own date and time, no day added on top.
    const std::int64_t next = DAY + ONE_DAY;
    EXPECT_EQ(calc.dateFromNmeaTimestamp(0, 0, 5, zdaDate(at(0, 0, 5, next))), at(0, 0, 5, next));
    // Later sentences without a date fall on that date.
    EXPECT_EQ(calc.dateFromNmeaTimestamp(0, 0, 6), at(0, 0, 6, next));

    // A ZDA of another year moves everything there.
    const std::int64_t y2002 = 1'025'740'800'000;  // 2002-07-04 00:00:00 UTC
    // July 2002 lies far more than a day before the ZDA accepted above, so the expected answer is
    // -1 and the date doesn't move.
    EXPECT_EQ(calc.dateFromNmeaTimestamp(20, 15, 30, zdaDate(at(20, 15, 30, y2002))), -1)
        << "a ZDA years back is refused by the guard";
}

TEST(TimestampCalculator, ZdaGuard) {
    TimestampCalculator calc(at(7, 0, 0));
    const std::int64_t zda = at(12, 0, 0);
    EXPECT_EQ(calc.dateFromNmeaTimestamp(12, 0, 0, zdaDate(zda)), zda);
    // Less than a day before the last ZDA passes the guard; the usual rules follow.
    EXPECT_EQ(calc.dateFromNmeaTimestamp(11, 20, 0, zdaDate(at(11, 20, 0))), at(11, 20, 0));
    // A day or more before it is refused and changes nothing.
    EXPECT_EQ(calc.dateFromNmeaTimestamp(12, 0, 0, zdaDate(at(11, 20, 0) - ONE_DAY)), -1);
    EXPECT_EQ(calc.actualTimestamp(), at(11, 20, 0));
    // Landing on DAY shows that the refused ZDA did not move the date. The step itself is 19 min
    // 50 s back and is taken as it comes.
    EXPECT_EQ(calc.dateFromNmeaTimestamp(11, 0, 10), at(11, 0, 10));
    // A ZDA whose date is not a valid calendar date changes nothing either.
    EXPECT_EQ(calc.dateFromNmeaTimestamp(23, 0, 0, QDateTime()), -1);
    EXPECT_EQ(calc.actualTimestamp(), at(11, 0, 10));
    // The date keeps the time of day of the last accepted time; it is not cut to midnight.
    EXPECT_EQ(calc.actualDate(), at(11, 0, 10));
}

// The clock is set before the calculator is built, so the test holds whether the clock is read at
// construction or at the first sentence.
TEST(TimestampCalculator, DefaultDateComesFromTheInstalledClock) {
    ScopedManualClock clock;
    clock.clock().setEpochMs(at(7, 0, 0));
    TimestampCalculator calc;
    EXPECT_EQ(calc.dateFromNmeaTimestamp(10, 15, 30), at(10, 15, 30));
}

TEST(TimestampCalculator, TimeBearingKeys) {
    for (const char* key : {"gga", "gll", "rmc", "zda", "zlz"})
        EXPECT_TRUE(TimestampCalculator::isKeyHasTimestamp(key)) << key;
    for (const char* key : {"vtg", "bwc", "mwv", "positionandspeed", "vdm", ""})
        EXPECT_FALSE(TimestampCalculator::isKeyHasTimestamp(key)) << key;
}
