#pragma once

#include "core/RecordFields.h"

#include <QDateTime>
#include <QString>

namespace ulvar {

// The texts of the messages page's detail lines.
namespace MessageText {

// The text of a line whose field holds no value yet (and of an invalid record).
inline const QString NO_VALUE = QStringLiteral("---");

// A whole number as its plain decimal text (7 shows as 7), any other number
// with exactly five decimals (12.3456 shows as 12.34560), a value that is not
// a number as "NaN".
QString number(double v);
// "Tue Dec 29 13:03:18 2026 UTC": weekday and month in three English letters,
// the day of the month without a leading zero, two-digit hours, minutes and
// seconds, the four-digit year, all in UTC.
QString utcDate(const QDateTime& t);
// The elements' plain texts joined by commas ("3,7,12").
QString list(const DoubleList& values);

// The line's text for a field value, or nothing when the value leaves the
// line's text as it is (a text or a date never written). A unit reads in the
// user's unit with its short label; by the one rule of readings (holdsReading)
// a unit without a reading shows "---", never its missing marker.
std::optional<QString> forValue(const FieldValue& v);

}  // namespace MessageText

}  // namespace ulvar
