/*
 * Finds the sound clips once at construction, then plays them by base name on a small pool of
 * reusable voices per clip. A playback ends through finish(), which frees the voice and queues the
 * caller's completion on the event loop, so a completion never runs inside play(). With no output
 * device the same queue completes the playback without sound. Playback ids only grow, which gives
 * the age of a voice, and a generation number lets stopAll() cancel completions that are already
 * queued.
 */
#include "alarms/QtAudioPlayer.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"

#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>

namespace ulvar {

QStringList QtAudioPlayer::defaultFolders() {
    return {QStringLiteral("assets/fxes"), QStringLiteral("assets/speech")};
}

QtAudioPlayer::QtAudioPlayer(const QStringList& folders) : context_(std::make_unique<QObject>()) {
    for (const QString& folder : folders) {
        const QDir dir(AppPaths::appFile(folder));
        const QFileInfoList wavs =
            dir.entryInfoList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
        for (const QFileInfo& f : wavs) {
            // The first clip of a name wins, so the order of the folders, and then the file name
            // order within one, decides which is kept.
            if (files_.contains(f.completeBaseName())) {
                SystemLogger::Warn(QStringLiteral("audio: two clips are named %1; %2 is not used")
                                       .arg(f.completeBaseName(), f.filePath()));
                continue;
            }
            files_.insert(f.completeBaseName(), f.absoluteFilePath());
        }
    }
    if (files_.isEmpty())
        SystemLogger::Warn(QStringLiteral("audio: no sound clips in %1 of %2")
                               .arg(folders.join(QStringLiteral(", ")), AppPaths::appFolder()));
}

QtAudioPlayer::~QtAudioPlayer() {
    ++generation_;
    for (auto& [name, voices] : voices_)
        for (auto& v : voices) {
            v->id = NO_PLAYBACK;
            v->done = nullptr;
            // Detached before stop(), so that the playingChanged it may emit no longer reaches the
            // handlers during teardown.
            QObject::disconnect(v->effect.get(), nullptr, context_.get(), nullptr);
            v->effect->stop();
        }
}

bool QtAudioPlayer::hasClip(const QString& name) const {
    return files_.contains(name);
}

void QtAudioPlayer::checkDevice() {
    if (!devices_) {
        devices_ = std::make_unique<QMediaDevices>();
        QObject::connect(devices_.get(), &QMediaDevices::audioOutputsChanged, context_.get(),
                         [this] { deviceKnown_ = false; });
    }
    // The answer is cached until audioOutputsChanged clears deviceKnown_, so the device is queried
    // again at the next call, not in the signal itself.
    if (deviceKnown_) return;
    deviceKnown_ = true;
    const bool had = hasDevice_;
    hasDevice_ = !QMediaDevices::defaultAudioOutput().isNull();
    if (!hasDevice_ && !loggedNoDevice_) {
        loggedNoDevice_ = true;
        SystemLogger::Warn(
            QStringLiteral("audio: no audio output device; alarms and sounds are not heard"));
    } else if (hasDevice_ && !had && loggedNoDevice_) {
        // Clearing the flag lets a later loss be logged again. A run that starts with a device
        // logs nothing here; losing it gives one warning, and its return gives this line.
        loggedNoDevice_ = false;
        SystemLogger::Info(QStringLiteral("audio: playing on %1")
                               .arg(QMediaDevices::defaultAudioOutput().description()));
    }
}

bool QtAudioPlayer::hasDevice() {
    checkDevice();
    return hasDevice_;
}

void QtAudioPlayer::post(std::function<void()> done) {
    // The number is captured now and compared when the queued call runs; a stopAll() in between
    // makes them differ and the completion is dropped.
    const std::uint64_t generation = generation_;
    QMetaObject::invokeMethod(
        context_.get(),
        [this, generation, done = std::move(done)] {
            if (generation == generation_ && done) done();
        },
        Qt::QueuedConnection);
}

QtAudioPlayer::Voice& QtAudioPlayer::voiceFor(const QString& name) {
    std::vector<std::unique_ptr<Voice>>& voices = voices_[name];
    for (auto& v : voices)
        if (v->id == NO_PLAYBACK) return *v;
    if (voices.size() >= VOICES_PER_CLIP) {
        // The oldest playback is cut short; its message goes on.
        Voice& oldest =
            **std::min_element(voices.begin(), voices.end(),
                               [](const auto& a, const auto& b) { return a->id < b->id; });
        // Ids grow with each play, so the smallest is the oldest: with 5 and 8 sounding, playback
        // 9 takes the voice of 5, whose completion is queued first.
        finish(oldest);
        return oldest;
    }
    auto voice = std::make_unique<Voice>();
    voice->effect = std::make_unique<QSoundEffect>();
    voice->effect->setSource(QUrl::fromLocalFile(files_.value(name)));
    // The handlers keep this raw pointer. It stays valid when the vector grows, because the vector
    // holds unique_ptrs and the Voice itself does not move.
    Voice* v = voice.get();
    QObject::connect(v->effect.get(), &QSoundEffect::playingChanged, context_.get(), [this, v] {
        if (v->id != NO_PLAYBACK && !v->effect->isPlaying()) finish(*v);
    });
    QObject::connect(v->effect.get(), &QSoundEffect::statusChanged, context_.get(),
                     [this, v, name] {
                         if (v->effect->status() != QSoundEffect::Error) return;
                         if (!loggedBadClips_.contains(name)) {
                             loggedBadClips_ << name;
                             SystemLogger::Warn(QStringLiteral("audio: the clip %1 cannot be "
                                                               "played (%2)")
                                                    .arg(name, files_.value(name)));
                         }
                         if (v->id != NO_PLAYBACK) finish(*v);
                     });
    voices.push_back(std::move(voice));
    return *v;
}

void QtAudioPlayer::finish(Voice& voice) {
    // The voice is free before its completion runs, so a completion that plays the same clip again
    // can reuse it.
    voice.id = NO_PLAYBACK;
    if (auto done = std::move(voice.done)) post(std::move(done));
    voice.done = nullptr;
}

IAudioPlayer::PlaybackId QtAudioPlayer::play(const QString& name, std::function<void()> done) {
    // For an unknown clip done is never called; the caller has to go by the returned NO_PLAYBACK.
    if (!files_.contains(name)) return NO_PLAYBACK;
    const PlaybackId id = ++next_;
    checkDevice();
    if (!hasDevice_) {
        pendingWithoutDevice_.push_back(id);
        post([this, id, done = std::move(done)] {
            // Removed before done runs, so isPlaying(id) is already false inside the completion.
            std::erase(pendingWithoutDevice_, id);
            if (done) done();
        });
        return id;
    }
    Voice& voice = voiceFor(name);
    // Must come before the new id is set: a voice that was cut short may still be sounding, and
    // its playingChanged is ignored only while the id is NO_PLAYBACK. Otherwise this stop would
    // finish the new playback.
    voice.effect->stop();
    voice.id = id;
    voice.done = std::move(done);
    // A signal handler may already finish the voice during this call, hence the test of the id
    // below, which keeps it from being finished twice.
    voice.effect->play();
    // A clip that could not start (unreadable, or the device went away)
    // completes at once rather than never.
    if (voice.id == id &&
        (!voice.effect->isPlaying() || voice.effect->status() == QSoundEffect::Error))
        finish(voice);
    return id;
}

bool QtAudioPlayer::isPlaying(PlaybackId id) const {
    if (id == NO_PLAYBACK) return false;
    if (std::find(pendingWithoutDevice_.begin(), pendingWithoutDevice_.end(), id) !=
        pendingWithoutDevice_.end())
        return true;
    for (const auto& [name, voices] : voices_)
        for (const auto& v : voices)
            if (v->id == id) return true;
    return false;
}

void QtAudioPlayer::stopAll() {
    ++generation_;
    pendingWithoutDevice_.clear();
    for (auto& [name, voices] : voices_)
        for (auto& v : voices) {
            if (v->id == NO_PLAYBACK) continue;
            // Id and completion are cleared before stop(), so the handler sees an idle voice and
            // posts nothing: stopped playbacks do not report completion. The voice stays in the
            // pool for reuse.
            v->id = NO_PLAYBACK;
            v->done = nullptr;
            v->effect->stop();
        }
}

}  // namespace ulvar
