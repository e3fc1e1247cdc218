// The polar plot: the no-data look, the layer of the rounded wind, the pointer
// and its rim marker on each mode's scale, staleness, the common maximum
// growing with live samples, file loads and the polar name.

#include "PolarTestSupport.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "display/Touch.h"
#include "gauges/Polar.h"
#include "instruments/Blinker.h"
#include "instruments/InstrumentProbe.h"
#include "polar/PolarEvent.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Checks the polar plot on a rig whose small polar has rows for winds of 6, 10 and 14 knots. The
// polar is opened before the instrument is created, so each test of the fixture starts with a
// loaded table and no live data. A test stores wind and boat speed records in the rig's hub, hands
// them over with updateDatas() and reads the result from the layers, the pointer and the named
// parts. Measured samples take a second path: they are counted in the polar container first and
// then announced by an event.
class PolarTest : public ::testing::Test {
  protected:
    PolarTest() {
        p.open(SMALL_POLAR, QStringLiteral("Default polar"));
        services = p.services();
        polar = BaseInstrument::create<Polar>(p.rig.context, Polar::TYPE, services);
    }

    // A part without any text reads as "?", so it can't be mistaken for the dashes of missing
    // data.
    QString windText() { return probePart(*polar, "maxWind.digi_a")->text.value_or("?"); }
    int shownLayers() {
        int n = 0;
        for (int w = 0; w < Polar::LAYERS; ++w) n += polar->layer(w)->visible() ? 1 : 0;
        return n;
    }
    // Both records are stored before the one updateDatas(), so the plot meets the new wind and the
    // new boat speed together.
    void feed(double wind, double angle, double stw) {
        p.storeWind(wind, angle);
        p.storeStw(stw);
        polar->updateDatas(p.live);
    }
    // The sample is counted before the event goes out, so that a listener which reads the cloud
    // during the event already finds it there.
    void sampleEvent(double wind, double speed, double angle) {
        p.sample(wind, speed, angle);
        PolarEvent e(PolarEvent::POLAR_EVENT, PolarData(1, wind, speed, angle));
        p.polar().dispatchEvent(e);
    }

    // Members are destroyed in reverse order, so the fixture lets go of the instrument before the
    // rig that it was created on. Keep the rig first.
    PolarRig p;
    PolarInstrumentServices services;
    std::shared_ptr<Polar> polar;
};

TEST_F(PolarTest, WithoutDataOnlyTheGhostImagesShow) {
    EXPECT_EQ(windText(), "--");
    EXPECT_FALSE(polar->pointer());
    EXPECT_FALSE(polar->rimMarker()->visible());
    EXPECT_EQ(shownLayers(), 0);
    EXPECT_TRUE(polar->ghostImage()->visible());
    EXPECT_TRUE(polar->ghostCirclesImage()->visible());
    EXPECT_FLOAT_EQ(polar->ghostImage()->alpha(), 0.2f);
    // The plot from the bottom: marker, the existing layers, rings, composite.
    const auto& plot = *polar->plot();
    // A child with a higher index is drawn later, so index 0 is the bottom and the composite
    // covers everything else.
    EXPECT_EQ(plot.getChildAt(0), polar->rimMarker().get());
    EXPECT_EQ(plot.getChildAt(plot.numChildren() - 1), polar->ghostImage().get());
    EXPECT_EQ(plot.getChildAt(plot.numChildren() - 2), polar->ghostCirclesImage().get());
    int inPlot = 0;
    for (int w = 0; w < Polar::LAYERS; ++w) {
        // A layer has the plot as its parent exactly when it exists; the others must stay out of
        // the child list.
        EXPECT_EQ(polar->layer(w)->parent() == &plot, polar->layer(w)->exists()) << w;
        inPlot += polar->layer(w)->exists() ? 1 : 0;
    }
    EXPECT_GT(inPlot, 0);
    // The composite holds the curves; the ring image the common rings.
    EXPECT_FALSE(polar->ghostBitmap().isNull());
    EXPECT_EQ(polar->maxBoatSpeed(), p.polar().polarTableFromFile().getAbsoluteMax());
}

