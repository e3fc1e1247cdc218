/*
 * Tests the two stages that decide what is learned: PolarTable judges a stream of samples, and
 * PolarDataContainer counts samples into cells. The table keeps the latest 3, 5 and 120 samples
 * and the latest 25 verdicts. A sample passes when the means of those queues agree, but addData
 * returns true only if recent failures are few enough as well. The result therefore depends on the
 * samples that came before.
 */
#include "polar/PolarDataContainer.h"
#include "polar/PolarTable.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ulvar;

namespace {

// The arguments are wind speed, boat speed and wind angle; the timestamp is 0.
PolarData sample(double wind, double boat, double angle) {
    return PolarData(0, wind, boat, angle);
}

}  // namespace

TEST(LiveFilter, SpeedRatioAndOutOfGridSamplesLeaveNoTrace) {
    PolarTable t;
    EXPECT_FALSE(t.addData(sample(10, 13.01, 40)));  // above 1.3 x wind
    EXPECT_FALSE(t.addData(sample(0, 0.1, 40)));
    EXPECT_FALSE(t.addData(sample(10, 6, 360)));
    EXPECT_FALSE(t.addData(sample(30, 6, 40)));
    EXPECT_TRUE(t.wind3Avg().empty());
    EXPECT_TRUE(t.numberOfFailFlags().empty());
    // The false here means warm-up, not refusal: this sample enters the queues, unlike the four
    // above.
    EXPECT_FALSE(t.addData(sample(10, 13, 40)));  // exactly 1.3 x wind passes into the queues
    EXPECT_FALSE(t.addData(sample(0, 0, 40)));
    EXPECT_EQ(t.wind120Avg().size(), 2u);
    // Warm-up samples have no verdict and are not held against the wind.
    EXPECT_TRUE(t.numberOfFailFlags().empty());
}

TEST(LiveFilter, QueuesKeepTheirLatestSamples) {
    PolarTable t;
    // The changing angle tells the samples apart. Of samples 0 to 129 the long queue keeps 10 to
    // 129. Verdicts start with the fifth sample, so 126 are made and the last 25 stay.
    for (int i = 0; i < 130; ++i) t.addData(sample(10, 6, i % 50));
    EXPECT_EQ(t.wind3Avg().size(), 3u);
    EXPECT_EQ(t.wind5Avg().size(), 5u);
    EXPECT_EQ(t.wind120Avg().size(), 120u);
    EXPECT_EQ(t.wind3Avg().back().windDir, 129 % 50);
    EXPECT_EQ(t.wind120Avg().front().windDir, 10 % 50);
    EXPECT_EQ(t.numberOfFailFlags().size(), 25u);
}

TEST(LiveFilter, WindChangesAreRefused) {
    struct Case {
        const char* name;
        int history;  // steady samples first
        PolarData steady;
        std::vector<PolarData> lead;  // the last one is judged
        bool passes;
    };
    // The limits compare plain means of the last three and the last five samples. For exactly a
    // knot below they are 22.5 / 3 = 7.5 and 42.5 / 5 = 8.5. For the shift of exactly 30 degrees
    // they are 345 / 3 = 115 and 425 / 5 = 85. In the gust case the long mean is (115 x 6.5 + 5 x
    // 18) / 120, about 6.98, and 2.5 times that is 17.4, below 18.
    const std::vector<Case> cases = {
        {"steady", 5, sample(10, 6, 40), {sample(10, 6, 40)}, true},
        {"short mean a knot below",
         5,
         sample(10, 6, 40),
         {sample(8, 6, 40), sample(7, 6, 40), sample(6, 6, 40)},
         false},
        {"nearly a knot below", 5, sample(10, 6, 40), {sample(8, 6, 40), sample(7, 6, 40)}, true},
        {"exactly a knot below",
         5,
         sample(10, 6, 40),
         {sample(6, 6, 40), sample(6.5, 6, 40)},
         false},
        {"light wind jumps above 15",
         5,
         sample(6, 6, 40),
         {sample(20, 6, 40), sample(20, 6, 40)},
         false},
        {"shift above 12 knots", 5, sample(13, 6, 40), {sample(13, 6, 300)}, false},
        {"same shift below 12 knots", 5, sample(11, 6, 40), {sample(11, 6, 300)}, true},
        {"small shift above 12 knots", 5, sample(13, 6, 40), {sample(13, 6, 60)}, true},
        {"shift of exactly 30 degrees", 5, sample(13, 6, 40), {sample(13, 6, 265)}, true},
        {"shift at exactly 12 knots", 5, sample(12, 6, 40), {sample(12, 6, 300)}, true},
        {"gust of 2.5 x the long mean",
         120,
         sample(6.5, 6, 40),
         {sample(18, 6, 40), sample(18, 6, 40), sample(18, 6, 40), sample(18, 6, 40),
          sample(18, 6, 40)},
         false},
        {"from light air above 6 knots",
         120,
         sample(2, 2, 40),
         {sample(12, 6, 40), sample(12, 6, 40)},
         false},
    };
    for (const Case& c : cases) {
        PolarTable t;
        for (int i = 0; i < c.history; ++i) t.addData(c.steady);
        bool accepted = false;
        for (const PolarData& d : c.lead) accepted = t.addData(d);
        // The flags stay empty during warm-up, and back() on an empty queue is undefined.
        ASSERT_FALSE(t.numberOfFailFlags().empty()) << c.name;
        EXPECT_EQ(t.numberOfFailFlags().back(), c.passes) << c.name;
        if (c.passes) {
            EXPECT_TRUE(accepted) << c.name;
        }
    }
}

