#include "HubTestSupport.h"

#include "core/AppPaths.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <iostream>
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
        SailData& data = SailData::actualSailData();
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
    NmeaPacketer::readPacket(
        std::string_view(log.constData(), log.size()), [&](std::string_view s) {
            advance(91);
            ParserNotifier::instance().updateSailDatas(NmeaInterpreter::processWithMessageCode(s));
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

}  // namespace
}  // namespace ulvar::test