TEST_F(PolarTest, TheWindRoundsHalvesUpToItsLayerAndThirtyHasNone) {
    // 12.5 becomes 13. The file has no row for 13, so this layer rests on values the table derives
    // between its rows 10 and 14.
    feed(12.5, 45, 5);
    EXPECT_EQ(polar->windSpeed(), 13);
    EXPECT_EQ(windText(), "13");
    EXPECT_TRUE(polar->layer(13)->visible());
    EXPECT_TRUE(polar->layer(13)->ghostLayer().curveImage());
    EXPECT_EQ(shownLayers(), 1);
    EXPECT_TRUE(polar->pointer()->visible());
    EXPECT_NEAR(probePart(*polar, "polar.pointer")->rotation, 45, 1e-3);

    // 6.2 becomes 6, shown with two digits; the layer of the previous wind has to be hidden by the
    // same update.
    feed(6.2, 45, 5);
    EXPECT_FALSE(polar->layer(13)->visible());
    EXPECT_TRUE(polar->layer(6)->visible());
    EXPECT_EQ(windText(), "06");

    // 29.5 becomes 30: the read-out still shows it, but without a layer there is neither a curve
    // nor a pointer.
    feed(29.5, 45, 5);
    EXPECT_EQ(windText(), "30");
    EXPECT_FALSE(polar->pointer()->visible());
    EXPECT_EQ(shownLayers(), 0);
}

TEST_F(PolarTest, APointerBeyondTheScaleStopsAtTheRimWithTheMarkerAndAutoRescalesIt) {
    const double max = polar->maxBoatSpeed();
    // In ghost mode the length is speed * 164 / maximum, capped at 164. With a maximum of 7.2, for
    // example, 8.2 knots would give 186.8 and are held at the rim.
    feed(10, 90, max + 1);
    EXPECT_FLOAT_EQ(polar->pointerLength(), 164);
    ASSERT_TRUE(polar->rimMarker()->visible());
    // The rim marker sits on a circle of radius 164 around (164, 164). At 90 degrees that is x =
    // 164 + 164 and y = 164.
    EXPECT_NEAR(polar->rimMarker()->x(), 328, 1e-3);
    EXPECT_NEAR(polar->rimMarker()->y(), 164, 1e-3);
    EXPECT_NEAR(probePart(*polar, "polar.bigyo")->rotation, 90, 1e-3);

    // Auto mode: 164 / 146 of the wind's own maximum reaches the rim.
    polar->switchMode();
    // Auto mode scales by the maximum of the current wind alone, which is drawn at 146 and leaves
    // room up to the rim for faster sailing.
    const double own = polar->layer(10)->maxPolarSpeed();
    const double length = (max + 1) * 146 / own;
    EXPECT_FLOAT_EQ(polar->pointerLength(), static_cast<float>(std::min(164.0, length)));
    EXPECT_TRUE(polar->layer(10)->autoLayer().curveImage());
    EXPECT_FALSE(polar->ghostImage()->visible());

    // Half of the wind's own maximum gives 146 / 2 = 73, well inside the rim, so the marker goes
    // out.
    feed(10, 90, own / 2);
    EXPECT_NEAR(polar->pointerLength(), 73, 1e-3);
    EXPECT_FALSE(polar->rimMarker()->visible());
}

TEST_F(PolarTest, WithoutTheChosenBoatSpeedThePointerDoesNotMove) {
    p.storeWind(10, 30);
    p.storeSog(5);
    polar->updateDatas(p.live);  // STW is the choice, and no VHW came
    EXPECT_FALSE(polar->hasData());
    EXPECT_FALSE(polar->pointer()->visible());
    EXPECT_EQ(windText(), "--");

    // Only the choice changes here. The SOG record stored above is still in the live data, so
    // another update is enough to bring up the pointer. The rig resets this shared setting when it
    // is destroyed.
    SpeedToUse::instance().setSelectedAndContainer(SpeedToUse::SOG);
    polar->updateDatas(p.live);
    EXPECT_TRUE(polar->hasData());
    EXPECT_TRUE(polar->pointer()->visible());
    EXPECT_NEAR(polar->pointerLength(), 5 * 164 / polar->maxBoatSpeed(), 1e-3);
}

