#pragma once

#include "polar/Cardinal.h"
#include "polar/PolarData.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace ulvar {

// One of the three highest live boat speeds of a cell, with the number of
// later samples that came within SPEED_THRESHOLD of it.
struct MaxBoatSpeed {
    double measured = 0;
    std::int32_t numberOfPoints = 0;
};

// One cell of the grid. 0 means "no value" in every field.
struct PolarBoatSpeed {
    double baseCalculated = 0;          // the file's speed (or its mirror)
    bool isFromFile = false;            // baseCalculated came from the file or its mirror
    double combinedMeasured = 0;        // the row spline
    double verticalInterpolated = 0;    // the spline across wind speeds
    double combinedInterpolated = 0;    // the weighted combination of the two
    double cardinalHardCalculated = 0;  // the final polar speed, never negative
    std::uint32_t windSpeed = 0;        // the wind speed of the cell's row
};

// The best-VMG point of one quadrant of one wind row.
struct BestVmg {
    std::int32_t quarter = 0;
    std::int32_t angle = 0;  // whole degrees 0 to 359
    double boatSpeed = 0;    // the final speed at that angle
};

// The fastest angle of one wind row.
struct PolarMax {
    std::int32_t maxAngle = 0;
    double maxSpeed = 0;
};

// The polar grid: whole true wind speeds 0 to 29 knots by whole true wind
// angles 0 to 359 degrees. A file table stores the file's points and builds the
// rest of the grid from them; the live table also runs the filter that decides
// which live samples are learned.
class PolarTable {
  public:
    static constexpr int MAX_WINDSPEED = 30;
    static constexpr int ANGLES = 360;
    static constexpr double tension = 0.4;
    static constexpr double vInterpolatedWeight = 20;
    static constexpr double mInterpolatedWeight = 20;

    // Live filter settings.
    static constexpr int w3AvgN = 3;
    static constexpr int w5AvgN = 5;
    static constexpr int w120AvgN = 120;
    static constexpr int FAIL_WINDOW = 25;
    static constexpr int MAX_FAILS = 7;
    static constexpr double SPEED_THRESHOLD = 0.3;

    using BestVmgRow = std::array<BestVmg, 4>;

    PolarTable();
    PolarTable(const PolarTable&) = delete;
    PolarTable& operator=(const PolarTable&) = delete;

    // The fastest boat speed a polar file may hold, knots.
    static constexpr double MAX_FILE_BOAT_SPEED = 60;

    // Stores one file point (whole wind speed 1 to 29, whole angle 0 to 359,
    // boat speed 0 for no value or above 0 up to MAX_FILE_BOAT_SPEED);
    // anything else, or an invalid sample, is dropped.
    void addFileData(const PolarData& data);
    // True when a stored file point can give the build a value: a speed above
    // 0 at 1 to 180 degrees.
    bool hasUsableFilePoints() const;
    // Builds the whole grid from the stored file points.
    void polarLoadReadyForFile();

    // The cell, or null outside rows 0 to 29 and angles 0 to 359.
    const PolarBoatSpeed* getValueForWSpeedAndDirection(int windSpeed, int windAngle) const;
    bool hasPolarForWind(double wind) const;
    std::optional<PolarMax> findMaxForWind(double windSpeed) const;
    double getAbsoluteMax() const;
    // Rows are absent until the first build.
    const std::array<std::optional<BestVmgRow>, MAX_WINDSPEED>& bestVmg() const { return bestVmg_; }
    // Boat speed over the polar speed interpolated in tenths of a knot between
    // the two whole wind rows around windSpeed; -1 when there is none.
    double getPerformanceForAngle(double windSpeed, double windDirection, double boatSpeed) const;

    double minPolarSpeed() const { return minPolarSpeed_; }
    double maxPolarSpeed() const { return maxPolarSpeed_; }

    // The live filter: true when the sample was accepted (the caller then
    // counts it in the learned cloud).
    bool addData(const PolarData& data);

    const std::deque<PolarData>& wind3Avg() const { return wind3Avg_; }
    const std::deque<PolarData>& wind5Avg() const { return wind5Avg_; }
    const std::deque<PolarData>& wind120Avg() const { return wind120Avg_; }
    // Oldest first; true = passed.
    const std::deque<bool>& numberOfFailFlags() const { return numberOfFailFlags_; }
    // The three highest accepted live speeds of a cell (zeros until one is accepted).
    std::array<MaxBoatSpeed, 3> maxBoatSpeeds(int windSpeed, int windAngle) const;

  private:
    PolarBoatSpeed& cell(int w, int a) { return table_[static_cast<std::size_t>(w * ANGLES + a)]; }
    const PolarBoatSpeed& cell(int w, int a) const {
        return table_[static_cast<std::size_t>(w * ANGLES + a)];
    }
    void setMax(int w, int a, double speed);

    std::vector<PolarBoatSpeed> table_;
    std::array<std::optional<BestVmgRow>, MAX_WINDSPEED> bestVmg_{};
    std::array<bool, MAX_WINDSPEED> hasPolar_{};
    double minPolarSpeed_ = 0;
    double maxPolarSpeed_ = 0;

    std::deque<PolarData> wind3Avg_;
    std::deque<PolarData> wind5Avg_;
    std::deque<PolarData> wind120Avg_;
    std::deque<bool> numberOfFailFlags_;
    // Only the live table accepts samples, so the maxima are made on first use.
    std::unique_ptr<std::array<MaxBoatSpeed, 3>[]> maxima_;
};

}  // namespace ulvar
