/*
 * Follows one finger from begin to end and sends a sink the gestures of its drag. handle() picks
 * out the followed touch; begin() resets the state, move() adds up the path and fixes the
 * direction once past the threshold, and end() sends the closing gesture and forgets the finger.
 * The sink's menuOpen() is asked again along the way, so a drag's receiver can change midway,
 * unless it is a horizontal one that began at the menu's edge.
 */
#include "shell/GestureRouter.h"

#include <algorithm>
#include <cmath>

namespace ulvar {

// A ratio of zero, below zero or NaN becomes 1, since moveThreshold() divides by it. With a ratio
// of 2 the threshold is 44 / 2 = 22 points and the menu edge 11 * 2 = 22.
GestureRouter::GestureRouter(double screenScaleRatio, GestureSink& sink)
    : ratio_(screenScaleRatio > 0 ? screenScaleRatio : 1), sink_(sink) {}

void GestureRouter::handle(const std::vector<GestureTouch>& touches, std::int64_t nowMs,
                           bool onList) {
    if (touches.empty()) return;
    if (touches.size() > 1) {
        // A second finger: nothing to route, but the followed finger's own end
        // still ends its gesture.
        if (!followed_) return;
        for (const GestureTouch& t : touches)
            if (t.id == *followed_ && t.phase == GesturePhase::Ended) end(t, nowMs);
        return;
    }
    const GestureTouch& t = touches.front();
    switch (t.phase) {
        case GesturePhase::Began:
            begin(t, nowMs, onList);
            break;
        case GesturePhase::Moved:
            // False while no touch is followed, so a finger that began beside another stays
            // ignored even once it is alone.
            if (followed_ == t.id) move(t);
            break;
        case GesturePhase::Ended:
            if (followed_ == t.id) end(t, nowMs);
            break;
        case GesturePhase::Stationary:
            break;
    }
}

void GestureRouter::begin(const GestureTouch& t, std::int64_t nowMs, bool onList) {
    followed_ = t.id;
    x0_ = t.x;
    y0_ = t.y;
    beginMs_ = nowMs;
    path_ = 0;
    horizontal_ = vertical_ = menuDrag_ = false;
    onMove_ = false;
    // The direction is still open here, so list and menu both hear a begin; the list gets
    // PushVertical later if the drag turns out horizontal.
    sink_.send({GestureKind::BeginVertical, 0, true});
    sink_.send({GestureKind::MenuBeginVertical});
    if (!onList) sink_.closePopupLists();
}

void GestureRouter::sendHorizontalMove(double distance) {
    const bool menu = menuDrag_ || sink_.menuOpen();
    sink_.send(
        {menu ? GestureKind::MenuMoveHorizontal : GestureKind::StageMoveHorizontal, distance});
}

void GestureRouter::move(const GestureTouch& t) {
    path_ += std::hypot(t.x - t.previousX, t.y - t.previousY);
    const double dyStep = t.y - t.previousY;
    if (horizontal_) {
        sendHorizontalMove(t.x - x0_);
        return;
    }
    if (vertical_) {
        // The menu gets the step with down as positive, the list with up as positive: 5 points
        // down are 5 for the menu and -5 for the list.
        if (sink_.menuOpen())
            sink_.send({GestureKind::MenuMoveVertical, dyStep});
        else
            sink_.send({GestureKind::MoveVertical, -dyStep, true});
        return;
    }
    // From (100, 100) to (150, 50) dx and dyUp are both 50: the distance of 70.7 passes a
    // threshold of 44, and the equal sides make it horizontal. To (150, 150) dyUp is -50, so it is
    // vertical.
    const double dx = t.x - x0_;
    const double dyUp = y0_ - t.y;
    if (std::hypot(dx, dyUp) <= moveThreshold()) return;
    onMove_ = true;
    // Within 45 degrees of the x axis, the up-right (45) and down-left (-135)
    // diagonals included, the down-right (-45) and up-left (135) ones not:
    // compared on the sides themselves, so an exact diagonal is exact.
    const bool isHorizontal = std::abs(dyUp) < std::abs(dx) || dyUp == dx;
    if (isHorizontal) {
        sink_.stopFade();
        horizontal_ = true;
        sink_.send({GestureKind::PushVertical, 0, true});
        // Set before the send below, which reads it; from here on the drag stays the menu's even
        // if the menu closes.
        menuDrag_ = x0_ < menuEdge();
        sendHorizontalMove(dx);
    } else {
        vertical_ = true;
        if (!sink_.menuOpen()) sink_.send({GestureKind::MoveVertical, -dyStep, true});
    }
}

// Points per millisecond over the whole path walked, sideways steps included, and negative when
// the touch ends below its start: 120 points in 60 ms give 2 ending higher, -2 ending lower.
double GestureRouter::speed(const GestureTouch& t, std::int64_t nowMs) const {
    // A whole touch reported within one millisecond still has a finite speed.
    const double elapsed = static_cast<double>(std::max<std::int64_t>(1, nowMs - beginMs_));
    const double s = path_ / elapsed;
    return t.y > y0_ ? -s : s;
}

// A touch that never passed the threshold sends no closing gesture and just resets the state.
void GestureRouter::end(const GestureTouch& t, std::int64_t nowMs) {
    if (horizontal_) {
        sink_.startFade();
        horizontal_ = false;
        if (menuDrag_) {
            menuDrag_ = false;
            sink_.send({GestureKind::MenuEndHorizontal});
        } else {
            sink_.send({sink_.menuOpen() ? GestureKind::MenuEndHorizontal
                                         : GestureKind::StageEndHorizontal});
        }
    } else if (vertical_) {
        vertical_ = false;
        if (sink_.menuOpen())
            sink_.send({GestureKind::MenuEndVertical, speed(t, nowMs)});
        else
            sink_.send({GestureKind::EndVertical, speed(t, nowMs), true});
    }
    path_ = 0;
    onMove_ = false;
    followed_.reset();
}

}  // namespace ulvar
