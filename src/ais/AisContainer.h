#pragma once

#include "ais/OwnShip.h"
#include "ais/Vessel.h"
#include "base/EventDispatcher.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace ulvar {

// The AIS target store: every vessel, base station and SAR aircraft reported,
// keyed by MMSI, with distance, bearing, CPA and TCPA from the own ship, and the
// smallest CPA of the targets that pass close within the next 30 minutes, which
// the AIS alarm reads on "minCpaChanged".
//
// Built for a crowded channel: ageing touches only the targets whose state
// changes, one own-ship update (a GPS fix, an own-station report) recalculates
// every target once, and the store holds at most maxTargets(): a new target
// beyond it takes the place of the longest silent one.
class AisContainer : public EventDispatcher {
  public:
    static constexpr unsigned CPTA_LIMIT = 30;
    // Targets silent this long turn inactive, and leave the store after the second.
    static constexpr double INACTIVE_AFTER_MS = 60'000;
    static constexpr double OUTDATED_AFTER_MS = 90'000;
    static constexpr std::size_t MAX_TARGETS = 5'000;
    // The own station's reports take precedence over the boat's GPS this long.
    static constexpr std::int64_t OWN_STATION_VALID_MS = 60'000;
    static constexpr double NO_CPA = 1000;

    static inline const QString ALL_SHIP_DATA_CHANGED = QStringLiteral("all-ship-data-changed");
    static inline const QString MIN_CPA_CHANGED = QStringLiteral("minCpaChanged");
    static inline const QString OWN_SHIP_HEADING_CHANGED =
        QStringLiteral("own-ship-heading-changed");
    static inline const QString CPA_LIMIT_CHANGED = QStringLiteral("cpaLimitChanged");
    static inline const QString REMOVE_ALL_SHIP = QStringLiteral("removeAllShip");

    static AisContainer& instance();
    // A fresh, empty store in place of the current one (tests).
    static void resetForTests();

    ~AisContainer() override;

    // The stored target of that MMSI; otherwise a new, unstored Vessel, or null
    // when forMessage5.
    std::shared_ptr<Vessel> getVessel(const QString& mmsi, bool forMessage5 = false);
    // As getVessel, but null when the stored target is not an aircraft.
    std::shared_ptr<SarAircraft> getSarAircraft(const QString& mmsi, bool forMessage5 = false);
    // The same by the MMSI as decoded: a known target is found without its text.
    std::shared_ptr<Vessel> vesselByNumber(std::uint32_t mmsi, bool forMessage5 = false);
    std::shared_ptr<SarAircraft> sarAircraftByNumber(std::uint32_t mmsi, bool forMessage5 = false);
    // Stores or updates a target after its position report.
    void addShip(const std::shared_ptr<Vessel>& ship);
    // Announces a stored target after its static data changed.
    void updateShipDetails(const QString& mmsi);

    OwnShip& ownShip() { return ownShip_; }

    double minCpa() const { return minCpa_; }
    void setMinCpa(double v) { minCpa_ = v; }
    std::uint32_t cpaLimit() const { return cpaLimit_; }
    // Cut to a whole number; a change re-announces every target, then "cpaLimitChanged".
    void setCpaLimit(double limit);

    void recalculateAllDistance();
    // One report's or fix's own-ship values at once, then one recalculation
    // (also when nothing changed: the targets move all the same). A heading
    // is assigned only when given, and then "own-ship-heading-changed" follows.
    void updateOwnShip(std::optional<double> heading, double course, const Coordinate& coordinate,
                       double speed);
    // How many recalculations have run; an own-ship update that changed nothing
    // runs one itself, so a target closing in on a boat at rest is still announced.
    std::uint64_t recalculations() const { return recalculations_; }

    const std::optional<QString>& selectedShipMMSI() const { return selectedShipMMSI_; }
    void setSelectedShipMMSI(const std::optional<QString>& mmsi);
    // MMSIs of the stored targets by their last position report, oldest first.
    QStringList shipInOrderedList() const;
    const QHash<QString, std::shared_ptr<Vessel>>& container() const { return container_; }

    void removeShip(const QString& mmsi);
    void reset() { deleteAllShip(); }
    void deleteAllShip();

    // Every AIS report moves the store's clock: the own ship's timestamp takes
    // the current clock reading, which ages silent targets out.
    void stampReport();
    // An own-station (AIVDO) report with a position arrived now.
    void noteOwnStationReport();
    // The boat's GPS fix (RMC): used for the own ship only while no own-station
    // report has arrived in the last 60 s. NaN marks a missing speed or course;
    // a missing or impossible position leaves the own ship as it is.
    void updateOwnShipFromGps(double lat, double lon, double sogKnots, double cogDeg);
    bool ownStationActive() const;

    // The most targets the store holds (MAX_TARGETS unless set otherwise).
    std::size_t maxTargets() const { return maxTargets_; }
    void setMaxTargets(std::size_t n) { maxTargets_ = n < 1 ? 1 : n; }

  private:
    // The own ship's side of a recalculation, worked out once for all targets.
    struct OwnTerms;

    AisContainer();
    void computeOwnShipValues(Vessel& ship);
    void computeOwnShipValues(Vessel& ship, const OwnTerms& own);
    static const Vessel::Motion& motionOf(Vessel& ship);
    void ownShipChanged();
    void ownShipTimestampChanged();
    void dispatchShipChanged(const std::shared_ptr<Vessel>& ship);
    // A plain event, built only when someone listens.
    void announce(const QString& type);
    void forget(const QString& mmsi);
    void forget(Vessel& ship);
    void index(const std::shared_ptr<Vessel>& ship);
    // Makes room for one more target by dropping the longest silent one.
    void makeRoom();
    // A target that left may have held the smallest CPA: the smallest of the
    // others is taken from their stored values and announced.
    void targetLeft(const Vessel& ship);
    bool countsForMinCpa(const Vessel& ship) const;
    std::vector<std::shared_ptr<Vessel>> targetsInOrder() const;

    OwnShip ownShip_;
    QHash<QString, std::shared_ptr<Vessel>> container_;
    // The targets whose MMSI text is a plain decimal number, by that number:
    // decoded reports find their target without making text.
    QHash<std::uint32_t, std::shared_ptr<Vessel>> byNumber_;
    // Report order, oldest first; a report moves its target to the end. The
    // targets before firstActive_ have turned inactive, the others not yet.
    std::list<std::shared_ptr<Vessel>> order_;
    std::list<std::shared_ptr<Vessel>>::iterator firstActive_ = order_.end();
    std::size_t maxTargets_ = MAX_TARGETS;
    bool capReported_ = false;
    // An own-ship update is under way: its property events wait for one
    // recalculation at its end.
    bool updatingOwnShip_ = false;
    std::uint32_t cpaLimit_ = 2;
    double minCpa_ = NO_CPA;
    std::optional<QString> selectedShipMMSI_;
    std::optional<std::int64_t> lastOwnStationMs_;
    std::uint64_t recalculations_ = 0;
};

}  // namespace ulvar
