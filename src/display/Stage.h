#pragma once

#include "display/DisplayObject.h"

namespace ulvar {

// The top of the visible tree: a logical area in points (320x480, 360x640, 768x1024 ...)
// that the renderer stretches over the whole physical target, each axis by its own
// factor, without letterbox. Touches that hit nothing else hit the stage.
class Stage : public DisplayObjectContainer {
  public:
    Stage(float stageWidth, float stageHeight, Color color = BLACK);

    float stageWidth() const { return stageWidth_; }
    float stageHeight() const { return stageHeight_; }
    void setStageSize(float w, float h) { stageWidth_ = w, stageHeight_ = h; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    DisplayObject* hitTest(Point local) override;

  private:
    float stageWidth_;
    float stageHeight_;
    Color color_;
};

}  // namespace ulvar
