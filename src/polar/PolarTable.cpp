#include "polar/PolarTable.h"

#include "base/Clock.h"
#include "base/SystemLogger.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ulvar {

namespace {

constexpr double DEG_TO_RAD = 0.017453292519943295;
constexpr double PRECISION = 0.1;

// Halves upward (2.5 -> 3). NaN and values far outside the grid map to a row
// that every caller rejects.
int nearestRow(double v) {
    if (!std::isfinite(v)) return -1;
    const double r = std::floor(v + 0.5);
    if (r < -1 || r > 1000) return -1;
    return static_cast<int>(r);
}

int floorColumn(double v) {
    if (!std::isfinite(v)) return -1;
    const double r = std::floor(v);
    if (r < -1000 || r > 1000) return -1;
    return static_cast<int>(r);
}

bool validRow(int w) {
    return w >= 0 && w < PolarTable::MAX_WINDSPEED;
}
bool validAngle(int a) {
    return a >= 0 && a < PolarTable::ANGLES;
}

}  // namespace

PolarTable::PolarTable() : table_(static_cast<std::size_t>(MAX_WINDSPEED * ANGLES)) {
    for (int w = 0; w < MAX_WINDSPEED; ++w)
        for (int a = 0; a < ANGLES; ++a) cell(w, a).windSpeed = static_cast<std::uint32_t>(w);
}

void PolarTable::addFileData(const PolarData& data) {
    if (!data.isValid()) return;
    // A negative or absurd speed would bend the splines through its
    // neighbours (and one near the double limit overflows them to inf), so
    // the cell is refused rather than read.
    if (data.boatSpeed < 0 || data.boatSpeed > MAX_FILE_BOAT_SPEED) return;
    if (!(data.windSpeed > 0) || data.windSpeed >= MAX_WINDSPEED) return;
    if (data.windDir < 0 || data.windDir >= ANGLES) return;
    const int w = static_cast<int>(data.windSpeed);
    const int a = static_cast<int>(data.windDir);
    if (w == 0) return;
    PolarBoatSpeed& c = cell(w, a);
    c.baseCalculated = data.boatSpeed;
    c.isFromFile = true;
}

bool PolarTable::hasUsableFilePoints() const {
    for (int w = 1; w < MAX_WINDSPEED; ++w)
        for (int a = 1; a <= 180; ++a)
            if (cell(w, a).baseCalculated > 0) return true;
    return false;
}

