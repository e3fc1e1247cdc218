/*
 * Feeds NMEA sentences for position, course, route, autopilot and time to the parsers and checks
 * both the yielded pair and the lasting record behind it. The pair carries a key, the record and a
 * flag that tells whether the sentence gave a usable time of day. Courses and bearings are kept
 * magnetic, so results depend on the variation shared through Direction, which RMC sets and which
 * tests also set by hand. Much of the code is about refusal: a sentence that is rejected must
 * leave the record and the variation untouched, so such tests first load good values and then
 * compare.
 */
#include "nmea/ParsersPosition.h"

#include "NmeaMessageTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// The records and the shared variation are process-wide, so each test starts from a reset state
// and leaves one behind.
class PositionParsers : public ::testing::Test {
  protected:
    void SetUp() override { resetNmeaState(); }
    void TearDown() override { resetNmeaState(); }
};

// A sentence that must be refused: nothing yielded, the record and the shared
// variation as they were.
void expectRefused(const std::string& body) {
    const std::string id = body.substr(2, 3);
    // A deep copy, since the parser keeps writing to the same record object and a plain pointer
    // would show the changed values on both sides.
    const auto before = parsers().parserFor(id)->record()->clone();
    const double variation = Direction::variation();
    // The validity flag is kept apart from the number, so it is compared too: a stray write could
    // set the flag and leave the number equal.
    const bool variationValid = Direction::isVariationValid();
    EXPECT_FALSE(dispatch(body).has_value()) << body;
    EXPECT_TRUE(sameValues(*before, *parsers().parserFor(id)->record())) << body;
    EXPECT_EQ(Direction::variation(), variation) << body;
    EXPECT_EQ(Direction::isVariationValid(), variationValid) << body;
}

// For directions, where 9999 means missing. Other quantities call getPureData directly.
double raw(const std::shared_ptr<Direction>& d) {
    return d->getPureData();
}

}  // namespace

// Positions come as degrees and minutes run together: 4916.45 is 49 degrees and 16.45 minutes, so
// 49 + 16.45 / 60 = 49.274167. West and south become negative.
TEST_F(PositionParsers, GllPositionAndTime) {
    const auto pair = dispatch("GPGLL,4916.45,N,12311.12,W,225444,A");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->key, "gll");
    EXPECT_TRUE(pair->hasTimeOfDay);
    const auto gll = recordOf<Gll>("GLL");
    // The pair hands out the parser's own record and not a copy, so whoever holds it sees the next
    // sentence's values.
    EXPECT_EQ(pair->data, gll);
    EXPECT_NEAR(gll->lat, 49.274167, 1e-6);
    EXPECT_NEAR(gll->lon, -123.185333, 1e-6);
    EXPECT_EQ(gll->hour, 22);
    EXPECT_EQ(gll->min, 54);
    EXPECT_EQ(gll->sec, 44);
    // Milliseconds since midnight UTC: 22 * 3600 + 54 * 60 + 44 = 82484 seconds.
    EXPECT_EQ(gll->timeMsUtc, 82'484'000);
    // The same object every time.
    EXPECT_EQ(dispatch("GPGLL,4916.46,N,12311.12,W,225445,A")->data, gll);
}

TEST_F(PositionParsers, RefusedSentencesLeaveEverythingAsItWas) {
    // Records and variation with values first, so a stray write would show.
    ASSERT_TRUE(dispatch("GPGLL,4916.45,N,12311.12,W,225444,A"));
    // Also sets the shared variation to 20.3, so that the refused RMC below, with 5.0 W, would be
    // caught changing it.
    ASSERT_TRUE(dispatch("GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E"));
    ASSERT_TRUE(dispatch("GPGGA,184353.07,1929.045,S,02410.506,E,1,04,2.6,100.00,M,-33.9,M,,0000"));
    ASSERT_TRUE(dispatch("GPAPB,A,A,0.10,R,N,V,V,011,M,DEST,011,M,011,M"));
    // The refused values differ from the stored ones, for example 4800.00 against 4916.45, so even
    // a half-finished write is noticed.
    const std::vector<std::string> refused{
        "GPGLL,4800.00,N,01100.00,E,,A",                              // no time
        "GPGLL,4800.00,N,01100.00,E,101010,V",                        // status V: no position
        "GPRMC,101010,V,4800.00,N,01100.00,E,1.0,10.0,010101,5.0,W",  // status V
        "GPGGA,101010,4800.00,N,01100.00,E,0,04,2.6,100.00,M,-33.9,M,,0000",  // no fix
        "GPGGA,,,,,,0,,,,M,,M,,",
        "GPAPB,V,A,0.20,L,N,V,V,012,M,OTHER,012,M,012,M",  // status V
        "GPAPB,A,A,,L,N,V,V,012,M,OTHER,012,M,012,M",      // no cross-track error
        // Too short for what the parser reads.
        "GPGLL,4800.00,N,01100.00,E",
        "GPRMC,101010,A,4800.00,N,01100.00,E,1.0,10.0",
        "GPGGA,101010,4800.00,N,01100.00,E,1,04",
        "GPAPB,A,A,0.20,L,N,V,V,012,M,OTHER",
        "GPRMB,141,T,02.8,N,A",
        "GPVTG,,T,,M,0.00,N",
        "GPBWC,225444,4917.24,N,12309.57,W,051.9,T,031.6,M,001.3,N",
        "GPXTE,A,A,0.67",
        "GPWDC,1.2,N",
        "GPZDA,201530.00,04,07",
        "GPZLZ,201530,151530",
        "GPZZU",
    };
    for (const std::string& body : refused) expectRefused(body);
}

