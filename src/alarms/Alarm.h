#pragma once

#include "alarms/AlarmDefinitions.h"
#include "alarms/Uuid.h"
#include "base/EventDispatcher.h"
#include "core/Unit.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace ulvar {

class AlarmHandler;
class ListenerKey;

// The alarm kinds. The AIS, anchor and wind-shift alarms are limit alarms of
// their own; the connection alarm is an alarm of its own.
enum class AlarmKind { Limit, Ais, Anchor, Shift, System };

// True when `kind` is `base` or a kind of it.
bool alarmKindDerivesFrom(AlarmKind kind, AlarmKind base);

// What the registry and the speech queue ask of every alarm.
class IAlarm {
  public:
    virtual ~IAlarm() = default;
    // Queues a message of this alarm at its severity.
    virtual void addAlarmToSpeechAndHistory() = 0;
    // The worth-saying test; it refreshes isDecrease() and lastThreshold().
    virtual bool isValidValue() = 0;
    virtual void setActualValue(double value) = 0;
    // The alarm's element of the definitions file.
    virtual AlarmElement toXML() const = 0;
};

// The latest value of one watched quantity, two limits on it and the user's
// settings: whether the alarm is in alert or in its informational zone, and
// whether a changed value is worth saying. Limits and values are in the user's
// current unit of the key's kind. Alarms are made by the registry from the
// definitions file and live for the run; the registry's lists follow them.
class Alarm : public EventDispatcher, public IAlarm {
  public:
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    // Events, without data unless noted.
    static inline const QString ACTUAL_VALUE_CHANGED = QStringLiteral("actualValueChanged");
    static inline const QString INFO_LIMIT_CHANGED_BY_SIBLING =
        QStringLiteral("infoLimitChangedBySibling");
    static inline const QString ALERT_LIMIT_CHANGED_BY_SIBLING =
        QStringLiteral("alertLimitChangedBySibling");
    static inline const QString START_VISUAL_ALERT = QStringLiteral("startVisualAlert");
    static inline const QString STOP_VISUAL_ALERT = QStringLiteral("stopVisualAlert");
    static inline const QString IS_VALID_CHANGED = QStringLiteral("isValidChanged");
    static inline const QString LABEL_CHANGED = QStringLiteral("labelChanged");
    // A UnitChangedEvent carrying the key's unit kind.
    static inline const QString UNIT_CHANGED = QStringLiteral("unit-changed-event");
    static inline const QString ALARM_ENABLE_CHANGED = QStringLiteral("alarmEnableChanged");
    static inline const QString ADD_ALARM_TO_SPEECH_AND_HISTORY =
        QStringLiteral("addAlarmToSpeechAndHistory");

    static constexpr int SEVERITY_INFO = 0;
    static constexpr int SEVERITY_WARNING = 1;
    static constexpr int SEVERITY_CRITICAL = 2;

    explicit Alarm(AlarmHandler& registry, int alarmType = 0);
    ~Alarm() override;

    virtual AlarmKind kind() const = 0;
    bool isKindOf(AlarmKind base) const { return alarmKindDerivesFrom(kind(), base); }

    // --- the operations a kind may change, in their order ---
    // NaN tests the stored value.
    virtual bool isInAlert(double valueToCheck = NaN) const = 0;
    virtual bool isInInfo(double valueToCheck = NaN) const = 0;
    // Stores the value to two decimals and says so ("infoLimitChangedBySibling").
    virtual void setInfoLimitFromSibling(double value);
    // Clamps into [min, max] (while they are numbers), rounds to two decimals,
    // stores, pushes the sibling, re-evaluates the lists.
    virtual void setActualAlertLimit(double value);
    // Stores the switch, enters or leaves the registry's switched-on list,
    // re-evaluates the lists.
    virtual void setEnabled(bool on);
    virtual void setSiblingAlarm(Alarm* sibling);
    // The info limit the slider may show for `value` (base: 0).
    virtual double getPossibleInfoLimit(double value);
    // Converts limits and value after a change of the user's unit of `kind`.
    virtual void unitChanged(UnitKind kind);
    virtual void positionSiblingsAfterUnitChange() {}
    virtual bool isValid() const { return isValid_; }
    virtual void setIsValid(bool valid);
    // Locks a new reference (anchor and wind-shift alarms).
    virtual void resetLockedValue() {}
    // The registry's 5-second check of the connection alarms.
    virtual void checkAlert() {}

    // --- shared operations ---
    void addAlarmToSpeechAndHistory() override;
    // Rounds to two decimals, stores, pushes the sibling, re-evaluates the
    // lists. No clamping: the slider asks getPossibleInfoLimit first.
    void setActualInfoLimit(double value);
    // The sibling's push on the alert limit.
    void setAlertLimitFromSibling(double value);
    // Stamps the start of a clip of one of this alarm's messages.
    void updateLastSystemTimestamp();
    // More than 2000 ms (10000 ms) since a clip of this alarm last started.
    bool validateLastSaid() const;
    bool validateLastSaidPreText() const;
    // Puts the alarm into the registry's alert and info lists or takes it out.
    void addRemoveFromAlertContainer();
    // The run-time identity the registry files the alarm under.
    const QString& toString() const { return uuid_.toString(); }
    // The value rounded down (up) to a multiple of the step (lastThreshold()).
    double getRoundedDownValue();
    double getRoundedUpValue();
    // "low" 0, "medium" 1, "high" 2; any other text changes nothing.
    void setActualThresholdLevelFromXML(const QString& level);
    void setActualThresholdLevelByIndex(std::uint32_t index);
    // "info" 0, "warning" 1, "critical" 2, any other text 0.
    static int mapTextToSeverity(const QString& severityText);

