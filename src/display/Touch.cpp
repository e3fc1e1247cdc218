/*
 * Turns batches of platform touch changes into touch events. The processor keeps the touches that
 * are down, ties each to the object it began on, and sends one event per batch. process() resets
 * the stored touches, applies the changes, hands orphaned touches to the stage, dispatches a
 * snapshot of the list and drops the ended touches last, so listeners still see their Ended phase.
 * The event's queries climb the parent chain from a touch's target, so asking for a container also
 * finds touches on its descendants.
 */
#include "display/Touch.h"

#include "display/DisplayObject.h"
#include "display/Stage.h"

#include <algorithm>

namespace ulvar {

// The lock ends on return, so the pointer does not keep the object alive; it is null once the
// object is destroyed.
DisplayObject* Touch::target() const {
    if (rawTarget_) return rawTarget_;
    auto t = target_.lock();
    return t.get();
}

Point Touch::getLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({globalX, globalY}) : Point{globalX, globalY};
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({previousGlobalX, previousGlobalY})
                 : Point{previousGlobalX, previousGlobalY};
}

bool Touch::isTouching(const DisplayObject* object) const {
    for (const DisplayObject* o = target(); o; o = o->parent())
        if (o == object) return true;
    return false;
}

TouchEvent::TouchEvent(std::vector<Touch> touches)
    : Event(TOUCH, false), touches_(std::move(touches)) {}

// A negative id matches every touch. The result points into the event's own list and must not
// outlive the event.
const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase,
                                  int id) const {
    for (const Touch& t : touches_)
        if ((!phase || t.phase == *phase) && (id < 0 || t.id == id) && t.isTouching(target))
            return &t;
    return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target,
                                                 std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> out;
    for (const Touch& t : touches_)
        if ((!phase || t.phase == *phase) && t.isTouching(target)) out.push_back(&t);
    return out;
}

TouchProcessor::TouchProcessor(std::shared_ptr<Stage> stage) : stage_(std::move(stage)) {}

std::shared_ptr<DisplayObject> TouchProcessor::findTarget(float x, float y, DisplayObject** raw) {
    DisplayObject* hit = stage_->hitTest({x, y});
    if (!hit) hit = stage_.get();
    *raw = nullptr;
    if (hit == stage_.get()) {
        *raw = hit;
        return nullptr;
    }
    return hit->parent() ? hit->parent()->sharedChild(hit) : nullptr;
}

void TouchProcessor::cancelAll() {
    // Collected first because process() changes touches_; with no touches down the list is empty
    // and no event goes out.
    std::vector<TouchInput> ends;
    for (const Touch& t : touches_) ends.push_back({t.id, TouchPhase::Ended, t.globalX, t.globalY});
    process(ends);
}

void TouchProcessor::process(const std::vector<TouchInput>& changes) {
    if (changes.empty()) return;
    for (Touch& t : touches_) {
        // Done once per batch: if x goes from 10 to 14 to 20 in one batch, listeners see previous
        // 10 and current 20.
        t.previousGlobalX = t.globalX;
        t.previousGlobalY = t.globalY;
        t.phase = TouchPhase::Stationary;
    }
    for (const TouchInput& in : changes) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.id == in.id; });
        if (it == touches_.end()) {
            if (in.phase == TouchPhase::Ended) {
                // An end without a begin (the begin went elsewhere): nothing to report.
                continue;
            }
            // An unknown id starts a touch even if it was reported as Moved.
            Touch t;
            t.id = in.id;
            t.phase = TouchPhase::Began;
            t.globalX = t.previousGlobalX = in.stageX;
            t.globalY = t.previousGlobalY = in.stageY;
            t.target_ = findTarget(in.stageX, in.stageY, &t.rawTarget_);
            touches_.push_back(t);
            continue;
        }
        it->globalX = in.stageX;
        it->globalY = in.stageY;
        if (in.phase == TouchPhase::Ended)
            it->phase = TouchPhase::Ended;
        else if (in.phase != TouchPhase::Began)
            it->phase = TouchPhase::Moved;
    }
    // A target that left the tree meanwhile hands its touches to the stage.
    for (Touch& t : touches_)
        if (!t.rawTarget_ && (t.target_.expired() || !t.target()->stage())) {
            t.target_.reset();
            t.rawTarget_ = stage_.get();
        }

    TouchEvent event(touches_);
    // Each touched object, then its ancestors, each once; the stage hears it last.
    std::vector<std::shared_ptr<DisplayObject>> keep;
    // With touches on A and B, both children of P, the order is A, P, B, stage.
    std::vector<DisplayObject*> path;
    for (const Touch& t : touches_)
        for (DisplayObject* o = t.target(); o && o != stage_.get(); o = o->parent()) {
            if (std::find(path.begin(), path.end(), o) != path.end()) continue;
            path.push_back(o);
            // Shares ownership until the loop below is done, so a listener that removes an object
            // leaves no dangling pointer in path.
            if (o->parent()) keep.push_back(o->parent()->sharedChild(o));
        }
    path.push_back(stage_.get());
    for (DisplayObject* o : path) {
        o->dispatchEvent(event);
        // Also skips the targets of other touches, and the stage.
        if (event.propagationStopped()) break;
    }
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
}

}  // namespace ulvar