// The course arrives true and is stored as true minus variation: 54.7 - 3.1 = 51.6 for east and
// 54.7 + 3.1 = 57.8 for west. The sentence's own variation has to be taken before the course is
// converted. A missing course stays 9999, and 2 - 5 wraps to 357.
TEST_F(PositionParsers, RmcCourseIsStoredMagneticWithTheVariation) {
    struct Case {
        const char* body;
        double sharedBefore;  // NaN: none set
        double cog;
        double variation;
        bool variationValid;
    };
    // NaN marks "none set", because 0 is a real variation and could not be told apart from it.
    const double none = std::nan("");
    const std::vector<Case> cases{
        {"GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,3.1,E", none, 51.6, 3.1, true},
        {"GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,3.1,W", none, 57.8, -3.1, true},
        {"GPRMC,225446,A,4916.45,N,12311.12,W,000.5,,191194,3.1,E", none, 9999, 3.1, true},
        // Without its own variation the course still takes the known one.
        {"GPRMC,225446,A,4916.45,N,12311.12,W,000.5,100.0,191194,,", 5.0, 95, 5.0, true},
        {"GPRMC,225446,A,4916.45,N,12311.12,W,000.5,002.0,191194,,", 5.0, 357, 5.0, true},
        {"GPRMC,225446,A,4916.45,N,12311.12,W,000.5,100.0,191194,,", none, 100, 0, false},
        // A broken variation is never assigned.
        {"GPRMC,225446,A,4916.45,N,12311.12,W,000.5,100.0,191194,x.5,E", 5.0, 95, 5.0, true},
    };
    for (const Case& c : cases) {
        // Without this the variation of one case would carry over into the next and change its
        // course.
        resetNmeaState();
        if (!std::isnan(c.sharedBefore)) {
            // The number and its validity are set separately, and both are needed to stand for a
            // known variation.
            Direction::setVariation(c.sharedBefore);
            Direction::setIsVariationValid(true);
        }
        ASSERT_TRUE(dispatch(c.body)) << c.body;
        const auto rmc = recordOf<Rmc>("RMC");
        EXPECT_NEAR(raw(rmc->gpsCog), c.cog, 1e-9) << c.body;
        EXPECT_NEAR(Direction::variation(), c.variation, 1e-12) << c.body;
        // With no variation known, the course 100 is stored unchanged and the flag stays false, so
        // readers can tell that it was not corrected.
        EXPECT_EQ(Direction::isVariationValid(), c.variationValid) << c.body;
    }
}

TEST_F(PositionParsers, RmcFields) {
    const auto pair = dispatch("GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E");
    ASSERT_TRUE(pair);
    EXPECT_TRUE(pair->hasTimeOfDay);
    const auto rmc = recordOf<Rmc>("RMC");
    EXPECT_EQ(rmc->hour, 22);
    EXPECT_EQ(rmc->min, 54);
    EXPECT_EQ(rmc->sec, 46);
    EXPECT_NEAR(rmc->lat, 49.2741667, 1e-6);
    EXPECT_NEAR(rmc->lon, -123.1853333, 1e-6);
    EXPECT_DOUBLE_EQ(rmc->gpsSog->getPureData(), 0.5);
    EXPECT_DOUBLE_EQ(rmc->magneticVariation, 20.3);
    // An empty time is kept out of the NMEA time.
    const auto noTime = dispatch("GPRMC,,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E");
    ASSERT_TRUE(noTime);
    EXPECT_FALSE(noTime->hasTimeOfDay);
}

