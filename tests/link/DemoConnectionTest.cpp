/*
 * Replays small generated logs, and the shipped one, through the dispatcher's demo mode and checks
 * what reaches the hub. Each test puts a log into a temporary app folder, starts the demo and
 * moves the manual clock, so no real time passes. The results are read from the hub's journal,
 * whose counts start again after each take(), and from the status flags. The app folder has to be
 * set before the first dispatcher() call, because the connection reads the log when it is made.
 */
#include "link/DemoConnection.h"

#include "ConnectionHarness.h"
#include "hub/ParserNotifier.h"
#include "hub/SailData.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

class DemoConnectionTest : public ConnectionTest {
  protected:
    // A demo log of `count` MTW sentences, temperatures 1, 2, ..., ending with "\n".
    void writeDemoLog(int count) {
        ASSERT_TRUE(QDir(app.path()).mkpath("configs"));
        QFile f(app.path() + "/configs/demo.nmea");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 1; i <= count; ++i)
            f.write((nmeaLine(QStringLiteral("IIMTW,%1.0,C").arg(i)) + "\r\n").toUtf8());
        // Closing writes out buffered lines, so the whole log is on disk before a dispatcher can
        // read it.
        f.close();
        AppPaths::setAppFolder(app.path());
    }
    // Counts since the last take() of the journal, not since the start of the test.
    int mtwChanges() const { return hub.journal.count("minmax:changed:mtw"); }
    double temperature() const { return hub.notifier.sailData().mtw()->temperature->getPureData(); }

    // Deleted with this fixture, before the base destructor clears the app folder path that
    // pointed to it.
    QTemporaryDir app;
};

// With 11 lines a tick, the 23 lines take three ticks: 11, 11 and the empty one.
TEST_F(DemoConnectionTest, TicksOf11LinesThenARestartWithAFreshHub) {
    writeDemoLog(22);  // 23 lines: the last one empty
    dispatcher().connectDemo();
    EXPECT_TRUE(dispatcher().isDemoConnected());
    EXPECT_TRUE(Statuses::instance().socketStatus());
    EXPECT_FALSE(notifier().isValidityTimerRunning());
    const QStringList start = hub.journal.take();
    // Starting resets the hub, which invalidates each record once. The demo raises no connected
    // event and does not start the state saver.
    EXPECT_EQ(start.count("minmax:invalid:mtw"), 1);
    EXPECT_EQ(start.count("event:connected"), 0);
    EXPECT_FALSE(start.contains("saver:start"));

    // One millisecond short of the first tick, so nothing may have been handed out yet.
    clock.advance(999);
    EXPECT_EQ(mtwChanges(), 0);
    clock.advance(1);
    EXPECT_EQ(mtwChanges(), 11);
    // Temperatures number the sentences, so 11 shows that the eleventh was the last one read.
    EXPECT_EQ(temperature(), 11);
    clock.advance(1000);
    EXPECT_EQ(mtwChanges(), 22);
    EXPECT_EQ(temperature(), 22);
    hub.journal.take();

    // The third tick hands out the empty last line, then starts over.
    clock.advance(1000);
    const QStringList restart = hub.journal.take();
    EXPECT_EQ(restart.count("minmax:changed:mtw"), 0);
    EXPECT_EQ(restart.count("minmax:invalid:mtw"), 2);  // the stop, then the new start
    EXPECT_EQ(restart.count("engine:reset"), 2);
    EXPECT_TRUE(dispatcher().isDemoConnected());
    EXPECT_TRUE(Statuses::instance().socketStatus());
    // The hub is as good as new after the restart: its data has no timestamp until the next tick.
    EXPECT_TRUE(std::isnan(data().sailDataTimestamp()));

    clock.advance(1000);
    // The journal was emptied at the restart, so these are sentences 1 to 11 of the second run.
    EXPECT_EQ(mtwChanges(), 11);
    EXPECT_EQ(temperature(), 11);
}

