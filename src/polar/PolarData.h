#pragma once

#include <cmath>

namespace ulvar {

// One polar sample: a boat speed at a true wind speed and angle. -1 marks a
// field that was never set.
struct PolarData {
    static constexpr double UNSET = -1;

    double timestamp = UNSET;  // epoch milliseconds
    double windSpeed = UNSET;  // true wind speed, knots
    double boatSpeed = UNSET;  // knots
    double windDir = UNSET;    // true wind angle off the bow, degrees 0 to 360

    PolarData() = default;
    PolarData(double timestamp_, double windSpeed_ = UNSET, double boatSpeed_ = UNSET,
              double windDir_ = UNSET)
        : timestamp(timestamp_), windSpeed(windSpeed_), boatSpeed(boatSpeed_), windDir(windDir_) {}

    // Every field set and the three measurements numbers (a NaN time still counts).
    bool isValid() const {
        return timestamp != UNSET && windSpeed != UNSET && boatSpeed != UNSET && windDir != UNSET &&
               !std::isnan(windSpeed) && !std::isnan(boatSpeed) && !std::isnan(windDir);
    }

    bool operator==(const PolarData&) const = default;
};

}  // namespace ulvar
