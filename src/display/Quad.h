#pragma once

#include "display/DisplayObject.h"
#include "display/Renderer.h"

namespace ulvar {

// A solid rectangle of one colour; its alpha is the object's alpha.
class Quad : public DisplayObject {
  public:
    Quad(float width, float height, Color color = WHITE);

    Color color() const { return color_; }
    void setColor(Color c) {
        if (c != color_) color_ = c, markDirty();
    }
    // Changes the drawn size itself (not the scale).
    void setSize(float w, float h) {
        if (w != w_ || h != h_) w_ = w, h_ = h, markDirty();
    }

    Rect localBounds() const override { return {0, 0, w_, h_}; }
    void render(RenderSupport& support) const override;

  private:
    float w_, h_;
    Color color_;
    mutable DrawCache cache_;
};

}  // namespace ulvar
