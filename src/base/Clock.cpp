/*
 * Supplies time and timers from Qt's clock and event loop, or from a counter that moves only when
 * advance() is called. The manual clock shares one State with its timer backends: each backend
 * registers a pointer to its own entry there, and advance() picks the earliest armed entry, moves
 * the time to its deadline and runs its callback. Backends hold the State weakly, so starting one
 * after its clock is gone has no effect.
 */
#include "base/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace ulvar {

namespace {
// Not owned: a clock must be uninstalled before it is destroyed.
Clock* installedClock = nullptr;

// Built on first use, which is also when its elapsed time starts from 0.
SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}
}  // namespace

Clock& Clock::current() {
    return installedClock ? *installedClock : systemClock();
}

void Clock::install(Clock* clock) {
    installedClock = clock;
}

// ---- SystemClock ----

struct SystemClock::Impl {
    QElapsedTimer elapsed;
};

namespace {
class QtTimerBackend final : public TimerBackend {
  public:
    explicit QtTimerBackend(std::function<void()> fire) : fire_(std::move(fire)) {
        // Qt's default coarse timers may be off by 5% of the interval, 250 ms on a 5000 ms wait.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { fire_(); });
    }
    void start(std::int64_t intervalMs) override {
        // QTimer takes an int, so a longer interval is cut to INT32_MAX, about 24.8 days, instead
        // of wrapping; a negative one becomes 0.
        timer_.start(static_cast<int>(std::clamp<std::int64_t>(intervalMs, 0, INT32_MAX)));
    }
    void stop() override { timer_.stop(); }

  private:
    std::function<void()> fire_;
    QTimer timer_;
};
}  // namespace

SystemClock::SystemClock() : impl_(std::make_shared<Impl>()) {
    impl_->elapsed.start();
}

std::int64_t SystemClock::elapsedMs() const {
    return impl_->elapsed.elapsed();
}

std::int64_t SystemClock::epochMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

std::unique_ptr<TimerBackend> SystemClock::createTimerBackend(std::function<void()> fire) {
    return std::make_unique<QtTimerBackend>(std::move(fire));
}

// ---- ManualClock ----

namespace {
struct ManualEntry {
    std::function<void()> fire;
    bool armed = false;
    std::int64_t due = 0;
    std::int64_t interval = 0;
    std::uint64_t seq = 0;
};
}  // namespace

struct ManualClock::State {
    std::int64_t now = 0;
    std::int64_t epochAtZero = 0;
    std::uint64_t nextSeq = 0;
    // Borrowed pointers to entries inside the live backends; each backend takes its own out when
    // destroyed.
    std::vector<ManualEntry*> entries;
};

namespace {
class ManualTimerBackend final : public TimerBackend {
  public:
    ManualTimerBackend(std::weak_ptr<ManualClock::State> state, std::function<void()> fire)
        : state_(std::move(state)) {
        entry_.fire = std::move(fire);
        if (auto s = lock()) s->entries.push_back(&entry_);
    }
    ~ManualTimerBackend() override {
        if (auto s = lock()) std::erase(s->entries, &entry_);
    }
    void start(std::int64_t intervalMs) override {
        auto s = lock();
        if (!s) return;
        // At least 1 ms: with an interval of 0 the deadline would never pass the target and
        // advance() would loop forever.
        entry_.interval = std::max<std::int64_t>(intervalMs, 1);
        entry_.due = s->now + entry_.interval;
        entry_.seq = s->nextSeq++;
        entry_.armed = true;
    }
    void stop() override { entry_.armed = false; }

  private:
    std::shared_ptr<ManualClock::State> lock() const { return state_.lock(); }
    std::weak_ptr<ManualClock::State> state_;
    ManualEntry entry_;
};
}  // namespace

ManualClock::ManualClock(std::int64_t startMs, std::int64_t epochAtStartMs)
    : state_(std::make_shared<State>()) {
    state_->now = startMs;
    // A start of 500 with epoch 10500 stores 10000, so at reading 700 epochMs() gives 10700.
    state_->epochAtZero = epochAtStartMs - startMs;
}

ManualClock::~ManualClock() = default;

std::int64_t ManualClock::elapsedMs() const {
    return state_->now;
}

std::int64_t ManualClock::epochMs() const {
    return state_->epochAtZero + state_->now;
}

void ManualClock::setEpochMs(std::int64_t epochNowMs) {
    // Moves only the wall clock; deadlines are kept in elapsed time and stay as they are.
    state_->epochAtZero = epochNowMs - state_->now;
}

std::unique_ptr<TimerBackend> ManualClock::createTimerBackend(std::function<void()> fire) {
    return std::make_unique<ManualTimerBackend>(state_, std::move(fire));
}

int ManualClock::activeTimers() const {
    return static_cast<int>(std::count_if(state_->entries.begin(), state_->entries.end(),
                                          [](const ManualEntry* e) { return e->armed; }));
}

void ManualClock::advance(std::int64_t ms) {
    // Keep the state alive even if a callback drops the last other reference.
    auto state = state_;
    const std::int64_t target = state->now + std::max<std::int64_t>(ms, 0);
    for (;;) {
        // Searched afresh in each round, since a callback may add, remove or re-arm entries.
        ManualEntry* next = nullptr;
        for (ManualEntry* e : state->entries) {
            if (!e->armed || e->due > target) continue;
            if (!next || e->due < next->due || (e->due == next->due && e->seq < next->seq))
                next = e;
        }
        if (!next) break;
        state->now = next->due;
        // Re-armed before the callback, so a stop() or start() inside it has the last word.
        // Counting from the deadline loses no ticks: from 0 with interval 100, advance(250) fires
        // at 100 and 200 and leaves 300 due.
        next->due += next->interval;
        next->seq = state->nextSeq++;
        // The callback may stop, restart or destroy this very timer.
        auto fire = next->fire;
        fire();
    }
    state->now = target;
}

}  // namespace ulvar
