#include "link/SocketDispatcher.h"

#include "ConnectionHarness.h"
#include "base/Timer.h"
#include "hub/ParserNotifier.h"
#include "hub/SailData.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace ulvar;
using namespace ulvar::test;

namespace {

const QString MTW = nmeaLine("IIMTW,17.5,C") + "\r\n";
const QString DBT = nmeaLine("IIDBT,32.8,f,10.0,M,5.5,F") + "\r\n";

class SocketDispatcherTest : public ConnectionTest {
  protected:
    // A TCP source on the loopback, and the dispatcher connected to it.
    void connectTcp() {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        useSource(QStringLiteral("127.0.0.1"), server.serverPort());
        dispatcher().setConnectionType(SocketDispatcher::TCP);
        dispatcher().connect();
        ASSERT_TRUE(waitFor([&] { return server.hasPendingConnections(); }));
        peer.reset(server.nextPendingConnection());
        ASSERT_TRUE(waitFor([&] { return Statuses::instance().socketStatus(); }));
    }

    // A UDP source on the loopback, the dispatcher bound and its wake-up "u"
    // arrived there; the dispatcher's own port.
    quint16 connectUdp(QUdpSocket& source) {
        EXPECT_TRUE(source.bind(QHostAddress::LocalHost, 0));
        useSource(QStringLiteral("127.0.0.1"), source.localPort());
        const quint16 own = freeUdpPort();
        SettingsConfigs::instance().setOwnUDPPort(own);
        dispatcher().setConnectionType(SocketDispatcher::UDP);
        dispatcher().connect();
        EXPECT_TRUE(waitFor([&] { return source.hasPendingDatagrams(); }));
        return own;
    }

    QTcpServer server;
    std::unique_ptr<QTcpSocket> peer;
};

TEST_F(SocketDispatcherTest, TcpChunksSplitMidSentenceReachTheHubAndTheLog) {
    connectTcp();
    EXPECT_EQ(dispatcher().getStatus(), 1);
    EXPECT_TRUE(notifier().isValidityTimerRunning());
    const QStringList early = hub.journal.take();
    EXPECT_EQ(early.count("event:connected"), 1);
    EXPECT_TRUE(early.contains("simulation:off"));
    EXPECT_TRUE(early.contains("saver:start"));

    const QString stream = MTW + DBT;
    const qsizetype cut = MTW.size() + 9;  // inside the DBT sentence
    peer->write(stream.left(7).toUtf8());
    peer->flush();
    ASSERT_TRUE(waitFor([&] { return logBytes().endsWith(stream.left(7).toUtf8()); }));
    peer->write(stream.mid(7, cut - 7).toUtf8());
    peer->flush();
    ASSERT_TRUE(waitFor([&] { return hub.journal.entries.contains("minmax:changed:mtw"); }));
    EXPECT_FALSE(hub.journal.entries.contains("minmax:changed:dbt"));
    peer->write(stream.mid(cut).toUtf8());
    peer->flush();
    ASSERT_TRUE(waitFor([&] { return hub.journal.entries.contains("minmax:changed:dbt"); }));

    const auto mtw = data().mtw();
    EXPECT_DOUBLE_EQ(mtw->temperature->getPureData(), 17.5);
    EXPECT_DOUBLE_EQ(data().dbt()->waterDepth->getPureData(), 10.0);
    // The log holds the run mark and then exactly the received text.
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.startsWith("-----------------"));
    EXPECT_TRUE(log.endsWith(stream.toUtf8()));
}

TEST_F(SocketDispatcherTest, TcpSourceIsPolledWithUEvery100ms) {
    connectTcp();
    QByteArray received;
    clock.advance(350);
    ASSERT_TRUE(waitFor([&] {
        received += peer->readAll();
        return received.size() >= 3;
    }));
    EXPECT_EQ(received, QByteArray("uuu"));
}

