#include "display/Image.h"

#include "display/Quad.h"
#include "display/Renderer.h"
#include "display/TextureData.h"

#include <QPainter>
#include <QPainterPath>

namespace ulvar {

Quad::Quad(float width, float height, Color color) : w_(width), h_(height), color_(color) {}

void Quad::render(RenderSupport& support) const {
    if (!support.reachesTarget({0, 0, w_, h_})) return;
    support.applyState();
    support.fillRect({0, 0, w_, h_}, color_);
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

Image::Image(TexturePtr texture) : texture_(std::move(texture)) {}
Image::~Image() = default;

void Image::setTexture(TexturePtr texture) {
    texture_ = std::move(texture);
}

Rect Image::localBounds() const {
    if (!texture_) return {};
    return {0, 0, texture_->width(), texture_->height()};
}

namespace {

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
    if (!support.reachesTarget(dest)) return;

    QPainter& p = support.painter();
    support.applyState();
    if (p.testRenderHint(QPainter::SmoothPixmapTransform) != smoothing_)
        p.setRenderHint(QPainter::SmoothPixmapTransform, smoothing_);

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
        source.translate(-area.topLeft());
    }

    if (mask_.size() >= 3) {
        p.save();
        QPolygonF poly;
        for (const Point& pt : mask_) poly << QPointF(pt.x, pt.y);
        QPainterPath path;
        path.addPolygon(poly);
        path.closeSubpath();
        p.setClipPath(path, Qt::IntersectClip);
        p.drawImage(QRectF(dest.x, dest.y, dest.width, dest.height), *image, source);
        p.restore();
        return;
    }
    support.drawImage(dest, *image,
                      {static_cast<float>(source.x()), static_cast<float>(source.y()),
                       static_cast<float>(source.width()), static_cast<float>(source.height())});
}

}  // namespace ulvar
