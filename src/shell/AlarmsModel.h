#pragma once

#include "base/Timer.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace ulvar {

class Alarm;
class AlarmHandler;

// The texts of an alarm row's value read-out.
namespace AlarmText {

// The value's unit label: a small distance's own (metres or feet below one
// nautical mile, the distance unit's from there on); else the label of the
// unit that carried the last value, or, before any value or when that has
// none, the label of the key's unit.
QString unitLabel(const Alarm& alarm);
// "+" for a wind shift, the value to one decimal (a half upwards) in its
// shortest form, a blank and the unit label: "12.5 kts", "+12 °". The AIS
// alarm's value above 300 reads "300+ "; a small distance reads in the unit
// it shows itself in.
QString value(const Alarm& alarm);
// What a row shows while its alarm has no valid value: "---" and the unit
// label, without a blank.
QString noValue(const Alarm& alarm);

}  // namespace AlarmText

// Which alarm rows the alarms page lists.
enum class AlarmsFilter { All, Active };

// The alarms page without its display: the filter the buttons chose and the
// registry's count of switched-on alarms, followed for as long as the model
// lives.
class AlarmsModel {
  public:
    // `countChanged` hears every "activeAlarmCounterChanged" of the registry.
    AlarmsModel(AlarmHandler& alarms, std::function<void(int)> countChanged);
    ~AlarmsModel();
    AlarmsModel(const AlarmsModel&) = delete;
    AlarmsModel& operator=(const AlarmsModel&) = delete;

    AlarmHandler& alarms() const { return alarms_; }
    int activeCount() const;
    AlarmsFilter filter() const { return filter_; }
    void setFilter(AlarmsFilter f) { filter_ = f; }
    // Whether a row whose alarm is switched on (`enabled`) is listed.
    bool passes(bool enabled) const { return filter_ == AlarmsFilter::All || enabled; }

  private:
    AlarmHandler& alarms_;
    AlarmsFilter filter_ = AlarmsFilter::All;
};

// The step-level toggle of an alarm row: "high" stands for the alarm's high
// step level (2), "low" for its low one (0). The toggle's index is 0 for
// "high" and 1 for "low"; a medium level (1) shows no text and counts as
// "high".
namespace ThresholdToggle {
constexpr std::uint32_t LOW_LEVEL = 0;
constexpr std::uint32_t HIGH_LEVEL = 2;
// The index the toggle shows for a level; -1 for a level it shows no text for.
int indexFor(std::uint32_t level);
// The level a tap on the toggle showing `index` sets.
std::uint32_t levelAfterTap(int index);
}  // namespace ThresholdToggle

// What the shared marker clock blinks.
class BlinkingMarker {
  public:
    virtual ~BlinkingMarker() = default;
    virtual void blinkShown(bool shown) = 0;
};

// One repeating 500 ms clock for every value marker off its scale, so that all
// of them blink in step: idle until a marker starts, a tick shows every marker
// listed while the phase is true and hides it while false, then flips the
// phase (so the first tick after an idle spell hides). Stopping a marker shows
// it; the clock stops, its phase back to false, when none is left.
class MarkerBlinkClock {
  public:
    static constexpr std::int64_t TICK_MS = 500;

    MarkerBlinkClock();

    // Lists the marker (once) and starts the clock when idle.
    void start(BlinkingMarker& marker);
    // Shows the marker and takes it off the list; nothing for one not listed.
    void stop(BlinkingMarker& marker);
    bool blinking(const BlinkingMarker& marker) const;
    bool running() const { return timer_.running(); }
    bool phase() const { return phase_; }

  private:
    void tick();

    Timer timer_{TICK_MS};
    std::vector<BlinkingMarker*> markers_;
    bool phase_ = false;
};

}  // namespace ulvar