TEST_F(DemoConnectionTest, NothingOfTheDemoReachesTheNmeaLog) {
    writeDemoLog(22);
    // Made before the snapshot; otherwise the run mark could be written later and count as a
    // difference.
    nmeaLog();  // the run mark
    const QByteArray before = logBytes();
    dispatcher().connectDemo();
    clock.advance(5000);
    // Without this check, a demo that never ran would pass the comparison below as well.
    ASSERT_GT(mtwChanges(), 0);
    EXPECT_EQ(logBytes(), before);
}

TEST_F(DemoConnectionTest, StopAndConnectEndTheReplay) {
    writeDemoLog(22);
    dispatcher().connectDemo();
    dispatcher().stopDemoConnect();
    EXPECT_FALSE(dispatcher().isDemoConnected());
    EXPECT_FALSE(Statuses::instance().socketStatus());
    EXPECT_EQ(hub.journal.count("event:disconnected"), 0);
    // Long enough for three ticks, had the replay still been running.
    clock.advance(3000);
    EXPECT_EQ(mtwChanges(), 0);

    dispatcher().connectDemo();
    SettingsConfigs::instance().setOwnUDPPort(freeUdpPort());
    useSource(QStringLiteral("127.0.0.1"), 9);
    dispatcher().setConnectionType(SocketDispatcher::UDP);
    dispatcher().connect();  // "Connect" during the demo: the demo ends first
    EXPECT_FALSE(dispatcher().isDemoConnected());
    clock.advance(3000);
    EXPECT_EQ(mtwChanges(), 0);
}

TEST_F(DemoConnectionTest, StartingTheDemoDropsABoundUdpPortFirst) {
    writeDemoLog(22);
    useSource(QStringLiteral("127.0.0.1"), 9);
    SettingsConfigs::instance().setOwnUDPPort(freeUdpPort());
    dispatcher().setConnectionType(SocketDispatcher::UDP);
    dispatcher().connect();
    ASSERT_EQ(dispatcher().getStatus(), 1);
    // Empties the journal, so that the log below holds only what starting the demo causes.
    hub.journal.take();

    dispatcher().connectDemo();
    const QStringList log = hub.journal.take();
    EXPECT_FALSE(log.join(' ').contains("alert"));
    EXPECT_EQ(log.count("event:disconnected"), 1);
    // getStatus() tells of the real link and drops to 0, while socketStatus() is true because the
    // demo counts as a live source.
    EXPECT_EQ(dispatcher().getStatus(), 0);
    EXPECT_TRUE(dispatcher().isDemoConnected());
    EXPECT_TRUE(Statuses::instance().socketStatus());
}

TEST_F(DemoConnectionTest, AMissingDemoLogStartsNothing) {
    AppPaths::setAppFolder(app.path());  // no configs/demo.nmea there
    dispatcher().connectDemo();
    EXPECT_FALSE(dispatcher().isDemoConnected());
    EXPECT_FALSE(Statuses::instance().socketStatus());
}

TEST_F(DemoConnectionTest, TheShippedDemoLogFeedsTheHubEverySecond) {
#ifndef ULVAR_DEMO_LOG_SOURCE
    // Skipped, not failed, when the build does not define the path of the shipped log.
    GTEST_SKIP() << "shipped demo log not known to this build";
#else
    ASSERT_TRUE(QDir(app.path()).mkpath("configs"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(ULVAR_DEMO_LOG_SOURCE), app.path() + "/configs/demo.nmea"));
    AppPaths::setAppFolder(app.path());
    dispatcher().connectDemo();
    // Sixty ticks of one second, time for the log to bring each of the record types listed below.
    clock.advance(60'000);
    for (const char* key :
         {"mwv", "vhw", "hdg",     "rmc", "dpt", "vwr", "vwt", "gga", "vtg", "zda",
          "mtw", "mda", "rotnmea", "rsa", "xte", "rmb", "apb", "bwc", "dbt", "vlw"})
        EXPECT_TRUE(data().get(key)->isValid()) << key;
    // Looks at an actual value too, since a valid record alone does not show that its distance was
    // read.
    EXPECT_GT(data().bwc()->waypointDistance->getPureData(), 0);
#endif
}

}  // namespace
