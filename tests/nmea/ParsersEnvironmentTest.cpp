/*
 * Feeds NMEA sentences for wind, depth, heading, water speed, weather, rudder and turn rate to the
 * parsers and compares the stored records with worked values. Each body goes through dispatch,
 * which yields a value when the sentence is accepted, and recordOf then fetches the record it
 * filled. Records live on between sentences, so many expectations rest on what earlier lines of
 * the same test stored. The magnetic variation in Direction is shared in the same way: some
 * sentences set it and later true headings are converted with it. Refusals are checked by
 * expectRefused.
 */
#include "nmea/ParsersEnvironment.h"

#include "NmeaMessageTestHelpers.h"
#include "core/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Parser records and the magnetic variation outlive a single test, so the state is reset on both
// sides: before, to start from known values, and after, to leave nothing behind for other suites
// in the same process.
class EnvironmentParsers : public ::testing::Test {
  protected:
    void SetUp() override { resetNmeaState(); }
    void TearDown() override { resetNmeaState(); }
};

// Reads the stored number as it is, so a missing value shows up as 9999 instead of being hidden. A
// template, because speeds, angles, depths and temperatures are different types with the same
// getter.
template <class U>
double raw(const std::shared_ptr<U>& u) {
    return u->getPureData();
}

// Checks that a sentence yields nothing and changes nothing. The body needs a two-letter talker
// before its three-letter id, since substr(2, 3) picks "MWV" out of "IIMWV".
void expectRefused(const std::string& body) {
    const std::string id = body.substr(2, 3);
    // The clone is needed because a parser writes into one lasting record; holding just the
    // pointer would compare the record with itself and always pass.
    const auto before = parsers().parserFor(id)->record()->clone();
    const double variation = Direction::variation();
    EXPECT_FALSE(dispatch(body).has_value()) << body;
    EXPECT_TRUE(sameValues(*before, *parsers().parserFor(id)->record())) << body;
    EXPECT_EQ(Direction::variation(), variation) << body;
}

}  // namespace

// Every speed is stored in knots, whatever unit letter came with it, in either case. 10 m/s gives
// 19.4385, 10 statute miles per hour gives 8.68977 and 18.52 km/h gives 10.
TEST_F(EnvironmentParsers, WindSpeedUnitsAndCap) {
    struct Case {
        const char* body;
        double knots;
    };
    const std::vector<Case> cases{
        {"IIMWV,045.0,R,10.0,N,A", 10},      {"IIMWV,045.0,R,10.0,n,A", 10},
        {"IIMWV,045.0,R,10.0,M,A", 19.4385}, {"IIMWV,045.0,R,10.0,m,A", 19.4385},
        {"IIMWV,045.0,R,10.0,S,A", 8.68977}, {"IIMWV,045.0,R,10.0,s,A", 8.68977},
        {"IIMWV,045.0,R,18.52,K,A", 10},     {"IIMWV,045.0,R,18.52,k,A", 10},
        {"IIMWV,045.0,R,200.0,N,A", 200},  // exactly at the cap passes
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(dispatch(c.body)) << c.body;
        const auto mwv = recordOf<Mwv>("MWV");
        EXPECT_NEAR(raw(mwv->windSpeed), c.knots, 1e-4) << c.body;
        EXPECT_DOUBLE_EQ(raw(mwv->windAngle), 45) << c.body;
        EXPECT_EQ(mwv->windDirectionRef, QString("R")) << c.body;
    }
    // Stores 10 kn first, so that the next sentence has an earlier speed to fall back on.
    ASSERT_TRUE(dispatch("IIMWV,045.0,T,10.0,N,A"));
    // An unknown unit letter leaves the speed; the stored speed still meets the cap.
    ASSERT_TRUE(dispatch("IIMWV,050.0,R,99.0,X,A"));
    EXPECT_DOUBLE_EQ(raw(recordOf<Mwv>("MWV")->windSpeed), 10);
    EXPECT_DOUBLE_EQ(raw(recordOf<Mwv>("MWV")->windAngle), 50);
    // A 250 kn wind is a sensor fault: refused, and the record keeps the last good wind.
    expectRefused("IIMWV,060.0,R,250.0,N,A");
    // Together with the accepted 200.0 above, this pins the cap as inclusive: 200 passes and 200.1
    // does not.
    expectRefused("IIMWV,060.0,R,200.1,N,A");
    // A good speed without an angle is not enough for a wind.
    expectRefused("IIMWV,,R,10.0,N,A");
    expectRefused("IIMWV,,,,");
}

