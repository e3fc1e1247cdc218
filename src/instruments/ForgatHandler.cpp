/*
 * Turns a needle to an angle, either by a tween or at once. forgat() maps the angle to a target,
 * settles the out-of-range mark and visibility, skips a target already taken, picks the direction
 * and then moves the needle. Angles are handled in degrees and converted to radians only at the
 * needle.
 */
#include "instruments/ForgatHandler.h"

#include "instruments/BaseInstrument.h"
#include "instruments/Blinker.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace ulvar {

namespace {

constexpr double RADIANS = std::numbers::pi / 180;

}  // namespace

ForgatHandler::ForgatHandler(DisplayObjectPtr needle, const BaseInstrument& owner, Options options)
    : needle_(std::move(needle)),
      juggler_(owner.context().juggler),
      blinker_(owner.context().blinker),
      target_(std::numeric_limits<double>::quiet_NaN()) {
    auto finiteOr = [](std::optional<double> v, double fallback) {
        return v && std::isfinite(*v) ? *v : fallback;
    };
    offsetToZero_ = finiteOr(options.offsetToZero, 0);
    min_ = finiteOr(options.min, 0);
    max_ = finiteOr(options.max, 360);
    // A scale may run through 0: from 300 to 60 the length is 360 - 300 + 60 = 120. Equal ends
    // give a full circle.
    length_ = min_ < max_ ? max_ - min_ : 360 - min_ + max_;
    blinks_ = options.blinker.value_or(false);
    duration_ = std::max(0.0, finiteOr(options.duration, DEFAULT_DURATION));
    if (!needle_) return;
    DisplayObject* n = needle_.get();
    // The tween's functions hold the bare pointer; needle_ keeps the object alive, and the
    // destructor takes the tween off the juggler first.
    tween_ = std::make_shared<Tween>(n, duration_);
    tween_->animate(
        [n] { return static_cast<float>(n->rotation() / RADIANS); },
        [n](float degrees) { n->setRotation(static_cast<float>(normalize(degrees) * RADIANS)); },
        0);
    setRotation(offsetToZero_);
}

ForgatHandler::~ForgatHandler() {
    if (tween_) juggler_.remove(tween_.get());
    if (needle_ && blinks_) blinker_.removeDoubleObject(needle_.get());
}

double ForgatHandler::normalize(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    double r = std::fmod(degrees, 360.0);
    // 270 becomes -90 and -190 becomes 170.
    if (r < -180) r += 360;
    if (r > 180) r -= 360;
    return r;
}

double ForgatHandler::rotation() const {
    return needle_ ? needle_->rotation() / RADIANS : 0;
}

bool ForgatHandler::turning() const {
    return tween_ && juggler_.contains(tween_.get());
}

void ForgatHandler::setRotation(double degrees) {
    needle_->setRotation(static_cast<float>(normalize(degrees) * RADIANS));
}

void ForgatHandler::setMark(bool on) {
    // A full circle has no ends to pass, and an unchanged state needs no new registration or
    // opacity.
    if (fullCircle() || on == outOfRange_) return;
    outOfRange_ = on;
    if (blinks_) {
        if (on)
            blinker_.addDoubleObject(needle_);
        else
            blinker_.removeDoubleObject(needle_.get());
    } else {
        needle_->setAlpha(on ? 0.5f : 1.f);
    }
}

void ForgatHandler::forgat(double angle, TurnOptions options) {
    if (!needle_) return;
    if (!std::isfinite(angle)) {
        // No place to show: the needle goes, and does not turn meanwhile.
        juggler_.remove(tween_.get());
        setMark(false);  // the fast clock would show it again
        needle_->setVisible(false);
        // NaN equals no number, so the next angle is acted on even if it repeats the last one.
        target_ = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    double target;
    if (fullCircle()) {
        target = normalize(angle);
    } else {
        const bool above = angle > length_, below = angle < 0;
        setMark(above || below);
        // The angle is held within the scale before the offset is added: with length 120 and
        // offset -60, an angle of 150 gives 60.
        target = (above ? length_ : below ? 0 : angle) + offsetToZero_;
    }
    // Visible again only after the mark is settled: a needle the fast clock
    // has just let go is visible already, one it holds keeps its phase.
    if (!blinks_ || !outOfRange_) needle_->setVisible(true);
    const bool running = turning();
    // A repeated target is skipped, except that a jump must still cut short a turn that is under
    // way.
    if (target == target_ && (options.needTween ? true : !running)) return;
    // Stored before the direction is picked, so a later equal angle compares equal despite the
    // added or subtracted 360.
    target_ = target;

    const double c = rotation();
    // From -170 to 170 the target becomes -190: the needle turns 20 degrees through 180 instead of
    // 340 back across 0, and normalize() folds each step.
    if (c < 0 && target > 90)
        target -= 360;
    else if (c > 0 && target < -90)
        target += 360;

    if (options.needTween) {
        const double ratio = options.speedRatio > 0 ? options.speedRatio : 1;
        tween_->setEndValue(0, static_cast<float>(target));
        tween_->restart(duration_ / ratio);
        // A tween already on the juggler is only restarted, not added again.
        if (!running) juggler_.add(tween_);
    } else {
        // Taken off first, so that no running tween moves the needle away from the rotation set
        // next.
        juggler_.removeTweens(needle_.get());
        setRotation(target);
    }
}

}  // namespace ulvar
