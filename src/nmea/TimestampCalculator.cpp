/*
 * Builds an instant from a working date and a time of day, then checks it against the last
 * accepted time. Both public overloads end in convert, which refuses the result with -1, repairs
 * its hour, moves it to the next day or takes it as it is. The order of calls matters, since each
 * call starts from the date the one before it left.
 */
#include "nmea/TimestampCalculator.h"

#include "base/Clock.h"
#include "base/SystemLogger.h"

#include <cmath>
#include <limits>

namespace ulvar {

namespace {

constexpr std::int64_t HOUR_MS = 3'600'000;

// Rounds down, where C++ division rounds towards zero, so times before 1970 fall on the right day:
// -1 ms gives day -1, and msOfDay then gives 86399999.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::int64_t dayStart(std::int64_t ms) {
    return floorDiv(ms, TimestampCalculator::DAY_MS) * TimestampCalculator::DAY_MS;
}

std::int64_t msOfDay(std::int64_t ms) {
    return ms - dayStart(ms);
}

int utcHour(std::int64_t ms) {
    return static_cast<int>(msOfDay(ms) / HOUR_MS);
}

// Minutes and seconds as seconds within the hour.
std::int64_t minSecOfHour(std::int64_t ms) {
    return (msOfDay(ms) % HOUR_MS) / 1000;
}

std::int64_t whole(double v) {
    // The records hold whole numbers; anything else (NaN from a broken field)
    // counts as 0, and huge values are clamped so the arithmetic stays defined.
    if (!std::isfinite(v)) return 0;
    if (v > 1e6) return 1'000'000;
    if (v < -1e6) return -1'000'000;
    // Drops the fraction: 59.9 seconds become 59.
    return static_cast<std::int64_t>(v);
}

QString utcText(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

}  // namespace

TimestampCalculator::TimestampCalculator() : TimestampCalculator(Clock::current().epochMs()) {}

TimestampCalculator::TimestampCalculator(std::int64_t nowEpochMs)
    : actualDate_(nowEpochMs), actualTimestamp_(std::numeric_limits<double>::quiet_NaN()) {}

bool TimestampCalculator::isKeyHasTimestamp(std::string_view key) {
    // Searches inside the key, so a longer key that contains one of these also matches.
    for (std::string_view k : {"gga", "gll", "gmp", "rmc", "zda", "zlz"})
        if (key.find(k) != std::string_view::npos) return true;
    return false;
}

double TimestampCalculator::dateFromNmeaTimestamp(double hour, double min, double sec) {
    return convert(hour, min, sec, nullptr);
}

double TimestampCalculator::dateFromNmeaTimestamp(double hour, double min, double sec,
                                                  const QDateTime& date) {
    return convert(hour, min, sec, &date);
}

double TimestampCalculator::convert(double hour, double min, double sec, const QDateTime* date) {
    std::int64_t w = actualDate_;
    if (date) {
        if (!date->isValid()) return -1;
        const std::int64_t d = date->toMSecsSinceEpoch();
        // Checked before anything is stored, so a refused date leaves the state as it was.
        if (lastZda_ && d < *lastZda_ && *lastZda_ - d >= ZDA_BACK_STEP_LIMIT_MS) return -1;
        lastZda_ = d;
        w = dayStart(d) + msOfDay(w);
    }
    w = dayStart(w) + (whole(hour) * 3600 + whole(min) * 60 + whole(sec)) * 1000;
    actualDate_ = w;

    if (!std::isnan(actualTimestamp_)) {
        const auto t = static_cast<std::int64_t>(actualTimestamp_);
        if (w < t) {
            if (t - w < REPEAT_WINDOW_MS) return -1;
            if (utcHour(w) < utcHour(t)) {
                const std::int64_t diff = minSecOfHour(w) - minSecOfHour(t);
                // Same minute and second but an earlier hour means a wrong hour: 11:30:06 after
                // 14:30:05 differs by 1 s and becomes 14:30:06.
                if (diff > -HOUR_JUMP_TOLERANCE_S && diff < HOUR_JUMP_TOLERANCE_S) {
                    // The line shows the hour as received: the repaired one is T's.
                    SystemLogger::Info(QStringLiteral("hour jumped: ") + utcText(w) +
                                       QStringLiteral("||") + utcText(t));
                    w += (utcHour(t) - utcHour(w)) * HOUR_MS;
                } else if (!date && t - w > DAY_ROLL_MIN_STEP_MS) {
                    // 00:00:00 after 23:59:59 is 86399 s back, so it belongs to the next day. A
                    // ZDA brings its own date and is not moved.
                    w += DAY_MS;
                    SystemLogger::Info(QStringLiteral("Day correction ") + utcText(w) +
                                       QStringLiteral("||") + utcText(t));
                }
            }
            actualDate_ = w;
        }
    }
    // An exact repeat is not below the last time, so it gets past the checks above and is refused
    // here.
    if (static_cast<double>(w) != actualTimestamp_) {
        actualTimestamp_ = static_cast<double>(w);
        return actualTimestamp_;
    }
    return -1;
}

}  // namespace ulvar
