#include "display/Texture.h"

#include "display/TextureData.h"

#include <QImageReader>

namespace ulvar {

namespace {
class PlainTexture final : public Texture {
  public:
    PlainTexture(std::shared_ptr<TextureData> data, Rect region, std::optional<Rect> frame) {
        data_ = std::move(data);
        region_ = region;
        frame_ = frame;
    }
};
}  // namespace

std::shared_ptr<Texture> Texture::fromImage(const QImage& image, float scale) {
    auto data = std::make_shared<TextureData>();
    data->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    data->scale = scale > 0 ? scale : 1;
    const Rect region{0, 0, data->image.width() / data->scale, data->image.height() / data->scale};
    return std::make_shared<PlainTexture>(std::move(data), region, std::nullopt);
}

std::shared_ptr<Texture> Texture::fromFile(const QString& path, float scale) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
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
