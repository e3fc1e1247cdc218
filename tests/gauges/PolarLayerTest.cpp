// The drawing layers of one wind: which winds have one, the two scales, the
// rings, the best-VMG marks, the measured dots kept by their numbers, and
// which sublayer shows its curve.

#include "PolarTestSupport.h"
#include "gauges/PolarLayer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// These tests build the layer of one wind over a small polar and compare its pixels, images and
// bitmaps with the table and with the measured samples. A layer holds a ghost sublayer, scaled to
// a maximum shared between winds, and an auto sublayer, scaled to the wind's own fastest point.
// Both are of the ghost kind, so many checks run over the two alike. Expected positions come from
// each sublayer's own getX and getY, whose scale is pinned separately by fixed numbers. Samples
// are added before the layer is built, or followed by an explicit redraw.
class PolarLayerTest : public ::testing::Test {
  protected:
    PolarLayerTest() { p.open(SMALL_POLAR); }

    // With the default maximum of 8.2 the ghost scale is 164 / 8.2 = 20 plot pixels per knot,
    // which makes expected positions easy to work out by hand.
    std::shared_ptr<PolarLayer> layer(int wind, double maxBoatSpeed = 8.2) {
        return std::make_shared<PolarLayer>(env, wind, maxBoatSpeed, 0x00FF00);
    }
    // Plot pixels from the centre of a display point (ratio 1).
    static double radius(float x, float y) {
        return std::hypot(x - GhostPolarLayer::CENTRE, y - GhostPolarLayer::CENTRE);
    }
    static int shownDots(const GhostPolarLayer& sub) {
        int n = 0;
        // Counts visible images rather than the size of the list, because a dot that is left out
        // keeps its place as a hidden image.
        for (const auto& d : sub.dots()) n += d->visible() ? 1 : 0;
        return n;
    }

    PolarRig p{false};
    // Refers to the polar inside the rig above and so must be declared after it. The 1 is the
    // scale ratio and false turns the low-memory model off.
    PolarLayerEnv env{p.polar(), 1, false};
};

TEST(PolarRings, EveryCeilOfASixthUpToTheMaximum) {
    struct Row {
        double max;
        std::vector<int> rings;
    };
    // The step is the maximum divided by six, rounded up. 13 gives 2.17, so a step of 3 and rings
    // up to 12, as 15 would pass the maximum. Zero and negative maxima give no rings; a step of 0
    // would never reach an end.
    const Row rows[] = {
        {0, {}},        {-3, {}},          {5, {1, 2, 3, 4, 5}}, {6, {1, 2, 3, 4, 5, 6}},
        {7, {2, 4, 6}}, {8, {2, 4, 6, 8}}, {13, {3, 6, 9, 12}},  {20, {4, 8, 12, 16, 20}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.max);
        EXPECT_EQ(GhostPolarLayer::ringsFor(r.max), r.rings);
    }
}

TEST_F(PolarLayerTest, AWindWithoutAPolarHasNoLayerAndIgnoresActivation) {
    PolarRig empty{false};  // no file opened: an empty table
    PolarLayerEnv emptyEnv{empty.polar(), 1, false};
    for (int wind : {0, 12, 29}) {
        auto l = std::make_shared<PolarLayer>(emptyEnv, wind, 8, 0x00FF00);
        // Activation is asked for on purpose: a layer without a polar must stay hidden and build
        // no curve.
        l->activate(PolarLayer::GHOST_MODE);
        EXPECT_FALSE(l->exists());
        EXPECT_FALSE(l->visible());
        EXPECT_FALSE(l->ghostLayer().curveImage());
        EXPECT_TRUE(l->ghostLayer().marks().empty());
    }
    // Row 30 lies beyond the table.
    EXPECT_FALSE(layer(30)->exists());
    EXPECT_TRUE(layer(10)->exists());
}

