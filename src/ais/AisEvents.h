/*
 * Carries changes in the AIS target store to listeners. Each type hands its own name string to
 * Event and adds a single public payload field.
 */
#pragma once

#include "ais/Vessel.h"
#include "base/EventDispatcher.h"

#include <memory>
#include <optional>

namespace ulvar {

// A target was added, updated, re-evaluated or aged.
class ShipChangeEvent : public Event {
  public:
    static inline const QString SHIP_CHANGED_EVENT = QStringLiteral("ship-changed");
    explicit ShipChangeEvent(std::shared_ptr<Vessel> v)
        : Event(SHIP_CHANGED_EVENT), vessel(std::move(v)) {}
    // Shared ownership keeps the vessel alive for as long as the event, even if the store drops it
    // meanwhile.
    std::shared_ptr<Vessel> vessel;
};

class ShipRemovedEvent : public Event {
  public:
    static inline const QString SHIP_REMOVED_EVENT = QStringLiteral("ship-removed");
    explicit ShipRemovedEvent(QString m) : Event(SHIP_REMOVED_EVENT), mmsi(std::move(m)) {}
    // Text only, so the event does not keep the removed target alive.
    QString mmsi;
};

class AisVesselSelected : public Event {
  public:
    static inline const QString AIS_VESSEL_SELECTED = QStringLiteral("aisVesselSelectedMMSI");
    explicit AisVesselSelected(std::optional<QString> m)
        : Event(AIS_VESSEL_SELECTED), mmsi(std::move(m)) {}
    std::optional<QString> mmsi;
};

}  // namespace ulvar
