#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace ulvar {

class Clock;
class TimerBackend;

// A repeating timer on the installed Clock: fires onTick every delay, repeatCount
// times (0 = until stopped), then onComplete. Starting a running timer changes
// nothing; stop() keeps the count, reset() stops and sets it back to 0.
class Timer {
  public:
    explicit Timer(std::int64_t delayMs = 1000, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start();
    void stop();
    void reset();

    bool running() const { return running_; }
    int currentCount() const { return currentCount_; }
    int repeatCount() const { return repeatCount_; }
    std::int64_t delay() const { return delayMs_; }
    // A new delay takes effect from the next start (a running timer is re-armed).
    void setDelay(std::int64_t delayMs);
    void setRepeatCount(int repeatCount) { repeatCount_ = repeatCount; }

    std::function<void()> onTick;
    std::function<void()> onComplete;

  private:
    void fire();
    void ensureBackend();

    std::int64_t delayMs_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    Clock* backendClock_ = nullptr;
    std::unique_ptr<TimerBackend> backend_;
    std::shared_ptr<bool> alive_;
};

}  // namespace ulvar