TEST_F(PositionParsers, GgaFix) {
    const auto pair =
        dispatch("GPGGA,184353.07,1929.045,S,02410.506,E,1,04,2.6,100.00,M,-33.9,M,,0000");
    ASSERT_TRUE(pair);
    EXPECT_TRUE(pair->hasTimeOfDay);
    const auto gga = recordOf<Gga>("GGA");
    EXPECT_EQ(gga->hour, 18);
    // The fraction of a second is dropped: 18:43:53.07 gives 67433 whole seconds, times 1000.
    EXPECT_EQ(gga->timeMsUtc, 67'433'000);
    // South is negative: 19 degrees and 29.045 minutes give -(19 + 29.045 / 60) = -19.4840833.
    EXPECT_NEAR(gga->lat, -19.4840833, 1e-6);
    EXPECT_NEAR(gga->lon, 24.1751, 1e-6);
    EXPECT_EQ(gga->numTrackedSat, 4);
    EXPECT_EQ(gga->alt, 100);
    const auto noTime = dispatch("GPGGA,,1929.045,S,02410.506,E,1,04,2.6,100.00,M,-33.9,M,,0000");
    ASSERT_TRUE(noTime);
    EXPECT_FALSE(noTime->hasTimeOfDay);
}

TEST_F(PositionParsers, ApbAutopilot) {
    // The three angles differ on purpose, 011, 012 and 013 in fields 8, 11 and 13, so that a
    // mix-up of fields shows. The bearing comes from field 8 and the heading to steer from field
    // 13.
    ASSERT_TRUE(dispatch("GPAPB,A,A,0.10,R,N,V,V,011,M,DEST,012,M,013,M"));
    const auto apb = recordOf<Apb>("APB");
    EXPECT_TRUE(apb->dataIsValid);
    EXPECT_DOUBLE_EQ(apb->crossTrackError->getPureData(), 0.1);
    EXPECT_EQ(apb->directionToSteer, QString("R"));
    EXPECT_DOUBLE_EQ(raw(apb->bearingToDest), 11);
    EXPECT_EQ(apb->destWaypointId, QString("DEST"));
    EXPECT_DOUBLE_EQ(raw(apb->headingToSteer), 13);
    // Without field 11 the heading to steer stays.
    ASSERT_TRUE(dispatch("GPAPB,A,A,0.20,L,N,V,V,021,T,,,M,023,M"));
    EXPECT_DOUBLE_EQ(raw(apb->headingToSteer), 13);
    EXPECT_DOUBLE_EQ(raw(apb->bearingToDest), 21);  // as received, whatever field 9 says
    // An empty waypoint id is stored as empty here, whereas BWC keeps its last one.
    EXPECT_EQ(apb->destWaypointId, QString(""));
}

