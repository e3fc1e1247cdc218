#include "polar/PolarFileReader.h"
#include "polar/PolarTable.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace ulvar;

namespace {

struct Pt {
    double wind, angle, speed;
};

std::unique_ptr<PolarTable> built(const std::vector<Pt>& points) {
    auto t = std::make_unique<PolarTable>();
    for (const Pt& p : points) t->addFileData(PolarData(0, p.wind, p.speed, p.angle));
    t->polarLoadReadyForFile();
    return t;
}

double speedAt(const PolarTable& t, int w, int a) {
    return t.getValueForWSpeedAndDirection(w, a)->cardinalHardCalculated;
}

bool rowHasValue(const PolarTable& t, int w) {
    for (int a = 0; a < 360; ++a)
        if (speedAt(t, w, a) != 0) return true;
    return false;
}

std::unique_ptr<PolarTable> demoTable() {
    auto t = std::make_unique<PolarTable>();
    const QStringList lines =
        test::readLines(QStringLiteral(ULVAR_SOURCE_DATA_DIR "/configs/demo_polar.csv"));
    EXPECT_FALSE(lines.isEmpty());
    EXPECT_TRUE(PolarFileReader::readCsv(lines, *t));
    t->polarLoadReadyForFile();
    return t;
}

}  // namespace

TEST(PolarTable, EmptyBeforeAnyBuild) {
    PolarTable t;
    for (int w = 0; w < 30; ++w) {
        EXPECT_FALSE(t.bestVmg()[static_cast<std::size_t>(w)].has_value());
        EXPECT_FALSE(t.hasPolarForWind(w));
        EXPECT_EQ(t.getValueForWSpeedAndDirection(w, 90)->windSpeed, static_cast<unsigned>(w));
    }
    EXPECT_EQ(t.getAbsoluteMax(), 0);
    EXPECT_EQ(t.getPerformanceForAngle(10, 45, 5), -1);
}

TEST(PolarTable, ShippedDemoPolar) {
    const auto t = demoTable();
    // The 30-knot column is beyond the grid; rows 1 to 26 get values.
    for (int w = 0; w < 30; ++w) {
        const bool expected = w >= 1 && w <= 26;
        EXPECT_EQ(t->hasPolarForWind(w), expected) << "row " << w;
        EXPECT_EQ(rowHasValue(*t, w), expected) << "row " << w;
    }
    // The curve passes through every file point.
    EXPECT_DOUBLE_EQ(speedAt(*t, 4, 38), 6.05);
    EXPECT_DOUBLE_EQ(speedAt(*t, 12, 110), 8.70);
    EXPECT_DOUBLE_EQ(speedAt(*t, 26, 160), 10.80);
    for (int w = 0; w < 30; ++w) {
        EXPECT_EQ(speedAt(*t, w, 0), 0);
        for (int a = 1; a < 180; ++a)
            ASSERT_NEAR(speedAt(*t, w, a), speedAt(*t, w, 360 - a), 1e-9) << w << "/" << a;
    }
    const auto& row4 = *t->bestVmg()[4];
    EXPECT_EQ(row4[0].angle, 38);
    EXPECT_EQ(row4[1].angle, 178);
    EXPECT_EQ(row4[2].angle, 182);
    EXPECT_EQ(row4[3].angle, 322);
    EXPECT_DOUBLE_EQ(row4[0].boatSpeed, 6.05);
    EXPECT_EQ(row4[1].boatSpeed, speedAt(*t, 4, 178));
    // A row above the file rows: every quadrant empty.
    for (const BestVmg& b : *t->bestVmg()[28]) {
        EXPECT_EQ(b.angle, 0);
        EXPECT_EQ(b.boatSpeed, 0);
    }
}

