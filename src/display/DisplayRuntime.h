#pragma once

#include "display/Stage.h"

#include <memory>

class QImage;

namespace ulvar {

// One running display: the stage of logical points stretched over a physical
// viewport of pixels. The most recently made display is `current()` (render
// textures take their density from it).
class DisplayRuntime {
  public:
    DisplayRuntime(float stageWidth, float stageHeight, int pixelWidth, int pixelHeight);
    virtual ~DisplayRuntime();
    DisplayRuntime(const DisplayRuntime&) = delete;
    DisplayRuntime& operator=(const DisplayRuntime&) = delete;

    static DisplayRuntime* current();

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& sharedStage() const { return stage_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    void setViewport(int pixelWidth, int pixelHeight);
    // Physical width over logical width: the pixel density of render textures.
    float contentScaleFactor() const;
    // Pixels per point on each axis (they may differ slightly: no letterbox).
    float scaleX() const;
    float scaleY() const;

    // The stage drawn at the viewport size.
    QImage renderToImage() const;

  private:
    std::shared_ptr<Stage> stage_;
    int pixelWidth_;
    int pixelHeight_;
    DisplayRuntime* previous_;
};

}  // namespace ulvar