// The side letter becomes the sign of the angle: left is negative, right is positive. The speed is
// taken from the first filled field in the order knots, m/s, km/h.
TEST_F(EnvironmentParsers, RelativeAndTrueWindSides) {
    ASSERT_TRUE(dispatch("IIVWR,030,L,12.0,N,,,,"));
    const auto vwr = recordOf<Vwr>("VWR");
    EXPECT_DOUBLE_EQ(raw(vwr->windDirection), -30);
    EXPECT_DOUBLE_EQ(raw(vwr->windSpeed), 12);
    // Knots are empty here, so 5.0 m/s is converted: 5.0 * 1.94384 = 9.71923. The vwr pointer
    // fetched earlier sees the new values because the record is updated in place.
    ASSERT_TRUE(dispatch("IIVWR,030,R,,N,5.0,M,,"));
    EXPECT_DOUBLE_EQ(raw(vwr->windDirection), 30);
    EXPECT_NEAR(raw(vwr->windSpeed), 9.71923, 1e-5);
    // The side may also be a lower-case word: "left" still gives -40.
    ASSERT_TRUE(dispatch("IIVWR,040,left,,N,,M,18.52,K"));
    EXPECT_DOUBLE_EQ(raw(vwr->windDirection), -40);
    EXPECT_NEAR(raw(vwr->windSpeed), 10, 1e-9);
    // VWR has no cap.
    ASSERT_TRUE(dispatch("IIVWR,040,R,250,N,,,,"));
    EXPECT_DOUBLE_EQ(raw(vwr->windSpeed), 250);
    expectRefused("IIVWR,,L,12.0,N,,,,");
    EXPECT_DOUBLE_EQ(raw(vwr->windDirection), 40);

    // Keeps the sign rule of VWR, but an angle with no speed at all is accepted.
    ASSERT_TRUE(dispatch("IIVWT,030.,L,,N,,M,,K"));
    const auto vwt = recordOf<Vwt>("VWT");
    EXPECT_DOUBLE_EQ(raw(vwt->relativeWindAngleToVessel), -30);
    // No speed field: the speed is missing, not 0 (and no sensor fault either).
    EXPECT_DOUBLE_EQ(raw(vwt->windSpeed), 9999);
    EXPECT_FALSE(vwt->windSpeed->isValidValue());
    EXPECT_EQ(vwt->vesselHeading, QString("L"));
    // Two speeds that differ slightly show which one wins: 5.2 m/s is about 10.108 kn and 18.7
    // km/h about 10.097 kn, and the tight tolerance accepts just the first.
    ASSERT_TRUE(dispatch("IIVWT,030.,r,,N,05.2,M,018.7,K"));
    EXPECT_DOUBLE_EQ(raw(vwt->relativeWindAngleToVessel), 30);
    EXPECT_NEAR(raw(vwt->windSpeed), 5.2 * 1.94384449, 1e-9);
    ASSERT_TRUE(dispatch("IIVWT,030.,R,,N,,M,018.7,K"));
    EXPECT_NEAR(raw(vwt->windSpeed), 18.7 * 0.539956803, 1e-9);
    // Unlike VWR, this sentence is capped, so 201 kn is refused.
    expectRefused("IIVWT,030.,R,201,N,,M,,K");
    expectRefused("IIVWT,,R,10.1,N,05.2,M,018.7,K");
}

