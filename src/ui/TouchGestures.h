#pragma once

#include "shell/GestureRouter.h"

#include <memory>

namespace ulvar {

class DisplayObject;
class PopupLists;
class Stage;
class TouchEvent;
class UlvarDizeve;

// The gesture router on the display: it hears every touch event last, at the
// stage (after the touched controls), hands the router the touches of events
// it routes, and sends the router's gestures as HorizontalTouchEvent and
// VerticalTouchEvent on the root. Left alone: touches on controls that follow
// their own drags (GestureExempt, text inputs) and touches on a modal layer
// (the notification backdrop and windows, the polar overlay), so nothing swipes
// or opens under a question on screen.
class TouchGestures final : public GestureSink {
  public:
    TouchGestures(UlvarDizeve& root, Stage& stage, double screenScaleRatio, PopupLists& popups);
    ~TouchGestures() override;
    TouchGestures(const TouchGestures&) = delete;
    TouchGestures& operator=(const TouchGestures&) = delete;

    bool onMove() const { return router_.onMove(); }
    const GestureRouter& router() const { return router_; }

    bool menuOpen() const override;
    void send(const Gesture& gesture) override;
    void closePopupLists() override;
    void stopFade() override;
    void startFade() override;

  private:
    void onTouch(const TouchEvent& event);
    bool leftAlone(const DisplayObject* touched) const;
    // The nearest list among the touched object's ancestors, or null.
    static DisplayObject* listOf(const DisplayObject* touched);

    UlvarDizeve& root_;
    Stage& stage_;
    PopupLists& popups_;
    GestureRouter router_;
    std::weak_ptr<DisplayObject> list_;
};

}  // namespace ulvar
