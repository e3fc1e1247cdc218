/*
 * Decides whether a touch was a tap by storing the begin point of a touch on a control and
 * comparing it with the point where that same touch ends.
 */
#include "ui/TapTest.h"

#include "display/Touch.h"

#include <cmath>

namespace ulvar {

TapRule TapRule::halfOf(float iconHeight) {
    return {iconHeight / 2, true, false, false};
}

bool TapRule::within(float dx, float dy) const {
    dx = std::abs(dx);
    dy = std::abs(dy);
    // Each axis is tested on its own: at 44 exclusive, an end 43 across and 43 down passes, 44
    // across fails.
    return inclusive ? dx <= tolerance && dy <= tolerance : dx < tolerance && dy < tolerance;
}

const Touch* TapTracker::take(const TouchEvent& event, const DisplayObject& control, bool swiping) {
    if (rule_.oneTouchOnly && event.touches().size() > 1) return nullptr;
    if (const Touch* began = event.getTouch(&control, TouchPhase::Began)) {
        touchId_ = began->id;
        begin_ = {began->globalX, began->globalY};
        return nullptr;
    }
    if (!touchId_) return nullptr;
    const Touch* ended = event.getTouch(&control, TouchPhase::Ended, *touchId_);
    if (!ended) return nullptr;
    // Forgotten before the remaining tests, so a rejected end uses up its begin too.
    touchId_.reset();
    if (rule_.notWhileSwiping && swiping) return nullptr;
    return rule_.within(ended->globalX - begin_.x, ended->globalY - begin_.y) ? ended : nullptr;
}

}  // namespace ulvar