// The user's correction is added to the magnetic direction and the sum is wrapped into the circle:
// 5 - 10 gives 355 and 355 + 10 gives 5. The 9999 of a missing direction must not be shifted, or
// it would look like a value.
TEST_F(EnvironmentParsers, GroundWindTakesTheCorrection) {
    TempFolders folders;
    struct Case {
        double correction;
        const char* body;
        double direction;
        double knots;
    };
    const std::vector<Case> cases{
        {10, "IIMWD,,,5.0,M,10.1,N,05.2,M", 15, 10.1},
        {-10, "IIMWD,,,5.0,M,10.1,N,05.2,M", 355, 10.1},
        {10, "IIMWD,,,355.0,M,,N,05.2,M", 5, 5.2 * 1.94384449},
        // No magnetic direction: missing, whatever the correction.
        {10, "IIMWD,046.,T,,,,,5.2,M", 9999, 5.2 * 1.94384449},
    };
    for (const Case& c : cases) {
        // Set before the dispatch, because the correction is applied while the sentence is parsed
        // and not when the record is read.
        WindCorrection::instance().setWindCorrection(c.correction);
        ASSERT_TRUE(dispatch(c.body)) << c.body;
        const auto mwd = recordOf<Mwd>("MWD");
        EXPECT_NEAR(raw(mwd->windDirection), c.direction, 1e-9) << c.body;
        EXPECT_NEAR(raw(mwd->windSpeed), c.knots, 1e-9) << c.body;
    }
    expectRefused("IIMWD,,,5.0,M,250,N,,M");
    // The correction sits in a singleton and would otherwise shift wind directions in later tests.
    WindCorrection::instance().resetForTests();
}

// The number of comma-separated parts, with the id counted, selects the DPT layout, so a trailing
// comma matters. Four parts give depth and offset, and five also give the maximum range.
TEST_F(EnvironmentParsers, DepthLayouts) {
    ASSERT_TRUE(dispatch("IIDPT,5.2,-1.0,100"));
    const auto dpt = recordOf<Dpt>("DPT");
    EXPECT_DOUBLE_EQ(raw(dpt->waterDepth), 5.2);
    EXPECT_DOUBLE_EQ(raw(dpt->offset), -1.0);
    // The offset carries its own sign and is simply added: 5.2 + -1.0 = 4.2.
    EXPECT_DOUBLE_EQ(raw(dpt->waterDepthWithOffset), 4.2);
    EXPECT_DOUBLE_EQ(raw(dpt->maximumRange), 0);
    // Three parts: the depth only, with the offset stored before.
    ASSERT_TRUE(dispatch("IIDPT,6.2,0.5"));
    // The 0.5 in the sentence is not read; the stored -1.0 still applies, so 6.2 becomes 5.2.
    EXPECT_DOUBLE_EQ(raw(dpt->offset), -1.0);
    EXPECT_DOUBLE_EQ(raw(dpt->waterDepthWithOffset), 5.2);
    ASSERT_TRUE(dispatch("IIDPT,7.0,0.3,50,"));
    EXPECT_DOUBLE_EQ(raw(dpt->maximumRange), 50);
    EXPECT_DOUBLE_EQ(raw(dpt->waterDepthWithOffset), 7.3);
    // Field counts that are no known layout, and an empty depth, are refused.
    expectRefused("IIDPT,8.0");
    expectRefused("IIDPT,8.0,0.3,50,1,2");
    expectRefused("IIDPT,,0.3,50");
    expectRefused("IIDPT,,,");

    // With just feet filled, 10.0 * 0.3048 = 3.048 m. The next sentence has both, and its metres
    // win over the converted feet.
    ASSERT_TRUE(dispatch("IIDBT,10.0,f,,M,,F"));
    EXPECT_NEAR(raw(recordOf<Dbt>("DBT")->waterDepth), 3.048, 1e-6);
    ASSERT_TRUE(dispatch("IIDBT,10.0,f,2.4,M,,F"));
    EXPECT_DOUBLE_EQ(raw(recordOf<Dbt>("DBT")->waterDepth), 2.4);
    expectRefused("IIDBT,,,,,,");
    expectRefused("IIDBT,10.0,f");
}

