/*
 * Tests how the calculators choose between several sources for the same quantity: wind, heading,
 * water depth, position and cross track. The tests build source records, deliver them under their
 * keys and move a simulated clock by hand, then count publications and read the latest derived
 * record from the hub. Two time limits shape most cases: a fall-back must wait more than 5000 ms
 * from the first arrival, and a source counts as invalid 60,000 ms after it last arrived. Many
 * checks compare pointers, because some derived records share the value objects of their source,
 * so the order of deliveries and clock steps matters.
 */
#include "DerivedTestSupport.h"

#include "derived/SourceChoiceCalculators.h"

#include <cmath>
#include <functional>
#include <vector>

namespace ulvar::test {
namespace {

using SourceChoice = EngineTest;

// ---------------------------------------------------------------- the waiting rule

// A fall-back source arriving alone after a reset, for each of the four
// calculators that wait.
struct WaitCase {
    const char* name;
    const char* fallbackKey;
    const char* outputKey;
    // Called by the test body, so no two tests work on the same record.
    std::function<std::shared_ptr<BaseSailData>()> make;
};

// Runs both tests below for each WaitCase, on a new fixture, so the publication counts start at
// zero.
class WaitingRule : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitingRule, FallbackPublishesOnlyAfterMoreThan5000MsOfDataTime) {
    const WaitCase& c = GetParam();
    auto record = c.make();
    deliver(c.fallbackKey, record);  // starts the wait at t
    EXPECT_EQ(produced(c.outputKey), 0);
    advance(4999);
    deliver(c.fallbackKey, record);
    EXPECT_EQ(produced(c.outputKey), 0);
    advance(1);  // t + 5000: not yet "more than" the limit
    deliver(c.fallbackKey, record);
    EXPECT_EQ(produced(c.outputKey), 0);
    advance(1);  // t + 5001
    deliver(c.fallbackKey, record);
    EXPECT_EQ(produced(c.outputKey), 1);
    // The wait is served once: after it, the next arrival publishes straight away, here 1000 ms
    // later.
    advance(1000);
    deliver(c.fallbackKey, record);
    EXPECT_EQ(produced(c.outputKey), 2);
}

TEST_P(WaitingRule, ResetStartsTheWaitAgain) {
    const WaitCase& c = GetParam();
    auto record = c.make();
    deliver(c.fallbackKey, record);
    advance(5001);
    deliver(c.fallbackKey, record);
    ASSERT_EQ(produced(c.outputKey), 1);
    engine().resetHandlerDatas();
    // The gap tells apart a wait counted from the reset and one counted from the next arrival.
    // With the reset at T and the arrival at T + 10, the check at T + 5010 is already past 5000 ms
    // from the reset but must still publish nothing; T + 5011 publishes.
    advance(10);
    deliver(c.fallbackKey, record);
    advance(5000);
    deliver(c.fallbackKey, record);
    EXPECT_EQ(produced(c.outputKey), 1);
    advance(1);
    deliver(c.fallbackKey, record);
    EXPECT_EQ(produced(c.outputKey), 2);
}

// There are five cases for four calculators because heading is tried with two of its fall-backs.
// Only the number of publications is checked, so the HDM and DBT records need no values.
INSTANTIATE_TEST_SUITE_P(
    FourCalculators, WaitingRule,
    ::testing::Values(
        WaitCase{"TrueWind", "vwt", "truewindc", [] { return makeVwt(30, 10); }},
        WaitCase{"ApparentWind", "vwr", "apparentwind", [] { return makeVwr(30, 10); }},
        WaitCase{"HeadingFromHdm", "hdm", "heading", [] { return std::make_shared<Hdm>(); }},
        WaitCase{"HeadingFromVhw", "vhw", "heading", [] { return makeVhw(10, 5); }},
        WaitCase{"DepthFromDbt", "dbt", "waterdepth", [] { return std::make_shared<Dbt>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SourceChoice, PreferredWindTakesOverAtOnceAndHoldsWhileItIsValid) {
    auto vwt = makeVwt(30, 10);
    deliver("vwt", vwt);
    advance(2000);
    // The MWV arrives 2000 ms after the VWT, well inside the wait, and still publishes at once:
    // the wait binds fall-backs, not the preferred source.
    deliver("mwv", makeMwv(45, QString("T"), 12));
    ASSERT_EQ(produced("truewindc"), 1);
    EXPECT_DOUBLE_EQ(hub.latestAs<TrueWindC>("truewindc")->windDirection->getPureData(), 45);

    // VWT arrivals publish nothing while the MWV is valid, even once it has
    // stopped arriving.
    for (int i = 0; i < 5; ++i) {
        // The five steps end 50 s after the MWV, below the 60 s limit. The VWT's own wait ran out
        // long before, so it is the valid MWV that keeps it quiet.
        advance(10'000);
        deliver("vwt", vwt);
    }
    EXPECT_EQ(produced("truewindc"), 1);
}

// Once the preferred source has gone invalid (60 s), the fall-back may publish
// again, so the wind does not freeze on a dead instrument.
TEST_F(SourceChoice, FallbackPublishesAgainOnceThePreferredWindIsInvalid) {
    auto vwt = makeVwt(-30, 9);
    deliver("vwt", vwt);
    advance(1000);
    deliver("mwv", makeMwv(45, QString("T"), 12));
    // Counted from the MWV's arrival, this is the last millisecond at which it is still valid. One
    // more makes 60,000 ms, and the VWT may publish.
    advance(59'999);
    deliver("vwt", vwt);
    EXPECT_EQ(produced("truewindc"), 1);
    advance(1);
    deliver("vwt", vwt);
    EXPECT_EQ(produced("truewindc"), 2);
    // An angle of 30 degrees to the left is published as a direction of 360 - 30 = 330.
    EXPECT_DOUBLE_EQ(hub.latestAs<TrueWindC>("truewindc")->windDirection->getPureData(), 330);
}

// A fall-back is republished only while it is valid itself.
TEST_F(SourceChoice, HeadingFallbackSkipsSourcesThatHaveGoneInvalid) {
    auto hdm = std::make_shared<Hdm>();
    hdm->heading->setValue(100);
    auto vhw = makeVhw(200, 5);
    deliver("hdm", hdm);
    advance(5001);
    deliver("hdm", hdm);
    ASSERT_EQ(produced("heading"), 1);
    // Compares pointers, not numbers: the published heading must hold the HDM's own value object.
    EXPECT_EQ(hub.latestAs<Heading>("heading")->heading, hdm->heading);
    advance(60'000);  // HDM is now invalid
    // This is the first VHW to arrive, yet it publishes at once. The wait belongs to the
    // calculator and was already served by the HDM arrivals.
    deliver("vhw", vhw);
    ASSERT_EQ(produced("heading"), 2);
    EXPECT_EQ(hub.latestAs<Heading>("heading")->heading, vhw->waterHeading);
}

// ---------------------------------------------------------------- wind values

struct WindCase {
    const char* name;
    // Returns the key to deliver under together with the record.
    std::function<std::pair<QString, std::shared_ptr<BaseSailData>>()> source;
    // Degrees added to the wind direction on the way to the output record. The split records keep
    // the uncorrected value.
    double correction;
    const char* splitKey;  // "mwvt", "mwvr" or "" for VWT/VWR
    double splitDirection, splitAngle;
    const char* outputKey;
    // Expected values after correction: direction is brought into 0 to 360, angle is signed,
    // negative to the left.
    double direction, angle, speed;
};

class WindValues : public EngineTest, public ::testing::WithParamInterface<WindCase> {};

TEST_P(WindValues, DirectionAngleAndSpeed) {
    const WindCase& c = GetParam();
    // The correction lives in a process-wide singleton. Every case sets its own value, zero
    // included, so none inherits it from the case before, and it must be set before the first
    // delivery because an MWV publishes without waiting.
    WindCorrection::instance().setWindCorrection(c.correction);
    auto [key, record] = c.source();
    // VWT and VWR publish only after the wait.
    deliver(key, record);
    advance(5001);
    deliver(key, record);

    if (*c.splitKey) {
        auto split = hub.latest.value(c.splitKey);
        ASSERT_TRUE(split);
        EXPECT_DOUBLE_EQ(split->unitField("windDirection")->getPureData(), c.splitDirection);
        EXPECT_DOUBLE_EQ(split->unitField("windAngle")->getPureData(), c.splitAngle);
    }
    auto out = hub.latest.value(c.outputKey);
    ASSERT_TRUE(out);
    EXPECT_NEAR(out->unitField("windDirection")->getPureData(), c.direction, 1e-9);
    EXPECT_NEAR(out->unitField("windAngle")->getPureData(), c.angle, 1e-9);
    EXPECT_DOUBLE_EQ(out->unitField("windSpeed")->getPureData(), c.speed);
}

// Worked values: 350 + 15 = 365 gives direction 5 and angle 5, while the split record still reads
// 350 and -10. 20 - 45 = -25 gives direction 335 and angle -25. For the input of 370 the split
// direction stays 370, but its angle and the output direction are both 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindValues,
    ::testing::Values(
        WindCase{"MwvT350Plus15",
                 [] {
                     return std::pair{QString("mwv"),
                                      std::shared_ptr<BaseSailData>(makeMwv(350, QString("T"), 8))};
                 },
                 15, "mwvt", 350, -10, "truewindc", 5, 5, 8},
        WindCase{"MwvT200",
                 [] {
                     return std::pair{QString("mwv"),
                                      std::shared_ptr<BaseSailData>(makeMwv(200, QString("t"), 8))};
                 },
                 0, "mwvt", 200, -160, "truewindc", 200, -160, 8},
        WindCase{
            "Vwt30Left",
            [] {
                return std::pair{QString("vwt"), std::shared_ptr<BaseSailData>(makeVwt(-30, 11))};
            },
            0, "", 0, 0, "truewindc", 330, -30, 11},
        WindCase{
            "Vwt20RightMinus45",
            [] {
                return std::pair{QString("vwt"), std::shared_ptr<BaseSailData>(makeVwt(20, 11))};
            },
            -45, "", 0, 0, "truewindc", 335, -25, 11},
        WindCase{"MwvR370",
                 [] {
                     return std::pair{QString("mwv"), std::shared_ptr<BaseSailData>(
                                                          makeMwv(370, QString("R"), 14))};
                 },
                 0, "mwvr", 370, 10, "apparentwind", 10, 10, 14},
        WindCase{
            "Vwr40LeftPlus10",
            [] {
                return std::pair{QString("vwr"), std::shared_ptr<BaseSailData>(makeVwr(-40, 14))};
            },
            10, "", 0, 0, "apparentwind", 330, -30, 14}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReferenceCase {
    const char* name;
    // Unset and empty text are separate cases; neither may produce a split record.
    OptionalText ref;
    bool mwvt;
    bool mwvr;
};

class MwvReference : public EngineTest, public ::testing::WithParamInterface<ReferenceCase> {};

// The whole reference text has to be the one letter: "TR" begins with a T and still yields neither
// record.
TEST_P(MwvReference, SplitsByReferenceLetterInEitherCase) {
    const ReferenceCase& c = GetParam();
    deliver("mwv", makeMwv(45, c.ref, 10));
    EXPECT_EQ(produced("mwvt"), c.mwvt ? 1 : 0);
    EXPECT_EQ(produced("mwvr"), c.mwvr ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Letters, MwvReference,
                         ::testing::Values(ReferenceCase{"T", QString("T"), true, false},
                                           ReferenceCase{"t", QString("t"), true, false},
                                           ReferenceCase{"R", QString("R"), false, true},
                                           ReferenceCase{"r", QString("r"), false, true},
                                           ReferenceCase{"M", QString("M"), false, false},
                                           ReferenceCase{"Empty", QString(""), false, false},
                                           ReferenceCase{"Unset", std::nullopt, false, false},
                                           ReferenceCase{"TwoLetters", QString("TR"), false,
                                                         false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- heading

TEST_F(SourceChoice, HeadingFollowsHdmThenHdgOnceItArrives) {
    auto hdm = std::make_shared<Hdm>();
    hdm->heading->setValue(120);
    auto vhw = makeVhw(130, 5);
    deliver("hdm", hdm);
    deliver("vhw", vhw);
    // The wait began with the HDM's arrival and is shared by the VHW delivered after it.
    advance(5001);
    deliver("vhw", vhw);  // after the wait, from HDM, whichever key arrived
    ASSERT_EQ(produced("heading"), 1);
    auto heading = hub.latestAs<Heading>("heading");
    EXPECT_EQ(heading->heading, hdm->heading) << "shares the source's object";
    // Changing the source after publication shows through in the record already published, with no
    // new delivery.
    hdm->heading->setValue(121);
    EXPECT_DOUBLE_EQ(heading->heading->getPureData(), 121);

    auto hdg = std::make_shared<Hdg>();
    hdg->sensorHeading->setValue(90);
    // The HDG takes over without a wait. While it stays valid, the HDM and VHW arrivals below
    // publish nothing, so the count remains 2.
    deliver("hdg", hdg);
    ASSERT_EQ(produced("heading"), 2);
    EXPECT_EQ(hub.latestAs<Heading>("heading")->heading, hdg->sensorHeading);
    deliver("hdm", hdm);
    deliver("vhw", vhw);
    EXPECT_EQ(produced("heading"), 2);
}

// An HDT is also a fall-back: even as the sole source it is delivered again after the wait before
// a heading is expected.
TEST_F(SourceChoice, HeadingFromHdtAlone) {
    auto hdt = std::make_shared<Hdt>();
    hdt->heading->setValue(33);
    deliver("hdt", hdt);
    advance(5001);
    deliver("hdt", hdt);
    ASSERT_EQ(produced("heading"), 1);
    EXPECT_DOUBLE_EQ(hub.latestAs<Heading>("heading")->heading->getPureData(), 33);
}

// A source that holds no heading (a VHW with only its speed) is passed over,
// and no heading is ever published from it.
TEST_F(SourceChoice, HeadingIsNeverMadeFromASourceWithoutOne) {
    struct Case {
        const char* name;
        double hdm;  // 9999: an HDM record without a heading; NaN: no HDM at all
        double vhw;  // the VHW's heading, 9999 when it carried none
        bool published;
        double heading;
    };
    // NaN serves purely as a flag for leaving the HDM out. It must be tested with std::isnan,
    // since NaN compares unequal even to itself.
    const double none = std::nan("");
    const std::vector<Case> cases{
        {"VHW with a heading", none, 210, true, 210},
        {"VHW without a heading", none, 9999, false, 0},
        {"HDM without, VHW with", 9999, 210, true, 210},
        {"HDM with, VHW without", 100, 9999, true, 100},
        {"neither holds one", 9999, 9999, false, 0},
    };
    for (const Case& c : cases) {
        // Both calls are needed between cases: the first makes the wait start again, the second
        // keeps publications of the previous case out of the count.
        engine().resetHandlerDatas();
        hub.clearLog();
        auto vhw = makeVhw(c.vhw, 5);
        auto hdm = std::make_shared<Hdm>();
        hdm->heading->setValue(c.hdm);
        if (!std::isnan(c.hdm)) deliver("hdm", hdm);
        deliver("vhw", vhw);
        advance(5001);
        if (!std::isnan(c.hdm)) deliver("hdm", hdm);
        deliver("vhw", vhw);
        // The exact count is left open because it depends on the case: with a usable HDM, the late
        // HDM and the late VHW arrival can each publish.
        EXPECT_EQ(produced("heading") > 0, c.published) << c.name;
        if (!c.published) continue;
        const auto heading = hub.latestAs<Heading>("heading")->heading;
        EXPECT_TRUE(heading->isValidValue()) << c.name;
        EXPECT_DOUBLE_EQ(heading->getPureData(), c.heading) << c.name;
    }
}

// An HDG that holds no heading does not block the fall-back.
TEST_F(SourceChoice, HdgWithoutAHeadingIsNoPreferredSource) {
    auto hdg = std::make_shared<Hdg>();
    hdg->sensorHeading->setValue(Unit::INVALID_VALUE);
    auto vhw = makeVhw(77, 5);
    deliver("hdg", hdg);
    EXPECT_EQ(produced("heading"), 0);
    // The HDG published nothing but did start the wait, so the first VHW to arrive after 5001 ms
    // is published at once.
    advance(5001);
    deliver("vhw", vhw);
    ASSERT_EQ(produced("heading"), 1);
    EXPECT_EQ(hub.latestAs<Heading>("heading")->heading, vhw->waterHeading);
}

// ---------------------------------------------------------------- water depth

std::shared_ptr<Dpt> makeDpt(double depth, double offset) {
    auto r = std::make_shared<Dpt>();
    r->waterDepth->setValue(depth);
    r->offset->setValue(offset);
    // The sum is set by hand and must agree with the other two fields: 5.2 with an offset of -1.0
    // gives 4.2.
    r->waterDepthWithOffset->setValue(depth + offset);
    return r;
}

std::shared_ptr<Dbt> makeDbt(double depth) {
    auto r = std::make_shared<Dbt>();
    r->waterDepth->setValue(depth);
    return r;
}

TEST_F(SourceChoice, DepthFromDbtUntilADptArrivesThenFromTheDpt) {
    auto dbt = makeDbt(7.5);
    deliver("dbt", dbt);
    advance(5001);
    deliver("dbt", dbt);
    auto depth = hub.latestAs<WaterDepth>("waterdepth");
    ASSERT_TRUE(depth);
    EXPECT_DOUBLE_EQ(depth->waterDepth->getPureData(), 7.5);
    // A DBT brings no offset, so the record gets 0 and both depths are the same.
    EXPECT_DOUBLE_EQ(depth->offset->getPureData(), 0);
    EXPECT_DOUBLE_EQ(depth->waterDepthWithOffset->getPureData(), 7.5);

    // The count goes from 1 to 3: the DPT publishes at once, then the DBT's arrival publishes
    // again. The pointer taken earlier is read again below, which works because the calculator
    // updates the same WaterDepth record.
    deliver("dpt", makeDpt(5.2, -1.0));
    deliver("dbt", makeDbt(9.0));  // republishes the DPT's values
    EXPECT_EQ(produced("waterdepth"), 3);
    EXPECT_DOUBLE_EQ(depth->waterDepth->getPureData(), 5.2);
    EXPECT_DOUBLE_EQ(depth->offset->getPureData(), -1.0);
    EXPECT_DOUBLE_EQ(depth->waterDepthWithOffset->getPureData(), 4.2);
    EXPECT_DOUBLE_EQ(depth->maximumRange->getPureData(), 0);
}

// A dead depth sounder never shows as a fresh depth: the last DPT is not
// republished on every DBT arrival for the rest of the connection.
TEST_F(SourceChoice, ADptThatHasGoneInvalidIsNotRepublished) {
    deliver("dpt", makeDpt(5.2, 0.5));
    ASSERT_EQ(produced("waterdepth"), 1);
    advance(60'000);
    // The first DBT to arrive publishes immediately, as more than 5000 ms have passed since the
    // DPT opened the wait.
    deliver("dbt", makeDbt(12.0));
    ASSERT_EQ(produced("waterdepth"), 2);
    auto depth = hub.latestAs<WaterDepth>("waterdepth");
    EXPECT_DOUBLE_EQ(depth->waterDepth->getPureData(), 12.0);
    // The offset must go back to 0; keeping the DPT's 0.5 would mix values of two instruments.
    EXPECT_DOUBLE_EQ(depth->offset->getPureData(), 0);
}

// "offsetChanged" goes out after the hub has stored the record, so a listener
// reading the aggregate sees the new offset, the first time too.
TEST_F(SourceChoice, OffsetChangedIsSentOnceThePublicationIsStored) {
    QList<double> offsetsSeen;
    QStringList toldBefore;
    auto& dispatcher = WaterDepth::eventDispatcher();
    const auto id = dispatcher.addEventListener(WaterDepth::OFFSET_CHANGED, [&](Event&) {
        auto stored = hub.latestAs<WaterDepth>("waterdepth");
        // A value of -1 marks an event that came before anything was stored, which would break the
        // expected list below.
        offsetsSeen.append(stored ? stored->offset->getPureData() : -1);
        // Overwritten at each event, so what remains is the state at the second one.
        toldBefore = hub.told;
    });
    deliver("dpt", makeDpt(5.0, 0.7));
    deliver("dpt", makeDpt(5.0, -0.3));
    // The listener captures local variables by reference and the dispatcher is reached through a
    // static call, so it has to be removed before the test returns.
    dispatcher.removeEventListener(id);
    EXPECT_EQ(offsetsSeen, (QList<double>{0.7, -0.3}));
    // ...and before the hub's listeners hear of it.
    EXPECT_EQ(toldBefore.count("waterdepth"), 1);
}

// ---------------------------------------------------------------- position and speed

// Every RMC with a fix publishes, changed or not: publishing only changes would
// let a moored boat's position go stale.
TEST_F(SourceChoice, EveryRmcPublishesPositionAndSpeed) {
    auto rmc = makeRmc(46.2, 6.15, 5.5, 9999);
    deliver("rmc", rmc);
    // The same unchanged record again, and it still has to publish.
    deliver("rmc", rmc);
    EXPECT_EQ(produced("positionandspeed"), 2);
    auto ps = hub.latestAs<PositionAndSpeed>("positionandspeed");
    EXPECT_DOUBLE_EQ(ps->lat, 46.2);
    EXPECT_DOUBLE_EQ(ps->lon, 6.15);
    EXPECT_DOUBLE_EQ(ps->sog->getPureData(), 5.5);
    EXPECT_DOUBLE_EQ(ps->cog->getPureData(), 9999) << "a missing course is copied as the marker";
    EXPECT_FALSE(ps->cog->isValidValue());
    // GGA, GLL and VTG never publish an unchanged RMC.
    deliver("gga", std::make_shared<Gga>());
    deliver("vtg", std::make_shared<Vtg>());
    EXPECT_EQ(produced("positionandspeed"), 2);
}

// The other position and speed sentences cannot start a record by themselves; an RMC has to come
// first.
TEST_F(SourceChoice, NoPositionWithoutRmc) {
    deliver("gga", std::make_shared<Gga>());
    deliver("gll", std::make_shared<Gll>());
    deliver("vtg", std::make_shared<Vtg>());
    EXPECT_EQ(produced("positionandspeed"), 0);
}

// ---------------------------------------------------------------- cross track

TEST_F(SourceChoice, FirstCrossTrackSourceStaysWhileItIsValid) {
    auto xte = std::make_shared<Xte>();
    xte->xteMagnitude->setValue(0.12);
    xte->directionToSteer = QString("L");
    auto apb = std::make_shared<Apb>();
    apb->crossTrackError->setValue(0.5);
    apb->directionToSteer = QString("R");
    apb->destWaypointId = QString("MARK1");

    deliver("xte", xte);
    // The APB's arrival does publish, but with the XTE's values: the count rises to 2 while the
    // error and the steering side stay those of the XTE.
    deliver("apb", apb);
    EXPECT_EQ(produced("crosstrack"), 2);
    auto ct = hub.latestAs<CrossTrack>("crosstrack");
    EXPECT_EQ(ct->crossTrackError, xte->xteMagnitude);
    EXPECT_EQ(ct->directionToSteer, QString("L"));
    EXPECT_FALSE(ct->destWaypointId.has_value()) << "an XTE merge leaves the id alone";
    xte->xteMagnitude->setValue(0.2);
    EXPECT_DOUBLE_EQ(ct->crossTrackError->getPureData(), 0.2) << "shared with the source";
}

// With the chosen source gone invalid, a live one takes over on a fresh
// record, instead of cross track going silent for the rest of the link.
TEST_F(SourceChoice, AnotherCrossTrackSourceTakesOverOnceTheChosenOneIsInvalid) {
    auto xte = std::make_shared<Xte>();
    xte->xteMagnitude->setValue(0.12);
    auto rmb = std::make_shared<Rmb>();
    rmb->crossTrackError->setValue(0.3);
    rmb->destWaypointId = QString("DEST");
    deliver("xte", xte);
    // Exactly the limit at which the XTE turns invalid. The RMB is then published at once, as
    // cross track has no wait.
    advance(60'000);
    deliver("rmb", rmb);
    ASSERT_EQ(produced("crosstrack"), 2);
    auto ct = hub.latestAs<CrossTrack>("crosstrack");
    EXPECT_EQ(ct->crossTrackError, rmb->crossTrackError);
    EXPECT_EQ(ct->destWaypointId, QString("DEST"));
}

TEST_F(SourceChoice, NoCrossTrackWithoutAFreshSource) {
    auto xte = std::make_shared<Xte>();
    xte->setLastTimestamp(30'000);  // arrived 70 s ago
    // Calls the engine directly with the time stamp set by hand. An age of 70 s is past the 60 s
    // limit, so even a first arrival publishes nothing.
    engine().sailDataChanged(RecordKey::xte, *xte, static_cast<double>(Clock::now()));
    EXPECT_EQ(produced("crosstrack"), 0);
}

}  // namespace
}  // namespace ulvar::test
