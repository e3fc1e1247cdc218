#pragma once

#include "display/Geometry.h"

#include <functional>

class QImage;
class QPainter;

namespace ulvar {

class DisplayObject;
class DisplayObjectContainer;
class Stage;

// Walks a display tree onto a QPainter: the current transform (local points ->
// device pixels) and the product of alphas go down the tree. Any paint device
// serves: an image for tests and render textures, a window or an OpenGL surface.
class RenderSupport {
  public:
    RenderSupport(QPainter& painter, const Matrix& base, float alpha = 1);

    QPainter& painter() { return painter_; }
    const Matrix& matrix() const { return matrix_; }
    float alpha() const { return alpha_; }
    // Puts the current transform and alpha on the painter.
    void applyState();

    // False when a rectangle of the current local space lies wholly outside the target.
    bool reachesTarget(const Rect& local) const;
    // Draws a region (in the image's pixels) of an image onto a rectangle of the current
    // local space, with the applied state. A region that lands 1:1 on whole device pixels
    // is copied straight; `snapToPixels` lets a 1:1 region move to the nearest pixel.
    void drawImage(const Rect& target, const QImage& image, const Rect& sourcePixels,
                   bool snapToPixels = false);
    // Fills a rectangle of the current local space, with the applied state.
    void fillRect(const Rect& local, Color color);

    // Draws one object under its own transform and alpha (skipped when hidden,
    // fully transparent or scaled to nothing).
    void renderObject(const DisplayObject& object);
    // Draws a container's children, inside its clip rectangle when it has one.
    void renderChildren(const DisplayObjectContainer& container);

  private:
    // Runs `draw` for an area of the target, in bands of rows when the area is tall.
    void drawInBands(const Rect& device, const std::function<void()>& draw);

    QPainter& painter_;
    Matrix matrix_;
    float alpha_;
    int targetWidth_, targetHeight_;
    // Whether the painter clips, and whether that clip is other than device-aligned rectangles.
    bool clipped_;
    bool complexClip_ = false;
};

class Renderer {
  public:
    // Draws `object` (its own transform included) under `base`.
    static void render(const DisplayObject& object, QPainter& painter, const Matrix& base = {},
                       float alpha = 1);
    // Fills the target with the stage colour and stretches the stage over it, each
    // axis by its own factor.
    static void renderStage(const Stage& stage, QImage& target);
    static void renderStage(const Stage& stage, QPainter& painter, int pixelWidth, int pixelHeight);
    // The stage-to-pixels mapping of a target of that size.
    static Matrix stageMatrix(const Stage& stage, int pixelWidth, int pixelHeight);

    Renderer() = delete;
};

}  // namespace ulvar