// The order of sentences matters throughout: each HDG may change the shared variation, and the HDT
// and HTC checks further down depend on the +6 left by the last accepted one.
TEST_F(EnvironmentParsers, HeadingsAndVariation) {
    ASSERT_TRUE(dispatch("IIHDG,100.0,,,5.0,W"));
    const auto hdg = recordOf<Hdg>("HDG");
    EXPECT_DOUBLE_EQ(raw(hdg->sensorHeading), 100);
    // West is stored as a negative variation, so that adding it to a magnetic heading gives the
    // true one: 100 + -5 = 95.
    EXPECT_DOUBLE_EQ(Direction::variation(), -5);
    EXPECT_TRUE(Direction::isVariationValid());
    EXPECT_DOUBLE_EQ(raw(hdg->sensorHeading) + Direction::variation(), 95);
    ASSERT_TRUE(dispatch("IIHDG,100.0,,,5.0,E"));
    EXPECT_DOUBLE_EQ(Direction::variation(), 5);
    // With no letter the earlier one decides.
    ASSERT_TRUE(dispatch("IIHDG,370.0,1.5,W,6.0,"));
    EXPECT_DOUBLE_EQ(Direction::variation(), 6);
    // Headings are wrapped into the circle, so 370 is stored as 10. The deviation below keeps its
    // plain number, with its letter in a field of its own.
    EXPECT_DOUBLE_EQ(raw(hdg->sensorHeading), 10);
    EXPECT_DOUBLE_EQ(hdg->magneticDeviation, 1.5);
    EXPECT_EQ(hdg->magneticDeviationDirection, QString("W"));
    expectRefused("IIHDG,,,,3.0,W");
    // A variation signed by anything but E or W, or by nothing known, is refused.
    expectRefused("IIHDG,100.0,,,5.0,w");
    expectRefused("IIHDG,100.0,,,5.0,X");
    // Forgets the earlier E, so the next sentence has neither a letter nor a remembered one to
    // give 5.0 a sign. With the variation itself empty, no letter is needed and the heading is
    // accepted.
    resetNmeaState();
    expectRefused("IIHDG,100.0,,,5.0,");
    ASSERT_TRUE(dispatch("IIHDG,100.0,,,,"));
    ASSERT_TRUE(dispatch("IIHDG,370.0,1.5,W,6.0,E"));
    // A broken variation is never assigned.
    ASSERT_TRUE(dispatch("IIHDG,20.0,,,inf,E"));
    EXPECT_DOUBLE_EQ(Direction::variation(), 6);

    // True headings are kept magnetic.
    ASSERT_TRUE(dispatch("IIHDT,003.0,T"));
    // True minus variation: 3 - 6 = -3, wrapped to 357. HTC does the same below with 100 - 6 = 94.
    EXPECT_DOUBLE_EQ(raw(recordOf<Hdt>("HDT")->heading), 357);
    ASSERT_TRUE(dispatch("IIHTC,100.0"));
    EXPECT_DOUBLE_EQ(raw(recordOf<Htc>("HTC")->commandHeading), 94);
    expectRefused("IIHDT,,T");
    expectRefused("IIHTC,");

    ASSERT_TRUE(dispatch("APHDM,218.722,M"));
    // Already magnetic, so the variation of 6 is not taken off.
    EXPECT_DOUBLE_EQ(raw(recordOf<Hdm>("HDM")->heading), 218.722);
    // No heading: nothing to yield (the reference letter is no value).
    expectRefused("APHDM,,M");

    ASSERT_TRUE(dispatch("FTHSC,40.12,T,39.11,M"));
    EXPECT_DOUBLE_EQ(raw(recordOf<Hsc>("HSC")->commandHeading), 39.11);
    // With the letters swapped, neither 41.12 nor 38.11 is stored. The sentence is still accepted,
    // and the command heading stays at 39.11.
    ASSERT_TRUE(dispatch("FTHSC,41.12,M,38.11,T"));
    EXPECT_DOUBLE_EQ(raw(recordOf<Hsc>("HSC")->commandHeading), 39.11);

    ASSERT_TRUE(dispatch("IIHCC,123.4"));
    EXPECT_EQ(recordOf<Hcc>("HCC")->compassHeading, 123.4);
    ASSERT_TRUE(dispatch("IIHCD,10.0,M,12.0,C,2.0,E"));
    EXPECT_EQ(recordOf<Hcd>("HCD")->magneticHeading, 10);
    EXPECT_EQ(recordOf<Hcd>("HCD")->compassHeading, 12);
    EXPECT_EQ(recordOf<Hcd>("HCD")->magneticDeviation, 2);
}

