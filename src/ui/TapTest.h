#pragma once

#include "display/Geometry.h"

#include <optional>

namespace ulvar {

class DisplayObject;
class Touch;
class TouchEvent;

// How far a touch may end from where it began and still be a tap, and what
// else spoils one. The kit's rules side by side:
//
//   control                       tolerance in x and y     > 1 touch    drag under way
//   list row, StageBtn            less than 44             never a tap  not tested
//   RadioButtonBar                less than 44             not tested   not tested
//   expandable row's state icon   at most half its height  not tested   not tested
//   menu drop-down                at most 22               not tested   never a tap
struct TapRule {
    float tolerance;
    // The tolerance itself still counts.
    bool inclusive;
    // An event with more than one touch on the screen is never a tap.
    bool oneTouchOnly;
    // No tap while a one-finger drag is under way (the root's onMove).
    bool notWhileSwiping;

    static const TapRule BUTTON;
    static const TapRule RADIO;
    static const TapRule DROPDOWN;
    static TapRule halfOf(float iconHeight);

    bool within(float dx, float dy) const;
};

inline constexpr TapRule TapRule::BUTTON{44, false, true, false};
inline constexpr TapRule TapRule::RADIO{44, false, false, false};
inline constexpr TapRule TapRule::DROPDOWN{22, true, false, true};

// Tells taps on one control by its rule. It remembers where the last touch on
// the control began (in stage points) and which touch that was; that touch's
// end, wherever the finger then is (a touch stays the object's it began on),
// is a tap when it ended within the tolerance. An end without a recorded begin
// is no tap.
class TapTracker {
  public:
    explicit TapTracker(TapRule rule) : rule_(rule) {}

    // Feeds a touch event that `control` hears. Answers the ended touch when it
    // makes a tap, else null. `swiping`: a drag is under way at this moment.
    const Touch* take(const TouchEvent& event, const DisplayObject& control, bool swiping = false);

    const TapRule& rule() const { return rule_; }

  private:
    TapRule rule_;
    std::optional<int> touchId_;
    Point begin_;
};

}  // namespace ulvar
