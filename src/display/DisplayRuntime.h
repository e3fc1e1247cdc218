#pragma once

#include "base/EventDispatcher.h"
#include "display/Juggler.h"
#include "display/Stage.h"
#include "display/Touch.h"

#include <QImage>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ulvar {

class ManualClock;
class Timer;
class TextInput;

// One running display: the stage of logical points stretched over a physical
// viewport, the tween clock, the per-frame callbacks, touch input and keyboard
// focus. The most recently made runtime is `current()` (render textures take
// their density from it, controls their juggler and focus).
//
// A frame: due timers (they fire on the clock itself), then the enter-frame
// callbacks, then the juggler, then the repaint of what changed into the frame
// buffer, then the render hook with the repainted pixels. A frame in which nothing
// changed paints nothing and calls no hook. Tests step frames by hand with step();
// the host runs them at 60 Hz with start(), and the loop sleeps while there is no
// tween, no enter-frame callback and nothing to repaint, until the next change or
// input (timers fire on their own clock meanwhile).
class DisplayRuntime : public EventDispatcher {
  public:
    static inline const QString ACTIVATE = QStringLiteral("activate");
    static inline const QString DEACTIVATE = QStringLiteral("deactivate");

    DisplayRuntime(float stageWidth, float stageHeight, int pixelWidth, int pixelHeight);
    ~DisplayRuntime() override;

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

    // The stage drawn afresh at the viewport size.
    QImage renderToImage() const;
    // The persistent picture of the stage at the viewport size, as last repainted
    // (null before the first repaint).
    const QImage& frameBuffer() const { return frame_; }
    // Repaints what changed since the last repaint into the frame buffer (all of it
    // the first time and after a viewport change); returns the repainted pixels.
    QRegion renderFrame();
    // Debug: every frame that has changes redraws the whole frame buffer and outlines
    // the rectangles that a partial repaint would have repainted. Also switched on
    // by ULVAR_SHOW_DAMAGE=1 in the environment.
    void setShowDamage(bool on);
    bool showDamage() const { return showDamage_; }

    Juggler& juggler() { return juggler_; }

    using FrameCallbackId = std::uint64_t;
    // Called once per frame with the seconds since the previous frame.
    FrameCallbackId addEnterFrame(std::function<void(double seconds)> callback);
    void removeEnterFrame(FrameCallbackId id);
    // Runs one frame; the time step is the clock's movement since the last frame.
    void advanceFrame();
    // Tests: moves the manual clock (due timers fire) and runs one frame.
    void step(ManualClock& clock, std::int64_t ms);
    std::int64_t frameCount() const { return frameCount_; }
    // Called at the end of a frame that repainted pixels of the frame buffer, with
    // those pixels (the host flushes them to the screen).
    std::function<void(const QRegion& repainted)> onRender;
    bool rendering() const { return rendering_; }

    // Production frame loop on the installed clock, every 16 ms.
    void start();
    void stop();
    // Whether the frame loop's timer runs (false while it sleeps or is stopped).
    bool frameLoopAwake() const;

    // The application came to the foreground / went to the background:
    // rendering starts / stops and "activate" / "deactivate" is sent.
    void activate();
    void deactivate();

    // Touch input in stage points.
    void processTouches(const std::vector<TouchInput>& changes);
    TouchProcessor& touchProcessor() { return touches_; }

    // Keyboard focus and key input for text inputs.
    TextInput* focus() const { return focus_; }
    void setFocus(TextInput* input);
    // An input that goes away leaves the focus of every runtime that holds it.
    static void forgetFocus(const TextInput* input);
    // A key press: the Qt key code and the text it types.
    void keyPress(int qtKey, const QString& text);
    // Text committed by an input method.
    void commitText(const QString& text);

  private:
    // Restarts a sleeping frame loop.
    void wake();
    bool hasWork() const;

    std::shared_ptr<Stage> stage_;
    int pixelWidth_;
    int pixelHeight_;
    Juggler juggler_;
    struct FrameCallback {
        FrameCallbackId id;
        std::shared_ptr<std::function<void(double)>> fn;
    };
    std::vector<FrameCallback> frameCallbacks_;
    FrameCallbackId nextFrameId_ = 1;
    std::int64_t lastFrameMs_ = -1;
    std::int64_t frameCount_ = 0;
    bool rendering_ = true;
    bool loopOn_ = false;
    bool showDamage_ = false;
    QImage frame_;
    std::unique_ptr<Timer> frameTimer_;
    TouchProcessor touches_;
    TextInput* focus_ = nullptr;
};

}  // namespace ulvar
