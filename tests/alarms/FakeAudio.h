#pragma once

// A sound system for tests: it plays nothing and lets the test say when each
// clip has played out.

#include "alarms/AudioPlayer.h"

#include <QStringList>

#include <vector>

namespace ulvar::test {

struct FakeAudioPlayer final : IAudioPlayer {
    struct Playback {
        PlaybackId id;
        QString name;
        std::function<void()> done;
        bool active = true;
    };

    bool hasClip(const QString& name) const override { return !missing.contains(name); }
    PlaybackId play(const QString& name, std::function<void()> done) override {
        if (!hasClip(name)) return NO_PLAYBACK;
        plays.push_back({++next, name, std::move(done)});
        return next;
    }
    bool isPlaying(PlaybackId id) const override {
        for (const Playback& p : plays)
            if (p.id == id) return p.active;
        return false;
    }
    void stopAll() override {
        ++stops;
        for (Playback& p : plays) p.active = false;
    }

    // The oldest clip still playing plays out; false when none plays.
    bool completeNext() {
        for (Playback& p : plays)
            if (p.active) {
                p.active = false;
                if (p.done) p.done();
                return true;
            }
        return false;
    }
    // Lets every clip play out, also those the completions start; the names
    // of the clips heard from now on.
    QStringList playOut() {
        const size_t from = plays.size();
        while (completeNext()) {
        }
        QStringList heard = namesFrom(from);
        return heard;
    }
    QStringList namesFrom(size_t from) const {
        QStringList out;
        for (size_t i = from; i < plays.size(); ++i) out << plays[i].name;
        return out;
    }
    QStringList names() const { return namesFrom(0); }
    QStringList playing() const {
        QStringList out;
        for (const Playback& p : plays)
            if (p.active) out << p.name;
        return out;
    }

    std::vector<Playback> plays;
    QStringList missing;
    int stops = 0;
    PlaybackId next = NO_PLAYBACK;
};

}  // namespace ulvar::test
