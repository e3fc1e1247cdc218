#pragma once

// The controls of the kit on a real root display object: the shipped UI atlas,
// the root's gesture router (so onMove is the root's), touches through the
// display's touch API, and a layer over the whole shell to put the controls on.

#include "UiTestSupport.h"
#include "base/SystemLogger.h"
#include "display/TextureAtlas.h"
#include "display/Touch.h"
#include "ui/UiKit.h"

#include <memory>

namespace ulvar::test {

// The system log stays quiet from before the root is made (the splash notes its
// missing pictures) until the rig is gone.
struct QuietLog {
    QuietLog() {
        SystemLogger::setSink([](const QString&) {});
    }
    ~QuietLog() { SystemLogger::setSink({}); }
};

struct KitRig : QuietLog, RootRig {
    explicit KitRig(const ScreenModel& model)
        : RootRig(model, {}),
          atlas(TextureAtlas::fromFiles(app.realFile("assets/textures/2/ui_elements.png"),
                                        app.realFile("assets/textures/2/ui_elements.xml"),
                                        Assets::UI_SCALE)),
          kit(atlas, fonts, properties, [this] { return root->onMove(); }) {
        rt.stage().addChild(root);
        root->initUI();
        root->addChild(layer);
    }

    // 320 x 480 at one pixel per point: the router's move threshold is 44
    // points, so a finger may stray up to that far without a drag starting.
    static ScreenModel ratio1() { return ScreenModel::compute("iPhone1,1", 320, 480, 163); }
    // 320 x 480 points at 2 pixels per point: a drag starts past 22 points.
    static ScreenModel ratio2() { return ScreenModel::compute("iPhone3,1", 640, 960, 326); }

    void touch(int id, TouchPhase phase, float x, float y) {
        rt.processTouches({{id, phase, x, y}});
    }
    // A finger put down at `from`, moved through `via` (when given) and lifted at `to`.
    void stroke(Point from, Point to, std::optional<Point> via = {}) {
        touch(1, TouchPhase::Began, from.x, from.y);
        if (via) touch(1, TouchPhase::Moved, via->x, via->y);
        if (to != from) touch(1, TouchPhase::Moved, to.x, to.y);
        touch(1, TouchPhase::Ended, to.x, to.y);
    }

    TextureAtlasPtr atlas;
    UiKit kit;
    std::shared_ptr<Sprite> layer = std::make_shared<Sprite>();
};

}  // namespace ulvar::test
