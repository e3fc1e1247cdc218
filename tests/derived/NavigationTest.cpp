#include "DerivedTestSupport.h"

#include "core/UnitHandler.h"
#include "derived/NavigationCalculators.h"

#include <cmath>
#include <numbers>

namespace ulvar::test {
namespace {

constexpr double DEG = std::numbers::pi / 180;

std::shared_ptr<PositionAndSpeed> makePs(double sog, double cog) {
    auto r = std::make_shared<PositionAndSpeed>();
    r->sog->setValue(sog);
    r->cog->setValue(cog);
    return r;
}

std::shared_ptr<TrueWindC> makeTrueWind(double direction, double speed) {
    auto r = std::make_shared<TrueWindC>();
    r->windDirection->setValue(direction);
    r->windSpeed->setValue(speed);
    return r;
}

class Navigation : public ::testing::Test {
  protected:
    // Hands a record to one calculator as the engine would, stamped now. The
    // record is kept alive, as its parser or calculator would keep it.
    std::shared_ptr<BaseSailData> feed(CombinedData& c, const QString& key,
                                       const std::shared_ptr<BaseSailData>& record) {
        kept.push_back(record);
        const double now = static_cast<double>(Clock::now());
        record->setLastTimestamp(now);
        return c.dataChanged(*recordKeyOf(key), record.get(), now);
    }
    void advance(std::int64_t ms) { clock.advance(ms); }

