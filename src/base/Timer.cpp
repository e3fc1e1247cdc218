/*
 * Counts ticks on top of a backend made by the current clock. start() arms the backend, which
 * calls fire() at each interval; fire() counts, stops after the last repeat and runs the
 * callbacks.
 */
#include "base/Timer.h"

#include "base/Clock.h"

namespace ulvar {

Timer::Timer(std::int64_t delayMs, int repeatCount)
    : delayMs_(delayMs), repeatCount_(repeatCount), alive_(std::make_shared<bool>(true)) {}

Timer::~Timer() {
    *alive_ = false;
}

void Timer::ensureBackend() {
    // A timer made before a test installed its clock follows the clock that is
    // current when it starts.
    Clock& clock = Clock::current();
    if (backend_ && backendClock_ == &clock) return;
    if (backend_) backend_->stop();
    backendClock_ = &clock;
    backend_ = clock.createTimerBackend([this] { fire(); });
}

void Timer::start() {
    if (running_) return;
    ensureBackend();
    running_ = true;
    backend_->start(delayMs_);
}

void Timer::stop() {
    running_ = false;
    if (backend_) backend_->stop();
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::setDelay(std::int64_t delayMs) {
    delayMs_ = delayMs;
    // The wait begins again in full: 300 ms into a wait, setDelay(1000) ticks 1000 ms from now.
    if (running_ && backend_) backend_->start(delayMs_);
}

void Timer::fire() {
    if (!running_) return;
    ++currentCount_;
    const bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    if (last) {
        // Cleared before the callbacks, since start() does nothing while running_ is set.
        running_ = false;
        backend_->stop();
    }
    std::weak_ptr<bool> alive = alive_;
    if (onTick) {
        // Called through a copy, because the callback may replace onTick or destroy this timer.
        auto tick = onTick;
        tick();
    }
    auto guard = alive.lock();
    if (!guard || !*guard) return;
    if (last && onComplete) {
        auto complete = onComplete;
        complete();
    }
}

}  // namespace ulvar