void PolarTable::polarLoadReadyForFile() {
    SystemLogger::Debug(QStringLiteral("START INTERPOLATION FOR FILE"));
    const std::int64_t started = Clock::now();

    for (PolarBoatSpeed& c : table_) {
        c.verticalInterpolated = 0;
        c.combinedMeasured = 0;
        c.combinedInterpolated = 0;
        c.cardinalHardCalculated = 0;
    }
    hasPolar_.fill(false);

    // Only the starboard half of a file is used; the polar is symmetric.
    for (int w = 0; w < MAX_WINDSPEED; ++w)
        for (int a = 181; a < ANGLES; ++a) {
            cell(w, a).baseCalculated = 0;
            cell(w, a).isFromFile = false;
        }

    std::vector<int> fileRows;
    for (int w = 0; w < MAX_WINDSPEED; ++w)
        for (int a = 0; a <= 180; ++a)
            if (cell(w, a).baseCalculated != 0) {
                fileRows.push_back(w);
                break;
            }

    // Along each file row: a closed curve from 0 through the file points and
    // their mirrors back to 0 at 360.
    std::vector<Point2D> vertices;
    vertices.reserve(ANGLES + 2);
    std::vector<Point2D> curve;
    std::vector<Point2D> points;
    for (int w : fileRows) {
        vertices.clear();
        vertices.push_back({0, 0});
        for (int a = 1; a <= 180; ++a) {
            const double v = cell(w, a).baseCalculated;
            if (v == 0) continue;
            vertices.push_back({static_cast<double>(a), v});
            if (a < 180) {
                PolarBoatSpeed& mirror = cell(w, ANGLES - a);
                mirror.baseCalculated = v;
                mirror.isFromFile = true;
                vertices.push_back({static_cast<double>(ANGLES - a), v});
            }
        }
        vertices.push_back({static_cast<double>(ANGLES), 0});
        std::stable_sort(vertices.begin(), vertices.end(),
                         [](const Point2D& l, const Point2D& r) { return l.x < r.x; });
        if (vertices.size() <= 2) continue;
        Cardinal::compute(vertices, PRECISION, tension, curve);
        interpolatePointsToVector(curve, points);
        for (const Point2D& p : points)
            if (p.x >= 0 && p.x < ANGLES && p.x == std::floor(p.x))
                cell(w, static_cast<int>(p.x)).combinedMeasured = p.y;
        cell(w, 0).combinedMeasured = 0;
    }

    // Across wind speeds at each angle, from 0 knots through the file rows.
    for (int a = 0; a < ANGLES; ++a) {
        vertices.clear();
        vertices.push_back({0, 0});
        for (int w = 1; w < MAX_WINDSPEED; ++w) {
            const double m = cell(w, a).combinedMeasured;
            if (m != 0) vertices.push_back({static_cast<double>(w), m});
        }
        if (vertices.size() < 2) continue;
        Cardinal::compute(vertices, PRECISION, tension, curve);
        interpolatePointsToVector(curve, points);
        // Row 0 is the curve's anchor, (0, 0); where the curve runs back below
        // 0 knots the value resampled there is only rounding noise, which
        // would flag a polar at 0 knots.
        for (const Point2D& p : points)
            if (p.x >= 1 && p.x < MAX_WINDSPEED && p.x == std::floor(p.x))
                cell(static_cast<int>(p.x), a).verticalInterpolated = p.y;
    }

    // A file row keeps its own curve; every other row takes the curve across
    // wind speeds.
    for (int w = 0; w < MAX_WINDSPEED; ++w) {
        bool fileRow = false;
        for (int a = 0; a < ANGLES && !fileRow; ++a) fileRow = cell(w, a).baseCalculated != 0;
        for (int a = 0; a < ANGLES; ++a) {
            PolarBoatSpeed& c = cell(w, a);
            double sum = 0;
            double weights = 0;
            if (!fileRow && c.verticalInterpolated != 0) {
                sum += c.verticalInterpolated * vInterpolatedWeight;
                weights += vInterpolatedWeight;
            }
            if (c.combinedMeasured != 0) {
                sum += c.combinedMeasured * mInterpolatedWeight;
                weights += mInterpolatedWeight;
            }
            if (weights == 0) continue;
            c.combinedInterpolated = sum / weights;
            c.cardinalHardCalculated = c.combinedInterpolated >= 0 ? c.combinedInterpolated : 0;
            hasPolar_[static_cast<std::size_t>(w)] = true;
        }
    }

    for (int w = 0; w < MAX_WINDSPEED; ++w) {
        BestVmgRow row{};
        for (int q = 0; q < 4; ++q) {
            const int last = q == 3 ? ANGLES - 1 : 90 * q + 90;
            double best = 0;
            int bestAngle = 0;
            for (int a = 90 * q; a <= last; ++a) {
                const double vmg =
                    std::fabs(std::cos(a * DEG_TO_RAD) * cell(w, a).cardinalHardCalculated);
                if (vmg > best) {
                    best = vmg;
                    bestAngle = a;
                }
            }
            row[static_cast<std::size_t>(q)] = {
                0, bestAngle, best > 0 ? cell(w, bestAngle).cardinalHardCalculated : 0};
        }
        bestVmg_[static_cast<std::size_t>(w)] = row;
    }

    double lo = std::numeric_limits<double>::infinity();
    double hi = 0;
    for (const PolarBoatSpeed& c : table_) {
        lo = std::min(lo, c.cardinalHardCalculated);
        hi = std::max(hi, c.cardinalHardCalculated);
    }
    minPolarSpeed_ = lo;
    maxPolarSpeed_ = hi;

    SystemLogger::Debug(QStringLiteral("POLAR READY for FILE %1 ms").arg(Clock::now() - started));
}

const PolarBoatSpeed* PolarTable::getValueForWSpeedAndDirection(int windSpeed,
                                                                int windAngle) const {
    if (!validRow(windSpeed) || !validAngle(windAngle)) return nullptr;
    return &cell(windSpeed, windAngle);
}

bool PolarTable::hasPolarForWind(double wind) const {
    const int w = nearestRow(wind);
    return validRow(w) && hasPolar_[static_cast<std::size_t>(w)];
}

std::optional<PolarMax> PolarTable::findMaxForWind(double windSpeed) const {
    const int w = nearestRow(windSpeed);
    if (!validRow(w)) return std::nullopt;
    PolarMax best;
    for (int a = 0; a < ANGLES; ++a) {
        const double v = cell(w, a).cardinalHardCalculated;
        if (v > best.maxSpeed) {
            best.maxSpeed = v;
            best.maxAngle = a;
        }
    }
    return best;
}

double PolarTable::getAbsoluteMax() const {
    // Only the build writes final speeds, and it keeps their maximum.
    return maxPolarSpeed_;
}

