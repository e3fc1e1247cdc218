#pragma once

#include <QString>

#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <optional>

class QImage;

namespace ulvar {

class AisContainer;

// One AIS target: a vessel or base station, keyed by its MMSI. Doubles without a
// value are NaN; the own-ship values (distance, bearing, CPA, TCPA) are written
// by AisContainer.
class Vessel {
  public:
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    static constexpr double SHIP_ACTIVE = 0;
    static constexpr double SHIP_INACTIVE = 1;
    static constexpr double SHIP_OUTDATED = 2;

    static constexpr unsigned SHIP_CARGO = 0;
    static constexpr unsigned SHIP_PASSENGER = 1;
    static constexpr unsigned SHIP_SAIL = 2;
    static constexpr unsigned SHIP_UNKNOWN = 3;
    static constexpr unsigned SHIP_SAR = 4;
    static constexpr unsigned BASESTATION = 5;

    static constexpr double BASESTATION_CODE = 1000;

    static constexpr std::uint32_t UNKNOWN_COLOR = 0xFFFFFF;
    static constexpr std::uint32_t BASESTATION_COLOR = 0xFFFFFF;
    static constexpr std::uint32_t SAR_COLOR = 0x1E75F7;
    static constexpr std::uint32_t PASSENGER_COLOR = 0x1E75F7;
    static constexpr std::uint32_t CARGO_COLOR = 0x1FA300;
    static constexpr std::uint32_t SAIL_COLOR = 0xFB00FF;

    explicit Vessel(QString mmsiText) : mmsi(std::move(mmsiText)) {}
    virtual ~Vessel() = default;
    Vessel(const Vessel&) = delete;
    Vessel& operator=(const Vessel&) = delete;

    // Clock reading (ms since start) of the target's last position report.
    double registrationTimestamp = NaN;
    double distanceFromOwnShip = NaN;
    double angleFromOwnShip = NaN;
    double lonDistFromOwnShip = NaN;
    double shipStatus = SHIP_ACTIVE;
    double closesPointOfApproach = NaN;
    double timeToClosesPointOfApproach = NaN;
    double bearing = NaN;
    QString mmsi;
    unsigned shipMainType = SHIP_UNKNOWN;
    double navStatus = NaN;
    bool rateOfTurnOverRange = false;
    double rateOfTurn = NaN;
    double positionAccuracy = NaN;
    double lon = NaN;
    double lat = NaN;
    double courseOverGround = NaN;
    double trueHeading = NaN;
    double speedOverGround = NaN;
    double imoNumber = NaN;
    unsigned length = 0;
    double dimensionToBow = NaN;
    double dimensionToStern = NaN;
    double dimensionToPort = NaN;
    double dimensionToStarboard = NaN;
    double draught = NaN;
    std::uint32_t vesselColor = UNKNOWN_COLOR;
    // "A" for class A position reports and base stations, "B" once a class B
    // position report (type 18) has described the target.
    QString shipClass = QStringLiteral("A");

    bool hasPosition() const { return lat == lat && lon == lon; }

    QString callsign() const { return callsign_.value_or(QStringLiteral("---")); }
    void setCallsign(const QString& v) { callsign_ = v; }
    QString name() const { return name_.value_or(QStringLiteral("Unknown")); }
    void setName(const QString& v) { name_ = v; }
    // Word-wrapped like the other target texts.
    QString destination() const;
    void setDestination(const QString& v) { destination_ = v; }

    double shipType() const { return shipType_; }
    // Also sets the category and its colour for the types that have one.
    void setShipType(double type);

    // Texts for a target list.
    QString getStatusString() const;
    QString getTypeString() const;
    QString getShipClass() const { return shipClass; }
    QString getBearingValue() const;
    QString getCOGValue() const;
    QString getDistanceValue() const;
    QString getCPAValue() const;
    QString getSOGValue() const;
    QString getTCPAValue() const;
    static QString formatNumber(double value, int digit = 6, int exp = 1);
    bool isUnderWay() const;
    bool isBaseStation() const { return shipType_ == BASESTATION_CODE; }
    const QImage* getShipBitmap();

  private:
    friend class AisContainer;
    // The store holding this very object under its MMSI, if any, its place in
    // the store's report order there, and its key in the store's number index.
    const AisContainer* store_ = nullptr;
    std::list<std::shared_ptr<Vessel>>::iterator orderPos_;
    // What the store works out of the target's own fields for every
    // recalculation, kept until a report changes those fields.
    struct Motion {
        double lat = NaN, lon = NaN, speed = NaN, course = NaN, heading = NaN;
        double cosLat = 0, sinLat = 0;
        bool moving = false;  // the velocity below is known
        double vn = 0, ve = 0;
    };
    Motion motion_;
    std::optional<std::uint32_t> numberKey_;
    std::optional<QString> callsign_;
    std::optional<QString> name_;
    std::optional<QString> destination_;
    double shipType_ = NaN;
};

// A SAR aircraft (position report type 9).
class SarAircraft : public Vessel {
  public:
    using Vessel::Vessel;
    unsigned altitude = 0;
    unsigned radioStatus = 0;
};

}  // namespace ulvar
