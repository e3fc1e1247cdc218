// The shared real log and the demo log replayed through the road as the app
// wires it. Besides plausible values, what a sailor must never see: a cross-track
// error of thousands of miles, a position at 0 N 0 E, or a record made fresh by
// a sentence that brought none of its values. The sentences each parser accepts
// are counted per id, so a rule change that drops real data shows here.

#include "AppRoadTest.h"

#include "base/AppPaths.h"
#include "nmea/NmeaFields.h"
#include "nmea/NmeaInterpreter.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace ulvar::test {
namespace {

struct Position {
    double lat;
    double lon;
};

// ddmm.mmm with its hemisphere letter, decoded here on its own.
std::optional<double> degrees(std::string_view value, std::string_view hemisphere,
                              std::string_view negative) {
    if (value.empty()) return std::nullopt;
    double x = 0;
    try {
        x = std::stod(std::string(value));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const double whole = std::floor(x / 100);
    const double v = whole + (x - whole * 100) / 60;
    return hemisphere == negative ? -v : v;
}

// The fix of an RMC as a receiver means it: status A and a position with the
// letters of its hemispheres.
std::optional<Position> rmcFix(const NmeaFields& f) {
    if (f[2] != "A" || (f[4] != "N" && f[4] != "S") || (f[6] != "E" && f[6] != "W"))
        return std::nullopt;
    const auto lat = degrees(f[3], f[4], "S");
    const auto lon = degrees(f[5], f[6], "W");
    if (!lat || !lon) return std::nullopt;
    return Position{*lat, *lon};
}

// A field of the sentence that holds a value: anything with a digit in it.
bool carriesValues(const NmeaFields& f) {
    for (int i = 1; i < f.count(); ++i)
        for (char c : f[i])
            if (c >= '0' && c <= '9') return true;
    return false;
}

struct ReplayResult {
    std::map<std::string, int> framed;    // by sentence id
    std::map<std::string, int> accepted;  // sentences the parser yielded for, by id
    int restampedWithoutValues = 0;       // a sentence record stamped by an empty sentence
    int positionsNotFromAFix = 0;         // "positionandspeed" not the last RMC's position
    int zeroPositions = 0;                // 0 N 0 E in any position record
    int headingsWithoutValue = 0;         // "heading" published without a reading
    int crossTracksOver100 = 0;           // "crosstrack" errors above 100 nm
    int positions = 0;
    int headings = 0;
};

class DataRoadReplay : public AppRoadTest {
  protected:
    void SetUp() override {
        AppRoadTest::SetUp();
        start(false);
        listen();
    }
    // Line by line through the source connection, each line also framed on its
    // own to learn its sentence id; the parser of that id tells whether it took it.
    ReplayResult replay(const QByteArray& log, std::int64_t msPerLine) {
        ReplayResult r;
        std::string id;
        NmeaFields fields;
        // The fix of the RMC being fed (as this test reads it), and of the last
        // RMC the parser took.
        std::optional<Position> thisRmc, lastRmcFix;
        announced.onChanged = [&](const QString& key) {
            const SailData& data = records();
            if (key == QString::fromStdString(id).toLower() ||
                (id == "ROT" && key == QLatin1String("rotnmea"))) {
                if (!carriesValues(fields)) ++r.restampedWithoutValues;
            }
            auto checkZero = [&](double lat, double lon) {
                if (lat == 0 && lon == 0) ++r.zeroPositions;
            };
            if (key == QLatin1String("rmc")) checkZero(data.rmc()->lat, data.rmc()->lon);
            if (key == QLatin1String("gga")) checkZero(data.gga()->lat, data.gga()->lon);
            if (key == QLatin1String("gll")) checkZero(data.gll()->lat, data.gll()->lon);
            if (key == QLatin1String("positionandspeed")) {
                ++r.positions;
                const auto ps = data.positionandspeed();
                checkZero(ps->lat, ps->lon);
                const auto& fix = id == "RMC" ? thisRmc : lastRmcFix;
                if (!fix || std::abs(ps->lat - fix->lat) > 1e-9 ||
                    std::abs(ps->lon - fix->lon) > 1e-9)
                    ++r.positionsNotFromAFix;
            }
            if (key == QLatin1String("heading")) {
                ++r.headings;
                const auto h = data.heading()->heading;
                if (!h->isValidValue() || !std::isfinite(h->value())) ++r.headingsWithoutValue;
            }
            if (key == QLatin1String("crosstrack")) {
                const auto xte = data.crosstrack()->crossTrackError;
                if (xte->isValidValue() && !(std::abs(xte->getPureData()) <= 100))
                    ++r.crossTracksOver100;
            }
        };

        std::string framed;
        for (const QByteArray& bytes : log.split('\n')) {
            const std::string line = bytes.toStdString() + "\n";
            framed.clear();
            NmeaPacketer::readPacket(line, [&](std::string_view s) { framed = s; });
            if (framed.empty()) continue;
            advance(msPerLine);
            id = std::string(NmeaInterpreter::sentenceId(framed));
            fields.split(std::string_view(framed).substr(0, framed.find('*')));
            ++r.framed[id];
            const NmeaMessage* parser = data().parsers().parserFor(id);
            if (id == "RMC") thisRmc = rmcFix(fields);
            feed(line);
            if (!parser || !parser->process()) continue;
            ++r.accepted[id];
            if (id == "RMC") lastRmcFix = thisRmc;
        }
        return r;
    }

    static void print(const char* name, const ReplayResult& r) {
        for (const auto& [id, n] : r.framed)
            std::printf("%s %s: framed %d, accepted %d\n", name, id.c_str(), n,
                        r.accepted.count(id) ? r.accepted.at(id) : 0);
        std::printf(
            "%s: %d positions, %d headings; restamped without values %d, positions not from a "
            "fix %d, zero positions %d, headings without value %d, cross tracks over 100 nm %d\n",
            name, r.positions, r.headings, r.restampedWithoutValues, r.positionsNotFromAFix,
            r.zeroPositions, r.headingsWithoutValue, r.crossTracksOver100);
    }

    static void expectNothingMadeUp(const ReplayResult& r) {
        EXPECT_EQ(r.restampedWithoutValues, 0);
        EXPECT_EQ(r.positionsNotFromAFix, 0);
        EXPECT_EQ(r.zeroPositions, 0);
        EXPECT_EQ(r.headingsWithoutValue, 0);
        EXPECT_EQ(r.crossTracksOver100, 0);
        EXPECT_GT(r.positions, 1000);
        EXPECT_GT(r.headings, 1000);
    }
};

TEST_F(DataRoadReplay, RealLogOfARaceOnLakeGeneva) {
    ULVAR_REQUIRE_TESTDATA(path, "nmea/irene-geneva-race-2014-06-29.nmea");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The log has no time stamps; it runs at about nine lines a second.
    const ReplayResult r = replay(file.readAll(), 110);
    print("real log", r);
    expectNothingMadeUp(r);
    const std::map<std::string, int> framed{
        {"DPT", 9971}, {"GLL", 9907}, {"HDG", 9971}, {"MTW", 9971}, {"MWV", 19920},
        {"RMC", 9907}, {"VHW", 9971}, {"VLW", 9971}, {"VWR", 9961},
    };
    EXPECT_EQ(r.framed, framed);
    // Two VWR sentences carry no wind angle.
    std::map<std::string, int> accepted = framed;
    accepted["VWR"] = 9959;
    EXPECT_EQ(r.accepted, accepted);
}

// The real log with the sentences of other sources mixed in, as a multiplexer
// might pass them on: empty sentences, garbled ones, odd letters. All of them
// at the start, before the log has given a fix, and then one every 500 lines.
TEST_F(DataRoadReplay, RealLogWithTheOddLinesOfOtherSources) {
    ULVAR_REQUIRE_TESTDATA(logPath, "nmea/irene-geneva-race-2014-06-29.nmea");
    ULVAR_REQUIRE_TESTDATA(casesPath, "nmea/nmea_cases.jsonl");
    QFile cases(casesPath);
    ASSERT_TRUE(cases.open(QIODevice::ReadOnly));
    QList<QByteArray> odd;
    while (!cases.atEnd()) {
        const QByteArray line = cases.readLine().trimmed();
        if (!line.isEmpty())
            odd << QJsonDocument::fromJson(line).object().value("sentence").toString().toLatin1();
    }
    ASSERT_EQ(odd.size(), 128);
    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QByteArray mixed;
    for (const QByteArray& s : odd) mixed += s + "\r\n";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        mixed += lines[i] + "\n";
        if (i % 500 == 499) mixed += odd[(i / 500) % odd.size()] + "\r\n";
    }

    const ReplayResult r = replay(mixed, 110);
    print("mixed log", r);
    expectNothingMadeUp(r);
    // Ids that are none of the parsers' (GSV, RDG, RTW, XDR) are framed and dropped.
    const std::map<std::string, int> accepted{
        {"APB", 3},    {"BWC", 9},    {"DBT", 12}, {"DPT", 9983},  {"GGA", 14},   {"GLL", 9919},
        {"HDG", 9983}, {"HDM", 9},    {"HDT", 9},  {"HSC", 15},    {"MDA", 3},    {"MMB", 3},
        {"MTA", 6},    {"MTW", 9983}, {"MWD", 15}, {"MWV", 19932}, {"RMB", 12},   {"RMC", 9917},
        {"ROT", 6},    {"RSA", 2},    {"VDR", 2},  {"VHW", 9979},  {"VLW", 9979}, {"VPW", 2},
        {"VTG", 6},    {"VWR", 9967}, {"VWT", 10}, {"XTE", 6},     {"ZDA", 6},
    };
    EXPECT_EQ(r.accepted, accepted);
}

TEST_F(DataRoadReplay, DemoLog) {
    QFile file(AppPaths::appFile("configs/demo.nmea"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    // Eleven lines a second, as the demo replays.
    const ReplayResult r = replay(file.readAll(), 91);
    print("demo log", r);
    expectNothingMadeUp(r);
    const std::map<std::string, int> accepted{
        {"APB", 646},  {"BWC", 646},  {"DBT", 324},  {"DPT", 3232}, {"GGA", 647}, {"HDG", 3232},
        {"MDA", 323},  {"MTW", 323},  {"MWD", 1616}, {"MWV", 6464}, {"RMB", 647}, {"RMC", 3232},
        {"ROT", 3232}, {"RSA", 1616}, {"VDM", 897},  {"VHW", 3232}, {"VLW", 323}, {"VTG", 718},
        {"VWR", 1616}, {"VWT", 1616}, {"XTE", 647},  {"ZDA", 323},
    };
    EXPECT_EQ(r.accepted, accepted);
    EXPECT_EQ(r.framed, accepted);
}

}  // namespace
}  // namespace ulvar::test
