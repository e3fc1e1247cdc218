/*
 * Builds one alarm's row and keeps the row and the alarm in step both ways. Alarm events rewrite
 * the texts and move the knobs, badges and marker, while touches on the controls call the alarm's
 * setters. A knob drag goes from onKnobTouch to the slider, whose change event runs onAlertDragged
 * or onInfoDragged; these write the limit to the alarm and place the knob and badge again.
 * Positions come from the slider's scale, so the slider has to be up to date before anything is
 * placed. A system alarm's row has no slider, and the event handlers check for that.
 */
#include "ui/AlarmsListItem.h"

#include "alarms/Alarm.h"
#include "alarms/AlarmHandler.h"
#include "alarms/AlarmNumbers.h"
#include "display/Controls.h"
#include "display/Image.h"
#include "display/TextField.h"
#include "display/Touch.h"
#include "shell/AppProperties.h"
#include "ui/FontFactory.h"
#include "ui/UiKit.h"

#include <cmath>

namespace ulvar {

namespace {

// Gives the constructor a reference for its initialiser list. The id must be known to the
// registry, since the result is dereferenced unchecked; AlarmsStage skips unknown ids before it
// makes a row.
Alarm& lookUp(AlarmHandler& alarms, const QString& uuid) {
    // The page makes rows only for the ids the registry lists.
    return *alarms.alarm(uuid);
}

}  // namespace

// Members are initialised in the order they are declared: alarm_ comes before enabled_ and ais_,
// which read it.
AlarmsListItem::AlarmsListItem(const QString& uuid, AlarmHandler& alarms, const UiKit& kit,
                               MarkerBlinkClock& markers, float width)
    : ListItem(width, HEIGHT),
      uuid_(uuid),
      alarm_(lookUp(alarms, uuid)),
      markers_(markers),
      width_(width),
      enabled_(alarm_.enabled()),
      ais_(alarm_.isKindOf(AlarmKind::Ais)) {
    const FontFactory& fonts = kit.fonts();
    const bool system = alarm_.isKindOf(AlarmKind::System);
    const bool locks = alarm_.isKindOf(AlarmKind::Anchor) || alarm_.isKindOf(AlarmKind::Shift);

    auto background = std::make_shared<Image>(kit.texture(QStringLiteral("alarmlist_tegla")));
    background->setWidth(width);
    background->setHeight(HEIGHT);
    background->setSmoothing(false);
    setBackground(background);

    nameLabel_ = fonts.getWhiteLeftFont(std::max(0.f, width - NAME_NARROWING), TEXT_HEIGHT,
                                        FONT_SIZE, VAlign::Top);
    addLabel(alarm_.textLabel(), nameLabel_, INSET, INSET);

    if (!system) {
        toggle_ = std::make_shared<LowHighButton>(kit, INSET, HEIGHT - TOGGLE_LIFT);
        const int index = ThresholdToggle::indexFor(alarm_.actualThresholdLevel());
        // A negative index means no button matches the alarm's level; the toggle then stays as it
        // was built.
        if (index >= 0) toggle_->setSelectedIndex(index);
        toggle_->addEventListener(
            TouchEvent::TOUCH, [this](Event& e) { onToggleTouch(static_cast<TouchEvent&>(e)); },
            this);
        addChild(toggle_);
    }

    enableBox_ = kit.checkBox();
    enableBox_->setIsSelected(enabled_);
    enableBox_->setPosition(INSET, (HEIGHT - enableBox_->height()) / 2);
    // The left column is stacked from the bottom up: the toggle's top is at 100 - 25 = 75, the box
    // ends 4 points above it at 71, and the reset button ends 2 points above the box. Without the
    // lock button the box stays centred in the row.
    if (locks && toggle_) enableBox_->setY(toggle_->y() - 4 - enableBox_->height());
    enableBox_->addEventListener(
        DisplayEvents::CHANGE, [this](Event&) { onCheckBoxChange(); }, this);
    addChild(enableBox_);
    if (locks) {
        reset_ = std::make_shared<ResetBtn>(kit);
        reset_->setPosition(INSET, enableBox_->y() - 2 - reset_->height());
        // Every phase of a touch locks again: the sailor need not aim a tap.
        reset_->addEventListener(
            TouchEvent::TOUCH, [this](Event&) { alarm_.resetLockedValue(); }, this);
        addChild(reset_);
        // Makes room for the reset button; the label is shifted, not narrowed.
        nameLabel_->setX(nameLabel_->x() + reset_->width());
    }

    valueText_ = fonts.getWhiteRightFont(VALUE_WIDTH, TEXT_HEIGHT, FONT_SIZE);
    addLabel(QString(), valueText_, width - VALUE_WIDTH - INSET, INSET);
    // Has to be set before writeValue(), which picks the text by it. A system alarm starts as
    // valid whatever isValid() says.
    markerState_.valid = system || alarm_.isValid();
    writeValue();

    if (!system) buildSlider(kit);
    listenToAlarm();
}

// The alarm and the marker clock both live on after the row. The alarm's handlers capture this row
// and the clock works on markerState_, so both ties must be cut here.
AlarmsListItem::~AlarmsListItem() {
    alarm_.removeEventListenersOf(this);
    markers_.stop(markerState_);
}

// Needs the toggle-independent parts of the row only, but must run before the first placing call.
// On a 320-point screen the slider is 0.75 * 320 = 240 wide and starts at 60, so it ends at 300.
void AlarmsListItem::buildSlider(const UiKit& kit) {
    const auto sliderWidth = static_cast<int>(SLIDER_SHARE * kit.properties().screenWidth());
    // Anchor and shift alarms are forced to a high limit and AIS to a low one; only the other
    // kinds are asked for their own type.
    const int type = alarm_.isKindOf(AlarmKind::Anchor) || alarm_.isKindOf(AlarmKind::Shift)
                         ? AlarmSlider::HIGH_LIMIT
                     : ais_ ? AlarmSlider::LOW_LIMIT
                            : alarm_.alarmType();
    slider_ = std::make_shared<AlarmSlider>(kit, alarm_.min(), alarm_.max(), alarm_.steps(),
                                            sliderWidth, type, alarm_);
    slider_->setPosition(std::floor(static_cast<float>(SLIDER_LEFT * width_)), SLIDER_TOP);
    // The first setting goes unheard: the alarm already holds these limits.
    slider_->setActualAlarmValue(alarm_.actualValue());
    slider_->setActualAlertLimit(alarm_.actualAlertLimit());
    slider_->setActualInfoLimit(alarm_.actualInfoLimit());
    slider_->addEventListener(
        AlarmSlider::ALERT_LIMIT_CHANGED, [this](Event&) { onAlertDragged(); }, this);
    slider_->addEventListener(
        AlarmSlider::INFO_LIMIT_CHANGED, [this](Event&) { onInfoDragged(); }, this);
    addChild(slider_);

    marker_ = std::make_shared<Image>(kit.texture(QStringLiteral("marker_actual")));
    marker_->setY(slider_->y() + slider_->trackBottom());
    marker_->setTouchable(false);
    addChild(marker_);

    // On a low-limit slider the alert knob hangs left of its mark and the info knob right; on a
    // high-limit one they swap. rightBadge() and leftBadge() rely on the same pairing.
    const bool low = type == AlarmSlider::LOW_LIMIT;
    knobInfo_ = std::make_shared<AlarmSliderKnob>(kit, !low);
    infoBadge_ = std::make_shared<InfoBadge>(kit, 0, 0);
    infoBadge_->setTextColor(FontFactory::BLACK_TEXT);
    infoBadge_->setTouchable(false);
    knobAlert_ = std::make_shared<AlarmSliderKnob>(kit, low);
    alertBadge_ = std::make_shared<AlertBadge>(kit, 0, 0);
    alertBadge_->setTouchable(false);
    for (const auto& knob : {knobInfo_, knobAlert_}) {
        knob->setY(slider_->y() + slider_->getSliderY() - knob->height() / 2 + 1);
        const bool alert = knob == knobAlert_;
        knob->addEventListener(
            TouchEvent::TOUCH,
            [this, alert](Event& e) { onKnobTouch(static_cast<TouchEvent&>(e), alert); }, this);
    }
    addChild(knobInfo_);
    addChild(infoBadge_);
    addChild(knobAlert_);
    addChild(alertBadge_);
    // The AIS alarm's info state is its alert state: nothing of it to set.
    knobInfo_->setVisible(!ais_);
    infoBadge_->setVisible(!ais_);

    // Comes last because placing reads the knobs, the badges, the marker and the slider's limits
    // together.
    placeKnobsAndBadges();
    setActualValuePositionX();
}

// The texts are written before the badges are placed, so that placeBadge() measures each badge
// with its new text in it.
void AlarmsListItem::placeKnobsAndBadges() {
    setKnobInfoX();
    setKnobAlertX();
    infoBadge_->setText(shortestDecimal(alarm_.actualInfoLimit()));
    alertBadge_->setText(shortestDecimal(alarm_.actualAlertLimit()));
    // The right-hand badge first: the left-hand one keeps clear of where it
    // stands now.
    placeBadge(*rightBadge(), rightBadge() == infoBadge_.get() ? *knobInfo_ : *knobAlert_);
    placeBadge(*leftBadge(), leftBadge() == infoBadge_.get() ? *knobInfo_ : *knobAlert_);
}

// Every listener is registered with this row as its owner, which is what lets the destructor
// remove them in one call.
void AlarmsListItem::listenToAlarm() {
    alarm_.addEventListener(
        Alarm::ACTUAL_VALUE_CHANGED,
        [this](Event&) {
            writeValue();
            if (!slider_) return;
            slider_->setActualAlarmValue(alarm_.actualValue());
            setActualValuePositionX();
        },
        this);
    alarm_.addEventListener(
        Alarm::INFO_LIMIT_CHANGED_BY_SIBLING,
        [this](Event&) {
            if (!slider_) return;
            // The silent setter is needed here: setActualInfoLimit() would send
            // INFO_LIMIT_CHANGED, and onInfoDragged() would write the limit straight back to the
            // alarm that has just reported it.
            slider_->setActualInfoLimitWithoutChange(alarm_.actualInfoLimit());
            setKnobInfoX();
            infoBadge_->setText(shortestDecimal(slider_->actualInfoLimit()));
            setInfoLabelPos();
        },
        this);
    alarm_.addEventListener(
        Alarm::ALERT_LIMIT_CHANGED_BY_SIBLING,
        [this](Event&) {
            if (!slider_) return;
            // Silent for the same reason as the info limit above: the change came from the alarm
            // and must not return to it.
            slider_->setActualAlertLimitWithoutChange(alarm_.actualAlertLimit());
            setKnobAlertX();
            alertBadge_->setText(shortestDecimal(slider_->actualAlertLimit()));
            setAlertLabelPos();
        },
        this);
    alarm_.addEventListener(
        Alarm::START_VISUAL_ALERT,
        [this](Event&) {
            // A repeated start event leaves a running blink alone, so its rhythm is not disturbed.
            if (!alarmTimer_.running()) alarmTimer_.start();
        },
        this);
    alarm_.addEventListener(
        Alarm::STOP_VISUAL_ALERT, [this](Event&) { stopValueBlink(); }, this);
    alarm_.addEventListener(
        Alarm::IS_VALID_CHANGED, [this](Event&) { onValidChanged(); }, this);
    alarm_.addEventListener(
        Alarm::LABEL_CHANGED,
        [this](Event&) {
            // A temporary label takes precedence while the alarm has one; otherwise the normal
            // name is shown.
            nameLabel_->setText(alarm_.tempTextLabel().value_or(alarm_.textLabel()));
        },
        this);
    alarm_.addEventListener(
        Alarm::UNIT_CHANGED, [this](Event&) { onUnitChanged(); }, this);
    alarmTimer_.onTick = [this] {
        // red_ starts out false, so the first tick turns the value red and the second turns it
        // white again.
        red_ = !red_;
        valueText_->setColor(red_ ? ALERT_TEXT : FontFactory::WHITE_TEXT);
    };
}

void AlarmsListItem::writeValue() {
    valueText_->setText(markerState_.valid ? AlarmText::value(alarm_) : AlarmText::noValue(alarm_));
}

// Clears red_ as well as the colour, so the next blink begins with red again.
void AlarmsListItem::stopValueBlink() {
    alarmTimer_.reset();
    red_ = false;
    valueText_->setColor(FontFactory::WHITE_TEXT);
}

// The flag is stored first because writeValue() and showMarker() both read it. Losing validity
// also ends the red blink, so the no-value text stands in white.
void AlarmsListItem::onValidChanged() {
    markerState_.valid = alarm_.isValid();
    if (markerState_.valid) {
        writeValue();
        if (slider_) setActualValuePositionX();
    } else {
        stopValueBlink();
        writeValue();
    }
    showMarker();
}

// The order matters: setMinMax() renews the scale but leaves the zones' clips, unitChanged() then
// takes the limits and clips the zones on that scale, and only after this can knobs, badges and
// marker be placed.
void AlarmsListItem::onUnitChanged() {
    writeValue();
    if (!slider_) return;
    slider_->setMinMax(alarm_.min(), alarm_.max());
    slider_->unitChanged();
    slider_->setActualAlarmValue(alarm_.actualValue());
    placeKnobsAndBadges();
    setActualValuePositionX();
}

// Runs on the slider's event, after it has clamped and rounded the limit. The info side is left
// alone here; if the alarm moves that limit too, the sibling event updates it.
void AlarmsListItem::onAlertDragged() {
    alarm_.setActualAlertLimit(slider_->actualAlertLimit());
    setKnobAlertX();
    alertBadge_->setText(shortestDecimal(alarm_.actualAlertLimit()));
    setAlertLabelPos();
}

void AlarmsListItem::onInfoDragged() {
    alarm_.setActualInfoLimit(slider_->actualInfoLimit());
    setKnobInfoX();
    infoBadge_->setText(shortestDecimal(alarm_.actualInfoLimit()));
    setInfoLabelPos();
}

void AlarmsListItem::onKnobTouch(const TouchEvent& event, bool alert) {
    AlarmSliderKnob* knob = alert ? knobAlert_.get() : knobInfo_.get();
    // Only moves count: a knob touched and let go changes nothing.
    const Touch* moved = event.getTouch(knob, TouchPhase::Moved);
    if (!moved) return;
    // In the slider's own space x = 0 is the start of the scale. The limit goes to the finger
    // itself, whatever part of the knob was grabbed; an x of -15 is clamped and gives the minimum.
    const double x = moved->getLocation(slider_.get()).x;
    if (alert)
        slider_->moveKnobAlertTo(x);
    else
        slider_->moveKnobInfoTo(x);
}

void AlarmsListItem::onToggleTouch(const TouchEvent& event) {
    // toggleTap_ carries state from one touch event to the next, so it has to see every event, not
    // just the last.
    if (!toggleTap_.take(event, *toggle_)) return;
    const int index = toggle_->selectedIndex();
    // levelAfterTap() is given the index from before the tap, so the toggle may only be flipped
    // afterwards.
    alarm_.setActualThresholdLevelByIndex(ThresholdToggle::levelAfterTap(index));
    toggle_->setSelectedIndex(index == 0 ? 1 : 0);
}

void AlarmsListItem::onCheckBoxChange() {
    // The new state is the opposite of the alarm's, not whatever the box shows. If setIsSelected()
    // sends CHANGE again, the alarm is still unswitched, so `on` comes out the same, matches
    // enabled_ and the box, and the nested call returns.
    const bool on = !alarm_.enabled();
    if (on == enabled_ && enableBox_->isSelected() == on) return;
    enabled_ = on;
    enableBox_->setIsSelected(on);
    // Last, so that a list filter run during this call already reads the new state from enabled().
    alarm_.setEnabled(on);
}

// ---------------------------------------------------------------- placing

void AlarmsListItem::setKnobAlertX() {
    // With the slider at 60, a limit at 100 on the scale and a left-hanging knob 40 wide, the
    // offset is 3 - 40 = -37 and the knob's x is 123: its right edge, 163, is 3 past the mark. The
    // AIS knob stands one point further right.
    const float extra = ais_ ? 1 : 0;
    knobAlert_->setX(slider_->x() + static_cast<float>(slider_->calculateActualAlertX()) +
                     knobAlert_->offset + extra);
}

void AlarmsListItem::setKnobInfoX() {
    knobInfo_->setX(slider_->x() + static_cast<float>(slider_->calculateActualInfoX()) +
                    knobInfo_->offset);
}

// Follows the knobs' sides: on a low-limit slider the info knob is the right-hanging one,
// otherwise the alert knob is.
Badge* AlarmsListItem::rightBadge() const {
    return slider_->sliderType() == AlarmSlider::LOW_LIMIT ? infoBadge_.get() : alertBadge_.get();
}

Badge* AlarmsListItem::leftBadge() const {
    return slider_->sliderType() == AlarmSlider::LOW_LIMIT ? alertBadge_.get() : infoBadge_.get();
}

void AlarmsListItem::setAlertLabelPos() {
    placeBadge(*alertBadge_, *knobAlert_);
}

void AlarmsListItem::setInfoLabelPos() {
    placeBadge(*infoBadge_, *knobInfo_);
}

// The knob must already be in place. Right-hand case in a 320-wide row: a knob at 300 puts a
// 30-wide badge at 304, which would end at 334, so it is moved back to 290. Left-hand case: a knob
// at 100 gives 101 - 15 = 86; if the other badge starts at 110, 116 reaches past 108 and the badge
// moves to 78.
void AlarmsListItem::placeBadge(Badge& badge, const AlarmSliderKnob& knob) {
    badge.setY(knob.y() - BADGE_GAP - badge.height());
    if (&badge == rightBadge()) {
        badge.setX(knob.x() + 4);
        if (badge.x() + badge.width() > width_) badge.setX(width_ - badge.width());
        return;
    }
    badge.setX(knob.x() + 1 - badge.width() / 2);
    const Badge& other = *rightBadge();
    // A hidden badge (the AIS alarm's info badge) is not avoided.
    if (other.visible() && badge.x() + badge.width() >= other.x() - BADGE_GAP)
        badge.setX(other.x() - BADGE_GAP - badge.width());
}

// A value off the scale pins the marker to the nearer end and makes it blink; a value on it stops
// the blink. NaN fails both comparisons and lands in the last branch, where it is put at the start
// without blinking.
void AlarmsListItem::setActualValuePositionX() {
    const double v = slider_->actualAlarmValue();
    const SliderScale& scale = slider_->scale();
    double at = 0;
    if (v > scale.maximum) {
        at = scale.width;
        markers_.start(markerState_);
    } else if (v < scale.minimum) {
        at = 0;
        markers_.start(markerState_);
    } else {
        at = std::isfinite(v) ? scale.positionOf(v) : 0;
        markers_.stop(markerState_);
    }
    marker_->setX(slider_->x() + static_cast<float>(at) - marker_->width() / 2);
    showMarker();
}

// The marker shows only if the value is valid and the blink is in its visible phase. A system row
// has no marker, so the call does nothing there.
void AlarmsListItem::showMarker() {
    if (marker_) marker_->setVisible(markerState_.valid && markerState_.shown);
}

// Called by the shared clock; it records the phase first, since showMarker() reads it.
void AlarmsListItem::Marker::blinkShown(bool s) {
    shown = s;
    row.showMarker();
}

}  // namespace ulvar