TEST_F(PositionParsers, RmbBwcVtgXteWdc) {
    // A variation as large as 15 makes it plain which bearings are converted from true and which
    // are stored as received.
    Direction::setVariation(15);
    ASSERT_TRUE(dispatch("GPRMB,A,,L,001,002,4653.550,N,07115.984,W,2.505,010,0.5,V"));
    const auto rmb = recordOf<Rmb>("RMB");
    // An empty cross-track error is accepted and stored as missing. Text that is no number makes
    // RMB refused, as a later test shows.
    EXPECT_EQ(rmb->crossTrackError->getPureData(), 9999);
    // The RMB bearing is true: 10 - 15 = -5, wrapped to 355.
    EXPECT_DOUBLE_EQ(raw(rmb->bearingToDest), 355);
    // The destination keeps the raw degrees-and-minutes number, and W does not make it negative.
    // Code that needs decimal degrees must convert it first, unlike the position in GLL or RMC.
    EXPECT_DOUBLE_EQ(rmb->destWaypointLat, 4653.550);
    EXPECT_DOUBLE_EQ(rmb->destWaypointLon, 7115.984);
    EXPECT_EQ(rmb->originalWaypointId, QString("001"));
    EXPECT_EQ(rmb->destWaypointId, QString("002"));
    EXPECT_EQ(rmb->modeIndicator, QString("V"));
    // The last letter of this layout goes to modeIndicator, so the arrival status has no value at
    // all, which differs from "not arrived".
    EXPECT_FALSE(rmb->arrivalStatus.has_value());
    EXPECT_DOUBLE_EQ(rmb->destClosingVelocity->getPureData(), 0.5);

    ASSERT_TRUE(dispatch("GPBWC,225444,4917.24,N,12309.57,W,051.9,T,031.6,M,001.3,N,004"));
    const auto bwc = recordOf<Bwc>("BWC");
    // The field marked M is already magnetic, so the variation of 15 is not applied to it.
    EXPECT_DOUBLE_EQ(raw(bwc->waypointBearing), 31.6);
    EXPECT_EQ(bwc->waypointId, QString("004"));
    EXPECT_DOUBLE_EQ(bwc->waypointDistance->getPureData(), 1.3);
    EXPECT_EQ(bwc->timeOfFixUtcMs, 82'484'000);
    // Only a bearing marked T: the bearing stays; an empty id keeps the last one.
    ASSERT_TRUE(dispatch("GPBWC,225445,4917.24,N,12309.57,W,077.0,T,,,001.2,N,"));
    EXPECT_DOUBLE_EQ(raw(bwc->waypointBearing), 31.6);
    EXPECT_EQ(bwc->waypointId, QString("004"));
    // Both magnetic: the later wins.
    ASSERT_TRUE(dispatch("GPBWC,225446,4917.24,N,12309.57,W,040.0,m,041.0,M,001.2,N,005"));
    EXPECT_DOUBLE_EQ(raw(bwc->waypointBearing), 41);

    // The knots field is empty, so 10.2 km/h is converted: 10.2 * 0.539957 = 5.50756. The sentence
    // ends at K, which leaves the mode empty.
    ASSERT_TRUE(dispatch("GPVTG,054.7,T,034.4,M,,N,10.2,K"));
    const auto vtg = recordOf<Vtg>("VTG");
    EXPECT_NEAR(vtg->speedOverGround->getPureData(), 5.50756, 1e-5);
    EXPECT_DOUBLE_EQ(raw(vtg->courseOverGround), 34.4);
    EXPECT_EQ(vtg->mode, QString(""));

    ASSERT_TRUE(dispatch("GPXTE,A,A,0.67,L,N"));
    EXPECT_DOUBLE_EQ(recordOf<Xte>("XTE")->xteMagnitude->getPureData(), 0.67);
    EXPECT_EQ(recordOf<Xte>("XTE")->directionToSteer, QString("L"));

    ASSERT_TRUE(dispatch("GPWDC,1.25,N,WP7"));
    EXPECT_EQ(recordOf<Wdc>("WDC")->distance, 1.25);
    EXPECT_EQ(recordOf<Wdc>("WDC")->waypointID, QString("WP7"));
}

