#pragma once

#include "display/DisplayObject.h"
#include "display/Renderer.h"
#include "display/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ulvar {

// A texture shown at its natural size in points. The tint multiplies every pixel's
// red, green and blue by the colour's; smoothing off draws scaled pixels as blocks.
// A mask polygon (local points) limits the drawn part; the hit area stays the rectangle.
class Image : public DisplayObject {
  public:
    explicit Image(TexturePtr texture);
    ~Image() override;

    const TexturePtr& texture() const { return texture_; }
    // Takes the new texture and its natural size.
    void setTexture(TexturePtr texture);

    Color color() const { return color_; }
    void setColor(Color c);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s);

    const std::vector<Point>& maskPolygon() const { return mask_; }
    void setMaskPolygon(std::vector<Point> polygon);
    void clearMask() { setMaskPolygon({}); }

    Rect localBounds() const override;
    // A trimmed picture may spill over its frame.
    Rect drawnBounds() const override;
    void render(RenderSupport& support) const override;

  private:
    struct TintCache;
    void watch(bool on);
    TexturePtr texture_;
    Color color_ = WHITE;
    bool smoothing_ = true;
    std::vector<Point> mask_;
    mutable std::unique_ptr<TintCache> tint_;
    mutable DrawCache cache_;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace ulvar
