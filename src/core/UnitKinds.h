#pragma once

#include "core/Unit.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace ulvar {

// Declares kind() and clone() of a unit kind.
#define ULVAR_UNIT_KIND(Name)                      \
  public:                                          \
    using Unit::Unit;                              \
    UnitKind kind() const override {               \
        return UnitKind::Name;                     \
    }                                              \
    std::shared_ptr<Unit> clone() const override { \
        return std::make_shared<Name>(*this);      \
    }

// Signed angle relative to the bow in degrees (port negative); no unit choice.
class Angle : public Unit {
    ULVAR_UNIT_KIND(Angle)

    QString getUnitStringForAlarm() const override;
    QString getUnitShortString() const override;
    QString getValueWithShortUnitInString(unsigned digits = 2) const override;
    ThresholdString getThreshold() const override;
    std::int32_t getPossibleMax() const override;
    std::int32_t getPossibleMin() const override;
    std::int32_t getAlarmMax() const override;
    std::int32_t getAlarmMin() const override;
    bool isValidValue() const override;
    std::optional<std::int32_t> alarmMaxFor(const QString& alarmKey) const override;
    std::optional<std::int32_t> alarmMinFor(const QString& alarmKey) const override;
};

// A direction from 0 to 360 relative to the bow; answers everything as Angle does.
class WindDirection : public Angle {
  public:
    using Angle::Angle;
    UnitKind kind() const override { return UnitKind::WindDirection; }
    std::shared_ptr<Unit> clone() const override { return std::make_shared<WindDirection>(*this); }
};

// Heading, course or bearing in degrees, raw with the magnetic reference; shown
// true (raw + the shared variation) when the user chose true and a variation is known.
class Direction : public Unit {
    ULVAR_UNIT_KIND(Direction)

    static constexpr std::uint32_t MAGNETIC = 1;
    static constexpr std::uint32_t TRUE = 2;
    static constexpr std::uint32_t FORCED_MAGNETIC = 3;

    // The one magnetic variation of the system, degrees, East positive.
    static double variation();
    static void setVariation(double v);
    static bool isVariationValid();
    // Stores the flag, then runs checkVariation() (also when it did not change).
    static void setIsVariationValid(bool valid);
    // Moves the direction choice between TRUE and FORCED_MAGNETIC as the
    // variation becomes known or is cleared.
    static void checkVariation();
    // Back to 0 and not valid, without touching the choice.
    static void resetVariationForTests();

    double value() const override;
    QString getUnitStringForAlarm() const override;
    QString getUnitShortString() const override;
    QString getValueWithShortUnitInString(unsigned digits = 2) const override;
    ThresholdString getThreshold() const override;
    std::int32_t getPossibleMax() const override;
    std::int32_t getPossibleMin() const override;
    std::int32_t getAlarmMax() const override;
    std::int32_t getAlarmMin() const override;
    bool isValidValue() const override;
    std::optional<std::int32_t> alarmMaxFor(const QString& alarmKey) const override;
    std::optional<std::int32_t> alarmMinFor(const QString& alarmKey) const override;
};

// Boat speed, raw knots.
class Speed : public Unit {
    ULVAR_UNIT_KIND(Speed)

    static constexpr double KTS = 1;
    static constexpr double MPH = 1.150779;
    static constexpr double KMH = 1.852;
    static constexpr double MS = 0.514444;
    static constexpr double FTS = 1.68781;

    static std::shared_ptr<Speed> getInvalidSpeed();

    double value() const override;
    double convertNumber(double n) const override;
    double convertFromOldToNew(double n) const override;
    QString getUnitStringForAlarm() const override;
    QString getUnitShortString() const override;
    ThresholdString getThreshold() const override;
    std::int32_t getPossibleMax() const override;
    std::int32_t getPossibleMin() const override;
    std::int32_t getAlarmMax() const override;
    std::int32_t getAlarmMin() const override;
    bool isValidValue() const override;
    QString getValueWithShortUnitInString(unsigned digits = 2) const override;
};