// HVM gives a variation entered by hand, which must not replace one that is already known. Its
// record is updated either way; only the shared value is guarded.
TEST_F(EnvironmentParsers, ManualVariationOnlyFillsIn) {
    ASSERT_TRUE(dispatch("GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,2.0,W"));
    ASSERT_TRUE(dispatch("IIHVM,3.0,E"));
    // RMC set 2.0 W, that is -2, and the 3.0 E from HVM leaves it alone.
    EXPECT_DOUBLE_EQ(Direction::variation(), -2);
    EXPECT_DOUBLE_EQ(recordOf<Hvm>("HVM")->magneticVariation, 3);
    Direction::resetVariationForTests();  // as a connect does
    ASSERT_TRUE(dispatch("IIHVM,3.0,E"));
    EXPECT_DOUBLE_EQ(Direction::variation(), 3);
    EXPECT_TRUE(Direction::isVariationValid());
    ASSERT_TRUE(dispatch("IIHVM,4.0,W"));
    // The guard also holds against HVM itself: the first value after the reset stays until the
    // variation is reset again.
    EXPECT_DOUBLE_EQ(Direction::variation(), 3);
    EXPECT_EQ(recordOf<Hvm>("HVM")->magneticDirection, QString("W"));
    expectRefused("IIHVM,4.0,w");
    expectRefused("IIHVM,4.0,");
}

