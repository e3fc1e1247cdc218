/*
 * Reads and writes WAV files and prepares the samples for use: level measurement, trimming and
 * scaling. Reading walks through the chunks of the file and mixes the channels down to one, so the
 * rest of the code handles mono 16-bit samples only. Writing builds the whole file in memory and
 * then stores it in one go. trimmed() and normalised() return new sounds and leave their input as
 * it was.
 */
#include "Wav.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ulvar::sounds {

namespace {

// WAV numbers are little-endian. The bytes are read as unsigned so that values from 0x80 up are
// not sign-extended, and the top byte is widened before the shift because it would not fit into an
// int.
std::uint32_t u32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24);
}
std::uint16_t u16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint16_t(b[0] | (b[1] << 8));
}
void put32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff));
}
void put16(QByteArray& out, std::uint16_t v) {
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}
bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

double Pcm::rms() const {
    if (samples.empty()) return 0;
    double sum = 0;
    for (std::int16_t s : samples) sum += double(s) * s;
    return std::sqrt(sum / samples.size()) / 32768.0;
}

double Pcm::peak() const {
    int m = 0;
    // Widened to int first, because the magnitude of -32768 does not fit into 16 bits.
    for (std::int16_t s : samples) m = std::max(m, std::abs(int(s)));
    return m / 32768.0;
}

// Accepts 16-bit PCM with one or more channels. Unknown chunks are skipped, and the format chunk
// has to come before the data, since the data is checked against it at once.
std::optional<Pcm> readWav(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        fail(error, QStringLiteral("not a RIFF WAVE file"));
        return std::nullopt;
    }
    int channels = 0, bits = 0, format = 0;
    Pcm pcm;
    qsizetype at = 12;
    bool haveData = false;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        qsizetype size = u32(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        // A streaming writer may leave the data size open: take what is there.
        if (size > bytes.size() - body) size = bytes.size() - body;
        if (id == "fmt " && size >= 16) {
            format = u16(bytes.constData() + body);
            channels = u16(bytes.constData() + body + 2);
            pcm.rate = int(u32(bytes.constData() + body + 4));
            bits = u16(bytes.constData() + body + 14);
        } else if (id == "data") {
            if (format != 1 || bits != 16 || channels < 1) {
                fail(error, QStringLiteral("not 16-bit PCM"));
                return std::nullopt;
            }
            // An incomplete frame at the end is dropped: 10 bytes of stereo give 2 frames of 4
            // bytes.
            const qsizetype frames = size / (2 * channels);
            pcm.samples.resize(frames);
            for (qsizetype f = 0; f < frames; ++f) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) {
                    std::int16_t s;
                    std::memcpy(&s, bytes.constData() + body + (f * channels + c) * 2, 2);
                    sum += s;
                }
                // The average of the channels stays within 16 bits, which their sum might not.
                pcm.samples[f] = std::int16_t(sum / channels);
            }
            haveData = true;
        }
        // Chunks are padded to an even length, and the pad byte is not counted in the size: after
        // 5 bytes of content the next chunk starts 6 bytes on.
        at = body + size + (size & 1);
    }
    if (!haveData) {
        fail(error, QStringLiteral("no sound data"));
        return std::nullopt;
    }
    return pcm;
}

bool writeWav(const QString& path, const Pcm& pcm, QString* error) {
    QByteArray out;
    const std::uint32_t dataBytes = std::uint32_t(pcm.samples.size() * 2);
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 gives 36.
    put32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, std::uint32_t(pcm.rate));
    put32(out, std::uint32_t(pcm.rate * 2));
    put16(out, 2);
    put16(out, 16);
    out.append("data");
    put32(out, dataBytes);
    for (std::int16_t s : pcm.samples) put16(out, std::uint16_t(s));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(error, file.errorString());
    if (file.write(out) != out.size() || !file.commit()) return fail(error, file.errorString());
    return true;
}

// Cuts the quiet start and end but keeps padMs around the loud part, as far as samples exist. A
// sound that never passes the threshold comes back empty, with its rate kept.
Pcm trimmed(const Pcm& pcm, double threshold, int padMs) {
    const int limit = int(threshold * 32768);
    const auto loud = [limit](std::int16_t s) { return std::abs(int(s)) > limit; };
    const auto first = std::find_if(pcm.samples.begin(), pcm.samples.end(), loud);
    if (first == pcm.samples.end()) return Pcm{pcm.rate, {}};
    // base() of the reverse search points one past the last loud sample, which suits the half-open
    // range below.
    const auto last = std::find_if(pcm.samples.rbegin(), pcm.samples.rend(), loud).base();
    const qsizetype pad = qsizetype(pcm.rate) * padMs / 1000;
    const qsizetype from = std::max<qsizetype>(0, (first - pcm.samples.begin()) - pad);
    const qsizetype to =
        std::min<qsizetype>(qsizetype(pcm.samples.size()), (last - pcm.samples.begin()) + pad);
    Pcm out{pcm.rate, {pcm.samples.begin() + from, pcm.samples.begin() + to}};
    // At most half the length, so the fade-in and fade-out never overlap. Without padding it is 0
    // and the loop, with its division, does not run.
    const qsizetype fade = std::min<qsizetype>(pad, qsizetype(out.samples.size()) / 2);
    for (qsizetype i = 0; i < fade; ++i) {
        const double g = double(i) / fade;
        out.samples[i] = std::int16_t(out.samples[i] * g);
        out.samples[out.samples.size() - 1 - i] =
            std::int16_t(out.samples[out.samples.size() - 1 - i] * g);
    }
    return out;
}

// Scales so that the loudest sample reaches the given peak: 0.45 with a target of 0.9 doubles each
// sample. Silence is returned unchanged, as there is no level to divide by.
Pcm normalised(const Pcm& pcm, double peak) {
    const double now = pcm.peak();
    if (now <= 0) return pcm;
    const double gain = peak / now;
    Pcm out = pcm;
    for (std::int16_t& s : out.samples)
        s = std::int16_t(std::clamp(std::lround(s * gain), -32767L, 32767L));
    return out;
}

}  // namespace ulvar::sounds