TEST_F(PolarLayerTest, GhostScalesToTheCommonMaximumAutoToItsOwnWithTheMargin) {
    auto l = layer(10, 8.2);
    EXPECT_DOUBLE_EQ(l->ghostLayer().pixelPerSpeed(), 164 / 8.2);
    // 146 is the centre distance 164 less the margin of 18.
    EXPECT_DOUBLE_EQ(l->autoLayer().pixelPerSpeed(), 146 / l->maxPolarSpeed());
    // The wind's fastest point lies 18 plot pixels inside the rim in auto mode.
    const auto max = p.polar().polarTableFromFile().findMaxForWind(10);
    ASSERT_TRUE(max);
    EXPECT_DOUBLE_EQ(l->maxPolarSpeed(), max->maxSpeed);
    const AutoPolarLayer& a = l->autoLayer();
    EXPECT_NEAR(radius(a.getX(max->maxSpeed, max->maxAngle), a.getY(max->maxSpeed, max->maxAngle)),
                146, 1e-3);
    // 0 degrees up, 90 to starboard (right).
    const GhostPolarLayer& g = l->ghostLayer();
    EXPECT_NEAR(g.getX(4, 0), 164, 1e-3);
    // 4 knots at 20 pixels each are 80, so the point lies at 164 - 80 = 84; y grows downwards. At
    // 90 degrees the same 80 are added to x instead.
    EXPECT_NEAR(g.getY(4, 0), 164 - 4 * 164 / 8.2, 1e-3);
    EXPECT_NEAR(g.getX(4, 90), 164 + 4 * 164 / 8.2, 1e-3);
    // Rings: ghost up to the common maximum, auto up to its own.
    EXPECT_EQ(g.rings(), (std::vector<int>{2, 4, 6, 8}));
    // The wind's maximum is cut to whole knots first, and this can change the step. With 6.5 the
    // step would be 2, with 6 it is 1.
    EXPECT_EQ(a.rings(), GhostPolarLayer::ringsFor(std::floor(l->maxPolarSpeed())));
}

TEST_F(PolarLayerTest, PointsOnAScaleRatioAreDividedByIt) {
    PolarLayerEnv ratio2{p.polar(), 2, false};
    auto l = std::make_shared<PolarLayer>(ratio2, 10, 8.2, 0x00FF00);
    // 84 plot pixels at ratio 1 become 42 here.
    EXPECT_NEAR(l->ghostLayer().getY(4, 0), (164 - 4 * 164 / 8.2) / 2, 1e-3);
    EXPECT_FLOAT_EQ(l->windDotTexture()->width(), 1);  // 2 plot pixels across
}

TEST_F(PolarLayerTest, BestVmgMarksSitAtTheTablesEntries) {
    auto l = layer(10);
    const auto& row = *p.polar().polarTableFromFile().bestVmg()[10];
    // The casts give both pointers one type, which the braced list needs before it can be looped
    // over.
    for (const GhostPolarLayer* sub : {static_cast<const GhostPolarLayer*>(&l->ghostLayer()),
                                       static_cast<const GhostPolarLayer*>(&l->autoLayer())}) {
        ASSERT_EQ(sub->marks().size(), 4u);
        for (std::size_t q = 0; q < 4; ++q) {
            SCOPED_TRACE(q);
            EXPECT_NEAR(sub->marks()[q]->x(), sub->getX(row[q].boatSpeed, row[q].angle), 1e-4);
            EXPECT_NEAR(sub->marks()[q]->y(), sub->getY(row[q].boatSpeed, row[q].angle), 1e-4);
        }
    }
    // A redraw moves the same four images.
    const Image* first = l->ghostLayer().marks()[0].get();
    // At a maximum of 12 a knot shrinks from 20 to about 13.7 pixels, so the marks have to move.
    // The getY below already answers at the new scale.
    l->redrawGhost(12);
    ASSERT_EQ(l->ghostLayer().marks().size(), 4u);
    EXPECT_EQ(l->ghostLayer().marks()[0].get(), first);
    EXPECT_NEAR(first->y(), l->ghostLayer().getY(row[0].boatSpeed, row[0].angle), 1e-4);
}

