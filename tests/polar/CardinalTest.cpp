/*
 * Checks the smoothing curve of Cardinal::compute against an independent formula, and
 * interpolatePointsToVector against tables worked out by hand. With a step of 0.1 the curve has
 * ten points per vertex, so point k belongs to the piece starting at vertex k / 10, at parameter
 * (k % 10) / 10. The last vertex also starts a piece, one that leaves it and comes back.
 */
#include "polar/Cardinal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ulvar;

namespace {

// The textbook uniform Catmull-Rom segment between b and c, written in its
// matrix form (independent of the Hermite form of the implementation).
Point2D catmullRom(const Point2D& a, const Point2D& b, const Point2D& c, const Point2D& d,
                   double u) {
    // Works on one coordinate at a time. At u = 0 the sum reduces to p1 and at u = 1 to p2, so p0
    // and p3 just shape the slope.
    auto f = [u](double p0, double p1, double p2, double p3) {
        return 0.5 * (2 * p1 + (-p0 + p2) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u * u +
                      (-p0 + 3 * p1 - 3 * p2 + p3) * u * u * u);
    };
    return {f(a.x, b.x, c.x, d.x), f(a.y, b.y, c.y, d.y)};
}

}  // namespace

TEST(Cardinal, TensionHalfIsCatmullRomWithClampedEnds) {
    const std::vector<std::vector<Point2D>> cases = {
        {{0, 0}, {38, 6.05}, {70, 7.1}, {110, 7.4}, {160, 5.2}},
        {{0, 0}, {18, 4}},
        {{1, -2}, {3, 5}, {4, 4}, {10, -1}, {11, 0}, {20, 3}, {21, 9}},
    };
    for (const auto& v : cases) {
        const std::size_t n = v.size();
        const auto pts = Cardinal::compute(v, 0.1, 0.5);
        // Fatal, because the loop below indexes the first 10 * n points.
        ASSERT_GE(pts.size(), 10 * n);
        for (std::size_t k = 0; k < 10 * n; ++k) {
            const std::size_t i = k / 10;
            const double u = static_cast<double>(k % 10) / 10;
            // Neighbours beyond either end are replaced by the end vertex. For the two-point case
            // at k = 13, b, c and d are all (18, 4) and u is 0.3, which gives x = 19.323, past the
            // last vertex.
            const Point2D e = catmullRom(v[i == 0 ? 0 : i - 1], v[i], v[std::min(i + 1, n - 1)],
                                         v[std::min(i + 2, n - 1)], u);
            EXPECT_NEAR(pts[k].x, e.x, 1e-9) << "n=" << n << " k=" << k;
            EXPECT_NEAR(pts[k].y, e.y, 1e-9) << "n=" << n << " k=" << k;
        }
        // A rounding step of the running parameter may add one point, which
        // then sits on the last vertex.
        for (std::size_t k = 10 * n; k < pts.size(); ++k) {
            EXPECT_NEAR(pts[k].x, v.back().x, 1e-9);
            EXPECT_NEAR(pts[k].y, v.back().y, 1e-9);
        }
        EXPECT_LE(pts.size(), 10 * n + 1);
    }
}

TEST(Cardinal, PassesThroughVerticesAndLastSegmentBulges) {
    const std::vector<Point2D> v = {{0, 0}, {10, 4}, {30, 8}};
    const auto pts = Cardinal::compute(v, 0.1, 0.4);
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_DOUBLE_EQ(pts[10 * i].x, v[i].x);
        EXPECT_DOUBLE_EQ(pts[10 * i].y, v[i].y);
    }
    // Along 0.4 x (last - second last), by at most 4/27 of it.
    double furthest = 0;
    // Points from index 20 on belong to the closing piece. Its x is 30 + 8 * u * (1 - u)^2, which
    // peaks at u = 1/3 with 4/27 of 8. The nearest step is u = 0.3, giving 31.176, between the
    // bounds of 31.12 and about 31.185.
    for (std::size_t k = 20; k < pts.size(); ++k) furthest = std::max(furthest, pts[k].x);
    EXPECT_GT(furthest, 30 + 0.4 * 20 * 0.14);
    EXPECT_LE(furthest, 30 + 0.4 * 20 * 4.0 / 27.0);
    EXPECT_TRUE(Cardinal::compute({}, 0.1, 0.4).empty());
}

TEST(Resample, WholeNumbersBetweenEnclosingPoints) {
    struct Case {
        const char* name;
        std::vector<Point2D> in;
        std::vector<Point2D> out;
    };
    // A last point that isn't on a whole number is dropped. Points with equal x must keep their
    // input order: in that case x = 1 is interpolated from (0.5, 1), giving 1, where starting from
    // (0.5, 9) would give about 6.33.
    const std::vector<Case> cases = {
        {"first point kept as it is", {{-0.5, 1}, {1.5, 3}}, {{-0.5, 1}, {0, 1.5}, {1, 2.5}}},
        {"unsorted input", {{2, 4}, {0, 0}}, {{0, 0}, {1, 2}, {2, 4}}},
        {"equal x gives nothing", {{0, 0}, {0.5, 9}, {0.5, 1}, {2, 1}}, {{0, 0}, {1, 1}, {2, 1}}},
        {"no whole number between", {{0.2, 1}, {0.7, 2}}, {{0.2, 1}}},
        {"X equal to the right point", {{0.5, 0}, {3, 5}}, {{0.5, 0}, {1, 1}, {2, 3}, {3, 5}}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        const auto got = interpolatePointsToVector(c.in);
        ASSERT_EQ(got.size(), c.out.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].x, c.out[i].x) << c.name << " #" << i;
            EXPECT_NEAR(got[i].y, c.out[i].y, 1e-12) << c.name << " #" << i;
        }
    }
}
