/*
 * Holds what alarms have in common: limits, units, validity, severity and their place in the
 * registry's lists. Most changes to a limit or switch store the value, report it to the registry
 * and then let addRemoveFromAlertContainer() work out the lists anew. Two alarms can be linked as
 * siblings; the setters ending in FromSibling take a pushed limit without simply sending it back.
 * The listener key supplies the record, unit, range and step, and can be absent, so methods that
 * need it check first.
 */
#include "alarms/Alarm.h"

#include "alarms/AlarmHandler.h"
#include "alarms/AlarmNumbers.h"
#include "alarms/AlarmSpeech.h"
#include "alarms/ListenerKey.h"
#include "base/Clock.h"
#include "core/DerivedRecords.h"
#include "core/UnitHandler.h"
#include "hub/LiveData.h"

#include <cmath>

namespace ulvar {

// The hierarchy is one level deep, with Limit above three kinds. It works one way: Anchor derives
// from Limit, Limit not from Anchor.
bool alarmKindDerivesFrom(AlarmKind kind, AlarmKind base) {
    if (kind == base) return true;
    return base == AlarmKind::Limit &&
           (kind == AlarmKind::Ais || kind == AlarmKind::Anchor || kind == AlarmKind::Shift);
}

namespace {

// Clamps into [lo, hi]; a bound that is not a number does not clamp.
double clampInto(double v, double lo, double hi, bool* clamped = nullptr) {
    double out = v;
    if (!std::isnan(lo) && out < lo) out = lo;
    if (!std::isnan(hi) && out > hi) out = hi;
    // Tells whether a bound moved the value. A value that sits exactly on a bound is not clamped.
    if (clamped) *clamped = out != v;
    return out;
}

}  // namespace

// Starts with a plain Unit so that setAlarmUnitValue() can ask for its kind without a null check.
Alarm::Alarm(AlarmHandler& registry, int alarmType)
    : registry_(registry), alarmType_(alarmType), alarmUnitValue_(std::make_shared<Unit>()) {}

Alarm::~Alarm() {
    // The handler added in setListenerKey() captures this alarm, while the dispatcher belongs to
    // WaterDepth and outlives it. Left in place, it would be called on a destroyed object.
    WaterDepth::eventDispatcher().removeEventListenersOf(this);
}

void Alarm::sendEvent(const QString& type) {
    dispatchEventWith(type);
}

void Alarm::settingsChanged() {
    registry_.settingsChanged();
}

// Must not call setInfoLimitForSibling() as setActualInfoLimit() does, or the change would go back
// to where it came from.
void Alarm::setInfoLimitFromSibling(double value) {
    actualInfoLimit_ = roundToDecimals(value, 2);
    settingsChanged();
    sendEvent(INFO_LIMIT_CHANGED_BY_SIBLING);
}

void Alarm::setActualAlertLimit(double value) {
    // Clamped first, then rounded: with a maximum of 10, a value of 12.345 is stored as 10, while
    // 3.456 becomes 3.46.
    actualAlertLimit_ = roundToDecimals(clampInto(value, min_, max_), 2);
    settingsChanged();
    setAlertLimitForSibling();
    addRemoveFromAlertContainer();
}

void Alarm::setActualInfoLimit(double value) {
    actualInfoLimit_ = roundToDecimals(value, 2);
    settingsChanged();
    setInfoLimitForSibling();
    addRemoveFromAlertContainer();
}

// With a maximum of 10, a pushed 12 is stored as 10 and the sibling is told, so that it can
// follow. A value within the range is not sent back, which ends the exchange.
void Alarm::setAlertLimitFromSibling(double value) {
    bool clamped = false;
    const double v = clampInto(value, min_, max_, &clamped);
    actualAlertLimit_ = roundToDecimals(v, 2);
    settingsChanged();
    // A push that hits the end of the range pushes back.
    if (clamped) setAlertLimitForSibling();
    addRemoveFromAlertContainer();
    sendEvent(ALERT_LIMIT_CHANGED_BY_SIBLING);
}

void Alarm::setEnabled(bool on) {
    enabled_ = on;
    if (on)
        registry_.addActiveAlarm(toString());
    else
        registry_.removeActiveAlarm(toString());
    settingsChanged();
    sendEvent(ALARM_ENABLE_CHANGED);
    // Comes after enabled_ is set, since it reads the flag. For an alarm switched off it clears
    // both the alert and the info entry.
    addRemoveFromAlertContainer();
}

void Alarm::setAlertEnabled(bool on) {
    alertEnabled_ = on;
    addRemoveFromAlertContainer();
}

// The sibling is not owned, and the link goes one way: the other alarm needs a call of its own.
void Alarm::setSiblingAlarm(Alarm* sibling) {
    siblingAlarm_ = sibling;
}

double Alarm::getPossibleInfoLimit(double) {
    return 0;
}

// Returns false and changes nothing if there is no key or its unit is not of this kind. It
// converts the stored numbers in place, so it must run once per unit change; a second run would
// convert them again.
bool Alarm::convertToNewUnit(UnitKind kind, int valueDecimals, bool lastSaidToo) {
    if (!listenerKey_ || !listenerKey_->listenerParameter().isKindOf(kind)) return false;
    const Unit& unit = listenerKey_->listenerParameter();
    // The range comes first because setRoundTo() works from it.
    min_ = listenerKey_->possibleMin();
    max_ = listenerKey_->possibleMax();
    setRoundTo();
    // Limits go to the slider's step, not to whole numbers, so a limit of
    // tenths survives a round trip through another unit.
    actualAlertLimit_ = roundToSliderStep(unit.convertFromOldToNew(actualAlertLimit_), steps_);
    actualValue_ = roundToDecimals(unit.convertFromOldToNew(actualValue_), valueDecimals);
    actualInfoLimit_ = roundToSliderStep(unit.convertFromOldToNew(actualInfoLimit_), steps_);
    if (lastSaidToo)
        lastSaidValue_ = roundToSliderStep(unit.convertFromOldToNew(lastSaidValue_), steps_);
    return true;
}

void Alarm::sendUnitChanged() {
    if (!listenerKey_) return;
    UnitChangedEvent event(listenerKey_->listenerParameter().kind());
    dispatchEvent(event);
}

void Alarm::unitChanged(UnitKind kind) {
    // Announced only after the conversion, so listeners find limits and value in the new unit. The
    // value is rounded to whole numbers here.
    if (convertToNewUnit(kind, 0, false)) sendUnitChanged();
}

void Alarm::setIsValid(bool valid) {
    isValid_ = valid;
    // A valid reading starts the count afresh; an invalid one leaves it as it is.
    if (valid) validSaidCounter_ = 0;
    if (!isKindOf(AlarmKind::System)) sendEvent(IS_VALID_CHANGED);
}

void Alarm::addAlarmToSpeechAndHistory() {
    registry_.speech().addText(*this, alarmSeverity_);
    sendEvent(ADD_ALARM_TO_SPEECH_AND_HISTORY);
}

void Alarm::updateLastSystemTimestamp() {
    lastSystemTimestamp_ = Clock::now();
}

// True only after more than 2000 since the last timestamp; exactly 2000 is too early.
bool Alarm::validateLastSaid() const {
    return Clock::now() - lastSystemTimestamp_ > 2000;
}

// Same timestamp, longer wait: at 5000 validateLastSaid() already agrees, this one not yet.
bool Alarm::validateLastSaidPreText() const {
    return Clock::now() - lastSystemTimestamp_ > 10000;
}

// Safe to repeat: the lists are worked out from the current state, not from what changed. The
// start or stop event goes out on each call, so listeners must cope with repeats. System alarms
// are never listed.
void Alarm::addRemoveFromAlertContainer() {
    if (isKindOf(AlarmKind::System)) return;
    const QString& id = toString();
    const bool on = enabled_ && isValid();
    if (on && isInAlert()) {
        registry_.addAlert(id);
        sendEvent(START_VISUAL_ALERT);
    } else {
        registry_.removeAlert(id);
        sendEvent(STOP_VISUAL_ALERT);
    }
    // Independent of the alert above, so an alarm can be in both lists. AIS alarms never enter the
    // info list.
    if (on && isInInfo() && !isKindOf(AlarmKind::Ais))
        registry_.addInfo(id);
    else
        registry_.removeInfo(id);
}

double Alarm::stepAt(double value) const {
    return listenerKey_ ? listenerKey_->getThreshold(value, actualThresholdLevel_) : 0.5;
}

// The step is fetched on first use and kept while lastThreshold_ is a number, so rounding down and
// up share one step even if the value moves on. Setting it to NaN makes the next call fetch it
// again.
double Alarm::lastThreshold() {
    if (std::isnan(lastThreshold_)) lastThreshold_ = stepAt(actualValue_);
    return lastThreshold_;
}

double Alarm::getRoundedDownValue() {
    return roundDownToStep(actualValue_, lastThreshold());
}

double Alarm::getRoundedUpValue() {
    return roundUpToStep(actualValue_, lastThreshold());
}

void Alarm::setRoundTo() {
    // A range of 0 to 3 gets tenths, 0 to 4 already whole numbers. With a NaN bound the comparison
    // fails and gives 1.
    roundTo_ = max_ - min_ < 4 ? 0.1 : 1;
}

void Alarm::setActualThresholdLevel(std::uint32_t level) {
    actualThresholdLevel_ = level;
    settingsChanged();
}

// An unknown text keeps the current level and reports no change of settings.
void Alarm::setActualThresholdLevelFromXML(const QString& level) {
    if (level == u"low")
        setActualThresholdLevel(0);
    else if (level == u"medium")
        setActualThresholdLevel(1);
    else if (level == u"high")
        setActualThresholdLevel(2);
}

void Alarm::setActualThresholdLevelByIndex(std::uint32_t index) {
    setActualThresholdLevel(index);
}

// Any other text, an empty one included, counts as info.
int Alarm::mapTextToSeverity(const QString& severityText) {
    if (severityText == u"warning") return SEVERITY_WARNING;
    if (severityText == u"critical") return SEVERITY_CRITICAL;
    return SEVERITY_INFO;
}

QString Alarm::mapSeverityToXML() const {
    switch (alarmSeverity_) {
        case SEVERITY_INFO:
            return QStringLiteral("info");
        case SEVERITY_WARNING:
            return QStringLiteral("warning");
        case SEVERITY_CRITICAL:
            return QStringLiteral("critical");
        default:
            return {};
    }
}

QString Alarm::mapThresholdLevelToXML() const {
    switch (actualThresholdLevel_) {
        case 0:
            return QStringLiteral("low");
        case 1:
            return QStringLiteral("medium");
        case 2:
            return QStringLiteral("high");
        default:
            return {};
    }
}

// Within one kind the existing object is overwritten, so everyone who shares the pointer sees the
// new value. Another kind needs a clone, as assignment cannot change an object's type.
void Alarm::setAlarmUnitValue(const Unit& unit) {
    // A copy of the value that came, not the record's own object, which the
    // next record of the key may overwrite.
    if (alarmUnitValue_->kind() != unit.kind())
        alarmUnitValue_ = unit.clone();
    else
        *alarmUnitValue_ = unit;
}

bool Alarm::recordIsValid() const {
    // Without a key, or with one that names no record, there is nothing to ask, and the answer is
    // no.
    if (!listenerKey_ || !listenerKey_->klass()) return false;
    return registry_.liveData().record(*listenerKey_->klass()).isValid();
}

void Alarm::setListenerKey(const ListenerKey* key) {
    // Removing first keeps a repeated call from registering twice, and ends the listening when the
    // new key is null or names another record.
    WaterDepth::eventDispatcher().removeEventListenersOf(this);
    listenerKey_ = key;
    if (key && key->klass() == RecordKey::waterdepth)
        WaterDepth::eventDispatcher().addEventListener(
            WaterDepth::OFFSET_CHANGED, [this](Event&) { depthReferenceChanged(); }, this);
}

void Alarm::depthReferenceChanged() {
    const auto* depth =
        dynamic_cast<const WaterDepth*>(&registry_.liveData().record(RecordKey::waterdepth));
    // A missing record or offset counts as zero and so as " below transducer". An offset of 0.5
    // gives " below water-line", -0.3 gives " below keel".
    double offset = depth && depth->offset ? depth->offset->value() : 0;
    // NaN would fail both comparisons below and end up as " below keel".
    if (std::isnan(offset)) offset = 0;
    const char* reference = offset == 0  ? " below transducer"
                            : offset > 0 ? " below water-line"
                                         : " below keel";
    // Built from the untouched textLabel_ each time, so the endings do not pile up.
    tempTextLabel_ = textLabel_ + QLatin1String(reference);
    sendEvent(LABEL_CHANGED);
}

}  // namespace ulvar
