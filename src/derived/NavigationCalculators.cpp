/*
 * Derives sailing values (velocity made good, angle off course, time to go, current, smoothed
 * wind) from the latest stored input records. Each constructor registers the keys that trigger the
 * calculator. Its calculate then fetches the latest inputs whichever key fired, returns nullptr
 * when a needed one is stale or lacks a value, and otherwise fills and returns the same out_
 * object on every call until reset. The time to go builds on the VmgWaypoint record, so that has
 * to be stored before an estimate can start. The running mean, the current's sample lists and the
 * smoothing windows survive between calls, so reset clears them as well as replacing the output.
 */
#include "derived/NavigationCalculators.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace ulvar {

using derived::fresh;
using derived::hasValue;
using derived::raw;

namespace {

// The same constants serve for registering a listener and for fetching the record, so the two
// lists of a calculator have to be kept in step: a key that is fetched but not registered does not
// trigger a calculation.
constexpr RecordKey BWC = RecordKey::bwc;
constexpr RecordKey POSITION_AND_SPEED = RecordKey::positionandspeed;
constexpr RecordKey TRUE_WIND = RecordKey::truewindc;
constexpr RecordKey APPARENT_WIND = RecordKey::apparentwind;
constexpr RecordKey VHW = RecordKey::vhw;
constexpr RecordKey VMG_WAYPOINT = RecordKey::vmgwaypoint;

// Multiplying by this turns degrees into radians; dividing an atan2 result by it turns radians
// back into degrees.
constexpr double DEG = std::numbers::pi / 180.0;

// A position and speed whose speed and course are both readings.
bool hasMotion(const PositionAndSpeed* ps, double time) {
    return fresh(ps, time) && hasValue(ps->sog) && hasValue(ps->cog);
}

// A BWC that names a waypoint and gives its bearing.
bool hasWaypointBearing(const Bwc* bwc, double time) {
    // The order matters: the record is checked before its fields are read, and the id pointer
    // before isEmpty is called through it.
    return fresh(bwc, time) && bwc->waypointId && !bwc->waypointId->isEmpty() &&
           hasValue(bwc->waypointBearing);
}

// Degrees in [0, 360) with the rounding noise of the trigonometry taken out,
// so a direction of exactly north reads 0 and not 359.99...
double tidyDirection(double degrees) {
    double d = Unit::toInterval(degrees);
    const double whole = std::round(d);
    // Only values within 1e-9 of a whole degree are snapped, so 89.9999999999 becomes 90 while
    // 89.9 is left alone.
    if (std::abs(d - whole) < 1e-9) d = whole;
    // Snapping can lift 359.9999999999 to 360, which lies outside the half-open range and is
    // folded back to 0.
    return d >= 360 ? 0 : d;
}

}  // namespace

double vmgToWind(double twa, double sog) {
    // The sign carries meaning: at 60 degrees and 6 knots the result is 3, at 120 degrees it is
    // -3. Angles of 330 and -30 give the same cosine, so either form may be passed.
    return std::cos(twa * DEG) * sog;
}

double vmgToWaypoint(double bearing, double cog, double sog) {
    // The difference needs no wrapping because the cosine repeats every 360 degrees: bearing 10
    // and course 350 give cos(-340), the same as cos(20).
    return std::cos((bearing - cog) * DEG) * sog;
}

// Averages through unit vectors because plain numbers fail across north: 350 and 10 would average
// to 180, while their vectors add up to due north and give 0.
double meanDirection(const std::deque<double>& directions) {
    double north = 0;
    double east = 0;
    for (double d : directions) {
        north += std::cos(d * DEG);
        east += std::sin(d * DEG);
    }
    // Opposite directions such as 0 and 180 leave only rounding noise, and atan2 would turn that
    // into an arbitrary direction. An empty list also ends here.
    if (std::hypot(north, east) < 1e-9) return 0;
    return tidyDirection(std::atan2(east, north) / DEG);
}

// ------------------------------------------------------------------ VMG

VmgWindCalculator::VmgWindCalculator()
    : CombinedData(QStringLiteral("vmgwind")), out_(std::make_shared<VmgWind>()) {
    addListenerKey(POSITION_AND_SPEED);
    addListenerKey(TRUE_WIND);
}

