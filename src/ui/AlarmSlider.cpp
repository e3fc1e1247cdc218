/*
 * Draws an alarm's slider as a track and ruler under two coloured zones, which show the info and
 * alert ranges by clipping. A knob move turns a position into a value, stores it, reclips the zone
 * and then sends an event. The WithoutChange setters stop before the event.
 */
#include "ui/AlarmSlider.h"

#include "alarms/Alarm.h"
#include "ui/UiKit.h"

#include <algorithm>

namespace ulvar {

// The offset depends on the texture's width: a left-hanging knob 20 wide gets 3 - 20 = -17, any
// right-hanging one -2.
AlarmSliderKnob::AlarmSliderKnob(const UiKit& kit, bool hangsLeft)
    : Image(kit.texture(hangsLeft ? LEFT : RIGHT)), hangsLeft_(hangsLeft) {
    offset = hangsLeft ? 3 - width() : -2;
}

// ---------------------------------------------------------------------------

AlarmSlider::AlarmSlider(const UiKit& kit, double minValue, double maxValue, double stepInterval,
                         int initWidth, int sliderType, Alarm& alarm)
    : kit_(kit),
      alarm_(alarm),
      scale_(minValue, maxValue, stepInterval, initWidth),
      step_(stepInterval),
      sliderType_(sliderType) {
    track_ = std::make_shared<SliderTrack>(kit.texture(QStringLiteral("slider_bg")), scale_.width);
    addChild(track_);
    // Built before the zones so that they are drawn over it.
    buildRuler();
    infoZone_ = makeZone(kit, QStringLiteral("slider_wh"));
    alertZone_ = makeZone(kit, QStringLiteral("slider_red"));
}

// Each zone is a full-width track of its own colour; later only its clip changes. It takes no
// touches, so it cannot block what lies beneath.
std::shared_ptr<Sprite> AlarmSlider::makeZone(const UiKit& kit, const QString& texture) {
    auto zone = std::make_shared<Sprite>();
    zone->addChild(std::make_shared<SliderTrack>(kit.texture(texture), scale_.width));
    zone->setClipRect(
        Rect{-LIMIT_AREA_OFFSET, 0, scale_.width + 2 * LIMIT_AREA_OFFSET, DEF_HEIGHT});
    zone->setTouchable(false);
    addChild(zone);
    return zone;
}

void AlarmSlider::buildRuler() {
    int index = numChildren();
    if (ruler_) {
        // The old place is read before removal, so a rebuilt ruler stays under the zones.
        index = getChildIndex(ruler_.get());
        removeChild(ruler_.get(), true);
    }
    ruler_ = std::make_shared<SliderRuler>(scale_, kit_.fonts());
    ruler_->setY(DEF_HEIGHT);
    addChildAt(ruler_, index);
}

void AlarmSlider::setActualAlertLimit(double value) {
    setActualAlertLimitWithoutChange(value);
    dispatchEventWith(ALERT_LIMIT_CHANGED);
}

// The alarm may adjust the requested value first, whereas the alert limit is stored as given.
void AlarmSlider::setActualInfoLimit(double value) {
    setActualInfoLimitWithoutChange(alarm_.getPossibleInfoLimit(value));
    dispatchEventWith(INFO_LIMIT_CHANGED);
}

void AlarmSlider::setActualAlertLimitWithoutChange(double value) {
    alertLimit_ = value;
    clipAlert();
    // The AIS alarm's info zone is its alert zone.
    if (alarm_.isKindOf(AlarmKind::Ais)) clipInfo();
}

void AlarmSlider::setActualInfoLimitWithoutChange(double value) {
    infoLimit_ = value;
    clipInfo();
}

void AlarmSlider::moveKnobAlertTo(double x) {
    setActualAlertLimit(scale_.valueAt(x));
}

void AlarmSlider::moveKnobInfoTo(double x) {
    setActualInfoLimit(scale_.valueAt(x));
}

// Takes both limits afresh from the alarm and sends no event, as the user changed nothing.
void AlarmSlider::unitChanged() {
    infoLimit_ = alarm_.actualInfoLimit();
    alertLimit_ = alarm_.actualAlertLimit();
    clipInfo();
    clipAlert();
}

// Step and width stay. The zones are not reclipped here; they follow at the next limit change or
// unitChanged().
void AlarmSlider::setMinMax(double minValue, double maxValue) {
    scale_ = SliderScale(minValue, maxValue, step_, scale_.width);
    buildRuler();
}

// A low limit fills from the left end to x, any other type from x to the right end. With width 200
// and x 50, that is 50 or 150 wide plus LIMIT_AREA_OFFSET. Clamping keeps the width from going
// negative.
Rect AlarmSlider::zoneFor(double x) const {
    const float start = -LIMIT_AREA_OFFSET;
    const float end = static_cast<float>(scale_.width) + LIMIT_AREA_OFFSET;
    const float at = std::clamp(static_cast<float>(x), start, end);
    return sliderType_ == LOW_LIMIT ? Rect{start, 0, at - start, DEF_HEIGHT}
                                    : Rect{at, 0, end - at, DEF_HEIGHT};
}

void AlarmSlider::clipAlert() {
    alertZone_->setClipRect(zoneFor(calculateActualAlertX()));
}

void AlarmSlider::clipInfo() {
    const bool ais = alarm_.isKindOf(AlarmKind::Ais);
    infoZone_->setClipRect(zoneFor(ais ? calculateActualAlertX() : calculateActualInfoX()));
}

// Can be dereferenced because makeZone() sets a clip at construction and later code only replaces
// it.
Rect AlarmSlider::alertZone() const {
    return *alertZone_->clipRect();
}

Rect AlarmSlider::infoZone() const {
    return *infoZone_->clipRect();
}

}  // namespace ulvar
