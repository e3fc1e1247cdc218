/*
 * Draws a group of display objects into a named render texture and shows the result as one image
 * under quadBatch_. The container caches textures by name, and adding an object redraws the whole
 * group.
 */
#include "ui/QuadBatcher.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ulvar {

namespace {

// 10.7 becomes 10; zero, negative values and NaN become 0, which the container then raises to 1.
float wholePoints(float v) {
    return v > 0 ? std::floor(v) : 0;
}

}  // namespace

RenderTexturePtr RenderTextureContainer::getRenderTexture(const QString& name, float width,
                                                          float height) {
    auto it = textures_.find(name);
    // The name alone decides: a cached texture comes back at its first size, whatever size is
    // asked for now.
    if (it != textures_.end()) return it->second;
    // A texture of nothing would draw nothing and stop nobody: one point stands in.
    auto texture = RenderTexture::create(std::max(1.f, width), std::max(1.f, height));
    // A failure is not cached, so a later request tries again.
    if (!texture || texture->image().isNull()) return nullptr;
    textures_.emplace(name, texture);
    return texture;
}

QuadBatcher::QuadBatcher(RenderTextureContainer& textures, float width, float height,
                         const QString& name, bool withTexture)
    : name_(name.isEmpty() ? QString::number(textures.counter()) : name),
      group_(std::make_shared<Sprite>()),
      quadBatch_(std::make_shared<Sprite>()) {
    if (!withTexture) return;
    texture_ = textures.getRenderTexture(name_, wholePoints(width), wholePoints(height));
    if (!texture_) throw std::runtime_error("render texture can't be null");
}

QuadBatcher::~QuadBatcher() = default;

void QuadBatcher::addDisplayObject(DisplayObjectPtr object) {
    if (!object) return;
    objects_.push_back(object);
    group_->addChild(std::move(object));
    render();
}

void QuadBatcher::render() {
    texture_->clear();
    // The image comes off here because showTexture() adds it again after the drawing.
    quadBatch_->removeChildren();
    texture_->draw(*group_);
    showTexture();
}

void QuadBatcher::showTexture() {
    if (!image_)
        image_ = std::make_shared<Image>(texture_);
    else
        image_->setTexture(texture_);
    quadBatch_->addChild(image_);
}

}  // namespace ulvar
