/*
 * Drives a display from change to screen: a stage change, a new tween, a new frame callback or
 * input calls wake(), which restarts the sleeping frame timer, and each tick runs advanceFrame().
 * There the callbacks run first, then the juggler, then renderFrame(), so what they change shows
 * in the same frame. The timer is stopped once hasWork() finds nothing left. Until start() has
 * run, wake() does nothing and frames come from direct calls.
 */
#include "display/DisplayRuntime.h"

#include "base/Clock.h"
#include "base/Timer.h"
#include "display/Controls.h"
#include "display/Damage.h"
#include "display/Renderer.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace ulvar {

namespace {
// Every live runtime, newest last; the newest is the current one. A runtime that
// ends out of order leaves no pointer to it behind.
std::vector<DisplayRuntime*>& runtimes() {
    static std::vector<DisplayRuntime*> list;
    return list;
}
constexpr std::int64_t FRAME_MS = 16;
constexpr QRgb DAMAGE_OUTLINE = 0xFFFF2020;
}  // namespace

DisplayRuntime::DisplayRuntime(float stageWidth, float stageHeight, int pixelWidth, int pixelHeight)
    : stage_(std::make_shared<Stage>(stageWidth, stageHeight)),
      pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight),
      touches_(stage_) {
    runtimes().push_back(this);
    // Both hooks capture this object and have no effect before start(), because wake() returns
    // while loopOn_ is false.
    stage_->onDamage = [this] { wake(); };
    juggler_.onAdd = [this] { wake(); };
    showDamage_ = qEnvironmentVariableIntValue("ULVAR_SHOW_DAMAGE") == 1;
}

DisplayRuntime::~DisplayRuntime() {
    stop();
    // The stage is shared and may outlive the runtime, so its hook into this object has to go.
    stage_->onDamage = nullptr;
    if (focus_) focus_->runtimeGone();
    std::erase(runtimes(), this);
}

DisplayRuntime* DisplayRuntime::current() {
    return runtimes().empty() ? nullptr : runtimes().back();
}

void DisplayRuntime::setViewport(int pixelWidth, int pixelHeight) {
    // An unchanged size costs no repaint. For a new one only the numbers change here;
    // renderFrame() makes the new buffer.
    if (pixelWidth == pixelWidth_ && pixelHeight == pixelHeight_) return;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
    stage_->markDirty();
}

float DisplayRuntime::contentScaleFactor() const {
    return scaleX();
}