// Wind speed, raw knots; may be shown on the Beaufort scale.
class WindSpeed : public Unit {
    ULVAR_UNIT_KIND(WindSpeed)

    static constexpr double KTS = 1;
    static constexpr double MPH = 1.150779;
    static constexpr double KMH = 1.852;
    static constexpr double MS = 0.514444;
    static constexpr double FTS = 1.68781;
    static constexpr double BF = -1;

    static double knotsFromMeterPerSec(double x);
    static double knotsFromMile(double x);
    static double knotsFromKm(double x);
    // Beaufort band of `knots` (NaN for NaN).
    static double beaufortBand(double knots);
    // The lowest knot value of Beaufort band `band` (0 to 12); 0 for anything else.
    static double beaufortLowerKnots(double band);
    static std::shared_ptr<WindSpeed> getInvalidSpeed();
    // A value in the chosen wind unit back into knots.
    static double toKnots(double n);

    double value() const override;
    double convertNumber(double n) const override;
    double convertFromOldToNew(double n) const override;
    QString getUnitStringForAlarm() const override;
    QString getUnitShortString() const override;
    ThresholdString getThreshold() const override;
    std::int32_t getPossibleMax() const override;
    std::int32_t getPossibleMin() const override;
    std::int32_t getAlarmMax() const override;
    std::int32_t getAlarmMin() const override;
    bool isValidValue() const override;
    QString getValueWithShortUnitInString(unsigned digits = 2) const override;
};

// Long distances, raw nautical miles.
class Distance : public Unit {
    ULVAR_UNIT_KIND(Distance)

    static constexpr double NM = 1;
    static constexpr double MILE = 1.150779;
    static constexpr double KM = 1.852;
    static constexpr double METER = 1852;
    static constexpr double YARD = 2025.372;
    static constexpr double FEET = 6076.1155;

    static std::shared_ptr<Distance> getInvalidDistance();
    // `n` in the chosen distance unit back into nautical miles.
    static double getNumberInNm(double n);
    // The abbreviation of a distance choice ("" for a value that is none).
    static QString shortStringFor(double choice);

    double value() const override;
    double convertNumber(double n) const override;
    double convertFromOldToNew(double n) const override;
    QString getUnitStringForAlarm() const override;
    QString getUnitShortString() const override;
    ThresholdString getThreshold() const override;
    std::int32_t getPossibleMax() const override;
    std::int32_t getPossibleMin() const override;
    std::int32_t getAlarmMax() const override;
    std::int32_t getAlarmMin() const override;
    bool isValidValue() const override;
    QString getValueWithShortUnitInString(unsigned digits = 2) const override;
    std::optional<std::int32_t> alarmMaxFor(const QString& alarmKey) const override;
    std::optional<std::int32_t> alarmMinFor(const QString& alarmKey) const override;
};

// Short distances (cross track, distance to the waypoint), raw nautical miles;
// from one nautical mile on the long-range reads switch to the distance unit.
class SmallDistance : public Unit {
    ULVAR_UNIT_KIND(SmallDistance)

    static constexpr double METER = 1852;
    static constexpr double FEET = 6076.1155;

    double getDynamicValue() const;
    QString getDynamicShortString() const;

    double value() const override;
    double convertNumber(double n) const override;
    double convertFromOldToNew(double n) const override;
    QString getUnitStringForAlarm() const override;
    QString getUnitShortString() const override;
    QString getValueWithShortUnitInString(unsigned digits = 2) const override;
    ThresholdString getThreshold() const override;
    std::int32_t getPossibleMax() const override;
    std::int32_t getPossibleMin() const override;
    std::int32_t getAlarmMax() const override;
    std::int32_t getAlarmMin() const override;
    bool isValidValue() const override;
};

// Drift from the anchor position, raw nautical miles; has no missing marker.
class AnchorDistance : public Unit {
    ULVAR_UNIT_KIND(AnchorDistance)

