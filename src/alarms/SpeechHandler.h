#pragma once

#include "alarms/AlarmSpeech.h"
#include "alarms/AudioPlayer.h"
#include "alarms/Speech.h"
#include "base/Timer.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace ulvar {

class AlarmHandler;

// The speech queue: decides which alarm message is heard next, which one
// interrupts another, which are dropped and which are duplicates. Critical
// messages that are still worth saying have a queue of their own, served
// first, and cut off any other message; a warning goes to the front of the
// normal queue, everything else to the back. While an alert is active,
// messages of alarms only in their info zone are dropped.
//
// Each started message has a one-shot watchdog: a message still playing
// WATCHDOG_MS after it began (a clip whose completion never came) is
// abandoned, every sound is stopped and the queue goes on.
class SpeechHandler final : public IAlarmSpeech {
  public:
    static constexpr std::int64_t WATCHDOG_MS = 5000;

    SpeechHandler(AlarmHandler& registry, IAudioPlayer& player);
    ~SpeechHandler() override;
    SpeechHandler(const SpeechHandler&) = delete;
    SpeechHandler& operator=(const SpeechHandler&) = delete;

    // Creates a message about the alarm and offers it.
    void addText(Alarm& alarm, int severity) override;
    // Plays an effect of the effect table once, outside the queue.
    void playEffect(const QString& fxKey) override;

    // Either queue holds a message (the one playing is not counted).
    bool hasSpeech() const { return !speeches_.empty() || !criticalSpeeches_.empty(); }
    bool nowPlaying() const { return nowPlaying_; }
    // The message most recently started; null once a queue was found empty.
    const Speech* current() const { return current_.get(); }
    const std::deque<std::unique_ptr<Speech>>& speeches() const { return speeches_; }
    const std::deque<std::unique_ptr<Speech>>& criticalSpeeches() const {
        return criticalSpeeches_;
    }
    // The identity of the alarm whose message was last composed with a clip.
    const std::optional<QString>& lastAlarmUID() const { return lastAlarmUID_; }
    void setLastAlarmUID(const QString& id) { lastAlarmUID_ = id; }

    AlarmHandler& registry() const { return registry_; }
    IAudioPlayer& player() const { return player_; }
    // Plays a clip of the current message; its completion moves the message on.
    IAudioPlayer::PlaybackId playClip(const QString& asset);

  private:
    void addSpeech(std::unique_ptr<Speech> speech);
    // Starts the next message while none plays: the critical queue's head
    // first. Messages with nothing to say end at once and the next one starts.
    void playSpeeches();
    void clipDone(std::uint64_t serial);
    void speechReady();
    // Drops the current message's clips, stops every sound, frees the queue.
    void abandonCurrent();
    static bool holds(const std::deque<std::unique_ptr<Speech>>& queue, const Alarm& alarm);

    AlarmHandler& registry_;
    IAudioPlayer& player_;
    std::deque<std::unique_ptr<Speech>> speeches_;
    std::deque<std::unique_ptr<Speech>> criticalSpeeches_;
    std::unique_ptr<Speech> current_;
    // Messages that ended while a call of theirs may still be on the stack;
    // let go at the next offer.
    std::vector<std::unique_ptr<Speech>> finished_;
    bool nowPlaying_ = false;
    bool starting_ = false;
    std::optional<QString> lastAlarmUID_;
    // Tells a clip's completion which message it belongs to.
    std::uint64_t serial_ = 0;
    Timer watchdog_{WATCHDOG_MS, 1};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ulvar
