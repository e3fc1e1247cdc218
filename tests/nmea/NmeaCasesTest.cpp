// The open case set of real and published sentences, run through the framer and
// the dispatcher, compared with the expected decodes after this system's own unit
// conventions (directions kept magnetic, speeds in knots, depths in metres).

#include "NmeaMessageTestHelpers.h"
#include "core/SentenceRecords.h"
#include "nmea/NmeaPacketer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// In degrees; one millionth of a degree of latitude is about 11 cm on the ground.
constexpr double LATLON_TOLERANCE = 1e-6;
// Absorbs floating-point rounding only. It is tight enough that a slightly different conversion
// factor already fails, so the factors below have to match those of the parsers.
constexpr double TOLERANCE = 1e-6;

// Cases the parsing rules of this system decide differently from the file.
const std::map<QString, const char*> DECIDED_OTHERWISE{
    // Marked undecodable in the file, yet the sentence has every field the parser
    // reads, and the parser's rules accept it.
    {"s-nmea-0111", "GGA latitude in decimal degrees is read as ddmm.mmmm like any GGA"},
};

// Decoded in the file but dropped here: a line needs its checksum.
bool dropsWithoutChecksum(const QJsonObject& c) {
    // True just for an explicit JSON null. A missing key reads as undefined, and a false means the
    // line has a checksum that does not match; neither counts here.
    return c.value("checksum_ok").isNull();
}

// The expected values of one case together with the split sentence, plus comparisons that know how
// to treat an absent value. It holds references, so the JSON object and the parts must outlive it.
struct Check {
    const QJsonObject& fields;
    const NmeaFields& parts;
    std::string id;

    // Keeps "not in the file" apart from zero: a null or absent key gives nullopt, and the checker
    // decides whether that means skip, marker or refusal.
    std::optional<double> num(const char* key) const {
        const QJsonValue v = fields.value(key);
        if (v.isNull() || v.isUndefined()) return std::nullopt;
        return v.toDouble();
    }
    std::optional<QString> text(const char* key) const {
        const QJsonValue v = fields.value(key);
        if (v.isNull() || v.isUndefined()) return std::nullopt;
        return v.toString();
    }
    // An absent expectation is skipped, not failed. To demand that a value is missing, a checker
    // has to pass the marker or NaN explicitly. NaN gets its own branch because EXPECT_NEAR cannot
    // succeed with it.
    void near(double got, std::optional<double> want, const char* what,
              double tol = TOLERANCE) const {
        if (!want) return;
        if (std::isnan(*want)) {
            EXPECT_TRUE(std::isnan(got)) << id << " " << what << " " << got;
            return;
        }
        EXPECT_NEAR(got, *want, tol) << id << " " << what;
    }
    // Compares the raw stored value, so the expectation must already be in the unit the record
    // keeps, such as knots or metres.
    template <class U>
    void unit(const std::shared_ptr<U>& u, std::optional<double> want, const char* what) const {
        near(u->getPureData(), want, what);
    }
    // An unset text shows up as "<unset>", so it differs from an empty one: expecting "" requires
    // that the field was set.
    void eqText(const OptionalText& got, std::optional<QString> want, const char* what) const {
        if (!want) return;
        EXPECT_EQ(got.value_or("<unset>").toStdString(), want->toStdString()) << id << " " << what;
    }
    // Seconds of the day from an hhmmss[.ss] text, fraction dropped.
    static double dayMs(const QString& t) {
        // The result is in milliseconds: "184353.07" gives 18 * 3600 + 43 * 60 + 53 = 67433
        // seconds, hence 67433000.
        return 1000.0 *
               (t.mid(0, 2).toInt() * 3600 + t.mid(2, 2).toInt() * 60 + t.mid(4, 2).toInt());
    }
    // Turns a magnitude and a direction letter into a signed number: 20.3 with "W" as the negative
    // letter gives -20.3. An absent or different letter leaves it positive.
    static double signedBy(double v, std::optional<QString> dir, const char* negative) {
        return dir && *dir == negative ? -v : v;
    }
    // The order of the keys is the order of preference: the first one present wins and is scaled
    // by its factor, and later ones are not looked at, even if they disagree.
    std::optional<double> firstOf(
        std::initializer_list<std::pair<const char*, double>> keys) const {
        for (const auto& [key, factor] : keys)
            if (const auto v = num(key)) return *v * factor;
        return std::nullopt;
    }
};