TEST_F(EnvironmentParsers, WaterSpeedDistanceAndCurrent) {
    ASSERT_TRUE(dispatch("IIVHW,,,016,M,,,11.1,K"));
    const auto vhw = recordOf<Vhw>("VHW");
    EXPECT_NEAR(raw(vhw->waterSpeed), 5.99352, 1e-5);
    EXPECT_DOUBLE_EQ(raw(vhw->waterHeading), 16);
    // Both speeds are filled and the knots win: 11.33 km/h would give about 6.118 instead of 6.12.
    ASSERT_TRUE(dispatch("IIVHW,,T,,M,06.12,N,11.33,K"));
    EXPECT_DOUBLE_EQ(raw(vhw->waterSpeed), 6.12);
    // A sentence without a heading leaves no earlier heading looking fresh.
    EXPECT_FALSE(vhw->waterHeading->isValidValue());
    expectRefused("IIVHW,,T,,M,,N,,K");

    ASSERT_TRUE(dispatch("IIVPW,,N,3.4,M"));
    EXPECT_NEAR(raw(recordOf<Vpw>("VPW")->speed), 3.4 * 1.94384449, 1e-9);
    ASSERT_TRUE(dispatch("IIVPW,1.2,N,3.4,M"));
    EXPECT_DOUBLE_EQ(raw(recordOf<Vpw>("VPW")->speed), 1.2);

    // The short layout carries water distances alone, so the ground distance is still at its
    // initial 0.
    ASSERT_TRUE(dispatch("IIVLW,01466,N,000.8,N"));
    const auto vlw = recordOf<Vlw>("VLW");
    EXPECT_DOUBLE_EQ(raw(vlw->totalComWaterDist), 1466);
    EXPECT_DOUBLE_EQ(raw(vlw->waterDistSinceReset), 0.8);
    EXPECT_DOUBLE_EQ(raw(vlw->totalComGroundDist), 0);
    ASSERT_TRUE(dispatch("IIVLW,01466,N,000.8,N,2000.5,N,3.5,N"));
    EXPECT_DOUBLE_EQ(raw(vlw->totalComGroundDist), 2000.5);
    EXPECT_DOUBLE_EQ(raw(vlw->groundDistSinceReset), 3.5);
    // Field 7 only when the sentence has it.
    ASSERT_TRUE(dispatch("IIVLW,01467,N,000.9,N,2001.5"));
    EXPECT_DOUBLE_EQ(raw(vlw->totalComGroundDist), 2001.5);
    EXPECT_DOUBLE_EQ(raw(vlw->groundDistSinceReset), 3.5);

    ASSERT_TRUE(dispatch("IIVDR,10.1,T,372.3,M,1.2,N"));
    // Takes the magnetic 372.3, wrapped to 12.3, and not the true 10.1. Without the magnetic
    // direction the sentence is refused, even though a true one is there.
    EXPECT_NEAR(raw(recordOf<Vdr>("VDR")->direction), 12.3, 1e-9);
    EXPECT_DOUBLE_EQ(raw(recordOf<Vdr>("VDR")->currentSpeed), 1.2);
    expectRefused("IIVDR,10.1,T,,M,1.5,N");
}

