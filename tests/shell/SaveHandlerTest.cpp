// The instrument-state saver on the manual clock: one save 30 s after the last
// change without a live link, both the states and the learned polar every
// 30 s with one, and the states stored even when the learned polar cannot be
// written. (The demo as the link sees it: tests/startup.)

#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "core/UlvarLocalStore.h"
#include "polar/PolarDataContainer.h"
#include "shell/SaveHandler.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace ulvar;

namespace {

class SaveHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UlvarLocalStore::resetForTests();
        SystemLogger::setSink([this](const QString& line) { logged << line; });
    }
    void TearDown() override {
        SystemLogger::setSink({});
        UlvarLocalStore::resetForTests();
    }
    // The states as stored, or nothing.
    std::optional<QVariantMap> stored() const {
        const auto v =
            UlvarLocalStore::deserialize(UlvarLocalStore::getItem(SaveHandler::STORE_KEY));
        if (!v) return std::nullopt;
        return v->toMap();
    }
    // Forgets what was written, so the next write shows.
    void forgetWrites() {
        UlvarLocalStore::setItem(SaveHandler::STORE_KEY, std::nullopt);
        QFile::remove(learnedFile());
    }
    QString learnedFile() const { return folders.storage() + "/configs/cloud.flh"; }

    test::TempFolders folders;
    ScopedManualClock clock;
    PolarDataContainer learned;
    bool live = false;
    SaveHandler saver{[this] { return live; }, learned};
    QStringList logged;
};

TEST_F(SaveHandlerTest, WithoutALinkABurstOfChangesIsSavedOnce30SecondsAfterTheLast) {
    saver.setState("stage3_2", "digital");
    clock.advance(20'000);
    saver.setState("stage1_3", "9");
    clock.advance(29'999);
    EXPECT_FALSE(stored()) << "49.999 s: the second change pushed the save back";
    clock.advance(1);
    ASSERT_TRUE(stored());
    EXPECT_EQ(*stored(), (QVariantMap{{"stage3_2", "digital"}, {"stage1_3", "9"}}));
    EXPECT_FALSE(saver.clockRunning());
    forgetWrites();
    clock.advance(120'000);
    EXPECT_FALSE(stored()) << "the clock stopped after its save";
    EXPECT_FALSE(QFile::exists(learnedFile()));
}

TEST_F(SaveHandlerTest, ALiveLinkSavesTheStatesAndTheLearnedPolarEvery30Seconds) {
    live = true;
    saver.start();  // the link connected
    for (int tick = 1; tick <= 3; ++tick) {
        clock.advance(29'999);
        EXPECT_FALSE(stored()) << tick;
        clock.advance(1);
        EXPECT_TRUE(stored()) << tick;
        EXPECT_TRUE(QFile::exists(learnedFile())) << tick;
        EXPECT_TRUE(saver.clockRunning());
        forgetWrites();
    }
    // The link gone, the next tick saves the states alone and stops.
    live = false;
    clock.advance(30'000);
    EXPECT_TRUE(stored());
    EXPECT_FALSE(QFile::exists(learnedFile()));
    EXPECT_FALSE(saver.clockRunning());
}

TEST_F(SaveHandlerTest, TheStatesAreStoredEvenWhenTheLearnedPolarCannotBeWritten) {
    live = true;
    // configs/ missing: it is made.
    saver.save();
    EXPECT_TRUE(QFile::exists(learnedFile()));
    // configs/ cannot be made (a file is in its way): the states still go in.
    ASSERT_TRUE(QDir(folders.storage() + "/configs").removeRecursively());
    QFile blocker(folders.storage() + "/configs");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    forgetWrites();
    saver.setState("stage1_1", "analog_magnetic");
    saver.save();
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->value("stage1_1"), "analog_magnetic");
    EXPECT_FALSE(logged.filter("[ERROR]").filter("learned polar").isEmpty());
}

TEST_F(SaveHandlerTest, LoadReplacesTheStatesWithTheStoredOnesAndKeepsThemWhenNoneCanBeRead) {
    saver.setState("stage9_9", "kept");
    saver.load();
    EXPECT_EQ(saver.getState("stage9_9"), "kept") << "nothing stored: unchanged";
    UlvarLocalStore::setItem(SaveHandler::STORE_KEY, QByteArray("\x01\x02junk"));
    saver.load();
    EXPECT_EQ(saver.getState("stage9_9"), "kept") << "unreadable: unchanged";
    EXPECT_FALSE(logged.filter("[WARN]").filter("instrument states").isEmpty());

    // A state of a uid that no layout holds any more is written again with the rest.
    UlvarLocalStore::setItem(
        SaveHandler::STORE_KEY,
        UlvarLocalStore::serialize(QVariantMap{{"stage3_2", "digital"}, {"gone_1", "analog"}}));
    saver.load();
    EXPECT_FALSE(saver.hasState("stage9_9"));
    EXPECT_EQ(saver.getState("stage3_2"), "digital");
    EXPECT_EQ(saver.getState("nowhere"), std::nullopt);
    saver.setState("stage3_2", "analog");
    saver.save();
    EXPECT_EQ(*stored(), (QVariantMap{{"stage3_2", "analog"}, {"gone_1", "analog"}}));
}

}  // namespace