std::shared_ptr<BaseSailData> VmgWindCalculator::calculate(double time, RecordKey) {
    const auto* ps = lastDataAs<PositionAndSpeed>(POSITION_AND_SPEED);
    const auto* wind = lastDataAs<TrueWindC>(TRUE_WIND);
    // Speed alone is enough on the position side, since the wind angle is already relative to the
    // boat; a record without a course still gives a result.
    if (!fresh(ps, time) || !hasValue(ps->sog) || !fresh(wind, time) ||
        !hasValue(wind->windDirection)) {
        return nullptr;
    }
    out_->wind->setValue(vmgToWind(raw(wind->windDirection), raw(ps->sog)));
    out_->setLastTimestamp(time);
    return out_;
}

void VmgWindCalculator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<VmgWind>();
}

VmgWaypointCalculator::VmgWaypointCalculator()
    : CombinedData(QStringLiteral("vmgwaypoint")), out_(std::make_shared<VmgWaypoint>()) {
    addListenerKey(POSITION_AND_SPEED);
    addListenerKey(BWC);
}

bool VmgWaypointCalculator::courseKnown(double time) const {
    // Applies the same test as calculate, so a record without a speed also counts as unknown. The
    // signature fits the predicate that EtaCalculator::setCourseKnown takes.
    return hasMotion(lastDataAs<PositionAndSpeed>(POSITION_AND_SPEED), time);
}

std::shared_ptr<BaseSailData> VmgWaypointCalculator::calculate(double time, RecordKey) {
    const auto* ps = lastDataAs<PositionAndSpeed>(POSITION_AND_SPEED);
    const auto* bwc = lastDataAs<Bwc>(BWC);
    if (!hasMotion(ps, time) || !hasWaypointBearing(bwc, time)) return nullptr;
    // Goes negative when the boat moves away from the waypoint; EtaCalculator refuses such values
    // through its VMG_MIN limit.
    out_->waypoint->setValue(vmgToWaypoint(raw(bwc->waypointBearing), raw(ps->cog), raw(ps->sog)));
    return out_;
}

void VmgWaypointCalculator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<VmgWaypoint>();
}

VmgCalculator::VmgCalculator()
    : CombinedData(QStringLiteral("vmg")), out_(std::make_shared<Vmg>()) {
    addListenerKey(BWC);
    addListenerKey(POSITION_AND_SPEED);
    addListenerKey(TRUE_WIND);
}

// Computes both components directly from the source records instead of reading the two single-VMG
// outputs, so it does not depend on the order in which those calculators run.
std::shared_ptr<BaseSailData> VmgCalculator::calculate(double time, RecordKey) {
    const auto* ps = lastDataAs<PositionAndSpeed>(POSITION_AND_SPEED);
    if (!fresh(ps, time)) return nullptr;
    if (const auto* wind = lastDataAs<TrueWindC>(TRUE_WIND);
        hasValue(ps->sog) && fresh(wind, time) && hasValue(wind->windDirection)) {
        out_->wind->setValue(vmgToWind(raw(wind->windDirection), raw(ps->sog)));
    }
    // Stricter than the wind branch, because this component needs the course too. A record with
    // speed but no course can therefore update the wind part and leave the waypoint part as it
    // was.
    if (const auto* bwc = lastDataAs<Bwc>(BWC);
        hasMotion(ps, time) && hasWaypointBearing(bwc, time)) {
        out_->waypoint->setValue(
            vmgToWaypoint(raw(bwc->waypointBearing), raw(ps->cog), raw(ps->sog)));
    }
    out_->setLastTimestamp(time);
    return out_;
}

void VmgCalculator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<Vmg>();
}

// ------------------------------------------------------------------ off course

OffCourseCalculator::OffCourseCalculator()
    : CombinedData(QStringLiteral("offcourse")), out_(std::make_shared<OffCourse>()) {
    addListenerKey(POSITION_AND_SPEED);
    addListenerKey(BWC);
}

double OffCourseCalculator::offCourseAngle(double bearing, double cog) {
    // The difference is first brought into one turn, then the shorter way round is taken: bearing
    // 350 and course 10 give 340, hence 20; swapped, they give -340, which becomes 20 directly.
    const double d = Unit::toInterval(bearing - cog);
    return d <= 180 ? d : 360 - d;
}

std::shared_ptr<BaseSailData> OffCourseCalculator::calculate(double time, RecordKey) {
    const auto* ps = lastDataAs<PositionAndSpeed>(POSITION_AND_SPEED);
    const auto* bwc = lastDataAs<Bwc>(BWC);
    if (!hasMotion(ps, time) || !hasWaypointBearing(bwc, time)) return nullptr;
    out_->offCourse->setValue(offCourseAngle(raw(bwc->waypointBearing), raw(ps->cog)));
    return out_;
}

void OffCourseCalculator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<OffCourse>();
}

