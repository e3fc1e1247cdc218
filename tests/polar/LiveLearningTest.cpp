/*
 * Drives PolarContainer as live data would: timestampChange supplies the sentence time, and
 * addLiveData brings wind and boat speed, which are paired into samples. The call that completes a
 * sample commits it at once: the filter judges it, the cloud may count it, and a POLAR_EVENT
 * announces it. The fixture records these events, so the tests can check results right after each
 * call.
 */
#include "polar/PolarContainer.h"

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ulvar;

namespace {

// The time of sentences, in epoch milliseconds. The small data times given to wind, water and
// ground are a separate scale on which just the differences matter.
constexpr double T0 = 1'700'000'000'000;

class LiveLearningTest : public ::testing::Test {
  protected:
    // The store and the speed choice are shared by the whole process, so both are reset before the
    // container is built.
    void SetUp() override {
        UlvarLocalStore::resetForTests();
        SpeedToUse::instance().resetForTests();
        // The lambda reads the flag at the time of the call, so a test can switch the demo on and
        // off while the container lives.
        pc_ = std::make_unique<PolarContainer>(SpeedToUse::instance(), [this] { return demo; });
        pc().addEventListener(PolarEvent::POLAR_EVENT, [this](Event& e) {
            const auto& pe = static_cast<PolarEvent&>(e);
            ASSERT_TRUE(pe.polarData.has_value());
            announced.push_back(*pe.polarData);
            // Listeners find the cloud already updated.
            const auto* layer = pc().dataContainer().getPolarDataWindLayerAtWind(
                static_cast<unsigned>(pe.polarData->windSpeed));
            // Speed and angle are cut to a cell as the cloud does it. With repeated equal samples
            // this turns true at the first accepted one and stays true.
            cloudHadSample.push_back(
                layer && layer->count(static_cast<int>(pe.polarData->windDir),
                                      static_cast<int>(pe.polarData->boatSpeed * 10)) > 0);
        });
        pc().addEventListener(PolarContainer::ENABLE_POLAR, [this](Event&) { ++enables; });
    }
    void TearDown() override {
        // The container goes first, because it was built on the SpeedToUse instance that is reset
        // next. It also has to go before the members: folders is declared after pc_ and would be
        // destroyed ahead of it.
        pc_.reset();
        SpeedToUse::instance().resetForTests();
        UlvarLocalStore::resetForTests();
    }

    PolarContainer& pc() { return *pc_; }

    // Each reading comes at the aggregate's data time the hub hands on with it.
    void wind(double dataTime, double tws, double twa) {
        trueWind.windSpeed->setValue(tws);
        trueWind.windDirection->setValue(twa);
        pc().addLiveData(RecordKey::truewindc, trueWind, dataTime);
    }
    void water(double dataTime, double stw) {
        vhw.waterSpeed->setValue(stw);
        pc().addLiveData(RecordKey::vhw, vhw, dataTime);
    }
    void ground(double dataTime, double sog) {
        position.sog->setValue(sog);
        pc().addLiveData(RecordKey::positionandspeed, position, dataTime);
    }

    // Whether the demo replay is the source, as the composition root tells it.
    bool demo = false;
    std::unique_ptr<PolarContainer> pc_;

    test::TempFolders folders;
    TrueWindC trueWind;
    Vhw vhw;
    PositionAndSpeed position;
    std::vector<PolarData> announced;
    std::vector<bool> cloudHadSample;
    int enables = 0;
};

}  // namespace

// Readings that arrive before the first time are dropped, not kept for later: the pending sample
// is blank after timestampChange.
TEST_F(LiveLearningTest, NothingIsLearnedBeforeTheFirstSentenceWithATime) {
    wind(1000, 12, 45);
    water(1200, 6);
    EXPECT_FALSE(pc().pendingSample().has_value());
    EXPECT_TRUE(announced.empty());
    pc().timestampChange(T0);
    ASSERT_TRUE(pc().pendingSample().has_value());
    EXPECT_EQ(*pc().pendingSample(), PolarData(T0));
}

