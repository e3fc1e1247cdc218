#pragma once

#include "alarms/LimitAlarm.h"
#include "core/Geodesy.h"
#include "core/UnitKinds.h"
#include "hub/LiveData.h"

#include <functional>
#include <memory>
#include <optional>

namespace ulvar {

class Rmc;
class UnitHandler;

// The AIS target store as the AIS alarm reads it.
class ICpaSource {
  public:
    virtual ~ICpaSource() = default;
    // The smallest CPA in nautical miles of the targets passing close within
    // the next 30 minutes; nullopt while no target approaches. A CPA of 0 is
    // a collision course, the most urgent value.
    virtual std::optional<double> minCpa() const = 0;
    // Calls `changed` after every recalculation of the targets for as long as
    // the subscription lives.
    [[nodiscard]] virtual Subscription onMinCpaChanged(std::function<void()> changed) = 0;
};

// The source connection as the connection alarm reads it.
class IConnectionState {
  public:
    virtual ~IConnectionState() = default;
    // A TCP link is connected or the UDP socket bound.
    virtual bool linkUp() const = 0;
    // The demo log is being replayed.
    virtual bool demoRunning() const = 0;
};

// What the special alarm kinds read besides the registry and the aggregate.
struct SpecialAlarmSources {
    ICpaSource& cpa;
    IConnectionState& connection;
    const UnitHandler& units;
};

// Registers the AIS, anchor, wind-shift and connection kinds with the
// registry, so that its import builds them from their elements. The sources
// must outlive the registry's alarms.
void addSpecialAlarmKinds(AlarmHandler& registry, const SpecialAlarmSources& sources);

// The closest point of approach of the nearest approaching AIS target against
// a low limit, in the user's distance unit. It has no info zone of its own,
// gets alert repeats but no info reminders, and no record of it can go stale.
// It is valid from the first report of the store on; with no target
// approaching it holds NO_TARGET_NM (in the user's unit) and is not in alert.
class AisAlarm final : public LimitAlarm {
  public:
    static inline const QString ELEMENT = QStringLiteral("AisAlarm");
    static constexpr double NO_TARGET_NM = 1000;

    AisAlarm(AlarmHandler& registry, ICpaSource& source, const UnitHandler& units);
    static std::unique_ptr<AisAlarm> create(const AlarmElement& props, AlarmHandler& registry,
                                            ICpaSource& source, const UnitHandler& units);

    AlarmKind kind() const override { return AlarmKind::Ais; }
    bool isInAlert(double valueToCheck = NaN) const override;
    bool isInInfo(double valueToCheck = NaN) const override { return isInAlert(valueToCheck); }
    void setActualValue(double value) override;
    AlarmElement toXML() const override;
    bool isValid() const override { return hasValue_; }
    void setIsValid(bool) override { isValid_ = true; }

    // A target approaches (the latest report had one).
    bool hasTarget() const { return hasTarget_; }

  private:
    void cpaChanged();

    ICpaSource& source_;
    const UnitHandler& units_;
    Distance distance_;
    bool hasValue_ = false;
    bool hasTarget_ = false;
    Subscription subscription_;
};

// How far the boat has drifted from the position where the anchor was
// locked, from the RMC fix, in metres or feet. It is valid only while a fresh
// RMC fix exists, and the anchor point is locked at switching on, at the
// reset button, and at the first fix when none was there to lock on.
class AnchorAlarm final : public LimitAlarm {
  public:
    static inline const QString ELEMENT = QStringLiteral("AnchorAlarm");

    explicit AnchorAlarm(AlarmHandler& registry);
    static std::unique_ptr<AnchorAlarm> create(const AlarmElement& props, AlarmHandler& registry);

    AlarmKind kind() const override { return AlarmKind::Anchor; }
    // The fed value (a latitude) is ignored: the drift is computed here.
    void setActualValue(double value) override;
    void setEnabled(bool on) override;
    AlarmElement toXML() const override;
    bool isValid() const override { return isValid_ && hasFix(); }
    void resetLockedValue() override;

    bool locked() const { return locked_; }
    const Coordinate& startCoordinate() const { return startCoordinate_; }

  private:
    // The RMC record of the aggregate, when it is fresh.
    const Rmc* freshFix() const;
    bool hasFix() const { return freshFix() != nullptr; }
    // The anchor point becomes the fix's position; false without a fix.
    bool lock();
    void computeDistance(const Rmc& fix);

    Coordinate startCoordinate_;
    bool locked_ = false;
};

// How far the wind direction ("mwd") has turned from the direction locked as
// the reference, either way, 0 to 180 degrees.
class ShiftAlarm final : public LimitAlarm {
  public:
    static inline const QString ELEMENT = QStringLiteral("ShiftAlarm");

    explicit ShiftAlarm(AlarmHandler& registry);
    static std::unique_ptr<ShiftAlarm> create(const AlarmElement& props, AlarmHandler& registry);

    AlarmKind kind() const override { return AlarmKind::Shift; }
    void setActualValue(double value) override;
    void setEnabled(bool on) override;
    AlarmElement toXML() const override;
    void unitChanged(UnitKind kind) override;
    void resetLockedValue() override;

    double startValue() const { return startValue_; }

  private:
    void recomputeShift();

    double startValue_ = NaN;
    double gotValue_ = NaN;
};

// The connection alarm: the data connection is down (type connection), or
// the aggregate's data time has moved on by more than `threshold` ms since
// the alarm's last value (type key validation). A running demo counts as a
// connection. It is checked every 5 s by the registry, says "no connection"
// at most once in REPEATE_INT, is never valid and never on the alert or info
// lists, and always has the severity info.
class SystemAlarm final : public Alarm {
  public:
    static inline const QString ELEMENT = QStringLiteral("SystemAlarm");
    static constexpr int CONNECTION = 0;
    static constexpr int KEY_VALIDATION = 1;
    static constexpr std::int64_t REPEATE_INT = 15000;

    SystemAlarm(AlarmHandler& registry, int type, IConnectionState& connection);
    static std::unique_ptr<SystemAlarm> create(const AlarmElement& props, AlarmHandler& registry,
                                               IConnectionState& connection);

    AlarmKind kind() const override { return AlarmKind::System; }
    bool isInAlert(double = NaN) const override { return condition(); }
    bool isInInfo(double = NaN) const override { return condition(); }
    bool isValidValue() override { return condition(); }
    void setActualValue(double value) override;
    AlarmElement toXML() const override;
    void checkAlert() override;

    int threshold() const { return threshold_; }
    void setThreshold(int ms) { threshold_ = ms; }
    double lastSaidTime() const { return lastSaidTime_; }
    void setLastSaidTime(double ms) { lastSaidTime_ = ms; }

  private:
    bool condition() const;

    IConnectionState& connection_;
    int threshold_ = 0;
    double lastSaidTime_ = 0;
};

}  // namespace ulvar