// ------------------------------------------------------------------ ETA

EtaCalculator::EtaCalculator()
    : CombinedData(QStringLiteral("eta")), out_(std::make_shared<Eta>()) {
    addListenerKey(BWC);
    addListenerKey(VMG_WAYPOINT);
}

std::shared_ptr<BaseSailData> EtaCalculator::calculate(double time, RecordKey) {
    const auto* bwc = lastDataAs<Bwc>(BWC);
    const auto* vmgRecord = lastDataAs<VmgWaypoint>(VMG_WAYPOINT);
    if (!hasWaypointBearing(bwc, time) || !hasValue(bwc->waypointDistance)) return nullptr;
    if (!fresh(vmgRecord, time) || !hasValue(vmgRecord->waypoint)) return nullptr;
    // The predicate is optional; while none has been set, the freshness of the VMG record is the
    // only guard. It runs before any state changes, so a refused call leaves the mean intact.
    if (courseKnown_ && !courseKnown_(time)) return nullptr;

    const double distance = raw(bwc->waypointDistance);
    const double vmg = raw(vmgRecord->waypoint);
    // Only a changed distance or VMG counts as a new sample; a repeated pair would otherwise gain
    // weight merely by being seen again. The n_ test is needed because the last values start at 0
    // and do not yet describe a sample.
    if (n_ == 0 || distance != lastDistance_ || vmg != lastVmg_) {
        // Refuses a division by zero or a hugely inflated time. Nothing is stored, so the earlier
        // mean carries on once a usable pair arrives.
        if (distance == 0 || vmg < VMG_MIN) return nullptr;
        // Nautical miles over knots gives hours, and 3600 makes them seconds: 6 miles at 6 knots
        // is 3600 s.
        const double x = distance / vmg * 3600;
        // Stops at the largest 32-bit value instead of overflowing; from then on the weights stay
        // constant.
        if (n_ < std::numeric_limits<std::int32_t>::max()) ++n_;
        if (n_ == 1) {
            etaAtSample_ = x;
        } else {
            // S(k) = k(k+1)/2 in doubles: no overflow however long the leg.
            const double n = n_;
            const double sPrev = (n - 1) * n / 2;
            const double sN = n * (n + 1) / 2;
            // Times are in milliseconds and the estimate in seconds. With a first estimate of 3600
            // and a second sample of 3600 taken 10 s later, the old one ages to 3590 and the mean
            // is (1 * 3590 + 2 * 3600) / 3, about 3596.7.
            const double aged = etaAtSample_ - (time - etaTime_) / 1000;
            etaAtSample_ = (sPrev * aged + n * x) / sN;
        }
        etaTime_ = time;
        lastDistance_ = distance;
        lastVmg_ = vmg;
    }
    // Between samples the result counts down with data time, and it stops at 0: an estimate of 20
    // s read 30 s later would otherwise be -10.
    out_->eta = std::max(0.0, etaAtSample_ - (time - etaTime_) / 1000);
    return out_;
}

// The course predicate is deliberately absent from this list of cleared fields: it survives a
// reset and need not be set again.
void EtaCalculator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<Eta>();
    n_ = 0;
    lastDistance_ = 0;
    lastVmg_ = 0;
    etaAtSample_ = 0;
    etaTime_ = 0;
}

// ------------------------------------------------------------------ set and drift

SetAndDriftCalculator::SetAndDriftCalculator()
    : CombinedData(QStringLiteral("setanddrift")), out_(std::make_shared<Setanddrift>()) {
    addListenerKey(VHW);
    addListenerKey(POSITION_AND_SPEED);
}

SetAndDriftCalculator::Current SetAndDriftCalculator::current(const std::deque<Sample>& water,
                                                              const std::deque<Sample>& ground) {
    const std::size_t n = std::min(water.size(), ground.size());
    // Without this the division by n below would be 0 / 0.
    if (n == 0) return {0, 0};
    double north = 0;
    double east = 0;
    double lengths = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The current is what carries the boat from its track through the
        // water to its track over the ground.
        const double cn = ground[i].speed * std::cos(ground[i].direction * DEG) -
                          water[i].speed * std::cos(water[i].direction * DEG);
        const double ce = ground[i].speed * std::sin(ground[i].direction * DEG) -
                          water[i].speed * std::sin(water[i].direction * DEG);
        north += cn;
        east += ce;
        lengths += std::hypot(cn, ce);
    }
    // Averages lengths, not the summed vector, so opposing currents do not cancel: 1 knot north
    // and 1 knot south give a drift of 1, with the set left at 0.
    const double drift = lengths / static_cast<double>(n);
    double set = 0;
    if (std::hypot(north, east) > 1e-9) {
        // The tidying has to come before floor, or an eastward current computed as 89.9999999999
        // would be reported as 89. Ground 6 knots and water 5 knots, both at 90 degrees, give set
        // 90 and drift 1.
        set = std::floor(tidyDirection(std::atan2(east, north) / DEG));
    }
    return {set, drift};
}

