// The spoken messages and the speech queue on the manual clock, with a sound
// system whose clip completions the test fires: the number words, what a
// message is made of, which message is heard when, and the data chime.

#include "AlarmTestSupport.h"
#include "FakeAudio.h"

#include "alarms/SoundHandler.h"
#include "alarms/SoundTables.h"
#include "alarms/SpecialAlarms.h"
#include "alarms/Speech.h"
#include "alarms/SpeechHandler.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitHandler.h"

namespace ulvar::test {
namespace {

using Keys = QStringList;

// ---------------------------------------------------------------- number words

struct NumberCase {
    double value;
    // Empty when the number has no spoken form.
    Keys keys;
};

// Hundreds, tens and units are said by separate clips, so 255 becomes 200, 50, 5. Decimals are
// read as a number too: 7.25 ends in 20, 5. The product 0.1 * 3 is slightly more than 0.3 in
// binary and must still give a single 3, and -0.0 must not bring a minus.
TEST(SpeechNumbers, EveryNumberFormBecomesItsClipKeysInHearingOrder) {
    const NumberCase cases[] = {
        {7, {"7"}},
        {12.5, {"12", "point", "5"}},
        {0.3, {"0", "point", "3"}},
        {-5, {"minus", "5"}},
        {-12.5, {"minus", "12", "point", "5"}},
        {-0.5, {"minus", "0", "point", "5"}},
        {25, {"20", "5"}},
        {250, {"200", "50"}},
        {255, {"200", "50", "5"}},
        {205, {"200", "5"}},
        {110, {"100", "10"}},
        {100, {"100"}},
        {100.5, {"100", "point", "5"}},
        {7.25, {"7", "point", "20", "5"}},
        {0.05, {"0", "point", "5"}},
        {0.1 * 3, {"0", "point", "3"}},
        {1000, {}},
        {-123, {}},
        {1000.5, {"point", "5"}},
        {-0.0, {"0"}},
        {20, {"20"}},
        {99.99, {"90", "9", "point", "90", "9"}},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(Speech::numberWords(c.value), c.keys) << c.value;
        // Guards the link between two tables: a word that numberWords() can produce but assetOf()
        // does not know would leave a gap in the spoken number.
        for (const QString& key : c.keys)
            EXPECT_TRUE(SpeechContainer::assetOf(key)) << key.toStdString() << " has a clip";
    }
}

TEST(SpeechTables, SixtyNineClipsAndFiveEffectsWithUniqueNames) {
    const QStringList speech = SpeechContainer::allAssets();
    const QStringList fx = FxContainer::allAssets();
    EXPECT_EQ(speech.size(), 69);
    EXPECT_EQ(fx.size(), 5);
    // Merging both lists and dropping duplicates shows a repeat within one list as well as one
    // across the two. The tests tell clips apart by these names, so a shared name would make their
    // expectations ambiguous.
    QStringList all = speech + fx;
    all.removeDuplicates();
    EXPECT_EQ(all.size(), speech.size() + fx.size()) << "base names are unique across folders";
    // The lookup key carries no underscores while the clip name does, so the two cannot be used in
    // place of each other.
    EXPECT_EQ(SpeechContainer::assetOf("waterdepthis"), "water_depth_is_");
    EXPECT_EQ(SpeechContainer::assetOf("AISVesselwillbein"), "AIS_Vessel_will_be_in");
    EXPECT_EQ(SpeechContainer::assetOf("notvalid"), "not_valid");
    EXPECT_FALSE(SpeechContainer::assetOf(""));
    EXPECT_EQ(FxContainer::assetOf("reinfofx"), "alert1");
    EXPECT_FALSE(FxContainer::assetOf("s_bainer2")) << "the chime is no effect of a message";
}

// ---------------------------------------------------------------- messages

struct DownLink final : IConnectionState {
    bool linkUp() const override { return up; }
    bool demoRunning() const override { return demo; }
    // Both start false, so the connection alarm has a lost link to speak about.
    bool up = false, demo = false;
};

// Needed only to register the special kinds, as this fixture defines no AisAlarm. It never has a
// target, and it drops the callback because its value cannot change.
struct NoCpa final : ICpaSource {
    std::optional<double> minCpa() const override { return std::nullopt; }
    Subscription onMinCpaChanged(std::function<void()>) override { return {}; }
};

// Builds the definition with limitAlarm() and then swaps the severity in its text. The replacement
// matches the exact warning element; if limitAlarm() wrote it differently, the severity would
// silently stay as it was.
QString limit(const QString& uuid, const QString& key, const QString& type, double alert,
              double info, const QString& label, const QString& severity) {
    QString e = limitAlarm(uuid, key, type, alert, info, label);
    return e.replace("<severity>warning</severity>", "<severity>" + severity + "</severity>");
}

// Fixture for messages made by the real SpeechHandler. Tests either call speakThroughQueue() and
// store values, so the alarms offer messages themselves, or call addText() directly to choose the
// alarm and severity.
class SpeechQueue : public AlarmTest {
  protected:
    SpeechQueue() {
        beforeImport = [this](AlarmHandler& r) {
            addSpecialAlarmKinds(r, {cpa, link, UnitHandler::instance()});
        };
        // The severities differ so that each priority of the queue has an alarm. For the low
        // alarms the info limit lies above the alert limit, for the high ones below: a boat speed
        // of 8.5 is in the info zone, one of 12 in alert.
        start(definitions(
            limit("shallow", "waterdepth_waterDepthWithOffset", "low", 10, 12, "Shallow",
                  "critical") +
            limit("windy", "windsmoothtrue_windSpeedExpAvg", "high", 20, 15, "Windy", "warning") +
            limit("cold", "mtw_temperature", "low", 2, 5, "Cold", "info") +
            limit("fast", "vhw_waterSpeed", "high", 10, 8, "Fast", "info") +
            "<SystemAlarm><uuid>con</uuid><listenerKey>connection_con_sys</listenerKey>"
            "<type>connection</type><textLabel>Connection lost</textLabel>"
            "<sliderStep>1</sliderStep><enabled>true</enabled><threshold>10000</threshold>"
            "</SystemAlarm>\n"));
        // Not installed yet, so messages the alarms offer on their own do not mix with those a
        // test adds by hand.
        queue = std::make_unique<SpeechHandler>(alarms(), player);
        // Long after any clip of the start.
        clock.advance(60'000);
    }
    // The registry must let go of the queue before it is destroyed.
    ~SpeechQueue() override {
        alarms().installSpeech(speech);
        queue.reset();
    }
    // From now on the alarms speak through the queue.
    void speakThroughQueue() { alarms().installSpeech(*queue); }
    void storeSpeed(double knots) {
        auto r = std::make_shared<Vhw>();
        r->waterSpeed->setValue(knots);
        store(RecordKey::vhw, r);
    }
    // The clips heard from `mark` on, with every clip played out.
    QStringList heardFrom(size_t mark) {
        // Each clip starts when the one before completes, so the names are complete only after
        // playing out.
        player.playOut();
        return player.namesFrom(mark);
    }

    NoCpa cpa;
    DownLink link;
    FakeAudioPlayer player;
    std::unique_ptr<SpeechHandler> queue;
};

TEST_F(SpeechQueue, AFallingDepthInAlertIsSaidRoundedUpToItsStep) {
    Alarm& shallow = byUuid("shallow");
    speakThroughQueue();
    storeDepth(9);
    player.playOut();
    // Moves past the two seconds in which the same alarm would stay silent.
    clock.advance(3000);
    const size_t mark = player.plays.size();
    storeDepth(7.3);
    // 7.3 is said as 7.5. The lead text is there although the last message was only 3 s ago; the
    // short form is for info messages.
    EXPECT_EQ(heardFrom(mark), (Keys{"alert1", "water_depth_is_", "7", "point", "5", "meter"}));
    // The rounded value is remembered, not the measured 7.3.
    EXPECT_EQ(shallow.lastSaidValue(), 7.5);
    EXPECT_FALSE(queue->nowPlaying());
}

TEST_F(SpeechQueue, ADataValidityReportSaysTheLeadTextAndNotValid) {
    Alarm& shallow = byUuid("shallow");
    queue->addText(shallow, SpeechSeverity::NODATA);
    // A validity report has no effect clip in front and says no value.
    EXPECT_EQ(heardFrom(0), (Keys{"water_depth_is_", "not_valid"}));
}

TEST_F(SpeechQueue, TheConnectionAlarmSaysNoConnectionAfterTheAlertEffect) {
    auto& con = dynamic_cast<SystemAlarm&>(byUuid("con"));
    queue->addText(con, SpeechSeverity::INFO);
    EXPECT_EQ(heardFrom(0), (Keys{"alert1", "no_connection"}));
    // The clock starts at 1 s and the fixture moves it on by 60 s.
    EXPECT_EQ(con.lastSaidTime(), 61'000);
}

TEST_F(SpeechQueue, AnInfoMessageSoonAfterTheSameAlarmsLastOneHasNoLeadText) {
    speakThroughQueue();
    storeSpeed(8.5);
    EXPECT_EQ(heardFrom(0), (Keys{"pinngg", "boat_speed_is_", "8", "point", "5", "knots"}));
    // 3 s lies between the two limits: past the 2 s in which the alarm says nothing, within the 10
    // s in which the lead text is left out.
    clock.advance(3000);
    size_t mark = player.plays.size();
    storeSpeed(9.5);
    EXPECT_EQ(heardFrom(mark), (Keys{"pinngg", "9", "point", "5", "knots"}));
    // Past 10 s the lead text comes back.
    clock.advance(10'001);
    mark = player.plays.size();
    storeSpeed(8.5);
    EXPECT_EQ(heardFrom(mark), (Keys{"pinngg", "boat_speed_is_", "8", "point", "5", "knots"}));
}

TEST_F(SpeechQueue, AMessageWithinTwoSecondsOfTheAlarmsLastClipSaysNothing) {
    speakThroughQueue();
    storeSpeed(8.5);
    player.playOut();
    clock.advance(1500);
    const size_t mark = player.plays.size();
    storeSpeed(9.5);
    EXPECT_EQ(heardFrom(mark), Keys{});
    // The message is dropped and not held back: nothing plays and nothing waits to be said later.
    EXPECT_FALSE(queue->nowPlaying());
    EXPECT_FALSE(queue->hasSpeech());
}

TEST_F(SpeechQueue, ARepeatSaysTheCurrentValueAndKeepsTheLastSaidValue) {
    Alarm& fast = byUuid("fast");
    // The queue is not installed here, so this value plays nothing and the repeat below is the
    // only message heard.
    storeSpeed(12.34);
    queue->addText(fast, SpeechSeverity::REINFO);
    // A repeat gives the value to one decimal, 12.34 as 12.3, instead of rounding it to a step,
    // and uses the alert1 effect where a first info message has pinngg.
    EXPECT_EQ(heardFrom(0), (Keys{"alert1", "boat_speed_is_", "12", "point", "3", "knots"}));
    ASSERT_EQ(fast.lastSaidValue(), 0) << "a repeat leaves the last said value";
}

TEST_F(SpeechQueue, AMissingClipLeavesAGapAndAMessageWithoutClipsFreesTheQueue) {
    Alarm& shallow = byUuid("shallow");
    // The player now has no such clip, so the second half of the message is skipped and the first
    // still plays.
    player.missing << "not_valid";
    queue->addText(shallow, SpeechSeverity::NODATA);
    EXPECT_EQ(heardFrom(0), Keys{"water_depth_is_"});
    clock.advance(3000);
    player.missing << "water_depth_is_";
    const size_t mark = player.plays.size();
    queue->addText(shallow, SpeechSeverity::NODATA);
    // With both clips gone, no completion will ever arrive to move the queue on, so the queue has
    // to free itself at once. Otherwise each later message would wait behind an empty one.
    EXPECT_EQ(heardFrom(mark), Keys{});
    EXPECT_FALSE(queue->nowPlaying());
}

// ---------------------------------------------------------------- the queue

class QueueOrder : public SpeechQueue {
  protected:
    // Every alarm in alert, none said yet (the registry's own speech hears
    // the offers of the values).
    QueueOrder() {
        // These values lie beyond the alert limits: 8 under 10, 25 over 20, 1 under 2 and 12 over
        // 10. The queue is not installed, so nothing plays yet and each test decides the order of
        // the offers.
        storeDepth(8);
        storeTrueWindSpeed(25);
        storeWaterTemperature(1);
        storeSpeed(12);
        speech.take();
    }
};

TEST_F(QueueOrder, ACriticalMessageCutsOffAWarningAndStartsAtOnce) {
    queue->addText(byUuid("windy"), SpeechSeverity::WARNING);
    ASSERT_EQ(player.playing(), Keys{"alert1"});
    queue->addText(byUuid("shallow"), SpeechSeverity::CRITICAL);
    EXPECT_EQ(player.stops, 1);
    EXPECT_EQ(player.playing(), Keys{"alert1"});
    // The effect of the critical message has already started, so the mark steps back by one to
    // include it.
    const size_t mark = player.plays.size() - 1;
    EXPECT_EQ(heardFrom(mark), (Keys{"alert1", "water_depth_is_", "8", "meter"}));
    // The warning got no further than its effect clip, so its lead text must not turn up at all.
    EXPECT_EQ(player.names().count("wind_speed_is_"), 0) << "the cut-off message never resumes";
}

TEST_F(QueueOrder, ACriticalMessageWaitsBehindAnotherAndASecondOfItsAlarmIsDropped) {
    Alarm& shallow = byUuid("shallow");
    queue->addText(shallow, SpeechSeverity::CRITICAL);
    // The first one plays; the same alarm offered again waits, a third is dropped.
    Alarm& windy = byUuid("windy");
    // Raised to critical so that its messages compete with the depth alarm's on equal terms.
    windy.setAlarmSeverity(Alarm::SEVERITY_CRITICAL);
    queue->addText(windy, SpeechSeverity::CRITICAL);
    // The first offer for this alarm already waits, so this one is dropped. The depth message goes
    // on playing, as one critical message does not cut off another.
    queue->addText(windy, SpeechSeverity::CRITICAL);
    EXPECT_EQ(player.stops, 0);
    EXPECT_EQ(queue->criticalSpeeches().size(), 1u);
    const QStringList heard = heardFrom(0);
    // One effect for each message heard; a kept duplicate would make it three.
    EXPECT_EQ(heard.count("alert1"), 2) << heard.join(' ').toStdString();
    EXPECT_EQ(heard.indexOf("water_depth_is_"), 1);
    // The depth message fills places 0 to 3 (effect, lead text, 8, meter) and the wind effect is
    // at 4, so the wind lead text comes at 5.
    EXPECT_EQ(heard.indexOf("wind_speed_is_"), 5);
}

TEST_F(QueueOrder, AWarningGoesBeforeTheInfoMessagesThatWait) {
    queue->addText(byUuid("cold"), SpeechSeverity::INFO);  // plays
    queue->addText(byUuid("fast"), SpeechSeverity::INFO);
    queue->addText(byUuid("shallow"), SpeechSeverity::INFO);
    // Offered last, yet heard second: it passes both waiting info messages but does not cut off
    // the one that plays. The info messages keep the order in which they were offered.
    queue->addText(byUuid("windy"), SpeechSeverity::WARNING);
    const QStringList heard = heardFrom(0);
    const auto at = [&heard](const char* lead) { return heard.indexOf(lead); };
    EXPECT_LT(at("water_temperature_is_"), at("wind_speed_is_"));
    EXPECT_LT(at("wind_speed_is_"), at("boat_speed_is_"));
    EXPECT_LT(at("boat_speed_is_"), at("water_depth_is_"));
}

TEST_F(QueueOrder, WhileAnAlertIsActiveADuplicateAndAnInfoOnlyAlarmAreDropped) {
    queue->addText(byUuid("cold"), SpeechSeverity::INFO);  // plays
    queue->addText(byUuid("fast"), SpeechSeverity::INFO);
    queue->addText(byUuid("fast"), SpeechSeverity::INFO);
    EXPECT_EQ(queue->speeches().size(), 1u) << "the second of one alarm is dropped";
    // An alarm only in its info zone keeps quiet while another is in alert.
    storeSpeed(9);
    // 9 lies between the info limit of 8 and the alert limit of 10, while the other three alarms
    // stay in alert.
    ASSERT_TRUE(byUuid("fast").isInInfo());
    ASSERT_FALSE(byUuid("fast").isInAlert());
    Alarm& windy = byUuid("windy");
    queue->addText(windy, SpeechSeverity::REINFO);
    queue->addText(windy, SpeechSeverity::REINFO);
    // The boat speed message from before and one wind message; the second repeat is dropped like
    // any other duplicate.
    EXPECT_EQ(queue->speeches().size(), 2u);
    queue->addText(byUuid("fast"), SpeechSeverity::INFO);
    EXPECT_EQ(queue->speeches().size(), 2u);
}

TEST_F(QueueOrder, ACriticalMessageNoLongerWorthSayingGoesToTheBackLikeAnInfo) {
    Alarm& shallow = byUuid("shallow");
    shallow.setLastSaidValue(8);                           // nothing new to say
    queue->addText(byUuid("cold"), SpeechSeverity::INFO);  // plays
    // The depth is still 8, the value last said, so the critical severity gives no priority here:
    // the message does not stop the one playing and joins the ordinary list.
    queue->addText(shallow, SpeechSeverity::CRITICAL);
    queue->addText(byUuid("windy"), SpeechSeverity::WARNING);
    EXPECT_EQ(player.stops, 0);
    EXPECT_TRUE(queue->criticalSpeeches().empty());
    ASSERT_EQ(queue->speeches().size(), 2u);
    // Compares addresses, so it must be the same alarm object. The warning offered later has gone
    // in front of it.
    EXPECT_EQ(&queue->speeches().back()->alarm(), &shallow);
}

TEST_F(QueueOrder, AClipThatNeverCompletesIsCutOffByTheWatchdogWithoutAnotherOffer) {
    queue->addText(byUuid("cold"), SpeechSeverity::INFO);
    queue->addText(byUuid("fast"), SpeechSeverity::INFO);
    // Copied, because plays grows as more clips start and a reference into it could become
    // invalid.
    const auto stuck = player.plays.front();
    // One millisecond short of the limit, so the next step pins the exact moment of the cut.
    clock.advance(SpeechHandler::WATCHDOG_MS - 1);
    EXPECT_EQ(player.stops, 0);
    clock.advance(1);
    EXPECT_EQ(player.stops, 1);
    // The next message started on its own.
    EXPECT_EQ(player.playing(), Keys{"alert1"});
    // No further addText() was needed: the watchdog itself starts the waiting message.
    EXPECT_EQ(&queue->current()->alarm(), &byUuid("fast"));
    // A completion of the cut-off clip that still came would not move the new
    // message on.
    const size_t before = player.plays.size();
    // A late completion must be matched to its own clip; taken for the current one, it would cut
    // the new message's effect short.
    stuck.done();
    EXPECT_EQ(player.plays.size(), before);
    // The mark steps back by one to include the effect that was already playing.
    EXPECT_EQ(heardFrom(before - 1), (Keys{"alert1", "boat_speed_is_", "12", "knots"}));
}

TEST_F(QueueOrder, ACriticalMessageIsNotBlockedByAStuckClipEither) {
    Alarm& shallow = byUuid("shallow");
    queue->addText(shallow, SpeechSeverity::CRITICAL);
    shallow.setLastSaidValue(0);
    Alarm& windy = byUuid("windy");
    windy.setAlarmSeverity(Alarm::SEVERITY_CRITICAL);
    // Waits, because a critical message does not cut off another critical one; only the watchdog
    // can free the queue here.
    queue->addText(windy, SpeechSeverity::CRITICAL);
    clock.advance(SpeechHandler::WATCHDOG_MS);
    EXPECT_EQ(&queue->current()->alarm(), &windy);
    EXPECT_TRUE(queue->nowPlaying());
}

// ---------------------------------------------------------------- data chime

class DataChimeTest : public SpeechQueue {
  protected:
    DataChimeTest() : chime(player, *queue, alarms()) {}
    // Counts each chime started since the beginning of the test, whether completed, cut off or
    // still playing.
    int chimes() const { return static_cast<int>(player.names().count(FxContainer::DATA_CHIME)); }
    SoundHandler chime;
};

TEST_F(DataChimeTest, OffByDefaultAndOnlyAfterTheStoredChoice) {
    chime.playSound();
    EXPECT_EQ(chimes(), 0);
    chime.setEnable(true);
    chime.save();
    // A second handler on the same player and queue, so the choice can reach it only through the
    // store.
    SoundHandler again(player, *queue, alarms());
    again.load();
    EXPECT_TRUE(again.enable());
    // The choice is stored as a single byte of value 1.
    EXPECT_EQ(UlvarLocalStore::getItem(SoundHandler::STORE_KEY), QByteArray(1, '\1'));
    again.playSound();
    EXPECT_EQ(chimes(), 1);
}

TEST_F(DataChimeTest, NeverStacksNorSoundsOverSpeechOrAnAlert) {
    chime.setEnable(true);
    chime.playSound();
    chime.playSound();
    EXPECT_EQ(chimes(), 1) << "no second chime while one plays";
    player.completeNext();
    chime.playSound();
    EXPECT_EQ(chimes(), 2);
    // A chime cut off by stop-all does not hold the next one back.
    player.stopAll();
    chime.playSound();
    EXPECT_EQ(chimes(), 3);
    player.completeNext();

    // A message playing, then one waiting.
    queue->addText(byUuid("shallow"), SpeechSeverity::NODATA);
    queue->addText(byUuid("cold"), SpeechSeverity::NODATA);
    chime.playSound();
    EXPECT_EQ(chimes(), 3);
    // The first message has two clips, lead text and not_valid. Completing both starts the second
    // message and leaves none waiting.
    player.completeNext();
    player.completeNext();
    // hasSpeech() covers the waiting messages only, so from here the one that plays is the sole
    // reason for the chime to hold back.
    ASSERT_FALSE(queue->hasSpeech());
    ASSERT_TRUE(queue->nowPlaying());
    chime.playSound();
    EXPECT_EQ(chimes(), 3);
    player.playOut();

    // An alert.
    byUuid("shallow").setEnabled(true);
    // 5 is below the alert limit of 10. The queue is not installed, so the alert itself is silent,
    // and after playing out only the active alert can keep the chime from sounding.
    storeDepth(5);
    player.playOut();
    ASSERT_TRUE(alarms().hasAlert());
    chime.playSound();
    EXPECT_EQ(chimes(), 3);
}

}  // namespace
}  // namespace ulvar::test
