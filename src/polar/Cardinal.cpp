#include "polar/Cardinal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ulvar {

namespace {

bool byX(const Point2D& l, const Point2D& r) {
    return l.x < r.x;
}

// Stable sort by x. A spline through vertices sorted by x is sorted but for a
// few points where it loops back (its last segment always does), so shifting
// those few into place is far cheaper than a full sort; input with much
// disorder goes to the general sort instead.
void sortByX(std::vector<Point2D>& points) {
    const std::size_t n = points.size();
    std::size_t budget = 16 * n + 64;
    for (std::size_t i = 1; i < n; ++i) {
        if (!byX(points[i], points[i - 1])) continue;
        const Point2D p = points[i];
        std::size_t j = i;
        while (j > 0 && byX(p, points[j - 1])) {
            points[j] = points[j - 1];
            --j;
            if (--budget == 0) {
                points[j] = p;
                std::stable_sort(points.begin(), points.end(), byX);
                return;
            }
        }
        points[j] = p;
    }
}

}  // namespace

std::vector<Point2D> Cardinal::compute(const std::vector<Point2D>& vertices, double precision,
                                       double tension) {
    std::vector<Point2D> out;
    compute(vertices, precision, tension, out);
    return out;
}

void Cardinal::compute(const std::vector<Point2D>& vertices, double precision, double tension,
                       std::vector<Point2D>& out) {
    out.clear();
    const std::size_t n = vertices.size();
    if (n == 0 || !(precision > 0)) return;
    const double dn = static_cast<double>(n);
    const double step = precision / dn;
    out.reserve(static_cast<std::size_t>(std::ceil(1.0 / step)) + 2);
    const double s = tension;
    // The parameter is accumulated, not multiplied, so the number of points per
    // segment follows the running sum exactly as the polar build expects.
    for (double t = 0; t < 1; t += step) {
        std::size_t i = static_cast<std::size_t>(dn * t);
        if (i > n - 1) i = n - 1;
        // Taken from t as (t - i / n) x n, not as n t - i: near a vertex the two
        // differ in the last bits, and where the curve loops back on itself that
        // decides which points enclose a whole x when it is resampled.
        const double u = (t - static_cast<double>(i) / dn) * dn;
        const Point2D& a = vertices[i == 0 ? 0 : i - 1];
        const Point2D& b = vertices[i];
        const Point2D& c = vertices[std::min(i + 1, n - 1)];
        const Point2D& d = vertices[std::min(i + 2, n - 1)];
        const double u2 = u * u;
        const double u3 = u2 * u;
        const double h00 = 2 * u3 - 3 * u2 + 1;
        const double h01 = -2 * u3 + 3 * u2;
        const double h10 = (u3 - 2 * u2 + u) * s;
        const double h11 = (u3 - u2) * s;
        out.push_back({h00 * b.x + h01 * c.x + h10 * (c.x - a.x) + h11 * (d.x - b.x),
                       h00 * b.y + h01 * c.y + h10 * (c.y - a.y) + h11 * (d.y - b.y)});
    }
}

std::vector<Point2D> interpolatePointsToVector(std::vector<Point2D> points) {
    std::vector<Point2D> out;
    interpolatePointsToVector(points, out);
    return out;
}

void interpolatePointsToVector(std::vector<Point2D>& points, std::vector<Point2D>& out) {
    out.clear();
    if (points.empty()) return;
    sortByX(points);
    out.reserve(points.size() + 8);
    out.push_back(points.front());
    for (std::size_t k = 1; k < points.size(); ++k) {
        const Point2D& p = points[k - 1];
        const Point2D& q = points[k];
        if (!(p.x < q.x)) continue;
        const double first = std::floor(p.x) + 1;
        const double last = std::floor(q.x);
        if (first > last) continue;
        const double slope = (q.y - p.y) / (q.x - p.x);
        for (double x = first; x <= last; x += 1) out.push_back({x, p.y + (x - p.x) * slope});
    }
}

}  // namespace ulvar