TEST(PolarTable, BuildEdgeCases) {
    struct Case {
        const char* name;
        std::vector<Pt> points;
        int top;  // rows 1 to top have a polar, no other row (0: none)
    };
    const std::vector<Case> cases = {
        // The end of the spline across winds reaches one more whole knot only
        // when the two highest file rows are at least 18 knots apart.
        {"rows 2 and 20", {{2, 90, 4}, {20, 90, 8}}, 21},
        {"rows 3 and 20", {{3, 90, 4}, {20, 90, 8}}, 20},
        {"single row 18", {{18, 90, 8}}, 19},
        {"single row 17", {{17, 90, 8}}, 17},
        {"only at 180 degrees", {{10, 180, 5}}, 10},
        {"only at 0 degrees", {{10, 0, 5}}, 0},
        {"only to port", {{10, 200, 5}}, 0},
        // The curve across winds runs back below 0 knots from a first file row
        // at 1 knot; what it leaves at 0 knots is rounding, not a polar.
        {"rows 1 and 15", {{1, 90, 1.6}, {15, 90, 3}}, 15},
    };
    for (const Case& c : cases) {
        const auto t = built(c.points);
        for (int w = 0; w < 30; ++w) {
            const bool expected = w >= 1 && w <= c.top;
            EXPECT_EQ(t->hasPolarForWind(w), expected) << c.name << " row " << w;
            EXPECT_EQ(rowHasValue(*t, w), expected) << c.name << " row " << w;
        }
    }
    // A lone point at 180 gives a curve through 0, 180 and 360.
    const auto t180 = built({{10, 180, 5}});
    EXPECT_DOUBLE_EQ(speedAt(*t180, 10, 180), 5);
    EXPECT_GT(speedAt(*t180, 10, 90), 0);
    EXPECT_NEAR(speedAt(*t180, 10, 90), speedAt(*t180, 10, 270), 1e-9);
}

TEST(PolarTable, RowCurveThatLoopsBackOnItself) {
    // Between 310 and 360 degrees the row curve runs back on itself, so the
    // value resampled at 325 depends on which curve points enclose it, down to
    // the last bits of the local parameter (taken as (t - i / n) x n). Taken as
    // n t - i instead, the mirror of the 35-degree point read 5.7664 knots.
    const auto t = built({{8, 35, 4}, {8, 50, 6}});
    EXPECT_DOUBLE_EQ(speedAt(*t, 8, 35), 4);
    EXPECT_DOUBLE_EQ(speedAt(*t, 8, 50), 6);
    EXPECT_NEAR(speedAt(*t, 8, 325), 4.8832, 1e-9);
    EXPECT_NEAR(speedAt(*t, 8, 310), 6, 1e-9);
}

TEST(PolarTable, NegativeSpeedsAndUnsetPoints) {
    // A negative speed, or one above 60 knots, is refused: it never reaches
    // the curves, so its row gets no polar from it.
    const auto neg = built({{10, 90, -3}, {12, 90, 60.5}});
    EXPECT_FALSE(neg->hasPolarForWind(10));
    EXPECT_FALSE(neg->hasPolarForWind(12));
    EXPECT_FALSE(neg->hasUsableFilePoints());
    EXPECT_EQ(neg->getValueForWSpeedAndDirection(10, 90)->combinedInterpolated, 0);
    // -1 is "unset" and dropped, as are points outside the grid.
    PolarTable t;
    t.addFileData(PolarData(0, 10, -1, 90));
    t.addFileData(PolarData(0, 10, std::nan(""), 90));
    t.addFileData(PolarData(0, 30, 5, 90));
    t.addFileData(PolarData(0, -2, 5, 90));
    t.addFileData(PolarData(0, 10, 5, 360));
    t.addFileData(PolarData(0, 10, 5, -1));
    t.addFileData(PolarData(0, 0, 5, 90));
    EXPECT_FALSE(t.hasUsableFilePoints());
    t.addFileData(PolarData(0, 10, 5, 90));
    EXPECT_TRUE(t.hasUsableFilePoints());
}

