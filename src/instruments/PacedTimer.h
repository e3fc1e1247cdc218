#pragma once

#include "base/Timer.h"

#include <cstdint>
#include <functional>

namespace ulvar {

// A repeating timer on the installed clock whose period may hold a fraction of
// a millisecond (a frame of 1000 / 30 ms, a move of 800 / 14 ms per step): tick
// k falls k periods after the start, rounded to the millisecond, so n ticks
// take n periods however the rounding falls.
class PacedTimer {
  public:
    PacedTimer();
    PacedTimer(const PacedTimer&) = delete;
    PacedTimer& operator=(const PacedTimer&) = delete;

    // (Re)starts from now; a period below a millisecond ticks every millisecond.
    void start(double periodMs);
    void stop();
    bool running() const { return timer_.running(); }
    double period() const { return period_; }

    // May stop or restart the timer.
    std::function<void()> onTick;

  private:
    std::int64_t delayTo(long tick) const;

    Timer timer_;
    double period_ = 0;
    std::int64_t startMs_ = 0;
    long ticks_ = 0;
};

}  // namespace ulvar
