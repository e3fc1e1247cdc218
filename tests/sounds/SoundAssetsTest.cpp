// The sound assets the build made: every clip of the speech table and every
// effect is there, audible and short, the tool joins a message into a WAV
// file, and the longest messages fit inside the speech watchdog.

#include "SoundKit.h"
#include "Wav.h"

#include "alarms/SoundTables.h"
#include "alarms/SpeechHandler.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ulvar::sounds {
namespace {

const QString APP_DIR = QStringLiteral(ULVAR_APP_DIR);

Pcm clip(const QString& folder, const QString& name) {
    QString why;
    const auto pcm = readWav(QDir(APP_DIR).filePath(folder + "/" + name + ".wav"), &why);
    EXPECT_TRUE(pcm) << name.toStdString() << ": " << why.toStdString();
    return pcm.value_or(Pcm{});
}

TEST(SoundAssets, EverySpeechClipIsThereAudibleAndShort) {
    for (const QString& name : SpeechContainer::allAssets()) {
        const Pcm pcm = clip("assets/speech", name);
        EXPECT_EQ(pcm.rate, RATE) << name.toStdString();
        EXPECT_GT(pcm.seconds(), 0.15) << name.toStdString();
        EXPECT_LT(pcm.seconds(), 1.6) << name.toStdString();
        EXPECT_GT(pcm.rms(), 0.05) << name.toStdString();
    }
}

TEST(SoundAssets, TheEffectsAreShortDistinctAndTheDataChimeIsTinyAndQuiet) {
    std::vector<Pcm> all;
    for (const QString& name : FxContainer::allAssets()) {
        const Pcm pcm = clip("assets/fxes", name);
        EXPECT_EQ(pcm.rate, RATE);
        EXPECT_LT(pcm.seconds(), 0.7) << name.toStdString();
        EXPECT_GT(pcm.peak(), 0.03) << name.toStdString() << " is heard";
        all.push_back(pcm);
    }
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i].samples, all[j].samples);
    const Pcm chime = clip("assets/fxes", FxContainer::DATA_CHIME);
    EXPECT_LT(chime.seconds(), 0.08);
    EXPECT_LT(chime.peak(), 0.15);
    EXPECT_GT(clip("assets/fxes", "alert1").peak(), 0.5) << "the alert is the loudest";
}

TEST(SoundAssets, TheToolSpeaksAMessageIntoAWavFile) {
    QTemporaryDir out;
    const QString wav = out.filePath("message.wav");
    QProcess tool;
    tool.start(QStringLiteral(ULVAR_SOUNDS_TOOL),
               {"speak", APP_DIR, wav, "water depth is", "7.5", "meter"});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QString why;
    const auto pcm = readWav(wav, &why);
    ASSERT_TRUE(pcm) << why.toStdString();
    // "water depth is", "7", "point", "5", "meters", one after the other.
    double clips = 0;
    for (const char* name : {"water_depth_is_", "7", "point", "5", "meter"})
        clips += clip("assets/speech", name).seconds();
    EXPECT_NEAR(pcm->seconds(), clips + 4 * 0.04, 0.01);
    EXPECT_GT(pcm->seconds(), 1.5);
    EXPECT_LT(pcm->seconds(), 4.0);
    EXPECT_GT(pcm->rms(), 0.05) << "not silent";
    // Each second of it holds sound.
    for (size_t s = 0; s + RATE <= pcm->samples.size(); s += RATE) {
        const Pcm part{RATE, {pcm->samples.begin() + s, pcm->samples.begin() + s + RATE}};
        EXPECT_GT(part.rms(), 0.03) << "second " << s / RATE;
    }
}

struct LongMessage {
    const char* lead;
    double value;
    const char* unit;
};

TEST(SoundAssets, TheLongestMessagesEndWellInsideTheSpeechWatchdog) {
    // The alert effect, the lead text and the longest number words of each
    // key's range, with the pause of a clip hand-over.
    const LongMessage longest[] = {
        {"wind direction shift is", 177, "degree"},
        {"AIS Vessel will be in", 4.75, "nauticalmile"},
        {"water temperature is", -12.5, "fahrenheit"},
        {"waypoint distance is", 977.7, "meter"},
        {"cross track error is", 777.7, "feet"},
        {"off course is", 357.7, "degree"},
        {"wind speed is", 77.7, "kilometerperhour"},
        {"performance is", 177, "percent"},
    };
    for (const LongMessage& m : longest) {
        QString why;
        const auto pcm = speak(APP_DIR, "reinfofx", m.lead, m.value, m.unit, 40, &why);
        ASSERT_TRUE(pcm) << why.toStdString();
        EXPECT_LT(pcm->seconds() * 1000, SpeechHandler::WATCHDOG_MS - 300) << m.lead;
    }
}

}  // namespace
}  // namespace ulvar::sounds
