// The registry's timers on the manual clock: alert repeats, info reminders,
// the data-validity reports and the all-clear effect, and that they keep quiet
// while no data source runs.

#include "AlarmTestSupport.h"

#include "core/DerivedRecords.h"

namespace ulvar::test {
namespace {

// A connection alarm as the registry sees one: never valid, checked by the
// system timer.
class CountingConnectionAlarm final : public Alarm {
  public:
    using Alarm::Alarm;
    AlarmKind kind() const override { return AlarmKind::System; }
    bool isInAlert(double) const override { return false; }
    bool isInInfo(double) const override { return false; }
    bool isValidValue() override { return false; }
    void setActualValue(double) override {}
    AlarmElement toXML() const override { return AlarmElement(QStringLiteral("SystemAlarm")); }
    void checkAlert() override { ++checks; }
    int checks = 0;
};

class AlarmTimersTest : public AlarmTest {
  protected:
    AlarmTimersTest() {
        speech.startsAtOnce = true;
        beforeImport = [this](AlarmHandler& registry) {
            registry.addKind(QStringLiteral("SystemAlarm"),
                             [this](const AlarmElement& e, AlarmHandler& r) {
                                 auto a = std::make_unique<CountingConnectionAlarm>(r);
                                 a->setListenerKey(r.listenerKeys().find(ListenerKeys::CONNECTION));
                                 a->setTextLabel(e.child(QStringLiteral("textLabel")));
                                 a->setEnabled(e.isTrue(QStringLiteral("enabled")));
                                 connection = a.get();
                                 return std::unique_ptr<Alarm>(std::move(a));
                             });
        };
    }
    // The shipped file with the given alarms switched on (by default the two
    // depth alarms and the high wind alarm).
    void startWith(std::initializer_list<const char*> on = {"uuid3", "uuid4", "uuid5"}) {
        start();
        for (const char* uuid : on) byUuid(uuid).setEnabled(true);
        speech.take();
    }
    // Keeps the depth record fresh at `metres` while the clock runs on.
    void holdDepth(double metres, std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 10'000) {
            storeDepth(metres);
            clock.advance(std::min<std::int64_t>(10'000, ms - t));
        }
    }

    CountingConnectionAlarm* connection = nullptr;
};

TEST_F(AlarmTimersTest, AnAlertIsRepeatedOnceThreeSecondsHavePassedSinceItsMessageStarted) {
    startWith();
    setSourceRunning(true);
    storeDepth(10);  // at 1000 ms, in alert
    EXPECT_EQ(speech.take(), QStringList{"Shallow water:2"});
    clock.advance(3499);
    EXPECT_TRUE(speech.take().isEmpty()) << "3 s have not passed at the ticks up to 4000 ms";
    clock.advance(1);
    EXPECT_EQ(speech.take(), QStringList{"Shallow water:-1"});
    clock.advance(3000);
    EXPECT_TRUE(speech.take().isEmpty());
    clock.advance(500);
    EXPECT_EQ(speech.take(), QStringList{"Shallow water:-1"});
}

TEST_F(AlarmTimersTest, AnInfoReminderComesAfterFiveMinutesAndNotWhileAnAlertIsOn) {
    startWith({"uuid3"});
    setSourceRunning(true);
    holdDepth(30, 300'000);  // in info (39) from 1000 ms on
    EXPECT_EQ(speech.take(), QStringList{"Shallow water:2"});
    holdDepth(30, 10'000);
    EXPECT_EQ(speech.take(), QStringList{"Shallow water:-1"}) << "at the first tick after 301 s";
    holdDepth(30, 290'000);
    EXPECT_TRUE(speech.take().isEmpty());
    byUuid("uuid5").setEnabled(true);
    storeTrueWindSpeed(25);  // the high wind alarm goes into alert
    EXPECT_EQ(speech.take(), QStringList{"True wind speed high:1"});
    speech.startsAtOnce = false;  // its repeats start nothing, the depth keeps waiting
    holdDepth(30, 30'000);
    EXPECT_FALSE(speech.take().contains("Shallow water:-1"));
}

TEST_F(AlarmTimersTest, LostDataIsReportedAtMostThreeTimesASpellOncePerKey) {
    startWith();
    storeTrueWindSpeed(10);  // wind is there, depth never came
    clock.advance(60'000);
    EXPECT_TRUE(speech.take().isEmpty()) << "nothing while no source runs";
    setSourceRunning(true);
    // The low and high depth alarms share the depth key: one report a tick,
    // the low one's three first; the wind's record went stale at 61 s.
    QStringList expected;
    for (int i = 0; i < 3; ++i)
        expected << "Shallow water:-3"
                 << "True wind speed high:-3";
    for (int i = 0; i < 3; ++i) expected << "Deep water:-3";
    clock.advance(70'000);
    EXPECT_EQ(speech.take(), expected);
    // Valid again, then stale again: a new spell.
    storeDepth(30);
    EXPECT_TRUE(byUuid("uuid3").isValid());
    EXPECT_EQ(byUuid("uuid3").validSaidCounter(), 0u);
    speech.take();
    clock.advance(60'000);
    EXPECT_FALSE(byUuid("uuid3").isValid()) << "stale at the first check after 60 s";
    EXPECT_EQ(speech.take().count("Shallow water:-3"), 1);
}

TEST_F(AlarmTimersTest, AnAlertSilencesTheDataValidityReports) {
    startWith();
    setSourceRunning(true);
    storeTrueWindSpeed(25);
    EXPECT_EQ(speech.take(), QStringList{"True wind speed high:1"});
    speech.startsAtOnce = false;
    clock.advance(20'000);
    EXPECT_FALSE(speech.take().contains("Shallow water:-3"));
    EXPECT_EQ(byUuid("uuid3").validSaidCounter(), 0u) << "nothing counted either";
}

TEST_F(AlarmTimersTest, TheAllClearSoundsOnceWhenTheLastAlertEndsWhileASourceRuns) {
    startWith();
    setSourceRunning(true);
    storeDepth(10);
    storeTrueWindSpeed(25);
    storeDepth(20);
    EXPECT_TRUE(speech.effects.isEmpty()) << "the wind alert is still on";
    storeTrueWindSpeed(12);
    EXPECT_EQ(speech.effects, QStringList{"disalert"});
    storeTrueWindSpeed(11);
    EXPECT_EQ(speech.effects, QStringList{"disalert"});
    // Without a source an alert ends silently.
    storeDepth(10);
    setSourceRunning(false);
    storeDepth(20);
    EXPECT_EQ(speech.effects, QStringList{"disalert"});
    EXPECT_TRUE(alarms().alertsContainer().isEmpty());
}

TEST_F(AlarmTimersTest, NothingIsQueuedWithoutASourceButTheConnectionIsStillChecked) {
    start(definitions(limitAlarm("d", "waterdepth_waterDepthWithOffset", "low", 15, 20, "Shallow") +
                      limitAlarm("s", "vhw_waterSpeed", "low", 1, 2, "Slow") +
                      "<SystemAlarm><uuid>c</uuid><listenerKey>connection_con_sys</listenerKey>"
                      "<textLabel>Connection lost</textLabel><enabled>true</enabled>"
                      "</SystemAlarm>\n"));
    ASSERT_NE(connection, nullptr);
    storeDepth(5);
    speech.take();
    speech.startsAtOnce = false;
    clock.advance(120'000);
    EXPECT_TRUE(speech.take().isEmpty()) << "no repeat, no report";
    EXPECT_EQ(connection->checks, 24);
    // With a source, lost data is reported, but not for the connection
    // alarm, which is never valid and watches no record.
    storeDepth(25);
    setSourceRunning(true);
    clock.advance(30'000);
    const QStringList offers = speech.take();
    EXPECT_EQ(offers.count("Slow:-3"), 3);
    EXPECT_FALSE(offers.contains("Connection lost:-3"));
    EXPECT_EQ(connection->checks, 30);
}

}  // namespace
}  // namespace ulvar::test