// The date and time fields give UTC, and the zone fields give an offset in minutes. The sign of
// the hours covers the minutes as well: -05,30 is -(5 * 60 + 30) = -330 and not -270.
TEST_F(PositionParsers, ZdaDateAndZone) {
    struct Case {
        const char* body;
        const char* utc;  // ISO text, nullptr: invalid
        double offset;
        bool hasTime;
    };
    const std::vector<Case> cases{
        {"GPZDA,201530.00,04,07,2002,00,00", "2002-07-04T20:15:30.000Z", 0, true},
        {"GPZDA,201530.00,04,07,2002,-05,30", "2002-07-04T20:15:30.000Z", -330, true},
        // Without zone fields the time is UTC; hours without minutes are whole hours.
        {"GPZDA,201530.00,04,07,2002,,", "2002-07-04T20:15:30.000Z", 0, true},
        {"GPZDA,201530.00,04,07,2002", "2002-07-04T20:15:30.000Z", 0, true},
        {"GPZDA,201530.00,04,07,2002,03,", "2002-07-04T20:15:30.000Z", 180, true},
        {"GPZDA,201530.00,04,07,2002,-03,", "2002-07-04T20:15:30.000Z", -180, true},
        {"GPZDA,160012.71,11,03,2004,-1,00", "2004-03-11T16:00:12.000Z", -60, true},
        {"GPZDA,201530.00,31,02,2002,00,00", nullptr, 0, false},  // no such day
        {"GPZDA,201530.00,04,13,2002,00,00", nullptr, 0, false},
        {"GPZDA,201530.00,04,07,,00,00", nullptr, 0, false},
        {"GPZDA,20a530.00,04,07,2002,00,00", nullptr, 0, false},
        {"GPZDA,,04,07,2002,00,00", nullptr, 0, false},
    };
    for (const Case& c : cases) {
        const auto pair = dispatch(c.body);
        // A bad date or time does not refuse ZDA. The sentence is yielded with an invalid utc and
        // without a time of day, so callers have to check the flag.
        ASSERT_TRUE(pair) << c.body;
        EXPECT_EQ(pair->hasTimeOfDay, c.hasTime) << c.body;
        const auto zda = recordOf<Zda>("ZDA");
        if (!c.utc) {
            // Covers days and months that do not exist, a missing year, and a time with a letter
            // in it. The record must not keep the valid utc of the case before.
            EXPECT_FALSE(zda->utc.isValid()) << c.body;
            // An empty time is no time, not midnight.
            if (NmeaFields(c.body).isEmpty(1)) {
                EXPECT_TRUE(std::isnan(zda->hour)) << c.body;
            }
            // The checks below need a valid date, so they are skipped for these cases.
            continue;
        }
        EXPECT_EQ(zda->utc.toString(Qt::ISODateWithMs), c.utc) << c.body;
        EXPECT_EQ(zda->offsetInMin, c.offset) << c.body;
        // msecsTo measures between instants, so localTime is really shifted by the offset. The
        // same instant shown in another zone would give 0 here.
        EXPECT_EQ(zda->utc.msecsTo(zda->localTime), c.offset * 60'000) << c.body;
        // Packs the parts back into one number, 20:15:30 as 201530, and compares it with what
        // nmeaTimeOfDay reads from field 1.
        EXPECT_EQ(zda->hour * 10000 + zda->min * 100 + zda->sec,
                  nmeaTimeOfDay(NmeaFields(c.body)[1]).hour * 10000 +
                      nmeaTimeOfDay(NmeaFields(c.body)[1]).min * 100 +
                      nmeaTimeOfDay(NmeaFields(c.body)[1]).sec)
            << c.body;
    }
}

// Both times are kept as the text received, with the ".00" intact. The numeric hour comes from the
// UTC field, 20, and not from the local 15.
TEST_F(PositionParsers, ZlzAndZzuKeepTheirTexts) {
    const auto pair = dispatch("GPZLZ,201530.00,151530.00,05");
    ASSERT_TRUE(pair);
    EXPECT_TRUE(pair->hasTimeOfDay);
    const auto zlz = recordOf<Zlz>("ZLZ");
    EXPECT_EQ(zlz->utc, QString("201530.00"));
    EXPECT_EQ(zlz->localTime, QString("151530.00"));
    EXPECT_EQ(zlz->localZoneDesc, 5);
    EXPECT_EQ(zlz->hour, 20);
    ASSERT_TRUE(dispatch("GPZZU,201530.00"));
    EXPECT_EQ(recordOf<Zzu>("ZZU")->utc, QString("201530.00"));
}

TEST_F(PositionParsers, HemisphereAndVariationLettersOtherThanTheTwoRefuseTheSentence) {
    // Each sentence is refused after a good one of its id filled the record.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"GPGGA,184353.07,1929.045,S,02410.506,E,1,04,2.6,100.00,M,-33.9,M,,0000",
         "GPGGA,184354.07,1929.045,Q,02410.506,E,1,04,2.6,100.00,M,-33.9,M,,0000"},
        {"GPGGA,184353.07,1929.045,S,02410.506,E,1,04,2.6,100.00,M,-33.9,M,,0000",
         "GPGGA,184354.07,1929.045,S,02410.506,w,1,04,2.6,100.00,M,-33.9,M,,0000"},
        {"GPGGA,184353.07,1929.045,S,02410.506,E,1,04,2.6,100.00,M,-33.9,M,,0000",
         "GPGGA,184354.07,1929.045,,02410.506,E,1,04,2.6,100.00,M,-33.9,M,,0000"},
        {"GPGLL,4916.45,N,12311.12,W,225444,A", "GPGLL,4916.45,N,12311.12,X,225445,A"},
        {"GPGLL,4916.45,N,12311.12,W,225444,A", "GPGLL,4916.45,s,12311.12,W,225445,A"},
        // A position that is no number is none.
        {"GPGLL,4916.45,N,12311.12,W,225444,A", "GPGLL,49l6.45,N,12311.12,W,225445,A"},
        {"GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E",
         "GPRMC,225447,A,4916.45,N,12311.12,Q,000.5,054.7,191194,020.3,E"},
        {"GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E",
         "GPRMC,225447,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,"},
        {"GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E",
         "GPRMC,225447,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,e"},
        {"GPBWC,225444,4917.24,N,12309.57,W,051.9,T,031.6,M,001.3,N,004",
         "GPBWC,225445,4917.24,N,12309.57,O,051.9,T,031.6,M,001.3,N,004"},
        {"GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V",
         "GPRMB,A,0.67,L,003,004,4917.24,E,12309.57,W,001.3,052.5,000.5,V"},
    };
    for (const auto& [good, bad] : cases) {
        // Starts each pair from the same state, so the good sentence alone decides what the record
        // holds.
        resetNmeaState();
        ASSERT_TRUE(dispatch(good)) << good;
        expectRefused(bad);
    }
    // The two letters of each hemisphere, and a letter standing without its value.
    const std::vector<std::pair<const char*, std::pair<double, double>>> accepted{
        {"GPGLL,4916.45,N,12311.12,W,225444,A", {49.274167, -123.185333}},
        {"GPGLL,4916.45,S,12311.12,E,225444,A", {-49.274167, 123.185333}},
        {"GPGLL,,N,12311.12,E,225444,A", {-49.274167, 123.185333}},
    };
    // Reset once and not inside the loop, because the last case needs the position stored by the
    // second.
    resetNmeaState();
    for (const auto& [body, position] : accepted) {
        ASSERT_TRUE(dispatch(body)) << body;
        EXPECT_NEAR(recordOf<Gll>("GLL")->lat, position.first, 1e-6) << body;
        EXPECT_NEAR(recordOf<Gll>("GLL")->lon, position.second, 1e-6) << body;
    }
}

