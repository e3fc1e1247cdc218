#pragma once

#include "base/EventDispatcher.h"
#include "core/BaseSailData.h"
#include "core/Geodesy.h"
#include "derived/CombinedData.h"

#include <cstdint>
#include <memory>

namespace ulvar {

// One set of trip counters.
struct TripDataObject {
    bool utc = false;
    std::int32_t i = 0;   // samples counted
    double time = 0;      // ms counted
    double start = 0;     // ms, data time of the start
    double stand = 0;     // ms below the standing speed
    double go = 0;        // ms at or above it
    double avg = 0;       // knots, running mean of the SOG
    double max = 0;       // knots
    double distance = 0;  // nautical miles
};

// The trip record: the whole run, the user's trip and the day. It has no slot
// in the aggregate.
class TripData final : public BaseSailData {
  public:
    TripData() = default;
    QString className() const override { return QStringLiteral("TripData"); }
    const FieldTable& fieldTable() const override;
    std::shared_ptr<BaseSailData> create() const override { return std::make_shared<TripData>(); }

    TripDataObject overall;
    TripDataObject user;
    TripDataObject day;
};

// The events that would drive the trip counters.
class TripDataEventHandler final : public EventDispatcher {
  public:
    static inline const QString RESET_USER = QStringLiteral("resetUser");
    static inline const QString ENABLE_TRIP_DATA = QStringLiteral("enableTripData");
    static inline const QString DISABLE_TRIP_DATA = QStringLiteral("disableTripData");

    static TripDataEventHandler& instance();

    void resetUser() { dispatchEventWith(RESET_USER); }
    void enableTripData() { dispatchEventWith(ENABLE_TRIP_DATA); }
    void disableTripData() { dispatchEventWith(DISABLE_TRIP_DATA); }

  private:
    TripDataEventHandler() = default;
};

// Distance, time under way and speeds since the start, since the user's reset
// and since the start of the UTC day. Not registered with the engine.
class TripDataCalculator final : public CombinedData {
  public:
    static constexpr double STAND = 0.5;  // knots

    TripDataCalculator();
    ~TripDataCalculator() override;

    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    // Starts a fresh user set at the latest time.
    void resetUser();

    bool enabled() const { return enabled_; }
    const std::shared_ptr<TripData>& output() const { return out_; }

  private:
    void count(TripDataObject& set, double dt, double distance, double sog) const;

    std::shared_ptr<TripData> out_;
    bool enabled_ = true;
    bool started_ = false;
    double previousTime_ = 0;
    Coordinate previousPosition_;
    bool zdaTaken_ = false;
};

}  // namespace ulvar
