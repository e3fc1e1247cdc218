// The composition root's wiring of the data side: what it names when a
// service of the layers above is missing, and the few choices it makes for
// the parts (the demo state for the polar learning, the save-log setting, the
// min/max tracker's place, the performance calculator's place).

#include "FreshProcess.h"
#include "ais/AisContainer.h"
#include "ais/AisInterpreter.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitKinds.h"
#include "nmea/NmeaPacketer.h"
#include "startup/AppRoot.h"
#include "support/HubFakes.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace ulvar::test {
namespace {

class DataSideTest : public ::testing::Test {
  protected:
    DataSide& start(bool demo = false) {
        root = std::make_unique<AppRoot>(AppRoot::Options{demo, &clock});
        return root->data();
    }
    void feed(const QString& body) {
        root->data().link().handleSocketData((nmeaLine(body) + "\r\n").toLatin1());
    }

    TempFolders folders;
    ManualClock clock{1000};
    QStringList logged;
    FreshProcess fresh{[this](const QString& line) { logged << line; }};
    std::unique_ptr<AppRoot> root;
};

TEST_F(DataSideTest, StartUpNamesEveryServiceOfTheLayersAboveThatIsMissing) {
    DataSide& data = start();
    const QStringList all{"NotificationHandler", "SaveHandler", "ConnectionSettings"};
    EXPECT_EQ(root->missingServices(), all);
    for (const QString& name : all)
        EXPECT_EQ(logged.filter(QStringLiteral("[ERROR]")).filter("not installed: " + name).size(),
                  1)
            << name.toStdString();
    // The root puts the cloud client in as the log's upload.
    EXPECT_TRUE(logged.filter("CloudHandler").isEmpty());

    // Once installed, a service is called and no longer named.
    Journal journal;
    FakeAlarms alarms(journal);
    FakeChime chime;
    data.installAlarms(&alarms);
    data.installDataChime(&chime);
    EXPECT_EQ(data.missingServices(),
              (QStringList{"NotificationHandler", "SaveHandler", "ConnectionSettings"}));
    feed(QStringLiteral("IIMTW,+14.5,C"));
    EXPECT_EQ(journal.take(), QStringList{"alarm:mtw"});
    EXPECT_EQ(chime.requests, 1);
}

TEST_F(DataSideTest, TheMinMaxTrackerHasTheFirstPlaceAndThePerformanceCalculatorComesLast) {
    DataSide& data = start();
    EXPECT_EQ(data.hub().listener(ParserNotifier::ListenerSlot::MinMaxHandler), &data.minMax());
    EXPECT_EQ(data.hub().listener(ParserNotifier::ListenerSlot::MessagesHandler), nullptr);
    EXPECT_EQ(data.hub().listener(ParserNotifier::ListenerSlot::InstrumentHandler), nullptr);
    for (RecordKey key : {RecordKey::truewindc, RecordKey::vhw, RecordKey::positionandspeed})
        EXPECT_EQ(data.engine().calculatorsOf(key).back()->dataKey(), "performance");
    EXPECT_EQ(data.engine().calculators().size(), 17u);
    EXPECT_TRUE(data.polar().polarTableFromFile().hasPolarForWind(10)) << "the default polar";
}

// The polar learning is told by the root whether the demo is the source:
// nothing of the demo is learned, a live source is.
TEST_F(DataSideTest, ThePolarLearnsFromALiveSourceButNotFromTheDemo) {
    DataSide& data = start(true);
    clock.advance(30'000);
    EXPECT_FALSE(data.polar().pendingSample()) << "no sample while the demo runs";
    data.link().stopDemoConnect();
    feed(QStringLiteral("GPRMC,101530.00,A,5427.0000,N,01015.0000,E,5.0,198.0,,,,A"));
    EXPECT_TRUE(data.polar().pendingSample()) << "a time-bearing sentence starts learning";
}

// The save-log setting is the one the store keeps under "saveLogFileEnabled":
// saving on at start leaves the run mark, and the log follows a later change.
TEST_F(DataSideTest, TheNmeaLogFollowsTheStoredSaveLogSetting) {
    UlvarLocalStore::setItem(QStringLiteral("saveLogFileEnabled"),
                             UlvarLocalStore::fromBoolean(true));
    DataSide& data = start();
    EXPECT_TRUE(data.saveLogSetting().enabled());
    QFile log(folders.storage() + QStringLiteral("/ulvar_nmea.nmea"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), "-----------------" + QByteArray::number(clock.epochMs()));
    data.saveLogSetting().setEnabled(false);
    EXPECT_FALSE(UlvarLocalStore::getBoolean(QStringLiteral("saveLogFileEnabled")));
}

}  // namespace
}  // namespace ulvar::test
