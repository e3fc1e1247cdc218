// What a sentence that lacks values does to its record: an empty number field
// gives the missing marker instead of 0, and a sentence that carries none of
// its parser's values yields nothing and leaves the record as it was.

#include "NmeaMessageTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// The marker expected in unit fields and in the plain doubles that the tables pair with it; the
// other plain numbers use NaN instead.
constexpr double MISSING = 9999;
const double NO_NUMBER = std::nan("");

// Parsers, their records and the magnetic variation outlive a single test, so the state is cleared
// on both sides: before, to start from known values, and after, to leave nothing for the next
// test.
class MissingValues : public ::testing::Test {
  protected:
    void SetUp() override { resetNmeaState(); }
    void TearDown() override { resetNmeaState(); }
};

// Skips the two-letter talker and takes the three-letter id: "GPRMB,A,..." looks up "RMB". The
// result is the parser's own record, not a copy, so a caller that wants to compare over time has
// to clone it. The id must belong to a registered parser.
std::shared_ptr<BaseSailData> recordFor(const std::string& body) {
    return parsers().parserFor(body.substr(2, 3))->record();
}

// A number field's value: a unit's raw value, a plain double as it is.
std::optional<double> numberOf(const BaseSailData& r, const QString& name) {
    // Fields that are neither a unit nor a double, such as texts, give nullopt; expectOnlyChanged
    // then compares them as whole values.
    const FieldValue v = r.field(name);
    if (const auto unit = unitOf(v)) return unit->getPureData();
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}

// NaN never equals itself under ==, so two missing plain numbers need their own test. NaN against
// NaN is the same, NaN against 0 is not.
bool sameNumber(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Every field of `after` as in `before`, except the listed number fields,
// which must hold the given values.
void expectOnlyChanged(const BaseSailData& before, const BaseSailData& after,
                       const std::map<QString, double>& changed, const std::string& what) {
    // Walks the record's own field list rather than the expected map, so a field nobody thought of
    // is still checked for an unwanted change.
    for (const FieldDescriptor& f : after.fields()) {
        const auto it = changed.find(f.name);
        const auto got = numberOf(after, f.name);
        if (it != changed.end()) {
            // A listed field must hold a number, since the next check dereferences it.
            ASSERT_TRUE(got) << what << " " << f.name.toStdString();
            EXPECT_TRUE(sameNumber(*got, it->second))
                << what << " " << f.name.toStdString() << ": " << *got << ", not " << it->second;
            continue;
        }
        if (got) {
            // Both records come from the same parser, so a field that is a number in one is taken
            // to be a number in the other.
            EXPECT_TRUE(sameNumber(*got, *numberOf(before, f.name)))
                << what << " " << f.name.toStdString() << " changed";
        } else {
            EXPECT_TRUE(f.get(after) == f.get(before)) << what << " " << f.name.toStdString();
        }
    }
}

}  // namespace

