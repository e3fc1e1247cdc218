#pragma once

#include "display/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPainter;
class QRect;

namespace ulvar {

class DisplayObject;
class DisplayObjectContainer;
class Stage;

// What one object draws, already resampled to device pixels (rotated, scaled or
// moved by a fraction of a pixel), kept by the object and made again only when
// what it shows or how it lies changes. The stage is composed from 1:1 copies of
// such pictures: a copy gives the same pixels whatever part of the target is being
// repainted, while a resampled draw does not (the engine steps its sampling along
// each clipped row), so a partial repaint would not match a full redraw.
class DrawCache {
  public:
    // Pictures of this many device pixels or fewer are made for each draw and
    // not kept.
    static constexpr std::int64_t KEEP_MIN_PIXELS = 256;

    DrawCache();
    ~DrawCache();
    DrawCache(const DrawCache&) = delete;
    DrawCache& operator=(const DrawCache&) = delete;

    // Frees the picture; it is made again when next drawn.
    void release();
    bool holdsPicture() const { return picture_ != nullptr; }

    struct Picture;

  private:
    friend class RenderSupport;
    std::unique_ptr<Picture> picture_;
};

// Walks a display tree onto a QPainter: the current transform (local points ->
// device pixels) and the product of alphas go down the tree. Any paint device
// serves: an image for tests and render textures, a window or an OpenGL surface.
class RenderSupport {
  public:
    // Direct: every object straight onto the painter (render textures, pictures
    // drawn once). Composed: the stage's repaint, where whatever needs resampling
    // goes through the object's DrawCache and only copies reach the target.
    enum class Mode { Direct, Composed };

    RenderSupport(QPainter& painter, const Matrix& base, float alpha = 1, Mode mode = Mode::Direct);
    ~RenderSupport();
    RenderSupport(const RenderSupport&) = delete;
    RenderSupport& operator=(const RenderSupport&) = delete;

    QPainter& painter() { return painter_; }
    const Matrix& matrix() const { return matrix_; }
    float alpha() const { return alpha_; }
    Mode mode() const { return mode_; }
    // Puts the current transform and alpha on the painter.
    void applyState();

    // Objects whose painted bounds miss this rectangle are skipped (composed repaints
    // of a measured stage).
    void setCullRect(std::optional<PixelRect> r) { cull_ = r; }
    // Off: pictures are made afresh for this pass and not kept (a reference render).
    void setReuseCaches(bool reuse) { reuseCaches_ = reuse; }

    // False when a rectangle of the current local space lies wholly outside the target.
    bool reachesTarget(const Rect& local) const;

    struct ImageStyle {
        bool smoothing = true;
        // A 1:1 region may move to the nearest whole pixel.
        bool snapToPixels = false;
        // Changes whenever the image's pixels change in place (render textures).
        std::uint64_t version = 0;
        // A polygon of the local space that limits the drawn part (3 points or more).
        const std::vector<Point>* mask = nullptr;
    };
    // Draws a region (in the image's pixels) of an image onto a rectangle of the current
    // local space, with the current transform and alpha. A region that lands 1:1 on
    // whole device pixels is copied straight.
    void drawImage(const Rect& target, const QImage& image, const Rect& sourcePixels,
                   DrawCache& cache, const ImageStyle& style);
    // Fills a rectangle of the current local space, with the current transform and alpha.
    void fillRect(const Rect& local, Color color, DrawCache& cache);
    // Fills device pixels with an opaque colour, ignoring transform and alpha.
    void fillDevice(const PixelRect& r, Color color);

    // Draws one object under its own transform and alpha (skipped when hidden,
    // fully transparent or scaled to nothing).
    void renderObject(const DisplayObject& object);
    // Draws a container's children, inside its clip rectangle when it has one.
    void renderChildren(const DisplayObjectContainer& container);

  private:
    // Runs `draw` for an area of the target, in bands of rows when the area is tall.
    void drawInBands(const Rect& device, const std::function<void()>& draw);
    // A copy of a region of an image to whole device pixels, at the current alpha.
    void copy(const QImage& image, int x, int y, const QRect& region);
    // The cache's picture for the current transform, made when what it was made from
    // differs; `paint` draws the local content onto a painter set up for it.
    const DrawCache::Picture* picture(DrawCache& cache, const DrawCache::Picture& wanted,
                                      const Rect& local,
                                      const std::function<void(QPainter&)>& paint);

    QPainter& painter_;
    Matrix matrix_;
    float alpha_;
    Mode mode_;
    int targetWidth_, targetHeight_;
    // Whether the painter clips, and whether that clip is other than device-aligned rectangles.
    bool clipped_;
    bool complexClip_ = false;
    // Composed: the clip rectangles of rotated containers, as device-space polygons.
    // A clip path on the target is rasterised along the target's own clip, so these
    // are applied inside the pictures instead.
    std::vector<std::vector<Point>> clipPolygons_;
    std::optional<PixelRect> cull_;
    bool reuseCaches_ = true;
    std::unique_ptr<DrawCache::Picture> scratch_;
};

// How a stage is drawn onto its target.
struct StageRenderOptions {
    // Only these rectangles are repainted, over what the target showed before;
    // objects whose painted bounds (measured by DamageTracker for a target of this
    // size) miss a rectangle are skipped for it. Empty: the whole target.
    std::vector<PixelRect> rects;
    // Off: every resampled picture is made afresh and not kept.
    bool reuseCaches = true;
};

class Renderer {
  public:
    // Draws `object` (its own transform included) under `base`, directly.
    static void render(const DisplayObject& object, QPainter& painter, const Matrix& base = {},
                       float alpha = 1);

    // Fills the target with the stage colour and stretches the stage over it, each
    // axis by its own factor, composed from copies.
    static void renderStage(const Stage& stage, QImage& target,
                            const StageRenderOptions& options = StageRenderOptions());
    static void renderStage(const Stage& stage, QPainter& painter, int pixelWidth, int pixelHeight,
                            const StageRenderOptions& options = StageRenderOptions());
    // The stage-to-pixels mapping of a target of that size.
    static Matrix stageMatrix(const Stage& stage, int pixelWidth, int pixelHeight);

    Renderer() = delete;
};

}  // namespace ulvar
