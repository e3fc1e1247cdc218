/*
 * Compares geometry on a sphere with results worked out by hand, then does the same for small
 * helpers that shape text and numbers. Many tests walk a table of cases and name the case on
 * failure. Direction tests go through angleBetween(), which measures the distance first and hands
 * it to getAngle(), and bearing() turns the result into a compass course. FromOrigin must give the
 * same distances and angles as the functions for a single pair. The tests share no state, so they
 * can run in any order.
 */
#include "core/Geodesy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace ulvar;

namespace {

constexpr double R = CoordinateSystemUtils::EARTH_RADIUS_NM;
// The arc of one degree of a great circle. Expected distances are written in it, so they follow
// the radius constant.
constexpr double NM_PER_DEGREE = R * std::numbers::pi / 180.0;  // about 60.107

double angleBetween(const Coordinate& a, const Coordinate& b) {
    return CoordinateSystemUtils::getAngle(
        a, b, CoordinateSystemUtils::distanceBetweenTwoPointsInNMI(a, b));
}

// The compass bearing the AIS target store makes of the direction angle.
double bearing(double angle) {
    // Turns counter-clockwise from east into clockwise from north. 450 instead of 90 keeps the
    // value positive for angles up to 360, as fmod keeps the sign: 315 gives 135, and 90 gives 360
    // and so 0.
    return std::fmod(450.0 - angle, 360.0);
}

TEST(Geodesy, CoordinateInRadians) {
    EXPECT_DOUBLE_EQ(Coordinate(90, 0).latInRad(), 1.5707963267948966);
    // EXPECT_DOUBLE_EQ allows a few units in the last place; the exact comparisons below do not,
    // and so pin the order of the operations.
    EXPECT_DOUBLE_EQ(Coordinate(0, -180).lonInRad(), -std::numbers::pi);
    // Degrees times pi, then divided by 180: these differ from degrees times
    // (pi / 180) in the last place.
    EXPECT_EQ(Coordinate(3, 0).latInRad(), 0.05235987755982988);
    EXPECT_EQ(Coordinate(0, -33.5).lonInRad(), -0.5846852994181003);
    const Coordinate c(-33.5, 151.25);
    EXPECT_EQ(c.lat, -33.5);
    EXPECT_EQ(c.lon, 151.25);
}

TEST(Geodesy, GreatCircleDistances) {
    struct Case {
        const char* name;
        Coordinate a, b;
        double nm;
    };
    // The antimeridian case is 359 degrees apart by plain subtraction but one degree on the globe.
    // Antipodes lie half a circumference apart, pi times R.
    const Case cases[] = {
        {"equal points", {59.3, 18.1}, {59.3, 18.1}, 0},
        {"equal points near a pole", {89.999999, 45}, {89.999999, 45}, 0},
        {"one degree of latitude", {10, 5}, {11, 5}, NM_PER_DEGREE},
        {"one degree south of the equator", {0, -70}, {-1, -70}, NM_PER_DEGREE},
        {"one degree along the equator", {0, 0}, {0, 1}, NM_PER_DEGREE},
        {"across the antimeridian", {0, 179.5}, {0, -179.5}, NM_PER_DEGREE},
        {"antipodes on the equator", {0, 0}, {0, 180}, std::numbers::pi * R},
        {"antipodes", {10, 20}, {-10, -160}, std::numbers::pi * R},
        {"pole to pole", {90, 0}, {-90, 0}, std::numbers::pi * R},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double d = CoordinateSystemUtils::distanceBetweenTwoPointsInNMI(c.a, c.b);
        // Rounding can lift the cosine of a tiny distance just above 1, where acos has no result;
        // equal points must still give a number.
        EXPECT_FALSE(std::isnan(d));
        // acos is ill-conditioned near the antipodes: a few metres there.
        EXPECT_NEAR(d, c.nm, 1e-3);
        EXPECT_NEAR(CoordinateSystemUtils::distanceBetweenTwoPointsInNMI(c.b, c.a), d, 1e-9);
    }
    EXPECT_EQ(CoordinateSystemUtils::distanceBetweenTwoPointsInNMI({12.34, 56.78}, {12.34, 56.78}),
              0.0);
}

TEST(Geodesy, EastWestDistanceAlongTheFirstParallel) {
    // At 60 degrees a parallel is half as long as the equator, cos 60 = 0.5.
    const double half = NM_PER_DEGREE * 0.5;
    EXPECT_NEAR(CoordinateSystemUtils::distanceBetweenTwoLonInNMI({60, 10}, {60, 11}), half, 1e-9);
    EXPECT_NEAR(CoordinateSystemUtils::distanceBetweenTwoLonInNMI({60, 11}, {60, 10}), -half, 1e-9);
    // Only the first point's latitude counts: the second lies on the equator, which would give a
    // whole degree.
    EXPECT_NEAR(CoordinateSystemUtils::distanceBetweenTwoLonInNMI({-60, 10}, {0, 11}), half, 1e-9);
    // The short way round the antimeridian, in both directions.
    EXPECT_NEAR(CoordinateSystemUtils::distanceBetweenTwoLonInNMI({0, 179.5}, {0, -179.5}),
                NM_PER_DEGREE, 1e-9);
    EXPECT_NEAR(CoordinateSystemUtils::distanceBetweenTwoLonInNMI({0, -179.5}, {0, 179.5}),
                -NM_PER_DEGREE, 1e-9);
    EXPECT_NEAR(CoordinateSystemUtils::distanceBetweenTwoLonInNMI({0, 0}, {0, 180}),
                180 * NM_PER_DEGREE, 1e-6);
}

TEST(Geodesy, DirectionAngles) {
    struct Case {
        const char* name;
        Coordinate a, b;
        double angle;  // counter-clockwise from east
        double compass;
    };
    const Case cases[] = {
        {"north, northern hemisphere", {30, 5}, {31, 5}, 90, 0},
        {"north, southern hemisphere", {-30, 5}, {-29, 5}, 90, 0},
        {"south, northern hemisphere", {30, 5}, {29, 5}, 270, 180},
        {"south, southern hemisphere", {-30, 5}, {-31, 5}, 270, 180},
        {"east on the equator", {0, 5}, {0, 6}, 0, 90},
        {"east, northern hemisphere", {45, 5}, {45, 6}, 0, 90},
        {"east, southern hemisphere", {-45, 5}, {-45, 6}, 0, 90},
        {"west, northern hemisphere", {45, 6}, {45, 5}, 180, 270},
        {"west, southern hemisphere", {-45, 6}, {-45, 5}, 180, 270},
        {"east across the antimeridian", {10, 179.9}, {10, -179.9}, 0, 90},
        {"west across the antimeridian", {-10, -179.9}, {-10, 179.9}, 180, 270},
        {"north-east on the equator", {0, 0}, {0.001, 0.001}, 45, 45},
        {"south-east", {0, 0}, {-0.001, 0.001}, 315, 135},
        {"south-west", {0, 0}, {-0.001, -0.001}, 225, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double angle = angleBetween(c.a, c.b);
        EXPECT_NEAR(angle, c.angle, 1e-3);
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 360);
        EXPECT_NEAR(bearing(angle), c.compass, 1e-3);
    }
}

TEST(Geodesy, DirectionOfCoincidentAndFarPoints) {
    EXPECT_EQ(angleBetween({12, 34}, {12, 34}), 0);
    // The second point lies due north, which would be 90; the zero distance passed in decides.
    EXPECT_EQ(CoordinateSystemUtils::getAngle({12, 34}, {13, 34}, 0), 0);
    // East along a high parallel: the parallel is longer than the great circle,
    // the ratio is held at 1 instead of giving no angle.
    const double far = angleBetween({60, 0}, {60, 90});
    EXPECT_FALSE(std::isnan(far));
    // Worked out in degrees of arc: 90 of longitude at latitude 60 is 45 along the parallel, while
    // the great circle is only about 41.4. The ratio of about 1.09 is held at 1, whose angle is 0.
    EXPECT_EQ(far, 0);
    EXPECT_FALSE(std::isnan(angleBetween({10, 20}, {-10, -160})));
    EXPECT_FALSE(std::isnan(angleBetween({60, 90}, {59.9999, 0})));
}

TEST(Geodesy, OneOriginToManyPointsGivesTheSameNumbers) {
    // The pairs include a coincident point, a crossing of the antimeridian and the 90 degree span
    // at latitude 60 from the test above.
    const Coordinate origins[] = {{54.0, 10.0}, {46.22, 6.17}, {-33.9, 151.2}, {0, 179.9}, {60, 0}};
    const Coordinate points[] = {{54.0, 10.0},    {54.01, 10.02},   {53.9, 9.8}, {46.23, 6.16},
                                 {-34.0, -179},   {0.001, -179.95}, {60, 90},    {-60, 0},
                                 {54.0, 10.0001}, {89.9, 45}};
    for (const Coordinate& o : origins) {
        const CoordinateSystemUtils::FromOrigin from(o);
        for (const Coordinate& p : points) {
            const auto r = from.to(p);
            const double d = CoordinateSystemUtils::distanceBetweenTwoPointsInNMI(o, p);
            EXPECT_EQ(r.distance, d);
            EXPECT_EQ(r.lonDistance, CoordinateSystemUtils::distanceBetweenTwoLonInNMI(o, p));
            EXPECT_EQ(r.angle, CoordinateSystemUtils::getAngle(o, p, d));
            const double rad = r.angle * std::numbers::pi / 180.0;
            // The angle is counter-clockwise from east, so cosine gives east and sine north. The
            // tolerance grows with the distance and keeps 1e-9 at zero.
            EXPECT_NEAR(r.east, d * std::cos(rad), 1e-9 * (1 + d));
            EXPECT_NEAR(r.north, d * std::sin(rad), 1e-9 * (1 + d));
        }
    }
}

TEST(Geodesy, SailingAngleIsACompassBearing) {
    struct Case {
        const char* name;
        Coordinate a, b;
        double bearing;
    };
    const Case cases[] = {
        {"north", {30, 5}, {31, 5}, 0},
        {"north, southern hemisphere", {-30, 5}, {-29, 5}, 0},
        {"east", {45, 5}, {45, 6}, 90},
        {"south", {-30, 5}, {-31, 5}, 180},
        {"west", {45, 6}, {45, 5}, 270},
        {"north-east", {0, 0}, {0.001, 0.001}, 45},
        {"south-west", {0, 0}, {-0.001, -0.001}, 225},
        {"west across the antimeridian", {-10, -179.9}, {-10, 179.9}, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double given = CoordinateSystemUtils::getSailingAngle(
            c.a, c.b, CoordinateSystemUtils::distanceBetweenTwoPointsInNMI(c.a, c.b));
        EXPECT_NEAR(given, c.bearing, 1e-3);
        EXPECT_GE(given, 0);
        EXPECT_LT(given, 360);
        // Without a distance it measures the great circle itself.
        EXPECT_DOUBLE_EQ(CoordinateSystemUtils::getSailingAngle(c.a, c.b, 0), given);
    }
    // Coincident points give 0 here, not the 90 that turning angle 0 into a bearing would give.
    EXPECT_EQ(CoordinateSystemUtils::getSailingAngle({12, 34}, {12, 34}, 0), 0);
}

TEST(Geodesy, DecimalDegreesToDegreesAndMinutes) {
    struct Case {
        double dec;
        double degrees, minutes;
    };
    // Degrees round down, also below zero, and the minutes are added to them: -12.5 is -13 degrees
    // plus 30 minutes. Minutes keep three decimals, so 59.123456 gives 0.123456 * 60 = 7.40736 and
    // then 7.407.
    const Case cases[] = {
        {12.5, 12, 30},
        {45.25, 45, 15},
        {0, 0, 0},
        {59.123456, 59, 7.407},
        {-12.5, -13, 30},
        {-0.0001, -1, 59.994},
        {179.99999, 179, 59.999},
        // Minutes that round to 60 carry into the degrees.
        {12.9999999, 13, 0},
        {-45.9999999, -46, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dec);
        const auto dm = CoordinateSystemUtils::latLonDecToDDMM(c.dec);
        EXPECT_EQ(dm.degrees, c.degrees);
        EXPECT_NEAR(dm.minutes, c.minutes, 1e-9);
        EXPECT_LT(dm.minutes, 60);
    }
    const auto missing = CoordinateSystemUtils::latLonDecToDDMM(std::nan(""));
    EXPECT_TRUE(std::isnan(missing.degrees));
    EXPECT_TRUE(std::isnan(missing.minutes));
}

TEST(GeneralUtils, CapitalizedWordsAndCapitalize) {
    // A capital after a small letter or digit starts a word, an underscore separates words, and a
    // run of capitals stays together up to the one that begins the next word.
    const std::pair<const char*, const char*> words[] = {
        {"waterDepthWithOffset", "Water Depth With Offset"},
        {"sog", "Sog"},
        {"max_range", "Max Range"},
        {"NMEAData", "NMEA Data"},
        {"sv23Elevation", "Sv23 Elevation"},
        {"", ""},
    };
    for (auto [id, text] : words)
        EXPECT_EQ(GeneralUtils::toCapitalizedWords(id), QString::fromUtf8(text)) << id;

    const std::pair<const char*, const char*> capitals[] = {
        {"hELLO", "Hello"}, {"knots", "Knots"}, {"A", "A"}, {"", ""}};
    for (auto [word, text] : capitals)
        EXPECT_EQ(GeneralUtils::capitalize(word), QString::fromUtf8(text)) << word;
}

TEST(GeneralUtils, RoundToPower) {
    struct Case {
        double value;
        int power;
        double base, rounded;
    };
    // Rounds to the nearest multiple of base^power, with halves going up: -1250 gives -1200, not
    // -1300. 13 over 2^3 is 1.625, which rounds to 2 and gives 16.
    const Case cases[] = {
        {3.14159, -2, 10, 3.14}, {1234, 2, 10, 1200}, {1250, 2, 10, 1300},
        {-1250, 2, 10, -1200},   {2.5, 0, 10, 3},     {-2.5, 0, 10, -2},
        {13, 3, 2, 16},          {11, 3, 2, 8},       {0.37, -1, 2, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GeneralUtils::roundToPower(c.value, c.power, c.base), c.rounded)
            << c.value << " to " << c.base << "^" << c.power;
    // A base of zero or below returns the value as it came.
    EXPECT_EQ(GeneralUtils::roundToPower(7.25, 1, 0), 7.25);
    EXPECT_EQ(GeneralUtils::roundToPower(7.25, 1, -10), 7.25);
}

TEST(GeneralUtils, ShortUnitLabel) {
    // The lookup is exact and case-sensitive; a word it does not know gives an empty label.
    const std::pair<const char*, const char*> cases[] = {
        {"meter", "m"}, {"knots", "kts"}, {"celsius", "c"}, {"degree", "\u00B0"},
        {"feet", ""},   {"Meter", ""},    {"", ""}};
    for (auto [word, label] : cases)
        EXPECT_EQ(GeneralUtils::shortUnitLabel(word), QString::fromUtf8(label)) << word;
}

TEST(GeneralUtils, WidenMinMax) {
    // NaN stands for a range without values yet, so the first value becomes both ends.
    double min = std::nan(""), max = std::nan("");
    GeneralUtils::widenMinMax(min, max, 5);
    EXPECT_EQ(min, 5);
    EXPECT_EQ(max, 5);
    GeneralUtils::widenMinMax(min, max, 7);
    GeneralUtils::widenMinMax(min, max, -2);
    GeneralUtils::widenMinMax(min, max, 3);
    EXPECT_EQ(min, -2);
    EXPECT_EQ(max, 7);
    GeneralUtils::widenMinMax(min, max, std::nan(""));
    EXPECT_EQ(min, -2);
    EXPECT_EQ(max, 7);
}

TEST(GeneralUtils, StringToBoolean) {
    EXPECT_TRUE(GeneralUtils::stringToBoolean("true"));
    for (const char* text : {"True", "1", "false", "", " true", "yes"})
        EXPECT_FALSE(GeneralUtils::stringToBoolean(text)) << text;
}

TEST(GeneralUtils, BreakTextAt) {
    struct Case {
        const char* text;
        unsigned maxChar;
        const char* wrapped;
    };
    // Each word is followed by a space that the limit does not count: "exactly sixteen!" has 16
    // characters and stays, "exactly seventeen" has 17 and breaks. A word longer than the limit is
    // not cut but gets a line of its own, even at the start.
    const Case cases[] = {
        {"other type, No additional information", 16, "other type, No \nadditional \ninformation "},
        {"abcdefghijklmnopq fits", 16, "\nabcdefghijklmnopq \nfits "},
        {"a  b", 16, "a  b "},
        {"", 16, " "},
        {"one two", 3, "one \ntwo "},
        {"exactly sixteen!", 16, "exactly sixteen! "},
        {"exactly seventeen", 16, "exactly \nseventeen "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeneralUtils::breakTextAt(c.text, c.maxChar), QString::fromUtf8(c.wrapped))
            << c.text;
}

}  // namespace
