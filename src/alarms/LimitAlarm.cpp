/*
 * Judges one reading against an info limit and an alert limit, and offers a message when the value
 * has moved far enough inside them. A definition element becomes an alarm through create, readings
 * then enter through setActualValue, and limitElement turns the current state back into an
 * element. A low alarm triggers at or below its limits and a high one at or above, so the info
 * limit is the one reached first. Two alarms of opposite direction on one key adjust each other:
 * the push path moves the sibling out of the way, while the place path moves this alarm's own
 * limit first and the sibling only at the end of the range.
 */
#include "alarms/LimitAlarm.h"

#include "alarms/AlarmHandler.h"
#include "alarms/AlarmNumbers.h"
#include "alarms/ListenerKey.h"
#include "base/SystemLogger.h"
#include "hub/LiveData.h"

#include <cmath>

namespace ulvar {

namespace {

QString boolText(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// A NaN bound leaves that side open, and a NaN value passes through unchanged because both
// comparisons fail.
double clampInto(double v, double lo, double hi) {
    if (!std::isnan(lo) && v < lo) return lo;
    if (!std::isnan(hi) && v > hi) return hi;
    return v;
}

double twoDecimals(double v) {
    return roundToDecimals(v, 2);
}

}  // namespace

LimitAlarm::LimitAlarm(AlarmHandler& registry, int alarmType) : Alarm(registry, alarmType) {}

// Only the exact text "low" gives LOW; an empty or differently cased text gives HIGH.
int LimitAlarm::mapAlarmType(const QString& type) {
    return type == u"low" ? LOW : HIGH;
}

// Returns null for a duplicate and for an unknown listener key. The duplicate test uses the part
// of the key name before the first underscore, so "a_b" is looked up as "a", and it can relabel
// the alarm already filed. The listener key must be set before takeLimits, which reads the range
// through it.
std::unique_ptr<LimitAlarm> LimitAlarm::create(const AlarmElement& props, AlarmHandler& registry) {
    const int type = mapAlarmType(props.child(QStringLiteral("type")));
    const QString label = props.child(QStringLiteral("textLabel"));
    const QString keyName = props.child(QStringLiteral("listenerKey"));
    if (registry.hasAlarm(label, keyName.section(u'_', 0, 0), type, AlarmKind::Limit))
        return nullptr;
    const ListenerKey* key = registry.listenerKeys().find(keyName);
    if (!key) {
        SystemLogger::Warn(QStringLiteral("alarms: definition %1 (\"%2\") watches \"%3\", which "
                                          "is no alarmable key; skipped")
                               .arg(props.child(QStringLiteral("uuid")), label, keyName));
        return nullptr;
    }
    auto alarm = std::make_unique<LimitAlarm>(registry, type);
    alarm->setListenerKey(key);
    alarm->takeLimits(props);
    alarm->setXmlUUID(props.child(QStringLiteral("uuid")));
    alarm->setActualThresholdLevelFromXML(props.child(QStringLiteral("thresholdLevel")));
    return alarm;
}

void LimitAlarm::takeLimits(const AlarmElement& props) {
    // The range is not set yet: nothing is clamped, only the own order holds.
    setActualInfoLimit(props.number(QStringLiteral("initInfoLimit")));
    setActualAlertLimit(props.number(QStringLiteral("initAlertLimit")));
    // The range becomes known here, so the two placements have to follow; run earlier they would
    // clamp against bounds not yet taken from the key.
    takeSettings(props);
    placeInfoLimit();
    placeAlertLimit();
}

// Needs listenerKey_ to be set, as the range is read from it without a null check.
void LimitAlarm::takeSettings(const AlarmElement& props) {
    min_ = listenerKey_->possibleMin();
    max_ = listenerKey_->possibleMax();
    textLabel_ = props.child(QStringLiteral("textLabel"));
    alarmSeverity_ = mapTextToSeverity(props.child(QStringLiteral("severity")));
    steps_ = props.number(QStringLiteral("sliderStep"));
    setEnabled(props.isTrue(QStringLiteral("enabled")));
    setRoundTo();
}

// NaN, as an argument, means the stored value. The limit itself counts as inside: a low alarm with
// alert limit 5 is in alert at 5.0. A stored value that is still NaN is never in alert, since
// every comparison with it fails.
bool LimitAlarm::isInAlert(double valueToCheck) const {
    const double v = std::isnan(valueToCheck) ? actualValue_ : valueToCheck;
    if (!isValid_) return false;
    return isLow() ? v <= actualAlertLimit_ : v >= actualAlertLimit_;
}

// A value in alert is normally in info too: with a low alarm at info 10 and alert 5, a reading of
// 4 satisfies both.
bool LimitAlarm::isInInfo(double valueToCheck) const {
    const double v = std::isnan(valueToCheck) ? actualValue_ : valueToCheck;
    if (!isValid_) return false;
    return isLow() ? v <= actualInfoLimit_ : v >= actualInfoLimit_;
}

// More than a query: it also refreshes isDecrease_ and lastThreshold_. The value must be inside a
// limit and at least one threshold step away from the value last said.
bool LimitAlarm::isValidValue() {
    if (!enabled_ || !isValid()) return false;
    isDecrease_ = lastSaidValue_ >= actualValue_;
    lastThreshold_ = stepAt(actualValue_);
    return (isInInfo() || isInAlert()) &&
           std::fabs(lastSaidValue_ - actualValue_) >= lastThreshold_;
}

void LimitAlarm::setActualValue(double v) {
    if (!isValid() && recordIsValid()) setIsValid(true);
    // Taken before the early returns, so a repeated or ignored reading still counts as data
    // received.
    lastTimestamp_ = registry_.liveData().dataTime();
    if (v == actualValue_) return;
    // An angle sensor reports exactly 0 or 180 when it has nothing better.
    if (listenerKey_ && listenerKey_->listenerParameter().isKindOf(UnitKind::Angle) &&
        (v == 0 || v == 180))
        return;
    // Without a valid record the reading is dropped and the old value stays.
    if (!isValid()) return;
    const double previous = actualValue_;
    bool due = false;
    if (enabled_) {
        lastThreshold_ = stepAt(previous);
        // Decided on the unrounded reading, before it is stored. With 12 last said and a step of
        // 0.5, a reading of 11.4 inside the limits is due (0.6 away), while 11.6 is not. The first
        // reading after NaN is due even outside the limits.
        due = (std::fabs(v - lastSaidValue_) >= lastThreshold_ && (isInInfo(v) || isInAlert(v))) ||
              std::isnan(previous);
    }
    actualValue_ = roundToDecimals(v, 1);
    sendEvent(ACTUAL_VALUE_CHANGED);
    if (due && enabled_) addAlarmToSpeechAndHistory();
    addRemoveFromAlertContainer();
}

// Gives the sibling only when it has the opposite direction; two low or two high alarms do not
// constrain each other.
Alarm* LimitAlarm::pairedSibling() const {
    if (!siblingAlarm_) return nullptr;
    const bool otherLow = siblingAlarm_->alarmType() == LOW;
    return otherLow != isLow() ? siblingAlarm_ : nullptr;
}

// Pulls the info limit onto the alert limit when it has slipped to the wrong side of it, such as
// info 4 under alert 5 on a low alarm.
void LimitAlarm::keepOwnOrder() {
    if ((isLow() && actualInfoLimit_ < actualAlertLimit_) ||
        (!isLow() && actualInfoLimit_ > actualAlertLimit_))
        setInfoLimitFromSibling(actualAlertLimit_);
}

// Accepts the limit only on the correct side of the own alert limit, otherwise settles on that
// alert limit: a low alarm with alert 5 takes 7 as 7 but turns 4 into 5. It never pushes back at
// the sibling, which keeps two alarms from moving each other endlessly. The alarm also calls it on
// itself.
void LimitAlarm::setInfoLimitFromSibling(double v) {
    if ((isLow() && v >= actualAlertLimit_) || (!isLow() && v <= actualAlertLimit_))
        actualInfoLimit_ = twoDecimals(v);
    else
        actualInfoLimit_ = actualAlertLimit_;
    settingsChanged();
    sendEvent(INFO_LIMIT_CHANGED_BY_SIBLING);
}

// Makes room in the sibling for an info limit of v. Take a low alarm, a gap of 1 and a high
// sibling with info 20 and alert 25: v = 22 moves the sibling's info to 23. With v = 30 the
// sibling's info stops at its alert, 25, and this alarm's info is set back to 24.
void LimitAlarm::pushInfo(double v) {
    Alarm* s = pairedSibling();
    if (!s) return;
    const double r = roundTo_;
    if (isLow()) {
        if (v >= s->actualInfoLimit()) s->setInfoLimitFromSibling(v + r);
        if (v > s->actualAlertLimit()) {
            s->setInfoLimitFromSibling(s->actualAlertLimit());
            setInfoLimitFromSibling(s->actualAlertLimit() - r);
        }
    } else if (v <= s->actualInfoLimit()) {
        s->setInfoLimitFromSibling(v - r);
    } else if (v < s->actualAlertLimit()) {
        s->setInfoLimitFromSibling(s->actualAlertLimit());
        setInfoLimitFromSibling(s->actualAlertLimit() + r);
    }
}

void LimitAlarm::setInfoLimitForSibling() {
    keepOwnOrder();
    pushInfo(actualInfoLimit_);
}

void LimitAlarm::setAlertLimitForSibling() {
    keepOwnOrder();
    if (!siblingAlarm_) return;
    if (Alarm* s = pairedSibling()) {
        const double r = roundTo_;
        if (isLow() && actualAlertLimit_ >= s->actualAlertLimit()) {
            // The alert limit goes first because the info setter checks against it. If a low alert
            // rises to 26 against a high alert of 25 with a gap of 1, both sibling limits are sent
            // to 27; info sent first would be held at 25.
            s->setAlertLimitFromSibling(actualAlertLimit_ + r);
            s->setInfoLimitFromSibling(actualAlertLimit_ + r);
        } else if (!isLow() && actualAlertLimit_ <= s->actualAlertLimit()) {
            s->setAlertLimitFromSibling(actualAlertLimit_ - r);
            s->setInfoLimitFromSibling(actualAlertLimit_ - r);
        }
    }
    setInfoLimitForSibling();
}

// Asking can move the sibling, because pushInfo runs when v reaches its info limit. The answer
// then lies one gap from where the sibling ended up, and is finally clamped into the range.
double LimitAlarm::getPossibleInfoLimit(double v) {
    double answer = v;
    if (Alarm* s = pairedSibling()) {
        if (isLow() && v >= s->actualInfoLimit()) {
            pushInfo(v);
            answer = twoDecimals(s->actualInfoLimit() - roundTo_);
        } else if (!isLow() && v <= s->actualInfoLimit()) {
            pushInfo(v);
            answer = twoDecimals(s->actualInfoLimit() + roundTo_);
        }
    }
    return clampInto(answer, min_, max_);
}

void LimitAlarm::setSiblingAlarm(Alarm* sibling) {
    siblingAlarm_ = sibling;
    placeInfoLimit();
    placeAlertLimit();
}

// These two write the limits directly: no event of this alarm.
void LimitAlarm::placeInfoLimit() {
    Alarm* s = pairedSibling();
    if (!s) {
        actualInfoLimit_ = clampInto(actualInfoLimit_, min_, max_);
        return;
    }
    const double r = roundTo_;
    if (isLow() &&
        (actualInfoLimit_ >= s->actualInfoLimit() || actualInfoLimit_ >= s->actualAlertLimit())) {
        actualInfoLimit_ = twoDecimals(s->actualAlertLimit() - r);
        if (actualInfoLimit_ < min_) {
            actualInfoLimit_ = min_;
            s->setInfoLimitFromSibling(min_ + r);
        }
    } else if (!isLow() && (actualInfoLimit_ <= s->actualInfoLimit() ||
                            actualInfoLimit_ <= s->actualAlertLimit())) {
        actualInfoLimit_ = twoDecimals(s->actualInfoLimit() + r);
        if (actualInfoLimit_ > max_) {
            actualInfoLimit_ = max_;
            s->setInfoLimitFromSibling(max_ - r);
        }
    }
}

// Keeps the alert limit one gap from the sibling's. If that would leave the range, the limit stops
// at the end and the sibling is moved instead: with a minimum of 0, a gap of 1 and a high alert of
// 0.5, the low alert becomes 0, not -0.5, and the sibling is sent 1. The info limit is then pulled
// along if the alert limit has passed it.
void LimitAlarm::placeAlertLimit() {
    Alarm* s = pairedSibling();
    if (!s) {
        actualAlertLimit_ = clampInto(actualAlertLimit_, min_, max_);
        return;
    }
    const double r = roundTo_;
    if (isLow()) {
        if (actualAlertLimit_ >= s->actualAlertLimit()) {
            actualAlertLimit_ = twoDecimals(s->actualAlertLimit() - r);
            if (actualAlertLimit_ < min_) {
                actualAlertLimit_ = min_;
                s->setAlertLimitFromSibling(min_ + r);
            }
        }
        if (actualAlertLimit_ >= actualInfoLimit_) actualInfoLimit_ = actualAlertLimit_;
    } else {
        if (actualAlertLimit_ <= s->actualAlertLimit()) {
            actualAlertLimit_ = twoDecimals(s->actualAlertLimit() + r);
            if (actualAlertLimit_ > max_) {
                actualAlertLimit_ = max_;
                s->setAlertLimitFromSibling(max_ - r);
            }
        }
        if (actualAlertLimit_ <= actualInfoLimit_) actualInfoLimit_ = actualAlertLimit_;
    }
}

void LimitAlarm::unitChanged(UnitKind kind) {
    if (!convertToNewUnit(kind, 3, true)) return;
    // Only the range is applied here. The sibling may still hold limits in the old unit, so
    // comparing with it has to wait for positionSiblingsAfterUnitChange.
    actualAlertLimit_ = clampInto(actualAlertLimit_, min_, max_);
    actualInfoLimit_ = clampInto(actualInfoLimit_, min_, max_);
    sendUnitChanged();
}

// Call it once both siblings are converted, since the placements compare their limits as plain
// numbers.
void LimitAlarm::positionSiblingsAfterUnitChange() {
    placeInfoLimit();
    placeAlertLimit();
    sendUnitChanged();
}

// Unlike takeLimits, this ends without placing the limits, so they may still conflict with the
// range or the sibling until a later placement. A given infoLimit replaces the one in the element.
void LimitAlarm::takeUnplacedDefinition(const AlarmElement& props,
                                        std::optional<double> infoLimit) {
    setActualInfoLimit(infoLimit.value_or(props.number(QStringLiteral("initInfoLimit"))));
    setActualAlertLimit(props.number(QStringLiteral("initAlertLimit")));
    takeSettings(props);
    setXmlUUID(props.child(QStringLiteral("uuid")));
    setActualThresholdLevelFromXML(props.child(QStringLiteral("thresholdLevel")));
}

AlarmElement LimitAlarm::toXML() const {
    return limitElement(ELEMENT);
}

// Writes the current limits under the "init" names that takeLimits reads, so an import of this
// element starts from them.
AlarmElement LimitAlarm::limitElement(const QString& elementName) const {
    AlarmElement e(elementName);
    e.add(QStringLiteral("uuid"), xmlUUID_);
    e.add(QStringLiteral("listenerKey"), listenerKey_ ? listenerKey_->name() : QString());
    e.add(QStringLiteral("type"), isLow() ? QStringLiteral("low") : QStringLiteral("high"));
    e.add(QStringLiteral("initAlertLimit"), shortestDecimal(actualAlertLimit_));
    e.add(QStringLiteral("initInfoLimit"), shortestDecimal(actualInfoLimit_));
    e.add(QStringLiteral("textLabel"), textLabel_);
    e.add(QStringLiteral("severity"), mapSeverityToXML());
    e.add(QStringLiteral("sliderStep"), shortestDecimal(steps_));
    e.add(QStringLiteral("enabled"), boolText(enabled_));
    e.add(QStringLiteral("speechEnabled"), boolText(speechEnabled_));
    e.add(QStringLiteral("alertEnabled"), boolText(alertEnabled_));
    e.add(QStringLiteral("thresholdLevel"), mapThresholdLevelToXML());
    return e;
}

}  // namespace ulvar
