#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace ulvar {

class Juggler;

// Moves numeric properties from their value at the tween's first advance to an
// end value over `totalTime` seconds. Transitions: "linear", "easeIn", "easeOut"
// (cubic) and "easeInOut". A 0 s tween sets the end values and completes on its
// first advance. The juggler drops a finished tween before its onComplete runs,
// so the callback may add it (or another) again.
class Tween {
  public:
    Tween(const void* target, double seconds, const QString& transition = QStringLiteral("linear"));

    // Any property reached through a getter and a setter.
    Tween& animate(std::function<float()> get, std::function<void(float)> set, float endValue);

    // Runs the tween again from its start, over `seconds`: the start values are
    // read at its next advance, as for a new tween. With setEndValue a reused
    // tween moves to a new end without being made again (needles turn many
    // times a second). A tween that left its juggler must be added again.
    void restart(double seconds);
    // The end value of the property animated `index`-th (from 0); nothing for
    // an index that is none.
    void setEndValue(std::size_t index, float endValue);

    const void* target() const { return target_; }
    double totalTime() const { return totalTime_; }
    double currentTime() const { return currentTime_; }
    bool isComplete() const { return currentTime_ >= totalTime_ && started_; }
    const QString& transition() const { return transition_; }

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    void advanceTime(double seconds);
    static float ease(const QString& transition, float ratio);

  private:
    friend class Juggler;
    struct Property {
        std::function<float()> get;
        std::function<void(float)> set;
        float start = 0;
        float end = 0;
    };
    const void* target_;
    double totalTime_;
    double currentTime_ = 0;
    QString transition_;
    std::vector<Property> properties_;
    bool started_ = false;
    Juggler* juggler_ = nullptr;
};

using TweenPtr = std::shared_ptr<Tween>;

// The shared clock of tweens, advanced once per frame. Tweens run in the order
// they were added, so of two tweens on one property the later one writes last.
// Tweens added while the juggler advances wait for the next advance.
class Juggler {
  public:
    Juggler() = default;
    ~Juggler();
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    void add(const TweenPtr& tween);
    // Makes, adds and returns a tween.
    TweenPtr tween(const void* target, double seconds, const QString& transition,
                   std::function<float()> get, std::function<void(float)> set, float endValue);
    void remove(const Tween* tween);
    void removeTweens(const void* target);
    bool containsTweens(const void* target) const;
    bool contains(const Tween* tween) const;
    void purge();
    int size() const;

    void advanceTime(double seconds);

    // Called when a tween is added (the frame loop wakes up on it).
    std::function<void()> onAdd;

  private:
    std::vector<TweenPtr> tweens_;
};

}  // namespace ulvar
