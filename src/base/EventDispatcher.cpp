/*
 * Keeps listeners in one list in registration order and calls them before dispatchEvent() returns.
 * A dispatch sets the target, clears the stop flags, runs this dispatcher's listeners and then,
 * for a bubbling event, those of its parents. Each stage runs through invokeListeners(), which
 * reads the stop flags that listeners set on the shared event.
 */
#include "base/EventDispatcher.h"

#include <algorithm>

namespace ulvar {

namespace {
// One counter serves all dispatchers, so an id handed to the wrong one removes nothing.
EventDispatcher::ListenerId nextListenerId = 1;
}

EventDispatcher::EventDispatcher() : alive_(std::make_shared<bool>(true)) {}

EventDispatcher::~EventDispatcher() {
    *alive_ = false;
}

EventDispatcher::ListenerId EventDispatcher::addEventListener(const QString& type,
                                                              Listener listener,
                                                              const void* owner) {
    const ListenerId id = nextListenerId++;
    // The function is shared with the snapshot of a running dispatch, so a listener that removes
    // itself is not destroyed while it executes.
    entries_.push_back({id, type, owner, std::make_shared<Listener>(std::move(listener))});
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void EventDispatcher::removeEventListeners(const QString& type) {
    std::erase_if(entries_, [&](const Entry& e) { return e.type == type; });
}

void EventDispatcher::removeEventListenersOf(const void* owner) {
    // A null owner removes all registrations made without one.
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

void EventDispatcher::removeAllEventListeners() {
    entries_.clear();
}

bool EventDispatcher::hasEventListener(const QString& type) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.type == type; });
}

void EventDispatcher::invokeListeners(Event& event) {
    // Snapshot: listeners added now wait for the next event; removed ones are
    // skipped by checking they are still registered.
    std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> snapshot;
    for (const Entry& e : entries_)
        if (e.type == event.type()) snapshot.emplace_back(e.id, e.fn);
    std::weak_ptr<bool> alive = alive_;
    event.currentTarget_ = this;
    for (auto& [id, fn] : snapshot) {
        auto guard = alive.lock();
        // An earlier listener may have destroyed this dispatcher, and then entries_ must not be
        // touched.
        if (!guard || !*guard) return;
        const bool stillThere = std::any_of(entries_.begin(), entries_.end(),
                                            [id = id](const Entry& e) { return e.id == id; });
        if (!stillThere) continue;
        (*fn)(event);
        // stoppedNow_ is set together with stopped_, so the bubbling loop in dispatchEvent() ends
        // as well.
        if (event.stoppedNow_) return;
    }
}

void EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    // An event object can be sent again; a stop left from its last dispatch would cut this one
    // short.
    event.stopped_ = event.stoppedNow_ = false;
    invokeListeners(event);
    if (!event.bubbles()) return;
    // target_ stays the first dispatcher on the way up, while currentTarget_ changes with each
    // parent.
    for (EventDispatcher* d = bubbleParent(); d && !event.stopped_; d = d->bubbleParent())
        d->invokeListeners(event);
}

void EventDispatcher::dispatchEventWith(const QString& type, bool bubbles, std::any data) {
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

}  // namespace ulvar
