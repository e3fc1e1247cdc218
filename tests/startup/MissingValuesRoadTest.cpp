// Sentences that lack values, or carry letters and fields that do not fit, on
// the whole road: framer, parsers, hub and every calculator. Whatever such a
// sentence brings, no record may turn fresh for values it did not carry, and no
// derived record may react with a number made from nothing.

#include "AppRoadTest.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ulvar::test {
namespace {

// The same behind an IEC 61162-450 tag block; `good` false spoils its checksum.
std::string tagged(const std::string& body, bool good = true) {
    const std::string content = "s:r3669961,c:1241544035";
    unsigned char sum = 0;
    for (char c : content) sum ^= static_cast<unsigned char>(c);
    if (!good) sum ^= 1;
    char hex[4];
    std::snprintf(hex, sizeof hex, "*%02X", sum);
    return "\\" + content + hex + "\\" + wire(body);
}

const char* RMC = "GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E";
const char* RMB = "GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V";

struct Case {
    const char* name;
    std::vector<std::string> prime;  // bodies, sent 100 ms apart, then 5,001 ms, then again
    std::string probe;               // a whole line
    QStringList announced;           // what the hub tells after the probe, in order
    // Records not stamped whose values still follow the probe, through a unit
    // object they share with its record (the heading shows its source's value).
    QStringList sharing = {};
};

class MissingValuesRoad : public AppRoadTest {
  protected:
    void SetUp() override {
        AppRoadTest::SetUp();
        start(false);
        listen();
    }
    // Every record of the aggregate: its arrival time and a copy of its values.
    std::map<QString, std::pair<double, std::shared_ptr<BaseSailData>>> snapshot() {
        std::map<QString, std::pair<double, std::shared_ptr<BaseSailData>>> out;
        for (const QString& key : SailData::ownProperties()) {
            const auto r = records().get(key);
            out[key] = {r->lastTimestamp(), r->clone()};
        }
        return out;
    }
    static bool sameValues(const BaseSailData& a, const BaseSailData& b) {
        for (const FieldDescriptor& f : a.fields()) {
            const FieldValue va = f.get(a), vb = f.get(b);
            if (const auto ua = unitOf(va)) {
                if (ua->getPureData() != unitOf(vb)->getPureData()) return false;
            } else if (const auto* da = std::get_if<double>(&va)) {
                const double db = std::get<double>(vb);
                if (!(*da == db || (std::isnan(*da) && std::isnan(db)))) return false;
            } else if (va != vb) {
                return false;
            }
        }
        return true;
    }

