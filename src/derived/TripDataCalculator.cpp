/*
 * Turns position and speed samples into distance, time and speed counters for three sets that
 * differ just in when they start over: the whole run, the user's trip and the UTC day. calculate()
 * works on the step between the previous sample and the current one, so previousTime_ and
 * previousPosition_ carry the state from call to call. It first settles start times and the day
 * change, then passes the same step to count() for each set. Enabling and disabling arrive as
 * events of the shared handler.
 */
#include "derived/TripDataCalculator.h"

#include "base/Clock.h"
#include "core/DerivedRecords.h"

#include <QDateTime>

#include <limits>

namespace ulvar {

using derived::hasValue;
using derived::raw;

namespace {

constexpr RecordKey POSITION_AND_SPEED = RecordKey::positionandspeed;
constexpr RecordKey ZDA = RecordKey::zda;

// The UTC calendar day of a data time (ms of the clock since start).
QDate utcDayOf(double dataTime) {
    // Moves the data time onto the wall clock: with epochMs 1,000,000, now 5,000 and data time
    // 4,000 the sample lies at 999,000.
    const double epoch = static_cast<double>(Clock::current().epochMs()) -
                         static_cast<double>(Clock::now()) + dataTime;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(epoch), Qt::UTC).date();
}

}  // namespace

const FieldTable& TripData::fieldTable() const {
    static const FieldTable table({});
    return table;
}

TripDataEventHandler& TripDataEventHandler::instance() {
    static TripDataEventHandler handler;
    return handler;
}

TripDataCalculator::TripDataCalculator()
    : CombinedData(QStringLiteral("tripdata")), out_(std::make_shared<TripData>()) {
    addListenerKey(POSITION_AND_SPEED);
    addListenerKey(ZDA);
    auto& events = TripDataEventHandler::instance();
    events.addEventListener(
        TripDataEventHandler::ENABLE_TRIP_DATA, [this](Event&) { enabled_ = true; }, this);
    events.addEventListener(
        TripDataEventHandler::DISABLE_TRIP_DATA, [this](Event&) { enabled_ = false; }, this);
}

TripDataCalculator::~TripDataCalculator() {
    // The listeners capture this, so they must not outlive the calculator.
    TripDataEventHandler::instance().removeEventListenersOf(this);
}

void TripDataCalculator::count(TripDataObject& set, double dt, double distance, double sog) const {
    if (set.i < std::numeric_limits<std::int32_t>::max()) ++set.i;
    set.distance += distance;
    // The mean needs i raised first, which also keeps the divisor above zero: speeds 4 and 6 give
    // 0 + 4/1 = 4, then 4 + 2/2 = 5.
    set.avg += (sog - set.avg) / set.i;
    if (sog > set.max) set.max = sog;
    if (sog < STAND) {
        set.stand += dt;
    } else {
        set.go += dt;
    }
    set.time += dt;
}

std::shared_ptr<BaseSailData> TripDataCalculator::calculate(double time, RecordKey) {
    const auto* ps = lastDataAs<PositionAndSpeed>(POSITION_AND_SPEED);
    if (!enabled_ || !ps) return nullptr;
    const Coordinate position(ps->lat, ps->lon);
    TripDataObject* sets[] = {&out_->overall, &out_->user, &out_->day};

    // The first sample becomes its own predecessor, so it adds no time and no distance.
    if (!started_) {
        started_ = true;
        previousTime_ = time;
        previousPosition_ = position;
        for (TripDataObject* set : sets) {
            if (set->start == 0) set->start = time;
        }
    }
    if (const auto* zda = lastData(ZDA); !zdaTaken_ && zda && zda->lastTimestamp() > 0) {
        zdaTaken_ = true;
        for (TripDataObject* set : sets) {
            if (set->utc) continue;
            set->start = time - set->time;
            set->utc = true;
        }
    }
    // A data time that runs backwards gives a step of 0 ms instead of a negative one.
    if (time < previousTime_) previousTime_ = time;
    // This comes before counting, so a step across midnight goes wholly to the new day.
    if (utcDayOf(time) != utcDayOf(previousTime_)) {
        out_->day = TripDataObject{};
        out_->day.start = time;
    }

    const double dt = time - previousTime_;
    const double distance =
        CoordinateSystemUtils::distanceBetweenTwoPointsInNMI(previousPosition_, position);
    const double sog = hasValue(ps->sog) ? raw(ps->sog) : 0;
    for (TripDataObject* set : sets) count(*set, dt, distance, sog);
    previousTime_ = time;
    previousPosition_ = position;
    return out_;
}

void TripDataCalculator::resetUser() {
    out_->user = TripDataObject{};
    out_->user.start = previousTime_;
}

void TripDataCalculator::reset() {
    CombinedData::reset();
    // A new record leaves the values intact for holders of the old pointer, which calculate()
    // hands out again on each call.
    out_ = std::make_shared<TripData>();
    started_ = false;
    previousTime_ = 0;
    previousPosition_ = Coordinate();
    zdaTaken_ = false;
}

}  // namespace ulvar
