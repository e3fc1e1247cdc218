// The value slider: its scale from the range and the width, the ruler built
// from it, dragging the knob through the display's touch API, and the value
// setter's rounding and announcements.

#include "KitTestSupport.h"
#include "display/Quad.h"
#include "display/TextField.h"
#include "ui/Badge.h"
#include "ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Checks the slider in two layers: SliderScale, plain arithmetic that turns a range, step and
// width into labels, ticks and rounding, and the Slider built on it, moved by touches. The scale
// tests run over a table of expected numbers. The widget tests collect the announced values in
// `changes` and count ended drags in `stops`, so a test clears or compares these around each
// action. Two paths lead to a value: a drag is rounded to the scale's unit and kept within the
// range, while setActualValue() rounds to hundredths and may leave the range.
struct ScaleCase {
    // The input, in the order of the SliderScale constructor: minimum, maximum, step and width.
    double m, M, s, W;
    // Expected labelSteps and labelSpacing, that is the intervals between labels and the whole
    // points each takes. Both are 0 where there is no scale.
    int n, P;
    double V;
    // Expected minorSteps and minorSpacing: into how many parts an interval is divided and how
    // wide a part is. With 0 or 1 part there is no minor tick.
    int k, p;
    double u;
    // Labels are values of the range, whereas the minor ticks below are positions in points.
    std::vector<int> labels;
    std::vector<int> minor;
};

// NaN compares false with everything, so a test for "step <= 0" alone would let it through.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The interval count is the largest up to 6 that gives a whole value step: 90 / 6 = 15, but 100
// needs 5 (20 each), 328 needs 4 (82 each) and 7 only allows 1. Spacing is cut to whole points, so
// 179 / 6 gives 29. At width 720 an interval of 120 is halved, which puts minor ticks at 60, 180
// and so on, never on a label.
const ScaleCase SCALES[] = {
    // The wind correction slider at three widths.
    {-45, 45, 1, 179, 6, 29, 15, 0, 0, 1, {-45, -30, -15, 0, 15, 30, 45}, {}},
    {-45, 45, 1, 430, 6, 71, 15, 1, 71, 1, {-45, -30, -15, 0, 15, 30, 45}, {}},
    {-45,
     45,
     1,
     720,
     6,
     120,
     15,
     2,
     60,
     1,
     {-45, -30, -15, 0, 15, 30, 45},
     {60, 180, 300, 420, 540, 660}},
    // A fraction of the width is cut off.
    {-45, 45, 1, 179.9, 6, 29, 15, 0, 0, 1, {-45, -30, -15, 0, 15, 30, 45}, {}},
    {0, 100, 1, 240, 5, 48, 20, 0, 0, 1, {0, 20, 40, 60, 80, 100}, {}},
    {0, 7, 1, 300, 1, 300, 7, 5, 60, 1, {0, 7}, {60, 120, 180, 240}},
    {0, 328, 1, 576, 4, 144, 82, 2, 72, 1, {0, 82, 164, 246, 328}, {72, 216, 360, 504}},
    // Tenths over a long range round to whole numbers; over a short one they stay.
    {0,
     2000,
     0.1,
     600,
     5,
     120,
     400,
     2,
     60,
     1,
     {0, 400, 800, 1200, 1600, 2000},
     {60, 180, 300, 420, 540}},
    {0, 50, 0.1, 250, 5, 50, 10, 0, 0, 0.1, {0, 10, 20, 30, 40, 50}, {}},
    // Labels are rounded to whole numbers, halves upwards.
    {-2.5, 0.5, 1, 90, 3, 30, 1, 0, 0, 1, {-2, -1, 0, 1}, {}},
    // A range no whole number up to 6 divides: one interval.
    {0, 2.5, 0.5, 100, 1, 100, 2.5, 1, 100, 0.5, {0, 3}, {}},
    // A step that is no positive number counts as 1; no range or no width, no scale.
    {0, 90, 0, 180, 6, 30, 15, 0, 0, 1, {0, 15, 30, 45, 60, 75, 90}, {}},
    {0, 90, -2, 180, 6, 30, 15, 0, 0, 1, {0, 15, 30, 45, 60, 75, 90}, {}},
    {0, 90, NaN, 180, 6, 30, 15, 0, 0, 1, {0, 15, 30, 45, 60, 75, 90}, {}},
    {10, 10, 1, 200, 0, 0, 0, 0, 0, 1, {}, {}},
    {10, 5, 1, 200, 0, 0, 0, 0, 0, 1, {}, {}},
    {0, 90, 1, 0, 0, 0, 0, 0, 0, 1, {}, {}},
};

