#include "HubTestSupport.h"

#include "base/AppPaths.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <numbers>

namespace ulvar::test {
namespace {

constexpr double DEG = std::numbers::pi / 180;

using DemoReplay = DataRoadTest;

// The demo log is simulated with a steady current of 0.45 knots setting
// towards 030 true (variation 3.6 E, so 026.4 in the magnetic reference the
// calculators work in). Set and drift computed from the sentences alone must
// find that current again, whatever the boat does around the course.
TEST_F(DemoReplay, SetAndDriftFindTheSimulatedCurrent) {
    QFile file(AppPaths::appFile("configs/demo.nmea"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray log = file.readAll();

    std::vector<double> drifts;
    double north = 0, east = 0;
    int etas = 0, offCourses = 0, crossTracks = 0;
    recorder.onChanged = [&](const QString& key) {
        const SailData& data = this->data();
        if (key == "setanddrift") {
            const auto sd = data.setanddrift();
            drifts.push_back(sd->drift->getPureData());
            north += std::cos(sd->angleset->getPureData() * DEG);
            east += std::sin(sd->angleset->getPureData() * DEG);
        } else if (key == "eta") {
            ++etas;
            const double eta = data.eta()->eta;
            EXPECT_TRUE(std::isfinite(eta) && eta >= 0) << eta;
        } else if (key == "offcourse") {
            ++offCourses;
            const double off = data.offcourse()->offCourse->getPureData();
            EXPECT_TRUE(off >= 0 && off <= 180) << off;
        } else if (key == "crosstrack") {
            ++crossTracks;
        }
    };
    // Eleven lines a second, as the demo replays.
    NmeaPacketer::readPacket(std::string_view(log.constData(), log.size()),
                             [&](std::string_view s) {
                                 advance(91);
                                 feed(s);
                             });

    ASSERT_GT(drifts.size(), 100u);
    std::sort(drifts.begin(), drifts.end());
    const double medianDrift = drifts[drifts.size() / 2];
    const double meanSet = Unit::toInterval(std::atan2(east, north) / DEG);
    std::cout << drifts.size() << " set and drift results: median drift " << medianDrift
              << " kn, mean set " << meanSet << " (magnetic); " << etas << " ETAs, " << offCourses
              << " off course, " << crossTracks << " cross track\n";
    EXPECT_NEAR(medianDrift, 0.45, 0.1);
    EXPECT_NEAR(meanSet, 26.4, 6);
    EXPECT_GT(etas, 100);
    EXPECT_GT(offCourses, 100);
    EXPECT_GT(crossTracks, 100);
}

// Every line of the demo log must come through the real framer and parsers:
// a sentence dropped for its framing, checksum or a field out of range would
// leave an instrument dark during the demo. The values must also look like a
// sail: wind, speed and depth within what a cruising yacht meets.
TEST_F(DemoReplay, EverySentenceIsAcceptedAndTheValuesLookLikeASail) {
    QFile file(AppPaths::appFile("configs/demo.nmea"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray log = file.readAll();
    const qsizetype lines = log.count('\n');

    struct Range {
        double lo = 1e300, hi = -1e300;
        int n = 0;
        void take(double v) {
            ASSERT_TRUE(std::isfinite(v)) << v;
            lo = std::min(lo, v), hi = std::max(hi, v), ++n;
        }
    };
    std::map<QString, Range> ranges;
    recorder.onChanged = [&](const QString& key) {
        const SailData& data = this->data();
        if (key == "truewindc") {
            ranges["tws"].take(data.truewindc()->windSpeed->getPureData());
            ranges["twa"].take(data.truewindc()->windAngle->getPureData());
        } else if (key == "apparentwind") {
            ranges["aws"].take(data.apparentwind()->windSpeed->getPureData());
        } else if (key == "waterdepth") {
            ranges["depth"].take(data.waterdepth()->waterDepthWithOffset->getPureData());
        } else if (key == "positionandspeed") {
            ranges["sog"].take(data.positionandspeed()->sog->getPureData());
            ranges["cog"].take(data.positionandspeed()->cog->getPureData());
            ranges["lat"].take(data.positionandspeed()->lat);
            ranges["lon"].take(data.positionandspeed()->lon);
        } else if (key == "vhw") {
            ranges["stw"].take(data.vhw()->waterSpeed->getPureData());
        } else if (key == "heading") {
            ranges["heading"].take(data.heading()->heading->getPureData());
        } else if (key == "mtw") {
            ranges["water temp"].take(data.mtw()->temperature->getPureData());
        } else if (key == "vmgwind") {
            ranges["vmg"].take(data.vmgwind()->wind->getPureData());
        }
    };

    qsizetype framed = 0;
    std::map<std::string, int> refused;
    NmeaPacketer::readPacket(
        std::string_view(log.constData(), log.size()), [&](std::string_view s) {
            ++framed;
            advance(91);
            const auto pair = road_->parsers.processWithMessageCode(s);
            if (!pair || !pair->data) {
                // AIS sentences carry no record; the key alone says they were taken.
                if (!(pair && (pair->key == "vdm" || pair->key == "vdo")))
                    ++refused[std::string(s.substr(0, std::min<std::size_t>(s.size(), 6)))];
                return;
            }
            hub().updateSailDatas(*pair);
        });

    EXPECT_EQ(framed, lines) << "lines dropped by the framer";
    for (const auto& [id, n] : refused) ADD_FAILURE() << n << " sentences refused: " << id;

    const struct {
        const char* name;
        double lo, hi;
    } plausible[] = {
        {"tws", 4, 30},        {"twa", -180, 180}, {"aws", 3, 35},   {"depth", 2, 200},
        {"sog", 0, 12},        {"cog", 0, 360},    {"stw", 0, 12},   {"heading", 0, 360},
        {"water temp", 5, 30}, {"vmg", -12, 12},   {"lat", -90, 90}, {"lon", -180, 180},
    };
    for (const auto& p : plausible) {
        const Range& r = ranges[p.name];
        std::cout << p.name << ": " << r.n << " values, " << r.lo << " to " << r.hi << "\n";
        EXPECT_GT(r.n, 100) << p.name;
        EXPECT_GE(r.lo, p.lo) << p.name;
        EXPECT_LE(r.hi, p.hi) << p.name;
        // A sail changes course and wind: a range of a single value would be a frozen feed.
        EXPECT_GT(r.hi, r.lo) << p.name;
    }
    // A beat and a run: the true wind comes from both sides and from ahead and astern.
    EXPECT_LT(ranges["twa"].lo, -90);
    EXPECT_GT(ranges["twa"].hi, 90);
    // A moving boat: the position moves by more than a few boat lengths.
    EXPECT_GT(ranges["lat"].hi - ranges["lat"].lo, 0.01);
}

// The ground wind (MWD) is the simulated true wind plus the current: at about
// 12 knots of wind over 0.45 of current it blows from within a few degrees and
// half a knot of the true wind the calculators find from heading and MWV, in
// the same magnetic reference.
TEST_F(DemoReplay, GroundWindFollowsTheTrueWind) {
    QFile file(AppPaths::appFile("configs/demo.nmea"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray log = file.readAll();

    double heading = NAN, twa = NAN, tws = NAN;
    std::vector<double> directionGaps, speedGaps;
    recorder.onChanged = [&](const QString& key) {
        const SailData& data = this->data();
        if (key == "heading") {
            heading = data.heading()->heading->getPureData();
        } else if (key == "truewindc") {
            twa = data.truewindc()->windAngle->getPureData();
            tws = data.truewindc()->windSpeed->getPureData();
        } else if (key == "mwd" && std::isfinite(heading) && std::isfinite(twa)) {
            const double direction = data.mwd()->windDirection->getPureData();
            const double speed = data.mwd()->windSpeed->getPureData();
            ASSERT_TRUE(direction >= 0 && direction < 360) << direction;
            directionGaps.push_back(
                std::fabs(Unit::toInterval(direction - (heading + twa) + 180) - 180));
            speedGaps.push_back(std::fabs(speed - tws));
        }
    };
    NmeaPacketer::readPacket(std::string_view(log.constData(), log.size()),
                             [&](std::string_view s) {
                                 advance(91);
                                 feed(s);
                             });

    // Every other second of a race of nearly an hour.
    ASSERT_GT(directionGaps.size(), 1000u);
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::cout << directionGaps.size() << " ground winds: median gap to the true wind "
              << median(directionGaps) << " degrees, " << median(speedGaps) << " kn\n";
    EXPECT_LT(median(directionGaps), 4.0);
    EXPECT_LT(median(speedGaps), 0.8);
}

}  // namespace
}  // namespace ulvar::test
