#pragma once

#include "display/DisplayObject.h"
#include "display/Juggler.h"

#include <optional>

namespace ulvar {

class BaseInstrument;
class Blinker;

struct ForgatOptions {
    // The needle rotation (degrees) that shows the start of a partial scale (0).
    std::optional<double> offsetToZero;
    // Start and end of the scale on the dial, degrees (0 and 360).
    std::optional<double> min;
    std::optional<double> max;
    // An out-of-range value blinks the needle fast (true) or halves its
    // opacity (false, the default).
    std::optional<bool> blinker;
    // Seconds of one turn (0.5).
    std::optional<double> duration;
};

struct ForgatTurn {
    bool needTween = true;
    // The turn takes duration / speedRatio (a ratio that is not above 0 counts as 1).
    double speedRatio = 1;
};

// Turns one needle, pointer or card to an angle in degrees (clockwise on the
// screen): on a full circle (scale length 360) to the angle folded into
// -180..180; on a partial scale to the angle held within 0..length plus
// offsetToZero, marking the needle while it is held at an end. Rotations are
// kept within -180..180, each step of a turn too.
//
// A turn picks its way by the signs of the needle's rotation and of the target
// alone: a target above 90 is taken a turn lower while the needle stands
// below 0, one below -90 a turn higher while it stands above 0. So the needle
// passes through 180 rather than back across 0 (the scale's bottom), which is
// not always the shorter way.
//
// One tween per needle, reused for every turn and restarted only when the
// target changes. A target that is not a number hides the needle (never a
// NaN rotation); the next number shows it again.
class ForgatHandler {
  public:
    using Options = ForgatOptions;
    using TurnOptions = ForgatTurn;

    static constexpr double DEFAULT_DURATION = 0.5;

    // Sets the needle's rotation to offsetToZero at once. The tweens run on the
    // owner's juggler, the fast blinks on its blink clocks.
    ForgatHandler(DisplayObjectPtr needle, const BaseInstrument& owner, Options options = {});
    ~ForgatHandler();
    ForgatHandler(const ForgatHandler&) = delete;
    ForgatHandler& operator=(const ForgatHandler&) = delete;

    void forgat(double angle, TurnOptions options = {});

    double min() const { return min_; }
    double max() const { return max_; }
    double offsetToZero() const { return offsetToZero_; }
    double length() const { return length_; }
    bool fullCircle() const { return length_ == 360; }
    double duration() const { return duration_; }
    const DisplayObjectPtr& mutato() const { return needle_; }
    // The needle's rotation in degrees (-180..180).
    double rotation() const;
    // The rotation the needle turns or turned to last (before the turn's
    // direction was picked); NaN before the first turn.
    double target() const { return target_; }
    bool outOfRange() const { return outOfRange_; }
    bool turning() const;

    // Brings degrees into -180..180 by whole turns (180 and -180 stay).
    static double normalize(double degrees);

  private:
    void setRotation(double degrees);
    void setMark(bool on);

    DisplayObjectPtr needle_;
    Juggler& juggler_;
    Blinker& blinker_;
    double offsetToZero_ = 0;
    double min_ = 0;
    double max_ = 360;
    double length_ = 360;
    bool blinks_ = false;
    double duration_ = DEFAULT_DURATION;
    TweenPtr tween_;
    double target_;
    bool outOfRange_ = false;
};

}  // namespace ulvar