std::shared_ptr<BaseSailData> SetAndDriftCalculator::calculate(double time, RecordKey) {
    const auto* vhw = lastDataAs<Vhw>(VHW);
    const auto* ps = lastDataAs<PositionAndSpeed>(POSITION_AND_SPEED);
    // A position report without a course (or speed) adds nothing to either
    // list and drops nothing from them.
    if (fresh(ps, time) && !hasMotion(ps, time)) return nullptr;

    // Samples are stamped with the time of the call, not of the record. A record that is still
    // fresh is thus sampled again at a later call, which keeps both lists growing together, while
    // a second call at the same time adds nothing.
    if (fresh(vhw, time) && hasValue(vhw->waterHeading) && hasValue(vhw->waterSpeed) &&
        (water_.empty() || water_.back().time != time)) {
        // Makes room when this list is full and the other is still filling, so it holds the newest
        // five.
        if (water_.size() == AVERAGECOUNTER) water_.pop_front();
        water_.push_back({raw(vhw->waterHeading), raw(vhw->waterSpeed), time});
    }
    if (hasMotion(ps, time) && (ground_.empty() || ground_.back().time != time)) {
        if (ground_.size() == AVERAGECOUNTER) ground_.pop_front();
        ground_.push_back({raw(ps->cog), raw(ps->sog), time});
    }
    if (water_.size() < AVERAGECOUNTER || ground_.size() < AVERAGECOUNTER) return nullptr;

    const Current c = current(water_, ground_);
    // Starting both lists afresh means each result rests on its own five pairs, and the next one
    // has to wait for five more.
    water_.clear();
    ground_.clear();
    out_->angleset->setValue(c.set);
    out_->drift->setValue(c.drift);
    return out_;
}

void SetAndDriftCalculator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<Setanddrift>();
    water_.clear();
    ground_.clear();
}

// ------------------------------------------------------------------ smoothing

WindSmoothCaclulator::WindSmoothCaclulator()
    : CombinedData(QStringLiteral("windsmoothtrue")), out_(std::make_shared<Windsmoothtrue>()) {
    addListenerKey(TRUE_WIND);
}

std::shared_ptr<BaseSailData> WindSmoothCaclulator::calculate(double time, RecordKey) {
    const auto* wind = lastDataAs<TrueWindC>(TRUE_WIND);
    if (!fresh(wind, time) || !hasValue(wind->windSpeed)) return nullptr;
    window_.push_back(raw(wind->windSpeed));
    // Trimming after the push keeps the newest three: speeds 10, 12, 14, 16 leave 12, 14, 16 and a
    // mean of 14.
    if (window_.size() > AVG_COUNTER) window_.pop_front();
    double sum = 0;
    for (double v : window_) sum += v;
    // Divides by the actual count, so a result is available from the first value on. Despite the
    // field's name this is a plain mean with equal weights.
    out_->windSpeedExpAvg->setValue(sum / static_cast<double>(window_.size()));
    return out_;
}

void WindSmoothCaclulator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<Windsmoothtrue>();
    window_.clear();
}

WindSmoothAppCaclulator::WindSmoothAppCaclulator()
    : CombinedData(QStringLiteral("windsmoothapp")), out_(std::make_shared<Windsmoothapp>()) {
    addListenerKey(APPARENT_WIND);
}

std::shared_ptr<BaseSailData> WindSmoothAppCaclulator::calculate(double time, RecordKey) {
    const auto* wind = lastDataAs<ApparentWind>(APPARENT_WIND);
    if (!fresh(wind, time) || !hasValue(wind->windDirection)) return nullptr;
    window_.push_back(raw(wind->windDirection));
    if (window_.size() > AVG_COUNTER) window_.pop_front();
    // Directions need the vector mean here; the arithmetic mean used for the speeds would break
    // across the bow.
    out_->windDirectionExpAvg->setValue(meanDirection(window_));
    return out_;
}

void WindSmoothAppCaclulator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<Windsmoothapp>();
    // Without this, values from before the reset would still weigh on the first two results after
    // it.
    window_.clear();
}

}  // namespace ulvar
