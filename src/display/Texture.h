#pragma once

#include "display/Geometry.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QImage;

namespace ulvar {

struct TextureData;

// A picture to draw from: a whole bitmap or a region of one, measured in points.
// `scale` is the bitmap's pixels per point (the UI atlas 2, the instrument
// pictures the screen scale ratio, render textures the content scale factor).
// Regions are kept as floats, so half pixels of a scaled picture stay exact.
class Texture {
  public:
    virtual ~Texture() = default;

    // A copy of the image becomes the texture's bitmap.
    static std::shared_ptr<Texture> fromImage(const QImage& image, float scale = 1);
    // Null when the file cannot be read as a picture.
    static std::shared_ptr<Texture> fromFile(const QString& path, float scale = 1);
    // A region (in points of `parent`) of another texture, with an optional trim frame:
    // frame.x / frame.y are the (usually negative) offsets of the region inside the
    // untrimmed picture, frame.width / frame.height its untrimmed size.
    static std::shared_ptr<Texture> fromTexture(const std::shared_ptr<Texture>& parent,
                                                const Rect& region,
                                                std::optional<Rect> frame = std::nullopt);

    // The size an image of this texture shows at, in points (the frame's size when trimmed).
    float width() const;
    float height() const;
    float scale() const;
    // The region within the root bitmap, in points.
    const Rect& region() const { return region_; }
    const std::optional<Rect>& frame() const { return frame_; }

    // The root bitmap (shared by every sub-texture of it; a render texture draws into it).
    const QImage& image() const;
    // Changes whenever the bitmap's pixels change (render textures), so caches can tell.
    std::uint64_t version() const;
    const std::shared_ptr<TextureData>& data() const { return data_; }

  protected:
    Texture() = default;
    std::shared_ptr<TextureData> data_;
    Rect region_;
    std::optional<Rect> frame_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace ulvar