TEST_F(PolarLayerTest, DotsAreNumberedByAngleThenSpeedWithAlphaByCount) {
    // The arguments are wind, speed, angle and count. The samples are added out of order on
    // purpose: by angle and then speed, the 3.0 at 40 degrees comes first.
    p.sample(10, 5.0, 40, 10);
    p.sample(10, 3.0, 40, 1);
    p.sample(10, 6.0, 90, 3);
    auto l = layer(10, 8.2);
    const GhostPolarLayer& g = l->ghostLayer();
    ASSERT_EQ(g.dots().size(), 3u);
    EXPECT_NEAR(g.dots()[0]->y(), g.getY(3.0, 40), 1e-4);
    // The alpha is a tenth per count: 1 gives 0.1, 3 gives 0.3 and 10 gives full strength.
    EXPECT_FLOAT_EQ(g.dots()[0]->alpha(), 0.1f);
    EXPECT_NEAR(g.dots()[1]->y(), g.getY(5.0, 40), 1e-4);
    EXPECT_FLOAT_EQ(g.dots()[1]->alpha(), 1.0f);
    EXPECT_NEAR(g.dots()[2]->x(), g.getX(6.0, 90), 1e-4);
    EXPECT_NEAR(g.dots()[2]->alpha(), 0.3f, 1e-6);
    // The auto sublayer has the same numbers at its own scale.
    const AutoPolarLayer& a = l->autoLayer();
    ASSERT_GE(a.dots().size(), 1u);
    EXPECT_NEAR(a.dots()[0]->y(), a.getY(3.0, 40), 1e-4);
}

TEST_F(PolarLayerTest, ADotBeyondTheRingMaximumKeepsItsNumberAndNoStaleImageShows) {
    p.sample(10, 5.0, 40);
    p.sample(10, 8.5, 40);  // beyond the ghost ring maximum of 8
    p.sample(10, 6.0, 90);
    auto l = layer(10, 8.2);
    const GhostPolarLayer& g = l->ghostLayer();
    // The 8.5 knot sample still takes number 1, as a hidden image. Were it skipped, the 90 degree
    // dot would move to number 1.
    ASSERT_EQ(g.dots().size(), 3u);
    EXPECT_FALSE(g.dots()[1]->visible());
    EXPECT_TRUE(g.dots()[2]->visible());
    EXPECT_NEAR(g.dots()[2]->x(), g.getX(6.0, 90), 1e-4);
    EXPECT_EQ(shownDots(g), 2);

    // A new cell ahead of them all: every number moves up by one. Image 2,
    // which showed the 90-degree dot, now belongs to the left-out 8.5 knots
    // and hides; image 3 is appended for the 90-degree dot.
    p.sample(10, 3.0, 10);
    const Image* image0 = g.dots()[0].get();
    // A new sample does not reach the images by itself; this call assigns them afresh.
    l->drawAllDots();
    ASSERT_EQ(g.dots().size(), 4u);
    // The first image is reused although it now stands for another sample.
    EXPECT_EQ(g.dots()[0].get(), image0);
    EXPECT_NEAR(g.dots()[0]->x(), g.getX(3.0, 10), 1e-4);
    EXPECT_NEAR(g.dots()[1]->y(), g.getY(5.0, 40), 1e-4);
    EXPECT_FALSE(g.dots()[2]->visible());
    EXPECT_NEAR(g.dots()[3]->x(), g.getX(6.0, 90), 1e-4);
    EXPECT_EQ(shownDots(g), 3);
    // Every image is a child of the sublayer exactly once.
    int dotChildren = 0;
    // The marks are images as well, so a child counts only if it is also among the dots. An image
    // added twice would make the total five.
    for (const auto& child : g.children())
        if (std::dynamic_pointer_cast<Image>(child) &&
            std::find(g.dots().begin(), g.dots().end(), child) != g.dots().end())
            ++dotChildren;
    EXPECT_EQ(dotChildren, 4);
}

TEST_F(PolarLayerTest, OnlyTheActiveSublayerShowsItsCurveOnTopOfItsMarksAndDots) {
    p.sample(10, 5.0, 40);
    auto l = layer(10);
    l->activate(PolarLayer::GHOST_MODE);
    EXPECT_TRUE(l->visible());
    EXPECT_TRUE(l->ghostLayer().visible());
    EXPECT_FALSE(l->autoLayer().visible());
    ASSERT_TRUE(l->ghostLayer().curveImage());
    EXPECT_FALSE(l->autoLayer().curveImage());
    const GhostPolarLayer& g = l->ghostLayer();
    // The last child is drawn on top, so the curve covers the marks and dots.
    EXPECT_EQ(g.getChildAt(g.numChildren() - 1), g.curveImage().get());
    // The full plot is twice the centre distance of 164.
    EXPECT_FLOAT_EQ(g.curveImage()->width(), 328);

    // Changing the mode moves the curve over: the sublayer left behind gives up its image.
    l->activate(PolarLayer::AUTO_MODE);
    EXPECT_FALSE(l->ghostLayer().curveImage());
    EXPECT_TRUE(l->autoLayer().curveImage());
    EXPECT_EQ(l->mode(), PolarLayer::AUTO_MODE);

    // Passing false switches the layer off and drops the curve of that mode too.
    l->activate(PolarLayer::AUTO_MODE, false);
    EXPECT_FALSE(l->visible());
    EXPECT_FALSE(l->autoLayer().curveImage());
}