TEST_F(MissingValues, AnEmptyNumberFieldGivesTheMissingMarkerNotZero) {
    // One pair of sentences for the same parser. `after` lists the number fields that differ once
    // the second has been read; a field left out of it must keep the value the first one gave.
    struct Case {
        const char* before;  // a sentence with every value
        const char* empty;   // the same with number fields emptied
        std::map<QString, double> after;
    };
    // Some second sentences also alter a filled value, as 005.5 to 005.6 in VTG. That shows the
    // fields beside an empty one are still written, and not merely left over from the first
    // sentence. An empty map, as for HVM, means the sentence yields a record yet no field changes.
    const std::vector<Case> cases{
        {"GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V",
         "GPRMB,A,,L,003,004,4917.24,N,12309.57,W,,,,V",
         {{"crossTrackError", MISSING},
          {"rangeToDest", MISSING},
          {"bearingToDest", MISSING},
          {"destClosingVelocity", MISSING}}},
        {"GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V",
         "GPRMB,A,0.66,L,003,004,,,,,001.3,052.5,000.5,V",
         {{"destWaypointLat", NO_NUMBER}, {"destWaypointLon", NO_NUMBER}}},
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K",
         "GPVTG,054.7,T,,M,005.6,N,,K",
         {{"courseOverGround", MISSING}, {"speedOverGround", 5.6}}},
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K",
         "GPVTG,054.7,T,034.5,M,,N,,K",
         {{"courseOverGround", 34.5}, {"speedOverGround", MISSING}}},
        {"GPXTE,A,A,0.67,L,N", "GPXTE,A,A,,L,N", {{"xteMagnitude", MISSING}}},
        {"GPBWC,225444,4917.24,N,12309.57,W,051.9,T,031.6,M,001.3,N,004",
         "GPBWC,,4917.24,N,12309.57,W,051.9,T,031.6,M,001.3,N,004",
         {{"timeOfFixUtcMs", NO_NUMBER}}},
        {"GPGGA,184353.07,1929.045,S,02410.506,E,1,04,2.6,100.00,M,-33.9,M,,0000",
         "GPGGA,,1929.045,S,02410.506,E,1,04,2.6,100.00,M,-33.9,M,,0000",
         {{"hour", NO_NUMBER}, {"min", NO_NUMBER}, {"sec", NO_NUMBER}, {"timeMsUtc", NO_NUMBER}}},
        {"GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E",
         "GPRMC,,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E",
         {{"hour", NO_NUMBER}, {"min", NO_NUMBER}, {"sec", NO_NUMBER}}},
        {"GPZLZ,201530.00,151530.00,05",
         "GPZLZ,201530.00,151530.00,",
         {{"localZoneDesc", NO_NUMBER}}},
        {"GPWDC,1.25,N,WP7", "GPWDC,,N,WP7", {{"distance", NO_NUMBER}}},
        {"IIMWD,,,5.0,M,10.1,N,05.2,M", "IIMWD,,,,M,10.1,N,05.2,M", {{"windDirection", MISSING}}},
        {"IIMWD,,,5.0,M,10.1,N,05.2,M", "IIMWD,,,5.0,M,,N,,M", {{"windSpeed", MISSING}}},
        {"IIVWT,030.,L,10.1,N,05.2,M,018.7,K", "IIVWT,030.,L,,N,,M,,K", {{"windSpeed", MISSING}}},
        {"IIVLW,01466,N,000.8,N,2000.5,N,3.5,N",
         "IIVLW,,N,000.8,N,,N,,N",
         {{"totalComWaterDist", MISSING},
          {"totalComGroundDist", MISSING},
          {"groundDistSinceReset", MISSING}}},
        // A VHW that carries no heading holds none.
        {"IIVHW,,,054,M,04.2,N,07.8,K",
         "IIVHW,,,,M,04.3,N,07.9,K",
         {{"waterHeading", MISSING}, {"waterSpeed", 4.3}}},
        // The unit letter picks the speed field; an empty one is no speed.
        {"IIVHW,,,054,M,04.2,N,07.8,K", "IIVHW,,,054,M,,N,07.8,K", {{"waterSpeed", MISSING}}},
        {"IIMHU,55.0,6.5,12.0,C",
         "IIMHU,,6.5,,C",
         {{"relativeHumidity", NO_NUMBER}, {"dewPoint", MISSING}}},
        {"WIMMB,29.9,I,1.0123,B", "WIMMB,,I,1.0123,B", {{"pressureIncOfMercury", NO_NUMBER}}},
        {"IIHCD,10.0,M,12.0,C,2.0,E",
         "IIHCD,10.0,M,,C,,E",
         {{"compassHeading", NO_NUMBER}, {"magneticDeviation", NO_NUMBER}}},
        // An empty variation is none: the record keeps the last one.
        {"IIHVM,3.0,E", "IIHVM,,E", {}},
    };
    for (const Case& c : cases) {
        // Each case starts from cleared state, so its `before` comes from its own first sentence
        // alone.
        resetNmeaState();
        ASSERT_TRUE(dispatch(c.before)) << c.before;
        // The copy has to be taken before the second dispatch, which may write into the same
        // record; without it the comparison could be of a record with itself.
        const auto before = recordFor(c.empty)->clone();
        const auto pair = dispatch(c.empty);
        ASSERT_TRUE(pair) << c.empty;
        expectOnlyChanged(*before, *pair->data, c.after, c.empty);
        for (const auto& [name, value] : c.after) {
            const auto unit = pair->data->unitField(name);
            // Storing the marker is not enough: the unit must also report itself invalid, or 9999
            // would pass for a reading. Entries expecting NaN or an ordinary number such as 5.6
            // fail the == and are skipped, as are fields that are no unit.
            if (unit && value == MISSING) {
                EXPECT_FALSE(unit->isValidValue()) << c.empty << " " << name.toStdString();
            }
        }
    }
}

