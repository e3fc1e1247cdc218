#pragma once

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string_view>

namespace ulvar {

// Turns the time of day of position and time sentences into one instant in epoch
// milliseconds (UTC). It supplies the date most sentences lack (the device's date
// until a ZDA gives one), rolls it over at midnight, repairs a sentence whose hour
// is wrong, and refuses repeated times and small steps backwards.
class TimestampCalculator {
  public:
    static constexpr std::int64_t DAY_MS = 86'400'000;
    // A ZDA dated this far or more before the last accepted ZDA is refused.
    static constexpr std::int64_t ZDA_BACK_STEP_LIMIT_MS = DAY_MS;
    // Only a step back of more than this is taken as the day rolling over.
    static constexpr std::int64_t DAY_ROLL_MIN_STEP_MS = DAY_MS / 2;
    static constexpr std::int64_t REPEAT_WINDOW_MS = 10'000;
    static constexpr int HOUR_JUMP_TOLERANCE_S = 3;

    // Working date from the installed clock's wall time.
    TimestampCalculator();
    explicit TimestampCalculator(std::int64_t nowEpochMs);

    // True for the keys whose records carry a time of day.
    static bool isKeyHasTimestamp(std::string_view key);

    // The new time in epoch milliseconds, or -1 for no new time.
    double dateFromNmeaTimestamp(double hour, double min, double sec);
    // For a ZDA: `date` is its UTC date and time; an invalid date gives -1 and
    // changes nothing.
    double dateFromNmeaTimestamp(double hour, double min, double sec, const QDateTime& date);

    // The last accepted time (NaN until the first).
    double actualTimestamp() const { return actualTimestamp_; }
    // The working date-time, epoch milliseconds.
    std::int64_t actualDate() const { return actualDate_; }

  private:
    double convert(double hour, double min, double sec, const QDateTime* date);

    std::int64_t actualDate_;
    double actualTimestamp_;
    std::optional<std::int64_t> lastZda_;
};

}  // namespace ulvar
