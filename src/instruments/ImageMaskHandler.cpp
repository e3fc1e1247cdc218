/*
 * Reveals a picture as a growing pie sector by splitting it into four quarters and masking them
 * with polygons. `forgat` turns the wanted end into a jump or a timed sweep; both lead to `draw`,
 * which shows whole quarters up to the one the end falls in and has `mask` cut that one along the
 * end's ray. `drawn_` holds the end on screen, so a sweep that interrupts another starts from
 * where the first had got to.
 */
#include "instruments/ImageMaskHandler.h"

#include "instruments/InstrumentAtlas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ulvar {

namespace {

constexpr Point CENTRE{0.5f, 0.5f};
// A sweep of more ticks than this is a sweep of hours: it is cut there.
constexpr double MAX_TICKS = 1'000'000;

// The ints are indexes into `corners`. As the end turns clockwise, the cut slides along an outer
// edge from its 0 corner to its 1 corner.
struct Quarter {
    std::array<Point, 4> corners;
    int h0, h1, v0, v1;
};

// Lower right (screen angles 0 to 90), lower left, upper left, upper right.
constexpr std::array<Quarter, 4> QUARTERS = {{
    {{{{0.5f, 0.5f}, {1, 0.5f}, {0.5f, 1}, {1, 1}}}, 3, 2, 1, 3},
    {{{{0, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0.5f, 1}}}, 3, 2, 2, 0},
    {{{{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}}}, 0, 1, 2, 0},
    {{{{0.5f, 0}, {1, 0}, {0.5f, 0.5f}, {1, 0.5f}}}, 0, 1, 1, 3},
}};

// Into 0 (inclusive) to 360 (exclusive).
double wrap360(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360;
    // A tiny negative angle plus 360 can round to 360 itself, which has to become 0.
    if (a >= 360) a -= 360;
    return a;
}

// The crossing of the line through a and b with the line through c and d.
std::optional<Point> crossing(Point a, Point b, Point c, Point d) {
    const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y, x3 = c.x, y3 = c.y, x4 = d.x, y4 = d.y;
    const double denom = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
    // Parallel lines have no crossing: a horizontal ray, for one, never meets the top or bottom
    // edge.
    if (std::fabs(denom) < 1e-12) return std::nullopt;
    const double p = x1 * y2 - y1 * x2, q = x3 * y4 - y3 * x4;
    return Point{static_cast<float>((p * (x3 - x4) - (x1 - x2) * q) / denom),
                 static_cast<float>((p * (y3 - y4) - (y1 - y2) * q) / denom)};
}

bool within(float v, float a, float b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}

double option(const std::optional<double>& v, double fallback) {
    return v && std::isfinite(*v) ? *v : fallback;
}

}  // namespace

ImageMask::ImageMask(TexturePtr texture, const std::array<Point, 4>& corners, int h0, int h1,
                     int v0, int v1)
    : Image(std::move(texture)),
      corners_(corners),
      working_(corners),
      h0_(h0),
      h1_(h1),
      v0_(v0),
      v1_(v1) {
    // The parameter has been moved from, so the size comes from the base class. A texture of 200
    // by 100 gives a side of 200 and an origin of (0, -50).
    const float w = this->texture() ? this->texture()->width() : 0;
    const float h = this->texture() ? this->texture()->height() : 0;
    side_ = std::max(w, h);
    squareOrigin_ = {(w - side_) / 2, (h - side_) / 2};
}

void ImageMask::showQuad() {
    // The quad's two triangles (0, 1, 2) and (1, 3, 2) as one outline.
    std::vector<Point> outline;
    outline.reserve(4);
    for (int i : {0, 1, 3, 2}) {
        const Point& c = working_[static_cast<size_t>(i)];
        outline.push_back({squareOrigin_.x + c.x * side_, squareOrigin_.y + c.y * side_});
    }
    setMaskPolygon(std::move(outline));
    setVisible(true);
}

void ImageMask::all() {
    // `status_` starts as masked, so the first call sets the outline too; after that the full
    // outline is rebuilt only when a cut has replaced it.
    if (status_ == STATUS_MASKED) {
        working_ = corners_;
        showQuad();
        status_ = STATUS_ALL;
    }
    setVisible(true);
}

