#include "display/DisplayRuntime.h"

#include "display/Renderer.h"

#include <QImage>

namespace ulvar {

namespace {
DisplayRuntime* currentDisplay = nullptr;
}

DisplayRuntime::DisplayRuntime(float stageWidth, float stageHeight, int pixelWidth, int pixelHeight)
    : stage_(std::make_shared<Stage>(stageWidth, stageHeight)),
      pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight),
      previous_(currentDisplay) {
    currentDisplay = this;
}

DisplayRuntime::~DisplayRuntime() {
    if (currentDisplay == this) currentDisplay = previous_;
}

DisplayRuntime* DisplayRuntime::current() {
    return currentDisplay;
}

void DisplayRuntime::setViewport(int pixelWidth, int pixelHeight) {
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
}

float DisplayRuntime::contentScaleFactor() const {
    return scaleX();
}

float DisplayRuntime::scaleX() const {
    return stage_->stageWidth() > 0 ? pixelWidth_ / stage_->stageWidth() : 1;
}

float DisplayRuntime::scaleY() const {
    return stage_->stageHeight() > 0 ? pixelHeight_ / stage_->stageHeight() : 1;
}

QImage DisplayRuntime::renderToImage() const {
    QImage image(pixelWidth_, pixelHeight_, QImage::Format_ARGB32_Premultiplied);
    Renderer::renderStage(*stage_, image);
    return image;
}

}  // namespace ulvar