    static constexpr double METER = 1852;
    static constexpr double FEET = 6076.1155;

    double value() const override;
    double convertNumber(double n) const override;
    double convertFromOldToNew(double n) const override;
    QString getUnitStringForAlarm() const override;
    QString getUnitShortString() const override;
    ThresholdString getThreshold() const override;
    std::int32_t getPossibleMax() const override;
    std::int32_t getPossibleMin() const override;
    std::int32_t getAlarmMax() const override;
    std::int32_t getAlarmMin() const override;
};

// Water depth, raw metres.
class Depth : public Unit {
    ULVAR_UNIT_KIND(Depth)

    static constexpr double METER = 1;
    static constexpr double FEET = 3.2808399;
    static constexpr double FATHOM = 0.546806649;

    static double convertFromFeet(double x);
    static std::shared_ptr<Depth> getInvalidDepth();

    double value() const override;
    double convertNumber(double n) const override;
    double convertFromOldToNew(double n) const override;
    QString getUnitStringForAlarm() const override;
    QString getUnitShortString() const override;
    ThresholdString getThreshold() const override;
    std::int32_t getPossibleMax() const override;
    std::int32_t getPossibleMin() const override;
    std::int32_t getAlarmMax() const override;
    std::int32_t getAlarmMin() const override;
    bool isValidValue() const override;
    QString getValueWithShortUnitInString(unsigned digits = 2) const override;
};

// Temperatures, raw degrees Celsius.
class Temperature : public Unit {
    ULVAR_UNIT_KIND(Temperature)

    static constexpr double CELSIUS = 1;
    static constexpr double FAHRENHEIT = 2;
    static constexpr double KELVIN = 3;

    static std::shared_ptr<Temperature> getInvalidTemp();

    double value() const override;
    double convertNumber(double n) const override;
    double convertFromOldToNew(double n) const override;
    QString getUnitStringForAlarm() const override;
    QString getUnitShortString() const override;
    QString getValueWithShortUnitInString(unsigned digits = 2) const override;
    ThresholdString getThreshold() const override;
    std::int32_t getPossibleMax() const override;
    std::int32_t getPossibleMin() const override;
    std::int32_t getAlarmMax() const override;
    std::int32_t getAlarmMin() const override;
    bool isValidValue() const override;
    std::optional<std::int32_t> alarmMaxFor(const QString& alarmKey) const override;
    std::optional<std::int32_t> alarmMinFor(const QString& alarmKey) const override;
};

// Relative or absolute humidity, percent.
class Humidity : public Unit {
    ULVAR_UNIT_KIND(Humidity)

    QString getUnitShortString() const override;
    QString getValueWithShortUnitInString(unsigned digits = 2) const override;
    bool isValidValue() const override;
};

// Performance against the polar, percent, read as a whole number; -1 is missing.
class Percent : public Unit {
    ULVAR_UNIT_KIND(Percent)

    static constexpr double INVALID_PERCENT = -1;

    double value() const override;
    double convertNumber(double n) const override;
    QString getUnitStringForAlarm() const override;
    QString getUnitShortString() const override;
    QString getValueWithShortUnitInString(unsigned digits = 2) const override;
    std::int32_t getPossibleMax() const override;
    std::int32_t getPossibleMin() const override;
    std::int32_t getAlarmMax() const override;
    std::int32_t getAlarmMin() const override;
    bool isValidValue() const override;
};

// Barometric pressure, hectopascals.
class Pressure : public Unit {
    ULVAR_UNIT_KIND(Pressure)

    QString getUnitShortString() const override;
    QString getValueWithShortUnitInString(unsigned digits = 2) const override;
    bool isValidValue() const override;
};

#undef ULVAR_UNIT_KIND

// Makes every kind read its step-rule texts again at its next use (tests that
// swap configs/sys.xml).
void resetUnitStepRulesForTests();

}  // namespace ulvar