    // --- accessors ---
    int alarmType() const { return alarmType_; }
    void setAlarmType(int type) { alarmType_ = type; }
    int alarmSeverity() const { return alarmSeverity_; }
    void setAlarmSeverity(int severity) { alarmSeverity_ = severity; }
    double min() const { return min_; }
    void setMin(double v) { min_ = v; }
    double max() const { return max_; }
    void setMax(double v) { max_ = v; }
    double steps() const { return steps_; }
    void setSteps(double v) { steps_ = v; }
    double actualInfoLimit() const { return actualInfoLimit_; }
    double actualAlertLimit() const { return actualAlertLimit_; }
    double actualValue() const { return actualValue_; }
    const ListenerKey* listenerKey() const { return listenerKey_; }
    // Also follows the water-depth record's offset for a depth key.
    void setListenerKey(const ListenerKey* key);
    const QString& textLabel() const { return textLabel_; }
    void setTextLabel(const QString& label) { textLabel_ = label; }
    // The label with the depth reference (depth alarms, once a depth came).
    const std::optional<QString>& tempTextLabel() const { return tempTextLabel_; }
    bool speechEnabled() const { return speechEnabled_; }
    void setSpeechEnabled(bool on) { speechEnabled_ = on; }
    bool alertEnabled() const { return alertEnabled_; }
    void setAlertEnabled(bool on);
    bool enabled() const { return enabled_; }
    double lastSaidValue() const { return lastSaidValue_; }
    void setLastSaidValue(double v) { lastSaidValue_ = v; }
    bool isDecrease() const { return isDecrease_; }
    void setIsDecrease(bool v) { isDecrease_ = v; }
    std::int64_t lastSystemTimestamp() const { return lastSystemTimestamp_; }
    double lastTimestamp() const { return lastTimestamp_; }
    Alarm* siblingAlarm() const { return siblingAlarm_; }
    double roundTo() const { return roundTo_; }
    std::uint32_t actualThresholdLevel() const { return actualThresholdLevel_; }
    void setActualThresholdLevel(std::uint32_t level);
    // The unit object that carried the latest value (a plain unit before).
    const Unit& alarmUnitValue() const { return *alarmUnitValue_; }
    void setAlarmUnitValue(const Unit& unit);
    const QString& xmlID() const { return xmlUUID_; }
    void setXmlUUID(const QString& id) { xmlUUID_ = id; }
    // The step at the latest test; computed and kept now when none was.
    double lastThreshold();
    std::uint32_t validSaidCounter() const { return validSaidCounter_; }
    void setValidSaidCounter(std::uint32_t n) { validSaidCounter_ = n; }

    AlarmHandler& registry() const { return registry_; }
    // Whether the aggregate's record of the key is valid (false for a key no
    // record carries).
    bool recordIsValid() const;

  protected:
    virtual void setInfoLimitForSibling() {}
    virtual void setAlertLimitForSibling() {}
    // The sibling gap: 1, or 0.1 when the range is narrower than 4.
    void setRoundTo();
    QString mapSeverityToXML() const;
    QString mapThresholdLevelToXML() const;
    // The key's step at `value` and the alarm's level (0.5 without a key).
    double stepAt(double value) const;
    // After a unit change of `kind`, when the key's unit is of that kind: the
    // key's range, and limits, value (to `valueDecimals`) and, when asked,
    // the last said value in the new unit. False for another kind.
    bool convertToNewUnit(UnitKind kind, int valueDecimals, bool lastSaidToo);
    // "unit-changed-event" with the key's unit kind.
    void sendUnitChanged();
    // Tells the registry that a limit, the level or the switch changed.
    void settingsChanged();
    void sendEvent(const QString& type);

    AlarmHandler& registry_;
    int alarmType_;
    int alarmSeverity_ = SEVERITY_INFO;
    double actualInfoLimit_ = NaN;
    double actualAlertLimit_ = NaN;
    double min_ = NaN;
    double max_ = NaN;
    double actualValue_ = 0;
    double steps_ = NaN;
    const ListenerKey* listenerKey_ = nullptr;
    QString textLabel_;
    std::optional<QString> tempTextLabel_;
    bool speechEnabled_ = true;
    bool alertEnabled_ = true;
    bool enabled_ = true;
    double lastTimestamp_ = 0;
    std::int64_t lastSystemTimestamp_ = 0;
    double lastSaidValue_ = 0;
    QString xmlUUID_;
    bool isDecrease_ = false;
    double lastThreshold_ = NaN;
    Alarm* siblingAlarm_ = nullptr;
    double roundTo_ = NaN;
    bool isValid_ = false;
    std::uint32_t actualThresholdLevel_ = 2;
    std::uint32_t validSaidCounter_ = 0;
    std::shared_ptr<Unit> alarmUnitValue_;

  private:
    void depthReferenceChanged();

    Uuid uuid_;
};

}  // namespace ulvar