TEST_F(EnvironmentParsers, WeatherRudderAndTurn) {
    ASSERT_TRUE(
        dispatch("WIMDA,,I,+1.0132,B,+03.1,C,+5.6,C,40.0,3.0,+3.4,C,90.0,T,85.0,M,,N,3.0,M"));
    const auto mda = recordOf<Mda>("MDA");
    // Bar is stored as whole millibars: 1.0132 becomes 1013.
    EXPECT_EQ(raw(mda->barometricPressure), 1013);
    EXPECT_NEAR(raw(mda->windSpeed), 5.83153, 1e-5);
    EXPECT_DOUBLE_EQ(raw(mda->airTemp), 3.1);
    EXPECT_DOUBLE_EQ(raw(mda->waterTemp), 5.6);
    EXPECT_DOUBLE_EQ(raw(mda->relativeHumidity), 40);
    EXPECT_DOUBLE_EQ(raw(mda->absoluteHumidity), 3);
    EXPECT_DOUBLE_EQ(raw(mda->dewPoint), 3.4);
    EXPECT_DOUBLE_EQ(raw(mda->windDirection), 85);
    ASSERT_TRUE(dispatch("WIMDA,,I,1.0125,B,,C,,C,,,,C,,T,,M,10.0,N,,M"));
    EXPECT_EQ(raw(mda->barometricPressure), 1013);  // 1012.5 rounds up
    EXPECT_DOUBLE_EQ(raw(mda->windSpeed), 10);
    // Empty fields overwrite the earlier 3.1 with the missing value 9999, so an old temperature
    // cannot pass for a new one.
    EXPECT_EQ(raw(mda->airTemp), 9999);
    EXPECT_EQ(raw(mda->dewPoint), 9999);
    // Wind speed alone is enough for MDA to be accepted. With no pressure and no speed, as in the
    // last sentence, it is refused.
    ASSERT_TRUE(dispatch("WIMDA,,I,,B,,C,,C,,,,C,,T,,M,,N,3.0,M"));
    EXPECT_EQ(raw(mda->barometricPressure), 9999);
    EXPECT_NEAR(raw(mda->windSpeed), 5.83153, 1e-5);
    expectRefused("WIMDA,,I,,B,,C,,C,,,,C,,T,,M,,N,,M");

    ASSERT_TRUE(dispatch("IIMHU,55.0,6.5,12.0,C"));
    EXPECT_EQ(recordOf<Mhu>("MHU")->relativeHumidity, 55);
    EXPECT_DOUBLE_EQ(raw(recordOf<Mhu>("MHU")->dewPoint), 12);
    ASSERT_TRUE(dispatch("WIMMB,29.9,I,1.0123,B"));
    EXPECT_EQ(recordOf<Mmb>("MMB")->pressureIncOfMercury, 29.9);
    EXPECT_EQ(recordOf<Mmb>("MMB")->pressureBar, 1.0123);
    ASSERT_TRUE(dispatch("IIMTA,26.,C"));
    EXPECT_DOUBLE_EQ(raw(recordOf<Mta>("MTA")->temperature), 26);
    ASSERT_TRUE(dispatch("IIMTW,+14.5,C"));
    expectRefused("IIMTW,,C");
    EXPECT_DOUBLE_EQ(raw(recordOf<Mtw>("MTW")->temperature), 14.5);

    ASSERT_TRUE(dispatch("IIRSA,10.5,A,,V"));
    const auto rsa = recordOf<Rsa>("RSA");
    EXPECT_EQ(rsa->rudderSensorStarboard, 10.5);
    EXPECT_EQ(rsa->rudderSensorStarboardValid, 1);
    EXPECT_EQ(rsa->rudderSensorPort, 0);
    EXPECT_EQ(rsa->rudderSensorPortValid, 0);
    ASSERT_TRUE(dispatch("IIRSA,,V,-3.0,A"));
    // An empty sensor field keeps the last angle and just the flag drops to 0, so readers must
    // check the flag before using the angle.
    EXPECT_EQ(rsa->rudderSensorStarboard, 10.5);
    EXPECT_EQ(rsa->rudderSensorStarboardValid, 0);
    EXPECT_EQ(rsa->rudderSensorPort, -3);
    EXPECT_EQ(rsa->rudderSensorPortValid, 1);

    const auto rot = dispatch("GPROT,35.6,A");
    ASSERT_TRUE(rot);
    // The key differs from the sentence id: ROT yields "rotnmea", while the parser is still looked
    // up as "ROT".
    EXPECT_EQ(rot->key, "rotnmea");
    EXPECT_EQ(recordOf<Rotnmea>("ROT")->rateOfTurn, 35.6);
    EXPECT_EQ(recordOf<Rotnmea>("ROT")->rotStatus, 1);
    // Status V does not refuse a turn rate; it is stored with rotStatus 0.
    ASSERT_TRUE(dispatch("GPROT,-2.0,V"));
    EXPECT_EQ(recordOf<Rotnmea>("ROT")->rotStatus, 0);
}

TEST_F(EnvironmentParsers, ShortSentencesAreRefused) {
    // Each body ends before the last field its parser needs, even where the fields present hold
    // good values. A trailing comma counts as a field: HDG passes as "100.0,,,," in the heading
    // test but not without its last part.
    for (const char* body :
         {"IIHDG,100.0,,,5.0", "IIHDM", "IIHSC,40.12,T", "IIHVM,3.0", "IIHCD,10.0,M,12.0,C",
          "WIMDA,,I,+1.0132,B,+03.1,C,+5.6,C,40.0,3.0,+3.4,C,90.0,T,85.0,M,10.0,N",
          "IIMHU,55.0,6.5", "WIMMB,29.9,I", "IIMTA", "IIMTW", "IIMWD,,,5.0,M,10.1,N", "IIROT,35.6",
          "IIRSA,10.5,A,", "IIVDR,10.1,T,12.3,M", "IIVHW,,,016,M,02.6,N", "IIVLW,01466,N",
          "IIVPW,1.2,N", "IIVWR,143,R,02.9,N,,,", "IIVWT,,,,"})
        expectRefused(body);
}
