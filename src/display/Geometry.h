#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ulvar {

struct Point {
    float x = 0;
    float y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Bounds included: a point on the right or bottom edge is inside.
    bool contains(float px, float py) const {
        return px >= x && py >= y && px <= x + width && py <= y + height;
    }
    bool contains(Point p) const { return contains(p.x, p.y); }
    Rect united(const Rect& o) const {
        const float l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    bool operator==(const Rect&) const = default;
};

// A rectangle of whole device pixels, [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t area() const {
        return isEmpty() ? 0 : static_cast<std::int64_t>(width()) * height();
    }
    bool intersects(const PixelRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    PixelRect intersected(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    // An empty side gives the other.
    PixelRect united(const PixelRect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    // Every pixel a drawing of the device-space rectangle can touch, with `margin`
    // pixels around it for filtering and snapping. Values that are not numbers or
    // lie far off give a rectangle larger than any target.
    static PixelRect covering(const Rect& r, int margin) {
        constexpr float LIMIT = 1e7f;
        auto lo = [&](float v) {
            return std::isfinite(v)
                       ? static_cast<int>(std::floor(std::clamp(v, -LIMIT, LIMIT))) - margin
                       : -static_cast<int>(LIMIT);
        };
        auto hi = [&](float v) {
            return std::isfinite(v)
                       ? static_cast<int>(std::ceil(std::clamp(v, -LIMIT, LIMIT))) + margin
                       : static_cast<int>(LIMIT);
        };
        return {lo(r.x), lo(r.y), hi(r.right()), hi(r.bottom())};
    }
    bool operator==(const PixelRect&) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    Point transform(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point transform(Point p) const { return transform(p.x, p.y); }

    // This transform applied first, then `then`.
    Matrix concat(const Matrix& then) const {
        return {then.a * a + then.c * b,
                then.b * a + then.d * b,
                then.a * c + then.c * d,
                then.b * c + then.d * d,
                then.a * tx + then.c * ty + then.tx,
                then.b * tx + then.d * ty + then.ty};
    }
    Matrix inverted() const {
        const float det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Axis-aligned bounds of a rectangle after the transform.
    Rect transformRect(const Rect& r) const {
        const Point p[4] = {transform(r.x, r.y), transform(r.right(), r.y),
                            transform(r.x, r.bottom()), transform(r.right(), r.bottom())};
        float l = p[0].x, t = p[0].y, rt = p[0].x, bt = p[0].y;
        for (const Point& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rt = std::max(rt, q.x);
            bt = std::max(bt, q.y);
        }
        return {l, t, rt - l, bt - t};
    }
    // Largest axis scale, for picking a raster resolution.
    float maxScale() const { return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }
};

// 0xRRGGBB colours; alpha is a separate float wherever it matters.
using Color = std::uint32_t;
constexpr Color WHITE = 0xFFFFFF;
constexpr Color BLACK = 0x000000;

}  // namespace ulvar
