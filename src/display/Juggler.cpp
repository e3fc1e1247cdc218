/*
 * Runs tweens: each advance turns elapsed time into an eased ratio and writes the matching value
 * through each property's setter. The juggler shares ownership of its tweens, and each tween
 * points back to it so that it can remove itself on completion. Callbacks may add or remove tweens
 * in the middle of an advance, so removal only empties a slot, and the slots are erased once the
 * loop is over.
 */
#include "display/Juggler.h"

#include <algorithm>

namespace ulvar {

Tween::Tween(const void* target, double seconds, const QString& transition)
    : target_(target), totalTime_(std::max(0.0, seconds)), transition_(transition) {}

Tween& Tween::animate(std::function<float()> get, std::function<void(float)> set, float endValue) {
    properties_.push_back({std::move(get), std::move(set), 0, endValue});
    return *this;
}

// Properties, callbacks and the juggler link stay. Clearing started_ makes the next advance read
// new start values and run onStart again.
void Tween::restart(double seconds) {
    totalTime_ = std::max(0.0, seconds);
    currentTime_ = 0;
    started_ = false;
}

void Tween::setEndValue(std::size_t index, float endValue) {
    if (index < properties_.size()) properties_[index].end = endValue;
}

// At a ratio of 0.5 easeIn gives 0.125 and easeOut 0.875. easeInOut joins two cubic halves at 0.5:
// 0.25 gives 0.0625 and 0.75 gives 0.9375. Any other name is linear.
float Tween::ease(const QString& transition, float r) {
    if (transition == QLatin1String("easeIn")) return r * r * r;
    if (transition == QLatin1String("easeOut")) {
        const float t = r - 1;
        return t * t * t + 1;
    }
    if (transition == QLatin1String("easeInOut")) {
        if (r < 0.5f) return 4 * r * r * r;
        const float t = 2 * r - 2;
        return 0.5f * t * t * t + 1;
    }
    return r;
}

void Tween::advanceTime(double seconds) {
    if (isComplete()) return;
    if (!started_) {
        // The start values are read now, not when the tween was made.
        started_ = true;
        for (Property& p : properties_) p.start = p.get ? p.get() : 0;
        if (onStart) {
            // The callback runs from a copy, so it may replace or clear the member that holds it.
            auto cb = onStart;
            cb();
        }
    }
    // Negative steps count as zero and a long step stops at the total time.
    currentTime_ = std::min(totalTime_, currentTime_ + std::max(0.0, seconds));
    const float ratio = totalTime_ > 0 ? static_cast<float>(currentTime_ / totalTime_) : 1.f;
    const float eased = ease(transition_, ratio);
    // The last step writes the end value itself, free of rounding. Before that, a linear move from
    // 10 to 20 over 2 s stands at 12.5 after 0.5 s.
    for (Property& p : properties_)
        if (p.set) p.set(ratio >= 1 ? p.end : p.start + (p.end - p.start) * eased);
    if (onUpdate) {
        auto cb = onUpdate;
        cb();
    }
    if (currentTime_ >= totalTime_) {
        if (juggler_) juggler_->remove(this);
        if (onComplete) {
            auto cb = onComplete;
            cb();
        }
    }
}

// Tweens may outlive the juggler in other hands, so their back pointers are cleared.
Juggler::~Juggler() {
    for (auto& t : tweens_)
        if (t) t->juggler_ = nullptr;
}

// A tween already held is ignored and does not call onAdd.
void Juggler::add(const TweenPtr& tween) {
    if (!tween || contains(tween.get())) return;
    tween->juggler_ = this;
    tweens_.push_back(tween);
    if (onAdd) onAdd();
}

TweenPtr Juggler::tween(const void* target, double seconds, const QString& transition,
                        std::function<float()> get, std::function<void(float)> set,
                        float endValue) {
    auto t = std::make_shared<Tween>(target, seconds, transition);
    t->animate(std::move(get), std::move(set), endValue);
    add(t);
    return t;
}

void Juggler::remove(const Tween* tween) {
    for (auto& t : tweens_)
        if (t.get() == tween) {
            t->juggler_ = nullptr;
            t.reset();  // the slot is dropped after the advance in progress
        }
}

// Targets are compared by address only. The properties keep the values last written, and
// onComplete does not run.
void Juggler::removeTweens(const void* target) {
    for (auto& t : tweens_)
        if (t && t->target() == target) {
            t->juggler_ = nullptr;
            t.reset();
        }
}

bool Juggler::containsTweens(const void* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const TweenPtr& t) { return t && t->target() == target; });
}

bool Juggler::contains(const Tween* tween) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const TweenPtr& t) { return t.get() == tween; });
}

void Juggler::purge() {
    for (auto& t : tweens_)
        if (t) t->juggler_ = nullptr, t.reset();
}

int Juggler::size() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const TweenPtr& t) { return t != nullptr; }));
}

void Juggler::advanceTime(double seconds) {
    // The count is fixed up front and slots are read by index, because a callback that adds a
    // tween can reallocate the vector.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenPtr t = tweens_[i];  // held: a callback may drop it
        if (t) t->advanceTime(seconds);
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return t == nullptr; });
}

}  // namespace ulvar
