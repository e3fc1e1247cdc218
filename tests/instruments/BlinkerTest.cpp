// The two blink clocks on the manual clock: one phase per clock, joining at
// the current phase, running only while they hold objects.

#include "base/Clock.h"
#include "display/Quad.h"
#include "instruments/Blinker.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ulvar;

namespace {

TEST(Blinker, ObjectsShareThePhaseOfTheirClockAndJoinItAtOnce) {
    ScopedManualClock clock;
    Blinker blinker;
    auto a = std::make_shared<Quad>(1, 1), b = std::make_shared<Quad>(1, 1);
    blinker.addObject(a);
    EXPECT_TRUE(blinker.slowRunning());
    EXPECT_FALSE(a->visible()) << "the phase starts hidden";
    blinker.addObject(a);
    EXPECT_EQ(blinker.slowCount(), 1) << "a second registration changes nothing";
    // The slow phase turns every 500 ms: still hidden at 499, shown at 500.
    clock.advance(499);
    EXPECT_FALSE(a->visible());
    clock.advance(1);
    EXPECT_TRUE(a->visible());
    blinker.addObject(b);
    EXPECT_TRUE(b->visible()) << "joins the shown phase";
    clock.advance(500);
    EXPECT_FALSE(a->visible());
    EXPECT_FALSE(b->visible());
    blinker.removeObject(a.get());
    EXPECT_TRUE(a->visible()) << "a removed object is shown";
    EXPECT_FALSE(blinker.containsObject(a.get()));
    EXPECT_TRUE(blinker.containsObject(b.get()));
    blinker.removeObject(a.get());  // not registered: nothing
    blinker.removeObject(b.get());
    EXPECT_FALSE(blinker.slowRunning()) << "the last one out stops the clock";
    // Four phases' worth of time: a clock still running or still holding the object would have
    // hidden it on the way.
    clock.advance(2000);
    EXPECT_TRUE(b->visible());
    // The clock stopped after the turn at 1000 ms, in the hidden phase, and the idle time since
    // has not changed that.
    blinker.addObject(a);
    EXPECT_FALSE(a->visible()) << "a stopped clock keeps its phase (hidden)";
}

TEST(Blinker, TheFastClockIsItsOwnAndObjectsThatGoDropOut) {
    ScopedManualClock clock;
    Blinker blinker;
    auto slow = std::make_shared<Quad>(1, 1), fast = std::make_shared<Quad>(1, 1);
    blinker.addObject(slow);
    blinker.addDoubleObject(fast);
    // The fast phase turns every 250 ms, so at 250 only the fast object is shown, and at 500 the
    // two have swapped.
    clock.advance(250);
    EXPECT_TRUE(fast->visible());
    EXPECT_FALSE(slow->visible());
    clock.advance(250);
    EXPECT_FALSE(fast->visible());
    EXPECT_TRUE(slow->visible());
    // containsObject answers for the slow clock alone; the fast object is still registered here.
    EXPECT_FALSE(blinker.containsObject(fast.get()));
    // The blinker does not keep its objects alive. The next fast tick, at 750 ms, finds the object
    // gone, drops it and stops the empty clock, while the slow one runs on.
    fast.reset();  // gone without unregistering
    clock.advance(250);
    EXPECT_FALSE(blinker.fastRunning());
    EXPECT_EQ(blinker.fastCount(), 0);
    EXPECT_TRUE(blinker.slowRunning());
}

}  // namespace
