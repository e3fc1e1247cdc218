#pragma once

#include "base/Timer.h"
#include "display/DisplayObject.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace ulvar {

// The instruments' two shared blink clocks, 500 ms and 250 ms: each toggles
// the visibility of every object registered with it, all in one phase. The
// parts that show a stale record blink with the slow clock, a needle beyond
// its scale may blink with the fast one.
//
// A clock runs only while it has objects; its phase starts hidden and is kept
// when it stops, so the next registration starts from it. A new object takes
// the phase at once (it disappears at once while the phase is hidden).
// Registering an object twice or removing one that is not registered is
// harmless. The clocks hold no object alive: one that goes away simply drops
// out. Made once by the composition root and shared by every instrument.
class Blinker {
  public:
    static constexpr std::int64_t SLOW_MS = 500;
    static constexpr std::int64_t FAST_MS = 250;

    Blinker();
    ~Blinker();
    Blinker(const Blinker&) = delete;
    Blinker& operator=(const Blinker&) = delete;

    // The 500 ms clock.
    void addObject(const DisplayObjectPtr& object) { slow_.add(object); }
    // Unregisters the object and makes it visible.
    void removeObject(const DisplayObject* object) { slow_.remove(object); }
    bool containsObject(const DisplayObject* object) const { return slow_.contains(object); }
    // The 250 ms clock.
    void addDoubleObject(const DisplayObjectPtr& object) { fast_.add(object); }
    void removeDoubleObject(const DisplayObject* object) { fast_.remove(object); }
    bool containsDoubleObject(const DisplayObject* object) const { return fast_.contains(object); }

    bool slowRunning() const { return slow_.running(); }
    bool fastRunning() const { return fast_.running(); }
    int slowCount() const { return slow_.count(); }
    int fastCount() const { return fast_.count(); }

  private:
    class BlinkClock {
      public:
        explicit BlinkClock(std::int64_t periodMs);
        void add(const DisplayObjectPtr& object);
        void remove(const DisplayObject* object);
        bool contains(const DisplayObject* object) const;
        bool running() const { return timer_.running(); }
        int count() const { return static_cast<int>(objects_.size()); }

      private:
        void tick();

        Timer timer_;
        // Membership by address (a lookup for every redraw of a fresh value);
        // the weak reference tells whether the object still exists.
        std::unordered_map<const DisplayObject*, std::weak_ptr<DisplayObject>> objects_;
        bool phase_ = false;
    };

    BlinkClock slow_;
    BlinkClock fast_;
};

}  // namespace ulvar