TEST_F(PolarTest, StaleWindBlinksThePointerAndInvalidWindEmptiesThePlot) {
    // The speed lies above the scale on purpose: the rim marker must be visible for its blinking
    // to be checked along with the pointer's.
    feed(10, 90, polar->maxBoatSpeed() + 1);
    Blinker& blinker = p.rig.blinker;
    polar->dataPreInvalidated(RecordKey::mtw);  // not a key of the plot
    EXPECT_FALSE(blinker.containsObject(polar->pointer().get()));
    polar->dataPreInvalidated(RecordKey::truewindc);
    EXPECT_TRUE(blinker.containsObject(polar->pointer().get()));
    EXPECT_TRUE(blinker.containsObject(polar->rimMarker().get()));

    // Invalidation has to end the blinking as well as hide the parts; -1 then stands for no wind.
    polar->dataInvalidated(RecordKey::truewindc);
    EXPECT_FALSE(blinker.containsObject(polar->pointer().get()));
    EXPECT_FALSE(polar->pointer()->visible());
    EXPECT_FALSE(polar->rimMarker()->visible());
    EXPECT_EQ(windText(), "--");
    EXPECT_EQ(shownLayers(), 0);
    EXPECT_EQ(polar->windSpeed(), -1);

    // Fresh data again: the layer comes back.
    feed(10, 90, 3);
    EXPECT_TRUE(polar->layer(10)->visible());
    EXPECT_FALSE(blinker.containsObject(polar->pointer().get()));
}

TEST_F(PolarTest, ASampleAboveEveryKnownSpeedRedrawsTheGhostImagesOnTheLargerScale) {
    feed(10, 90, 3);
    // The counter tells a full redraw of the ghost images from a mere drawing of dots.
    const int rebuilds = polar->ghostRebuilds();
    const double before = polar->maxBoatSpeed();
    // A sample within the scale only draws that wind's dots.
    sampleEvent(10, 3, 40);
    EXPECT_EQ(polar->ghostRebuilds(), rebuilds);
    EXPECT_EQ(polar->layer(10)->ghostLayer().dots().size(), 1u);

    // One sample above the maximum causes exactly one rebuild, and the new scale reaches layers of
    // other winds too, which is why layer 6 is examined. If the old maximum were 7.2, the new one
    // would be 9.2, with 164 / 9.2 = 17.8 pixels per knot and rings for 9.
    sampleEvent(10, before + 2, 100);
    EXPECT_EQ(polar->ghostRebuilds(), rebuilds + 1);
    EXPECT_DOUBLE_EQ(polar->maxBoatSpeed(), before + 2);
    EXPECT_DOUBLE_EQ(polar->layer(6)->ghostLayer().pixelPerSpeed(), 164 / (before + 2));
    EXPECT_EQ(polar->layer(6)->ghostLayer().rings(),
              GhostPolarLayer::ringsFor(std::floor(before + 2)));
    // The current layer shows its curve again, without dots until the next drawing.
    EXPECT_TRUE(polar->layer(10)->ghostLayer().curveImage());
    EXPECT_TRUE(polar->layer(10)->ghostLayer().dots().empty());

    // A sample of a wind without a layer, or of 30 knots, changes nothing.
    sampleEvent(29.6, before + 5, 100);
    // 29.6 rounds to 30, so even a speed above the new maximum leaves the scale alone.
    EXPECT_EQ(polar->ghostRebuilds(), rebuilds + 1);
}