TEST(SliderScale, LabelsTicksAndRoundingFollowTheRangeAndTheWidth) {
    for (const ScaleCase& c : SCALES) {
        const SliderScale s(c.m, c.M, c.s, c.W);
        // Names the case in a failure message, since all rows run in one test.
        const QString at = QString("%1 .. %2 step %3 over %4").arg(c.m).arg(c.M).arg(c.s).arg(c.W);
        EXPECT_EQ(s.labelSteps, c.n) << at.toStdString();
        EXPECT_EQ(s.labelSpacing, c.P) << at.toStdString();
        EXPECT_DOUBLE_EQ(s.labelValueStep, c.V) << at.toStdString();
        EXPECT_EQ(s.minorSteps, c.k) << at.toStdString();
        EXPECT_EQ(s.minorSpacing, c.p) << at.toStdString();
        EXPECT_DOUBLE_EQ(s.roundingUnit, c.u) << at.toStdString();
        // For the range -2.5 .. 0.5 the raw label values are -2.5, -1.5, -0.5 and 0.5, and
        // rounding halves upwards makes them -2, -1, 0 and 1.
        EXPECT_EQ(s.labelValues(), c.labels) << at.toStdString();
        EXPECT_EQ(s.minorPositions(), c.minor) << at.toStdString();
        for (size_t i = 0; i < s.labelPositions().size(); ++i)
            EXPECT_EQ(s.labelPositions()[i], int(i) * c.P) << at.toStdString();
        // Without a scale nothing divides by zero: every position gives the minimum.
        for (double x : {-10.0, 0.0, 50.0, 1e6}) {
            EXPECT_TRUE(std::isfinite(s.valueAt(x))) << at.toStdString();
            EXPECT_TRUE(std::isfinite(s.positionOf(x))) << at.toStdString();
        }
    }
}

TEST(SliderScale, PositionsMapToValuesByTheExactResolution) {
    const SliderScale s(-45, 45, 1, 179);
    // The resolution is the value per point and uses the full width, not the label spacing that
    // was cut to whole points.
    EXPECT_DOUBLE_EQ(s.resolution, 90.0 / 179);
    EXPECT_EQ(s.valueAt(100), 5) << "100 x 90 / 179 - 45 = 5.28";
    // Positions left or right of the track give the end values.
    EXPECT_EQ(s.valueAt(-30), -45);
    EXPECT_EQ(s.valueAt(500), 45);
    // Halves go upwards, also below zero.
    EXPECT_EQ(s.valueAt(179.0 * 42.5 / 90), -2);
    EXPECT_EQ(s.valueAt(179.0 * 47.5 / 90), 3);
    // (0 + 45) x 179 / 90 = 89.5, the middle of the track.
    EXPECT_DOUBLE_EQ(s.positionOf(0), 89.5);
    EXPECT_DOUBLE_EQ(s.positionOf(90), 179 * 1.5) << "beyond the track, unclamped";
    EXPECT_EQ(SliderScale(10, 10, 1, 200).valueAt(150), 10);
}

TEST(SliderScale, ValuesShowInTheirShortestDecimalForm) {
    EXPECT_EQ(sliderValueText(-12), "-12");
    EXPECT_EQ(sliderValueText(0.5), "0.5");
    EXPECT_EQ(sliderValueText(3.14), "3.14");
    // In doubles 0.1 * 3 is slightly more than 0.3, and that tail must not reach the text.
    // Negative zero likewise loses its sign.
    EXPECT_EQ(sliderValueText(0.1 * 3), "0.3");
    EXPECT_EQ(sliderValueText(-0.0), "0");
    EXPECT_EQ(sliderValueText(2000), "2000");
}

class SliderTest : public ::testing::Test, protected KitRig {
  protected:
    SliderTest() : KitRig(ratio1()) {}

