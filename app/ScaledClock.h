#pragma once

#include "base/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace ulvar {

// The system clock run `scale` times faster, for long runs in short time
// (--time-scale): what reads the time sees it pass `scale` times as fast and
// every timer fires `scale` times as often, except that none fires more often
// in real time than a frame (16 ms) unless it asked to, so the frame loop
// keeps its pace and each frame moves the animations further.
class ScaledClock final : public Clock {
  public:
    explicit ScaledClock(int scale)
        : scale_(std::max(1, scale)), epochAtStart_(QDateTime::currentMSecsSinceEpoch()) {
        real_.start();
    }
    std::int64_t elapsedMs() const override { return real_.elapsed() * scale_; }
    std::int64_t epochMs() const override { return epochAtStart_ + elapsedMs(); }
    std::unique_ptr<TimerBackend> createTimerBackend(std::function<void()> fire) override {
        return std::make_unique<Backend>(std::move(fire), scale_);
    }

  private:
    class Backend final : public TimerBackend {
      public:
        Backend(std::function<void()> fire, int scale) : fire_(std::move(fire)), scale_(scale) {
            timer_.setTimerType(Qt::PreciseTimer);
            QObject::connect(&timer_, &QTimer::timeout, [this] { fire_(); });
        }
        void start(std::int64_t intervalMs) override {
            const std::int64_t real =
                std::max(intervalMs / scale_, std::min<std::int64_t>(intervalMs, FRAME_MS));
            timer_.start(static_cast<int>(std::clamp<std::int64_t>(real, 0, INT32_MAX)));
        }
        void stop() override { timer_.stop(); }

      private:
        static constexpr std::int64_t FRAME_MS = 16;
        std::function<void()> fire_;
        int scale_;
        QTimer timer_;
    };

    int scale_;
    std::int64_t epochAtStart_;
    QElapsedTimer real_;
};

}  // namespace ulvar
