/*
 * Supplies what a value without a unit does, which is also the fallback for any kind that
 * overrides nothing, together with shared rounding, wrapping and formatting helpers. Several base
 * methods are built on other virtual ones, so overriding one changes its dependents: text goes
 * through value() and getUnitShortString(), and an alarm limit goes from alarmMaxFor() to
 * getAlarmMax() to getPossibleMax(). Conversions return their input unchanged here.
 */
#include "core/Unit.h"

#include <algorithm>
#include <cmath>

namespace ulvar {

QString unitKindName(UnitKind kind) {
    switch (kind) {
        case UnitKind::Unit:
            return QStringLiteral("Unit");
        case UnitKind::Angle:
            return QStringLiteral("Angle");
        case UnitKind::Direction:
            return QStringLiteral("Direction");
        case UnitKind::Speed:
            return QStringLiteral("Speed");
        case UnitKind::WindSpeed:
            return QStringLiteral("WindSpeed");
        case UnitKind::Distance:
            return QStringLiteral("Distance");
        case UnitKind::SmallDistance:
            return QStringLiteral("SmallDistance");
        case UnitKind::AnchorDistance:
            return QStringLiteral("AnchorDistance");
        case UnitKind::Depth:
            return QStringLiteral("Depth");
        case UnitKind::Temperature:
            return QStringLiteral("Temperature");
        case UnitKind::Humidity:
            return QStringLiteral("Humidity");
        case UnitKind::Percent:
            return QStringLiteral("Percent");
        case UnitKind::Pressure:
            return QStringLiteral("Pressure");
        case UnitKind::WindDirection:
            return QStringLiteral("WindDirection");
    }
    return {};
}

// Every kind derives from Unit, and the only other parent link is WindDirection to Angle.
// Direction is therefore not an Angle.
bool unitKindDerivesFrom(UnitKind kind, UnitKind base) {
    if (kind == base || base == UnitKind::Unit) return true;
    return kind == UnitKind::WindDirection && base == UnitKind::Angle;
}

// Unlike std::round, which takes halves away from zero: -2.5 becomes floor(-2.0) = -2, not -3.
double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

double roundHundredth(double v) {
    return roundHalfUp(v * 100.0) / 100.0;
}

// Only this read hides a NaN; value() passes it on, so formatted text can still show it.
double Unit::getPureData() const {
    return std::isnan(_value) ? 0 : _value;
}

double Unit::value() const {
    return _value;
}
double Unit::convertNumber(double n) const {
    return n;
}
double Unit::convertFromOldToNew(double n) const {
    return n;
}
QString Unit::getUnitStringForAlarm() const {
    return {};
}
QString Unit::getUnitString() const {
    return getUnitStringForAlarm();
}
QString Unit::getUnitShortString() const {
    return {};
}

QString Unit::getValueWithShortUnitInString(unsigned digits) const {
    return formatWithUnit(value(), digits);
}

ThresholdString Unit::getThreshold() const {
    return {};
}
std::int32_t Unit::getPossibleMax() const {
    return 0;
}
std::int32_t Unit::getPossibleMin() const {
    return 0;
}
std::int32_t Unit::getAlarmMax() const {
    return getPossibleMax();
}
std::int32_t Unit::getAlarmMin() const {
    return getPossibleMin();
}
bool Unit::isValidValue() const {
    return true;
}

std::optional<std::int32_t> Unit::alarmMaxFor(const QString&) const {
    return std::nullopt;
}
std::optional<std::int32_t> Unit::alarmMinFor(const QString&) const {
    return std::nullopt;
}

// The fallback applies only when the optional is empty, so a kind's own limit of 0 for the key is
// kept.
std::int32_t Unit::getAlarmMaxFor(const QString& alarmKey) const {
    return alarmMaxFor(alarmKey).value_or(getAlarmMax());
}

std::int32_t Unit::getAlarmMinFor(const QString& alarmKey) const {
    return alarmMinFor(alarmKey).value_or(getAlarmMin());
}

double Unit::toInterval(double v) {
    if (!std::isfinite(v)) return std::isnan(v) ? v : std::nan("");
    // fmod is exact and, unlike a cut to a 32-bit integer, defined for every
    // finite input.
    v = std::fmod(v, 360.0);
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here, while 725 is already
    // 5.
    if (v < 0) v += 360.0;
    // A tiny negative input rounds up to 360 after the addition.
    return v >= 360.0 ? 0.0 : v;
}

// The whole-number test runs before rounding, so with two digits 2.999 gives "3.00" but 3 gives
// "3". Negative zero is printed as "0". With an empty abbreviation the text still ends in the
// blank.
QString Unit::formatWithUnit(double v, unsigned digits) const {
    QString number;
    if (std::isnan(v))
        number = QStringLiteral("NaN");
    else if (std::fmod(v, 1.0) != 0)
        number = QString::number(v, 'f', static_cast<int>(std::min(digits, 100u)));
    else
        number = QString::number(v == 0 ? 0.0 : v, 'f', 0);
    return number + u' ' + getUnitShortString();
}

}  // namespace ulvar
