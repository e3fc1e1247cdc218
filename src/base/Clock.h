#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace ulvar {

// What a Timer needs from a clock: fire a callback every interval until stopped.
class TimerBackend {
  public:
    virtual ~TimerBackend() = default;
    virtual void start(std::int64_t intervalMs) = 0;
    virtual void stop() = 0;
};

// The millisecond clock since start, and the source of timers. Everything that
// reads time or waits goes through the installed clock, so tests can drive time
// by hand with ManualClock instead of sleeping.
class Clock {
  public:
    virtual ~Clock() = default;

    // Milliseconds since the start of the run.
    virtual std::int64_t elapsedMs() const = 0;
    // Wall-clock time in milliseconds since the Unix epoch (UTC).
    virtual std::int64_t epochMs() const = 0;
    virtual std::unique_ptr<TimerBackend> createTimerBackend(std::function<void()> fire) = 0;

    // The installed clock; the system clock unless a test installed another.
    static Clock& current();
    // Installs a clock (nullptr restores the system clock). The caller keeps ownership.
    static void install(Clock* clock);

    static std::int64_t now() { return current().elapsedMs(); }
};

// QElapsedTimer for time, QTimer for timers (needs a running Qt event loop to fire).
class SystemClock final : public Clock {
  public:
    SystemClock();
    std::int64_t elapsedMs() const override;
    std::int64_t epochMs() const override;
    std::unique_ptr<TimerBackend> createTimerBackend(std::function<void()> fire) override;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// A clock that moves only when told. advance() fires every timer that falls due
// on the way, in deadline order (ties in the order they were armed), with the
// clock reading each timer's own deadline while it fires.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(std::int64_t startMs = 0, std::int64_t epochAtStartMs = 1'700'000'000'000);
    ~ManualClock() override;

    std::int64_t elapsedMs() const override;
    std::int64_t epochMs() const override;
    std::unique_ptr<TimerBackend> createTimerBackend(std::function<void()> fire) override;

    void advance(std::int64_t ms);
    void setEpochMs(std::int64_t epochNowMs);
    // Timers armed and waiting.
    int activeTimers() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// Installs a ManualClock for the lifetime of the object (tests).
class ScopedManualClock {
  public:
    explicit ScopedManualClock(std::int64_t startMs = 0) : clock_(startMs) {
        Clock::install(&clock_);
    }
    ~ScopedManualClock() { Clock::install(nullptr); }
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;

    ManualClock& clock() { return clock_; }
    void advance(std::int64_t ms) { clock_.advance(ms); }
    std::int64_t now() const { return clock_.elapsedMs(); }

  private:
    ManualClock clock_;
};

}  // namespace ulvar
