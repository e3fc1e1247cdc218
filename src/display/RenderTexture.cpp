/*
 * Makes textures by three routes: drawing display trees into a live image, painting freely on a
 * canvas, and cutting named regions out of an atlas. Sizes are given in points and multiplied by
 * the scale to get pixels, while atlas XML holds pixels and is divided by it. Each change to a
 * render texture ends in pixelsChanged(), which reaches the images showing it.
 */
#include "display/RenderTexture.h"

#include "display/Canvas.h"
#include "display/DisplayObject.h"
#include "display/DisplayRuntime.h"
#include "display/Renderer.h"
#include "display/TextureAtlas.h"
#include "display/TextureData.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cmath>

namespace ulvar {

std::shared_ptr<RenderTexture> RenderTexture::create(float width, float height, float scale) {
    if (scale <= 0)
        scale = DisplayRuntime::current() ? DisplayRuntime::current()->contentScaleFactor() : 1;
    std::shared_ptr<RenderTexture> t(new RenderTexture());
    auto data = std::make_shared<TextureData>();
    // Rounded up so that a partial pixel still has room, and never below one: 33.4 points at scale
    // 1.5 are 50.1, so 51 pixels. The region keeps the exact 33.4.
    const int pw = std::max(1, static_cast<int>(std::ceil(width * scale)));
    const int ph = std::max(1, static_cast<int>(std::ceil(height * scale)));
    data->image = TextureData::blank(pw, ph);
    data->scale = scale;
    // Lets images register as viewers; without it they would not be marked dirty after a draw.
    data->live = true;
    t->data_ = std::move(data);
    t->region_ = {0, 0, width, height};
    return t;
}

void RenderTexture::clear(Color color, float alpha) {
    QColor c = QColor::fromRgb(color);
    c.setAlphaF(alpha);
    // fill() replaces the pixels rather than blending over them, so a clear with alpha 0 really
    // empties the texture.
    data_->image.fill(c);
    data_->pixelsChanged();
}

void RenderTexture::draw(const DisplayObject& object) {
    // Cancel the object's own transform so its origin lands on the top-left.
    const Matrix own = object.transformationMatrix().inverted();
    draw(object, own, 1);
}

void RenderTexture::draw(const DisplayObject& object, const Matrix& matrix, float alpha) {
    QPainter painter(&data_->image);
    painter.setClipRect(QRectF(0, 0, region_.width * data_->scale, region_.height * data_->scale));
    // The density scaling comes last, turning texture points into pixels: point 10 at scale 2
    // lands on pixel 20.
    const Matrix base = matrix.concat(Matrix::scaling(data_->scale, data_->scale));
    Renderer::render(object, painter, base, alpha);
    painter.end();
    data_->pixelsChanged();
}

// ---------------------------------------------------------------------------

Canvas::Canvas(float width, float height, float scale)
    : image_(std::max(1, static_cast<int>(std::ceil(width * scale))),
             std::max(1, static_cast<int>(std::ceil(height * scale))),
             QImage::Format_ARGB32_Premultiplied),
      scale_(scale) {
    // A new QImage holds undefined pixels until it is filled.
    image_.fill(Qt::transparent);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    // Callers paint in points from here on.
    painter_.scale(scale, scale);
}

Canvas::~Canvas() {
    // The painter must let go of the image before the image is destroyed.
    if (painter_.isActive()) painter_.end();
}

TexturePtr Canvas::toTexture() {
    // Ends painting for good: the painter is not started again after this call.
    if (painter_.isActive()) painter_.end();
    return Texture::fromImage(image_, scale_);
}

// ---------------------------------------------------------------------------

TextureAtlas::TextureAtlas(TexturePtr texture, const QString& xml) : texture_(std::move(texture)) {
    if (!texture_) return;
    const float s = texture_->scale();
    QXmlStreamReader reader(xml);
    bool rootSeen = false;
    while (!reader.atEnd()) {
        // False at a closing tag as well as at the end, so the loop goes on to the next sibling
        // instead of stopping.
        if (!reader.readNextStartElement()) continue;
        const auto attrs = reader.attributes();
        if (!rootSeen) {
            rootSeen = true;
            // Leaves before valid_ is set, so a file with another root element gives no regions.
            if (reader.name() != QLatin1String("TextureAtlas")) return;
            imagePath_ = attrs.value("imagePath").toString();
            valid_ = true;
            continue;
        }
        if (reader.name() != QLatin1String("SubTexture")) continue;
        // Pixels to points: 64 at scale 2 is 32. A missing or unreadable attribute counts as 0.
        auto num = [&](const char* key) { return attrs.value(key).toFloat() / s; };
        const QString name = attrs.value("name").toString();
        const Rect region{num("x"), num("y"), num("width"), num("height")};
        std::optional<Rect> frame;
        if (attrs.hasAttribute("frameWidth") && attrs.hasAttribute("frameHeight"))
            frame = Rect{num("frameX"), num("frameY"), num("frameWidth"), num("frameHeight")};
        // A repeated name replaces the earlier region.
        regions_[name] = Texture::fromTexture(texture_, region, frame);
    }
    // Broken XML still counts as valid if at least one region was read before the error.
    if (reader.hasError()) valid_ = !regions_.empty();
}

std::shared_ptr<TextureAtlas> TextureAtlas::fromFiles(const QString& imagePath,
                                                      const QString& xmlPath, float scale) {
    auto texture = Texture::fromFile(imagePath, scale);
    QFile f(xmlPath);
    if (!texture || !f.open(QIODevice::ReadOnly)) return nullptr;
    auto atlas = std::make_shared<TextureAtlas>(texture, QString::fromUtf8(f.readAll()));
    return atlas->isValid() ? atlas : nullptr;
}

TexturePtr TextureAtlas::getTexture(const QString& name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : it->second;
}

// Walks regions_ just as names() does, so for one prefix both lists match index by index.
std::vector<TexturePtr> TextureAtlas::getTextures(const QString& prefix) const {
    std::vector<TexturePtr> out;
    for (const auto& [name, t] : regions_)
        if (name.startsWith(prefix)) out.push_back(t);
    return out;
}

QStringList TextureAtlas::names(const QString& prefix) const {
    QStringList out;
    for (const auto& [name, t] : regions_)
        if (name.startsWith(prefix)) out << name;
    return out;
}

}  // namespace ulvar
