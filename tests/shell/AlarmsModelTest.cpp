// The alarms page's shared marker clock and the step-level toggle's rule, on
// the manual clock.

#include "base/Clock.h"
#include "shell/AlarmsModel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Drives the blink clock by hand with markers that keep the last state they were told and count
// the tellings, so the cases see both the shared phase and any needless call. A marker begins
// shown, the state that stopping returns it to. The last case pins how alarm levels map to toggle
// indexes.
struct Marker final : BlinkingMarker {
    void blinkShown(bool s) override {
        shown = s;
        ++calls;
    }
    bool shown = true;
    int calls = 0;
};

TEST(MarkerBlinkClockTest, MarkersBlinkInStepAndTheClockStopsWithTheLast) {
    ScopedManualClock clock;
    MarkerBlinkClock blink;
    Marker a, b;
    EXPECT_FALSE(blink.running());
    blink.start(a);
    blink.start(a);  // listed once
    // Were the marker listed twice, this one step would tell it twice and leave the count at 2.
    clock.advance(500);
    EXPECT_FALSE(a.shown) << "the first tick after an idle spell hides";
    EXPECT_EQ(a.calls, 1);
    blink.start(b);
    clock.advance(500);
    EXPECT_TRUE(a.shown);
    EXPECT_TRUE(b.shown) << "a late starter is in step";
    clock.advance(500);
    EXPECT_FALSE(a.shown);
    EXPECT_FALSE(b.shown);

    blink.stop(a);
    EXPECT_TRUE(a.shown) << "stopping shows";
    EXPECT_TRUE(blink.running());
    blink.stop(b);
    EXPECT_FALSE(blink.running());
    EXPECT_FALSE(blink.phase());
    const int calls = a.calls;
    blink.stop(a);
    EXPECT_EQ(a.calls, calls) << "a marker not listed is left alone";

    blink.start(a);
    clock.advance(500);
    EXPECT_FALSE(a.shown) << "the phase started again from hiding";
}

TEST(ThresholdToggleTest, HighLowHighAndMediumCountsAsHigh) {
    EXPECT_EQ(ThresholdToggle::indexFor(2), 0);
    EXPECT_EQ(ThresholdToggle::indexFor(0), 1);
    EXPECT_EQ(ThresholdToggle::indexFor(1), -1);
    // Index 0 stands for level 2 and a tap from it gives 0; index 1 stands for level 0 and gives
    // 2.
    EXPECT_EQ(ThresholdToggle::levelAfterTap(0), 0u);
    EXPECT_EQ(ThresholdToggle::levelAfterTap(1), 2u);
}

}  // namespace
