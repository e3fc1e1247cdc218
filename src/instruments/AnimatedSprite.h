#pragma once

#include "instruments/DynamicSprite.h"
#include "instruments/PacedTimer.h"

namespace ulvar {

// The frames of an animation as children, frame i at child index i, one shown at
// a time. playTo() steps frame by frame towards a target on a wall-clock timer
// (not tied to displayed frames), so that a whole move takes the duration
// however many frames long it is; the timer runs only during a move.
class AnimatedSprite : public DynamicSprite {
  public:
    AnimatedSprite();

    int currentFrame() const { return current_; }
    // Shows frame v alone. A frame that does not exist hides every frame and
    // leaves the current frame as it was.
    void setCurrentFrame(int v);
    int totalFrames() const { return numChildren(); }
    // Seconds of a whole move (1 at start; below 0 counts as 0).
    void setDuration(double seconds);
    double durationMs() const { return durationMs_; }
    // Moves to the frame (held within the frames); a call during a move starts a
    // new move from the frame reached. Without frames nothing happens.
    void playTo(int frame);
    int targetFrame() const { return target_; }
    bool playing() const { return timer_.running(); }

  private:
    void step();
    void show(int frame, bool shown);

    int current_ = 0;
    int target_ = 0;
    double durationMs_ = 1000;
    PacedTimer timer_;
};

using AnimatedSpritePtr = std::shared_ptr<AnimatedSprite>;

}  // namespace ulvar
