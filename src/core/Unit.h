#pragma once

#include "core/StepRules.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace ulvar {

// The kind of a unit object. A kind "is" its own kind and every kind it derives
// from (see Unit::isKindOf).
enum class UnitKind {
    Unit,
    Angle,
    Direction,
    Speed,
    WindSpeed,
    Distance,
    SmallDistance,
    AnchorDistance,
    Depth,
    Temperature,
    Humidity,
    Percent,
    Pressure,
    WindDirection
};

// The name of a kind as it appears in the step-rule keys and in logs ("Angle", ...).
QString unitKindName(UnitKind kind);
// True when `kind` is `base` or derives from it.
bool unitKindDerivesFrom(UnitKind kind, UnitKind base);

// One measured value, kept raw in the fixed internal unit of its kind and read
// either raw (arithmetic) or converted into the unit the user chose for the kind.
// The base is concrete: it holds values without a unit.
class Unit {
  public:
    static constexpr std::uint32_t INVALID_VALUE = 9999;
    static inline const QString INVALID_STRING = QStringLiteral("---");

    Unit() = default;
    explicit Unit(double raw) : _value(raw) {}
    virtual ~Unit() = default;
    Unit(const Unit&) = default;
    Unit& operator=(const Unit&) = default;

    virtual UnitKind kind() const { return UnitKind::Unit; }
    bool isKindOf(UnitKind k) const { return unitKindDerivesFrom(kind(), k); }
    // A new object of the same kind with the same raw value.
    virtual std::shared_ptr<Unit> clone() const { return std::make_shared<Unit>(*this); }

    // The raw value; a raw NaN reads as 0.
    double getPureData() const;
    // The value in the user's unit.
    virtual double value() const;
    // Always stores the raw value, in the internal unit.
    void setValue(double raw) { _value = raw; }
    double getDinamicValue() const { return value(); }

    // `n`, in the internal unit, converted into the user's unit as value() does.
    virtual double convertNumber(double n) const;
    // `n`, in the kind's previous user unit, converted into the current one.
    virtual double convertFromOldToNew(double n) const;
    virtual QString getUnitStringForAlarm() const;
    virtual QString getUnitString() const;
    virtual QString getUnitShortString() const;
    virtual QString getValueWithShortUnitInString(unsigned digits = 2) const;
    virtual ThresholdString getThreshold() const;
    virtual std::int32_t getPossibleMax() const;
    virtual std::int32_t getPossibleMin() const;
    virtual std::int32_t getAlarmMax() const;
    virtual std::int32_t getAlarmMin() const;
    virtual bool isValidValue() const;

    // The alarm range a kind gives one alarm key ("apparentwind", "mtw", "ais",
    // or "mwd_shift" for the wind-shift alarm); nullopt when the kind has none
    // for that key.
    virtual std::optional<std::int32_t> alarmMaxFor(const QString& alarmKey) const;
    virtual std::optional<std::int32_t> alarmMinFor(const QString& alarmKey) const;
    // The range for `alarmKey`, falling back to getAlarmMax()/getAlarmMin().
    std::int32_t getAlarmMaxFor(const QString& alarmKey) const;
    std::int32_t getAlarmMinFor(const QString& alarmKey) const;

    // Degrees wrapped into [0, 360); NaN stays NaN.
    static double toInterval(double v);

  protected:
    // The text of `v` (already converted) with `digits` decimals when it is
    // fractional, as a whole number otherwise, then a blank and the abbreviation.
    QString formatWithUnit(double v, unsigned digits) const;
    double raw() const { return _value; }

    double _value = 0;
};

// Nearest integer with a half going up (toward positive infinity): -2.5 gives -2.
double roundHalfUp(double v);
// Nearest hundredth, a half going up.
double roundHundredth(double v);

}  // namespace ulvar