TEST(PolarTable, Lookups) {
    const auto t = built({{10, 45, 6}, {10, 90, 7}, {11, 45, 6.5}, {11, 90, 7.5}, {29, 90, 9}});
    EXPECT_TRUE(t->hasPolarForWind(29.4));
    EXPECT_FALSE(t->hasPolarForWind(29.5));
    EXPECT_FALSE(t->findMaxForWind(29.5).has_value());
    ASSERT_TRUE(t->findMaxForWind(10.4).has_value());
    const PolarMax m = *t->findMaxForWind(10.4);
    EXPECT_DOUBLE_EQ(m.maxSpeed, speedAt(*t, 10, m.maxAngle));
    // The first angle with the strictly greatest speed.
    for (int a = 0; a < 360; ++a) {
        if (a < m.maxAngle) {
            EXPECT_LT(speedAt(*t, 10, a), m.maxSpeed) << a;
        }
        EXPECT_LE(speedAt(*t, 10, a), m.maxSpeed) << a;
    }
    EXPECT_GE(t->getAbsoluteMax(), 9);

    // Halfway between rows 10 and 11: the mean of their speeds.
    const double c10 = speedAt(*t, 10, 45), c11 = speedAt(*t, 11, 45);
    EXPECT_DOUBLE_EQ(t->getPerformanceForAngle(10.5, 45, 5), 5 / (c10 + (c11 - c10) / 10 * 5));
    EXPECT_DOUBLE_EQ(t->getPerformanceForAngle(10.5, 45.9, 5),
                     t->getPerformanceForAngle(10.5, 45, 5));
    // Below 1 knot row 0 has no value.
    EXPECT_EQ(t->getPerformanceForAngle(0.5, 45, 5), -1);
    // On the top row with a value, a ratio; beyond it, none.
    EXPECT_DOUBLE_EQ(t->getPerformanceForAngle(29.0, 90, 4.5), 4.5 / speedAt(*t, 29, 90));
    EXPECT_EQ(t->getPerformanceForAngle(29.3, 90, 4.5), -1);
    EXPECT_EQ(t->getPerformanceForAngle(30, 90, 4.5), -1);
}

TEST(PolarTable, TopFileRowGivesARatio) {
    const auto t = built({{10, 90, 7}, {14, 90, 8}});
    ASSERT_FALSE(t->hasPolarForWind(15));
    EXPECT_DOUBLE_EQ(t->getPerformanceForAngle(14.0, 90, 6), 6 / speedAt(*t, 14, 90));
    EXPECT_DOUBLE_EQ(t->getPerformanceForAngle(14.04, 90, 6), 6 / speedAt(*t, 14, 90));
    EXPECT_EQ(t->getPerformanceForAngle(14.3, 90, 6), -1);
}

TEST(PolarTable, OutOfRangeLookupsGiveNone) {
    const auto t = built({{10, 90, 7}});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(t->getValueForWSpeedAndDirection(-1, 90), nullptr);
    EXPECT_EQ(t->getValueForWSpeedAndDirection(30, 90), nullptr);
    EXPECT_EQ(t->getValueForWSpeedAndDirection(10, 360), nullptr);
    EXPECT_EQ(t->getValueForWSpeedAndDirection(10, -1), nullptr);
    for (double w : {-0.6, -5.0, nan, inf, -inf, 1e300}) {
        EXPECT_FALSE(t->hasPolarForWind(w)) << w;
        EXPECT_FALSE(t->findMaxForWind(w).has_value()) << w;
        EXPECT_EQ(t->getPerformanceForAngle(w, 90, 5), -1) << w;
    }
    for (double a : {360.0, 360.5, -0.5, nan, inf, 1e300})
        EXPECT_EQ(t->getPerformanceForAngle(10, a, 5), -1) << a;
    EXPECT_EQ(t->getPerformanceForAngle(10, 90, nan), -1);
}