float DisplayRuntime::scaleX() const {
    // A 960-pixel viewport over a 480-point stage gives 2; a stage without width gives 1 instead
    // of a division by zero.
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

QRegion DisplayRuntime::renderFrame() {
    if (pixelWidth_ <= 0 || pixelHeight_ <= 0) {
        // Nothing to show on: the marks go, so the loop does not spin on them.
        DamageTracker::collect(*stage_, 0, 0);
        return {};
    }
    // On the first call frame_ is null with width 0, so this branch also makes the first buffer.
    // Its pixels start undefined, so the whole stage is marked before the damage is collected.
    if (frame_.width() != pixelWidth_ || frame_.height() != pixelHeight_) {
        frame_ = QImage(pixelWidth_, pixelHeight_, QImage::Format_ARGB32_Premultiplied);
        stage_->markDirty();
    }
    const std::vector<PixelRect> rects = DamageTracker::collect(*stage_, pixelWidth_, pixelHeight_);
    if (rects.empty()) return {};
    QRegion repainted;
    if (showDamage_) {
        Renderer::renderStage(*stage_, frame_);
        QPainter p(&frame_);
        p.setPen(QPen(QColor::fromRgba(DAMAGE_OUTLINE), 2));
        // The 2-pixel pen is centred on its path, so the path runs 1 pixel inside: a rectangle
        // from 10 to 20 is drawn from 11 to 19 and inks 10 to 12 and 18 to 20.
        for (const PixelRect& r : rects)
            p.drawRect(QRectF(r.x0 + 1, r.y0 + 1, r.width() - 2, r.height() - 2));
        // The full redraw also wiped the previous outlines, so the whole buffer counts as
        // repainted.
        repainted = QRect(0, 0, pixelWidth_, pixelHeight_);
    } else {
        StageRenderOptions options;
        options.rects = rects;
        Renderer::renderStage(*stage_, frame_, options);
        for (const PixelRect& r : rects) repainted += QRect(r.x0, r.y0, r.width(), r.height());
    }
    return repainted;
}

void DisplayRuntime::setShowDamage(bool on) {
    if (on == showDamage_) return;
    showDamage_ = on;
    // The outlines leave with the next full repaint.
    stage_->markDirty();
}

DisplayRuntime::FrameCallbackId DisplayRuntime::addEnterFrame(
    std::function<void(double seconds)> callback) {
    // Ids count up and are not reused, so advanceFrame() cannot mistake a callback added later for
    // a removed one.
    const FrameCallbackId id = nextFrameId_++;
    frameCallbacks_.push_back(
        {id, std::make_shared<std::function<void(double)>>(std::move(callback))});
    wake();
    return id;
}

void DisplayRuntime::removeEnterFrame(FrameCallbackId id) {
    std::erase_if(frameCallbacks_, [id](const FrameCallback& c) { return c.id == id; });
}

void DisplayRuntime::advanceFrame() {
    const std::int64_t now = Clock::now();
    // The first frame has no predecessor and passes 0; after that, a move from 1000 to 1016 ms
    // gives 0.016.
    const double seconds = lastFrameMs_ < 0 ? 0.0 : (now - lastFrameMs_) / 1000.0;
    lastFrameMs_ = now;
    ++frameCount_;
    // Callbacks added now wait for the next frame; removed ones are not called.
    const auto snapshot = frameCallbacks_;
    // Callbacks may add or remove entries, which would invalidate iterators into the live list, so
    // the loop walks the copy. The copy shares ownership of the functions, which keeps one alive
    // while it removes itself.
    for (const FrameCallback& c : snapshot) {
        const bool stillThere = std::any_of(frameCallbacks_.begin(), frameCallbacks_.end(),
                                            [&](const FrameCallback& f) { return f.id == c.id; });
        if (stillThere) (*c.fn)(seconds);
    }
    juggler_.advanceTime(seconds);
    // While rendering is off, callbacks and tweens still run and damage stays marked for a frame
    // after activate().
    if (rendering_) {
        const QRegion repainted = renderFrame();
        if (!repainted.isEmpty() && onRender) onRender(repainted);
    }
    // Nothing left to do: no wake-ups until something changes.
    if (frameTimer_ && frameTimer_->running() && !hasWork()) frameTimer_->stop();
}

bool DisplayRuntime::hasWork() const {
    // Damage counts only while it can be painted; otherwise it would keep the timer running in the
    // background.
    return !frameCallbacks_.empty() || juggler_.size() > 0 || (rendering_ && stage_->hasDamage());
}

void DisplayRuntime::wake() {
    // With the timer already running, lastFrameMs_ must stay as it is, or the time since the last
    // frame would be lost to the tweens.
    if (!loopOn_ || !frameTimer_ || frameTimer_->running()) return;
    // The first frame after a sleep moves tweens by the time since the wake-up,
    // not by the whole sleep.
    lastFrameMs_ = Clock::now();
    frameTimer_->start();
}

bool DisplayRuntime::frameLoopAwake() const {
    return frameTimer_ && frameTimer_->running();
}

void DisplayRuntime::step(ManualClock& clock, std::int64_t ms) {
    // Taken before the clock moves, so that the very first step counts its time instead of passing
    // 0.
    if (lastFrameMs_ < 0) lastFrameMs_ = Clock::now();
    clock.advance(ms);
    advanceFrame();
}

void DisplayRuntime::start() {
    if (!frameTimer_) {
        frameTimer_ = std::make_unique<Timer>(FRAME_MS, 0);
        frameTimer_->onTick = [this] { advanceFrame(); };
    }
    loopOn_ = true;
    frameTimer_->start();
}

void DisplayRuntime::stop() {
    loopOn_ = false;
    if (frameTimer_) frameTimer_->stop();
}

void DisplayRuntime::activate() {
    // Set before the event, so listeners already see rendering() as true.
    rendering_ = true;
    dispatchEventWith(ACTIVATE);
    wake();
}

void DisplayRuntime::deactivate() {
    touches_.cancelAll();
    dispatchEventWith(DEACTIVATE);
    rendering_ = false;
}

void DisplayRuntime::processTouches(const std::vector<TouchInput>& changes) {
    // A touch that begins away from the focused input takes the focus away.
    for (const TouchInput& c : changes)
        if (focus_ && c.phase == TouchPhase::Began &&
            !focus_->contains(stage_->hitTest({c.stageX, c.stageY})))
            setFocus(nullptr);
    // Runs after the focus check, so an input that a touch handler focuses here does not lose the
    // focus to the same touch.
    touches_.process(changes);
    wake();
}

void DisplayRuntime::setFocus(TextInput* input) {
    if (focus_ == input) return;
    TextInput* old = focus_;
    // Switched before either input is told, so both find the new holder in focus().
    focus_ = input;
    if (old) old->focusChanged(false);
    if (input) input->focusChanged(true);
}

void DisplayRuntime::forgetFocus(const TextInput* input) {
    for (DisplayRuntime* rt : runtimes())
        if (rt->focus_ == input) rt->focus_ = nullptr;
}

void DisplayRuntime::keyPress(int qtKey, const QString& text) {
    if (focus_) focus_->keyPress(qtKey, text);
    wake();
}

void DisplayRuntime::commitText(const QString& text) {
    if (focus_) focus_->insertText(text);
    wake();
}

}  // namespace ulvar