// Knots per metre per second: 10 m/s becomes 19.4384449 knots.
constexpr double MS = 1.94384449;
// What an empty field leaves: the unit kinds' marker, NaN in a plain number.
constexpr double MISSING = 9999;
const double NO_NUMBER = std::nan("");
// Knots per km/h, the inverse of 1.852: 18.52 km/h becomes 10 knots.
constexpr double KMH = 0.539956803;

// Per sentence type: whether the rules yield a record, and the comparisons.
using Checker = std::function<bool(const Check&)>;

// Fetches the record the parser has just filled, so a checker must run after the sentence was
// dispatched and before the next reset.
template <class R>
std::shared_ptr<R> rec(const char* id) {
    return recordOf<R>(id);
}

// Maps a sentence id to the code that judges it. A checker restates the parser's acceptance rule
// from the expected fields: it returns false, before comparing anything, when the sentence should
// yield no record, and otherwise compares the record and returns true. The caller holds that
// answer against what the dispatcher really did. The map is built on first use and shared
// afterwards.
const std::map<std::string, Checker>& checkers() {
    static const std::map<std::string, Checker> m{
        {"APB",
         [](const Check& c) {
             // Both statuses must be "A" and a cross-track error must be present. An absent status
             // compares unequal to "A", so it refuses the sentence as well.
             if (c.text("status1") != QString("A") || c.text("status2") != QString("A") ||
                 !c.num("xte"))
                 return false;
             auto r = rec<Apb>("APB");
             c.unit(r->crossTrackError, c.num("xte"), "xte");
             c.eqText(r->directionToSteer, c.text("steer_dir"), "steer");
             c.unit(r->bearingToDest, c.num("bearing_origin_to_dest"), "bearing");
             c.eqText(r->destWaypointId, c.text("dest_id"), "dest");
             if (c.num("bearing_to_dest"))
                 c.unit(r->headingToSteer, c.num("heading_to_steer"), "hts");
             return true;
         }},
        {"BWC",
         [](const Check& c) {
             auto r = rec<Bwc>("BWC");
             c.near(r->waypointLat, c.num("lat"), "lat", LATLON_TOLERANCE);
             c.near(r->waypointLon, c.num("lon"), "lon", LATLON_TOLERANCE);
             c.unit(r->waypointBearing, c.num("bearing_magnetic"), "bearing");
             c.unit(r->waypointDistance, c.num("distance"), "distance");
             c.eqText(r->waypointId, c.text("waypoint_id"), "id");
             const auto t = c.text("time");
             // Here a missing time is not skipped: the record must hold NaN rather than a time
             // left from before or midnight.
             c.near(r->timeOfFixUtcMs, t ? Check::dayMs(*t) : NO_NUMBER, "time");
             return true;
         }},
        {"DBT",
         [](const Check& c) {
             // Metres are preferred; feet are converted only without them, so 10 ft becomes about
             // 3.048 m.
             const auto depth = c.firstOf({{"depth_m", 1}, {"depth_ft", 1 / 3.2808399}});
             if (!depth) return false;
             c.unit(rec<Dbt>("DBT")->waterDepth, depth, "depth");
             return true;
         }},
        {"DPT",
         [](const Check& c) {
             if (!c.num("depth_m")) return false;
             auto r = rec<Dpt>("DPT");
             c.unit(r->waterDepth, c.num("depth_m"), "depth");
             // With three parts the offset is not read (it stays as it was: 0 here).
             if (c.parts.count() >= 4) c.unit(r->offset, c.num("offset_m"), "offset");
             // The part count includes the sentence id. With depth 5.0 and offset 0.5,
             // "IIDPT,5.0,0.5,100" has four parts and expects 5.5, while "IIDPT,5.0,0.5" has three
             // and expects 5.0.
             c.unit(r->waterDepthWithOffset,
                    *c.num("depth_m") + (c.parts.count() >= 4 ? c.num("offset_m").value_or(0) : 0),
                    "with offset");
             return true;
         }},
        {"GGA",
         [](const Check& c) {
             // Quality 0 means no fix; a missing quality is treated the same way.
             if (c.num("quality").value_or(0) == 0) return false;
             auto r = rec<Gga>("GGA");
             c.near(r->lat, c.num("lat"), "lat", LATLON_TOLERANCE);
             c.near(r->lon, c.num("lon"), "lon", LATLON_TOLERANCE);
             c.near(r->numTrackedSat, c.num("satellites"), "sats");
             c.near(r->alt, c.num("altitude_m"), "alt");
             const auto t = c.text("time");
             c.near(r->timeMsUtc, t ? Check::dayMs(*t) : NO_NUMBER, "time");
             return true;
         }},
        {"GLL",
         [](const Check& c) {
             // The time is required, and the dereference further down relies on it. Only an
             // explicit "V" refuses the sentence; an absent status is accepted.
             if (!c.text("time") || c.text("status") == QString("V")) return false;
             auto r = rec<Gll>("GLL");
             c.near(r->lat, c.num("lat"), "lat", LATLON_TOLERANCE);
             c.near(r->lon, c.num("lon"), "lon", LATLON_TOLERANCE);
             c.near(r->timeMsUtc, Check::dayMs(*c.text("time")), "time");
             return true;
         }},
        {"HDG",
         [](const Check& c) {
             if (!c.num("heading")) return false;
             auto r = rec<Hdg>("HDG");
             c.unit(r->sensorHeading, c.num("heading"), "heading");
             c.near(r->magneticDeviation, c.num("deviation"), "deviation");
             // The variation goes to the shared static in Direction, not into the record. It is
             // signed with west negative, so 12 W is expected as -12.
             if (const auto v = c.num("variation")) {
                 c.near(Direction::variation(), Check::signedBy(*v, c.text("variation_dir"), "W"),
                        "variation");
             }
             return true;
         }},
        {"HDM",
         [](const Check& c) {
             // No refusal branch is needed here or in the other checkers that always return true:
             // a case whose fields are all null is settled by the test before a checker is called.
             c.unit(rec<Hdm>("HDM")->heading, c.num("heading_magnetic"), "heading");
             return true;
         }},
        {"HDT",
         [](const Check& c) {
             if (!c.num("heading_true")) return false;
             c.unit(rec<Hdt>("HDT")->heading, c.num("heading_true"), "heading");  // variation 0
             return true;
         }},
        {"HSC",
         [](const Check& c) {
             // Only a sentence whose second field is "T" gives the (magnetic) command.
             const bool used = c.num("heading_true") && c.num("heading_magnetic") &&
                               (c.parts[2] == "T" || c.parts[2] == "t");
             // When the command is not taken, the record must still hold the 0 it has after the
             // reset for this case.
             c.unit(rec<Hsc>("HSC")->commandHeading, used ? *c.num("heading_magnetic") : 0.0,
                    "command");
             return true;
         }},
        {"MDA",
         [](const Check& c) {
             auto r = rec<Mda>("MDA");
             auto orInvalid = [&](const char* k) { return c.num(k).value_or(9999); };
             // Bar becomes whole millibars, rounded half up: 1.0132 gives 1013.2, plus 0.5 is
             // 1013.7, and the floor is 1013. Without a pressure in bar the marker is expected,
             // even if another pressure unit is present.
             c.unit(r->barometricPressure,
                    c.num("pressure_bar") ? std::floor(*c.num("pressure_bar") * 1000 + 0.5) : 9999,
                    "pressure");
             c.unit(r->airTemp, orInvalid("air_temp_c"), "air");
             c.unit(r->waterTemp, orInvalid("water_temp_c"), "water");
             c.unit(r->relativeHumidity, orInvalid("rel_humidity"), "rh");
             c.unit(r->absoluteHumidity, orInvalid("abs_humidity"), "ah");
             c.unit(r->dewPoint, orInvalid("dew_point_c"), "dew");
             c.unit(r->windDirection, orInvalid("wind_dir_magnetic"), "wind dir");
             c.unit(r->windSpeed,
                    c.firstOf({{"wind_speed_knots", 1}, {"wind_speed_mps", MS}}).value_or(9999),
                    "wind");
             return true;
         }},
        {"MMB",
         [](const Check& c) {
             // These are plain numbers, so an absent one is NaN and not 9999. The two units are
             // stored side by side and neither is derived from the other.
             c.near(rec<Mmb>("MMB")->pressureIncOfMercury,
                    c.num("pressure_inhg").value_or(NO_NUMBER), "inhg");
             c.near(rec<Mmb>("MMB")->pressureBar, c.num("pressure_bar").value_or(NO_NUMBER), "bar");
             return true;
         }},
        {"MTA",
         [](const Check& c) {
             if (!c.num("temperature")) return false;
             c.unit(rec<Mta>("MTA")->temperature, c.num("temperature"), "temp");
             return true;
         }},
        {"MTW",
         [](const Check& c) {
             c.unit(rec<Mtw>("MTW")->temperature, c.num("temperature"), "temp");
             return true;
         }},
        {"MWD",
         [](const Check& c) {
             const auto speed = c.firstOf({{"speed_knots", 1}, {"speed_mps", MS}});
             // The true direction is not read: without the others nothing is carried.
             if (!c.num("direction_magnetic") && !speed) return false;
             auto r = rec<Mwd>("MWD");
             // One of the two values is enough for a record; the other must then be the marker.
             c.unit(r->windDirection, c.num("direction_magnetic").value_or(MISSING), "direction");
             c.unit(r->windSpeed, speed.value_or(MISSING), "speed");
             return true;
         }},
        {"MWV",
         [](const Check& c) {
             if (!c.num("angle")) return false;
             auto r = rec<Mwv>("MWV");
             c.unit(r->windAngle, c.num("angle"), "angle");
             c.eqText(r->windDirectionRef, c.text("reference"), "reference");
             const QString u = c.text("speed_unit").value_or("N");
             // Converts by the sentence's unit letter: 10 with "M" gives about 19.438 knots, 18.52
             // with "K" gives 10. An absent or other letter means knots already.
             const double f = u == "M" ? 1 / 0.514444 : u == "K" ? 1 / 1.852 : 1;
             if (const auto s = c.num("speed")) c.unit(r->windSpeed, *s * f, "speed");
             return true;
         }},
        {"RMB",
         [](const Check& c) {
             auto r = rec<Rmb>("RMB");
             // Absent texts are expected as empty strings here, not skipped, so text left over
             // from an earlier sentence would be caught.
             c.eqText(r->dataStatus, c.text("status").value_or(""), "status");
             c.unit(r->crossTrackError, c.num("xte_nm").value_or(9999), "xte");
             c.eqText(r->directionToSteer, c.text("steer_dir").value_or(""), "steer");
             c.eqText(r->originalWaypointId, c.text("origin_id").value_or(""), "origin");
             c.eqText(r->destWaypointId, c.text("dest_id").value_or(""), "dest");
             // The destination is kept as the sentence carries it (ddmm.mmm, no hemisphere).
             if (const auto lat = c.num("dest_lat"))
                 c.near(nmeaDegreesMinutes(r->destWaypointLat), std::abs(*lat), "lat",
                        LATLON_TOLERANCE);
             if (const auto lon = c.num("dest_lon"))
                 c.near(nmeaDegreesMinutes(r->destWaypointLon), std::abs(*lon), "lon",
                        LATLON_TOLERANCE);
             c.unit(r->rangeToDest, c.num("range_nm").value_or(MISSING), "range");
             c.unit(r->bearingToDest, c.num("bearing_true").value_or(MISSING),
                    "bearing");  // variation 0
             c.unit(r->destClosingVelocity, c.num("closing_velocity_knots").value_or(MISSING),
                    "vmg");
             // Field 13, which the file names the arrival status, is kept as the mode.
             c.eqText(r->modeIndicator, c.text("arrival_status").value_or(""), "mode");
             return true;
         }},
        {"RMC",
         [](const Check& c) {
             if (c.text("status") == QString("V")) return false;
             auto r = rec<Rmc>("RMC");
             c.near(r->lat, c.num("lat"), "lat", LATLON_TOLERANCE);
             c.near(r->lon, c.num("lon"), "lon", LATLON_TOLERANCE);
             c.unit(r->gpsSog, c.num("sog_knots"), "sog");
             // East counts positive and west negative; without a variation in the sentence, the 0
             // set by the reset applies.
             const double variation =
                 c.num("variation")
                     ? Check::signedBy(*c.num("variation"), c.text("variation_dir"), "W")
                     : 0;
             if (c.num("variation")) c.near(Direction::variation(), variation, "variation");
             // The record keeps a magnetic course, which is the true one minus the variation: 54.7
             // with 20.3 E gives 34.4, with 20.3 W it gives 75.0. The difference can fall below
             // zero or pass 360, so it goes through toInterval.
             if (const auto cog = c.num("cog_true"))
                 c.unit(r->gpsCog, Unit::toInterval(*cog - variation), "cog");
             const auto t = c.text("time");
             // Puts the three parts back together as milliseconds: 22, 54 and 46 give 82486000.
             // NaN in one part makes the whole sum NaN, which is what an absent time expects.
             c.near(r->hour * 3600000 + r->min * 60000 + r->sec * 1000,
                    t ? Check::dayMs(*t) : NO_NUMBER, "time");
             return true;
         }},
        {"ROT",
         [](const Check& c) {
             auto r = rec<Rotnmea>("ROT");
             c.near(r->rateOfTurn, c.num("rate_deg_per_min").value_or(NO_NUMBER), "rate");
             // The status is kept as a number: 1 for "A", 0 for anything else, including none.
             c.near(r->rotStatus, c.text("status") == QString("A") ? 1 : 0, "status");
             return true;
         }},
        {"RSA",
         [](const Check& c) {
             auto r = rec<Rsa>("RSA");
             c.near(r->rudderSensorStarboard, c.num("starboard_angle"), "stbd");
             // The validity flag is compared as 1 or 0, and only if the file states a status, so a
             // sentence for a single rudder leaves the other side unchecked.
             if (c.text("starboard_status"))
                 c.near(r->rudderSensorStarboardValid, c.text("starboard_status") == QString("A"),
                        "s");
             c.near(r->rudderSensorPort, c.num("port_angle"), "port");
             if (c.text("port_status"))
                 c.near(r->rudderSensorPortValid, c.text("port_status") == QString("A"), "p");
             return true;
         }},
        {"VDR",
         [](const Check& c) {
             // The magnetic set decides: a true set or a drift alone yields no record.
             if (!c.num("set_magnetic")) return false;
             c.unit(rec<Vdr>("VDR")->direction, c.num("set_magnetic"), "set");
             c.unit(rec<Vdr>("VDR")->currentSpeed, c.num("drift_knots"), "drift");
             return true;
         }},
        {"VHW",
         [](const Check& c) {
             auto r = rec<Vhw>("VHW");
             // Absent values are skipped here, so this checker does not test the missing marker
             // for heading or speed.
             c.unit(r->waterHeading, c.num("heading_magnetic"), "heading");
             c.unit(r->waterSpeed, c.firstOf({{"speed_knots", 1}, {"speed_kmh", KMH}}), "speed");
             return true;
         }},
        {"VLW",
         [](const Check& c) {
             c.unit(rec<Vlw>("VLW")->totalComWaterDist, c.num("total_nm").value_or(MISSING),
                    "total");
             c.unit(rec<Vlw>("VLW")->waterDistSinceReset, c.num("trip_nm").value_or(MISSING),
                    "trip");
             return true;
         }},
        {"VPW",
         [](const Check& c) {
             c.unit(rec<Vpw>("VPW")->speed,
                    c.firstOf({{"speed_knots", 1}, {"speed_mps", MS}}).value_or(MISSING), "speed");
             return true;
         }},
        {"VTG",
         [](const Check& c) {
             auto r = rec<Vtg>("VTG");
             // Only the magnetic course is compared; a sentence with just a true one must leave
             // the marker here.
             c.unit(r->courseOverGround, c.num("cog_magnetic").value_or(MISSING), "cog");
             c.unit(r->speedOverGround,
                    c.firstOf({{"sog_knots", 1}, {"sog_kmh", KMH}}).value_or(MISSING), "sog");
             c.eqText(r->mode, c.text("mode").value_or(""), "mode");
             return true;
         }},
        {"VWR",
         [](const Check& c) {
             if (!c.num("angle")) return false;
             auto r = rec<Vwr>("VWR");
             // Wind from the left is negative: 30 with "L" gives -30, with "R" it stays 30.
             c.unit(r->windDirection, Check::signedBy(*c.num("angle"), c.text("side"), "L"),
                    "angle");
             // The metres-per-second factor here is 1 / 0.514444, not MS. The two differ by about
             // 1.7e-6 for each m/s, which already exceeds TOLERANCE at 1 m/s, so they cannot be
             // swapped.
             c.unit(
                 r->windSpeed,
                 c.firstOf(
                     {{"speed_knots", 1}, {"speed_mps", 1 / 0.514444}, {"speed_kmh", 1 / 1.852}}),
                 "speed");
             return true;
         }},
        {"VWT",
         [](const Check& c) {
             if (!c.num("angle")) return false;
             auto r = rec<Vwt>("VWT");
             c.unit(r->relativeWindAngleToVessel,
                    Check::signedBy(*c.num("angle"), c.text("side"), "L"), "angle");
             // Same order of preference as for VWR, but with the constants MS and KMH, as the
             // tolerance requires for m/s.
             c.unit(r->windSpeed,
                    c.firstOf({{"speed_knots", 1}, {"speed_mps", MS}, {"speed_kmh", KMH}}),
                    "speed");
             return true;
         }},
        {"XTE",
         [](const Check& c) {
             c.unit(rec<Xte>("XTE")->xteMagnitude, c.num("xte").value_or(MISSING), "xte");
             c.eqText(rec<Xte>("XTE")->directionToSteer, c.text("steer_dir").value_or(""), "steer");
             return true;
         }},
        {"ZDA",
         [](const Check& c) {
             auto r = rec<Zda>("ZDA");
             // Time and date are dereferenced without a test, so a decodable case of this type
             // must state time, year, month and day.
             const QString t = *c.text("time");
             const QDateTime want(
                 QDate(int(*c.num("year")), int(*c.num("month")), int(*c.num("day"))),
                 QTime(t.mid(0, 2).toInt(), t.mid(2, 2).toInt(), t.mid(4, 2).toInt()), Qt::UTC);
             EXPECT_EQ(r->utc, want) << c.id;
             const double h = c.num("tz_hours").value_or(0);
             const double m = c.num("tz_minutes").value_or(0);
             // The minutes take the sign of the hours: -3 hours and 30 minutes is -180 - 30 =
             // -210, not -150. With 0 hours they count as positive.
             c.near(r->offsetInMin, h * 60 + (h < 0 ? -m : m), "offset");
             return true;
         }},
    };
    return m;
}

}  // namespace

