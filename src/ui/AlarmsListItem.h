#pragma once

#include "base/Timer.h"
#include "shell/AlarmsModel.h"
#include "ui/AlarmRowButtons.h"
#include "ui/AlarmSlider.h"
#include "ui/Badge.h"
#include "ui/List.h"
#include "ui/TapTest.h"

#include <QString>

#include <memory>

namespace ulvar {

class Alarm;
class AlarmHandler;
class CheckBox;
class Image;
class TouchEvent;
class UiKit;

// One alarm's row of the alarms page, as wide as the screen: its name, its
// live value (blinking red and white while the alarm is in alert), the on/off
// box, the step-level toggle, for the anchor and wind-shift alarms the button
// that locks a new reference, and the limit slider with its two knobs, their
// badges and the value marker. The row follows its alarm through the alarm's
// events and changes it through its setters; no control is ever disabled. A
// connection alarm's row has the name, the value and the box only.
class AlarmsListItem : public ListItem {
  public:
    static constexpr float HEIGHT = 100;
    static constexpr float INSET = 4;
    static constexpr float FONT_SIZE = 16;
    // The name's box is this much narrower than the row.
    static constexpr float NAME_NARROWING = 90;
    static constexpr float VALUE_WIDTH = 100;
    static constexpr float TEXT_HEIGHT = 20;
    // The slider starts at this fraction of the screen width, this far down.
    static constexpr double SLIDER_LEFT = 60.0 / 320.0;
    static constexpr float SLIDER_TOP = 44;
    static constexpr double SLIDER_SHARE = 0.75;
    // The toggle's top stands this far above the row's bottom.
    static constexpr float TOGGLE_LIFT = 25;
    static constexpr float BADGE_GAP = 2;
    static constexpr std::int64_t BLINK_MS = 500;
    static constexpr Color ALERT_TEXT = 0xFF0000;

    // The row of the registry's alarm of that run-time id; `markers` is the
    // clock every row's value marker blinks by.
    AlarmsListItem(const QString& uuid, AlarmHandler& alarms, const UiKit& kit,
                   MarkerBlinkClock& markers, float width);
    ~AlarmsListItem() override;

    // The alarm's switch as the row last set it.
    bool enabled() const { return enabled_; }
    Alarm& alarm() const { return alarm_; }

    const TextField& nameLabel() const { return *nameLabel_; }
    const TextField& valueText() const { return *valueText_; }
    CheckBox& checkBox() const { return *enableBox_; }
    // Null where the row has none.
    LowHighButton* toggle() const { return toggle_.get(); }
    ResetBtn* resetButton() const { return reset_.get(); }
    AlarmSlider* slider() const { return slider_.get(); }
    AlarmSliderKnob* alertKnob() const { return knobAlert_.get(); }
    AlarmSliderKnob* infoKnob() const { return knobInfo_.get(); }
    Badge* alertBadge() const { return alertBadge_.get(); }
    Badge* infoBadge() const { return infoBadge_.get(); }
    Image* marker() const { return marker_.get(); }
    bool valueBlinking() const { return alarmTimer_.running(); }

  private:
    // The marker's part in the shared blink.
    struct Marker final : BlinkingMarker {
        explicit Marker(AlarmsListItem& row) : row(row) {}
        void blinkShown(bool shown) override;
        AlarmsListItem& row;
        bool shown = true;
        bool valid = true;
    };

    void buildSlider(const UiKit& kit);
    void listenToAlarm();
    void writeValue();
    void stopValueBlink();
    void setKnobAlertX();
    void setKnobInfoX();
    void setAlertLabelPos();
    void setInfoLabelPos();
    // 2 points above its knob; the right-hand badge 4 points right of the
    // knob's left edge and inside the screen, the left-hand one centred 1
    // point right of it and kept 2 points clear of the other.
    void placeBadge(Badge& badge, const AlarmSliderKnob& knob);
    // Both knobs and both badges from the alarm's limits.
    void placeKnobsAndBadges();
    void setActualValuePositionX();
    void showMarker();
    void onUnitChanged();
    void onValidChanged();
    void onAlertDragged();
    void onInfoDragged();
    void onKnobTouch(const TouchEvent& event, bool alert);
    void onToggleTouch(const TouchEvent& event);
    void onCheckBoxChange();
    // The badge that stands right of its knob, and the other.
    Badge* rightBadge() const;
    Badge* leftBadge() const;

    QString uuid_;
    Alarm& alarm_;
    MarkerBlinkClock& markers_;
    float width_;
    bool enabled_ = false;
    bool ais_ = false;
    std::shared_ptr<TextField> nameLabel_, valueText_;
    std::shared_ptr<CheckBox> enableBox_;
    std::shared_ptr<LowHighButton> toggle_;
    std::shared_ptr<ResetBtn> reset_;
    std::shared_ptr<AlarmSlider> slider_;
    std::shared_ptr<Image> marker_;
    std::shared_ptr<AlarmSliderKnob> knobAlert_, knobInfo_;
    std::shared_ptr<Badge> alertBadge_, infoBadge_;
    Marker markerState_{*this};
    Timer alarmTimer_{BLINK_MS};
    bool red_ = false;
    TapTracker toggleTap_{TapRule::BUTTON};
};

}  // namespace ulvar
