#pragma once

#include <QString>

namespace ulvar {

class Alarm;

// The severities a message is offered with: an alarm's own severity (info,
// warning, critical) or one of the registry's reports.
struct SpeechSeverity {
    // The registry's data-validity report: the lead text and "not valid".
    static constexpr int NODATA = -3;
    // Reserved; nothing offers it.
    static constexpr int ONTIMEINFO = -2;
    // The registry's alert repeat and info reminder: the current value again.
    static constexpr int REINFO = -1;
    static constexpr int INFO = 0;
    static constexpr int WARNING = 1;
    static constexpr int CRITICAL = 2;
};

// What the alarms say and sound: the speech queue, which decides what is heard
// and when, and the sound effects. Every message of an alarm goes through
// addText; the registry plays the all-clear effect itself.
class IAlarmSpeech {
  public:
    virtual ~IAlarmSpeech() = default;
    // Offers a message about `alarm` at `severity` (a SpeechSeverity).
    virtual void addText(Alarm& alarm, int severity) = 0;
    // Plays a sound effect once, at once, outside the queue (key "disalert").
    virtual void playEffect(const QString& fxKey) = 0;
};

}  // namespace ulvar
