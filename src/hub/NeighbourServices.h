#pragma once

#include <QString>

#include <functional>

namespace ulvar {

class BaseSailData;

// The few operations that the data hub, the source connection and the NMEA log
// need from subsystems built on top of them (notification windows, the state
// saver, the menu, the alarms, the cloud client, the derived data, the polar
// learning). Each is a small interface with do-nothing defaults; the real
// service installs itself at start-up and tests install fakes. Keeping the
// calls behind these interfaces lets the upper layers depend on this library
// and never the other way round.

// Warning and yes/no windows of the notification layer.
class INotificationService {
  public:
    virtual ~INotificationService() = default;
    // Shows a confirmation window; "Yes" runs yesCallback, "No" runs noCallback when given.
    virtual void createAlert(int type, const QString& msg, int priority,
                             std::function<void()> yesCallback, std::function<void()> noCallback) {
        (void)type, (void)msg, (void)priority, (void)yesCallback, (void)noCallback;
    }
    virtual void createWarning(int type, const QString& msg, int priority = 0) {
        (void)type, (void)msg, (void)priority;
    }
};

// The instrument-state saver with its 30 s clock.
class IStateSaver {
  public:
    virtual ~IStateSaver() = default;
    virtual void save() {}
    // Restarts the 30 s state-save clock from zero.
    virtual void start() {}
};

// The connection section of the side menu.
class IConnectionSection {
  public:
    virtual ~IConnectionSection() = default;
    // Enables or disables the simulation button (and labels it "Start simulation").
    virtual void setEnableSimulation(bool enabled) { (void)enabled; }
};

// Application properties read by the data side.
class IAppProperties {
  public:
    virtual ~IAppProperties() = default;
    // The save-log setting of the log section; off unless the user turned it on.
    virtual bool saveLogFileEnabled() const { return false; }
};

// The alarm service: one call per stored record.
class IAlarmService {
  public:
    virtual ~IAlarmService() = default;
    virtual void sailDataChanged(const QString& key, BaseSailData* newData) {
        (void)key, (void)newData;
    }
};

// The cloud client's log upload.
class ILogUploadService {
  public:
    virtual ~ILogUploadService() = default;
    // Posts the compressed log at filePath; on HTTP 200 it calls NmeaLogger::deleteLogFile().
    virtual void saveLogFile(const QString& name, const QString& filePath) {
        (void)name, (void)filePath;
    }
};

// The derived-data engine as the hub and the source connection see it. The
// engine hands every record it derives back to ParserNotifier::updateListeners.
class IDerivedDataEngine {
  public:
    virtual ~IDerivedDataEngine() = default;
    // A record was just stored under key at data time `time` (ms since start).
    virtual void sailDataChanged(const QString& key, BaseSailData* record, double time) {
        (void)key, (void)record, (void)time;
    }
    // Every calculator forgets its inputs, its chosen sources and its history.
    virtual void resetHandlerDatas() {}
};

// The live polar learning's inputs.
class IPolarLiveSink {
  public:
    virtual ~IPolarLiveSink() = default;
    // A "truewindc", "positionandspeed" or "vhw" record was stored.
    virtual void addLiveData(const QString& key, BaseSailData* record) { (void)key, (void)record; }
    // The NMEA time of a time-bearing sentence, in epoch milliseconds.
    virtual void timestampChange(double epochMs) { (void)epochMs; }
};

// Where the installed services are found. Installing nullptr restores the
// do-nothing default; the caller keeps ownership of what it installs.
class NeighbourServices {
  public:
    static INotificationService& notifications();
    static IStateSaver& stateSaver();
    static IConnectionSection& connectionSection();
    static IAppProperties& appProperties();
    static IAlarmService& alarms();
    static ILogUploadService& logUpload();
    static IDerivedDataEngine& derivedData();
    static IPolarLiveSink& polar();

    static void installNotifications(INotificationService* service);
    static void installStateSaver(IStateSaver* service);
    static void installConnectionSection(IConnectionSection* service);
    static void installAppProperties(IAppProperties* service);
    static void installAlarms(IAlarmService* service);
    static void installLogUpload(ILogUploadService* service);
    static void installDerivedData(IDerivedDataEngine* service);
    static void installPolar(IPolarLiveSink* service);

    // Every service back to its default.
    static void resetForTests();

    NeighbourServices() = delete;
};

}  // namespace ulvar
