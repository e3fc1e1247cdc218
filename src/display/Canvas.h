#pragma once

#include "display/Texture.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace ulvar {

// Vector drawing into a bitmap that becomes a texture (lamps, catalogue pictures,
// chart layers). The painter works in points, antialiased, on a transparent
// bitmap of width x height points at `scale` pixels per point.
class Canvas {
  public:
    Canvas(float width, float height, float scale = 1);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QPainter& painter() { return painter_; }
    // Ends the drawing; the canvas cannot be drawn on afterwards.
    TexturePtr toTexture();
    const QImage& image() const { return image_; }

  private:
    QImage image_;
    QPainter painter_;
    float scale_;
};

}  // namespace ulvar