// Covers sentences with nothing at all and those whose remaining parts are no reading for their
// parser, such as unit letters, a status or a true course. "GPVTG,054.7,T,,M,,N,,K,A" still has a
// number, but not one this parser keeps, so it too must be refused.
TEST_F(MissingValues, ASentenceWithoutValuesYieldsNothingAndChangesNothing) {
    // Each parser's record is filled first, so a stray write would show.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"GPBWC,225444,4917.24,N,12309.57,W,051.9,T,031.6,M,001.3,N,004", "GPBWC,,,,,,,,,,,,"},
        {"GPBWC,225444,4917.24,N,12309.57,W,051.9,T,031.6,M,001.3,N,004",
         "GPBWC,,,N,,W,,T,,M,,N,,A"},
        {"GPGGA,184353.07,1929.045,S,02410.506,E,1,04,2.6,100.00,M,-33.9,M,,0000",
         "GPGGA,,,,,,1,,,,M,,M,,"},
        {"GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V", "GPRMB,,,,,,,,,,,,,"},
        {"GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V", "GPRMB,A,,,,,,,,,,,,A"},
        {"GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E", "GPRMC,,A,,,,,,,,,,A"},
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", "GPVTG,,T,,M,,N,,K"},
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", "GPVTG,054.7,T,,M,,N,,K,A"},
        {"GPXTE,A,A,0.67,L,N", "GPXTE,A,A,,,N"},
        {"GPWDC,1.25,N,WP7", "GPWDC,,N,"},
        {"GPZDA,201530.00,04,07,2002,00,00", "GPZDA,,,,,,"},
        {"GPZLZ,201530.00,151530.00,05", "GPZLZ,,,"},
        {"GPZZU,201530.00", "GPZZU,"},
        {"APHDM,218.7,M", "APHDM,,M"},
        {"FTHSC,40.12,T,39.11,M", "FTHSC,,T,,M"},
        {"IIHVM,3.0,E", "IIHVM,,"},
        {"IIHCC,123.4", "IIHCC,"},
        {"IIHCD,10.0,M,12.0,C,2.0,E", "IIHCD,,M,,C,,E"},
        {"GPROT,35.6,A", "GPROT,,A"},
        {"IIRSA,10.5,A,-3.0,A", "IIRSA,,,,"},
        {"IIMWD,,,5.0,M,10.1,N,05.2,M", "IIMWD,046.,T,,M,,N,,M"},
        {"IIVHW,,,054,M,04.2,N,07.8,K", "IIVHW,,T,,M,,N,,K"},
        {"IIVPW,1.2,N,3.4,M", "IIVPW,,N,,M"},
        {"IIVLW,01466,N,000.8,N", "IIVLW,,N,,N"},
        {"WIMDA,,I,+1.0132,B,+03.1,C,+5.6,C,40.0,3.0,+3.4,C,90.0,T,85.0,M,,N,3.0,M",
         "WIMDA,,I,,B,,C,,C,,,,C,,T,,M,,N,,M"},
        {"IIMHU,55.0,6.5,12.0,C", "IIMHU,,,,C"},
        {"WIMMB,29.9,I,1.0123,B", "WIMMB,,I,,B"},
        {"IIMTA,26.,C", "IIMTA,,C"},
        {"IIMTW,+14.5,C", "IIMTW,,C"},
    };
    for (const auto& [full, empty] : cases) {
        resetNmeaState();
        ASSERT_TRUE(dispatch(full)) << full;
        const auto before = recordFor(empty)->clone();
        // The variation is static in Direction and not part of a record, so the record comparison
        // below would miss a change to it. An HVM or RMC without values is where such a change
        // would show.
        const double variation = Direction::variation();
        EXPECT_FALSE(dispatch(empty).has_value()) << empty;
        // Looks the record up again instead of using a dispatch result, because a refused sentence
        // returns none.
        EXPECT_TRUE(sameValues(*before, *recordFor(empty))) << empty;
        EXPECT_EQ(Direction::variation(), variation) << empty;
    }
}
