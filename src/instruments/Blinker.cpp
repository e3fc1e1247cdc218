/*
 * Flips the visibility of registered objects on two independent clocks. The first object added
 * starts a clock's timer; removing the last one stops it, as does a tick that finds none left
 * alive.
 */
#include "instruments/Blinker.h"

namespace ulvar {

Blinker::Blinker() : slow_(SLOW_MS), fast_(FAST_MS) {}

Blinker::~Blinker() = default;

Blinker::BlinkClock::BlinkClock(std::int64_t periodMs) : timer_(periodMs, 0) {
    timer_.onTick = [this] { tick(); };
}

void Blinker::BlinkClock::add(const DisplayObjectPtr& object) {
    if (!object) return;
    // Must be tested before the insertion, after which the map is no longer empty.
    if (objects_.empty()) timer_.start();
    auto [it, added] = objects_.try_emplace(object.get(), object);
    if (!added) {
        // The same address may be a new object once the old one went away.
        if (!it->second.expired()) return;
        it->second = object;
    }
    object->setVisible(phase_);
}

void Blinker::BlinkClock::remove(const DisplayObject* object) {
    auto it = objects_.find(object);
    if (it == objects_.end()) return;
    // Left visible whatever the phase, so an object is not stuck hidden after it stops blinking.
    if (const DisplayObjectPtr alive = it->second.lock()) alive->setVisible(true);
    objects_.erase(it);
    if (objects_.empty()) timer_.stop();
}

bool Blinker::BlinkClock::contains(const DisplayObject* object) const {
    auto it = objects_.find(object);
    // An entry whose object is gone counts as absent, though it stays in the map until a tick, a
    // removal or a new object at that address.
    return it != objects_.end() && !it->second.expired();
}

void Blinker::BlinkClock::tick() {
    phase_ = !phase_;
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (const DisplayObjectPtr alive = it->second.lock()) {
            alive->setVisible(phase_);
            ++it;
        } else {
            it = objects_.erase(it);
        }
    }
    if (objects_.empty()) timer_.stop();
}

}  // namespace ulvar