    std::shared_ptr<Slider> make(double m, double M, double s, double W) {
        auto slider = std::make_shared<Slider>(kit, m, M, s, W);
        slider->setPosition(60, 200);
        layer->addChild(slider);
        slider->addEventListener(Slider::ACTUAL_VALUE_CHANGED,
                                 [this, p = slider.get()](Event&) { changes << p->actualValue(); });
        slider->addEventListener(Slider::DRAG_STOP, [this](Event&) { ++stops; });
        return slider;
    }
    // The knob's centre on the stage.
    static Point knobAt(const Slider& s) { return {s.x() + s.knob().x(), s.y() + 9}; }

    QList<double> changes;
    int stops = 0;
};

TEST_F(SliderTest, TheRulerShowsTheLabelsAndTicksOfItsScale) {
    for (double width : {179.0, 720.0}) {
        auto slider = make(-45, 45, 1, width);
        const SliderRuler& ruler = slider->ruler();
        EXPECT_EQ(ruler.y(), Slider::BAND_HEIGHT);
        QStringList texts;
        QList<float> labelXs, tickXs;
        for (const auto& child : ruler.children()) {
            // The ruler keeps labels and ticks in one child list; whatever is not a text field is
            // a tick.
            if (auto* label = dynamic_cast<TextField*>(child.get())) {
                texts << label->text();
                labelXs << label->x();
                EXPECT_EQ(label->y(), 4);
                EXPECT_EQ(label->boxWidth(), 30);
                EXPECT_EQ(label->boxHeight(), 16);
                EXPECT_EQ(label->fontSize(), 12);
            } else {
                tickXs << child->x();
                EXPECT_EQ(child->width(), 1);
                EXPECT_EQ(child->height(), 4);
            }
        }
        EXPECT_EQ(texts, (QStringList{"-45", "-30", "-15", "0", "15", "30", "45"}));
        const float P = width == 179 ? 29 : 120;
        // Each label box is 30 points wide and starts 15 to the left of its position, so the text
        // is centred on the tick.
        for (int i = 0; i < 7; ++i) EXPECT_EQ(labelXs[i], i * P - 15);
        // At 179 there is one tick for each of the 7 labels; at 720 the 6 intervals add one each,
        // which makes 13.
        EXPECT_EQ(tickXs.size(), width == 179 ? 7 : 13) << "one minor tick per interval at 720";
        EXPECT_LE(tickXs.last(), 6 * P) << "none beyond the last label";
        // The track reaches 10 points beyond both ends of the scale.
        const Rect track = slider->getChildAt(0)->bounds();
        EXPECT_EQ(track.x, -10);
        // 179 + 2 x 10 = 199 points.
        EXPECT_FLOAT_EQ(track.width, float(int(width)) + 20);
        EXPECT_FLOAT_EQ(track.y + track.height / 2, 9) << "centred in the 18-point band";
        // The next slider is placed at the same spot, so this one has to go first.
        slider->removeFromParent();
    }
}

TEST_F(SliderTest, DraggingTheKnobSetsRoundedValuesWithinTheEnds) {
    auto slider = make(-45, 45, 1, 179);
    // Brings the knob to the middle of the track. The set is announced too, hence the clear()
    // before the drag.
    slider->setActualValue(0);
    changes.clear();
    const Point knob = knobAt(*slider);
    touch(1, TouchPhase::Began, knob.x, knob.y);
    EXPECT_TRUE(changes.isEmpty()) << "a touch that has not moved changes nothing";
    // Only x counts: 100 points along the track give 5.28 and so 5, and the 30 points downwards
    // change nothing.
    touch(1, TouchPhase::Moved, slider->x() + 100, knob.y + 30);
    EXPECT_TRUE(slider->dragging());
    EXPECT_FALSE(root->onMove()) << "the router leaves the knob's touches alone";
    // 80 points before the track and then 400 along it: the values stop at -45 and 45.
    touch(1, TouchPhase::Moved, slider->x() - 80, knob.y);
    touch(1, TouchPhase::Moved, slider->x() + 400, knob.y);
    EXPECT_EQ(changes, (QList<double>{5, -45, 45}));
    EXPECT_EQ(stops, 0);
    // Lifting the finger announces the end of the drag but no further value; the list still has
    // three entries below.
    touch(1, TouchPhase::Ended, slider->x() + 400, knob.y);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(slider->dragging());
    EXPECT_FLOAT_EQ(slider->knob().x(), 179) << "the knob's centre on the track's end";
    EXPECT_EQ(slider->badge().text(), "45");
    // The badge is 24 points wide and high: half of that is taken off x, all of it plus the gap
    // off y.
    EXPECT_FLOAT_EQ(slider->badge().x(), 179 - 12) << "centred over the knob";
    EXPECT_FLOAT_EQ(slider->badge().y(), -5 - 24) << "5 points above the knob";

    // Still on the knob: no value, no drag stop. On the track: nothing either.
    stroke(knobAt(*slider), knobAt(*slider));
    // Begins 20 points along the track while the knob stands at 179, so the slider does not react.
    stroke({slider->x() + 20, knob.y}, {slider->x() + 60, knob.y}, Point{slider->x() + 40, knob.y});
    EXPECT_EQ(changes.size(), 3);
    EXPECT_EQ(stops, 1);
}

