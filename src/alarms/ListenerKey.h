#pragma once

#include "core/RecordKey.h"
#include "core/StepRules.h"
#include "core/Unit.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ulvar {

class FieldTable;
class UnitHandler;
struct FieldDescriptor;

// One thing an alarm may watch: a field of one record (or a value a special
// alarm computes itself), with the unit object all its conversions, unit words,
// ranges and step rules come from, the spoken lead text and the sound effects
// of its messages. It follows the user's unit choice: its unit word, step rules
// and range are always those of the current unit.
class ListenerKey {
  public:
    struct Options {
        // The record class whose records carry the value, or, for a quantity
        // no record carries, the key text ("connection", "ais").
        std::optional<RecordKey> klass;
        QString keyText;
        QString parameter;
        QString alarmText;
        QString incFx;
        QString decFx;
        QString sfx;
        bool isShift = false;
        // A unit object that replaces the field's own.
        std::shared_ptr<Unit> unit;
        // A step-rule text that replaces the unit kind's; it fills the high
        // level only.
        std::optional<QString> explicitThreshold;
    };

    // The catalogue name (the registry files and exports alarms by it).
    ListenerKey(QString name, Options options);

    const QString& name() const { return name_; }
    // The record key alarms of this key are filed and fed under.
    const QString& key() const { return key_; }
    const QString& parameter() const { return parameter_; }
    const QString& alarmText() const { return alarmText_; }
    // The spoken unit word of the current unit; empty for a key without a unit.
    const QString& unit() const { return unit_; }
    std::int32_t possibleMin() const { return possibleMin_; }
    std::int32_t possibleMax() const { return possibleMax_; }
    const QString& incFx() const { return incFx_; }
    const QString& decFx() const { return decFx_; }
    const QString& sfx() const { return sfx_; }
    const Threshold& threshold() const { return threshold_; }
    // The record class; nullopt for a key given as text.
    std::optional<RecordKey> klass() const { return klass_; }
    const Unit& listenerParameter() const { return *unitObject_; }
    bool isShift() const { return isShift_; }
    // A key object of the same record key and field was made earlier; this
    // one never forwards unit changes.
    bool foundOtherKey() const { return foundOtherKey_; }

    // The step for `actualValue` at `level` (0 low, 1 medium, 2 high); 0.5
    // where no rule matches.
    double getThreshold(double actualValue, std::uint32_t level) const;

    // The watched field of the record class, looked up once; null for a key
    // given as text or a field that is not there.
    const FieldDescriptor* field() const { return field_; }
    const FieldTable* fieldTable() const { return fieldTable_; }

  private:
    friend class ListenerKeys;
    // Reads unit word, step rules and range of the current unit again.
    void refresh();

    QString name_;
    QString key_;
    QString parameter_;
    QString alarmText_;
    QString unit_;
    std::int32_t possibleMin_ = 0;
    std::int32_t possibleMax_ = 0;
    QString incFx_;
    QString decFx_;
    QString sfx_;
    Threshold threshold_;
    std::optional<RecordKey> klass_;
    std::shared_ptr<Unit> unitObject_;
    bool isShift_ = false;
    std::optional<QString> explicitThreshold_;
    bool foundOtherKey_ = false;
    const FieldDescriptor* field_ = nullptr;
    const FieldTable* fieldTable_ = nullptr;
};

// The fixed catalogue of the fourteen alarmable keys, made together and kept
// for the registry's lifetime. On every unit change each key refreshes; a key
// whose own unit kind changed then asks the registry to convert the alarms of
// its record key.
class ListenerKeys {
  public:
    static inline const QString WATER_DEPTH = QStringLiteral("waterdepth_waterDepthWithOffset");
    static inline const QString TRUE_WIND_SPEED = QStringLiteral("windsmoothtrue_windSpeedExpAvg");
    static inline const QString APPARENT_WIND_ANGLE = QStringLiteral("apparentwind_windAngle");
    static inline const QString SOG = QStringLiteral("positionandspeed_sog");
    static inline const QString STW = QStringLiteral("vhw_waterSpeed");
    static inline const QString WATER_TEMPERATURE = QStringLiteral("mtw_temperature");
    static inline const QString CROSS_TRACK = QStringLiteral("xte_xteMagnitude");
    static inline const QString CONNECTION = QStringLiteral("connection_con_sys");
    static inline const QString WIND_SHIFT = QStringLiteral("mwd_windDirection_shift");
    static inline const QString ANCHOR = QStringLiteral("anchor");
    static inline const QString AIS = QStringLiteral("ais");
    static inline const QString WAYPOINT_DISTANCE = QStringLiteral("bwc_waypointDistance");
    static inline const QString OFF_COURSE = QStringLiteral("offcourse_offCourse");
    static inline const QString PERFORMANCE = QStringLiteral("performance_performance");

    // Called with a key's record key and the changed unit kind.
    using UnitChangeForwarder = std::function<void(const QString& key, UnitKind kind)>;

    ListenerKeys(UnitHandler& units, UnitChangeForwarder forward);
    ~ListenerKeys();
    ListenerKeys(const ListenerKeys&) = delete;
    ListenerKeys& operator=(const ListenerKeys&) = delete;

    // The entry of a catalogue name; null for a name that is not in it.
    const ListenerKey* find(const QString& name) const;
    // The fourteen entries in catalogue order.
    const std::vector<std::unique_ptr<ListenerKey>>& all() const { return keys_; }

    // What a change of the user's unit of `kind` does: every key refreshes,
    // and the keys of that kind ask for their alarms to be converted.
    void unitChanged(UnitKind kind);

  private:
    void add(const QString& name, ListenerKey::Options options);

    UnitHandler& units_;
    UnitChangeForwarder forward_;
    std::vector<std::unique_ptr<ListenerKey>> keys_;
    // The record key joined with the field of every key made so far.
    QStringList unitChangedListeners_;
};

}  // namespace ulvar
