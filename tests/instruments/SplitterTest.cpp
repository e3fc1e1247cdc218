// Digit strings of the read-outs: widths, zero padding, the fraction that never
// carries, and hyphens for what does not fit or is no number.

#include "instruments/Splitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ulvar;

namespace {

// One input with the text expected from each getter. The two fraction columns are read after an
// integer getter, because an overflow there turns the fraction into hyphens too.
struct Row {
    double value;
    const char *a2, *a3, *a4, *a02, *a03, *b1AfterA3, *b2AfterA03, *x;
};

TEST(Splitter, EachGetterOfAFreshValue) {
    const double nan = std::nan("");
    // The signs differ on purpose: -0.4 keeps its minus as "-0", while -0.0004 is zero in
    // thousandths and loses it. Only x() rounds to a whole number, so 2.96 gives "2" from a2() but
    // "3" from x().
    const Row rows[] = {
        {12.34, "12", "12", "12", "12", "012", "3", "34", "12"},
        {-7.25, "-7", "-7", "-7", "-7", "-07", "3", "25", "-7"},
        {2.96, "2", "2", "2", "02", "002", "9", "96", "3"},
        {999.96, "--", "999", "999", "--", "999", "9", "96", "1000"},
        {1000, "--", "---", "1000", "--", "---", "-", "--", "1000"},
        {-100, "--", "---", "-100", "--", "---", "-", "--", "-100"},
        {-0.4, "-0", "-0", "-0", "-0", "-00", "4", "40", "0"},
        {0.05, "0", "0", "0", "00", "000", "1", "05", "0"},
        {-99.5, "--", "-99", "-99", "--", "-99", "5", "50", "-100"},
        {-0.0004, "0", "0", "0", "00", "000", "0", "00", "0"},
        {nan, "--", "---", "----", "--", "---", "-", "--", "---"},
        {std::numeric_limits<double>::infinity(), "--", "---", "----", "--", "---", "-", "--",
         "---"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        Splitter s;
        // The value is set again before each integer getter, since an overflow sticks: for 1000,
        // a2() yields "--", and without a new withValue() a4() could not yield "1000".
        EXPECT_EQ(s.withValue(r.value).a2(), r.a2);
        EXPECT_EQ(s.withValue(r.value).a3(), r.a3);
        EXPECT_EQ(s.withValue(r.value).a4(), r.a4);
        EXPECT_EQ(s.withValue(r.value).a02(), r.a02);
        EXPECT_EQ(s.withValue(r.value).x(), r.x);
        s.withValue(r.value).a3();
        // No new value is set here, so b1() sees what a3() left behind: "9" for 999.96, but "-"
        // for 1000.
        EXPECT_EQ(s.b1(), r.b1AfterA3);
        s.withValue(r.value).a03();
        EXPECT_EQ(s.b2(), r.b2AfterA03);
        EXPECT_EQ(s.withValue(r.value).a03(), r.a03);
    }
}

TEST(Splitter, AnOverflowHyphensEveryGetterUntilTheNextNumber) {
    Splitter s;
    EXPECT_EQ(s.withValue(1000).a3(), "---");
    EXPECT_EQ(s.a4(), "----") << "read alone a4 of 1000 would be 1000";
    EXPECT_EQ(s.b2(), "--");
    // Setting the same number again is enough to clear the overflow.
    EXPECT_EQ(s.withValue(1000).a4(), "1000");
    EXPECT_EQ(s.withValue(std::nan("")).a5(), "-----");
    EXPECT_DOUBLE_EQ(s.value(), 1000) << "a value that is no number keeps the last";
    EXPECT_EQ(s.withValue(5.5).a05(), "00005");
    EXPECT_EQ(s.b5(), "50000");
}

TEST(Splitter, FractionsRoundWithinTheirDigitsAndStopAtNines) {
    Splitter s;
    s.withValue(0.996).a2();
    // Rounding 0.996 to one digit would give 1.0, so the digit stops at 9.
    EXPECT_EQ(s.b1(), "9") << "never carried into the integer part";
    EXPECT_EQ(s.b2(), "99");
    EXPECT_EQ(s.b3(), "996");
    s.withValue(12.345).a3();
    EXPECT_EQ(s.b2(), "35") << "half up, on exact thousandths";
    EXPECT_EQ(s.withValue(1e16).a5(), "-----") << "beyond every field";
}

}  // namespace
