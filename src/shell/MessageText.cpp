/*
 * Turns record field values into the text of a detail line. forValue() tests the kinds a field can
 * hold, units first, and hands doubles, dates and lists to number(), utcDate() and list().
 * number() and list() write whole and non-finite numbers alike but differ in fractions: 12.3456
 * reads "12.34560" from the first and "12.3456" from the second.
 */
#include "shell/MessageText.h"

#include <QLocale>

#include <cmath>

namespace ulvar::MessageText {

namespace {

const char* const WEEKDAYS[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Infinity equals its own floor, so the finite test is what keeps it out.
bool isWhole(double v) {
    return std::isfinite(v) && v == std::floor(v);
}

QString nonFinite(double v) {
    if (std::isnan(v)) return QStringLiteral("NaN");
    return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
}

QString whole(double v) {
    // -0 is a plain 0.
    return v == 0 ? QStringLiteral("0") : QString::number(v, 'f', 0);
}

}  // namespace

QString number(double v) {
    if (!std::isfinite(v)) return nonFinite(v);
    // Wholeness is tested before any rounding: 6.9999999 is not whole and reads "7.00000".
    return isWhole(v) ? whole(v) : QString::number(v, 'f', 5);
}

// Needs a valid date: Qt counts weekdays from 1 for Monday and gives 0 for an invalid date, which
// would index before the table. forValue() tests validity before it calls this.
QString utcDate(const QDateTime& t) {
    const QDateTime u = t.toUTC();
    const QDate d = u.date();
    const QTime time = u.time();
    return QStringLiteral("%1 %2 %3 %4:%5:%6 %7 UTC")
        .arg(QLatin1String(WEEKDAYS[d.dayOfWeek() - 1]), QLatin1String(MONTHS[d.month() - 1]))
        .arg(d.day())
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString list(const DoubleList& values) {
    QString out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += QLatin1Char(',');
        // Whole numbers skip the shortest form, which can switch to an exponent, so 1000000 stays
        // "1000000".
        const double v = values[i];
        if (!std::isfinite(v))
            out += nonFinite(v);
        else if (isWhole(v))
            out += whole(v);
        else
            out += QString::number(v, 'g', QLocale::FloatingPointShortest);
    }
    return out;
}

std::optional<QString> forValue(const FieldValue& v) {
    if (const auto unit = unitOf(v))
        return holdsReading(v) ? unit->getValueWithShortUnitInString() : NO_VALUE;
    if (const auto* d = std::get_if<double>(&v)) return number(*d);
    if (const auto* i = std::get_if<std::int32_t>(&v)) return QString::number(*i);
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("true") : QStringLiteral("false");
    if (const auto* t = std::get_if<OptionalText>(&v)) return *t;
    if (const auto* date = std::get_if<QDateTime>(&v)) {
        if (!date->isValid()) return std::nullopt;
        return utcDate(*date);
    }
    if (const auto* l = std::get_if<DoubleList>(&v)) return list(*l);
    return std::nullopt;
}

}  // namespace ulvar::MessageText
