#pragma once

#include "base/EventDispatcher.h"
#include "display/Juggler.h"
#include "display/Stage.h"
#include "display/Touch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QImage;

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
// callbacks, then the juggler, then the render hook. Tests step frames by hand
// with step(); the host runs them at 60 Hz with start().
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

    // The stage drawn at the viewport size.
    QImage renderToImage() const;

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
    // Called at the end of every frame while rendering is on (the host repaints).
    std::function<void()> onRender;
    bool rendering() const { return rendering_; }

    // Production frame loop on the installed clock, every 16 ms.
    void start();
    void stop();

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
    std::unique_ptr<Timer> frameTimer_;
    TouchProcessor touches_;
    TextInput* focus_ = nullptr;
};

}  // namespace ulvar
