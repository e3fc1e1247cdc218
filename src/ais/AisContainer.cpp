#include "ais/AisContainer.h"

#include "ais/AisEvents.h"
#include "ais/AisMessages.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace ulvar {

namespace {
std::unique_ptr<AisContainer>& slot() {
    static std::unique_ptr<AisContainer> s;
    return s;
}

constexpr double DEG = std::numbers::pi / 180.0;

double roundThousandth(double v) {
    return std::floor(v * 1000.0 + 0.5) / 1000.0;
}

// Velocity (north, east) in knots from a speed and a direction. At rest the
// direction does not matter, so a vessel lying still with no course still counts.
bool velocity(double speed, double direction, double& vn, double& ve) {
    if (std::isnan(speed)) return false;
    if (speed == 0) {
        vn = ve = 0;
        return true;
    }
    if (std::isnan(direction)) return false;
    vn = speed * std::cos(direction * DEG);
    ve = speed * std::sin(direction * DEG);
    return true;
}

// The number a decimal MMSI text stands for, when the text is exactly how that
// number prints (so the text and number indexes hold the same targets).
std::optional<std::uint32_t> decimalKey(const QString& text) {
    if (text.isEmpty() || text.size() > 10) return std::nullopt;
    if (text.size() > 1 && text[0] == QLatin1Char('0')) return std::nullopt;
    std::uint64_t v = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    if (v > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(v);
}
}  // namespace

AisContainer& AisContainer::instance() {
    auto& s = slot();
    if (!s) s.reset(new AisContainer());
    return *s;
}

void AisContainer::resetForTests() {
    slot().reset(new AisContainer());
}

AisContainer::AisContainer() {
    ownShip_.addEventListener(OwnShip::HEADING_CHANGED, [this](Event&) {
        if (updatingOwnShip_) return;
        recalculateAllDistance();
        announce(OWN_SHIP_HEADING_CHANGED);
    });
    for (const QString& type :
         {OwnShip::COORDINATE_CHANGED, OwnShip::SPEED_CHANGED, OwnShip::COURSE_CHANGED})
        ownShip_.addEventListener(type, [this](Event&) { ownShipChanged(); });
    ownShip_.addEventListener(OwnShip::TIMESTAMP_CHANGED,
                              [this](Event&) { ownShipTimestampChanged(); });
}

void AisContainer::ownShipChanged() {
    if (!updatingOwnShip_) recalculateAllDistance();
}

void AisContainer::updateOwnShip(std::optional<double> heading, double course,
                                 const Coordinate& coordinate, double speed) {
    {
        // Every property still announces its own change; the store waits for
        // the last one and recalculates once.
        updatingOwnShip_ = true;
        struct Done {
            bool& updating;
            ~Done() { updating = false; }
        } done{updatingOwnShip_};
        if (heading) ownShip_.setHeading(*heading);
        ownShip_.setCourse(course);
        ownShip_.setCoordinate(coordinate);
        ownShip_.setSpeed(speed);
    }
    recalculateAllDistance();
    if (heading) announce(OWN_SHIP_HEADING_CHANGED);
}

AisContainer::~AisContainer() {
    // Targets may outlive the store; none may still count as stored here.
    for (const std::shared_ptr<Vessel>& ship : std::as_const(container_)) ship->store_ = nullptr;
}

std::shared_ptr<Vessel> AisContainer::getVessel(const QString& mmsi, bool forMessage5) {
    const auto it = container_.constFind(mmsi);
    if (it != container_.cend()) return it.value();
    if (forMessage5) return nullptr;
    return std::make_shared<Vessel>(mmsi);
}

std::shared_ptr<SarAircraft> AisContainer::getSarAircraft(const QString& mmsi, bool forMessage5) {
    const auto it = container_.constFind(mmsi);
    if (it != container_.cend()) return std::dynamic_pointer_cast<SarAircraft>(it.value());
    if (forMessage5) return nullptr;
    return std::make_shared<SarAircraft>(mmsi);
}

std::shared_ptr<Vessel> AisContainer::vesselByNumber(std::uint32_t mmsi, bool forMessage5) {
    const auto it = byNumber_.constFind(mmsi);
    if (it != byNumber_.cend()) return it.value();
    if (forMessage5) return nullptr;
    return std::make_shared<Vessel>(QString::number(mmsi));
}

std::shared_ptr<SarAircraft> AisContainer::sarAircraftByNumber(std::uint32_t mmsi,
                                                               bool forMessage5) {
    const auto it = byNumber_.constFind(mmsi);
    if (it != byNumber_.cend()) return std::dynamic_pointer_cast<SarAircraft>(it.value());
    if (forMessage5) return nullptr;
    return std::make_shared<SarAircraft>(QString::number(mmsi));
}

void AisContainer::dispatchShipChanged(const std::shared_ptr<Vessel>& ship) {
    // Every report passes here; without listeners the event is not worth building.
    if (!hasEventListener(ShipChangeEvent::SHIP_CHANGED_EVENT)) return;
    ShipChangeEvent ev(ship);
    dispatchEvent(ev);
}

void AisContainer::announce(const QString& type) {
    if (hasEventListener(type)) dispatchEventWith(type);
}

void AisContainer::index(const std::shared_ptr<Vessel>& ship) {
    ship->store_ = this;
    ship->numberKey_ = decimalKey(ship->mmsi);
    if (ship->numberKey_) byNumber_.insert(*ship->numberKey_, ship);
}

void AisContainer::forget(const QString& mmsi) {
    const auto it = container_.constFind(mmsi);
    if (it != container_.cend()) forget(*it.value());
}

void AisContainer::forget(Vessel& ship) {
    if (ship.store_ != this) return;
    if (firstActive_ == ship.orderPos_) ++firstActive_;
    if (ship.numberKey_) byNumber_.remove(*ship.numberKey_);
    ship.store_ = nullptr;
    const QString mmsi = ship.mmsi;
    // Last: the list entry may hold the last reference to the target.
    const auto pos = ship.orderPos_;
    container_.remove(mmsi);
    order_.erase(pos);
}

// A snapshot, so listeners may change the store while it is walked.
std::vector<std::shared_ptr<Vessel>> AisContainer::targetsInOrder() const {
    return {order_.begin(), order_.end()};
}

QStringList AisContainer::shipInOrderedList() const {
    QStringList out;
    out.reserve(static_cast<qsizetype>(order_.size()));
    for (const std::shared_ptr<Vessel>& ship : order_) out.push_back(ship->mmsi);
    return out;
}

bool AisContainer::countsForMinCpa(const Vessel& ship) const {
    const double cpa = ship.closesPointOfApproach;
    const double tcpa = ship.timeToClosesPointOfApproach;
    return cpa >= 0 && tcpa >= 0 && tcpa < CPTA_LIMIT;
}

void AisContainer::targetLeft(const Vessel& ship) {
    if (!countsForMinCpa(ship) || ship.closesPointOfApproach > minCpa_) return;
    minCpa_ = NO_CPA;
    for (const std::shared_ptr<Vessel>& other : order_)
        if (countsForMinCpa(*other) && other->closesPointOfApproach < minCpa_)
            minCpa_ = other->closesPointOfApproach;
    announce(MIN_CPA_CHANGED);
}

void AisContainer::makeRoom() {
    if (!capReported_) {
        SystemLogger::Warn(QStringLiteral("AIS store full at %1 targets: the longest silent "
                                          "target makes room for each new one")
                               .arg(maxTargets_));
        capReported_ = true;
    }
    // The oldest report: an inactive target whenever there is one.
    const std::shared_ptr<Vessel> oldest = order_.front();
    if (selectedShipMMSI_ && *selectedShipMMSI_ == oldest->mmsi) setSelectedShipMMSI(std::nullopt);
    removeShip(oldest->mmsi);
    targetLeft(*oldest);
}

void AisContainer::addShip(const std::shared_ptr<Vessel>& ship) {
    if (!ship) return;
    // Reports reach the store after stampReport(); a target added by hand before
    // any report still needs a time to age by.
    if (std::isnan(ownShip_.timestamp())) stampReport();
    ship->registrationTimestamp = ownShip_.timestamp();
    // A report brings an aged target back to life.
    ship->shipStatus = Vessel::SHIP_ACTIVE;
    computeOwnShipValues(*ship);
    if (ship->mmsi.isNull()) return;
    if (ship->store_ == this) {
        // The stored target itself, as after every report of a known target:
        // only its place in the report order moves.
        if (firstActive_ == ship->orderPos_) ++firstActive_;
        order_.splice(order_.end(), order_, ship->orderPos_);
        if (firstActive_ == order_.end()) firstActive_ = ship->orderPos_;
        dispatchShipChanged(ship);
        return;
    }
    const auto it = container_.find(ship->mmsi);
    if (it == container_.end()) {
        while (container_.size() >= static_cast<qsizetype>(maxTargets_) && !order_.empty())
            makeRoom();
        if (container_.size() < static_cast<qsizetype>(maxTargets_ * 9 / 10)) capReported_ = false;
        ship->orderPos_ = order_.insert(order_.end(), ship);
        container_.insert(ship->mmsi, ship);
    } else {
        // Another object under the same MMSI takes the stored one's place.
        Vessel& old = *it.value();
        const auto pos = old.orderPos_;
        if (firstActive_ == pos) ++firstActive_;
        order_.splice(order_.end(), order_, pos);
        *pos = ship;
        ship->orderPos_ = pos;
        if (old.numberKey_) byNumber_.remove(*old.numberKey_);
        old.store_ = nullptr;
        it.value() = ship;
    }
    if (firstActive_ == order_.end()) firstActive_ = ship->orderPos_;
    index(ship);
    dispatchShipChanged(ship);
}

void AisContainer::updateShipDetails(const QString& mmsi) {
    const auto it = container_.constFind(mmsi);
    if (it == container_.cend()) return;
    const std::shared_ptr<Vessel> ship = it.value();
    dispatchShipChanged(ship);
}

struct AisContainer::OwnTerms {
    CoordinateSystemUtils::FromOrigin from;
    // The own ship's velocity (north, east) in knots, when it has one.
    bool moving = false;
    double vn = 0;
    double ve = 0;
};

void AisContainer::computeOwnShipValues(Vessel& ship) {
    const auto& own = ownShip_.coordinate();
    if (!own) return;
    OwnTerms terms{CoordinateSystemUtils::FromOrigin(*own)};
    // The own ship moves along its heading, or its course when no heading is known.
    const double ownDirection =
        std::isnan(ownShip_.heading()) ? ownShip_.course() : ownShip_.heading();
    terms.moving = velocity(ownShip_.speed(), ownDirection, terms.vn, terms.ve);
    computeOwnShipValues(ship, terms);
}

// The target's own terms, worked out again only when a report changed the
// fields they come from.
namespace {
// Equal, or both NaN: an unknown field that stays unknown is no change.
bool same(double a, double b) {
    return a == b || (a != a && b != b);
}
}  // namespace

const Vessel::Motion& AisContainer::motionOf(Vessel& ship) {
    Vessel::Motion& m = ship.motion_;
    if (!same(m.lat, ship.lat) || !same(m.lon, ship.lon)) {
        const CoordinateSystemUtils::Point p(Coordinate{ship.lat, ship.lon});
        m.lat = ship.lat;
        m.lon = ship.lon;
        m.cosLat = p.cosLat;
        m.sinLat = p.sinLat;
    }
    if (!same(m.speed, ship.speedOverGround) || !same(m.course, ship.courseOverGround) ||
        !same(m.heading, ship.trueHeading)) {
        m.speed = ship.speedOverGround;
        m.course = ship.courseOverGround;
        m.heading = ship.trueHeading;
        const double direction =
            std::isnan(ship.courseOverGround) ? ship.trueHeading : ship.courseOverGround;
        m.moving = velocity(ship.speedOverGround, direction, m.vn, m.ve);
    }
    return m;
}

void AisContainer::computeOwnShipValues(Vessel& ship, const OwnTerms& own) {
    if (!ship.hasPosition()) {
        // A target without a position has no place relative to us.
        ship.distanceFromOwnShip = ship.lonDistFromOwnShip = ship.angleFromOwnShip = Vessel::NaN;
        ship.bearing = ship.closesPointOfApproach = ship.timeToClosesPointOfApproach = Vessel::NaN;
        return;
    }
    const Vessel::Motion& m = motionOf(ship);
    CoordinateSystemUtils::Point at(Coordinate{m.lat, m.lon}, m.cosLat, m.sinLat);
    const auto r = own.from.to(at);
    const double d = r.distance;
    ship.distanceFromOwnShip = d;
    ship.lonDistFromOwnShip = r.lonDistance;
    ship.angleFromOwnShip = r.angle;
    // 450 less an angle in [0, 360) lies in (90, 450]: at most one turn off.
    double b = 450.0 - ship.angleFromOwnShip;
    if (b >= 360.0 && b < 720.0)
        b -= 360.0;
    else if (!(b >= 0.0 && b < 360.0))
        b -= 360.0 * std::floor(b / 360.0);
    ship.bearing = b;

    // d x cos(bearing) north and d x sin(bearing) east: the bearing is 90
    // degrees less the angle from east, so these are the angle's own split.
    const double n = r.north;
    const double e = r.east;
    if (!own.moving || !m.moving) {
        ship.closesPointOfApproach = ship.timeToClosesPointOfApproach = Vessel::NaN;
        return;
    }
    const double vn = m.vn - own.vn;
    const double ve = m.ve - own.ve;
    const double D = n * vn + e * ve;
    const double V = vn * vn + ve * ve;
    if (V == 0) {
        ship.closesPointOfApproach = ship.timeToClosesPointOfApproach = Vessel::NaN;
        return;
    }
    const double squared = d * d - D * D / V;
    const double cpa = roundThousandth(squared > 0 ? std::sqrt(squared) : 0.0);
    const double tcpa = roundThousandth(60.0 * (-D / V));
    ship.closesPointOfApproach = cpa;
    ship.timeToClosesPointOfApproach = tcpa;
    // A collision course (CPA 0) counts; a target that is already past does not.
    if (cpa >= 0 && cpa < minCpa_ && tcpa >= 0 && tcpa < CPTA_LIMIT) minCpa_ = cpa;
}

void AisContainer::recalculateAllDistance() {
    ++recalculations_;
    minCpa_ = NO_CPA;
    const auto& own = ownShip_.coordinate();
    std::optional<OwnTerms> terms;
    if (own) {
        terms.emplace(OwnTerms{CoordinateSystemUtils::FromOrigin(*own)});
        const double ownDirection =
            std::isnan(ownShip_.heading()) ? ownShip_.course() : ownShip_.heading();
        terms->moving = velocity(ownShip_.speed(), ownDirection, terms->vn, terms->ve);
    }
    if (hasEventListener(ShipChangeEvent::SHIP_CHANGED_EVENT)) {
        // Listeners may change the store while it is walked.
        for (const std::shared_ptr<Vessel>& ship : targetsInOrder()) {
            if (terms) computeOwnShipValues(*ship, *terms);
            dispatchShipChanged(ship);
        }
    } else if (terms) {
        for (const std::shared_ptr<Vessel>& ship : order_) computeOwnShipValues(*ship, *terms);
    }
    announce(ALL_SHIP_DATA_CHANGED);
    announce(MIN_CPA_CHANGED);
}

void AisContainer::setCpaLimit(double limit) {
    const double whole = std::trunc(limit);
    if (!(whole >= 0) || whole > 4294967295.0) return;
    const auto v = static_cast<std::uint32_t>(whole);
    if (v == cpaLimit_) return;
    cpaLimit_ = v;
    for (const std::shared_ptr<Vessel>& ship : targetsInOrder()) dispatchShipChanged(ship);
    announce(CPA_LIMIT_CHANGED);
}

void AisContainer::setSelectedShipMMSI(const std::optional<QString>& mmsi) {
    selectedShipMMSI_ = mmsi;
    AisVesselSelected ev(mmsi);
    dispatchEvent(ev);
}

void AisContainer::removeShip(const QString& mmsi) {
    ShipRemovedEvent ev(mmsi);
    dispatchEvent(ev);
    forget(mmsi);
}

void AisContainer::deleteAllShip() {
    announce(REMOVE_ALL_SHIP);
    for (const std::shared_ptr<Vessel>& ship : std::as_const(container_)) ship->store_ = nullptr;
    container_.clear();
    byNumber_.clear();
    order_.clear();
    firstActive_ = order_.end();
    capReported_ = false;
}

void AisContainer::ownShipTimestampChanged() {
    const double now = ownShip_.timestamp();
    // Oldest report first: the targets silent past 90 s leave, then those
    // silent past 60 s that are still active turn inactive. Only targets whose
    // state changes are touched, so a crowd of inactive targets costs nothing.
    std::vector<std::shared_ptr<Vessel>> leaving;
    for (auto it = order_.begin();
         it != order_.end() && now - (*it)->registrationTimestamp > OUTDATED_AFTER_MS; ++it)
        leaving.push_back(*it);
    std::vector<std::shared_ptr<Vessel>> quieting;
    for (auto it = firstActive_;
         it != order_.end() && now - (*it)->registrationTimestamp > INACTIVE_AFTER_MS; ++it)
        if (now - (*it)->registrationTimestamp <= OUTDATED_AFTER_MS) quieting.push_back(*it);

    for (const std::shared_ptr<Vessel>& ship : leaving) {
        // Listeners may have changed the store meanwhile.
        if (ship->store_ != this) continue;
        ship->shipStatus = Vessel::SHIP_OUTDATED;
        dispatchShipChanged(ship);
        if (selectedShipMMSI_ && *selectedShipMMSI_ == ship->mmsi)
            setSelectedShipMMSI(std::nullopt);
        forget(*ship);
        targetLeft(*ship);
    }
    for (const std::shared_ptr<Vessel>& ship : quieting) {
        if (ship->store_ != this || ship->shipStatus != Vessel::SHIP_ACTIVE ||
            firstActive_ != ship->orderPos_)
            continue;
        ++firstActive_;
        ship->shipStatus = Vessel::SHIP_INACTIVE;
        dispatchShipChanged(ship);
    }
}

void AisContainer::stampReport() {
    ownShip_.setTimestamp(static_cast<double>(Clock::now()));
}

void AisContainer::noteOwnStationReport() {
    lastOwnStationMs_ = Clock::now();
}

bool AisContainer::ownStationActive() const {
    return lastOwnStationMs_ && Clock::now() - *lastOwnStationMs_ <= OWN_STATION_VALID_MS;
}

void AisContainer::updateOwnShipFromGps(double lat, double lon, double sogKnots, double cogDeg) {
    stampReport();
    if (ownStationActive() || !aisvalue::positionAvailable(lat, lon)) return;
    // A heading left from own-station reports that stopped is no longer true.
    const std::optional<double> heading =
        std::isnan(ownShip_.heading()) ? std::nullopt : std::optional<double>(Vessel::NaN);
    const double course =
        std::isfinite(cogDeg) && cogDeg >= 0 && cogDeg <= 360 ? cogDeg : Vessel::NaN;
    const double speed = std::isfinite(sogKnots) && sogKnots >= 0 ? sogKnots : Vessel::NaN;
    // Also a boat lying still, sending the same fix again and again: the
    // targets move all the same, and their CPA must reach the alarm.
    updateOwnShip(heading, course, Coordinate{lat, lon}, speed);
}

}  // namespace ulvar
