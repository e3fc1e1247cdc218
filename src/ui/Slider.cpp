#include "ui/Slider.h"

#include "display/Quad.h"
#include "display/TextField.h"
#include "display/Touch.h"
#include "ui/Badge.h"
#include "ui/FontFactory.h"
#include "ui/UiKit.h"

#include <algorithm>
#include <cmath>

namespace ulvar {

namespace {

double roundHalfUp(double v, double unit) {
    return std::floor(v / unit + 0.5) * unit;
}

// Divides by 100 last, so the result is the double nearest to the hundredths
// (the one "0.3" reads as), not a product carrying the error of 0.01.
double roundToHundredths(double v) {
    return std::floor(v * 100 + 0.5) / 100;
}

}  // namespace

QString sliderValueText(double value) {
    if (value == 0) value = 0;  // no "-0"
    return QString::number(value, 'g', 15);
}

SliderScale::SliderScale(double minimum, double maximum, double stepInterval, double width)
    : minimum(minimum),
      maximum(maximum),
      width(std::isfinite(width) && width > 0 ? static_cast<int>(width) : 0),
      range(maximum - minimum),
      resolution(0),
      labelSteps(0),
      labelSpacing(0),
      labelValueStep(0),
      minorSteps(0),
      minorSpacing(0),
      roundingUnit(1) {
    // A step that is not a positive number would divide by zero when rounding.
    const double step = std::isfinite(stepInterval) && stepInterval > 0 ? stepInterval : 1;
    roundingUnit = step < 1 && range > 1000 ? 1 : step;
    if (!(std::isfinite(range) && range > 0 && this->width > 0)) return;
    resolution = range / this->width;
    // A range that no whole number of at most 6 divides gets one interval.
    labelSteps = 1;
    for (int n = MAX_LABEL_STEPS; n > 1; --n)
        if (std::fmod(range, n) == 0) {
            labelSteps = n;
            break;
        }
    labelSpacing = this->width / labelSteps;
    labelValueStep = range / labelSteps;
    for (int k = 5; k >= 1; --k)
        if (static_cast<double>(labelSpacing) / k >= MIN_MINOR_SPACING) {
            minorSteps = k;
            minorSpacing = labelSpacing / k;
            break;
        }
}

std::vector<int> SliderScale::labelValues() const {
    std::vector<int> out;
    for (int i = 0; i <= labelSteps && hasScale(); ++i)
        out.push_back(static_cast<int>(roundHalfUp(minimum + labelValueStep * i, 1)));
    return out;
}

std::vector<int> SliderScale::labelPositions() const {
    std::vector<int> out;
    for (int i = 0; i <= labelSteps && hasScale(); ++i) out.push_back(i * labelSpacing);
    return out;
}

std::vector<int> SliderScale::minorPositions() const {
    std::vector<int> out;
    for (int i = 0; i < labelSteps; ++i)
        for (int j = 1; j < minorSteps; ++j) out.push_back(i * labelSpacing + j * minorSpacing);
    return out;
}

double SliderScale::valueAt(double x) const {
    x = std::clamp(x, 0.0, static_cast<double>(width));
    return roundHalfUp(x * resolution + minimum, roundingUnit);
}

double SliderScale::positionOf(double value) const {
    return resolution > 0 ? (value - minimum) / resolution : 0;
}

// ---------------------------------------------------------------------------

SliderRuler::SliderRuler(const SliderScale& scale, const FontFactory& fonts) {
    auto tick = [this](int x) {
        auto mark = std::make_shared<Quad>(1, TICK_HEIGHT, WHITE);
        mark->setX(static_cast<float>(x));
        addChild(mark);
    };
    const std::vector<int> positions = scale.labelPositions();
    const std::vector<int> values = scale.labelValues();
    for (size_t i = 0; i < positions.size(); ++i) {
        tick(positions[i]);
        TextFieldPtr label = fonts.getWhiteCenterFont(LABEL_WIDTH, LABEL_HEIGHT, LABEL_FONT_SIZE);
        label->setPosition(static_cast<float>(positions[i]) - LABEL_WIDTH / 2, TICK_HEIGHT);
        label->setText(QString::number(values[i]));
        addChild(label);
    }
    for (int x : scale.minorPositions()) tick(x);
}

SliderTrack::SliderTrack(TexturePtr texture, int scaleWidth) : Image(std::move(texture)) {
    setWidth(static_cast<float>(scaleWidth) + 2 * OVERHANG);
    setPosition(-OVERHANG, (BAND_HEIGHT - height()) / 2);
}

SliderKnob::SliderKnob(TexturePtr texture) : Image(std::move(texture)) {
    setPivotX(localBounds().width / 2);
}

// ---------------------------------------------------------------------------

Slider::Slider(const UiKit& kit, double minimum, double maximum, double stepInterval, double width)
    : scale_(minimum, maximum, stepInterval, width), value_(minimum) {
    track_ = std::make_shared<SliderTrack>(kit.texture(QStringLiteral("slider_bg")), scale_.width);
    addChild(track_);

    ruler_ = std::make_shared<SliderRuler>(scale_, kit.fonts());
    ruler_->setY(BAND_HEIGHT);
    addChild(ruler_);

    knob_ = std::make_shared<SliderKnob>(kit.texture(QStringLiteral("slider_knob")));
    addChild(knob_);
    knob_->addEventListener(
        TouchEvent::TOUCH, [this](Event& e) { onKnobTouch(static_cast<const TouchEvent&>(e)); },
        this);

    badge_ = std::make_shared<Badge>(kit, 0, 0);
    badge_->setY(knob_->y() - BADGE_GAP - badge_->height());
    addChild(badge_);
    place(value_);
}

Slider::~Slider() {
    knob_->removeEventListenersOf(this);
}

void Slider::setActualValue(double value) {
    // Drops the noise of the step rounding: three steps of 0.1 show "0.3".
    value_ = roundToHundredths(value);
    place(value_);
    dispatchEventWith(ACTUAL_VALUE_CHANGED);
}

void Slider::place(double value) {
    knob_->setX(static_cast<float>(scale_.positionOf(value)));
    badge_->setX(knob_->x() - badge_->width() / 2);
    badge_->setText(sliderValueText(value));
}

void Slider::onKnobTouch(const TouchEvent& event) {
    if (const Touch* moved = event.getTouch(knob_.get(), TouchPhase::Moved)) {
        dragging_ = true;
        setActualValue(scale_.valueAt(moved->getLocation(this).x));
        return;
    }
    if (dragging_ && event.getTouch(knob_.get(), TouchPhase::Ended)) {
        dragging_ = false;
        dispatchEventWith(DRAG_STOP);
    }
}

}  // namespace ulvar
