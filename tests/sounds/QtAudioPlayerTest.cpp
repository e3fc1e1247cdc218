// The Qt Multimedia back-end on the app folder's clips. Where the machine
// has no audio output (as in CI), every clip completes at once from the
// event loop and the lack is logged once; stop-all drops the completions
// still to come.

#include "alarms/QtAudioPlayer.h"
#include "base/AppPaths.h"
#include "base/SystemLogger.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace ulvar {
namespace {

class QtAudio : public ::testing::Test {
  protected:
    QtAudio() {
        AppPaths::setAppFolder(QStringLiteral(ULVAR_APP_DIR));
        SystemLogger::setSink([this](const QString& line) { logged << line; });
    }
    ~QtAudio() override {
        SystemLogger::setSink({});
        AppPaths::setAppFolder(QString());
    }
    QStringList logged;
};

TEST_F(QtAudio, FindsEveryClipByBaseNameAndRefusesAnUnknownOne) {
    QtAudioPlayer player;
    EXPECT_EQ(player.clips().size(), 69 + 5);
    EXPECT_TRUE(player.hasClip("water_depth_is_"));
    EXPECT_TRUE(player.hasClip("s_bainer2"));
    bool called = false;
    EXPECT_EQ(player.play("no_such_clip", [&called] { called = true; }), IAudioPlayer::NO_PLAYBACK);
    EXPECT_FALSE(called);
}

TEST_F(QtAudio, EveryClipCompletesFromTheEventLoopAndStopAllDropsTheRest) {
    QtAudioPlayer player;
    int done = 0;
    const auto first = player.play("7", [&done] { ++done; });
    EXPECT_EQ(done, 0) << "never inside play";
    EXPECT_TRUE(test::spinUntil([&] { return done == 1; }, 10000));
    EXPECT_FALSE(player.isPlaying(first));
    if (player.hasDevice()) GTEST_SKIP() << "an audio output exists; played for real";

    player.play("point", [&done] { ++done; });
    player.play("5", [&done] { ++done; });
    player.stopAll();
    test::spinUntil([] { return false; }, 50);
    EXPECT_EQ(done, 1) << "no completion after stop-all";
    EXPECT_EQ(logged.filter("no audio output device").size(), 1) << "logged once";
}

}  // namespace
}  // namespace ulvar
