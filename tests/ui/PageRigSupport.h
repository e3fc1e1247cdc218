#pragma once

// A page on a real root display object: the shipped UI atlas, the root's
// gesture router (so the lists get their vertical gesture events as in the
// app), touches through the display's touch API and time on the manual clock.

#include "UiTestSupport.h"
#include "base/SystemLogger.h"
#include "display/TextureAtlas.h"
#include "display/Touch.h"
#include "ui/List.h"

#include <memory>
#include <optional>

namespace ulvar::test {

// The system log stays quiet from before the root is made (the splash notes its
// missing pictures) until the rig is gone.
struct SilentSystemLog {
    SilentSystemLog() {
        SystemLogger::setSink([](const QString&) {});
    }
    ~SilentSystemLog() { SystemLogger::setSink({}); }
};

struct PageRig : SilentSystemLog, RootRig {
    explicit PageRig(const ScreenModel& model)
        : RootRig(model, {}),
          atlas(TextureAtlas::fromFiles(app.realFile("assets/textures/2/ui_elements.png"),
                                        app.realFile("assets/textures/2/ui_elements.xml"),
                                        Assets::UI_SCALE)) {
        rt.stage().addChild(root);
        root->initUI();
    }

    // 320 x 480 points at 2 pixels per point: a drag starts past 22 points.
    static ScreenModel ratio2() { return ScreenModel::compute("iPhone3,1", 640, 960, 326); }

    List::Deps listDeps() { return {properties, *root, rt.juggler(), textures, atlas}; }

    void touch(int id, TouchPhase phase, float x, float y) {
        rt.processTouches({{id, phase, x, y}});
    }
    // A finger put down at `from`, moved to `to` (when elsewhere) and lifted there.
    void stroke(Point from, Point to) {
        touch(1, TouchPhase::Began, from.x, from.y);
        if (to != from) touch(1, TouchPhase::Moved, to.x, to.y);
        touch(1, TouchPhase::Ended, to.x, to.y);
    }

    TextureAtlasPtr atlas;
};

}  // namespace ulvar::test
