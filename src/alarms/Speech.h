#pragma once

#include "alarms/AudioPlayer.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>

namespace ulvar {

class Alarm;
class SpeechHandler;

// One spoken message about one alarm, used once: an effect, the alarm key's
// lead text, "not valid", the number words of a value and the unit word, each
// only where its rule asks for it, composed when the message comes to play
// and played clip after clip. The speech queue (SpeechHandler) drives it.
class Speech {
  public:
    // One clip of a message: its table key ("7", "point", "reinfofx") and the
    // base name of its recording.
    struct Clip {
        QString key;
        QString asset;
        bool operator==(const Clip&) const = default;
    };

    Speech(Alarm& alarm, int severity, SpeechHandler& queue);

    // The number words of a decimal text as clip keys in hearing order
    // ("12.5" gives "12", "point", "5"; an integer part of four characters or
    // more has no words).
    static QStringList processNumber(const QString& text);
    // The same for a value, written with the fewest digits that read back.
    static QStringList numberWords(double value);

    // Stamps the start, tests whether the message is still worth playing,
    // composes it and plays its first clip. False when there is nothing to
    // play (the message is over at once).
    bool startPlay();
    // Plays the next clip; false when none remains. `done` reaches the queue
    // when the clip has played out.
    bool play();
    // Drops the clips not yet played.
    void stop() { sounds_.clear(); }

    Alarm& alarm() const { return alarm_; }
    int severity() const { return severity_; }
    const QString& leadText() const { return leadText_; }
    // The clips still to play, in hearing order (the whole message right
    // after composing, before the first clip starts).
    const std::deque<Clip>& sounds() const { return sounds_; }
    // Every clip the message was composed of.
    const std::vector<Clip>& composed() const { return composed_; }
    std::int64_t playStartTime() const { return playStartTime_; }
    // The playback of the clip now playing.
    IAudioPlayer::PlaybackId playing() const { return playing_; }

  private:
    bool passesPlayTest();
    void generateSpeechText();
    std::optional<Clip> effect() const;
    // The clip of a key, when its recording exists.
    std::optional<Clip> speechClip(const QString& key) const;

    Alarm& alarm_;
    int severity_;
    SpeechHandler& queue_;
    QString leadText_;
    std::deque<Clip> sounds_;
    std::vector<Clip> composed_;
    std::int64_t playStartTime_ = 0;
    IAudioPlayer::PlaybackId playing_ = IAudioPlayer::NO_PLAYBACK;
};

}  // namespace ulvar
