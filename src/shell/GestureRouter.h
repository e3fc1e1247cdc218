#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ulvar {

// The gestures the router sends; the view names each by its event type.
enum class GestureKind {
    MenuMoveHorizontal,   // distance
    MenuEndHorizontal,    //
    StageMoveHorizontal,  // distance
    StageEndHorizontal,   //
    BeginVertical,        // target
    PushVertical,         // target
    MoveVertical,         // dy, target
    EndVertical,          // speed, target
    MenuBeginVertical,    //
    MenuMoveVertical,     // distance
    MenuEndVertical,      // speed
};

// One gesture: `value` is the distance, dy or speed its kind carries (0 for
// none); `withTarget` says it names the list the touch began on.
struct Gesture {
    GestureKind kind;
    double value = 0;
    bool withTarget = false;
};

enum class GesturePhase { Began, Moved, Stationary, Ended };

// One touch of a touch event, in logical points.
struct GestureTouch {
    int id = 0;
    GesturePhase phase = GesturePhase::Began;
    double x = 0, y = 0;
    double previousX = 0, previousY = 0;
};

// What the router asks of the shell around it and tells it.
class GestureSink {
  public:
    virtual ~GestureSink() = default;
    // Read at every step: while the side menu is open every drag is the menu's.
    virtual bool menuOpen() const = 0;
    virtual void send(const Gesture& gesture) = 0;
    // A touch began outside every list: the open pop-up lists close.
    virtual void closePopupLists() = 0;
    // A horizontal drag began / ended: the bars show / start fading.
    virtual void stopFade() = 0;
    virtual void startFade() = 0;
};

// Turns one-finger drags into gestures. A touch is undecided until it has moved
// more than 44 / scale ratio points from where it began; then it is horizontal
// (within 45 degrees of the x axis, up-right and down-left diagonals included)
// or vertical for the rest of the touch. A horizontal drag that begins less
// than 11 x scale ratio points from the left edge belongs to the side menu.
//
// Only a touch that began while it was alone on the screen is followed; events
// with more than one touch are ignored, except that the followed touch's own end
// (its finger lifted, or the platform cancelled it) ends the gesture there, so
// nothing waits for an end that already came.
class GestureRouter {
  public:
    static constexpr double FINGER_SIZE = 44;

    GestureRouter(double screenScaleRatio, GestureSink& sink);

    // One touch event: every touch on the screen at that moment. `onList`: the
    // touched object has a list among its ancestors (read when a touch begins).
    void handle(const std::vector<GestureTouch>& touches, std::int64_t nowMs, bool onList);

    // A drag is under way: from passing the move threshold until the touch ends.
    bool onMove() const { return onMove_; }
    // A touch is followed (from its begin to its end).
    bool following() const { return followed_.has_value(); }

    double moveThreshold() const { return FINGER_SIZE / ratio_; }
    double menuEdge() const { return FINGER_SIZE / 4 * ratio_; }

  private:
    void begin(const GestureTouch& t, std::int64_t nowMs, bool onList);
    void move(const GestureTouch& t);
    void end(const GestureTouch& t, std::int64_t nowMs);
    void sendHorizontalMove(double distance);
    double speed(const GestureTouch& t, std::int64_t nowMs) const;

    double ratio_;
    GestureSink& sink_;
    std::optional<int> followed_;
    double x0_ = 0, y0_ = 0;
    std::int64_t beginMs_ = 0;
    double path_ = 0;
    bool horizontal_ = false;
    bool vertical_ = false;
    bool menuDrag_ = false;
    bool onMove_ = false;
};

}  // namespace ulvar
