#include "core/Geodesy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace ulvar;

namespace {

constexpr double R = CoordinateSystemUtils::EARTH_RADIUS_NM;
constexpr double NM_PER_DEGREE = R * std::numbers::pi / 180.0;  // about 60.107

double angleBetween(const Coordinate& a, const Coordinate& b) {
    return CoordinateSystemUtils::getAngle(
        a, b, CoordinateSystemUtils::distanceBetweenTwoPointsInNMI(a, b));
}

// The compass bearing the AIS target store makes of the direction angle.
double bearing(double angle) {
    return std::fmod(450.0 - angle, 360.0);
}

TEST(Geodesy, CoordinateInRadians) {
    EXPECT_DOUBLE_EQ(Coordinate(90, 0).latInRad(), 1.5707963267948966);
    EXPECT_DOUBLE_EQ(Coordinate(0, -180).lonInRad(), -std::numbers::pi);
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
        EXPECT_FALSE(std::isnan(d));
        // acos is ill-conditioned near the antipodes: a few metres there.
        EXPECT_NEAR(d, c.nm, 1e-3);
        EXPECT_NEAR(CoordinateSystemUtils::distanceBetweenTwoPointsInNMI(c.b, c.a), d, 1e-9);
    }
    EXPECT_EQ(CoordinateSystemUtils::distanceBetweenTwoPointsInNMI({12.34, 56.78}, {12.34, 56.78}),
              0.0);
}

TEST(Geodesy, EastWestDistanceAlongTheFirstParallel) {
    const double half = NM_PER_DEGREE * 0.5;
    EXPECT_NEAR(CoordinateSystemUtils::distanceBetweenTwoLonInNMI({60, 10}, {60, 11}), half, 1e-9);
    EXPECT_NEAR(CoordinateSystemUtils::distanceBetweenTwoLonInNMI({60, 11}, {60, 10}), -half, 1e-9);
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
    EXPECT_EQ(CoordinateSystemUtils::getAngle({12, 34}, {13, 34}, 0), 0);
    // East along a high parallel: the parallel is longer than the great circle,
    // the ratio is held at 1 instead of giving no angle.
    const double far = angleBetween({60, 0}, {60, 90});
    EXPECT_FALSE(std::isnan(far));
    EXPECT_EQ(far, 0);
    EXPECT_FALSE(std::isnan(angleBetween({10, 20}, {-10, -160})));
    EXPECT_FALSE(std::isnan(angleBetween({60, 90}, {59.9999, 0})));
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
