#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace ulvar {

// The sound output the alarms need: play one clip, known by its file base name,
// with a notice when it has played out, and silence everything at once.
class IAudioPlayer {
  public:
    using PlaybackId = std::uint64_t;
    static constexpr PlaybackId NO_PLAYBACK = 0;

    virtual ~IAudioPlayer() = default;

    // Whether a clip of that base name can be played.
    virtual bool hasClip(const QString& name) const = 0;
    // Plays the clip once from its start. `done`, when given, runs once the clip
    // has played out or could not be played, always from the event loop and
    // never inside this call. NO_PLAYBACK (and no `done`) for an unknown clip.
    virtual PlaybackId play(const QString& name, std::function<void()> done) = 0;
    // The playback has started and neither played out nor been stopped.
    virtual bool isPlaying(PlaybackId id) const = 0;
    // Stops every playing clip; none of them delivers its `done` afterwards.
    virtual void stopAll() = 0;
};

}  // namespace ulvar
