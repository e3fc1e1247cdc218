#pragma once

#include "alarms/Alarm.h"
#include "alarms/AlarmDefinitions.h"
#include "alarms/ListenerKey.h"
#include "base/EventDispatcher.h"
#include "base/Timer.h"
#include "core/RecordKey.h"
#include "hub/HubServices.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ulvar {

class IAlarmSpeech;
class LiveData;
class Statuses;
class UnitHandler;

// The registry of all alarms. It builds them from the shipped definitions file
// merged with the user's saved copy, files them by record key and run-time
// identity in file order, links the low and high alarm of one key as
// siblings, feeds them every record the hub stores, and keeps the lists of
// alarms in alert, in info and switched on. Four repeating timers queue alert
// repeats and info reminders, check the connection alarms and report alarms
// that lost their data.
//
// The saved copy is written atomically (a temporary file in the same folder,
// then renamed over it): one second after a limit, level or switch changed,
// at once after a unit change, when the app goes to the background
// (exportAlarms) and when the registry ends with a change not yet written.
// It names the unit choices its limits are written in ("units"); limits
// written under another choice than the stored one are carried into it at the
// import as a unit change would carry them. A copy without the names is read
// in the stored choices.
class AlarmHandler final : public EventDispatcher, public IAlarmService {
  public:
    static constexpr std::int64_t TIMER_DELAY = 5000;
    static constexpr std::int64_t ALERT_TIMER_DELAY = 500;
    static constexpr std::int64_t ALERT_REPEAT_OFFSET = 3000;
    static constexpr std::int64_t INFO_TIMER_DELAY = 5000;
    static constexpr std::int64_t INFO_REPEAT_OFFSET = 300000;
    static constexpr std::int64_t NODATA_TIMER_DELAY = 10000;
    // How long a changed limit, level or switch waits before it is written.
    static constexpr std::int64_t SAVE_DELAY = 1000;
    // The data-validity reports of one spell of missing data.
    static constexpr std::uint32_t NODATA_REPORTS = 3;

    static inline const QString ACTIVE_ALARM_COUNTER_CHANGED =
        QStringLiteral("activeAlarmCounterChanged");
    // The shipped copy in the app folder, the saved one in the storage folder.
    static inline const QString FILE_NAME = QStringLiteral("configs/alarms.xml");
    // A saved copy that could not be read is moved aside under this name.
    static inline const QString BAD_FILE_NAME = QStringLiteral("configs/alarms.xml.bad");
    static inline const QString DISALERT = QStringLiteral("disalert");
    // The saved copy's element of the unit choices its limits are written in.
    static inline const QString UNITS = QStringLiteral("units");

    // Builds an alarm of one kind from its element; null when refused.
    using KindFactory =
        std::function<std::unique_ptr<Alarm>(const AlarmElement& element, AlarmHandler& registry)>;

    // `live` is the aggregate the alarms read, `units` the unit choice the
    // alarmable keys follow, `statuses` tells whether a data source runs and
    // `speech` says what the alarms say. The timers start here.
    AlarmHandler(const LiveData& live, UnitHandler& units, const Statuses& statuses,
                 IAlarmSpeech& speech);
    ~AlarmHandler() override;
    AlarmHandler(const AlarmHandler&) = delete;
    AlarmHandler& operator=(const AlarmHandler&) = delete;

    // Puts the speech queue in place of the one given at construction.
    void installSpeech(IAlarmSpeech& speech) { speech_ = &speech; }
    // A kind the import builds from elements of that name ("LimitAlarm" is
    // built in).
    void addKind(const QString& elementName, KindFactory factory);

    // Builds every alarm: the shipped definitions with the saved limits,
    // levels and switches merged in by "uuid". Called once.
    void importAlarms();
    // Writes the saved copy now; false when nothing could be written (or the
    // import found no shipped definitions, so there is nothing to save).
    bool exportAlarms();
    // The document exportAlarms writes.
    AlarmDocument exportDocument() const;

    void addAlarm(std::unique_ptr<Alarm> alarm);
    // Refuses a duplicate definition: true when an alarm filed under
    // `recordKey` already has the label, or is of the type and of kind
    // `klass` (that alarm then takes over the label).
    bool hasAlarm(const QString& labelText, const QString& recordKey, int type, AlarmKind klass);

    // The hub's call for every record it stores.
    void sailDataChanged(RecordKey key, BaseSailData& newData) override;
    // Converts and re-places the alarms of a record key after a unit change.
    // Once the change has reached every key, the unit choice is stored and
    // then the saved copy written.
    void unitChangedForKey(const QString& key, UnitKind typeKlass);

    void addAlert(const QString& id);
    void removeAlert(const QString& id);
    void addInfo(const QString& id);
    void removeInfo(const QString& id);
    void addActiveAlarm(const QString& id);
    void removeActiveAlarm(const QString& id);
    bool hasAlert() const { return !alertsContainer_.isEmpty(); }

    // The alarm of a run-time identity; null for an unknown one.
    Alarm* alarm(const QString& id) const { return alarms_.value(id); }
    const QHash<QString, Alarm*>& alarms() const { return alarms_; }
    const QStringList& orderedAlarms() const { return orderedAlarms_; }
    int alarmsSize() const { return alarmsSize_; }
    const QStringList& alertsContainer() const { return alertsContainer_; }
    const QStringList& infoContainer() const { return infoContainer_; }
    int activeAlarmCounter() const { return static_cast<int>(activeAlarmList_.size()); }
    const QString& xmlVersion() const { return xmlVersion_; }
    std::int64_t lastSaidTime() const { return lastSaidTime_; }
    void setLastSaidTime(std::int64_t ms) { lastSaidTime_ = ms; }

    const ListenerKeys& listenerKeys() const { return keys_; }
    const LiveData& liveData() const { return live_; }
    IAlarmSpeech& speech() const { return *speech_; }
    // A TCP or UDP source or the demo runs.
    bool sourceRunning() const;
    // An alarm's limit, level or switch changed: the saved copy is written
    // SAVE_DELAY later.
    void settingsChanged();
    // A change waits to be written.
    bool savePending() const { return savePending_; }

  private:
    void systemTick();
    void alertTick();
    void infoTick();
    void validationTick();
    std::optional<AlarmDocument> readShipped();
    std::optional<AlarmDocument> readSaved();
    void storeConvertedLimits();

    const LiveData& live_;
    UnitHandler& units_;
    const Statuses& statuses_;
    IAlarmSpeech* speech_;
    ListenerKeys keys_;
    QHash<QString, KindFactory> kinds_;

    std::vector<std::unique_ptr<Alarm>> owned_;
    QHash<QString, QStringList> listeners_;
    // The alarms fed by each record key, in file order.
    std::array<std::vector<Alarm*>, RECORD_KEY_COUNT> fed_;
    QHash<QString, Alarm*> alarms_;
    QStringList orderedAlarms_;
    int alarmsSize_ = 0;
    QStringList systemAlarmKeys_;
    QStringList alertsContainer_;
    QStringList infoContainer_;
    QStringList activeAlarmList_;
    QString xmlVersion_;
    std::int64_t lastSaidTime_ = 0;

    bool imported_ = false;
    bool importing_ = false;
    bool savePending_ = false;
    bool limitsConverted_ = false;

    Timer systemTimer_{TIMER_DELAY};
    Timer alertTimer_{ALERT_TIMER_DELAY};
    Timer infoTimer_{INFO_TIMER_DELAY};
    Timer validationTimer_{NODATA_TIMER_DELAY};
    Timer saveTimer_{SAVE_DELAY, 1};
};

}  // namespace ulvar
