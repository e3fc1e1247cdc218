#pragma once

#include "base/EventDispatcher.h"
#include "display/Geometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace ulvar {

class DisplayObject;

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger (or the mouse) on the screen. It belongs to the object it began on
// wherever the finger goes. Positions are in stage points.
class Touch {
  public:
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    float globalX = 0, globalY = 0;
    float previousGlobalX = 0, previousGlobalY = 0;

    DisplayObject* target() const;
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // The target is the object or one of its descendants.
    bool isTouching(const DisplayObject* object) const;

  private:
    friend class TouchProcessor;
    std::weak_ptr<DisplayObject> target_;
    DisplayObject* rawTarget_ = nullptr;  // the stage, which no container owns
};

// Every touch on the screen at one moment. It reaches each touched object, then
// their ancestors (each object once), and the stage last. `target()` of the event
// is the object hearing it; Touch::target() is the touched object.
class TouchEvent : public Event {
  public:
    static inline const QString TOUCH = QStringLiteral("touch");
    explicit TouchEvent(std::vector<Touch> touches);

    const std::vector<Touch>& touches() const { return touches_; }
    // The first touch on the object or its descendants, optionally in one phase and with one id.
    const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = {},
                          int id = -1) const;
    std::vector<const Touch*> getTouches(const DisplayObject* target,
                                         std::optional<TouchPhase> phase = {}) const;
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

  private:
    std::vector<Touch> touches_;
};

// A change of one touch as the platform reports it (cancel is reported as Ended).
struct TouchInput {
    int id;
    TouchPhase phase;
    float stageX, stageY;
};

class Stage;

// Keeps the touches on the screen, finds what a new touch hits and sends the
// touch events.
class TouchProcessor {
  public:
    explicit TouchProcessor(std::shared_ptr<Stage> stage);

    // All changes of one platform event; touches not named are stationary.
    void process(const std::vector<TouchInput>& changes);
    int numTouches() const { return static_cast<int>(touches_.size()); }
    // Ends every touch where it last was, in one event (a platform cancel, or the
    // app going to the background), so that nothing waits for an end that never comes.
    void cancelAll();

  private:
    std::shared_ptr<DisplayObject> findTarget(float x, float y, DisplayObject** raw);
    std::shared_ptr<Stage> stage_;
    std::vector<Touch> touches_;
};

}  // namespace ulvar
