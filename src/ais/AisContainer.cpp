#include "ais/AisContainer.h"

#include "ais/AisEvents.h"
#include "ais/AisMessages.h"
#include "base/Clock.h"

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
        recalculateAllDistance();
        announce(OWN_SHIP_HEADING_CHANGED);
    });
    ownShip_.addEventListener(OwnShip::COORDINATE_CHANGED,
                              [this](Event&) { recalculateAllDistance(); });
    ownShip_.addEventListener(OwnShip::SPEED_CHANGED, [this](Event&) { recalculateAllDistance(); });
    ownShip_.addEventListener(OwnShip::COURSE_CHANGED,
                              [this](Event&) { recalculateAllDistance(); });
    ownShip_.addEventListener(OwnShip::TIMESTAMP_CHANGED,
                              [this](Event&) { ownShipTimestampChanged(); });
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
    const auto it = container_.find(mmsi);
    if (it == container_.end()) return;
    Vessel& ship = *it.value();
    order_.erase(ship.orderPos_);
    if (ship.numberKey_) byNumber_.remove(*ship.numberKey_);
    ship.store_ = nullptr;
    container_.erase(it);
}

// A snapshot, so listeners may change the store while it is walked.
std::vector<std::shared_ptr<Vessel>> AisContainer::targetsInOrder() const {
    std::vector<std::shared_ptr<Vessel>> ships;
    ships.reserve(order_.size());
    for (const QString& mmsi : order_) ships.push_back(container_.value(mmsi));
    return ships;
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
        order_.splice(order_.end(), order_, ship->orderPos_);
        dispatchShipChanged(ship);
        return;
    }
    const auto it = container_.find(ship->mmsi);
    if (it == container_.end()) {
        ship->orderPos_ = order_.insert(order_.end(), ship->mmsi);
        container_.insert(ship->mmsi, ship);
    } else {
        // Another object under the same MMSI takes the stored one's place.
        Vessel& old = *it.value();
        const auto pos = old.orderPos_;
        order_.splice(order_.end(), order_, pos);
        ship->orderPos_ = pos;
        if (old.numberKey_) byNumber_.remove(*old.numberKey_);
        old.store_ = nullptr;
        it.value() = ship;
    }
    index(ship);
    dispatchShipChanged(ship);
}

void AisContainer::updateShipDetails(const QString& mmsi) {
    const auto it = container_.constFind(mmsi);
    if (it == container_.cend()) return;
    const std::shared_ptr<Vessel> ship = it.value();
    dispatchShipChanged(ship);
}

void AisContainer::computeOwnShipValues(Vessel& ship) {
    const auto& own = ownShip_.coordinate();
    if (!own) return;
    if (!ship.hasPosition()) {
        // A target without a position has no place relative to us.
        ship.distanceFromOwnShip = ship.lonDistFromOwnShip = ship.angleFromOwnShip = Vessel::NaN;
        ship.bearing = ship.closesPointOfApproach = ship.timeToClosesPointOfApproach = Vessel::NaN;
        return;
    }
    const Coordinate target{ship.lat, ship.lon};
    const double d = CoordinateSystemUtils::distanceBetweenTwoPointsInNMI(*own, target);
    ship.distanceFromOwnShip = d;
    ship.lonDistFromOwnShip = CoordinateSystemUtils::distanceBetweenTwoLonInNMI(*own, target);
    ship.angleFromOwnShip = CoordinateSystemUtils::getAngle(*own, target, d);
    double b = 450.0 - ship.angleFromOwnShip;
    b -= 360.0 * std::floor(b / 360.0);
    ship.bearing = b;

    const double n = d * std::cos(b * DEG);
    const double e = d * std::sin(b * DEG);
    // The own ship moves along its heading, or its course when no heading is known.
    const double ownDirection =
        std::isnan(ownShip_.heading()) ? ownShip_.course() : ownShip_.heading();
    const double targetDirection =
        std::isnan(ship.courseOverGround) ? ship.trueHeading : ship.courseOverGround;
    double tn = 0, te = 0, on = 0, oe = 0;
    if (!velocity(ship.speedOverGround, targetDirection, tn, te) ||
        !velocity(ownShip_.speed(), ownDirection, on, oe)) {
        ship.closesPointOfApproach = ship.timeToClosesPointOfApproach = Vessel::NaN;
        return;
    }
    const double vn = tn - on;
    const double ve = te - oe;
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
    for (const std::shared_ptr<Vessel>& ship : targetsInOrder()) {
        computeOwnShipValues(*ship);
        dispatchShipChanged(ship);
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
}

void AisContainer::ownShipTimestampChanged() {
    const double now = ownShip_.timestamp();
    // Oldest report first, up to the first target heard lately.
    std::vector<std::shared_ptr<Vessel>> aged;
    for (const QString& mmsi : order_) {
        std::shared_ptr<Vessel> ship = container_.value(mmsi);
        if (!(now - ship->registrationTimestamp > INACTIVE_AFTER_MS)) break;
        aged.push_back(std::move(ship));
    }
    if (aged.empty()) return;
    bool removed = false;
    for (const std::shared_ptr<Vessel>& ship : aged) {
        // Listeners may have changed the store meanwhile.
        if (container_.value(ship->mmsi) != ship) continue;
        if (now - ship->registrationTimestamp > OUTDATED_AFTER_MS) {
            ship->shipStatus = Vessel::SHIP_OUTDATED;
            dispatchShipChanged(ship);
            if (selectedShipMMSI_ && *selectedShipMMSI_ == ship->mmsi)
                setSelectedShipMMSI(std::nullopt);
            forget(ship->mmsi);
            removed = true;
        } else {
            ship->shipStatus = Vessel::SHIP_INACTIVE;
            dispatchShipChanged(ship);
        }
    }
    // A target that left may have held the smallest CPA.
    if (removed) recalculateAllDistance();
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
    const std::uint64_t before = recalculations_;
    // A heading left from own-station reports that stopped is no longer true.
    if (!std::isnan(ownShip_.heading())) ownShip_.setHeading(Vessel::NaN);
    const double course =
        std::isfinite(cogDeg) && cogDeg >= 0 && cogDeg <= 360 ? cogDeg : Vessel::NaN;
    const double speed = std::isfinite(sogKnots) && sogKnots >= 0 ? sogKnots : Vessel::NaN;
    ownShip_.setCourse(course);
    ownShip_.setCoordinate(Coordinate{lat, lon});
    ownShip_.setSpeed(speed);
    // A boat lying still sends the same fix again and again; the targets move all
    // the same, and their CPA must reach the alarm.
    if (recalculations_ == before) recalculateAllDistance();
}

}  // namespace ulvar
