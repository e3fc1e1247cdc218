#pragma once

#include "display/DisplayObject.h"
#include "display/Geometry.h"
#include "display/Image.h"
#include "ui/GestureEvents.h"
#include "ui/Slider.h"

#include <QString>

#include <memory>

namespace ulvar {

class Alarm;
class UiKit;

// A knob of an alarm row's limit slider: "csusz_bal" hangs to the left of
// the limit it marks, "csusz_jobb" to the right; `offset` is how far its left
// edge stands from that limit's position. The gesture router leaves touches
// on it alone, so dragging it never swipes the page or scrolls the list.
class AlarmSliderKnob : public Image, public GestureExempt {
  public:
    static inline const QString LEFT = QStringLiteral("csusz_bal");
    static inline const QString RIGHT = QStringLiteral("csusz_jobb");

    // `hangsLeft` picks "csusz_bal" and its offset, else "csusz_jobb".
    AlarmSliderKnob(const UiKit& kit, bool hangsLeft);

    bool hangsLeft() const { return hangsLeft_; }
    // 3 minus the knob's width for a left-hanging knob (it ends 3 points right
    // of its mark), -2 for a right-hanging one.
    float offset = 0;

  private:
    bool hangsLeft_;
};

// The scale of an alarm row: the track over the alarm's range with its
// ruler, the white info zone and over it the red alert zone, which show for
// which values the alarm would be in info and in alert. It keeps both limits
// as it shows them and the alarm's current value, and turns positions into
// limits and back; the row places the knobs, badges and value marker from it.
// A step that is not positive counts as 1, and a range of 0 draws no ruler and
// puts every value at the start.
class AlarmSlider : public Sprite {
  public:
    static constexpr int LOW_LIMIT = 0;
    static constexpr int HIGH_LIMIT = 1;
    // The band the track and the zones lie in.
    static constexpr float DEF_HEIGHT = SliderTrack::BAND_HEIGHT;
    // The track and the zones reach this far beyond either end of the scale.
    static constexpr float LIMIT_AREA_OFFSET = SliderTrack::OVERHANG;
    static inline const QString ALERT_LIMIT_CHANGED = QStringLiteral("actualAlarmValueChanged");
    static inline const QString INFO_LIMIT_CHANGED = QStringLiteral("actualInfoValueChanged");

    AlarmSlider(const UiKit& kit, double minValue, double maxValue, double stepInterval,
                int initWidth, int sliderType, Alarm& alarm);

    // The vertical centre of the track.
    float getSliderY() const { return DEF_HEIGHT / 2; }
    // The lower edge of the track's picture.
    float trackBottom() const { return track_->y() + track_->height(); }

    double actualAlertLimit() const { return alertLimit_; }
    // Stores, re-clips the alert zone and sends "actualAlarmValueChanged".
    void setActualAlertLimit(double value);
    double actualInfoLimit() const { return infoLimit_; }
    // Stores what the alarm allows for the value (getPossibleInfoLimit),
    // re-clips the info zone and sends "actualInfoValueChanged".
    void setActualInfoLimit(double value);
    // Store and re-clip only: no event, no call to the alarm.
    void setActualAlertLimitWithoutChange(double value);
    void setActualInfoLimitWithoutChange(double value);

    // Where the limit stands on the scale, unrounded (off the scale for a
    // limit outside the range).
    double calculateActualAlertX() const { return scale_.positionOf(alertLimit_); }
    double calculateActualInfoX() const { return scale_.positionOf(infoLimit_); }
    // x from the start of the scale: clamped onto it, turned into a value and
    // rounded to the step, then set through the limit's setter.
    void moveKnobAlertTo(double x);
    void moveKnobInfoTo(double x);

    double actualAlarmValue() const { return alarmValue_; }
    void setActualAlarmValue(double value) { alarmValue_ = value; }

    double pixelResolution() const { return scale_.resolution; }
    double minValue() const { return scale_.minimum; }
    double maxValue() const { return scale_.maximum; }
    int sliderType() const { return sliderType_; }
    const SliderScale& scale() const { return scale_; }

    // Both limits taken from the alarm as they stand, both zones re-clipped;
    // no event.
    void unitChanged();
    // A new range: the scale and its ruler are set up again; the zones keep
    // their clips until unitChanged().
    void setMinMax(double minValue, double maxValue);

    // The zones' visible extents, in the slider's space.
    Rect alertZone() const;
    Rect infoZone() const;
    const SliderRuler& ruler() const { return *ruler_; }

  private:
    // The zone a limit at scale position x gives, from the track's end on
    // the alarm's side.
    Rect zoneFor(double x) const;
    void clipAlert();
    void clipInfo();
    std::shared_ptr<Sprite> makeZone(const UiKit& kit, const QString& texture);
    void buildRuler();

    const UiKit& kit_;
    Alarm& alarm_;
    SliderScale scale_;
    double step_;
    int sliderType_;
    double alertLimit_ = 0;
    double infoLimit_ = 0;
    double alarmValue_ = 0;
    std::shared_ptr<SliderTrack> track_;
    std::shared_ptr<SliderRuler> ruler_;
    std::shared_ptr<Sprite> infoZone_, alertZone_;
};

}  // namespace ulvar
