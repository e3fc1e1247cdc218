#pragma once

#include "alarms/AudioPlayer.h"
#include "hub/DataChime.h"

#include <QString>

namespace ulvar {

class AlarmHandler;
class SpeechHandler;

// The data chime: a very short, quiet sound for arriving NMEA data, while the
// user has switched it on. It never sounds over a message, a waiting message
// or an active alert, and never stacks: no chime starts while one plays.
class SoundHandler final : public DataChime {
  public:
    // The local-store key of the setting, one boolean byte.
    static inline const QString STORE_KEY = QStringLiteral("soundEnable");

    SoundHandler(IAudioPlayer& player, const SpeechHandler& speech, const AlarmHandler& alarms);

    void playSound() override;

    bool enable() const { return enable_; }
    void setEnable(bool on) { enable_ = on; }
    // Writes the setting to the local store.
    void save() const;
    // Reads the stored setting; off when none is stored.
    void load();

  private:
    IAudioPlayer& player_;
    const SpeechHandler& speech_;
    const AlarmHandler& alarms_;
    bool enable_ = false;
    IAudioPlayer::PlaybackId chime_ = IAudioPlayer::NO_PLAYBACK;
};

}  // namespace ulvar