TEST(LiveFilter, LearningResumesOnceFailuresAgeOut) {
    PolarTable t;
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(t.addData(sample(13, 6, 40)));
    EXPECT_TRUE(t.addData(sample(13, 6, 40)));
    // Two wind shifts: each spoils the five samples whose short means hold it.
    for (int spike = 0; spike < 2; ++spike) {
        EXPECT_FALSE(t.addData(sample(13, 6, 300)));
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(t.addData(sample(13, 6, 40)));
    }
    // The eleventh verdict is the pass of the fifth sample, before the first shift.
    EXPECT_EQ(std::count(t.numberOfFailFlags().begin(), t.numberOfFailFlags().end(), false), 10);
    // Steady wind again: held off while 7 of the last 25 verdicts are
    // failures, learned again once the oldest have left the window.
    int held = 0;
    // The bound keeps a filter that never recovers from hanging the test.
    while (!t.addData(sample(13, 6, 40))) {
        ++held;
        ASSERT_LT(held, 100) << "learning never resumed";
    }
    // Fourteen steady samples fill the window to 25 and the fifteenth pushes out the early pass.
    // From then on each one pushes out a failure: 6 are left after the nineteenth, which is still
    // held, and 5 after the twentieth, which is learned.
    EXPECT_EQ(held, 19);
    EXPECT_EQ(std::count(t.numberOfFailFlags().begin(), t.numberOfFailFlags().end(), false), 5);
}

TEST(LearnedCloud, CountsByAngleAndTenthOfAKnot) {
    PolarDataContainer c;
    EXPECT_EQ(c.getPolarDataWindLayerAtWind(12), nullptr);
    // Both values are cut, not rounded: 40.9 goes to angle 40 and 6.05 to step 60.
    c.addPolarData(sample(12, 6.05, 40.9));
    c.addPolarData(sample(12, 30.0, 40));
    // A negative angle wraps, so -10 lands at 350, while 360 is dropped below.
    c.addPolarData(sample(12, 5, -10));
    const PolarDataWindLayer* layer = c.getPolarDataWindLayerAtWind(12);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->count(40, 60), 1u);
    EXPECT_EQ(layer->count(40, 300), 1u);
    EXPECT_EQ(layer->count(350, 50), 1u);
    EXPECT_EQ(layer->maxSpeed(), 30.0);

    // Outside the layer's steps and angles: neither count nor maximum moves.
    PolarDataContainer d;
    d.addPolarData(sample(8, 5, 40));
    for (const PolarData& s : {sample(8, 30.1, 40), sample(8, -0.5, 40), sample(8, 6, 360)})
        d.addPolarData(s);
    EXPECT_EQ(d.getPolarDataWindLayerAtWind(8)->maxSpeed(), 5);
    EXPECT_EQ(d.getPolarDataWindLayerAtWind(8)->count(40, 50), 1u);

    // A cell stops at 10 while the maximum still follows the highest speed.
    PolarDataContainer e;
    // Speeds run from 4.0 to 4.09 and all fall in step 40. The eleventh finds the cell full and
    // still raises the maximum.
    for (int i = 0; i < 11; ++i) e.addPolarData(sample(6, 4.0 + i * 0.009, 90));
    EXPECT_EQ(e.getPolarDataWindLayerAtWind(6)->count(90, 40), 10u);
    EXPECT_DOUBLE_EQ(e.getPolarDataWindLayerAtWind(6)->maxSpeed(), 4.09);
}