TEST_F(SliderTest, StepRoundingKeepsTheBadgeFreeOfFloatingPointNoise) {
    auto tenths = make(0, 1, 0.1, 100);
    const Point knob = knobAt(*tenths);
    stroke(knob, {tenths->x() + 30, knob.y});
    // An exact comparison on purpose: 3 x 0.1 in doubles is not equal to 0.3, so a plain multiple
    // of the step would fail here.
    EXPECT_EQ(tenths->actualValue(), 0.3);
    EXPECT_EQ(tenths->badge().text(), "0.3");
    tenths->removeFromParent();

    auto wide = make(0, 2000, 0.1, 600);
    // 100 x 2000 / 600 = 333.33. With the given step of 0.1 this would be 333.3, but the long
    // range raises the rounding unit to 1.
    stroke(knobAt(*wide), {wide->x() + 100, knob.y});
    EXPECT_EQ(wide->actualValue(), 333) << "whole numbers over a range above 1000";
}

TEST_F(SliderTest, TheOwnersSetsAreRoundedPlacedUnclampedAndAlwaysAnnounced) {
    auto slider = make(-45, 45, 1, 179);
    // The step of 1 does not apply to the owner's sets: the value is rounded to two decimals, and
    // 3.14159 is kept as 3.14.
    slider->setActualValue(3.14159);
    slider->setActualValue(3.14);
    EXPECT_EQ(changes, (QList<double>{3.14, 3.14})) << "also a set to the same value";
    EXPECT_EQ(slider->badge().text(), "3.14");
    slider->setActualValue(-12.005);
    EXPECT_EQ(slider->badge().text(), "-12");
    // (60 + 45) x 179 / 90 = 208.8 points, past the track's end at 179. A drag to the same place
    // would give 45.
    slider->setActualValue(60);
    EXPECT_FLOAT_EQ(slider->knob().x(), 105 * 179 / 90.f) << "beyond the track";
    EXPECT_EQ(slider->badge().text(), "60");
}

TEST_F(SliderTest, AZeroRangeOrStepDrawsNoScaleAndNeverDividesByZero) {
    auto flat = make(10, 10, 1, 200);
    EXPECT_EQ(flat->ruler().numChildren(), 0);
    // With equal ends, each position along the track stands for the one value 10.
    stroke(knobAt(*flat), {flat->x() + 150, flat->y() + 9});
    EXPECT_EQ(flat->actualValue(), 10);
    // The owner's value is kept and shown although it lies outside the range; the knob stays at 0,
    // as there is no range to place it by.
    flat->setActualValue(12);
    EXPECT_EQ(flat->knob().x(), 0);
    EXPECT_EQ(flat->badge().text(), "12");
    flat->removeFromParent();

    auto stepless = make(0, 90, 0, 180);
    // 45.4 x 90 / 180 = 22.7, which a unit of 1 rounds to 23.
    stroke(knobAt(*stepless), {stepless->x() + 45.4f, stepless->y() + 9});
    EXPECT_EQ(stepless->actualValue(), 23) << "the step counts as 1";
}

}  // namespace
