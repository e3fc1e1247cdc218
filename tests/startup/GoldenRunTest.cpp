// The data road end to end, gpsd style: the demo log and a real sailing log
// replayed through the app's own wiring (the composition root) on the manual
// clock, summarised and compared with the files under tests/golden. A change
// that is meant to move the data rewrites them (tests/golden/README.md).

#include "AppRoadTest.h"
#include "GoldenSummary.h"

#include "polar/PolarEvent.h"

#include <QFile>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace ulvar::test {
namespace {

class GoldenRun : public AppRoadTest {
  protected:
    // The app's start-up on the manual clock, with the summary in the
    // messages page's place of the hub.
    void startWithSummary(bool demo) {
        start(demo);
        summary = std::make_unique<GoldenSummary>(data().liveData());
        place = data().liveData().listen(ParserNotifier::ListenerSlot::MessagesHandler, *summary);
        data().polar().addEventListener(PolarEvent::POLAR_EVENT,
                                        [this](Event&) { ++polarSamples; });
    }

    std::unique_ptr<GoldenSummary> summary;
    int polarSamples = 0;
};

TEST_F(GoldenRun, TheDemoLogAsTheAppReplaysIt) {
    startWithSummary(true);
    ASSERT_TRUE(data().link().isDemoConnected());
    // One whole pass: the tick that hands out the last line starts it over.
    const qsizetype lines = data().link().demo().lines().size();
    const qsizetype ticks =
        (lines + DemoConnection::SEQUENCE_LENGTH - 1) / DemoConnection::SEQUENCE_LENGTH;
    for (qsizetype i = 0; i < ticks; ++i) clock.advance(DemoConnection::TICK_MS);
    EXPECT_TRUE(data().link().isDemoConnected());
    EXPECT_EQ(data().link().demo().position(), 0) << "started over";
    expectGolden(QStringLiteral("demo-log.txt"), summary->text(data(), polarSamples));
}

// The real log as a live source delivers it: a UDP link up on the loopback,
// the stream handed to the connection in one-second batches (the log's RMC
// marks the seconds), with the NMEA log on.
TEST_F(GoldenRun, ARealSailingLogAsALiveSource) {
    ULVAR_REQUIRE_TESTDATA(path, "nmea/irene-geneva-race-2014-06-29.nmea");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();

    startWithSummary(false);
    data().saveLogSetting().setEnabled(true);
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 own = probe.localPort();
    probe.close();
    SettingsConfigs::instance().setHost(QStringLiteral("127.0.0.1"));
    SettingsConfigs::instance().setPort(9);
    SettingsConfigs::instance().setOwnUDPPort(own);
    data().link().setUdpBindAddress(QHostAddress::LocalHost);
    data().link().setConnectionType(SocketDispatcher::UDP);
    data().link().connect();
    ASSERT_TRUE(data().hub().isValidityTimerRunning());

    qsizetype from = 0;
    while (from < log.size()) {
        // Up to and including the line of the next RMC, or to the end.
        const qsizetype rmc = log.indexOf("RMC,", from);
        const qsizetype lineEnd = rmc < 0 ? -1 : log.indexOf('\n', rmc);
        const qsizetype end = lineEnd < 0 ? log.size() : lineEnd + 1;
        data().link().handleSocketData(QByteArrayView(log).sliced(from, end - from));
        from = end;
        clock.advance(1000);
    }
    // The source falls silent: everything goes stale, then invalid.
    clock.advance(61'000);
    expectGolden(QStringLiteral("irene-geneva-race.txt"), summary->text(data(), polarSamples));

    // The NMEA log holds exactly the bytes that came (saving was off at the
    // start, so there is no run mark).
    QFile nmea(folders.storage() + QStringLiteral("/ulvar_nmea.nmea"));
    ASSERT_TRUE(nmea.open(QIODevice::ReadOnly));
    EXPECT_TRUE(nmea.readAll() == log);
}

}  // namespace
}  // namespace ulvar::test
