#pragma once

#include <vector>

namespace ulvar {

struct Point2D {
    double x = 0;
    double y = 0;
    bool operator==(const Point2D&) const = default;
};

// The cardinal spline through a list of vertices. The tangent at a vertex is
// `tension` times the whole difference of its neighbours (so 0.5 is the
// Catmull-Rom spline); the end vertices stand in for their missing neighbours,
// which makes the last segment start and end at the last vertex and bulge out
// along tension x (last - second last).
class Cardinal {
  public:
    // 1 / precision points per segment, one segment per vertex, the vertices
    // taken in the given order. An empty list gives an empty list.
    static std::vector<Point2D> compute(const std::vector<Point2D>& vertices, double precision,
                                        double tension);
    // The same into a buffer the caller reuses.
    static void compute(const std::vector<Point2D>& vertices, double precision, double tension,
                        std::vector<Point2D>& out);

    Cardinal() = delete;
};

// Resamples a curve to whole x: the points are sorted by x, the first is kept
// as it is, and every whole X above it is interpolated linearly between the
// two points that enclose it (P.x < X <= Q.x), in increasing X.
std::vector<Point2D> interpolatePointsToVector(std::vector<Point2D> points);
// The same, sorting `points` in place and writing into a buffer the caller reuses.
void interpolatePointsToVector(std::vector<Point2D>& points, std::vector<Point2D>& out);

}  // namespace ulvar