TEST_F(PolarTest, ALoadedFileBringsExactlyItsOwnLayers) {
    feed(10, 90, 3);
    const char* const light = "twa,4,6\n40,3.0,4.0\n90,4.0,5.0\n135,3.4,4.2\n170,2.2,3.0\n";
    p.open(light, QStringLiteral("Light.csv"), QStringLiteral("light.csv"));
    for (int w = 0; w < Polar::LAYERS; ++w) {
        // The optional is tested before it is read; a wind whose maximum is zero counts as having
        // no layer.
        const bool exists = p.polar().polarTableFromFile().findMaxForWind(w).has_value() &&
                            p.polar().polarTableFromFile().findMaxForWind(w)->maxSpeed > 0;
        EXPECT_EQ(polar->layer(w)->exists(), exists) << w;
        EXPECT_EQ(polar->layer(w)->parent() == polar->plot().get(), exists) << w;
    }
    // The maximum follows the loaded table downwards as well, so nothing of the faster polar may
    // linger in the scale.
    EXPECT_DOUBLE_EQ(polar->maxBoatSpeed(), p.polar().polarTableFromFile().getAbsoluteMax());
    // Rows come back with the bigger polar, beneath the ghost images.
    p.open(SMALL_POLAR, QStringLiteral("Again.csv"), QStringLiteral("again.csv"));
    const auto& plot = *polar->plot();
    EXPECT_EQ(polar->layer(14)->parent(), &plot);
    EXPECT_LT(plot.getChildIndex(polar->layer(14).get()),
              plot.getChildIndex(polar->ghostCirclesImage().get()));
    // The wind of 10 knots fed at the start is still the current one, so its layer reappears
    // without new data.
    EXPECT_TRUE(polar->layer(10)->visible());
    EXPECT_EQ(shownLayers(), 1);
}

TEST_F(PolarTest, TheNameFitsItsFieldOrEndsInDots) {
    EXPECT_EQ(polar->nameField()->text(), "Default polar");
    const QString longName =
        QStringLiteral("A very long polar name for a cruising boat of forty feet.csv");
    p.open(SMALL_POLAR, longName, QStringLiteral("long.csv"));
    const QString shown = polar->nameField()->text();
    EXPECT_TRUE(shown.endsWith("...")) << shown.toStdString();
    // Without the three dots, the shown text must be an unchanged beginning of the full name.
    EXPECT_TRUE(longName.startsWith(shown.chopped(3)));
    EXPECT_LT(shown.size(), longName.size());
}

TEST_F(PolarTest, ATapOnTheModeButtonSwitchesTheMode) {
    auto stage = std::make_shared<Stage>(800, 800);
    stage->addChild(polar);
    TouchProcessor touches(stage);
    const DisplayObject* button = polar->part(QStringLiteral("switch_btn3")).get();
    ASSERT_TRUE(button);
    // The bounds are taken in stage coordinates, the same ones in which the touches are given.
    const Rect b = button->getBounds(stage.get());
    const float x = b.x + b.width / 2, y = b.y + b.height / 2;
    // A tap is a Began and an Ended of the same touch id at the same point; each further tap uses
    // a new id.
    touches.process({{1, TouchPhase::Began, x, y}});
    touches.process({{1, TouchPhase::Ended, x, y}});
    EXPECT_EQ(polar->mode(), Polar::AUTO_MODE);
    EXPECT_FALSE(probePart(*polar, "ico_ghost")->visible);
    EXPECT_TRUE(probePart(*polar, "ico_auto")->visible);
    // A tap elsewhere on the plot changes nothing.
    touches.process({{2, TouchPhase::Began, 150, 150}});
    touches.process({{2, TouchPhase::Ended, 150, 150}});
    EXPECT_EQ(polar->mode(), Polar::AUTO_MODE);
    touches.process({{3, TouchPhase::Began, x, y}});
    touches.process({{3, TouchPhase::Ended, x, y}});
    EXPECT_EQ(polar->mode(), Polar::GHOST_MODE);
}

// This stands outside the fixture because PolarTest opens a polar in its constructor. Wind and
// boat speed do arrive here, yet the pointer stays hidden for want of a layer.
TEST(PolarWithoutTable, AnEmptyTableLeavesThePlotEmpty) {
    PolarRig p;
    PolarInstrumentServices services = p.services();
    auto polar = BaseInstrument::create<Polar>(p.rig.context, Polar::TYPE, services);
    for (int w = 0; w < Polar::LAYERS; ++w) EXPECT_FALSE(polar->layer(w)->exists());
    p.storeWind(10, 40);
    p.storeStw(5);
    polar->updateDatas(p.live);
    EXPECT_FALSE(polar->pointer()->visible());
    EXPECT_EQ(polar->nameField()->text(), "");
}

}  // namespace