TEST_F(PolarLayerTest, AResetEmptiesBothSublayersButKeepsTheMarks) {
    p.sample(10, 5.0, 40);
    auto l = layer(10);
    l->activate(PolarLayer::GHOST_MODE);
    // Takes the new common maximum but draws nothing. The bitmaps and dots come back with
    // reInit().
    l->reset(9);
    for (const GhostPolarLayer* sub : {static_cast<const GhostPolarLayer*>(&l->ghostLayer()),
                                       static_cast<const GhostPolarLayer*>(&l->autoLayer())}) {
        EXPECT_FALSE(sub->curveImage());
        EXPECT_FALSE(sub->polarBitmapData());
        EXPECT_FALSE(sub->circlesBitmap());
        EXPECT_TRUE(sub->dots().empty());
        EXPECT_EQ(sub->marks().size(), 4u);
    }
    EXPECT_DOUBLE_EQ(l->maxBoatSpeed(), 9);
    l->reInit();
    EXPECT_DOUBLE_EQ(l->ghostLayer().pixelPerSpeed(), 164 / 9.0);
    EXPECT_TRUE(l->ghostLayer().polarBitmapData());
    // The reset cleared the images, not the measured data, so the sample is drawn again.
    EXPECT_EQ(l->ghostLayer().dots().size(), 1u);
}

TEST_F(PolarLayerTest, TheAutoCurveCarriesItsRingsTheGhostCurveDoesNot) {
    auto l = layer(10, 8.2);
    const QImage* ghostCurve = l->ghostLayer().polarBitmapData();
    const QImage* autoCurve = l->autoLayer().polarBitmapData();
    ASSERT_TRUE(ghostCurve && autoCurve);
    // The 8-knot ghost ring is 160 pixels up from the centre; the curve does not pass there.
    const int ring8 = 164 - static_cast<int>(8 * 164 / 8.2);
    // Shows first that a ring does pass through this pixel. Without that, the transparent pixel in
    // the curve below would prove nothing.
    EXPECT_GT(qAlpha(l->ghostLayer().circlesBitmap()->pixel(164, ring8)), 0);
    EXPECT_EQ(qAlpha(ghostCurve->pixel(164, ring8)), 0);
    // The outermost auto ring is looked up in the curve bitmap itself, since that is where this
    // sublayer draws its rings.
    const int ring = l->autoLayer().rings().back();
    const int autoRing = 164 - static_cast<int>(ring * l->autoLayer().pixelPerSpeed());
    EXPECT_GT(qAlpha(autoCurve->pixel(164, autoRing)), 0);
}

TEST_F(PolarLayerTest, TheLowMemoryModelKeepsBitmapsOnlyWhileNeeded) {
    // The last argument switches the low-memory model on.
    PolarLayerEnv low{p.polar(), 1, true};
    p.sample(10, 5.0, 40);
    auto l = std::make_shared<PolarLayer>(low, 10, 8.2, 0x00FF00);
    EXPECT_FALSE(l->ghostLayer().polarBitmapData());
    EXPECT_TRUE(l->ghostLayer().dots().empty());  // a new layer draws no dots
    l->activate(PolarLayer::GHOST_MODE);
    EXPECT_TRUE(l->ghostLayer().polarBitmapData());
    l->activate(PolarLayer::GHOST_MODE, false);
    EXPECT_FALSE(l->ghostLayer().polarBitmapData());
    // The layer is inactive at this point, yet the redraw builds the bitmap again. It then stays
    // until emptyGhost() releases it.
    l->redrawGhost(8.2);
    EXPECT_TRUE(l->ghostBitmap());
    l->emptyGhost();
    EXPECT_FALSE(l->ghostBitmap());
}

}  // namespace
