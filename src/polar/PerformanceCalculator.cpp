/*
 * Compares the latest boat speed with the polar table in use and fills one shared record with the
 * result. The constructor registers three record keys; calculate then reads the most recent wind
 * and boat speed records, whichever key set it off, and looks them up in the table. The record in
 * out_ is rewritten by each calculation and replaced on reset. A percentage that cannot be worked
 * out is published as -1 and the other figures as NO_VALUE, while a missing wind publishes
 * nothing.
 */
#include "polar/PerformanceCalculator.h"

#include "core/SentenceRecords.h"
#include "core/Settings.h"
#include "polar/PolarContainer.h"

#include <cmath>

namespace ulvar {

namespace {

constexpr double DEG_TO_RAD = 0.017453292519943295;

// A whole number of the grid's range, or nothing (NaN, infinite, far out).
std::optional<int> gridIndex(double whole) {
    // The range test comes before the cast, because converting a double that does not fit an int
    // is undefined.
    if (!std::isfinite(whole) || whole < -1000 || whole > 1000) return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace

PerformanceCalculator::PerformanceCalculator(const PolarContainer& polar,
                                             const SpeedToUse& speedToUse)
    : CombinedData(QStringLiteral("performance")),
      polar_(polar),
      speedToUse_(speedToUse),
      out_(std::make_shared<Performance>()) {
    addListenerKey(RecordKey::truewindc);
    addListenerKey(RecordKey::vhw);
    addListenerKey(RecordKey::positionandspeed);
}

void PerformanceCalculator::reset() {
    CombinedData::reset();
    // A new record instead of a cleared one: whoever still holds the earlier pointer keeps its
    // last values.
    out_ = std::make_shared<Performance>();
    lastTime_ = 0;
}

PerformanceCalculator::BeatAndRun PerformanceCalculator::beatAndRun(
    const PolarTable::BestVmgRow& row) {
    BeatAndRun out;
    const BestVmg* beat = nullptr;
    const BestVmg* run = nullptr;
    for (const BestVmg& e : row) {
        if (!beat && (e.angle <= 90 || e.angle > 270)) beat = &e;
        if (!run && e.angle > 90 && e.angle <= 270) run = &e;
    }
    // Mirrors the angles from 180 up: 315 becomes 45 and 200 becomes 160. The cosine of a run
    // angle is negative, hence the fabs below: 8 knots at 120 degrees give a VMG of 4.
    auto fold = [](int angle) { return angle < 180 ? angle : 360 - angle; };
    if (beat) {
        out.beatAngle = fold(beat->angle);
        out.beatVmg = std::fabs(beat->boatSpeed * std::cos(*out.beatAngle * DEG_TO_RAD));
    }
    if (run) {
        out.runAngle = fold(run->angle);
        out.runVmg = std::fabs(run->boatSpeed * std::cos(*out.runAngle * DEG_TO_RAD));
    }
    return out;
}

std::shared_ptr<BaseSailData> PerformanceCalculator::calculate(double time, RecordKey key) {
    (void)key;
    // The time is noted before the wind is checked, so a call that finds no wind uses up its data
    // time too.
    if (time == lastTime_) return nullptr;
    lastTime_ = time;

    const TrueWindC* wind = lastDataAs<TrueWindC>(RecordKey::truewindc);
    // A missing wind (the marker of a sentence without one) is no wind to look up.
    if (!wind || !derived::hasValue(wind->windSpeed) || !derived::hasValue(wind->windDirection))
        return nullptr;
    const PolarTable& table = polar_.polarTableFromFile();
    const double tws = derived::raw(wind->windSpeed);
    const double twa = derived::raw(wind->windDirection);

    double performance = -1;
    std::optional<double> boatSpeed;
    if (speedToUse_.selected() == SpeedToUse::STW) {
        if (const Vhw* vhw = lastDataAs<Vhw>(RecordKey::vhw);
            vhw && derived::hasValue(vhw->waterSpeed))
            boatSpeed = derived::raw(vhw->waterSpeed);
    } else if (speedToUse_.selected() == SpeedToUse::SOG) {
        if (const PositionAndSpeed* pos = lastDataAs<PositionAndSpeed>(RecordKey::positionandspeed);
            pos && derived::hasValue(pos->sog))
            boatSpeed = derived::raw(pos->sog);
    }
    if (boatSpeed) {
        const double ratio = table.getPerformanceForAngle(tws, twa, *boatSpeed);
        // Rounds to the nearest whole per cent, so a ratio of 0.876 gives 88. A ratio of -1 means
        // no result and is not scaled.
        if (ratio != -1) performance = std::floor(100 * ratio + 0.5);
    }
    out_->performance->setValue(performance);

    // Outside the grid (a negative wind included) there is no target.
    double polarSpeed = NO_VALUE;
    // Wind speed goes to the nearest row, but the angle is cut down to its column: 12.5 knots at
    // 47.9 degrees reads row 13, column 47.
    const auto row = gridIndex(std::floor(tws + 0.5));
    const auto column = gridIndex(std::floor(twa));
    if (row && column)
        if (const PolarBoatSpeed* cell = table.getValueForWSpeedAndDirection(*row, *column))
            polarSpeed = cell->cardinalHardCalculated;
    out_->polarSpeed->setValue(polarSpeed);

    BeatAndRun vmg;
    // gridIndex lets negative rows through, and a cast to size_t would make them huge, so
    // hasPolarForWind is asked before the row is used as an index.
    if (row && table.hasPolarForWind(tws)) {
        if (const auto& best = table.bestVmg()[static_cast<std::size_t>(*row)])
            vmg = beatAndRun(*best);
    }
    out_->beatAngle->setValue(vmg.beatAngle.value_or(NO_VALUE));
    out_->beatVmg->setValue(vmg.beatVmg.value_or(NO_VALUE));
    out_->runAngle->setValue(vmg.runAngle.value_or(NO_VALUE));
    out_->runVmg->setValue(vmg.runVmg.value_or(NO_VALUE));
    return out_;
}

}  // namespace ulvar
