#pragma once

// A list on a display of its own: a 320 x 480 screen at a scale ratio of 2
// (a stretch goes at most 160 points), the real UI atlas, frames and time run
// by hand, and the vertical gesture events sent as the router sends them.

#include "UiTestSupport.h"
#include "display/TextureAtlas.h"
#include "ui/List.h"

#include <memory>

namespace ulvar::test {

struct ListRig {
    ListRig()
        : app(splashFiles()),
          properties(saveLog, QString()),
          rt(320, 480, 640, 960),
          atlas(TextureAtlas::fromFiles(app.path() + "/assets/textures/2/ui_elements.png",
                                        app.path() + "/assets/textures/2/ui_elements.xml", 2)) {
        properties.applyScreenModel(ScreenModel::compute("iPhone3,1", 640, 960, 326));
    }

    List::Deps deps() { return {properties, gestures, rt.juggler(), textures, atlas}; }

    // A list of `rows` rows of `rowHeight`, `height` tall, on the stage.
    ListPtr makeList(int rows, float height, float rowHeight = 40) {
        auto list = std::make_shared<List>(deps(), 0, 0, 320, height);
        for (int i = 0; i < rows; ++i) list->addItem(std::make_shared<ListItem>(320, rowHeight));
        rt.stage().addChild(list);
        return list;
    }

    void send(const QString& type, List& list, double dy = 0, double speed = 0) {
        VerticalTouchEvent e(type, {.list = &list, .dy = dy, .speed = speed});
        gestures.dispatchEvent(e);
    }
    void begin(List& l) { send(VerticalTouchEvent::BEGIN, l); }
    // The finger moves down by `down` points (the rows follow it down).
    void move(List& l, double down) { send(VerticalTouchEvent::MOVE, l, -down); }
    void end(List& l, double speed) { send(VerticalTouchEvent::END, l, 0, speed); }
    void push(List& l) { send(VerticalTouchEvent::PUSH, l); }

    // Frames of 16 ms until `ms` have passed.
    void run(int ms) {
        for (int t = 0; t < ms; t += 16) rt.step(clock.clock(), 16);
    }

    TempFolders folders;
    ScopedManualClock clock;
    AppFolderCopy app;
    SaveLogSetting saveLog;
    AppProperties properties;
    // Where the gestures come from; the lists on the display stop listening
    // to it when the display goes, so it goes last.
    Sprite gestures;
    DisplayRuntime rt;
    RenderTextureContainer textures;
    TextureAtlasPtr atlas;
};

}  // namespace ulvar::test