TEST_F(LiveLearningTest, ReadingsPairWithinFiveSecondsOfDataTime) {
    pc().timestampChange(T0);
    wind(1000, 12.7, 44.5);
    pc().timestampChange(T0 + 1000);  // incomplete: nothing to commit
    water(6000, 6.2);                 // exactly 5,000 ms later
    ASSERT_EQ(announced.size(), 1u);
    // The sample carries the latest sentence time, T0 + 1000, although its wind came in under T0.
    // Wind speed is cut to whole knots, 12.7 to 12, while the angle keeps its fraction.
    EXPECT_EQ(announced[0], PolarData(T0 + 1000, 12, 6.2, 44.5));
    EXPECT_EQ(enables, 1);

    // 5,001 ms apart: the older wind goes, the newer boat speed starts the
    // next sample and pairs with the next wind.
    wind(10'000, 8, 90);
    water(15'001, 5.5);
    EXPECT_EQ(announced.size(), 1u);
    // -1 marks a value that hasn't been set yet.
    EXPECT_EQ(pc().pendingSample()->windSpeed, -1);
    EXPECT_EQ(pc().pendingSample()->boatSpeed, 5.5);
    // 999 ms after the boat speed that was kept, so the pair is complete.
    wind(16'000, 9.4, 100);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[1], PolarData(T0 + 1000, 9, 5.5, 100));

    // The other way round: the newer wind starts the next sample.
    water(17'000, 6);
    wind(22'001, 11.2, 130);
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_EQ(pc().pendingSample()->boatSpeed, -1);
    EXPECT_EQ(pc().pendingSample()->windSpeed, 11);
    water(22'100, 6.4);
    ASSERT_EQ(announced.size(), 3u);
    EXPECT_EQ(announced[2], PolarData(T0 + 1000, 11, 6.4, 130));

    // The latest reading of each kind counts.
    water(30'000, 4);
    EXPECT_EQ(announced.size(), 3u);
    water(30'500, 4.5);
    // Pairs with the 4.5 from 500 ms before; the 4 read at 30,000 was replaced.
    wind(31'000, 7, 120);
    ASSERT_EQ(announced.size(), 4u);
    EXPECT_EQ(announced[3].boatSpeed, 4.5);
}

TEST_F(LiveLearningTest, BoatSpeedFollowsTheSpeedChoice) {
    pc().timestampChange(T0);
    // Speed through water (the default): ground speed changes nothing.
    wind(1000, 10, 60);
    ground(1100, 7);
    EXPECT_TRUE(announced.empty());
    water(1200, 6);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].boatSpeed, 6);

    // From here on water speed is ignored and ground speed completes a sample, the reverse of the
    // first half.
    SpeedToUse::instance().setSelectedAndContainer(SpeedToUse::SOG);
    wind(2000, 10, 60);
    water(2100, 6.5);
    EXPECT_EQ(announced.size(), 1u);
    ground(2200, 7);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[1].boatSpeed, 7);
}

TEST_F(LiveLearningTest, ThirtyKnotsOfWindIsNotPassedOn) {
    pc().timestampChange(T0);
    wind(1000, 29.9, 50);
    water(1100, 8);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].windSpeed, 29);
    wind(2000, 30.0, 50);
    water(2100, 8);
    EXPECT_EQ(announced.size(), 1u);
    // The whole sample is thrown away, boat speed included, and a blank one with the current time
    // takes its place.
    EXPECT_EQ(*pc().pendingSample(), PolarData(T0));
    // The missing-value marker is far above it.
    wind(3000, 9999, 50);
    water(3100, 8);
    EXPECT_EQ(announced.size(), 1u);
    // Just the 29.9 knot sample reached the filter; the other two were stopped before it.
    EXPECT_EQ(pc().liveTable().wind3Avg().size(), 1u);
}

TEST_F(LiveLearningTest, AMissingReadingIsNoHalfOfASample) {
    pc().timestampChange(T0);
    wind(1000, 10, 60);
    water(1100, 9999);  // a VHW whose speed field was empty
    ground(1150, 9999);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(pc().pendingSample()->boatSpeed, -1);
    // The direction is missing here, so the 60 from the first wind reading stays and is used when
    // the boat speed arrives.
    wind(1200, 10, 9999);
    EXPECT_EQ(pc().pendingSample()->windDir, 60);
    water(1300, 6);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], PolarData(T0, 10, 6, 60));
}

TEST_F(LiveLearningTest, StableWindIsLearnedAfterFourWarmUpSamples) {
    pc().timestampChange(T0);
    // Rounds are a second apart with the boat speed 100 ms after the wind, well inside the pairing
    // limit, so each round commits one sample.
    for (int i = 0; i < 6; ++i) {
        wind(1000.0 * i, 10, 40);
        water(1000.0 * i + 100, 6.05);
    }
    ASSERT_EQ(announced.size(), 6u);
    // Every committed sample is announced; only the ones the filter accepts
    // reach the cloud.
    EXPECT_EQ(cloudHadSample, (std::vector<bool>{false, false, false, false, true, true}));
    // Six samples less four for warm-up leave two verdicts.
    EXPECT_EQ(pc().liveTable().numberOfFailFlags(), (std::deque<bool>{true, true}));
    EXPECT_EQ(pc().dataContainer().getPolarDataWindLayerAtWind(10)->count(40, 60), 2u);
}

TEST_F(LiveLearningTest, NoLearningWhileTheDemoRuns) {
    pc().timestampChange(T0);
    wind(1000, 10, 40);
    demo = true;
    pc().timestampChange(T0 + 1000);
    water(1100, 6);
    wind(1200, 10, 40);
    water(1300, 6);
    EXPECT_TRUE(announced.empty());
    // The demo also discards the sample begun with the wind reading at 1000.
    EXPECT_FALSE(pc().pendingSample().has_value());

    demo = false;
    // Ending the demo isn't enough: a new sample starts with the next sentence time, so this
    // reading is lost and another is needed below.
    water(2000, 6);
    EXPECT_FALSE(pc().pendingSample().has_value());
    pc().timestampChange(T0 + 2000);
    wind(2100, 10, 40);
    water(2200, 6);
    EXPECT_EQ(announced.size(), 1u);
}
