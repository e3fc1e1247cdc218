#pragma once

#include "display/Geometry.h"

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

    // Draws one object under its own transform and alpha (skipped when hidden,
    // fully transparent or scaled to nothing).
    void renderObject(const DisplayObject& object);
    // Draws a container's children, inside its clip rectangle when it has one.
    void renderChildren(const DisplayObjectContainer& container);

  private:
    QPainter& painter_;
    Matrix matrix_;
    float alpha_;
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