// Takes each line of the file as one case and sends its sentence through framer and dispatcher. It
// ends in exactly one outcome: dropped for want of a checksum, refused, decided otherwise, or
// compared. Every path that ends a case raises one counter, so the four add up to the number of
// lines.
TEST(NmeaCases, OpenCaseSetThroughFramerAndDispatcher) {
    ULVAR_REQUIRE_TESTDATA(path, "nmea/nmea_cases.jsonl");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int decoded = 0, refused = 0, noChecksum = 0, decidedOtherwise = 0, lines = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty()) continue;
        ++lines;
        const QJsonObject c = QJsonDocument::fromJson(line).object();
        const QString id = c.value("id").toString();
        const std::string text = c.value("sentence").toString().toStdString();
        SCOPED_TRACE(id.toStdString() + " " + text);

        resetNmeaState();
        // The framer has static state of its own, so it is reset separately; otherwise the rest of
        // a bad line could run into the next case.
        NmeaPacketer::reset();
        LogCapture quiet;
        std::vector<std::string> framed;
        // The line break is added because the file stores bare sentences. The callback gets a
        // view, so the text is copied before it is used after the call.
        NmeaPacketer::readPacket(text + "\r\n",
                                 [&](std::string_view s) { framed.emplace_back(s); });

        // An object under "fields" marks a sentence as decodable; anything else there means it has
        // to be refused.
        const bool expectDecoded = c.value("fields").isObject();
        if (expectDecoded && dropsWithoutChecksum(c)) {
            // Decodable in the file, but a line without checksum is never a sentence here.
            EXPECT_TRUE(framed.empty());
            ++noChecksum;
            continue;
        }
        if (framed.empty()) {
            // Refusal by the framer is as good as refusal by the parser, but only for a sentence
            // that should not decode.
            EXPECT_FALSE(expectDecoded) << "the framer dropped a valid sentence";
            ++refused;
            continue;
        }
        ASSERT_EQ(framed.size(), 1u);
        const std::string type(NmeaInterpreter::sentenceId(framed[0]));
        NmeaMessage* parser = parsers().parserFor(type);
        // The copy must precede the dispatch, which can write into the record. It stays null for
        // an unknown sentence type or a parser without a record, and the checks for an unchanged
        // record are then skipped.
        const auto before = parser && parser->record() ? parser->record()->clone() : nullptr;
        const auto pair = parsers().processWithMessageCode(framed[0]);

        if (!expectDecoded) {
            const auto otherwise = DECIDED_OTHERWISE.find(id);
            // The outcome is still asserted: should the parser begin to refuse such a case, the
            // test fails and the entry in the table has to go.
            if (otherwise != DECIDED_OTHERWISE.end()) {
                // The parsing rules accept this one; the file does not.
                EXPECT_TRUE(pair.has_value()) << otherwise->second;
                ++decidedOtherwise;
                continue;
            }
            EXPECT_FALSE(pair.has_value()) << "a bad sentence yielded a record";
            // A non-null copy implies a parser with a record, so the dereference needs no further
            // test.
            if (before) {
                EXPECT_TRUE(sameValues(*before, *parser->record())) << "record changed";
            }
            ++refused;
            continue;
        }

        const QJsonObject fields = c.value("fields").toObject();
        // An object without any keys passes this test too and is treated as a sentence without
        // values.
        if (std::all_of(fields.begin(), fields.end(),
                        [](const QJsonValue& v) { return v.isNull(); })) {
            // A sentence that carries no value is no reading: its record stays as it was.
            EXPECT_FALSE(pair.has_value()) << "an empty sentence yielded a record";
            if (before) {
                EXPECT_TRUE(sameValues(*before, *parser->record())) << "record changed";
            }
            // Counted with the compared ones, since the file lists it as decodable; the total at
            // the end depends on that.
            ++decoded;
            continue;
        }
        const auto checker = checkers().find(type);
        // A decodable sentence type without a checker stops the test instead of passing
        // unexamined, so a new type in the file needs an entry in checkers().
        ASSERT_NE(checker, checkers().end()) << "no comparison for " << type;
        // Cuts off the star and the checksum, so that the last field compares without them. The
        // text and its parts are named locals because Check only refers to them.
        const std::string body = framed[0].substr(0, framed[0].find('*'));
        const NmeaFields parts(body);
        const bool yields = checker->second(Check{fields, parts, id.toStdString()});
        // Checks both directions: a record where the rules allow none, and none where they promise
        // one.
        EXPECT_EQ(pair.has_value(), yields);
        // A refused sentence must also leave its record untouched.
        if (!yields && before) {
            EXPECT_TRUE(sameValues(*before, *parser->record()));
        }
        ++decoded;
    }
    std::printf(
        "nmea cases: %d lines, %d compared, %d refused, %d without checksum dropped, "
        "%d decided otherwise\n",
        lines, decoded, refused, noChecksum, decidedOtherwise);
    EXPECT_EQ(lines, 128);
    EXPECT_EQ(decoded + noChecksum, 109);
}
