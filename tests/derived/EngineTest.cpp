/*
 * Checks the calculator engine on two levels. The first tests build a bare CombinedDataHandler and
 * compare its registration order and its call list for each key. The Cascade tests push NMEA
 * sentences through the DataRoadTest fixture and compare the keys the recorder heard, which shows
 * a depth-first order: a record is announced after everything its calculators produced from it.
 * Where earlier sentences only prepare inputs, the recorder is cleared before the sentence under
 * test.
 */
#include "HubTestSupport.h"

#include "derived/NavigationCalculators.h"
#include "derived/SourceChoiceCalculators.h"

namespace ulvar::test {
namespace {

QStringList dataKeys(const std::vector<CombinedData*>& calculators) {
    QStringList keys;
    for (const CombinedData* c : calculators) keys.append(c->dataKey());
    return keys;
}

TEST(Engine, RegistersTheCalculatorsInOrderAndBuildsTheCallTable) {
    CombinedDataHandler engine;
    EXPECT_EQ(dataKeys(engine.calculators()),
              (QStringList{"vmg", "vmgwind", "vmgwaypoint", "mwvt", "mwvr", "windsmoothtrue",
                           "windsmoothapp", "setanddrift", "eta", "positionandspeed", "crosstrack",
                           "heading", "truewindc", "apparentwind", "waterdepth", "offcourse"}));
    // Each list is in call order, and that order decides the announcements in the cascades below.
    // The empty lists are checked too: no calculator acts on mtw or waterdepth.
    const QList<std::pair<QString, QStringList>> table = {
        {"bwc", {"vmg", "vmgwaypoint", "eta", "offcourse"}},
        {"positionandspeed", {"vmg", "vmgwind", "vmgwaypoint", "setanddrift", "offcourse"}},
        {"truewindc", {"vmg", "vmgwind", "windsmoothtrue"}},
        {"vhw", {"setanddrift", "heading"}},
        {"mwv", {"mwvt", "mwvr"}},
        {"apparentwind", {"windsmoothapp"}},
        {"vmgwaypoint", {"eta"}},
        {"gga", {"positionandspeed"}},
        {"rmc", {"positionandspeed"}},
        {"xte", {"crosstrack"}},
        {"hdt", {"heading"}},
        {"mwvt", {"truewindc"}},
        {"vwr", {"apparentwind"}},
        {"dbt", {"waterdepth"}},
        {"dpt", {"waterdepth"}},
        {"mtw", {}},
        {"waterdepth", {}},
    };
    for (const auto& [key, expected] : table) {
        // The result of recordKeyOf is dereferenced unchecked, so every name in the table must be
        // a known record key.
        EXPECT_EQ(dataKeys(engine.calculatorsOf(*recordKeyOf(key))), expected) << key.toStdString();
    }
    EXPECT_EQ(engine.getCombindeData(RecordKey::truewindc)->dataKey(), "truewindc");
    // A key that no calculator produces gives null, through the RecordKey and the string lookup
    // alike.
    EXPECT_EQ(engine.getCombindeData(RecordKey::mtw), nullptr);
    EXPECT_EQ(engine.getCombindeData(QStringLiteral("tripdata")), nullptr);
}

// A calculator of another library joins last and is called after the others.
TEST(Engine, ALateCalculatorJoinsTheEndOfItsLists) {
    CombinedDataHandler engine;
    EXPECT_EQ(engine.getCombindeData(RecordKey::performance), nullptr);
    class Extra final : public CombinedData {
      public:
        // Listens to a key that already has five calculators, so its place behind them can be
        // seen.
        Extra() : CombinedData("performance") { addListenerKey(RecordKey::positionandspeed); }
        std::shared_ptr<BaseSailData> calculate(double, RecordKey) override { return nullptr; }
    };
    engine.addListener(std::make_unique<Extra>());
    EXPECT_EQ(dataKeys(engine.calculatorsOf(RecordKey::positionandspeed)).last(), "performance");
    EXPECT_EQ(engine.getCombindeData(RecordKey::performance)->dataKey(), "performance");
}

using Cascade = DataRoadTest;

TEST_F(Cascade, ARecordWithoutCalculatorsPassesUnchanged) {
    sentence("IIMTW,+14.5,C");
    EXPECT_EQ(recorder.changed, QStringList{"mtw"});
}

// MWV calls mwvt, which calls truewindc, which calls vmg, vmgwind and windsmoothtrue. Those three
// have no further listeners here and are announced first; then the chain unwinds to truewindc,
// mwvt and mwv.
TEST_F(Cascade, TrueWindFromMwvReachesTheListenersDeepestFirst) {
    sentence("GPRMC,095333,A,4614.087,N,00610.579,E,05.3,057,290614,01,E,A");
    advance(100);
    recorder.changed.clear();
    sentence("IIMWV,045.0,T,12.0,N,A");
    // The performance calculator of the polar service would come after
    // "windsmoothtrue"; it is not part of this library.
    EXPECT_EQ(recorder.changed,
              (QStringList{"vmg", "vmgwind", "windsmoothtrue", "truewindc", "mwvt", "mwv"}));
}

// RMC yields positionandspeed, whose list runs vmg, vmgwind, vmgwaypoint, setanddrift, offcourse.
// The eta stands before vmgwaypoint because vmgwaypoint calls it before being announced itself. No
// VHW was sent, so setanddrift has no water samples and stays silent.
TEST_F(Cascade, RmcWithWindAndAWaypoint) {
    sentence("IIMWV,045.0,T,12.0,N,A");
    sentence("GPBWC,095333,4615.000,N,00612.000,E,060.0,T,059.0,M,2.5,N,MARK1,A");
    advance(100);
    recorder.changed.clear();
    sentence("GPRMC,095334,A,4614.100,N,00610.600,E,06.0,057,290614,01,E,A");
    EXPECT_EQ(recorder.changed, (QStringList{"vmg", "vmgwind", "eta", "vmgwaypoint", "offcourse",
                                             "positionandspeed", "rmc"}));
}

TEST_F(Cascade, BwcProducesTheEtaTwiceOnceTheEtaHasSeenABwc) {
    const std::string bwc = "GPBWC,095333,4615.000,N,00612.000,E,060.0,T,059.0,M,2.5,N,MARK1,A";
    sentence("GPRMC,095333,A,4614.087,N,00610.579,E,05.3,057,290614,01,E,A");
    advance(100);
    recorder.changed.clear();
    sentence(bwc);
    // The ETA calculator comes after the VMG one in the list of "bwc", so the
    // very first BWC is not yet its input when "vmgwaypoint" calls it.
    EXPECT_EQ(recorder.changed, (QStringList{"vmg", "vmgwaypoint", "eta", "offcourse", "bwc"}));
    advance(100);
    recorder.changed.clear();
    sentence(bwc);
    // The eta now runs once below vmgwaypoint, with the BWC it kept from before, and once more
    // from the list of bwc itself.
    EXPECT_EQ(recorder.changed,
              (QStringList{"vmg", "eta", "vmgwaypoint", "eta", "offcourse", "bwc"}));
    // Course 057 true is stored as 056 magnetic (variation 1 E); the bearing
    // is 059 magnetic.
    const double vmg = 5.3 * std::cos(3 * std::numbers::pi / 180);
    EXPECT_NEAR(data().vmgwaypoint()->waypoint->getPureData(), vmg, 1e-9);
    // The VMG is 5.3 x cos 3 = 5.2927 knots, so 2.5 nm take about 1,700.4 s. The repeated inputs
    // add no new sample; the stored one only loses the 0.1 s that passed.
    EXPECT_NEAR(data().eta()->eta, 2.5 / vmg * 3600 - 0.1, 1e-6)
        << "the first estimate, aged by the 100 ms since";
}

TEST_F(Cascade, EveryProductionReachesTheListenersAndTheTrackerOnce) {
    for (double speed : {10.0, 12.0, 14.0, 16.0}) {
        advance(1000);
        sentence("IIMWV,045.0,T," + std::to_string(speed) + ",N,A");
    }
    EXPECT_EQ(recorder.changed.count("truewindc"), 4);
    EXPECT_EQ(recorder.changed.count("windsmoothtrue"), 4);
    // The mean of the last three speeds: (12 + 14 + 16) / 3 = 14. The tracker below reads the
    // unsmoothed truewindc record and so spans 10 to 16.
    EXPECT_DOUBLE_EQ(data().windsmoothtrue()->windSpeedExpAvg->getPureData(), 14);
    const MinMax& tws = minMax().entry("truewindc.windSpeed")->minMax;
    EXPECT_EQ(tws.min, 10);
    EXPECT_EQ(tws.max, 16);
}

TEST_F(Cascade, AfterAResetCalculatorsHandOutNewRecordsAndForgetTheirInputs) {
    sentence("GPRMC,095333,A,4614.087,N,00610.579,E,05.3,057,290614,01,E,A");
    sentence("IIMWV,045.0,T,12.0,N,A");
    const auto before = data().truewindc();
    // Without this check, the later count of 0 would also hold if vmg had never been produced at
    // all.
    ASSERT_GT(recorder.changed.count("vmg"), 0);

    // Two separate resets: the hub gets a fresh aggregate, and the engine's calculators drop their
    // inputs and output records.
    hub().reset();
    engine().resetHandlerDatas();
    advance(100);
    recorder.changed.clear();
    sentence("IIMWV,045.0,T,12.0,N,A");
    EXPECT_NE(data().truewindc(), before);
    EXPECT_EQ(recorder.changed.count("vmg"), 0) << "no position since the reset";
    EXPECT_EQ(recorder.changed.count("truewindc"), 1);
}

// The waiting rule through the whole road: VWT alone, 5,000 and 5,001 ms.
TEST_F(Cascade, VwtPublishesTrueWindOnlyAfterTheWait) {
    sentence("IIVWT,030,L,10.0,N,,,,");
    advance(5000);
    sentence("IIVWT,030,L,10.0,N,,,,");
    EXPECT_EQ(recorder.changed.count("truewindc"), 0);
    // The wait runs from the first sentence. The one at exactly 5,000 ms neither publishes nor
    // starts the wait again, so one more millisecond is enough.
    advance(1);
    sentence("IIVWT,030,L,10.0,N,,,,");
    ASSERT_EQ(recorder.changed.count("truewindc"), 1);
    // 30 degrees to port is 360 - 30 = 330.
    EXPECT_DOUBLE_EQ(data().truewindc()->windDirection->getPureData(), 330);
}

}  // namespace
}  // namespace ulvar::test