double PolarTable::getPerformanceForAngle(double windSpeed, double windDirection,
                                          double boatSpeed) const {
    if (!std::isfinite(windSpeed) || !std::isfinite(boatSpeed)) return -1;
    if (windSpeed < 0 || windSpeed >= MAX_WINDSPEED) return -1;
    const int w0 = static_cast<int>(windSpeed);
    const int w1 = w0 + 1;
    const int f = nearestRow((windSpeed - w0) * 10);
    const int a = floorColumn(windDirection);
    if (!validAngle(a)) return -1;
    const double c0 = cell(w0, a).cardinalHardCalculated;
    // Above the top row there is nothing to interpolate towards; a wind right
    // on a row with a value still gets a ratio.
    const double c1 = w1 < MAX_WINDSPEED ? cell(w1, a).cardinalHardCalculated : 0;
    double polar = 0;
    if (c0 != 0 && c1 != 0)
        polar = c0 + (c1 - c0) / 10 * f;
    else if (c0 != 0 && f == 0)
        polar = c0;
    if (polar == 0) return -1;
    return boatSpeed / polar;
}

std::array<MaxBoatSpeed, 3> PolarTable::maxBoatSpeeds(int windSpeed, int windAngle) const {
    if (!maxima_ || !validRow(windSpeed) || !validAngle(windAngle)) return {};
    return maxima_[static_cast<std::size_t>(windSpeed * ANGLES + windAngle)];
}

void PolarTable::setMax(int w, int a, double speed) {
    if (!maxima_)
        maxima_ = std::make_unique<std::array<MaxBoatSpeed, 3>[]>(
            static_cast<std::size_t>(MAX_WINDSPEED * ANGLES));
    auto& m = maxima_[static_cast<std::size_t>(w * ANGLES + a)];
    if (speed > m[0].measured) {
        m[2] = m[1];
        m[1] = m[0];
        m[0] = {speed, 0};
    } else if (speed > m[1].measured) {
        m[2] = m[1];
        m[1] = {speed, 0};
    } else if (speed > m[2].measured) {
        m[2] = {speed, 0};
    }
    for (MaxBoatSpeed& slot : m)
        if (std::fabs(slot.measured - speed) < SPEED_THRESHOLD) ++slot.numberOfPoints;
}

bool PolarTable::addData(const PolarData& data) {
    const int w = nearestRow(data.windSpeed);
    if (w >= MAX_WINDSPEED || !validRow(w)) return false;
    int a = floorColumn(data.windDir);
    if (a < 0) a += ANGLES;
    if (!validAngle(a)) return false;

    if (!(data.boatSpeed <= 1.3 * data.windSpeed)) return false;

    auto push = [&data](std::deque<PolarData>& q, std::size_t cap) {
        if (q.size() >= cap) q.pop_front();
        q.push_back(data);
    };
    push(wind3Avg_, w3AvgN);
    push(wind5Avg_, w5AvgN);
    push(wind120Avg_, w120AvgN);

    // Until the short queues are full there is nothing to judge the sample by;
    // such a sample is not learned but not held against the wind either.
    if (wind3Avg_.size() < static_cast<std::size_t>(w3AvgN) ||
        wind5Avg_.size() < static_cast<std::size_t>(w5AvgN))
        return false;

    const auto fails = std::count(numberOfFailFlags_.begin(), numberOfFailFlags_.end(), false);

    auto sum = [](const std::deque<PolarData>& q, double PolarData::*field) {
        double s = 0;
        for (const PolarData& d : q) s += d.*field;
        return s;
    };
    const double w3 = sum(wind3Avg_, &PolarData::windSpeed) / w3AvgN;
    const double w5 = sum(wind5Avg_, &PolarData::windSpeed) / w5AvgN;
    const double w120 =
        sum(wind120Avg_, &PolarData::windSpeed) / static_cast<double>(wind120Avg_.size());
    const double d3 = sum(wind3Avg_, &PolarData::windDir) / w3AvgN;
    const double d5 = sum(wind5Avg_, &PolarData::windDir) / w5AvgN;

    const bool steady = w3 - w5 > -1 && !(w5 < 12 && w3 > 15) &&
                        !(w5 > 12 && std::fabs(d5 - d3) > 30) && !(w5 >= 12 && w3 > 2.5 * w120) &&
                        !(w120 <= 6 && w3 > 6 && w3 > 2.5 * w120);

    // The window keeps the verdict on the wind itself. Holding off because of
    // earlier failures is not a failure of its own, so the failures age out and
    // learning resumes instead of stopping for the rest of the run.
    if (numberOfFailFlags_.size() >= static_cast<std::size_t>(FAIL_WINDOW))
        numberOfFailFlags_.pop_front();
    numberOfFailFlags_.push_back(steady);

    if (!steady || fails >= MAX_FAILS) return false;
    setMax(w, a, data.boatSpeed);
    return true;
}

}  // namespace ulvar
