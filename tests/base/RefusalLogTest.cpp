/*
 * Checks how refused input becomes log lines: which bytes are escaped, where the text is cut, and
 * how repeats within a period are counted instead of written. The second test collects the lines
 * in a local list through a sink and steps a manual clock across the end of the period.
 */
#include "base/RefusalLog.h"

#include "base/Clock.h"
#include "base/SystemLogger.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>

using namespace ulvar;

namespace {

TEST(RefusalLog, PrefixIsShortAndPrintable) {
    const struct {
        std::string bytes;
        QString expected;
    } cases[] = {
        {"$IIMTW,+14.5,C*3A", "$IIMTW,+14.5,C*3A"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there", "tab\\x09here"},
        {"\\s:1*7A\\", "\\x5Cs:1*7A\\x5C"},
        {"\xc3\xa9", "\\xC3\\xA9"},
        {std::string(80, 'x'), QString(80, u'x')},
        {std::string(81, 'x'), QString(80, u'x') + "... (81 bytes)"},
        // An escape that would not fit whole is left out.
        {std::string(78, 'x') + '\x01', QString(78, u'x') + "... (79 bytes)"},
    };
    // An escape counts with its four characters toward the limit of 80: 78 plain ones and one
    // escape would make 82, so the escape is dropped whole. The byte count in the suffix is that
    // of the raw input, here 79.
    for (const auto& c : cases) EXPECT_EQ(RefusalLog::printablePrefix(c.bytes), c.expected);
}

TEST(RefusalLog, FirstOfAPeriodIsWrittenTheRestCountedAndSummarised) {
    ScopedManualClock clock(100);
    QStringList lines;
    SystemLogger::setSink([&](const QString& l) { lines << l; });
    RefusalLog log(QStringLiteral("test inputs"));

    // Each prefix that is not null gets its own line, yet the call counts as one refusal.
    log.refuse({"bad: ", nullptr, "worse: "}, "one");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("bad: one"));
    EXPECT_TRUE(lines[1].endsWith("worse: one"));
    for (int i = 0; i < 5; ++i) log.refuse("bad: ", "again");
    // The period began at 100. After 999 ms it is still open and flush() writes nothing; one more
    // ms ends it.
    clock.advance(999);
    log.flush();
    EXPECT_EQ(lines.size(), 2);
    clock.advance(1);
    log.flush();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].endsWith("5 more test inputs refused in the last 1000 ms"));
    log.flush();
    EXPECT_EQ(lines.size(), 3);

    // A quiet period writes no summary; closing one writes the count at once.
    log.refuse("bad: ", "two");
    log.refuse("bad: ", "three");
    log.closePeriod();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[4].endsWith("1 more test inputs refused in the last 0 ms"));
    log.refuse("bad: ", "four");
    // With the period closed, this refusal opens a new one and is written although the time has
    // not moved.
    EXPECT_TRUE(lines.last().endsWith("bad: four"));
    // 1 + 5 + 1 + 1 + 1 refusals, of which "one", "two" and "four" were written.
    EXPECT_EQ(log.total(), 9u);
    EXPECT_EQ(log.written(), 3u);
    // The sink refers to the local list, so it is removed before that list goes away.
    SystemLogger::setSink({});
}

}  // namespace