    void run(const Case& c) {
        SCOPED_TRACE(c.name);
        // A fresh start for each case, as a new connection gives.
        data().hub().reset();
        data().engine().resetHandlerDatas();
        data().parsers().resetRecords();
        Direction::resetVariationForTests();
        NmeaPacketer::reset();
        for (int round = 0; round < 2; ++round) {
            for (const std::string& body : c.prime) {
                advance(100);
                feed(wire(body));
            }
            advance(5001);  // past the wait of the fall-back sources
        }
        const auto before = snapshot();
        announced.changed.clear();
        advance(1000);
        feed(c.probe);
        EXPECT_EQ(announced.changed, c.announced);
        for (const auto& [key, was] : before) {
            const auto now = records().get(key);
            if (c.announced.contains(key)) continue;
            EXPECT_EQ(now->lastTimestamp(), was.first) << key.toStdString() << " re-stamped";
            if (c.sharing.contains(key)) continue;
            EXPECT_TRUE(sameValues(*was.second, *now)) << key.toStdString() << " changed";
        }
    }
};

TEST_F(MissingValuesRoad, RefusedSentencesTouchNoRecordAndNoDerivedRecordReacts) {
    const std::vector<Case> cases{
        // Every value field empty.
        {"empty RMB", {RMB}, wire("GPRMB,A,,,,,,,,,,,,A"), {}},
        {"empty RMC", {RMC}, wire("GPRMC,,A,,,,,,,,,,A"), {}},
        {"empty VHW", {"IIVHW,,,054,M,04.2,N,,"}, wire("IIVHW,,T,,M,,N,,K"), {}},
        {"empty MWV", {"IIMWV,045.0,T,12.0,N,A"}, wire("IIMWV,,T,,N,A"), {}},
        {"empty DPT", {"IIDPT,012.9,-1.0,"}, wire("IIDPT,,,"), {}},
        {"empty XTE", {"GPXTE,A,A,0.67,L,N"}, wire("GPXTE,A,A,,,N"), {}},
        {"empty GGA", {RMC}, wire("GPGGA,,,,,,1,,,,M,,M,,"), {}},
        // A garbled RMB: a date where the range goes, a latitude as the error.
        {"interleaved RMB",
         {RMB},
         wire("GPRMB,A,0056,A,4629.739,N,00641.166,E,01.6,359,220913,,,A"),
         {}},
        {"RMB range no number",
         {RMB},
         wire("GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,1.3.1,052.5,000.5,V"),
         {}},
        // Hemisphere and variation letters.
        {"RMC hemisphere Q",
         {RMC},
         wire("GPRMC,225447,A,4916.45,N,12311.12,Q,000.5,054.7,191194,020.3,E"),
         {}},
        {"RMC variation without letter",
         {RMC},
         wire("GPRMC,225447,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,"),
         {}},
        {"GLL hemisphere s",
         {"GPGLL,4916.45,N,12311.12,W,225444,A"},
         wire("GPGLL,4916.45,s,12311.12,W,225445,A"),
         {}},
        {"HDG variation X", {"IIHDG,054,,,01,E"}, wire("IIHDG,055,,,01,X"), {}},
        // Fixless RMC.
        {"RMC status V",
         {RMC},
         wire("GPRMC,225447,V,4916.46,N,12311.13,W,000.6,054.8,191194,020.3,E"),
         {}},
        {"RMC without status",
         {RMC},
         wire("GPRMC,225447,,4916.46,N,12311.13,W,000.6,054.8,191194,020.3,E"),
         {}},
        {"RMC A without position",
         {RMC},
         wire("GPRMC,225447,A,,,,,000.6,054.8,191194,020.3,E"),
         {}},
        // A tag block whose checksum fails drops the line.
        {"bad tag block",
         {RMC},
         tagged("GPRMC,225447,A,4916.46,N,12311.13,W,000.6,054.8,191194,020.3,E", false),
         {}},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(MissingValuesRoad, AcceptedSentencesStampOnlyWhatTheyCarry) {
    const std::vector<Case> cases{
        // The XTE is the cross-track source: its error goes missing, not 0.
        {"XTE without its error",
         {"GPXTE,A,A,0.67,L,N"},
         wire("GPXTE,A,A,,L,N"),
         {"crosstrack", "xte"}},
        // A VHW with its speed only is no heading: the heading made from the VHW
        // is not stamped again.
        {"VHW without heading",
         {"IIVHW,,,054,M,04.2,N,,"},
         wire("IIVHW,,,,M,04.3,N,,"),
         {"vhw"},
         {"heading"}},
        // The true wind without its speed: the direction goes on, the speed is
        // missing, and nothing is averaged from it.
        {"VWT without speed",
         {"IIVWT,030.,L,10.1,N,05.2,M,018.7,K"},
         wire("IIVWT,031.,L,,N,,M,,K"),
         {"truewindc", "vwt"}},
        // A good tag block: the sentence behind it is read as any other.
        {"tagged RMC",
         {RMC},
         tagged("GPRMC,225447,A,4916.46,N,12311.13,W,000.6,054.8,191194,020.3,E"),
         {"vmg", "positionandspeed", "rmc"}},
    };
    for (const Case& c : cases) run(c);

    EXPECT_NEAR(records().positionandspeed()->lat, 49.2743333, 1e-6);
}

TEST_F(MissingValuesRoad, WhatTheAcceptedSentencesLeaveInTheRecords) {
    run({"XTE", {"GPXTE,A,A,0.67,L,N"}, wire("GPXTE,A,A,,L,N"), {"crosstrack", "xte"}});
    EXPECT_FALSE(records().crosstrack()->crossTrackError->isValidValue());

    run({"VHW", {"IIVHW,,,054,M,04.2,N,,"}, wire("IIVHW,,,,M,04.3,N,,"), {"vhw"}, {"heading"}});
    // The heading record shares the VHW's object: it shows the heading missing
    // at once, and was not made fresh.
    EXPECT_FALSE(records().heading()->heading->isValidValue());
    EXPECT_DOUBLE_EQ(records().vhw()->waterSpeed->getPureData(), 4.3);

    run({"VWT",
         {"IIVWT,030.,L,10.1,N,05.2,M,018.7,K"},
         wire("IIVWT,031.,L,,N,,M,,K"),
         {"truewindc", "vwt"}});
    const auto wind = records().truewindc();
    EXPECT_FALSE(wind->windSpeed->isValidValue());
    EXPECT_DOUBLE_EQ(wind->windDirection->getPureData(), 329);
}

}  // namespace
}  // namespace ulvar::test
