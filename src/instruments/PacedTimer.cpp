/*
 * Repeats a tick by working out each delay from the start time, so rounding does not add up: a
 * period of 33.33 ms is due at 33, 67 and 100.
 */
#include "instruments/PacedTimer.h"

#include "base/Clock.h"

#include <algorithm>
#include <cmath>

namespace ulvar {

PacedTimer::PacedTimer() : timer_(1, 0) {
    timer_.onTick = [this] {
        ++ticks_;
        timer_.setDelay(delayTo(ticks_ + 1));
        if (onTick) {
            // The copy keeps the callback alive if it replaces onTick while running.
            auto tick = onTick;
            tick();
        }
    };
}

std::int64_t PacedTimer::delayTo(long tick) const {
    const auto due = startMs_ + static_cast<std::int64_t>(std::llround(tick * period_));
    return std::max<std::int64_t>(1, due - Clock::now());
}

void PacedTimer::start(double periodMs) {
    timer_.stop();
    period_ = std::isfinite(periodMs) ? std::max(1.0, periodMs) : 1.0;
    startMs_ = Clock::now();
    ticks_ = 0;
    timer_.setDelay(delayTo(1));
    timer_.start();
}

void PacedTimer::stop() {
    timer_.stop();
}

}  // namespace ulvar
