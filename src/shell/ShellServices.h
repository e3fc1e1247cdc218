#pragma once

#include "hub/LinkServices.h"

#include <QString>

#include <optional>

namespace ulvar {

// What the shell's start-up and its life cycle call of the services around it.
// The composition root hands the shell one ShellServices and keeps it; every
// member is set from the start, to the real service or, while that is not
// built, to a stand-in that does nothing (the root names those at start-up).

// The settings the data side keeps in the local store: connection, units and
// the true wind correction. The side menu stores the connection settings and
// the units each time it closes.
class IStoredSettings {
  public:
    virtual ~IStoredSettings() = default;
    virtual void loadConnectionSettings() = 0;
    virtual void loadUnits() = 0;
    virtual void loadWindCorrection() = 0;
    virtual void saveConnectionSettings() = 0;
    virtual void saveUnits() = 0;
};

// The cloud account: the stored sign-in and the polar list it owns.
class ICloudSession {
  public:
    virtual ~ICloudSession() = default;
    // Restores the stored sign-in and the request headers made from it.
    virtual void load() = 0;
    // Asks the cloud service for the account's polar list.
    virtual void getPolars() = 0;
};

// The cloud service's push channel.
class IPushChannel {
  public:
    virtual ~IPushChannel() = default;
    // Connects, with reconnection, when a sign-in token is stored; else nothing.
    virtual void connect() = 0;
};

// The local list of the account's polars.
class IPolarList {
  public:
    virtual ~IPolarList() = default;
    // Opens the polar-list database and reads its newest entries.
    virtual void open() = 0;
};

// The data sound's on/off setting.
class ISoundSetting {
  public:
    virtual ~ISoundSetting() = default;
    virtual void load() = 0;
};

// The keep-the-screen-awake setting.
class IScreenSetting {
  public:
    virtual ~IScreenSetting() = default;
    virtual void load() = 0;
};

// The instrument-state saver: the link's save and clock, the load of the
// stored states, which comes before any page builds its instruments, and the
// state text of each instrument by its layout uid.
class IInstrumentStates : public IStateSaver {
  public:
    virtual void load() = 0;
    virtual bool hasState(const QString& uid) const = 0;
    // Nothing when the uid has no state.
    virtual std::optional<QString> getState(const QString& uid) const = 0;
    // Keeps the state and restarts the save clock.
    virtual void setState(const QString& uid, const QString& state) = 0;
};

// The alarm definitions and the user's copy of them.
class IAlarmFiles {
  public:
    virtual ~IAlarmFiles() = default;
    // Reads the shipped definitions merged with the user's saved values.
    virtual void importAlarms() = 0;
    // Writes the user's alarm file.
    virtual void exportAlarms() = 0;
};

struct ShellServices {
    IStoredSettings* settings = nullptr;
    ICloudSession* cloud = nullptr;       // CloudHandler
    IPushChannel* push = nullptr;         // WebsocketHandler
    IPolarList* polarList = nullptr;      // PolarFileHandler
    ISoundSetting* sound = nullptr;       // SoundHandler
    IScreenSetting* screen = nullptr;     // ScreenSettings
    IInstrumentStates* states = nullptr;  // SaveHandler
    IAlarmFiles* alarms = nullptr;        // AlarmHandler
};

}  // namespace ulvar
