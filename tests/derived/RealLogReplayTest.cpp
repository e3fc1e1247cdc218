/*
 * Replays a recorded NMEA race log through the hub and checks that the derived records come out in
 * plausible numbers and ranges. The log is cut into chunks, the packeter splits them into
 * sentences, and the clock moves on before each sentence is fed. A callback on the recorder runs
 * as records change and gathers counts and extremes per record and field. After the replay those
 * tallies are printed, compared with fixed limits and finally with the hub's own min/max tracker.
 * The callback must be set before the first sentence is fed, or early records would be missing
 * from the tallies.
 */
#include "HubTestSupport.h"

#include "core/RecordRegistry.h"

#include <QFile>

#include <cmath>
#include <iomanip>
#include <iostream>
#include <limits>
#include <map>

namespace ulvar::test {
namespace {

// What the replay saw of one field of one derived record.
struct FieldStats {
    int readings = 0;
    int missing = 0;  // the kind's missing marker
    int nan = 0;
    // The inverted infinities let the first reading set both bounds. A field without readings
    // keeps them, so its range looks empty.
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
};

// Keys outside this list are ignored by the callback. The order here is also the order of the
// printed table.
const QStringList DERIVED = {"vmg",       "vmgwind",          "vmgwaypoint",   "mwvt",
                             "mwvr",      "windsmoothtrue",   "windsmoothapp", "setanddrift",
                             "eta",       "positionandspeed", "crosstrack",    "heading",
                             "truewindc", "apparentwind",     "waterdepth",    "offcourse"};

using RealLogReplay = DataRoadTest;

TEST_F(RealLogReplay, DerivedRecordsOfARaceOnLakeGenevaStayPlausible) {
    ULVAR_REQUIRE_TESTDATA(path, "nmea/irene-geneva-race-2014-06-29.nmea");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();

    std::map<QString, int> produced;
    std::map<QString, std::map<QString, FieldStats>> stats;
    recorder.onChanged = [&](const QString& key) {
        if (!DERIVED.contains(key)) return;
        ++produced[key];
        const auto record = data().get(key);
        for (const FieldDescriptor& f : record->fields()) {
            const FieldValue v = f.get(*record);
            double value = 0;
            FieldStats& s = stats[key][f.name];
            if (const auto unit = unitOf(v)) {
                if (!unit->isValidValue()) {
                    ++s.missing;
                    continue;
                }
                value = unit->value();
            } else if (const auto* d = std::get_if<double>(&v)) {
                // Fields that hold neither a unit nor a double are skipped, but the lookup above
                // has already made an empty entry for them.
                value = *d;
            } else {
                continue;
            }
            // NaN has to be caught before the comparison: std::min(s.min, NaN) returns s.min, so
            // it would disappear without a trace.
            if (std::isnan(value)) {
                ++s.nan;
                continue;
            }
            ++s.readings;
            s.min = std::min(s.min, value);
            s.max = std::max(s.max, value);
        }
    };

    // The log has no time stamps; it runs at about nine lines a second.
    int sentences = 0;
    constexpr qsizetype CHUNK = 1500;
    for (qsizetype at = 0; at < log.size(); at += CHUNK) {
        // The view points into the log's bytes without copying them. The last chunk may be
        // shorter: 4000 bytes give 1500, 1500 and 1000.
        const std::string_view chunk(log.constData() + at,
                                     static_cast<std::size_t>(std::min(CHUNK, log.size() - at)));
        NmeaPacketer::readPacket(chunk, [&](std::string_view s) {
            ++sentences;
            // 1000 / 110 is about 9.1 sentences a second, so 99,000 sentences span roughly three
            // hours of data time.
            advance(110);
            feed(s);
        });
    }

    std::cout << "replayed " << sentences << " sentences\n";
    std::cout << std::left << std::setw(18) << "key" << std::setw(8) << "count" << std::setw(24)
              << "field" << std::right << std::setw(10) << "min" << std::setw(10) << "max"
              << std::setw(9) << "missing" << std::setw(5) << "NaN"
              << "\n";
    for (const QString& key : DERIVED) {
        std::cout << std::left << std::setw(18) << key.toStdString() << std::setw(8)
                  << produced[key] << "\n";
        for (const auto& [field, s] : stats[key]) {
            // Drops the empty entries left by fields that are not numeric.
            if (s.readings == 0 && s.missing == 0 && s.nan == 0) continue;
            std::cout << std::left << std::setw(26) << "" << std::setw(24) << field.toStdString()
                      << std::right << std::fixed << std::setprecision(3) << std::setw(10) << s.min
                      << std::setw(10) << s.max << std::setw(9) << s.missing << std::setw(5)
                      << s.nan << "\n";
        }
    }

    EXPECT_GT(sentences, 99'000);
    for (const char* key :
         {"mwvt", "mwvr", "truewindc", "apparentwind", "windsmoothtrue", "windsmoothapp", "heading",
          "waterdepth", "positionandspeed", "vmg", "vmgwind", "setanddrift"}) {
        EXPECT_GT(produced[key], 100) << key;
    }
    // The boat logged no waypoint.
    for (const char* key : {"vmgwaypoint", "eta", "offcourse", "crosstrack"}) {
        EXPECT_EQ(produced[key], 0) << key;
    }
    for (const auto& [key, fields] : stats) {
        for (const auto& [field, s] : fields) {
            EXPECT_EQ(s.nan, 0) << key.toStdString() << "." << field.toStdString();
        }
    }
    auto range = [&](const char* key, const char* field, double lo, double hi) {
        const FieldStats& s = stats[key][field];
        // Without this check a misspelt field name would pass: operator[] makes an empty entry
        // whose infinite bounds satisfy both comparisons below.
        EXPECT_GT(s.readings, 0) << key << "." << field;
        EXPECT_GE(s.min, lo) << key << "." << field;
        EXPECT_LE(s.max, hi) << key << "." << field;
    };
    range("truewindc", "windSpeed", 0, 40);
    range("truewindc", "windDirection", 0, 360);
    range("truewindc", "windAngle", -180, 180);
    range("apparentwind", "windSpeed", 0, 40);
    range("windsmoothtrue", "windSpeedExpAvg", 0, 40);
    range("windsmoothapp", "windDirectionExpAvg", 0, 360);
    range("vmgwind", "wind", -12, 12);
    range("vmg", "wind", -12, 12);
    range("positionandspeed", "sog", 0, 12);
    range("positionandspeed", "lat", 46.19, 46.26);
    range("positionandspeed", "lon", 6.14, 6.20);
    range("waterdepth", "waterDepth", 0, 320);  // the lake is 310 m at its deepest
    range("setanddrift", "drift", 0, 10);
    range("setanddrift", "angleset", 0, 360);
    range("heading", "heading", 0, 360);

    // The tracker followed the same values.
    const MinMax& tws = minMax().entry("truewindc.windSpeed")->minMax;
    EXPECT_DOUBLE_EQ(tws.max, stats["truewindc"]["windSpeed"].max);
    EXPECT_DOUBLE_EQ(tws.min, stats["truewindc"]["windSpeed"].min);
}

}  // namespace
}  // namespace ulvar::test
