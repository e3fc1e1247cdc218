/*
 * Draws textured images and plain quads, and tells images when the pixels they show have changed.
 * An Image enters itself in the viewer list of a live texture, so pixelsChanged() can mark it
 * dirty, and it must leave that list before it drops the texture or dies. Rendering works out a
 * destination in points and a source in pixels, swaps in a cached tinted copy if the colour is not
 * white, and hands both to RenderSupport.
 */
#include "display/Image.h"

#include "display/Quad.h"
#include "display/Renderer.h"
#include "display/TextureData.h"

#include <QPainter>
#include <QPainterPath>

namespace ulvar {

Quad::Quad(float width, float height, Color color) : w_(width), h_(height), color_(color) {}

void Quad::render(RenderSupport& support) const {
    support.fillRect({0, 0, w_, h_}, color_, cache_);
}

// The new version number makes cached tints stale; marking the viewers dirty gets them drawn
// again.
void TextureData::pixelsChanged() {
    ++version;
    for (DisplayObject* viewer : viewers) viewer->markDirty();
}

// A tinted copy of the texture's region, made again when the tint, the texture or
// its pixels change.
struct Image::TintCache {
    QImage image;
    Color color = WHITE;
    const TextureData* data = nullptr;
    std::uint64_t version = 0;
    Rect region;
};

Image::Image(TexturePtr texture) : texture_(std::move(texture)) {
    watch(true);
}

Image::~Image() {
    watch(false);
}

// Viewers are raw pointers, so each entry must be taken out while texture_ still names the texture
// it was made for. Textures that are not live keep no entry.
void Image::watch(bool on) {
    if (!texture_ || !texture_->data() || !texture_->data()->live) return;
    auto& viewers = texture_->data()->viewers;
    if (on)
        viewers.push_back(this);
    else
        std::erase(viewers, this);
}

// The order matters: watch(false) has to see the old texture and watch(true) the new one.
void Image::setTexture(TexturePtr texture) {
    if (texture == texture_) return;
    watch(false);
    texture_ = std::move(texture);
    watch(true);
    markDirty();
}

void Image::setColor(Color c) {
    if (c != color_) color_ = c, markDirty();
}

void Image::setSmoothing(bool s) {
    if (s != smoothing_) smoothing_ = s, markDirty();
}

void Image::setMaskPolygon(std::vector<Point> polygon) {
    if (polygon != mask_) mask_ = std::move(polygon), markDirty();
}

Rect Image::localBounds() const {
    if (!texture_) return {};
    return {0, 0, texture_->width(), texture_->height()};
}

// The region is placed at minus the frame's offset: with a frame x of -4 and a region 50 wide, the
// picture covers x 4 to 54.
Rect Image::drawnBounds() const {
    if (!texture_) return {};
    const Texture& t = *texture_;
    const Rect dest{t.frame() ? -t.frame()->x : 0, t.frame() ? -t.frame()->y : 0, t.region().width,
                    t.region().height};
    return localBounds().united(dest);
}

namespace {

// Regions are held in points, the image in pixels: x 10.25 at scale 2 becomes pixel 20.5.
QRectF pixelRect(const Texture& t) {
    const Rect& r = t.region();
    const float s = t.scale();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

QImage tinted(const QImage& source, const QRect& area, Color color) {
    QImage out = source.copy(area).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    TextureData::multiplyColor(out, color);
    return out;
}

}  // namespace

void Image::render(RenderSupport& support) const {
    if (!texture_ || texture_->image().isNull()) return;
    const Texture& t = *texture_;
    Rect dest{0, 0, t.region().width, t.region().height};
    if (t.frame()) dest.x = -t.frame()->x, dest.y = -t.frame()->y;
    // Tested before the tint, so an image out of reach costs no pixel work.
    if (!support.reachesTarget(dest)) return;

    const QImage* image = &t.image();
    QRectF source = pixelRect(t);
    if ((color_ & 0xFFFFFF) != 0xFFFFFF) {
        // The tint works on whole pixels around the region; the fraction stays in the source.
        const QRect area = source.toAlignedRect();
        if (!tint_) tint_ = std::make_unique<TintCache>();
        if (tint_->image.isNull() || tint_->color != color_ || tint_->data != t.data().get() ||
            tint_->version != t.version() || !(tint_->region == t.region())) {
            tint_->image = tinted(t.image(), area, color_);
            tint_->color = color_;
            tint_->data = t.data().get();
            tint_->version = t.version();
            tint_->region = t.region();
        }
        image = &tint_->image;
        // Moves the source into the tinted copy's own coordinates. A source from 20.5 to 40.5
        // gives an area from 20 to 41, and the source then starts at 0.5.
        source.translate(-area.topLeft());
    }

    RenderSupport::ImageStyle style;
    style.smoothing = smoothing_;
    style.version = t.version();
    // Fewer than three points enclose no area, so such a mask is ignored and the whole image is
    // drawn.
    if (mask_.size() >= 3) style.mask = &mask_;
    support.drawImage(dest, *image,
                      {static_cast<float>(source.x()), static_cast<float>(source.y()),
                       static_cast<float>(source.width()), static_cast<float>(source.height())},
                      cache_, style);
}

}  // namespace ulvar
