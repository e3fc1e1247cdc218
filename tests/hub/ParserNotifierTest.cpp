/*
 * Checks how the hub takes in records and whom it tells. A parsed pair is stored and stamped, run
 * through the engine for derived records, and announced to the listeners in a fixed order: minmax,
 * messages, instruments. A timer later reports records that have grown old, first as stale, then
 * as invalid, and a reset replaces the whole set. The fakes behind HubHarness write every call
 * into one journal, so the tests can compare the order across receivers as well as the calls.
 * Taking the journal empties it, which is how a test discards its own setup.
 */
#include "hub/ParserNotifier.h"

#include "base/Clock.h"
#include "core/RecordRegistry.h"
#include "core/Settings.h"
#include "hub/SailData.h"
#include "nmea/NmeaInterpreter.h"
#include "support/HubFakes.h"

#include <QDateTime>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

using namespace ulvar;
using ulvar::test::HubHarness;

namespace {

class ParserNotifierTest : public ::testing::Test {
  protected:
    // Statuses is one instance for the whole program; it is reset on both sides so that no test
    // sees or leaves a socket status.
    void SetUp() override { Statuses::instance().resetForTests(); }
    void TearDown() override { Statuses::instance().resetForTests(); }

    // Gives the parser the sentence without its first character. The byte array has to stay a
    // named variable, because the string_view only points into it. A sentence that yields nothing
    // becomes an empty pair, so its data is null.
    NmeaPair parse(const QString& body) {
        const QByteArray line = test::nmeaLine(body).toLatin1().mid(1);
        const auto pair =
            parsers.processWithMessageCode(std::string_view(line.data(), line.size()));
        return pair.value_or(NmeaPair{});
    }