TEST_F(SocketDispatcherTest, RemoteCloseDisconnectsWithoutResetAndRecordsAgeOut) {
    connectTcp();
    peer->write(MTW.toUtf8());
    peer->flush();
    ASSERT_TRUE(waitFor([&] { return hub.journal.entries.contains("minmax:changed:mtw"); }));
    hub.journal.take();

    peer->disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return hub.journal.entries.contains("event:disconnected"); }));
    const QStringList closing = hub.journal.take();
    EXPECT_EQ(closing, (QStringList{"save", "event:disconnected", "simulation:on"}));
    EXPECT_FALSE(Statuses::instance().socketStatus());
    EXPECT_TRUE(notifier().isValidityTimerRunning());
    EXPECT_DOUBLE_EQ(data().mtw()->temperature->getPureData(), 17.5);

    // No more polls after the close, and the record goes stale, then invalid.
    clock.advance(30'000);
    EXPECT_EQ(hub.journal.count("minmax:stale:mtw"), 1);
    EXPECT_EQ(hub.journal.count("minmax:invalid:mtw"), 0);
    clock.advance(30'000);
    EXPECT_EQ(hub.journal.count("minmax:invalid:mtw"), 1);
    EXPECT_EQ(hub.journal.count("event:disconnected"), 0);
    EXPECT_FALSE(hub.journal.entries.join(' ').contains("warning"));
}

TEST_F(SocketDispatcherTest, CloseAsksFirstAndOnlyYesClosesWithoutTheRemoteClosePath) {
    connectTcp();
    hub.journal.take();
    dispatcher().close();
    ASSERT_EQ(hub.journal.take(),
              QStringList{"alert:0:1:This will end the active connection!\nDo you want to "
                          "continue?"});
    EXPECT_FALSE(notifications.noCallback);
    EXPECT_EQ(dispatcher().getStatus(), 1);  // "No" changes nothing

    notifications.yesCallback();
    const QStringList closing = hub.journal.take();
    ASSERT_GE(closing.size(), 3);
    EXPECT_EQ(closing.first(), "save");
    EXPECT_EQ(closing.count("minmax:invalid:mtw"), 1);  // the hub was reset
    EXPECT_EQ(closing.mid(closing.size() - 2),
              (QStringList{"event:disconnected", "simulation:on"}));
    EXPECT_FALSE(Statuses::instance().socketStatus());
    EXPECT_FALSE(notifier().isValidityTimerRunning());
    ASSERT_TRUE(waitFor([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
    // The socket's own close events reach nobody.
    waitFor([] { return false; }, 50);
    EXPECT_TRUE(hub.journal.entries.isEmpty());
}

TEST_F(SocketDispatcherTest, RefusedConnectWarnsAndStopsTheHub) {
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    server.close();  // nobody listens there any more
    useSource(QStringLiteral("127.0.0.1"), port);
    dispatcher().setConnectionType(SocketDispatcher::TCP);
    dispatcher().connect();
    EXPECT_TRUE(notifier().isValidityTimerRunning());
    ASSERT_TRUE(waitFor([&] { return hub.journal.entries.contains("event:disconnected"); }));
    const QStringList log = hub.journal.take();
    EXPECT_EQ(log.count("warning:1:0:" + SocketDispatcher::CONNECT_FAILED), 1);
    EXPECT_EQ(log.count("event:connected"), 0);
    EXPECT_TRUE(log.contains("simulation:on"));
    EXPECT_FALSE(Statuses::instance().socketStatus());
    EXPECT_FALSE(notifier().isValidityTimerRunning());
}

TEST_F(SocketDispatcherTest, UdpWakesTheSourceWithOneUAndItsDatagramsReachTheHub) {
    QUdpSocket source;
    const quint16 own = connectUdp(source);
    ASSERT_TRUE(source.hasPendingDatagrams());
    const QNetworkDatagram wake = source.receiveDatagram();
    EXPECT_EQ(wake.data(), QByteArray("u"));
    EXPECT_EQ(wake.senderPort(), own);
    // Bound counts as up, but the source has not spoken yet.
    EXPECT_EQ(dispatcher().getStatus(), 1);
    EXPECT_FALSE(Statuses::instance().socketStatus());
    EXPECT_FALSE(hub.journal.entries.contains("simulation:off"));

    source.writeDatagram((MTW + DBT).toUtf8(), QHostAddress::LocalHost, own);
    ASSERT_TRUE(waitFor([&] { return hub.journal.entries.contains("minmax:changed:dbt"); }));
    EXPECT_TRUE(Statuses::instance().socketStatus());
    EXPECT_EQ(hub.journal.count("event:connected"), 1);
    EXPECT_DOUBLE_EQ(data().mtw()->temperature->getPureData(), 17.5);
    // Nothing but the one "u" is ever sent over UDP.
    clock.advance(1000);
    waitFor([] { return false; }, 30);
    EXPECT_FALSE(source.hasPendingDatagrams());
}

// A flood of datagrams is taken a bounded batch per turn of the event loop;
// the rest waits for a later turn, after the other timers have had theirs.
TEST_F(SocketDispatcherTest, UdpFloodIsTakenABoundedBatchPerTurn) {
    QUdpSocket source;
    const quint16 own = connectUdp(source);

    constexpr int DATAGRAMS = SocketDispatcher::UDP_BATCH + 36;
    for (int i = 0; i < DATAGRAMS; ++i)
        ASSERT_EQ(source.writeDatagram(MTW.toUtf8(), QHostAddress::LocalHost, own), MTW.size());
    auto taken = [&] { return hub.journal.count("minmax:changed:mtw"); };
    ASSERT_TRUE(waitFor([&] { return taken() > 0; }));
    // However many times the loop turns for sockets meanwhile, the rest waits
    // for the link's own next turn (a timer on the test's clock).
    waitFor([] { return false; }, 30);
    EXPECT_EQ(taken(), SocketDispatcher::UDP_BATCH);

    Timer other(1);
    std::vector<int> seen;
    other.onTick = [&] { seen.push_back(taken()); };
    other.start();
    clock.advance(1);
    clock.advance(1);
    EXPECT_EQ(taken(), DATAGRAMS);
    EXPECT_EQ(seen, (std::vector<int>{DATAGRAMS, DATAGRAMS}));
    EXPECT_EQ(dispatcher().droppedDatagrams(), 0u);
}

// A TCP source that sends far more than one turn should take: the stream is
// handed on in pieces of at most TCP_PIECE bytes, and nothing is lost.
TEST_F(SocketDispatcherTest, TcpFloodIsTakenInBoundedPiecesWithNothingLost) {
    connectTcp();
    std::vector<qint64> pieces;
    NmeaLogger& log = nmeaLog();  // its run mark is in the log before we measure
    qint64 lastSize = logBytes().size();
    log.addEventListener(NmeaLogger::FILE_SIZE_CHANGED, [&](Event&) {
        const qint64 size = logBytes().size();
        pieces.push_back(size - lastSize);
        lastSize = size;
    });
    // Several times what Qt may hold for the link, so its buffer fills up.
    QByteArray flood;
    while (flood.size() < 4 * SocketDispatcher::TCP_READ_BUFFER) flood += MTW.toUtf8();
    const int sentences = static_cast<int>(flood.size() / MTW.size());
    peer->write(flood);
    auto taken = [&] { return hub.journal.count("minmax:changed:mtw"); };
    // Each round: the link's next turn (a timer on the test's clock), then the
    // loop runs for the sockets until something more arrives.
    for (int idle = 0; taken() < sentences && idle < 20;) {
        const int before = taken();
        clock.advance(1);
        waitFor([&] { return taken() > before; }, 100);
        idle = taken() > before ? 0 : idle + 1;
    }
    EXPECT_EQ(taken(), sentences);
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(*std::max_element(pieces.begin(), pieces.end()), SocketDispatcher::TCP_PIECE);
    EXPECT_GE(static_cast<qint64>(pieces.size()), flood.size() / SocketDispatcher::TCP_PIECE);
}

// Only datagrams from the configured source's address are data. (Tests
// talk over 127.0.0.1 alone, so other senders are tried on the rule itself.)
TEST(SocketDispatcherSource, OnlyTheConfiguredAddressIsTheSource) {
    const QHostAddress source(QStringLiteral("192.168.1.100"));
    const struct {
        const char* sender;
        bool taken;
    } cases[] = {
        {"192.168.1.100", true},  {"::ffff:192.168.1.100", true},
        {"192.168.1.101", false}, {"10.0.0.1", false},
        {"::1", false},           {"0.0.0.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            SocketDispatcher::isSourceAddress(source, QHostAddress(QString::fromLatin1(c.sender))),
            c.taken)
            << c.sender;
    // No source configured (a host name, or nothing): nothing is taken.
    EXPECT_FALSE(SocketDispatcher::isSourceAddress(QHostAddress(), QHostAddress(source)));
}

TEST_F(SocketDispatcherTest, UdpPortInUseWarnsAndLeavesTheHubStopped) {
    QUdpSocket squatter;
    ASSERT_TRUE(squatter.bind(QHostAddress::LocalHost, 0));
    useSource(QStringLiteral("127.0.0.1"), 3331);
    SettingsConfigs::instance().setOwnUDPPort(squatter.localPort());
    dispatcher().setConnectionType(SocketDispatcher::UDP);
    dispatcher().connect();
    EXPECT_EQ(hub.journal.count("warning:1:0:" + SocketDispatcher::UDP_BIND_FAILED), 1);
    EXPECT_FALSE(notifier().isValidityTimerRunning());
    EXPECT_EQ(dispatcher().getStatus(), 0);
}

TEST_F(SocketDispatcherTest, ChangingTheTypeClosesABoundLinkAtOnceWithoutAsking) {
    QUdpSocket source;
    ASSERT_TRUE(source.bind(QHostAddress::LocalHost, 0));
    useSource(QStringLiteral("127.0.0.1"), source.localPort());
    SettingsConfigs::instance().setOwnUDPPort(freeUdpPort());
    dispatcher().setConnectionType(SocketDispatcher::UDP);
    dispatcher().connect();
    ASSERT_EQ(dispatcher().getStatus(), 1);
    hub.journal.take();

    dispatcher().setConnectionType(SocketDispatcher::TCP);
    const QStringList log = hub.journal.take();
    EXPECT_FALSE(log.join(' ').contains("alert"));
    EXPECT_EQ(log.count("event:disconnected"), 1);
    EXPECT_EQ(SettingsConfigs::instance().connectionType(), 0);
    EXPECT_EQ(dispatcher().getStatus(), 0);
}

TEST_F(SocketDispatcherTest, ConnectingClearsTheVariationAndTheStreamBuffer) {
    Direction::setVariation(4.0);
    Direction::setIsVariationValid(true);
    dispatcher().handleSocketData("$IIMTW,1");  // an unfinished line
    ASSERT_FALSE(NmeaPacketer::streamBuffer().empty());
    useSource(QStringLiteral("127.0.0.1"), 9);
    SettingsConfigs::instance().setOwnUDPPort(freeUdpPort());
    dispatcher().setConnectionType(SocketDispatcher::UDP);
    dispatcher().connect();
    EXPECT_EQ(Direction::variation(), 0);
    EXPECT_FALSE(Direction::isVariationValid());
    EXPECT_TRUE(NmeaPacketer::streamBuffer().empty());
    EXPECT_EQ(hub.engine.resets, 2);
}

}  // namespace

namespace {

using SourceRoad = ConnectionTest;

// The connection asks for the data chime on every sentence the parsers
// recognise, usable or not, and on nothing else.
TEST_F(SourceRoad, EveryRecognisedSentenceAsksForTheChime) {
    dispatcher().handleSocketData((nmeaLine("GPRDG,300,,,,") + "\r\n").toLatin1());  // unknown id
    EXPECT_EQ(chime.requests, 0);
    dispatcher().handleSocketData((nmeaLine("IIGLL,4614.087,N,00610.579,E,,A,A") + "\r\n" +
                                   nmeaLine("IIMTW,+14.5,C") + "\r\n")
                                      .toLatin1());
    EXPECT_EQ(chime.requests, 2) << "a GLL without time is recognised though it yields nothing";
    EXPECT_EQ(hub.journal.count("minmax:changed:gll"), 0);
    EXPECT_EQ(hub.journal.count("minmax:changed:mtw"), 1);
}

// AIS sentences go to the AIS side only; an RMC's fix reaches the AIS own ship
// before the hub stores the record.
TEST_F(SourceRoad, AisSentencesAndTheGpsFixGoToTheAisSide) {
    const QString vdm = QStringLiteral("AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0");
    dispatcher().handleSocketData(
        (nmeaLine(vdm, '!') + "\r\n" +
         nmeaLine("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W") + "\r\n")
            .toLatin1());
    const QStringList log = hub.journal.take();
    EXPECT_EQ(log.count("ais:" + vdm), 1);
    EXPECT_FALSE(log.join(' ').contains("vdm")) << log.join(' ').toStdString();
    const qsizetype fix = log.indexOf("ais:fix");
    ASSERT_GE(fix, 0);
    EXPECT_LT(fix, log.indexOf("engine:rmc"));
    EXPECT_EQ(chime.requests, 2);
}

// A parser's record keeps what it read until a new source starts: connecting
// or starting the demo sends it back to its initial values, closing does not.
TEST_F(SourceRoad, StartingASourceResetsTheParsersRecords) {
    dispatcher().handleSocketData((nmeaLine("IIMTW,17.5,C") + "\r\n").toLatin1());
    const auto mtw = data().mtw();
    ASSERT_DOUBLE_EQ(mtw->temperature->getPureData(), 17.5);
    dispatcher().stopDemoConnect();  // the hub is reset, the parsers are not
    EXPECT_DOUBLE_EQ(mtw->temperature->getPureData(), 17.5);
    SettingsConfigs::instance().setOwnUDPPort(freeUdpPort());
    dispatcher().setConnectionType(SocketDispatcher::UDP);
    dispatcher().connect();
    EXPECT_DOUBLE_EQ(mtw->temperature->getPureData(), 0);
}

// Bytes go to the framer and the log as they came: the log holds the very
// bytes, and the framer judges bytes, so a Latin-1 degree sign is one byte
// outside printable ASCII (that sentence is refused) and the noise after it
// does not swallow the sentence that follows.
TEST_F(SourceRoad, BytesReachTheFramerAndTheLogUndecoded) {
    nmeaLog();
    const QByteArray before = logBytes();
    auto line = [](const QByteArray& body) {
        unsigned sum = 0;
        for (const char c : body) sum ^= static_cast<unsigned char>(c);
        return "$" + body + "*" + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') +
               "\r\n";
    };
    const QByteArray degree = line("IIMTW,+14.5,C,\xB0");
    const QByteArray noise("\xFF\xFE\x00\xC3(\r\n", 7);
    const QByteArray plain = line("IIMTW,+14.5,C");
    dispatcher().handleSocketData(degree + noise + plain);
    EXPECT_EQ(logBytes(), before + degree + noise + plain);
    EXPECT_EQ(hub.journal.count("minmax:changed:mtw"), 1);
}

}  // namespace
