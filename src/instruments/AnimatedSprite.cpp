/*
 * Walks the current frame one child at a time towards a target. playTo() sets the target and
 * starts the timer, and each tick calls step().
 */
#include "instruments/AnimatedSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ulvar {

AnimatedSprite::AnimatedSprite() {
    timer_.onTick = [this] { step(); };
}

void AnimatedSprite::show(int frame, bool shown) {
    if (DisplayObject* f = getChildAt(frame)) f->setVisible(shown);
}

void AnimatedSprite::setCurrentFrame(int v) {
    // A running move is not stopped here: the target stays, so the next tick steps on from v.
    for (int i = 0; i < numChildren(); ++i) show(i, i == v);
    if (v >= 0 && v < numChildren()) current_ = v;
}

void AnimatedSprite::setDuration(double seconds) {
    durationMs_ = std::isfinite(seconds) ? std::max(0.0, seconds) * 1000 : 0;
}

void AnimatedSprite::playTo(int frame) {
    if (numChildren() == 0) return;
    target_ = std::clamp(frame, 0, numChildren() - 1);
    // A timer still running from an earlier move stops itself on its next tick.
    if (target_ == current_) return;
    // Going from frame 2 to 6 in 1000 ms ticks every 250 ms; the divisor cannot be 0 after the
    // check above.
    timer_.start(durationMs_ / std::abs(target_ - current_));
}

// The timer stops on the tick after the target was reached.
void AnimatedSprite::step() {
    if (current_ == target_) {
        timer_.stop();
        return;
    }
    show(current_, false);
    current_ += target_ > current_ ? 1 : -1;
    show(current_, true);
}

}  // namespace ulvar