    ScopedManualClock clock{1000};
    HubHarness hub;
    NmeaInterpreter parsers;
    ParserNotifier& notifier() { return hub.notifier; }
    const SailData& data() { return hub.notifier.sailData(); }
};

TEST(SailDataTest, HoldsANeverArrivedRecordOfTheRightClassUnderEachOfTheKeys) {
    const QStringList& keys = SailData::ownProperties();
    ASSERT_EQ(keys.size(), 56);
    // Compared as sets, because only the membership has to agree, not the order of the two lists.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              QSet<QString>(RecordRegistry::keys().begin(), RecordRegistry::keys().end()));
    SailData data;
    EXPECT_TRUE(std::isnan(data.sailDataTimestamp()));
    for (const QString& key : keys) {
        const auto record = data.get(key);
        ASSERT_TRUE(record) << key.toStdString();
        EXPECT_EQ(record->key(), key);
        // A timestamp of -1 marks a record that has never arrived; the object itself exists from
        // the start, so readers find no null under a known key.
        EXPECT_EQ(record->lastTimestamp(), -1);
    }
    EXPECT_EQ(data.get(QStringLiteral("vdm")), nullptr);
    EXPECT_TRUE(data.positionandspeed());
    EXPECT_TRUE(data.rotnmea());
}

TEST_F(ParserNotifierTest, DerivedRecordsAreAnnouncedDepthFirstBeforeTheRecordThatCausedThem) {
    auto mwv = std::make_shared<Mwv>();
    auto mwvt = std::make_shared<MwvT>();
    auto mwvr = std::make_shared<MwvR>();
    auto truewind = std::make_shared<TrueWindC>();
    // The fake engine returns these records when it is given the key. One of them, mwvt, produces
    // a further record, which makes the chain two levels deep.
    hub.engine.derive[QStringLiteral("mwv")] = {{"mwvt", mwvt}, {"mwvr", mwvr}};
    hub.engine.derive[QStringLiteral("mwvt")] = {{"truewindc", truewind}};

    clock.advance(500);
    notifier().updateSailDatas(NmeaPair{"mwv", mwv, false, RecordKey::mwv, {}, {}});

    auto told = [](const QString& key) {
        return QStringList{"minmax:changed:" + key, "messages:changed:" + key,
                           "instruments:changed:" + key, "alarm:" + key};
    };
    // Each derived record is finished completely, with its own derivations, before the next one
    // starts. truewindc is therefore announced before mwvt, mwvt before the engine even sees mwvr,
    // and the original mwv comes last. A listener told about mwv can already read everything
    // computed from it.
    QStringList expected{"engine:mwv", "engine:mwvt", "engine:truewindc"};
    expected << told("truewindc") << "polar:truewindc" << told("mwvt") << "engine:mwvr"
             << told("mwvr") << told("mwv");
    EXPECT_EQ(hub.journal.take(), expected);

    EXPECT_EQ(data().get("mwv"), mwv);
    EXPECT_EQ(data().get("truewindc"), truewind);
    // The clock started at 1000 and moved by 500; the record and the aggregate carry the same
    // arrival time.
    EXPECT_EQ(data().sailDataTimestamp(), 1500);
    EXPECT_EQ(mwv->lastTimestamp(), 1500);
    EXPECT_TRUE(mwv->isInValid() && mwv->isInPreValid());
}

TEST_F(ParserNotifierTest, PolarLearningHearsOnlyItsThreeKeys) {
    for (const char* key : {"truewindc", "positionandspeed", "vhw", "mtw", "performance"})
        notifier().updateListeners(key, RecordRegistry::create(key));
    QStringList polar;
    // Keeps only the polar entries, as the other listeners hear all five keys.
    for (const QString& e : hub.journal.take())
        if (e.startsWith("polar:")) polar << e;
    EXPECT_EQ(polar, (QStringList{"polar:truewindc", "polar:positionandspeed", "polar:vhw"}));
}

TEST_F(ParserNotifierTest, AisPairsAndIncompletePairsChangeNothing) {
    const auto rmc = std::make_shared<Rmc>();
    // AIS pairs carry a sentence for the AIS decoder and no aggregate slot.
    notifier().updateSailDatas(NmeaPair{"vdm", rmc, true, std::nullopt, "AIVDM,1,1,,A,1,0", {}});
    notifier().updateSailDatas(NmeaPair{"vdo", rmc, true, std::nullopt, {}, {}});
    notifier().updateSailDatas(NmeaPair{"vdm", nullptr, false, std::nullopt, {}, {}});
    notifier().updateSailDatas(NmeaPair{"rmc", nullptr, true, RecordKey::rmc, {}, {}});
    notifier().updateSailDatas(NmeaPair{});
    notifier().updateListeners(QStringLiteral("nosuchkey"), rmc);
    notifier().updateListeners(RecordKey::rmc, nullptr);
    EXPECT_TRUE(hub.journal.entries.isEmpty());
    EXPECT_TRUE(hub.polar.times.empty());
    EXPECT_EQ(rmc->lastTimestamp(), -1);
    EXPECT_TRUE(std::isnan(data().sailDataTimestamp()));
}

TEST_F(ParserNotifierTest, ResetAnnouncesEveryKeyInvalidToAllThreeListenersInOrder) {
    const auto dbt = std::make_shared<Dbt>();
    notifier().updateListeners("dbt", dbt);
    notifier().start();
    hub.journal.take();

    notifier().reset();
    QStringList expected;
    // The order is by key first and by listener second, so all three hear about one key before the
    // next begins.
    for (const QString& key : SailData::ownProperties())
        expected << "minmax:invalid:" + key << "messages:invalid:" + key
                 << "instruments:invalid:" + key;
    EXPECT_EQ(hub.journal.take(), expected);
    // The slot holds a new object; whoever kept the old pointer no longer sees the hub's current
    // record.
    EXPECT_NE(data().get("dbt"), dbt);
    EXPECT_TRUE(std::isnan(data().sailDataTimestamp()));
    EXPECT_FALSE(notifier().isValidityTimerRunning());

    // Nothing was stored since: the tick, once running again, stays silent.
    notifier().start();
    clock.advance(120'000);
    EXPECT_TRUE(hub.journal.entries.isEmpty());
}

TEST_F(ParserNotifierTest, ResetLeavesTheParserRecordsToTheSourceConnection) {
    // Uses the real parser, because the point is that the parser's own record survives the reset
    // with its value of 17.5.
    const NmeaPair pair = parse("IIMTW,17.5,C");
    ASSERT_TRUE(pair.data);
    notifier().updateSailDatas(pair);
    notifier().reset();
    // A fresh aggregate, but the parser keeps what it read until a new source starts.
    EXPECT_NE(data().get("mtw"), pair.data);
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<Mtw>(pair.data)->temperature->getPureData(), 17.5);
}

TEST_F(ParserNotifierTest, StaleAtTheFirstTickAfter30sAndInvalidAfter60sOncePerArrival) {
    notifier().start();  // ticks at 2000, 3000, ...
    const auto dbt = std::make_shared<Dbt>();
    notifier().updateListeners("dbt", dbt);  // arrives at 1000
    hub.journal.take();

    // Time is now 30999 and the last tick was at 30000, when the record was 29000 ms old. Only dbt
    // is ever heard in this test: the tick passes over the 55 keys that never arrived.
    clock.advance(29'999);
    EXPECT_TRUE(hub.journal.entries.isEmpty());
    clock.advance(1);  // tick at 31000: age 30000
    EXPECT_EQ(hub.journal.take(),
              (QStringList{"minmax:stale:dbt", "messages:stale:dbt", "instruments:stale:dbt"}));
    clock.advance(29'000);  // up to 60000: still valid
    EXPECT_TRUE(hub.journal.entries.isEmpty());
    // The tick at 61000 finds an age of 60000. It announces invalid only, as stale was already
    // reported for this arrival.
    clock.advance(1'000);
    EXPECT_EQ(hub.journal.take(), (QStringList{"minmax:invalid:dbt", "messages:invalid:dbt",
                                               "instruments:invalid:dbt"}));
    clock.advance(120'000);
    EXPECT_TRUE(hub.journal.entries.isEmpty());

    // A new arrival re-arms both announcements; one in between postpones them.
    notifier().updateListeners("dbt", dbt);  // at 181000
    clock.advance(20'000);
    // The age counts from 201000 again, so stale is due at 231000 and invalid at 261000. Counted
    // from the arrival at 181000, stale would already have come at 211000.
    notifier().updateListeners("dbt", dbt);  // at 201000
    hub.journal.take();
    clock.advance(29'000);
    EXPECT_TRUE(hub.journal.entries.isEmpty());
    clock.advance(1'000);
    EXPECT_EQ(hub.journal.count("minmax:stale:dbt"), 1);
    clock.advance(30'000);
    EXPECT_EQ(hub.journal.count("minmax:invalid:dbt"), 1);
    // Three listeners, one stale and one invalid announcement each.
    EXPECT_EQ(hub.journal.entries.size(), 6);
}

TEST_F(ParserNotifierTest, CheckValidationsAfterResetAnnouncesEveryKeyStaleAndInvalid) {
    notifier().updateListeners("dbt", std::make_shared<Dbt>());
    notifier().updateListeners("mtw", std::make_shared<Mtw>());
    hub.journal.take();
    notifier().checkValidations();
    EXPECT_EQ(hub.journal.count("minmax:stale:dbt"), 0);
    EXPECT_EQ(hub.journal.count("minmax:stale:rmc"), 1);
    // Called directly, the check treats a record that never arrived as both stale and invalid. The
    // two that have just arrived are left out: 54 keys * 2 announcements * 3 listeners = 324.
    EXPECT_EQ(hub.journal.entries.size(), (56 - 2) * 2 * 3);

    notifier().reset();
    hub.journal.take();
    notifier().checkValidations();
    EXPECT_EQ(hub.journal.entries.size(), 56 * 2 * 3);
    // For one key, all three listeners hear stale before any of them hears invalid.
    EXPECT_EQ(
        hub.journal.entries.mid(0, 6),
        (QStringList{"minmax:stale:apb", "messages:stale:apb", "instruments:stale:apb",
                     "minmax:invalid:apb", "messages:invalid:apb", "instruments:invalid:apb"}));
}

// A source counts as running if either flag is set, so replays is false only when both are.
struct ActivateCase {
    const char* name;
    bool socketStatus;
    bool timerRunning;
    bool replays;
};

class ParserNotifierActivateTest : public ParserNotifierTest,
                                   public ::testing::WithParamInterface<ActivateCase> {};

TEST_P(ParserNotifierActivateTest, ReplaysOnlyWhileASourceRunsThenChecksValidity) {
    const ActivateCase c = GetParam();
    notifier().updateListeners("dbt", std::make_shared<Dbt>());
    Statuses::instance().setSocketStatus(c.socketStatus);
    if (c.timerRunning) notifier().start();
    // Discards the announcements of the setup. The clock stands still, so a running timer adds no
    // tick of its own.
    hub.journal.take();

    notifier().activate();
    const QStringList log = hub.journal.take();
    // The replay goes to minmax once for each of the 56 keys and ends with a single call to the
    // instruments without a key: 57 entries in all.
    QStringList replay;
    for (const QString& key : SailData::ownProperties()) replay << "minmax:changed:" + key;
    replay << "instruments:changed:<null>";
    if (c.replays) {
        EXPECT_EQ(log.mid(0, replay.size()), replay);
        // The validity check follows the replay. dbt has just arrived, which leaves 55 keys * 2 *
        // 3 = 330 entries.
        EXPECT_EQ(log.size(), replay.size() + 55 * 2 * 3);
    } else {
        EXPECT_EQ(log.size(), 55 * 2 * 3);
        EXPECT_EQ(log.first(), "minmax:stale:apb");
    }
    // The messages listener is left out of the replay in every case, so a past change is not
    // reported as a new one.
    for (const QString& e : log) EXPECT_FALSE(e.startsWith("messages:changed")) << e.toStdString();
}

// The last argument turns the name of each case into the test's suffix, so a failure names the
// case rather than its index.
INSTANTIATE_TEST_SUITE_P(Sources, ParserNotifierActivateTest,
                         ::testing::Values(ActivateCase{"idle", false, false, false},
                                           ActivateCase{"demo", true, false, true},
                                           ActivateCase{"connecting", false, true, true},
                                           ActivateCase{"live", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParserNotifierTest, TimeBearingSentencesHandTheirNmeaTimeToThePolarBeforeTheStore) {
    // The converter takes the device's date: the manual clock's wall time.
    const QDate today = QDateTime::fromMSecsSinceEpoch(clock.clock().epochMs(), Qt::UTC).date();
    // Built from the manual clock's date and the 10:15:30 of the sentence, both in UTC.
    const double expected = QDateTime(today, QTime(10, 15, 30), Qt::UTC).toMSecsSinceEpoch();
    const QString rmc = "GPRMC,101530.00,A,5427.0000,N,01015.0000,E,5.0,198.0,,,,A";
    notifier().updateSailDatas(parse(rmc));
    notifier().updateSailDatas(parse(rmc));  // the same time again
    notifier().updateSailDatas(parse("IIMTW,17.5,C"));
    // The repeated time is passed on again, while the temperature sentence carries no time and
    // adds nothing. The test stops here on a mismatch, because the next lines index into the list.
    ASSERT_EQ(hub.polar.times.size(), 2u);
    EXPECT_EQ(hub.polar.times[0], expected);
    EXPECT_EQ(hub.polar.times[1], expected);
    EXPECT_EQ(notifier().lastNmeaTime(), expected);

    // A reset brings a fresh converter, which accepts any first time.
    notifier().reset();
    // 10:10:00 is 5 minutes 30 seconds before the last time, hence the 330000 ms. Going backwards
    // is accepted because nothing is left to compare it with.
    notifier().updateSailDatas(parse("GPGGA,101000.00,5427.0,N,01015.0,E,1,09,0.9,3.2,M,,,,"));
    ASSERT_EQ(hub.polar.times.size(), 3u);
    EXPECT_EQ(hub.polar.times[2], expected - 330'000);
}

}  // namespace
