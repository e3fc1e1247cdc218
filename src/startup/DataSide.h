#pragma once

#include "derived/CombinedDataHandler.h"
#include "derived/MinMaxHandler.h"
#include "hub/HubServices.h"
#include "hub/LinkServices.h"
#include "hub/LiveData.h"
#include "hub/LogServices.h"
#include "hub/ParserNotifier.h"
#include "link/SocketDispatcher.h"
#include "logs/NmeaLogger.h"
#include "logs/SaveLogSetting.h"
#include "nmea/NmeaInterpreter.h"
#include "polar/PolarContainer.h"
#include "startup/AisRouting.h"

#include <QStringList>

namespace ulvar {

class AisContainer;

// The data side of the app wired as it runs: the settings and units loaded,
// the parsers, the data hub with its live-data view, the derived-data engine
// with every calculator and the performance calculator, the min/max tracker in
// the hub's first listener place, the polar service with its live learning,
// the AIS routing, the NMEA log with its save-log setting, and the source
// connection. Nothing is connected: the connection section (or the app's
// --demo) starts a source.
//
// The services of the layers above (notifications, state saver, connection
// section, alarms, data chime, log upload) are put in with the install
// functions as their subsystems are built; until then the data side skips
// them, and checkServices() names each one that is missing.
class DataSide {
  public:
    DataSide();
    ~DataSide();
    DataSide(const DataSide&) = delete;
    DataSide& operator=(const DataSide&) = delete;

    void installNotifications(INotificationService* service);
    void installStateSaver(IStateSaver* service);
    void installConnectionSection(IConnectionSection* service);
    void installAlarms(IAlarmService* service);
    void installDataChime(DataChime* service);
    void installLogUpload(ILogUploadService* service);

    // The names of the services not installed yet ("AlarmHandler", ...).
    QStringList missingServices() const;
    // Logs an error naming each missing service and what goes undone without it.
    void checkServices() const;
    // The error line for one service that is missing.
    static void logMissingService(const QString& name, const QString& without);

    // Connects over TCP to `host`:`port`, which become the connection
    // settings (the app's --connect).
    void connectTcp(const QString& host, quint16 port);

    // The start-up's polar step ("Doing some maths..."): the stored or the
    // default polar.
    void loadPolar();

    ParserNotifier& hub() { return hub_; }
    LiveData& liveData() { return live_; }
    CombinedDataHandler& engine() { return engine_; }
    MinMaxHandler& minMax() { return minMax_; }
    PolarContainer& polar() { return polar_; }
    NmeaInterpreter& parsers() { return parsers_; }
    NmeaLogger& nmeaLog() { return nmeaLog_; }
    SaveLogSetting& saveLogSetting() { return saveLog_; }
    SocketDispatcher& link() { return link_; }
    AisContainer& ais() { return aisStore_; }

  private:
    // Loads the persisted settings before anything reads them.
    struct Settings {
        Settings();
    };

    Settings settings_;
    HubServices hubServices_;
    LinkServices linkServices_;
    LogServices logServices_;
    AisContainer& aisStore_;
    AisRouting aisRouting_;
    NmeaInterpreter parsers_;
    ParserNotifier hub_;
    LiveData live_;
    CombinedDataHandler engine_;
    MinMaxHandler minMax_;
    Subscription minMaxPlace_;
    PolarContainer polar_;
    SaveLogSetting saveLog_;
    NmeaLogger nmeaLog_;
    SocketDispatcher link_;
};

}  // namespace ulvar
