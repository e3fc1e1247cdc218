#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ulvar::sounds {

// Mono 16-bit PCM at one sample rate: the form of every shipped clip.
struct Pcm {
    int rate = 22050;
    std::vector<std::int16_t> samples;

    double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0; }
    // Root mean square and peak, as fractions of full scale.
    double rms() const;
    double peak() const;
};

// Reads a RIFF WAVE file of 16-bit PCM (several channels are mixed down);
// nullopt, with the reason in `error`, for anything else.
std::optional<Pcm> readWav(const QString& path, QString* error = nullptr);
bool writeWav(const QString& path, const Pcm& pcm, QString* error = nullptr);

// Cuts the quiet lead-in and tail (below `threshold` of full scale), keeping
// `padMs` around the sound, with short fades so no click remains.
Pcm trimmed(const Pcm& pcm, double threshold = 0.01, int padMs = 15);
// Scales so the peak reaches `peak` of full scale.
Pcm normalised(const Pcm& pcm, double peak);

}  // namespace ulvar::sounds
