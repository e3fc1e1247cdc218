#pragma once

#include "display/DisplayObject.h"

#include <functional>
#include <vector>

namespace ulvar {

// The top of the visible tree: a logical area in points (320x480, 360x640, 768x1024 ...)
// that the renderer stretches over the whole physical target, each axis by its own
// factor, without letterbox. Touches that hit nothing else hit the stage.
class Stage : public DisplayObjectContainer {
  public:
    Stage(float stageWidth, float stageHeight, Color color = BLACK);

    float stageWidth() const { return stageWidth_; }
    float stageHeight() const { return stageHeight_; }
    void setStageSize(float w, float h);
    Color color() const { return color_; }
    void setColor(Color c);

    DisplayObject* hitTest(Point local) override;

    // Called when the first change after a repaint reaches the stage (the frame
    // loop wakes up on it).
    std::function<void()> onDamage;
    // Whether anything waits to be repainted.
    bool hasDamage() const;
    // Device pixels to repaint that no object covers any more (removed objects).
    void addDamage(const PixelRect& r);

  protected:
    void damageRaised() override;

  private:
    friend class DamageTracker;
    std::vector<PixelRect> removedDamage_;
    float stageWidth_;
    float stageHeight_;
    Color color_;
};

}  // namespace ulvar
