/*
 * Builds four kinds of alarm from their definition elements, feeds them readings and decides when
 * each has something to say. The create functions return null when the registry already holds such
 * an alarm or the watched key is unknown. The three limit alarms work in setActualValue: they
 * store a distance or an angle, compare it with the value last spoken and bring the alert list up
 * to date. Drift and wind shift are measured from a reference that enabling or a reset takes from
 * the live data. The connection alarm only stamps its readings there and does its test in
 * checkAlert.
 */
#include "alarms/SpecialAlarms.h"

#include "alarms/AlarmHandler.h"
#include "alarms/AlarmNumbers.h"
#include "alarms/ListenerKey.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "core/SentenceRecords.h"
#include "core/UnitHandler.h"
#include "hub/LiveData.h"

#include <algorithm>
#include <cmath>

namespace ulvar {

namespace {

QString boolText(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

const QString UUID = QStringLiteral("uuid");
const QString LISTENER_KEY = QStringLiteral("listenerKey");
const QString TEXT_LABEL = QStringLiteral("textLabel");

// Null means the definition cannot be used and has been logged with its uuid and label; the create
// functions pass the null on, so no alarm is built from it.
const ListenerKey* keyOrWarn(const AlarmElement& props, AlarmHandler& registry,
                             const QString& name) {
    const ListenerKey* key = registry.listenerKeys().find(name);
    if (!key)
        SystemLogger::Warn(QStringLiteral("alarms: definition %1 (\"%2\") watches \"%3\", which "
                                          "is no alarmable key; skipped")
                               .arg(props.child(UUID), props.child(TEXT_LABEL), name));
    return key;
}

// The children every kind writes after its limits.
void addCommon(AlarmElement& e, const Alarm& a, const QString& severity, double steps,
               bool enabled) {
    e.add(TEXT_LABEL, a.textLabel());
    e.add(QStringLiteral("severity"), severity);
    e.add(QStringLiteral("sliderStep"), shortestDecimal(steps));
    e.add(QStringLiteral("enabled"), boolText(enabled));
    e.add(QStringLiteral("speechEnabled"), boolText(a.speechEnabled()));
    e.add(QStringLiteral("alertEnabled"), boolText(a.alertEnabled()));
}

}  // namespace

void addSpecialAlarmKinds(AlarmHandler& registry, const SpecialAlarmSources& sources) {
    // The factories copy these addresses instead of referring to the sources struct, which may be
    // a temporary that is gone when this call returns.
    ICpaSource* cpa = &sources.cpa;
    IConnectionState* connection = &sources.connection;
    const UnitHandler* units = &sources.units;
    registry.addKind(AisAlarm::ELEMENT, [cpa, units](const AlarmElement& e, AlarmHandler& r) {
        return std::unique_ptr<Alarm>(AisAlarm::create(e, r, *cpa, *units));
    });
    registry.addKind(AnchorAlarm::ELEMENT, [](const AlarmElement& e, AlarmHandler& r) {
        return std::unique_ptr<Alarm>(AnchorAlarm::create(e, r));
    });
    registry.addKind(ShiftAlarm::ELEMENT, [](const AlarmElement& e, AlarmHandler& r) {
        return std::unique_ptr<Alarm>(ShiftAlarm::create(e, r));
    });
    registry.addKind(SystemAlarm::ELEMENT, [connection](const AlarmElement& e, AlarmHandler& r) {
        return std::unique_ptr<Alarm>(SystemAlarm::create(e, r, *connection));
    });
}

// ---------------------------------------------------------------- AIS

AisAlarm::AisAlarm(AlarmHandler& registry, ICpaSource& source, const UnitHandler& units)
    : LimitAlarm(registry, LOW), source_(source), units_(units) {
    // The limit tests never refuse it for validity; the lists wait for a value.
    isValid_ = true;
    // The callback holds this object's address. The subscription is the last member declared, so
    // it is destroyed first and no report can reach a half-destroyed alarm.
    subscription_ = source_.onMinCpaChanged([this] { cpaChanged(); });
}

std::unique_ptr<AisAlarm> AisAlarm::create(const AlarmElement& props, AlarmHandler& registry,
                                           ICpaSource& source, const UnitHandler& units) {
    auto alarm = std::make_unique<AisAlarm>(registry, source, units);
    if (registry.hasAlarm(props.child(TEXT_LABEL), QStringLiteral("ais"), LOW, AlarmKind::Ais))
        return nullptr;
    // The key is fixed, not read from the definition, which is why toXML writes no listener key.
    const ListenerKey* key = keyOrWarn(props, registry, ListenerKeys::AIS);
    if (!key) return nullptr;
    alarm->setListenerKey(key);
    // The coupling of the own limits lifts the info limit to the alert limit.
    alarm->takeUnplacedDefinition(props, -1);
    return alarm;
}

// A call without a number passes NaN and asks about the alarm's own state, which is no alert while
// no target approaches, whatever the limit. A real number goes to the limit test even without a
// target.
bool AisAlarm::isInAlert(double valueToCheck) const {
    if (std::isnan(valueToCheck) && !hasTarget_) return false;
    return LimitAlarm::isInAlert(valueToCheck);
}

void AisAlarm::cpaChanged() {
    const std::optional<double> cpa = source_.minCpa();
    // Set before setActualValue, so that whoever handles its events already sees whether a target
    // exists.
    hasTarget_ = cpa.has_value();
    // Only a missing CPA becomes 1000 NM. A CPA of 0 is a value like others and stays 0.
    distance_.setValue(cpa.value_or(NO_TARGET_NM));
    setAlarmUnitValue(distance_);
    // In the user's unit but not rounded: a CPA of a few metres must not
    // read as a collision, nor a collision as nothing.
    setActualValue(distance_.getPureData() * units_.distance());
}

void AisAlarm::setActualValue(double v) {
    // A repeated report with an unchanged value does nothing, neither speech nor list update. The
    // first report always passes, even if it equals the initial value, and so does NaN, which
    // never equals itself.
    if (hasValue_ && v == actualValue_) return;
    if (!hasValue_) {
        // Set before the event is sent, because isValid returns this flag and listeners may ask
        // for it at once.
        hasValue_ = true;
        sendEvent(IS_VALID_CHANGED);
    }
    actualValue_ = v;
    sendEvent(ACTUAL_VALUE_CHANGED);
    bool say = false;
    if (enabled_) {
        lastThreshold_ = stepAt(v);
        // Speaks only inside the alert zone and after a full step since the last spoken value.
        // With 2.0 last said and a step of 0.5, 1.6 stays silent and 1.5 is spoken. NaN fails the
        // comparisons, so it has its own test.
        say = (std::fabs(v - lastSaidValue_) >= lastThreshold_ && isInAlert(v)) || std::isnan(v);
    }
    if (say) addAlarmToSpeechAndHistory();
    // Runs for a disabled alarm too, so the list is re-evaluated on each changed value.
    addRemoveFromAlertContainer();
}

AlarmElement AisAlarm::toXML() const {
    AlarmElement e(ELEMENT);
    e.add(UUID, xmlUUID_);
    // The info limit is not written, since loading derives it from this one.
    e.add(QStringLiteral("initAlertLimit"), shortestDecimal(actualAlertLimit_));
    addCommon(e, *this, mapSeverityToXML(), steps_, enabled_);
    e.add(QStringLiteral("thresholdLevel"), mapThresholdLevelToXML());
    return e;
}

// ---------------------------------------------------------------- anchor

AnchorAlarm::AnchorAlarm(AlarmHandler& registry) : LimitAlarm(registry, HIGH) {}

std::unique_ptr<AnchorAlarm> AnchorAlarm::create(const AlarmElement& props,
                                                 AlarmHandler& registry) {
    auto alarm = std::make_unique<AnchorAlarm>(registry);
    const ListenerKey* key = keyOrWarn(props, registry, props.child(LISTENER_KEY));
    if (!key) return nullptr;
    // The key has to be resolved first, because the duplicate test compares its key() and not the
    // name in the definition.
    if (registry.hasAlarm(props.child(TEXT_LABEL), key->key(), HIGH, AlarmKind::Anchor))
        return nullptr;
    alarm->setListenerKey(key);
    alarm->takeUnplacedDefinition(props);
    return alarm;
}

// Returns null unless the record is fresh, really is an Rmc and has finite coordinates. Without
// the last test a NaN position could become the anchor point and turn every later distance into
// NaN. The pointer refers to the live record, so callers use it at once and do not keep it.
const Rmc* AnchorAlarm::freshFix() const {
    const LiveData& live = registry_.liveData();
    if (live.freshness(RecordKey::rmc) != Freshness::Fresh) return nullptr;
    const auto* rmc = dynamic_cast<const Rmc*>(&live.record(RecordKey::rmc));
    if (!rmc || !std::isfinite(rmc->lat) || !std::isfinite(rmc->lon)) return nullptr;
    return rmc;
}

// On failure the old anchor point and locked_ stay as they were; a caller that wants the next fix
// to lock must clear locked_ itself.
bool AnchorAlarm::lock() {
    const Rmc* fix = freshFix();
    if (!fix) return false;
    startCoordinate_ = Coordinate(fix->lat, fix->lon);
    locked_ = true;
    return true;
}

void AnchorAlarm::resetLockedValue() {
    // Without a fix the next one locks: the drift is never measured from an
    // old or a made-up point.
    if (!lock()) {
        locked_ = false;
        return;
    }
    // The argument is ignored. The call runs the normal evaluation against the point just locked,
    // which gives a drift of 0.
    setActualValue(0);
}

void AnchorAlarm::computeDistance(const Rmc& fix) {
    const double nm = CoordinateSystemUtils::distanceBetweenTwoPointsInNMI(
        startCoordinate_, Coordinate(fix.lat, fix.lon));
    // One decimal is kept: with metres as the unit, 0.02 NM is 37.04 and is stored as 37.0. The
    // rounded figure is also what the limit and step tests see.
    actualValue_ = roundToDecimals(listenerKey_->listenerParameter().convertNumber(nm), 1);
    sendEvent(ACTUAL_VALUE_CHANGED);
}

void AnchorAlarm::setActualValue(double) {
    // A disabled alarm shows 0 and leaves its validity, anchor point and alert list entry alone.
    if (!enabled_) {
        actualValue_ = 0;
        sendEvent(ACTUAL_VALUE_CHANGED);
        return;
    }
    const Rmc* fix = freshFix();
    if (!fix) {
        // The last distance is kept when the fix is lost. The flag is switched only on a change,
        // so setIsValid is not called again for every reading without a fix.
        if (isValid_) setIsValid(false);
        addRemoveFromAlertContainer();
        return;
    }
    if (!isValid_) setIsValid(true);
    // Reached with no anchor point when locking failed at enabling or reset. This fix becomes the
    // point, so the first drift is 0.
    if (!locked_) lock();
    computeDistance(*fix);
    const double d = actualValue_;
    lastThreshold_ = stepAt(d);
    // Needs both a full step since the last spoken drift and a place in the info or alert zone; a
    // boat swinging within one step is not reported again.
    const bool say =
        (std::fabs(d - lastSaidValue_) >= lastThreshold_ && (isInInfo(d) || isInAlert(d))) ||
        std::isnan(d);
    if (say) addAlarmToSpeechAndHistory();
    addRemoveFromAlertContainer();
}

void AnchorAlarm::setEnabled(bool on) {
    // Has to come first: setActualValue below takes its disabled branch while this is false.
    enabled_ = on;
    if (on) {
        registry_.addActiveAlarm(toString());
        // The boat's position now is the new anchor point.
        if (lock())
            setActualValue(0);
        else
            locked_ = false;
    } else {
        registry_.removeActiveAlarm(toString());
    }
    settingsChanged();
    sendEvent(ALARM_ENABLE_CHANGED);
    addRemoveFromAlertContainer();
}

AlarmElement AnchorAlarm::toXML() const {
    return limitElement(ELEMENT);
}

// ---------------------------------------------------------------- wind shift

ShiftAlarm::ShiftAlarm(AlarmHandler& registry) : LimitAlarm(registry, HIGH) {}

std::unique_ptr<ShiftAlarm> ShiftAlarm::create(const AlarmElement& props, AlarmHandler& registry) {
    const QString keyName = props.child(LISTENER_KEY);
    // The duplicate test uses the key name up to its first underscore, so "mwd_a" and "mwd_b"
    // would both count as "mwd". A name without an underscore is used whole.
    if (registry.hasAlarm(props.child(TEXT_LABEL), keyName.section(u'_', 0, 0), HIGH,
                          AlarmKind::Shift))
        return nullptr;
    const ListenerKey* key = keyOrWarn(props, registry, keyName);
    if (!key) return nullptr;
    auto alarm = std::make_unique<ShiftAlarm>(registry);
    alarm->setListenerKey(key);
    alarm->takeUnplacedDefinition(props);
    return alarm;
}

// Takes the current wind direction as the new reference. If the record is missing, invalid or of
// another type, the old reference and the last spoken value stay untouched.
void ShiftAlarm::resetLockedValue() {
    const LiveData& live = registry_.liveData();
    if (!listenerKey_ || !listenerKey_->klass()) return;
    const BaseSailData& record = live.record(*listenerKey_->klass());
    if (!record.isValid()) return;
    const auto* mwd = dynamic_cast<const Mwd*>(&record);
    if (!mwd || !mwd->windDirection->isValidValue()) return;
    startValue_ = mwd->windDirection->value();
    // The turn starts again from zero, so the next step is counted from there and not from a shift
    // spoken against the old reference.
    lastSaidValue_ = 0;
    recomputeShift();
}

void ShiftAlarm::recomputeShift() {
    // Either value is NaN until it has first been set; the previous shift then stays.
    if (std::isnan(gotValue_) || std::isnan(startValue_)) return;
    double d = std::fabs(startValue_ - gotValue_);
    // Takes the shorter way round: from 350 to 10 the difference is 340, which becomes 20. Exactly
    // 180 stays. This relies on both directions lying within 0 to 360.
    if (d > 180) d = 360 - d;
    actualValue_ = roundToDecimals(d, 1);
    addRemoveFromAlertContainer();
    sendEvent(ACTUAL_VALUE_CHANGED);
}

void ShiftAlarm::setActualValue(double v) {
    if (!isValid_) setIsValid(true);
    if (std::isnan(startValue_)) resetLockedValue();
    // Without a record to read it from, the first direction fed becomes the
    // reference.
    if (std::isnan(startValue_)) startValue_ = v;
    gotValue_ = v;
    recomputeShift();
    // The shift and the alert list are already up to date through recomputeShift; a disabled alarm
    // stops here, before any speech.
    if (!enabled_) return;
    const double shift = actualValue_;
    lastThreshold_ = stepAt(shift);
    const bool say = (std::fabs(shift - lastSaidValue_) >= lastThreshold_ &&
                      (isInInfo(shift) || isInAlert(shift))) ||
                     std::isnan(shift);
    if (say) addAlarmToSpeechAndHistory();
}

void ShiftAlarm::setEnabled(bool on) {
    enabled_ = on;
    if (on) {
        registry_.addActiveAlarm(toString());
        resetLockedValue();
        // Still needed when resetLockedValue found no usable wind and returned early: the shift is
        // then measured against the reference kept from before.
        recomputeShift();
    } else {
        registry_.removeActiveAlarm(toString());
    }
    settingsChanged();
    sendEvent(ALARM_ENABLE_CHANGED);
    addRemoveFromAlertContainer();
}

// Moves the reference into the new unit along with what the base class converts, so that later
// readings in that unit are compared with a matching figure. It is rounded to a whole number, and
// an unset reference stays NaN.
void ShiftAlarm::unitChanged(UnitKind kind) {
    LimitAlarm::unitChanged(kind);
    if (listenerKey_ && listenerKey_->listenerParameter().isKindOf(kind) &&
        !std::isnan(startValue_))
        startValue_ =
            roundHalfUp(listenerKey_->listenerParameter().convertFromOldToNew(startValue_));
}

AlarmElement ShiftAlarm::toXML() const {
    return limitElement(ELEMENT);
}

// ---------------------------------------------------------------- connection

SystemAlarm::SystemAlarm(AlarmHandler& registry, int type, IConnectionState& connection)
    : Alarm(registry, type), connection_(connection) {}

std::unique_ptr<SystemAlarm> SystemAlarm::create(const AlarmElement& props, AlarmHandler& registry,
                                                 IConnectionState& connection) {
    // Anything but "connection", a missing element included, makes a key validation alarm.
    const int type =
        props.child(QStringLiteral("type")) == u"connection" ? CONNECTION : KEY_VALIDATION;
    const QString label = props.child(TEXT_LABEL);
    const QString keyName = props.child(LISTENER_KEY);
    if (registry.hasAlarm(label, keyName.section(u'_', 0, 0), type, AlarmKind::System))
        return nullptr;
    const ListenerKey* key = keyOrWarn(props, registry, keyName);
    if (!key) return nullptr;
    auto alarm = std::make_unique<SystemAlarm>(registry, type, connection);
    alarm->setListenerKey(key);
    const double threshold = props.number(QStringLiteral("threshold"));
    alarm->setActualInfoLimit(threshold);
    alarm->setTextLabel(label);
    // Limited before the cast, since converting a double beyond the range of int is undefined. A
    // threshold of 3e9 ms becomes 2000000000, which still fits, and -5 becomes 0.
    alarm->setThreshold(static_cast<int>(std::clamp(threshold, 0.0, 2.0e9)));
    alarm->setMin(key->possibleMin());
    alarm->setMax(key->possibleMax());
    alarm->setSteps(props.number(QStringLiteral("sliderStep")));
    alarm->setEnabled(props.isTrue(QStringLiteral("enabled")));
    alarm->setXmlUUID(props.child(UUID));
    return alarm;
}

// The two types exclude each other: key validation reports only while connected, so a lost link is
// left to the connection type. The limit itself is not enough: with a threshold of 10000 and a
// last value at 50000, data time 60000 is quiet and 60001 reports.
bool SystemAlarm::condition() const {
    const bool connected = connection_.linkUp() || connection_.demoRunning();
    if (alarmType_ == CONNECTION) return !connected;
    const double dataTime = registry_.liveData().dataTime();
    // NaN compares false: no data time, no report.
    return connected && dataTime - lastTimestamp_ > threshold_;
}

void SystemAlarm::setActualValue(double value) {
    actualValue_ = value;
    // Stamped with the data time, not the system clock, because condition() subtracts it from the
    // data time.
    lastTimestamp_ = registry_.liveData().dataTime();
}

// The time of the last message is not set here but when Speech composes it. The comparison is
// strict: after a message at 100000, a check at 115000 is quiet and one at 120000 speaks.
void SystemAlarm::checkAlert() {
    if (condition() && enabled_ &&
        static_cast<double>(Clock::now()) - lastSaidTime_ > static_cast<double>(REPEATE_INT))
        addAlarmToSpeechAndHistory();
}

AlarmElement SystemAlarm::toXML() const {
    AlarmElement e(ELEMENT);
    e.add(UUID, xmlUUID_);
    e.add(LISTENER_KEY, listenerKey_ ? listenerKey_->name() : QString());
    e.add(QStringLiteral("type"), alarmType_ == CONNECTION ? QStringLiteral("connection")
                                                           : QStringLiteral("key_validation"));
    // The severity is a constant here; create reads none back.
    addCommon(e, *this, QStringLiteral("info"), steps_, enabled_);
    e.add(QStringLiteral("threshold"), QString::number(threshold_));
    return e;
}

}  // namespace ulvar
