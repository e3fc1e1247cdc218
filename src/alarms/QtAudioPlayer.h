#pragma once

#include "alarms/AudioPlayer.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QObject;
class QMediaDevices;
class QSoundEffect;

namespace ulvar {

// The audio back-end on Qt Multimedia: every WAV clip of the sound folders of
// the app folder, played by its file base name through QSoundEffect, a few
// voices per clip. Without an audio output device each clip completes at
// once (from the event loop) and the lack is logged once.
class QtAudioPlayer final : public IAudioPlayer {
  public:
    // The folders searched, relative to the app folder.
    static QStringList defaultFolders();
    // Playbacks of one clip at once; one more cuts the oldest short (it still
    // reports its completion).
    static constexpr int VOICES_PER_CLIP = 2;

    explicit QtAudioPlayer(const QStringList& folders = defaultFolders());
    ~QtAudioPlayer() override;
    QtAudioPlayer(const QtAudioPlayer&) = delete;
    QtAudioPlayer& operator=(const QtAudioPlayer&) = delete;

    bool hasClip(const QString& name) const override;
    PlaybackId play(const QString& name, std::function<void()> done) override;
    bool isPlaying(PlaybackId id) const override;
    void stopAll() override;

    // The clips found, by base name.
    const QHash<QString, QString>& clips() const { return files_; }
    // An audio output device is there to play on.
    bool hasDevice();

  private:
    struct Voice {
        std::unique_ptr<QSoundEffect> effect;
        PlaybackId id = NO_PLAYBACK;
        std::function<void()> done;
    };

    Voice& voiceFor(const QString& name);
    // The voice has played out, failed or was cut short: its completion goes
    // out from the event loop, unless stopAll comes first.
    void finish(Voice& voice);
    void post(std::function<void()> done);
    void checkDevice();

    QHash<QString, QString> files_;
    std::map<QString, std::vector<std::unique_ptr<Voice>>> voices_;
    std::unique_ptr<QObject> context_;
    std::unique_ptr<QMediaDevices> devices_;
    bool deviceKnown_ = false;
    bool hasDevice_ = false;
    bool loggedNoDevice_ = false;
    QStringList loggedBadClips_;
    PlaybackId next_ = NO_PLAYBACK;
    // Moves on at every stopAll: completions posted before it are dropped.
    std::uint64_t generation_ = 0;
    // Playbacks that completed at once for lack of a device, until posted.
    std::vector<PlaybackId> pendingWithoutDevice_;
};

}  // namespace ulvar
