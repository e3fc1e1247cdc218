#pragma once

#include "hub/DataChime.h"
#include "hub/HubServices.h"

#include <QString>

#include <functional>
#include <string_view>

namespace ulvar {

struct GpsFix;

// What the source connection calls outside the data road. The composition root
// hands the connection one LinkServices at construction and fills in each
// member when the service is built; a null member is skipped (and named by the
// root at start-up).

// Warning and yes/no windows of the notification layer.
class INotificationService {
  public:
    virtual ~INotificationService() = default;
    // A confirmation window; "Yes" runs yesCallback, "No" runs noCallback when given.
    virtual void createAlert(int type, const QString& msg, int priority,
                             std::function<void()> yesCallback,
                             std::function<void()> noCallback) = 0;
    virtual void createWarning(int type, const QString& msg, int priority) = 0;
};

// The instrument-state saver with its 30 s clock.
class IStateSaver {
  public:
    virtual ~IStateSaver() = default;
    virtual void save() = 0;
    // Restarts the 30 s state-save clock from zero.
    virtual void start() = 0;
};

// The connection section of the side menu.
class IConnectionSection {
  public:
    virtual ~IConnectionSection() = default;
    // Enables or disables the simulation button (and labels it "Start simulation").
    virtual void setEnableSimulation(bool enabled) = 0;
};

// Where the AIS side of the stream goes: the target store and its own ship.
class IAisSink {
  public:
    virtual ~IAisSink() = default;
    // One VDM or VDO sentence without start character and checksum; valid
    // only during the call.
    virtual void aisSentence(std::string_view sentence) = 0;
    // The boat's own GPS fix from an accepted RMC.
    virtual void gpsFix(const GpsFix& fix) = 0;
};

struct LinkServices {
    INotificationService* notifications = nullptr;    // NotificationHandler
    IStateSaver* stateSaver = nullptr;                // SaveHandler
    IConnectionSection* connectionSection = nullptr;  // ConnectionSettings
    DataChime* dataChime = nullptr;                   // SoundHandler
    IDerivedDataEngine* derivedData = nullptr;        // reset beside the hub
    IAisSink* ais = nullptr;
};

}  // namespace ulvar
