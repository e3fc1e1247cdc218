// The alarms in the app's own wiring: the composition root's registry, fed by
// the hub during a replay of the demo log on the manual clock, goes into
// alert and out again exactly where the demo's depth and true wind speed
// cross the shipped limits, and a unit change keeps the saved limits and the
// saved unit choice in step.

#include "FreshProcess.h"
#include "ais/AisContainer.h"
#include "ais/AisInterpreter.h"
#include "alarms/AlarmHandler.h"
#include "alarms/AlarmNumbers.h"
#include "alarms/AlarmSpeech.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "nmea/NmeaPacketer.h"
#include "startup/AppRoot.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace ulvar::test {
namespace {

struct RecordingSpeech final : IAlarmSpeech {
    void addText(Alarm& alarm, int severity) override {
        offers << alarm.textLabel() + u':' + QString::number(severity);
    }
    void playEffect(const QString& key) override { effects << key; }
    QStringList offers, effects;
};

// One alarm's alert state against the reading that should decide it.
struct Watch {
    Alarm* alarm;
    std::optional<FieldRef> field;
    bool low;
    bool wasInAlert = false;
    int entries = 0, exits = 0;
};

class AlarmWiring : public ::testing::Test {
  protected:
    Alarm* byUuid(const QString& uuid) {
        AlarmHandler& alarms = root->alarms();
        for (const QString& id : alarms.orderedAlarms())
            if (alarms.alarm(id)->xmlID() == uuid) return alarms.alarm(id);
        return nullptr;
    }

    TempFolders folders;
    ManualClock clock{1000};
    FreshProcess fresh;
    std::unique_ptr<AppRoot> root;
    RecordingSpeech speech;
};

TEST_F(AlarmWiring, ShallowWaterAndTrueWindSpeedFollowTheDemoAcrossTheirLimits) {
    root = std::make_unique<AppRoot>(AppRoot::Options{true, &clock});
    AlarmHandler& alarms = root->alarms();
    ASSERT_GT(alarms.alarmsSize(), 0) << "the shipped definitions were read";
    EXPECT_FALSE(root->missingServices().contains("SpeechHandler"));
    EXPECT_FALSE(root->missingServices().contains("SoundHandler"));
    alarms.installSpeech(speech);

    Watch shallow{byUuid("uuid3"),
                  LiveData::field(RecordKey::waterdepth, QStringLiteral("waterDepthWithOffset")),
                  true};
    Watch wind{byUuid("uuid5"),
               LiveData::field(RecordKey::windsmoothtrue, QStringLiteral("windSpeedExpAvg")),
               false};
    for (Watch* w : {&shallow, &wind}) {
        ASSERT_NE(w->alarm, nullptr);
        ASSERT_TRUE(w->field);
        w->alarm->setEnabled(true);
    }
    EXPECT_EQ(shallow.alarm->actualAlertLimit(), 15);
    EXPECT_EQ(wind.alarm->actualAlertLimit(), 16);

    const LiveData& live = root->data().liveData();
    const qsizetype lines = root->data().link().demo().lines().size();
    const qsizetype ticks =
        (lines + DemoConnection::SEQUENCE_LENGTH - 1) / DemoConnection::SEQUENCE_LENGTH;
    for (qsizetype i = 0; i < ticks; ++i) {
        clock.advance(DemoConnection::TICK_MS);
        for (Watch* w : {&shallow, &wind}) {
            const auto reading = live.reading(*w->field);
            if (!reading) continue;
            // The alarm keeps the value to one decimal.
            const double v = roundToDecimals(*reading, 1);
            const double limit = w->alarm->actualAlertLimit();
            const bool expected = w->low ? v <= limit : v >= limit;
            const bool inAlert = alarms.alertsContainer().contains(w->alarm->toString());
            ASSERT_EQ(inAlert, expected)
                << w->alarm->textLabel().toStdString() << " at " << v << " after tick " << i;
            if (inAlert && !w->wasInAlert) ++w->entries;
            if (!inAlert && w->wasInAlert) ++w->exits;
            w->wasInAlert = inAlert;
        }
    }
    // The demo starts in 13.6 m of water and reaches 15.4 m; the true wind
    // rises from 12 to 18.5 knots and falls back.
    for (Watch* w : {&shallow, &wind}) {
        EXPECT_GE(w->entries, 1) << w->alarm->textLabel().toStdString();
        EXPECT_GE(w->exits, 1) << w->alarm->textLabel().toStdString();
    }
    EXPECT_TRUE(speech.offers.contains("Shallow water:2"));
    EXPECT_TRUE(speech.offers.contains("True wind speed high:1"));
    EXPECT_TRUE(speech.effects.contains("disalert"));
}

// The AIS alarm hears the AIS store, with "no target" apart from a collision
// course, and the connection alarm the source connection, the demo included.
TEST_F(AlarmWiring, TheSpecialAlarmsHearTheAisStoreAndTheSourceConnection) {
    root = std::make_unique<AppRoot>(AppRoot::Options{false, &clock});
    AlarmHandler& alarms = root->alarms();
    alarms.installSpeech(speech);
    Alarm* ais = byUuid("uuid19");
    Alarm* connection = byUuid("uuid22");
    ASSERT_NE(ais, nullptr);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(ais->kind(), AlarmKind::Ais);
    EXPECT_EQ(connection->kind(), AlarmKind::System);
    ais->setEnabled(true);
    connection->setEnabled(true);

    AisContainer& store = AisContainer::instance();
    store.setMinCpa(0);
    store.dispatchEventWith(AisContainer::MIN_CPA_CHANGED);
    EXPECT_EQ(ais->actualValue(), 0);
    EXPECT_TRUE(alarms.alertsContainer().contains(ais->toString()));
    store.setMinCpa(AisContainer::NO_CPA);
    store.dispatchEventWith(AisContainer::MIN_CPA_CHANGED);
    EXPECT_FALSE(alarms.alertsContainer().contains(ais->toString()));

    clock.advance(20'000);
    EXPECT_TRUE(speech.offers.contains("Connection lost:0"));
    root->data().link().connectDemo();
    speech.offers.clear();
    clock.advance(60'000);
    EXPECT_FALSE(speech.offers.contains("Connection lost:0"));
}

// A unit change leaves the saved limits and the saved unit choice in step.
TEST_F(AlarmWiring, AUnitChangeKeepsTheSavedLimitsAndTheUnitChoiceTogether) {
    root = std::make_unique<AppRoot>(AppRoot::Options{false, &clock});
    UnitHandler::instance().setDepth(Depth::FEET);
    QFile saved(AppPaths::storageFile(AlarmHandler::FILE_NAME));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("<initAlertLimit>49</initAlertLimit>"));
    UnitHandler::instance().resetForTests();
    UnitHandler::instance().loadUnits();
    EXPECT_EQ(UnitHandler::instance().depth(), Depth::FEET);
}

}  // namespace
}  // namespace ulvar::test
