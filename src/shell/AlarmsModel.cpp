/*
 * Builds the value texts of alarm rows, passes on changes of the registry's count of active
 * alarms, maps step levels to toggle positions and blinks markers in step. A read-out is sign,
 * number and unit label, with number and label taken from the small distance when the alarm's unit
 * is one. The model listens to the registry from construction to destruction, and the blink clock
 * runs while its list holds a marker.
 */
#include "shell/AlarmsModel.h"

#include "alarms/AlarmHandler.h"
#include "alarms/AlarmNumbers.h"
#include "alarms/ListenerKey.h"
#include "core/UnitKinds.h"

#include <algorithm>

namespace ulvar {

namespace {

// The AIS alarm's read-out stops at this many units.
constexpr double AIS_SHOWN_MAX = 300;

const SmallDistance* smallDistanceOf(const Alarm& alarm) {
    return dynamic_cast<const SmallDistance*>(&alarm.alarmUnitValue());
}

}  // namespace

QString AlarmText::unitLabel(const Alarm& alarm) {
    if (const SmallDistance* small = smallDistanceOf(alarm)) return small->getDynamicShortString();
    QString label = alarm.alarmUnitValue().getUnitShortString();
    if (label.isEmpty() && alarm.listenerKey())
        label = alarm.listenerKey()->listenerParameter().getUnitShortString();
    return label;
}

QString AlarmText::value(const Alarm& alarm) {
    QString number;
    // Comes before the small-distance case, so the cap is tested on the alarm's own value: 300
    // still reads as a number, 300.5 as "300+ ".
    if (alarm.isKindOf(AlarmKind::Ais) && alarm.actualValue() > AIS_SHOWN_MAX)
        number = QStringLiteral("300+ ");
    else if (const SmallDistance* small = smallDistanceOf(alarm))
        number = shortestDecimal(roundToDecimals(small->getDynamicValue(), 1)) + u' ';
    else
        number = shortestDecimal(roundToDecimals(alarm.actualValue(), 1)) + u' ';
    const QString sign = alarm.isKindOf(AlarmKind::Shift) ? QStringLiteral("+") : QString();
    return sign + number + unitLabel(alarm);
}

QString AlarmText::noValue(const Alarm& alarm) {
    return QStringLiteral("---") + unitLabel(alarm);
}

// ---------------------------------------------------------------- AlarmsModel

AlarmsModel::AlarmsModel(AlarmHandler& alarms, std::function<void(int)> countChanged)
    : alarms_(alarms) {
    // `this` is the owner the destructor removes the listener by. The lambda captures the model,
    // so it must not stay registered longer than the model lives, and the registry must outlive
    // the model.
    alarms_.addEventListener(
        AlarmHandler::ACTIVE_ALARM_COUNTER_CHANGED,
        [this, changed = std::move(countChanged)](Event&) {
            if (changed) changed(activeCount());
        },
        this);
}

AlarmsModel::~AlarmsModel() {
    alarms_.removeEventListenersOf(this);
}

int AlarmsModel::activeCount() const {
    return alarms_.activeAlarmCounter();
}

// ---------------------------------------------------------------- ThresholdToggle

int ThresholdToggle::indexFor(std::uint32_t level) {
    if (level == HIGH_LEVEL) return 0;
    if (level == LOW_LEVEL) return 1;
    return -1;
}

// An index of -1 leads to the high level too: level 1 shows index -1, and a tap then sets level 2.
std::uint32_t ThresholdToggle::levelAfterTap(int index) {
    return index == 0 ? LOW_LEVEL : HIGH_LEVEL;
}

// ---------------------------------------------------------------- MarkerBlinkClock

MarkerBlinkClock::MarkerBlinkClock() {
    timer_.onTick = [this] { tick(); };
}

// The list holds plain pointers, so a marker must be stopped before it is destroyed. One that
// joins a running clock takes up the current phase at the next tick.
void MarkerBlinkClock::start(BlinkingMarker& marker) {
    if (!blinking(marker)) markers_.push_back(&marker);
    if (!timer_.running()) timer_.start();
}

void MarkerBlinkClock::stop(BlinkingMarker& marker) {
    const auto it = std::find(markers_.begin(), markers_.end(), &marker);
    if (it == markers_.end()) return;
    // Taken off the list before it is shown, so blinking() is already false if the marker asks
    // during the call.
    markers_.erase(it);
    marker.blinkShown(true);
    if (markers_.empty()) {
        timer_.reset();
        phase_ = false;
    }
}

bool MarkerBlinkClock::blinking(const BlinkingMarker& marker) const {
    return std::find(markers_.begin(), markers_.end(), &marker) != markers_.end();
}

void MarkerBlinkClock::tick() {
    // Copied: showing a marker may stop another's blink.
    const std::vector<BlinkingMarker*> listed = markers_;
    for (BlinkingMarker* m : listed) m->blinkShown(phase_);
    phase_ = !phase_;
}

}  // namespace ulvar
