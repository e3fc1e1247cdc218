// Frame animations: which frame shows, and how a move steps on the clock.

#include "base/Clock.h"
#include "display/Quad.h"
#include "instruments/AnimatedSprite.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ulvar;

namespace {

class AnimatedSpriteTest : public ::testing::Test {
  protected:
    // Frame 0 alone starts visible, to agree with the sprite's initial current frame of 0.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            auto f = std::make_shared<Quad>(4, 4);
            f->setVisible(i == 0);
            anim.addChild(f);
        }
    }
    // The frames shown, by index.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (int i = 0; i < anim.numChildren(); ++i)
            if (anim.getChildAt(i)->visible()) out.push_back(i);
        return out;
    }

    // Declared before the sprite, so the manual clock is built first and outlives it.
    ScopedManualClock clock;
    AnimatedSprite anim;
};

TEST_F(AnimatedSpriteTest, AWholeMoveTakesTheDurationHoweverManyFrames) {
    frames(15);
    anim.setDuration(0.8);
    anim.playTo(14);
    // One step every 800 / 14 ms, frame k at k steps (to the millisecond).
    const std::pair<int, int> at[] = {{56, 0},   {57, 1},   {114, 2},  {400, 7},
                                      {743, 13}, {799, 13}, {800, 14}, {850, 14}};
    // The table holds absolute times but advance takes a difference, so the time reached is
    // carried from row to row.
    std::int64_t now = 0;
    for (const auto& [ms, frame] : at) {
        clock.advance(ms - now);
        now = ms;
        EXPECT_EQ(anim.currentFrame(), frame) << ms << " ms";
        EXPECT_EQ(shown(), std::vector<int>{frame}) << ms << " ms";
    }
    EXPECT_TRUE(anim.playing()) << "the timer stops on the tick after the target";
    // A step is 57.14 ms, so the tick after the fourteenth falls at 857.14 ms; 850 + 8 = 858 just
    // passes it.
    clock.advance(8);
    EXPECT_FALSE(anim.playing());
    EXPECT_EQ(clock.clock().activeTimers(), 0);
    EXPECT_EQ(anim.currentFrame(), 14);
}

TEST_F(AnimatedSpriteTest, TargetsAreHeldWithinTheFramesAndAMoveRestartsFromTheFrameReached) {
    frames(15);
    anim.setDuration(0.3);
    anim.playTo(20);
    EXPECT_EQ(anim.targetFrame(), 14);
    // A step is 21.43 ms: the fourth falls at 85.7 ms and the fifth only at 107.1 ms.
    clock.advance(100);  // 300 / 14 ms a step: four steps
    EXPECT_EQ(anim.currentFrame(), 4);
    anim.playTo(-3);
    EXPECT_EQ(anim.targetFrame(), 0);
    // The full duration is spread over the four frames left to go, not over the fourteen of the
    // whole strip, so going back is slower per frame.
    clock.advance(75);  // 300 / 4 ms a step now: one step back
    EXPECT_EQ(anim.currentFrame(), 3);
    // Three more steps of 75 ms lead from frame 3 to frame 0.
    clock.advance(225);
    EXPECT_EQ(anim.currentFrame(), 0);
    EXPECT_EQ(shown(), std::vector<int>{0});
    // More than one step of 75 ms, so the closing tick that stops the timer is included.
    clock.advance(100);
    EXPECT_FALSE(anim.playing());

    anim.playTo(0);  // already there: no move
    EXPECT_FALSE(anim.playing());
}

TEST_F(AnimatedSpriteTest, SettingAFrameShowsItAloneAndAMissingOneHidesAll) {
    frames(4);
    anim.setCurrentFrame(2);
    EXPECT_EQ(anim.currentFrame(), 2);
    EXPECT_EQ(shown(), std::vector<int>{2});
    // Past the last index, 3: every frame is hidden, yet the current frame stays 2, so the two can
    // disagree after such a call.
    anim.setCurrentFrame(7);
    EXPECT_EQ(anim.currentFrame(), 2) << "kept";
    EXPECT_TRUE(shown().empty());
    anim.setCurrentFrame(-1);
    EXPECT_TRUE(shown().empty());
    EXPECT_DOUBLE_EQ(anim.durationMs(), 1000) << "one second until set";
}

TEST_F(AnimatedSpriteTest, WithoutFramesPlayingDoesNothing) {
    anim.playTo(3);
    EXPECT_FALSE(anim.playing());
    EXPECT_EQ(anim.currentFrame(), 0);
    EXPECT_EQ(anim.totalFrames(), 0);
}

}  // namespace
