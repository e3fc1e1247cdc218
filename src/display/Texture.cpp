#include "display/Texture.h"

#include "display/TextureData.h"

#include <QImageReader>

#include <cstdlib>
#include <cstring>

namespace ulvar {

namespace {

// With rows a multiple of 1 KiB long, the same column of consecutive rows falls
// into the same CPU cache set, and a rotated draw reads down columns: each read
// evicts the last (measured: 10-35 % slower rotated draws from the UI atlas).
// Such pictures get every row padded by one cache line.
constexpr qsizetype ALIASING_STRIDE = 1024;
constexpr qsizetype ROW_PADDING = 64;

// A picture on a buffer of its own with `stride` bytes per row, zeroed (transparent).
QImage allocate(int w, int h, qsizetype stride) {
    auto* buffer =
        static_cast<uchar*>(std::calloc(static_cast<size_t>(h), static_cast<size_t>(stride)));
    if (!buffer) return {};
    return QImage(
        buffer, w, h, stride, QImage::Format_ARGB32_Premultiplied, [](void* p) { std::free(p); },
        buffer);
}

bool aliases(qsizetype rowBytes, int height) {
    return height > 1 && rowBytes % ALIASING_STRIDE == 0;
}

QImage padRows(const QImage& image) {
    const qsizetype rowBytes = image.bytesPerLine();
    if (image.isNull() || !aliases(rowBytes, image.height())) return image;
    QImage out = allocate(image.width(), image.height(), rowBytes + ROW_PADDING);
    if (out.isNull()) return image;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out.scanLine(y), image.constScanLine(y), static_cast<size_t>(rowBytes));
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    return out;
}

class PlainTexture final : public Texture {
  public:
    PlainTexture(std::shared_ptr<TextureData> data, Rect region, std::optional<Rect> frame) {
        data_ = std::move(data);
        region_ = region;
        frame_ = frame;
    }
};

}  // namespace

QImage TextureData::drawableCopy(const QImage& source) {
    return padRows(source.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QImage TextureData::blank(int w, int h) {
    const qsizetype rowBytes = static_cast<qsizetype>(w) * 4;
    QImage image = aliases(rowBytes, h) ? allocate(w, h, rowBytes + ROW_PADDING) : QImage();
    if (image.isNull()) {
        image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    return image;
}

void TextureData::multiplyColor(QImage& image, Color color) {
    const unsigned rm = (color >> 16) & 0xFF, gm = (color >> 8) & 0xFF, bm = color & 0xFF;
    if (rm == 255 && gm == 255 && bm == 255) return;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] =
                qRgba(qRed(p) * rm / 255, qGreen(p) * gm / 255, qBlue(p) * bm / 255, qAlpha(p));
        }
    }
}

std::shared_ptr<Texture> Texture::fromImage(const QImage& image, float scale) {
    auto data = std::make_shared<TextureData>();
    data->image = TextureData::drawableCopy(image);
    data->scale = scale > 0 ? scale : 1;
    const Rect region{0, 0, data->image.width() / data->scale, data->image.height() / data->scale};
    return std::make_shared<PlainTexture>(std::move(data), region, std::nullopt);
}

std::shared_ptr<Texture> Texture::fromFile(const QString& path, float scale) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    // Premultiplied in place: a large picture is not held twice on the way in.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return fromImage(image, scale);
}

std::shared_ptr<Texture> Texture::fromTexture(const std::shared_ptr<Texture>& parent,
                                              const Rect& region, std::optional<Rect> frame) {
    if (!parent) return nullptr;
    const Rect r{parent->region_.x + region.x, parent->region_.y + region.y, region.width,
                 region.height};
    return std::make_shared<PlainTexture>(parent->data_, r, frame);
}

float Texture::width() const {
    return frame_ ? frame_->width : region_.width;
}
float Texture::height() const {
    return frame_ ? frame_->height : region_.height;
}
float Texture::scale() const {
    return data_->scale;
}
const QImage& Texture::image() const {
    return data_->image;
}
std::uint64_t Texture::version() const {
    return data_->version;
}

}  // namespace ulvar
