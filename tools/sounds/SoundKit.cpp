/*
 * Produces the app's sound files: short effects computed as sums of decaying sine waves, and
 * speech clips recorded from an external engine. Effects are mixed as doubles in a growing buffer
 * and turned into 16-bit samples at the end; speech goes through a temporary WAV file, is trimmed,
 * levelled and written under its clip name. speak() works the other way round: it reads finished
 * files back and joins them into one message. It therefore needs the clips to be written first, at
 * the common RATE.
 */
#include "SoundKit.h"

#include "alarms/SoundTables.h"
#include "alarms/Speech.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace ulvar::sounds {

namespace {

constexpr double TAU = 6.283185307179586;

// A tone of partials (frequency ratio, weight) under an envelope, at `level`
// of full scale, added into `out` from `start` seconds on.
struct Partial {
    double ratio;
    double weight;
};
void addTone(std::vector<double>& out, double start, double seconds, double hz,
             const std::vector<Partial>& partials, double decay, double attack, double level,
             double glide = 0) {
    const int from = int(start * RATE);
    const int n = int(seconds * RATE);
    if (int(out.size()) < from + n) out.resize(from + n, 0);
    // One running phase per partial. Adding up small steps keeps the wave continuous while the
    // frequency glides. The array limits a tone to 8 partials; the loop ignores further ones.
    double phase[8] = {};
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        // A linear rise over attack, an exponential decay, and a linear fall to zero in the last
        // 10 ms, so that the tone neither starts nor ends with a click.
        const double env =
            std::min(1.0, t / attack) * std::exp(-t / decay) * std::min(1.0, (seconds - t) / 0.01);
        const double f = hz * (1 + glide * t / seconds);
        double v = 0;
        for (size_t p = 0; p < partials.size() && p < 8; ++p) {
            phase[p] += TAU * f * partials[p].ratio / RATE;
            v += partials[p].weight * std::sin(phase[p]);
        }
        out[from + i] += level * env * v;
    }
}

// Overlapping tones can add up beyond full scale, so values are clamped before the conversion,
// which would otherwise go out of the 16-bit range.
Pcm toPcm(const std::vector<double>& v) {
    Pcm pcm{RATE, {}};
    pcm.samples.reserve(v.size());
    for (double x : v)
        pcm.samples.push_back(std::int16_t(std::lround(std::clamp(x, -1.0, 1.0) * 32767)));
    return pcm;
}

const std::vector<Partial> BELL{{1, 1}, {2.76, 0.35}, {5.4, 0.12}};
const std::vector<Partial> CHIME{{1, 1}, {2, 0.25}, {3, 0.08}};

}  // namespace

Pcm effect(const QString& name) {
    std::vector<double> v;
    if (name == u"alert1") {
        // Two falling two-note calls: urgent, yet a chime and not a siren.
        for (int call = 0; call < 2; ++call) {
            // The second note starts at 0.12 s, while the first still sounds until 0.14 s. The
            // second call follows at 0.26 s, and the whole effect lasts 0.52 s.
            addTone(v, call * 0.26, 0.14, 988, CHIME, 0.08, 0.004, 0.55);
            addTone(v, call * 0.26 + 0.12, 0.14, 784, CHIME, 0.08, 0.004, 0.55);
        }
    } else if (name == u"pinngg") {
        // A bright ping that rises a little.
        addTone(v, 0, 0.45, 1320, BELL, 0.14, 0.003, 0.5, 0.04);
    } else if (name == u"csipp") {
        // A short upward chirp.
        addTone(v, 0, 0.11, 1900, {{1, 1}}, 0.06, 0.005, 0.45, 0.6);
    } else if (name == u"disalert") {
        // The all-clear: a calm rising third.
        addTone(v, 0, 0.3, 659, CHIME, 0.14, 0.01, 0.45);
        addTone(v, 0.18, 0.42, 831, CHIME, 0.18, 0.01, 0.45);
    } else if (name == u"s_bainer2") {
        // The data chime: a soft tick, very short and quiet.
        addTone(v, 0, 0.045, 2100, {{1, 1}, {2, 0.2}}, 0.012, 0.002, 0.07);
    }
    return toPcm(v);
}

// Stops at the first file that fails and leaves those already written. A new entry in the asset
// table also needs its branch in effect().
bool writeEffects(const QString& folder, QString* error) {
    QDir().mkpath(folder);
    for (const QString& name : FxContainer::allAssets())
        if (!writeWav(QDir(folder).filePath(name + ".wav"), effect(name), error)) return false;
    return true;
}

