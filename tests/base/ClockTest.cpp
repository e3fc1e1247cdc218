/*
 * Drives timers on a manual clock, so that due times are exact and no test waits in real time.
 * Each test installs a ScopedManualClock before it starts a timer; advance() then moves the time
 * and runs the ticks that fall due on the way. The callbacks write to locals captured by
 * reference, which are compared after advance() returns.
 */
#include "base/Clock.h"
#include "base/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ulvar;

TEST(ManualClock, FiresDueTimersInDeadlineOrderWithTheirOwnTime) {
    ScopedManualClock clock(1000);
    std::vector<std::string> log;
    Timer fast(100), slow(250);
    fast.onTick = [&] { log.push_back("f" + std::to_string(Clock::now())); };
    slow.onTick = [&] { log.push_back("s" + std::to_string(Clock::now())); };
    slow.start();
    fast.start();
    // Goes through the due times one by one: a tick sees its own due time as now(), 1100 for the
    // first, and the clock ends at 1500.
    clock.advance(500);
    // At 1500 both are due; the slow timer was re-armed (at 1250) before the fast one (at 1400).
    EXPECT_EQ(log, (std::vector<std::string>{"f1100", "f1200", "s1250", "f1300", "f1400", "s1500",
                                             "f1500"}));
    EXPECT_EQ(Clock::now(), 1500);
}

TEST(ManualClock, EqualDeadlinesFireInArmingOrder) {
    ScopedManualClock clock;
    std::string order;
    Timer a(100), b(100);
    a.onTick = [&] { order += 'a'; };
    b.onTick = [&] { order += 'b'; };
    // Started against the order of construction, so "ba" shows that arming decides a tie.
    b.start();
    a.start();
    clock.advance(100);
    EXPECT_EQ(order, "ba");
}

TEST(Timer, RepeatCountThenComplete) {
    ScopedManualClock clock;
    Timer t(10, 3);
    int ticks = 0, completes = 0;
    t.onTick = [&] { ++ticks; };
    t.onComplete = [&] { ++completes; };
    t.start();
    // Room for ten periods of 10, so it is the repeat count of 3 that ends the run.
    clock.advance(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.currentCount(), 3);
}

TEST(Timer, StartWhileRunningChangesNothingAndResetClearsCount) {
    ScopedManualClock clock;
    Timer t(100);
    int ticks = 0;
    t.onTick = [&] { ++ticks; };
    t.start();
    clock.advance(60);
    t.start();  // must not re-arm: the first tick still comes at 100
    clock.advance(40);
    EXPECT_EQ(ticks, 1);
    t.stop();
    // stop() keeps the count; reset() below clears it.
    EXPECT_EQ(t.currentCount(), 1);
    clock.advance(500);
    EXPECT_EQ(ticks, 1);
    t.reset();
    EXPECT_EQ(t.currentCount(), 0);
}

TEST(Timer, CallbackMayStopOrDestroyItsOwnTimer) {
    ScopedManualClock clock;
    auto t = std::make_unique<Timer>(10);
    int ticks = 0;
    t->onTick = [&] {
        // Destroys the timer from inside its own second tick, so the callback must not touch it
        // afterwards.
        if (++ticks == 2) t.reset();
    };
    t->start();
    clock.advance(100);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(clock.clock().activeTimers(), 0);
}