void ImageMask::mask(double angle) {
    const double r = angle * std::numbers::pi / 180;
    const Point e{static_cast<float>(0.5 + 0.5 * std::cos(r)),
                  static_cast<float>(0.5 + 0.5 * std::sin(r))};
    const auto at = [this](int i) -> const Point& { return corners_[static_cast<size_t>(i)]; };
    const auto ph = crossing(CENTRE, e, at(h1_), at(h0_));
    const auto pv = crossing(CENTRE, e, at(v1_), at(v0_));
    working_ = corners_;
    Point& wh1 = working_[static_cast<size_t>(h1_)];
    Point& wv1 = working_[static_cast<size_t>(v1_)];
    // The remaining corners fold onto a corner of the cut triangle, so the quad's
    // second triangle has no area.
    if (ph && within(ph->x, at(h0_).x, at(h1_).x)) {
        // At 60 degrees the ray meets the bottom edge at x = 0.789 and four corners remain. At 120
        // the part is a triangle, so the spare corner joins the cut point.
        wh1.x = ph->x;
        if (angle > 90 && angle <= 135)
            wv1 = wh1;
        else if (angle > 270 && angle <= 315)
            wv1 = CENTRE;
    } else if (pv && within(pv->y, at(v0_).y, at(v1_).y)) {
        // At 30 degrees the ray leaves through the right edge at y = 0.789, and the bottom corner
        // folds onto that point.
        wv1.y = pv->y;
        if (angle > 0 && angle <= 45)
            wh1 = wv1;
        else if (angle > 180 && angle <= 225)
            wh1 = CENTRE;
    }
    showQuad();
    status_ = STATUS_MASKED;
}

ImageMaskHandler::ImageMaskHandler(TexturePtr texture, const InstrumentTextureInfo& info,
                                   Options options) {
    for (size_t i = 0; i < QUARTERS.size(); ++i) {
        const Quarter& q = QUARTERS[i];
        quarters_[i] = std::make_shared<ImageMask>(texture, q.corners, q.h0, q.h1, q.v0, q.v1);
        quarters_[i]->setVisible(false);
    }
    min_ = std::clamp(option(options.min, 0), 0.0, 360.0);
    max_ = std::clamp(option(options.max, 360), 0.0, 360.0);
    duration_ = option(options.duration, 0.5);
    // A start at or past the end wraps through 360: 270 to 90 has length 180, and equal ends give
    // a full 360.
    length_ = min_ < max_ ? max_ - min_ : 360 - min_ + max_;
    // Screen angles count from 3 o'clock, so a start of 0 becomes 270 and falls in quadrant 3, the
    // upper right.
    startQuadrant_ = std::clamp(static_cast<int>(std::floor(wrap360(min_ - 90) / 90)), 0, 3);
    setPosition(info.origin.x, info.origin.y);
    setPivot(info.pivot.x, info.pivot.y);
    for (const auto& q : quarters_) addChild(q);
    timer_.onTick = [this] { tick(); };
}

void ImageMaskHandler::draw(double end) {
    // Without this, a start on a border would take an end of 0 for a full turn under the border
    // rule below.
    if (end == 0) {
        for (const auto& q : quarters_) q->setVisible(false);
        return;
    }
    const double a = wrap360(min_ + end - 90);
    int q = static_cast<int>(std::floor(a / 90));
    // An end on a border fills the quadrant that ends there.
    if (std::fmod(a, 90.0) == 0) --q;
    // Counting on past 3 keeps sweep order: with start quadrant 3, an end in quadrant 0 counts as
    // 4.
    if (q < startQuadrant_) q += 4;
    for (int i = startQuadrant_; i < startQuadrant_ + 4; ++i) {
        ImageMask& quarter = *quarters_[static_cast<size_t>(i % 4)];
        if (i < q)
            quarter.all();
        else if (i == q)
            quarter.mask(a);
        else if (quarter.visible())
            quarter.setVisible(false);
    }
}

void ImageMaskHandler::forgat(double angle, SweepOptions options) {
    const double end = std::isnan(angle) ? 0 : std::clamp(angle, 0.0, length_);
    if (end == (sweeping() ? target_ : drawn_)) return;
    if (options.needTween) {
        const double ratio =
            std::isfinite(options.speedRatio) && options.speedRatio > 0 ? options.speedRatio : 1;
        // The default 0.5 seconds gives 15 ticks; a ratio of 2 gives floor(7.5) = 7.
        const double ticks = std::floor(duration_ / ratio * 30);
        // A sweep shorter than one tick is a jump.
        if (ticks >= 1) {
            first_ = drawn_;
            target_ = end;
            ticks_ = static_cast<int>(std::min(ticks, MAX_TICKS));
            tick_ = 0;
            timer_.start(TICK_MS);
            return;
        }
    }
    timer_.stop();
    drawn_ = end;
    draw(end);
}

void ImageMaskHandler::tick() {
    ++tick_;
    // The last tick takes the target itself, so rounding cannot upset the equality test in
    // `forgat`.
    drawn_ = tick_ >= ticks_ ? target_ : first_ + (target_ - first_) * tick_ / ticks_;
    draw(drawn_);
    if (tick_ >= ticks_) timer_.stop();
}

void ImageMaskHandler::clear() {
    for (const auto& q : quarters_) q->setVisible(false);
    timer_.stop();
    drawn_ = 0;
}

}  // namespace ulvar