QString spokenText(const QString& clip) {
    static const QHash<QString, QString> own = {
        {"not_valid", "not valid"},
        {"AIS_Vessel_will_be_in", "A I S vessel will be in"},
        {"meter_per_secundum", "meters per second"},
        {"kilometer_per_hour", "kilometers per hour"},
        {"nautical_mile", "nautical miles"},
        {"mile", "miles"},
        {"kilometer", "kilometers"},
        {"meter", "meters"},
        {"fathom", "fathoms"},
        {"degree", "degrees"},
    };
    // The table is matched on the whole clip name, so nautical_mile finds its own entry and not
    // the one for mile.
    if (const auto it = own.constFind(clip); it != own.cend()) return *it;
    QString text = clip;
    text.replace(u'_', u' ');
    return text.trimmed();
}

// Handles one clip after the other through the same scratch file, which goes away with the
// temporary folder. The first failure ends the run; clips written before it stay.
bool writeSpeech(const QString& folder, const QString& espeak, QString* error) {
    QDir().mkpath(folder);
    QTemporaryDir scratch;
    for (const QString& clip : SpeechContainer::allAssets()) {
        const QString raw = scratch.filePath(QStringLiteral("raw.wav"));
        QProcess tts;
        // espeak-ng's formant voice keeps its consonants and formants at 2 to
        // 4 kHz, above wind noise; a little faster than its default, so that
        // the longest message stays well inside the speech watchdog.
        tts.start(espeak, {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"),
                           QStringLiteral("210"), QStringLiteral("-w"), raw, spokenText(clip)});
        // Also true if the engine could not be started or ran longer than 30 seconds.
        if (!tts.waitForFinished(30000) || tts.exitStatus() != QProcess::NormalExit ||
            tts.exitCode() != 0) {
            if (error)
                *error = QStringLiteral("%1 failed for \"%2\": %3")
                             .arg(espeak, clip, QString::fromLocal8Bit(tts.readAllStandardError()));
            return false;
        }
        const std::optional<Pcm> said = readWav(raw, error);
        if (!said) return false;
        // Trimming comes first because its threshold refers to the level the engine delivered. The
        // peak is then raised or lowered to 0.9 of full scale.
        const Pcm clean = normalised(trimmed(*said), 0.9);
        if (clean.samples.empty()) {
            if (error) *error = QStringLiteral("the engine said nothing for \"%1\"").arg(clip);
            return false;
        }
        if (!writeWav(QDir(folder).filePath(clip + ".wav"), clean, error)) return false;
    }
    return true;
}

// Collects all clip names first and opens files only when each key has been found. A missing
// effect, clip or file gives nullopt, never a partial message.
std::optional<Pcm> speak(const QString& appDir, const QString& fxKey, const QString& lead,
                         double value, const QString& unit, int gapMs, QString* error) {
    QStringList clips;
    if (!fxKey.isEmpty()) {
        const auto fx = FxContainer::assetOf(fxKey);
        if (!fx) {
            if (error) *error = QStringLiteral("no effect \"%1\"").arg(fxKey);
            return std::nullopt;
        }
        clips << QStringLiteral("assets/fxes/") + *fx;
    }
    QStringList keys{SpeechContainer::keyOf(lead)};
    keys << Speech::numberWords(value) << SpeechContainer::keyOf(unit);
    for (const QString& key : keys) {
        const auto asset = SpeechContainer::assetOf(key);
        if (!asset) {
            if (error) *error = QStringLiteral("no clip for \"%1\"").arg(key);
            return std::nullopt;
        }
        clips << QStringLiteral("assets/speech/") + *asset;
    }
    Pcm joined{RATE, {}};
    for (const QString& clip : clips) {
        const std::optional<Pcm> part = readWav(QDir(appDir).filePath(clip + ".wav"), error);
        if (!part) return std::nullopt;
        // The gap goes before a clip and not after it, so the message has no silence added at its
        // end. 100 ms are 2205 samples. gapMs must not be negative, since the product is unsigned.
        if (!joined.samples.empty())
            joined.samples.insert(joined.samples.end(), size_t(RATE) * gapMs / 1000, 0);
        // Samples are joined without resampling; a clip at another rate would play at the wrong
        // speed and pitch.
        if (part->rate != RATE) {
            if (error) *error = QStringLiteral("%1 is not at %2 Hz").arg(clip).arg(RATE);
            return std::nullopt;
        }
        joined.samples.insert(joined.samples.end(), part->samples.begin(), part->samples.end());
    }
    return joined;
}

}  // namespace ulvar::sounds