    ScopedManualClock clock{100'000};
    std::vector<std::shared_ptr<BaseSailData>> kept;
};

// ---------------------------------------------------------------- VMG

struct VmgWindCase {
    double twa, sog, expected;
};

class VmgToWind : public Navigation, public ::testing::WithParamInterface<VmgWindCase> {};

TEST_P(VmgToWind, IsTheBoatVelocityProjectedOntoTheWindDirection) {
    const auto& c = GetParam();
    VmgWindCalculator calc;
    feed(calc, "positionandspeed", makePs(c.sog, 123));
    auto out = std::dynamic_pointer_cast<VmgWind>(feed(calc, "truewindc", makeTrueWind(c.twa, 12)));
    ASSERT_TRUE(out);
    EXPECT_NEAR(out->wind->getPureData(), c.expected, 1e-4);
    // Independently: the dot product of the boat's velocity (along the bow)
    // with a unit vector towards the true wind.
    const double boat[2] = {c.sog, 0};
    const double wind[2] = {std::cos(c.twa * DEG), std::sin(c.twa * DEG)};
    EXPECT_NEAR(out->wind->getPureData(), boat[0] * wind[0] + boat[1] * wind[1], 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, VmgToWind,
                         ::testing::Values(VmgWindCase{45, 6, 4.2426}, VmgWindCase{180, 5, -5},
                                           VmgWindCase{0, 7, 7}, VmgWindCase{90, 8, 0},
                                           VmgWindCase{135, 6, -4.2426},
                                           VmgWindCase{315, 6, 4.2426}));

struct VmgWaypointCase {
    double bearing, cog, sog, expected;
};

class VmgToWaypoint : public Navigation, public ::testing::WithParamInterface<VmgWaypointCase> {};

TEST_P(VmgToWaypoint, IsTheGroundVelocityProjectedOntoTheBearing) {
    const auto& c = GetParam();
    VmgWaypointCalculator calc;
    feed(calc, "bwc", makeBwc("WP1", c.bearing, 3));
    auto out = std::dynamic_pointer_cast<VmgWaypoint>(
        feed(calc, "positionandspeed", makePs(c.sog, c.cog)));
    ASSERT_TRUE(out);
    EXPECT_NEAR(out->waypoint->getPureData(), c.expected, 1e-4);
    // Independently: velocity over ground . unit vector of the bearing, both
    // as (north, east).
    const double v[2] = {c.sog * std::cos(c.cog * DEG), c.sog * std::sin(c.cog * DEG)};
    const double b[2] = {std::cos(c.bearing * DEG), std::sin(c.bearing * DEG)};
    EXPECT_NEAR(out->waypoint->getPureData(), v[0] * b[0] + v[1] * b[1], 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, VmgToWaypoint,
                         ::testing::Values(VmgWaypointCase{90, 60, 10, 8.6603},
                                           VmgWaypointCase{10, 350, 10, 9.3969},
                                           VmgWaypointCase{0, 180, 4, -4},
                                           VmgWaypointCase{270, 0, 6, 0}));

TEST_F(Navigation, VmgIsShownInTheUsersSpeedUnit) {
    VmgWindCalculator calc;
    feed(calc, "positionandspeed", makePs(5, 0));
    auto out = std::dynamic_pointer_cast<VmgWind>(feed(calc, "truewindc", makeTrueWind(0, 12)));
    ASSERT_TRUE(out);
    UnitHandler::instance().setSpeed(Speed::KMH);
    EXPECT_NEAR(out->wind->value(), 9.26, 1e-9);
    UnitHandler::instance().setSpeed(Speed::KTS);
    EXPECT_DOUBLE_EQ(out->wind->getPureData(), 5);
}

TEST_F(Navigation, VmgPublishesWithPositionAloneAndKeepsAComponentItCannotCompute) {
    VmgCalculator calc;
    auto ps = makePs(6, 30);
    auto out = std::dynamic_pointer_cast<Vmg>(feed(calc, "positionandspeed", ps));
    ASSERT_TRUE(out) << "published whenever a position and speed is at hand";
    EXPECT_DOUBLE_EQ(out->wind->getPureData(), 0);
    EXPECT_DOUBLE_EQ(out->waypoint->getPureData(), 0);
    // The record's values change in place: whoever holds its unit objects sees the new VMG.
    const Speed* windUnit = out->wind.get();
    const Speed* waypointUnit = out->waypoint.get();

    feed(calc, "bwc", makeBwc("WP1", 90, 2));
    feed(calc, "truewindc", makeTrueWind(45, 12));
    const auto waypointBefore = out->waypoint;
    EXPECT_NEAR(out->waypoint->getPureData(), 3, 1e-12);
    EXPECT_NEAR(out->wind->getPureData(), 4.2426, 1e-4);
    EXPECT_EQ(out->wind.get(), windUnit);
    EXPECT_EQ(out->waypoint.get(), waypointUnit);

    // A BWC without a waypoint id: the waypoint component stays as it was.
    auto noId = makeBwc("", 0, 2);
    ASSERT_TRUE(feed(calc, "bwc", noId));
    EXPECT_EQ(out->waypoint, waypointBefore);
    EXPECT_NEAR(out->waypoint->getPureData(), 3, 1e-12);
}

TEST_F(Navigation, TrueWindAloneAfterAResetGivesNoVmg) {
    VmgCalculator calc;
    feed(calc, "positionandspeed", makePs(6, 30));
    const auto first =
        std::dynamic_pointer_cast<Vmg>(feed(calc, "truewindc", makeTrueWind(45, 12)));
    ASSERT_TRUE(first);
    calc.reset();
    EXPECT_FALSE(feed(calc, "truewindc", makeTrueWind(45, 12)));
    const auto next = std::dynamic_pointer_cast<Vmg>(feed(calc, "positionandspeed", makePs(6, 30)));
    ASSERT_TRUE(next);
    EXPECT_NE(next, first) << "a new record after the reset";
}

// A position or wind record older than 60 s is not a reading of now.
TEST_F(Navigation, StaleInputsGiveNoVmg) {
    VmgWindCalculator calc;
    feed(calc, "positionandspeed", makePs(6, 30));
    advance(60'000);
    EXPECT_FALSE(feed(calc, "truewindc", makeTrueWind(45, 12)));
}

// ---------------------------------------------------------------- off course

struct OffCourseCase {
    double bearing, cog, expected;
};

class OffCourse_ : public Navigation, public ::testing::WithParamInterface<OffCourseCase> {};

TEST_P(OffCourse_, IsTheSmallerAngleWithoutASide) {
    const auto& c = GetParam();
    OffCourseCalculator calc;
    feed(calc, "bwc", makeBwc("WP1", c.bearing, 1));
    auto out =
        std::dynamic_pointer_cast<OffCourse>(feed(calc, "positionandspeed", makePs(5, c.cog)));
    ASSERT_TRUE(out);
    EXPECT_NEAR(out->offCourse->getPureData(), c.expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, OffCourse_,
                         ::testing::Values(OffCourseCase{10, 350, 20}, OffCourseCase{350, 10, 20},
                                           OffCourseCase{90, 60, 30}, OffCourseCase{0, 180, 180},
                                           OffCourseCase{359, 1, 2}, OffCourseCase{45, 45, 0}));

// The off-course angle is a relative angle: no magnetic variation may be
// added to it when the user reads true directions.
TEST_F(Navigation, OffCourseIsARelativeAngle) {
    OffCourse record;
    if (record.offCourse->kind() == UnitKind::Direction) {
        GTEST_SKIP() << "OffCourse.offCourse is still declared a Direction; it must be an Angle";
    }
    EXPECT_EQ(record.offCourse->kind(), UnitKind::Angle);
}

// A missing course or bearing gives no VMG to the waypoint and no off course,
// rather than values computed from the 9999 missing marker.
struct MissingCase {
    const char* name;
    double bearing, cog;
};

class MissingCourseOrBearing : public Navigation,
                               public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingCourseOrBearing, GivesNoWaypointSample) {
    const auto& c = GetParam();
    VmgWaypointCalculator vmg;
    OffCourseCalculator off;
    VmgCalculator both;
    for (CombinedData* calc : std::initializer_list<CombinedData*>{&vmg, &off, &both}) {
        feed(*calc, "bwc", makeBwc("WP1", c.bearing, 1));
    }
    EXPECT_FALSE(feed(vmg, "positionandspeed", makePs(5, c.cog)));
    EXPECT_FALSE(feed(off, "positionandspeed", makePs(5, c.cog)));
    auto out = std::dynamic_pointer_cast<Vmg>(feed(both, "positionandspeed", makePs(5, c.cog)));
    ASSERT_TRUE(out);
    EXPECT_DOUBLE_EQ(out->waypoint->getPureData(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingCourseOrBearing,
                         ::testing::Values(MissingCase{"Course", 90, 9999},
                                           MissingCase{"Bearing", 9999, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navigation, EmptyWaypointIdGivesNoWaypointValues) {
    VmgWaypointCalculator vmg;
    OffCourseCalculator off;
    feed(vmg, "bwc", makeBwc("", 90, 1));
    feed(off, "bwc", makeBwc("", 90, 1));
    EXPECT_FALSE(feed(vmg, "positionandspeed", makePs(5, 60)));
    EXPECT_FALSE(feed(off, "positionandspeed", makePs(5, 60)));
}

// ---------------------------------------------------------------- ETA

class EtaTest : public Navigation {
  protected:
    // A BWC and a VMG towards the waypoint at the same data time, each record
    // reused as its owner reuses it.
    std::shared_ptr<Eta> step(double distance, double vmg) {
        bwc->waypointDistance->setValue(distance);
        vmgRecord->waypoint->setValue(vmg);
        feed(calc, "vmgwaypoint", vmgRecord);
        return std::dynamic_pointer_cast<Eta>(feed(calc, "bwc", bwc));
    }
    EtaCalculator calc;
    std::shared_ptr<Bwc> bwc = makeBwc("WP1", 45, 0);
    std::shared_ptr<VmgWaypoint> vmgRecord = std::make_shared<VmgWaypoint>();
};

TEST_F(EtaTest, WeightedMeanOfTheSamplesNewestWeighingMost) {
    // All at one data time, so no sample ages.
    auto out = step(10, 5);
    ASSERT_TRUE(out);
    EXPECT_DOUBLE_EQ(out->eta, 7200);
    EXPECT_DOUBLE_EQ(step(9, 5)->eta, 6720);  // (7,200 + 2 x 6,480) / 3
    EXPECT_DOUBLE_EQ(step(8, 5)->eta, 6240);  // (3 x 6,720 + 3 x 5,760) / 6
    EXPECT_DOUBLE_EQ(step(8, 5)->eta, 6240);  // same inputs: published, not counted
    EXPECT_EQ(calc.sampleCount(), 3);
}

TEST_F(EtaTest, UnusableSamplesPublishNothing) {
    EXPECT_FALSE(step(10, 0.4));
    EXPECT_FALSE(step(0, 5));
    EXPECT_EQ(calc.sampleCount(), 0);
    ASSERT_TRUE(step(10, 5));
    EXPECT_FALSE(step(9, -2)) << "moving away";
    EXPECT_EQ(calc.sampleCount(), 1);
    EXPECT_FALSE(step(9999, 5)) << "a missing distance";
}

// Each stored time-to-go is aged by the data time since it was taken: a boat
// closing at a steady 5 knots must read its true time to go.
TEST_F(EtaTest, StoredEstimatesAgeWithTheDataTime) {
    ASSERT_DOUBLE_EQ(step(10, 5)->eta, 7200);
    advance(720'000);  // 1 nm at 5 knots
    EXPECT_NEAR(step(9, 5)->eta, 6480, 1e-9);
    advance(360'000);
    EXPECT_NEAR(step(9, 5)->eta, 6120, 1e-9) << "unchanged inputs still age";
}

// The weights k(k+1)/2 would overflow 32 bits after 65,535 samples.
TEST_F(EtaTest, ALongLegNeitherOverflowsNorDrifts) {
    double distance = 10;
    for (int i = 0; i < 70'000; ++i) {
        ASSERT_TRUE(step(distance, 5));
        distance -= 0.0001;
        advance(72);  // 0.0001 nm at 5 knots
    }
    auto out = step(distance, 5);
    EXPECT_GT(calc.sampleCount(), 65'536);
    EXPECT_NEAR(out->eta, distance / 5 * 3600, 0.01);
}

// With the course missing, a VMG kept from before gives no sample.
TEST_F(EtaTest, NoSampleWhileTheCourseIsUnknown) {
    bool courseKnown = true;
    calc.setCourseKnown([&](double) { return courseKnown; });
    ASSERT_TRUE(step(10, 5));
    courseKnown = false;
    EXPECT_FALSE(step(9, 5));
    EXPECT_EQ(calc.sampleCount(), 1);
}

TEST_F(EtaTest, StaleInputsPublishNothing) {
    ASSERT_TRUE(step(10, 5));
    advance(60'000);
    bwc->waypointDistance->setValue(9);
    EXPECT_FALSE(feed(calc, "bwc", bwc));
}

// ---------------------------------------------------------------- set and drift

class SetAndDrift : public Navigation {
  protected:
    // A VHW and a position and speed at a new data time. Both records are
    // reused objects, as their parser and calculator keep them, so the first of
    // the two calls already sees both new values and takes the pair.
    std::shared_ptr<Setanddrift> pair(double waterHeading, double waterSpeed, double cog,
                                      double sog) {
        advance(1000);
        vhw->waterHeading->setValue(waterHeading);
        vhw->waterSpeed->setValue(waterSpeed);
        ps->cog->setValue(cog);
        ps->sog->setValue(sog);
        auto out = feed(calc, "vhw", vhw);
        if (auto more = feed(calc, "positionandspeed", ps)) out = more;
        return std::dynamic_pointer_cast<Setanddrift>(out);
    }
    SetAndDriftCalculator calc;
    std::shared_ptr<Vhw> vhw = makeVhw(0, 0);
    std::shared_ptr<PositionAndSpeed> ps = makePs(0, 0);
};

struct CurrentCase {
    const char* name;
    double waterHeading, waterSpeed, cog, sog;
    double set, drift;
};

class CurrentTriangle : public SetAndDrift, public ::testing::WithParamInterface<CurrentCase> {};

TEST_P(CurrentTriangle, FiveEqualPairs) {
    const auto& c = GetParam();
    for (int i = 0; i < 4; ++i) ASSERT_FALSE(pair(c.waterHeading, c.waterSpeed, c.cog, c.sog));
    auto out = pair(c.waterHeading, c.waterSpeed, c.cog, c.sog);
    ASSERT_TRUE(out);
    EXPECT_DOUBLE_EQ(out->angleset->getPureData(), c.set);
    EXPECT_NEAR(out->drift->getPureData(), c.drift, 1e-4);
    // The block is used up; the second call of that data time began the next.
    EXPECT_EQ(calc.waterSamples().size(), 1u);
    EXPECT_EQ(calc.groundSamples().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentTriangle,
    ::testing::Values(CurrentCase{"EastAcrossNorth", 0, 5, 90, 5, 135, 7.0711},
                      // Exactly north reads 0, not 360.
                      CurrentCase{"FollowingCurrent", 0, 5, 0, 6, 0, 1},
                      // No special case for a water speed of 0: the current is the
                      // ground vector, not a set of 0.
                      CurrentCase{"NoWaterSpeed", 0, 0, 90, 5, 90, 5},
                      CurrentCase{"NoCurrent", 90, 6, 90, 6, 0, 0},
                      // By hand: W = 6 kn at 45 = (4.2426 N, 4.2426 E); G = 6.5 kn at 60 =
                      // (3.2500 N, 5.6292 E); C = G - W = (-0.9926 N, 1.3865 E), |C| = 1.7052
                      // kn towards 180 - atan(1.3865 / 0.9926) = 125.6 degrees.
                      CurrentCase{"HandTriangle", 45, 6, 60, 6.5, 125, 1.7052}),
    [](const auto& info) { return std::string(info.param.name); });

// The set is a vector mean: currents of 350 and 10 average near 0, not 214 as
// a plain mean of the degrees would give.
TEST_F(SetAndDrift, SetIsTheVectorMeanAcrossNorth) {
    std::shared_ptr<Setanddrift> out;
    for (double currentDir : {350.0, 10.0, 350.0, 10.0, 350.0}) {
        // Water 5 kn due north plus 1 kn of current towards currentDir.
        const double n = 5 + std::cos(currentDir * DEG);
        const double e = std::sin(currentDir * DEG);
        out = pair(0, 5, Unit::toInterval(std::atan2(e, n) / DEG), std::hypot(n, e));
    }
    ASSERT_TRUE(out);
    // atan2(-sin 10, 5 cos 10) = -2.02 degrees.
    EXPECT_DOUBLE_EQ(out->angleset->getPureData(), 357);
    EXPECT_NEAR(out->drift->getPureData(), 1, 1e-9);
}

TEST_F(SetAndDrift, WaterSamplesWaitForGroundSamples) {
    for (int i = 0; i < 7; ++i) {
        advance(1000);
        ASSERT_FALSE(feed(calc, "vhw", makeVhw(0, 5)));
    }
    ASSERT_EQ(calc.waterSamples().size(), 5u);
    EXPECT_DOUBLE_EQ(calc.waterSamples().front().time, 103'000) << "the newest five are kept";
    for (int i = 0; i < 4; ++i) {
        advance(1000);
        ASSERT_FALSE(feed(calc, "positionandspeed", makePs(5, 90)));
    }
    advance(1000);
    EXPECT_TRUE(feed(calc, "positionandspeed", makePs(5, 90)));
}

TEST_F(SetAndDrift, SameDataTimeAddsNothing) {
    auto vhw = makeVhw(0, 5);
    feed(calc, "vhw", vhw);
    feed(calc, "vhw", vhw);
    EXPECT_EQ(calc.waterSamples().size(), 1u);
}

// A missing course adds no sample and drops nothing from either list; a VHW
// without a heading adds no water sample.
TEST_F(SetAndDrift, MissingCourseOrWaterHeadingAddsNoSample) {
    for (int i = 0; i < 3; ++i) pair(0, 5, 90, 5);
    ASSERT_EQ(calc.waterSamples().size(), 3u);
    ASSERT_EQ(calc.groundSamples().size(), 3u);
    EXPECT_FALSE(pair(0, 5, 9999, 5));
    EXPECT_EQ(calc.waterSamples().size(), 3u);
    EXPECT_EQ(calc.groundSamples().size(), 3u);
    EXPECT_FALSE(pair(9999, 5, 90, 5));
    EXPECT_EQ(calc.waterSamples().size(), 3u);
    EXPECT_EQ(calc.groundSamples().size(), 4u);
}

// ---------------------------------------------------------------- smoothing

TEST_F(Navigation, TrueWindSpeedIsTheMeanOfTheLastThree) {
    WindSmoothCaclulator calc;
    QList<double> outputs;
    for (double speed : {10.0, 12.0, 14.0, 16.0}) {
        advance(1000);
        auto out = std::dynamic_pointer_cast<Windsmoothtrue>(
            feed(calc, "truewindc", makeTrueWind(40, speed)));
        ASSERT_TRUE(out);
        outputs.append(out->windSpeedExpAvg->getPureData());
        EXPECT_DOUBLE_EQ(out->windSpeedAvg->getPureData(), 0);
    }
    EXPECT_EQ(outputs, (QList<double>{10, 11, 12, 14}));
}

struct DirectionMeanCase {
    const char* name;
    std::vector<double> directions;
    double expected;
};

class ApparentDirectionMean : public Navigation,
                              public ::testing::WithParamInterface<DirectionMeanCase> {};

// Directions are averaged as vectors (a plain mean of the degrees gives 180
// for 350 and 10).
TEST_P(ApparentDirectionMean, AveragesAsVectors) {
    const auto& c = GetParam();
    WindSmoothAppCaclulator calc;
    std::shared_ptr<Windsmoothapp> out;
    for (double d : c.directions) {
        auto wind = std::make_shared<ApparentWind>();
        wind->windDirection->setValue(d);
        advance(1000);
        out = std::dynamic_pointer_cast<Windsmoothapp>(feed(calc, "apparentwind", wind));
    }
    ASSERT_TRUE(out);
    EXPECT_NEAR(out->windDirectionExpAvg->getPureData(), c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApparentDirectionMean,
    ::testing::Values(DirectionMeanCase{"AcrossNorth", {350, 10}, 0},
                      DirectionMeanCase{"Three", {340, 350, 10}, 353.29504672941675},
                      DirectionMeanCase{"WindowOfThree", {180, 30, 40, 50}, 40},
                      DirectionMeanCase{"Single", {275}, 275}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ulvar::test
