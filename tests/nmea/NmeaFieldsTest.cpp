/*
 * Checks the readers that take NMEA text apart: plain numbers, comma-separated fields, times of
 * day, positions and leading integers. The number and time tests loop over tables of text and
 * expected result. The tests share no state, so their order does not matter. One rule recurs:
 * empty text reads as 0, while text that is no number gives NaN from the number and latitude
 * readers.
 */
#include "nmea/NmeaFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace ulvar;

TEST(NmeaNumber, StrictDecimalsOnly) {
    struct Case {
        const char* text;
        double value;  // NaN: not a number
    };
    const double NaN = std::nan("");
    // Blanks around a number are allowed, but a lone blank is NaN although empty text is 0. Forms
    // that strtod would take, such as 1e3, 0x1A and inf, must be refused.
    const std::vector<Case> cases{
        {"", 0},           {"0", 0},           {"12.5", 12.5}, {"-1.0", -1.0},   {"+14.5", 14.5},
        {"26.", 26},       {".5", 0.5},        {"046.", 46},   {" 7.25 ", 7.25}, {"\t3", 3},
        {"000.2", 0.2},    {"1004.6", 1004.6}, {"-", NaN},     {".", NaN},       {" ", NaN},
        {"inf", NaN},      {"nan", NaN},       {"0x1A", NaN},  {"1e3", NaN},     {"1.2.3", NaN},
        {"12a", NaN},      {"N", NaN},         {"--1", NaN},   {"1 2", NaN},     {"+-1", NaN},
        {"INFINITY", NaN},
    };
    for (const Case& c : cases) {
        const double v = nmeaNumber(c.text);
        // NaN is unequal even to itself, so an expected NaN needs its own check.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(v)) << '"' << c.text << '"';
        } else {
            EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(NmeaFields, SplitAtEveryCommaAndReadPastTheEndAsEmpty) {
    const NmeaFields f("IIDPT,5.2,,100");
    EXPECT_EQ(f.count(), 4);
    EXPECT_EQ(f[0], "IIDPT");
    EXPECT_EQ(f[1], "5.2");
    EXPECT_TRUE(f.isEmpty(2));
    EXPECT_EQ(f[3], "100");
    EXPECT_TRUE(f.isEmpty(4));
    EXPECT_TRUE(f.isEmpty(1000));
    EXPECT_TRUE(f.isEmpty(-1));
    EXPECT_FALSE(f.has(4));
    // Field 7 lies past the end, reads as empty and therefore counts as 0, not NaN.
    EXPECT_EQ(f.number(7), 0);

    EXPECT_EQ(NmeaFields("X").count(), 1);
    EXPECT_EQ(NmeaFields("X,").count(), 2);
    EXPECT_EQ(NmeaFields(",,,").count(), 4);

    // More parts than are kept: the count stays true, the extra parts read empty.
    std::string many = "A";
    for (int i = 0; i < NmeaFields::MAX_FIELDS + 20; ++i) many += ",9";
    const NmeaFields big(many);
    // The leading "A" and the MAX_FIELDS + 20 parts added by the loop.
    EXPECT_EQ(big.count(), NmeaFields::MAX_FIELDS + 21);
    EXPECT_EQ(big[NmeaFields::MAX_FIELDS - 1], "9");
    EXPECT_TRUE(big.isEmpty(NmeaFields::MAX_FIELDS));
}

TEST(NmeaTimeOfDay, PairsGiveTheWholeNumbersTheyBeginWith) {
    struct Case {
        const char* text;
        int h, m, s;
        double ms;
    };
    // Each pair is read on its own: "1a" gives 1, "a1" and "-1" give 0. For 225444, 22 * 3600 + 54
    // * 60 + 44 is 82484 seconds; the .07 of 184353.07 is dropped.
    const std::vector<Case> cases{
        {"225444", 22, 54, 44, 82'484'000},
        {"184353.07", 18, 43, 53, 67'433'000},
        {"000001", 0, 0, 1, 1000},
        {"", 0, 0, 0, 0},
        {"12", 12, 0, 0, 43'200'000},
        {"1a2b3c", 1, 2, 3, 3'723'000},
        {"a1b2c3", 0, 0, 0, 0},
        {"-1-2-3", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const NmeaTimeOfDay t = nmeaTimeOfDay(c.text);
        EXPECT_EQ(t.hour, c.h) << c.text;
        EXPECT_EQ(t.min, c.m) << c.text;
        EXPECT_EQ(t.sec, c.s) << c.text;
        EXPECT_EQ(t.milliseconds(), c.ms) << c.text;
    }
}

TEST(NmeaLatLon, DegreesAndMinutesWithExactHemisphereLetters) {
    // The minutes start two digits before the point: 4916.45 is 49 + 16.45 / 60 = 49.274167.
    EXPECT_NEAR(nmeaLatitude("4916.45", "N"), 49.274167, 1e-6);
    EXPECT_NEAR(nmeaLatitude("4916.45", "S"), -49.274167, 1e-6);
    EXPECT_NEAR(nmeaLongitude("12311.12", "W"), -123.185333, 1e-6);
    EXPECT_NEAR(nmeaLongitude("00610.579", "E"), 6.1763167, 1e-6);
    // Only exactly "S" and "W" negate.
    EXPECT_GT(nmeaLatitude("4916.45", "s"), 0);
    EXPECT_GT(nmeaLongitude("12311.12", "w"), 0);
    EXPECT_GT(nmeaLongitude("12311.12", ""), 0);
    EXPECT_TRUE(std::isnan(nmeaLatitude("N", "N")));
}

TEST(NmeaLeadingInt, SignsOnlyWhereAllowed) {
    bool found = false;
    EXPECT_EQ(nmeaLeadingInt("-05", true, &found), -5);
    EXPECT_TRUE(found);
    // The flag tells this 0, which comes from a refused sign, from a 0 that was really read.
    EXPECT_EQ(nmeaLeadingInt("-05", false, &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(nmeaLeadingInt("30abc", true, &found), 30);
    EXPECT_EQ(nmeaLeadingInt("", true, &found), 0);
    EXPECT_FALSE(found);
    // Twenty nines would overflow 64 bits; the result stops at fifteen nines.
    EXPECT_EQ(nmeaLeadingInt("99999999999999999999", false, &found), 999'999'999'999'999);
}
