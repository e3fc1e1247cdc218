#pragma once

#include "display/Geometry.h"
#include "display/Image.h"
#include "instruments/PacedTimer.h"

#include <array>
#include <memory>
#include <optional>

namespace ulvar {

struct InstrumentTextureInfo;

// One quarter of a texture about its centre, shown as the part of the quarter
// from its first ray (clockwise) to a ray at a given angle. Corners are in
// texture units of the square the quarters share: (0, 0) its top-left, (1, 1)
// its bottom-right, (0.5, 0.5) the centre. On a texture that is not square the
// square is centred on the texture, so the quarters turn about the texture's
// centre and whatever of the square lies off the texture shows nothing.
class ImageMask : public Image {
  public:
    static constexpr int STATUS_ALL = 0;
    static constexpr int STATUS_MASKED = 1;

    // `corners`: x and y of the top-left, top-right, bottom-left and bottom-right
    // corners; h0, h1: the fixed and the moving corner on the quarter's outer
    // horizontal edge; v0, v1: those on its outer vertical edge.
    ImageMask(TexturePtr texture, const std::array<Point, 4>& corners, int h0, int h1, int v0,
              int v1);

    // The whole quarter (visible).
    void all();
    // The part from the quarter's first ray to `angle`: degrees clockwise from 3
    // o'clock, within this quarter's range.
    void mask(double angle);

    int status() const { return status_; }
    // The corners shown, in texture units, in the order above.
    const std::array<Point, 4>& workingCorners() const { return working_; }

  private:
    void showQuad();

    std::array<Point, 4> corners_;
    std::array<Point, 4> working_;
    int h0_, h1_, v0_, v1_;
    int status_ = STATUS_MASKED;
    // The square in the texture's points.
    Point squareOrigin_;
    float side_;
};

struct ImageMaskOptions {
    // Start of the sector (0 when not given, held within 0..360).
    std::optional<double> min;
    // End of the scale (360 when not given, held within 0..360).
    std::optional<double> max;
    // Seconds of a sweep (0.5 when not given).
    std::optional<double> duration;
};

struct MaskSweepOptions {
    bool needTween = true;
    // The sweep takes duration / speedRatio (a ratio that is not above 0 counts as 1).
    double speedRatio = 1;
};

// A picture revealed as a pie sector from a start angle, a change of the end
// swept in 30 steps a second over the sweep's duration. Angles are degrees
// clockwise from 12 o'clock. The picture should be empty outside its scale, as
// each quarter of the start is shown from its own first ray. Placed by the atlas
// record of the part it replaces (origin and pivot).
class ImageMaskHandler : public Sprite {
  public:
    static constexpr double TICK_MS = 1000.0 / 30;

    using Options = ImageMaskOptions;
    using SweepOptions = MaskSweepOptions;

    ImageMaskHandler(TexturePtr texture, const InstrumentTextureInfo& info, Options options = {});

    // Shows the sector from min to min + angle (held within the scale; not a
    // number: empty). Nothing happens when that is the end already drawn or swept to.
    void forgat(double angle, SweepOptions options = {});
    // Hides the sector; the next end sweeps out from the start.
    void clear();

    double min() const { return min_; }
    double max() const { return max_; }
    double length() const { return length_; }
    double duration() const { return duration_; }
    int startQuadrant() const { return startQuadrant_; }
    // The end as drawn, degrees along the scale from the start.
    double drawnEnd() const { return drawn_; }
    bool sweeping() const { return timer_.running(); }
    const ImageMask& quarter(int i) const { return *quarters_[static_cast<size_t>(i)]; }

  private:
    void draw(double end);
    void tick();

    std::array<std::shared_ptr<ImageMask>, 4> quarters_;
    double min_ = 0;
    double max_ = 360;
    double duration_ = 0.5;
    double length_ = 360;
    int startQuadrant_ = 0;
    double drawn_ = 0;
    // The running sweep.
    double first_ = 0;
    double target_ = 0;
    int ticks_ = 0;
    int tick_ = 0;
    PacedTimer timer_;
};

}  // namespace ulvar