TEST_F(PositionParsers, RmbWithAFieldThatIsNoNumberIsRefused) {
    // Lines as a multiplexer that interleaves two sentences makes them: good
    // checksum, right field count, fields from another sentence.
    const std::vector<const char*> garbled{
        "GPRMB,A,0.00,L,,PERF447,N,00640.637,E,01.3,068,220913,,,A",
        "GPRMB,A,0056,A,4629.739,N,00641.166,E,01.6,359,220913,,,A",
        "GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,O52.5,000.5,V",
        "GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,1.3.1,052.5,000.5,V",
        "GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,A,V",
        "GPRMB,A,A,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V",
    };
    for (const char* body : garbled) {
        resetNmeaState();
        // Reloaded every round, since the reset has just cleared the record and expectRefused
        // should compare against real values.
        ASSERT_TRUE(dispatch("GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V"));
        expectRefused(body);
        EXPECT_DOUBLE_EQ(recordOf<Rmb>("RMB")->crossTrackError->getPureData(), 0.66) << body;
    }
}

// RMC needs exactly the capital A and both coordinates. An empty, lower-case or other status
// counts as no fix. GLL is more lenient about an empty latitude, as shown above, so the two must
// not share that rule unnoticed.
TEST_F(PositionParsers, OnlyStatusAWithAPositionIsAFix) {
    const char* fix = "GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E";
    // Position, speed, course and seconds differ slightly from the good fix wherever they are
    // filled, so any field written before the refusal shows.
    const std::vector<const char*> fixless{
        "GPRMC,225447,V,4916.46,N,12311.13,W,000.6,054.8,191194,020.3,E",
        "GPRMC,225447,,4916.46,N,12311.13,W,000.6,054.8,191194,020.3,E",
        "GPRMC,225447,a,4916.46,N,12311.13,W,000.6,054.8,191194,020.3,E",
        "GPRMC,225447,D,4916.46,N,12311.13,W,000.6,054.8,191194,020.3,E",
        "GPRMC,225447,A,,,12311.13,W,000.6,054.8,191194,020.3,E",
        "GPRMC,225447,A,4916.46,N,,,000.6,054.8,191194,020.3,E",
        "GPRMC,225447,A,,,,,000.6,054.8,191194,020.3,E",
    };
    for (const char* body : fixless) {
        resetNmeaState();
        ASSERT_TRUE(dispatch(fix));
        expectRefused(body);
        // 4916.46 would give 49.274333, well outside the tolerance. This catches a latitude stored
        // before the missing longitude was noticed.
        EXPECT_NEAR(recordOf<Rmc>("RMC")->lat, 49.2741667, 1e-6) << body;
        EXPECT_EQ(recordOf<Rmc>("RMC")->sec, 46) << body;
    }
}
