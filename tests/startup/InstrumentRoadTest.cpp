// An instrument made by type name from a shipped layout file, fed by the real
// hub from the demo log: nothing while its page is not active, the keyless
// replay when the page becomes active, every record key dropped when it stops
// being active, and its state kept by the state saver across runs.

#include "../instruments/StubReadout.h"
#include "FreshProcess.h"
#include "ais/AisContainer.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitKinds.h"
#include "instruments/InstrumentProbe.h"
#include "startup/AppRoot.h"
#include "support/TestSupport.h"
#include "ui/StageContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ulvar::test {
namespace {

// Runs the whole app without a window on a manual clock, with a recording stub in place of each
// DigitalA read-out. start() builds a fresh app whose factory hook puts every stub it makes into a
// list, and frames() then drives the runtime by hand. The tests read the stubs' call, update and
// invalidation records before and after a page switch or a restart. Clock and storage folders
// belong to the fixture, so a second start() in one test sees what the first run stored.
class InstrumentRoadTest : public ::testing::Test {
  protected:
    void TearDown() override {
        stubs.clear();  // instruments go before what they were made with
        root.reset();
    }
    // A run on a 2:3 phone whose DigitalA read-outs are stubs.
    ShellSide& start(bool demo) {
        stubs.clear();
        // The old app must be gone before make_unique below runs; assigning over it would build
        // the new one while the old still lived.
        root.reset();
        AppRoot::Options options{demo, &clock};
        options.moreInstruments = [this](InstrumentFactories& f, const InstrumentContext& c) {
            // The context is captured by reference, so it has to outlive this factory. The stub
            // ends up shared between the list and the caller.
            f[StubReadout::TYPE] = [this, &c]() -> std::shared_ptr<DisplayObject> {
                return stubs.emplace_back(
                    BaseInstrument::create<StubReadout>(c, StubReadout::TYPE));
            };
        };
        root = std::make_unique<AppRoot>(options, DeviceProfile::byName("iphone4"));
        root->shell().start();
        ShellSide& shell = root->shell();
        // The bound turns a shell that never gets built into a failed expectation instead of a
        // hang.
        for (int i = 0; i < 200 && !shell.root().shellBuilt(); ++i) shell.runtime().step(clock, 16);
        EXPECT_TRUE(shell.root().shellBuilt());
        return shell;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) root->shell().runtime().step(clock, 16);
    }
    // The stubs of page 1, whose layout holds two.
    std::vector<std::shared_ptr<StubReadout>> page1() const {
        std::vector<std::shared_ptr<StubReadout>> out;
        for (const auto& s : stubs)
            if (s->id().startsWith("stage1_")) out.push_back(s);
        return out;
    }
    // The updates of every stub, in the order made.
    std::vector<int> updates() const {
        std::vector<int> out;
        for (const auto& s : stubs) out.push_back(s->updates);
        return out;
    }

    TempFolders folders;
    ManualClock clock{1000};
    FreshProcess fresh;
    std::unique_ptr<AppRoot> root;
    std::vector<std::shared_ptr<StubReadout>> stubs;
};

TEST_F(InstrumentRoadTest, ItIsFedByTheDemoOnlyWhileItsPageIsActive) {
    ShellSide& shell = start(true);
    const auto mine = page1();
    ASSERT_EQ(mine.size(), 2u) << "the two DigitalA of page 1";
    for (const auto& s : stubs) {
        EXPECT_EQ(s->calls.first(), "constructor");
        EXPECT_EQ(s->invalidated.size(), size_t(RECORD_KEY_COUNT)) << "every page starts inactive";
        // Emptied so that the count checked after activation holds only what activation announced.
        s->invalidated.clear();
    }
    frames(120);
    const LiveData& live = root->data().liveData();
    ASSERT_EQ(live.freshness(RecordKey::vhw), Freshness::Fresh) << "the demo is running";
    EXPECT_EQ(updates(), std::vector<int>(stubs.size(), 0)) << "no instrument page is active";

    StageContainer& strip = *shell.root().stageContainer();
    strip.activateStage("stage1");
    EXPECT_EQ(shell.instrumentFeed().instruments().size(), 4u) << "the placeholders are fed too";
    // No frame has run since activateStage, so this one update came from inside that call.
    for (const auto& s : stubs)
        EXPECT_EQ(s->updates, s->id().startsWith("stage1_") ? 1 : 0)
            << "the replay, before the next sentence, on page 1 alone";
    // Taken before more frames run, since the next demo sentence may change the reading.
    Splitter expected;
    const auto speed = LiveData::field(RecordKey::vhw, "waterSpeed");
    const QString shown = QString(expected.withValue(*live.reading(*speed)).a3().view());
    for (const auto& s : mine) {
        EXPECT_EQ(probePart(shell.root(), s->id(), "digi1.digi_a")->text, shown);
        EXPECT_FALSE(probePart(shell.root(), s->id(), "min.digi_a")->text->startsWith("-"))
            << "the min/max tracker seeded its entry";
        // A full count would mean that even vhw, found fresh above, had been announced as missing.
        EXPECT_TRUE(s->invalidated.size() < size_t(RECORD_KEY_COUNT))
            << "only the records that are not fresh are announced";
    }
    frames(60);
    EXPECT_GT(mine[0]->updates, 5) << "every record stored redraws it";
    EXPECT_EQ(mine[0]->updates, mine[1]->updates);

    for (const auto& s : mine) s->invalidated.clear();
    strip.activateStage("messages_stage");
    // Comparing whole vectors also pins the order and rules out a key announced twice.
    for (const auto& s : mine)
        EXPECT_EQ(s->invalidated,
                  std::vector<RecordKey>(ALL_RECORD_KEYS.begin(), ALL_RECORD_KEYS.end()));
    EXPECT_TRUE(shell.instrumentFeed().instruments().empty());
    const auto before = updates();
    frames(60);
    EXPECT_EQ(updates(), before);
    EXPECT_EQ(probePart(shell.root(), mine[0]->id(), "digi1.digi_a")->text, "---");
}

TEST_F(InstrumentRoadTest, ItsStateIsKeptByTheStateSaverForTheNextRun) {
    start(false);
    ASSERT_EQ(page1().size(), 2u);
    // This copy shares ownership with the list, so it must be released before the next start(), or
    // the instrument would outlive its app.
    auto tapped = page1()[1];
    const QString uid = tapped->id();
    const QString first = tapped->state();
    tapped->tap();
    const QString saved = tapped->state();
    // If the tap changed nothing, the comparison after the restart would pass on the initial state
    // alone.
    ASSERT_NE(saved, first);
    clock.advance(31'000);  // saved 30 s after the last change
    tapped.reset();

    start(false);
    const auto again =
        std::find_if(stubs.begin(), stubs.end(), [&](const auto& s) { return s->id() == uid; });
    ASSERT_NE(again, stubs.end());
    EXPECT_EQ((*again)->state(), saved);
    // Being the last call recorded, the restored state was not followed by another recorded call.
    EXPECT_EQ((*again)->calls.last(), "state " + saved);
}

}  // namespace
}  // namespace ulvar::test
