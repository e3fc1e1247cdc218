#pragma once

#include "display/DisplayObject.h"
#include "display/Image.h"
#include "ui/GestureEvents.h"

#include <QString>

#include <memory>
#include <vector>

namespace ulvar {

class Badge;
class FontFactory;
class TouchEvent;
class UiKit;

// "-12", "0.5", "3.14": a value in its shortest decimal form (no exponent for
// the values sliders show), never "-0".
QString sliderValueText(double value);

// The geometry of a horizontal value scale W whole points long over the values
// m .. M: how many labelled intervals it has, how far apart its labels and minor
// ticks are, how a track position maps to a value and back. A scale whose range
// is not positive, or that has no length, has no labels and maps every position
// to m and every value to position 0.
struct SliderScale {
    // At most this many labelled intervals.
    static constexpr int MAX_LABEL_STEPS = 6;
    // Minor ticks stand at least this far apart.
    static constexpr int MIN_MINOR_SPACING = 60;

    SliderScale(double minimum, double maximum, double stepInterval, double width);

    double minimum;
    double maximum;
    int width;              // W, the fraction cut off
    double range;           // R = M - m
    double resolution;      // r = R / W, value per point (0 without a scale)
    int labelSteps;         // n, the largest of 6 .. 1 that divides R (0 without a scale)
    int labelSpacing;       // P = W / n, truncated
    double labelValueStep;  // V = R / n
    int minorSteps;         // k, the largest of 5 .. 1 with P / k >= 60; 0 when P < 60
    int minorSpacing;       // p = P / k, truncated (0 when k = 0)
    double roundingUnit;    // u: the step, but 1 below 1 over a range above 1000

    bool hasScale() const { return labelSteps > 0; }
    // The label values m + V i, rounded to whole numbers (halves upwards), i = 0 .. n.
    std::vector<int> labelValues() const;
    // Where the labels' ticks stand, and the minor ticks inside each interval.
    std::vector<int> labelPositions() const;
    std::vector<int> minorPositions() const;
    // The value a track position gives: clamped into 0 .. W, then rounded to the
    // nearest multiple of u (halves upwards).
    double valueAt(double x) const;
    // Where a value stands on the track, exactly and unclamped.
    double positionOf(double value) const;
};

// The ticks and whole-number labels under a scale, built once: a white mark
// 1 x 4 points at each label and minor tick, and under each label tick a
// white centred 30 x 16 label of 12 points.
class SliderRuler : public Sprite {
  public:
    static constexpr float TICK_HEIGHT = 4;
    static constexpr float LABEL_WIDTH = 30;
    static constexpr float LABEL_HEIGHT = 16;
    static constexpr float LABEL_FONT_SIZE = 12;

    SliderRuler(const SliderScale& scale, const FontFactory& fonts);
};

// A bar along a scale of `scaleWidth` points: the picture stretched to reach
// 10 points beyond either end, centred in the 18-point band of the knob.
class SliderTrack : public Image {
  public:
    static constexpr float BAND_HEIGHT = 18;
    static constexpr float OVERHANG = 10;

    SliderTrack(TexturePtr texture, int scaleWidth);
};

// The slider's draggable knob ("slider_knob", placed by its horizontal centre).
// The gesture router leaves touches on it alone.
class SliderKnob : public Image, public GestureExempt {
  public:
    explicit SliderKnob(TexturePtr texture);
};

// A horizontal value slider: a track, a ruler under it, a knob to drag and a
// badge over the knob that shows the value. Dragging the knob sets the value
// from the finger's position (clamped to the track, rounded to the step);
// "actualValueChanged" follows every set of the value, by a drag or by the
// owner, and "sliderDragStop" the end of a drag. A touch that never moves, or
// one on the track, changes nothing. A step that is not a positive number
// counts as 1.
class Slider : public Sprite {
  public:
    static inline const QString ACTUAL_VALUE_CHANGED = QStringLiteral("actualValueChanged");
    static inline const QString DRAG_STOP = QStringLiteral("sliderDragStop");
    // The band the track and the knob lie in; the ruler starts below it.
    static constexpr float BAND_HEIGHT = SliderTrack::BAND_HEIGHT;
    static constexpr float BADGE_GAP = 5;

    Slider(const UiKit& kit, double minimum, double maximum, double stepInterval, double width);
    ~Slider() override;

    double actualValue() const { return value_; }
    // Rounds to hundredths (halves upwards), moves the knob and the badge there
    // (beyond the track for a value outside the range) and sends
    // "actualValueChanged", also for the value it already had.
    void setActualValue(double value);

    const SliderScale& scale() const { return scale_; }
    bool dragging() const { return dragging_; }
    SliderKnob& knob() const { return *knob_; }
    Badge& badge() const { return *badge_; }
    const SliderRuler& ruler() const { return *ruler_; }

  private:
    void place(double value);
    void onKnobTouch(const TouchEvent& event);

    SliderScale scale_;
    double value_ = 0;
    bool dragging_ = false;
    std::shared_ptr<SliderTrack> track_;
    std::shared_ptr<SliderRuler> ruler_;
    std::shared_ptr<SliderKnob> knob_;
    std::shared_ptr<Badge> badge_;
};

}  // namespace ulvar
