/*
 * Wires the path of the boat's data: the source connection works with the parsers, the hub and the
 * NMEA log, and the derived-data engine publishes its results through the hub. The hub, the
 * connection and the log reach other services through three tables of pointers, which the
 * constructor and the install functions fill; a null entry means that the service is missing. The
 * settings load before any other member is built, and the link is built last because it takes
 * references to the rest.
 */
#include "startup/DataSide.h"

#include "ais/AisContainer.h"
#include "ais/AisInterpreter.h"
#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "polar/PerformanceCalculator.h"

namespace ulvar {

namespace {

// The name doubles as the key by which checkServices() finds a missing service again; the second
// text says what goes undone.
struct ServiceName {
    const char* name;
    const char* without;
};

constexpr ServiceName NOTIFICATIONS{"NotificationHandler",
                                    "connection warnings and the close question are not shown"};
constexpr ServiceName STATE_SAVER{"SaveHandler",
                                  "instrument states and the learned polar are not saved"};
constexpr ServiceName CONNECTION_SECTION{"ConnectionSettings",
                                         "the simulation button does not follow the link"};
constexpr ServiceName ALARMS{"AlarmHandler", "no alarm watches the live data"};
constexpr ServiceName DATA_CHIME{"SoundHandler", "the data chime does not sound"};
constexpr ServiceName LOG_UPLOAD{"CloudHandler", "the NMEA log cannot be uploaded"};
// Wired by the data side itself; named should a change ever leave them out.
constexpr ServiceName ENGINE{"CombinedDataHandler", "nothing is derived from the sentences"};
constexpr ServiceName POLAR{"PolarContainer", "the polar learns nothing from the live data"};
constexpr ServiceName AIS{"AisInterpreter", "no AIS target is decoded"};

}  // namespace

// Runs as the constructor of the first data member, so the members after it that take the
// settings, units or status instances see loaded values.
DataSide::Settings::Settings() {
    SettingsConfigs::loadBackInstance();
    UnitHandler::instance().loadUnits();
    WindCorrection::instance().load();
}

// Members are built in the order the header declares them, whatever the order here. The service
// tables come before the hub, the log and the link, which receive them with their entries still
// unfilled; the body and the install functions fill them later. The polar's lambda names link_,
// which is built after polar_, so it must not be called before construction is through.
DataSide::DataSide()
    : aisStore_(AisContainer::instance()),
      aisRouting_(AisInterpreter::getInstance(), aisStore_),
      hub_(hubServices_, Statuses::instance()),
      live_(hub_),
      minMax_(live_, UnitHandler::instance()),
      polar_(SpeedToUse::instance(), [this] { return link_.isDemoConnected(); }),
      nmeaLog_(saveLog_, logServices_),
      link_(SocketDispatcher::Road{hub_, parsers_, nmeaLog_, Statuses::instance(),
                                   SettingsConfigs::instance()},
            linkServices_) {
    // The performance calculator reads what the others derive, so it joins last.
    engine_.addListener(std::make_unique<PerformanceCalculator>(polar_, SpeedToUse::instance()));
    // Derived records go out through the hub, so its listeners hear them there. The lambda uses
    // hub_, which is declared before the engine and so outlives it.
    engine_.setPublisher([this](RecordKey key, const std::shared_ptr<BaseSailData>& record) {
        hub_.updateListeners(key, record);
    });
    // The hub and the link each have their own entry for the engine, and both must be set to the
    // same object.
    hubServices_.derivedData = &engine_;
    hubServices_.polar = &polar_;
    linkServices_.derivedData = &engine_;
    linkServices_.ais = &aisRouting_;
    // The slot fixes the tracker's place among the listeners. The subscription is declared after
    // minMax_, so it is destroyed before the tracker it feeds.
    minMaxPlace_ = live_.listen(ParserNotifier::ListenerSlot::MinMaxHandler, minMax_);
}

DataSide::~DataSide() {
    // The link's demo and sockets stop before the hub and the engine go.
    link_.stopDemoConnect();
}

// Like the other install functions, this stores a pointer without taking ownership. The owner
// passes nullptr before the service is destroyed.
void DataSide::installNotifications(INotificationService* service) {
    linkServices_.notifications = service;
}
void DataSide::installStateSaver(IStateSaver* service) {
    linkServices_.stateSaver = service;
}
void DataSide::installConnectionSection(IConnectionSection* service) {
    linkServices_.connectionSection = service;
}
void DataSide::installAlarms(IAlarmService* service) {
    hubServices_.alarms = service;
}
void DataSide::installDataChime(DataChime* service) {
    linkServices_.dataChime = service;
}
void DataSide::installLogUpload(ILogUploadService* service) {
    logServices_.logUpload = service;
}

QStringList DataSide::missingServices() const {
    QStringList missing;
    // The engine counts as installed only when both tables hold it; one null entry is enough to
    // report it.
    const std::pair<bool, ServiceName> all[] = {
        {linkServices_.notifications != nullptr, NOTIFICATIONS},
        {linkServices_.stateSaver != nullptr, STATE_SAVER},
        {linkServices_.connectionSection != nullptr, CONNECTION_SECTION},
        {hubServices_.alarms != nullptr, ALARMS},
        {linkServices_.dataChime != nullptr, DATA_CHIME},
        {logServices_.logUpload != nullptr, LOG_UPLOAD},
        {hubServices_.derivedData != nullptr && linkServices_.derivedData != nullptr, ENGINE},
        {hubServices_.polar != nullptr, POLAR},
        {linkServices_.ais != nullptr, AIS},
    };
    for (const auto& [installed, service] : all)
        if (!installed) missing << QString::fromLatin1(service.name);
    return missing;
}

void DataSide::checkServices() const {
    // Holds the same nine services in the same order as the table in missingServices(). A service
    // added only there would be listed as missing but never logged.
    const ServiceName all[] = {NOTIFICATIONS, STATE_SAVER, CONNECTION_SECTION,
                               ALARMS,        DATA_CHIME,  LOG_UPLOAD,
                               ENGINE,        POLAR,       AIS};
    const QStringList missing = missingServices();
    for (const ServiceName& s : all) {
        if (!missing.contains(QString::fromLatin1(s.name))) continue;
        logMissingService(QString::fromLatin1(s.name), QString::fromLatin1(s.without));
    }
}

// Static, so that other parts can report in the same form. For the alarms the line reads "service
// not installed: AlarmHandler (no alarm watches the live data)".
void DataSide::logMissingService(const QString& name, const QString& without) {
    SystemLogger::Error(QStringLiteral("service not installed: %1 (%2)").arg(name, without));
}

void DataSide::connectTcp(const QString& host, quint16 port) {
    SettingsConfigs& settings = SettingsConfigs::instance();
    // connect() takes no arguments and the link was given this settings instance, so type, host
    // and port are set before the call.
    settings.setConnectionType(SettingsConfigs::TCP);
    settings.setHost(host);
    settings.setPort(port);
    link_.connect();
}

void DataSide::loadPolar() {
    polar_.load();
}

}  // namespace ulvar
