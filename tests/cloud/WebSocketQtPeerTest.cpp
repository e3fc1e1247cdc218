// The client against Qt's own WebSocket server, over ws:// and wss://: an
// implementation written by others, so that a mistake mirrored between the
// client and the test's own peer still shows.

#include "CloudTestSupport.h"
#include "base/Clock.h"
#include "cloud/WebSocket.h"

#include <QHostAddress>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

#include <memory>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// A test first calls listen(), then make(), which reads the server's port, and then
// openAndAccept(). Both ends run on the one event loop: the server's signals fill the lists below
// while spinUntil() waits, so a test looks at a list only after waiting for it.
class QtPeer : public ::testing::Test {
  protected:
    // Listens on the loopback; `tls` makes it a wss:// server with that certificate.
    void listen(const TestCertificates::Pair* tls = nullptr) {
        server = std::make_unique<QWebSocketServer>(
            QStringLiteral("ulvar-test"),
            tls ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode);
        if (tls) {
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificateChain(tls->chain);
            config.setPrivateKey(tls->key);
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(config);
        }
        // Port 0 lets the system pick a free one, which make() then reads with serverPort(), so
        // runs side by side do not collide.
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
        QObject::connect(server.get(), &QWebSocketServer::newConnection, server.get(), [this] {
            // The queue is drained until nextPendingConnection() gives null. The handlers are
            // connected in the same pass, before the socket can deliver its first message.
            while (QWebSocket* s = server->nextPendingConnection()) {
                peers.emplace_back(s);
                QObject::connect(s, &QWebSocket::textMessageReceived, s,
                                 [this](const QString& m) { received << m; });
                QObject::connect(s, &QWebSocket::binaryMessageReceived, s,
                                 [this](const QByteArray& m) { receivedBytes << m; });
                // Fires for each frame, where textMessageReceived fires once per whole message, so
                // the sizes show how the client splits a long text.
                QObject::connect(
                    s, &QWebSocket::textFrameReceived, s,
                    [this](const QString& f, bool) { frameSizes.push_back(f.size()); });
                QObject::connect(s, &QWebSocket::pong, s,
                                 [this](quint64, const QByteArray& p) { pongs << p; });
            }
        });
    }
    void make(const QString& scheme, const QString& host) {
        ws = std::make_unique<WebSocket>(
            network,
            QStringLiteral("%1://%2:%3/websocket").arg(scheme, host).arg(server->serverPort()),
            QStringLiteral("https://cloud.example.com"));
        events = std::make_unique<EventLog>(*ws);
    }
    bool openAndAccept() {
        ws->connect();
        return spinUntil([&] { return ws->connected() && !peers.empty(); });
    }
    // The newest connection; earlier sockets stay in the list, so a second opening in the same
    // test gets its own peer.
    QWebSocket& peer() { return *peers.back(); }

    ScopedManualClock clock{1000};
    FakeNetworkMonitor network;
    LogCapture logs;
    std::unique_ptr<QWebSocketServer> server;
    // Declared after the server and so destroyed before it: a socket is a child of the server,
    // which would otherwise delete it first and leave the pointer here to delete it again.
    std::vector<std::unique_ptr<QWebSocket>> peers;
    QStringList received;
    QList<QByteArray> receivedBytes;
    std::vector<qsizetype> frameSizes;
    QList<QByteArray> pongs;
    std::unique_ptr<WebSocket> ws;
    std::unique_ptr<EventLog> events;
};

TEST_F(QtPeer, PlainConnectionCarriesMessagesBothWays) {
    listen();
    make(QStringLiteral("ws"), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(openAndAccept());
    EXPECT_EQ(peer().origin(), QStringLiteral("https://cloud.example.com"));
    EXPECT_EQ(peer().request().rawHeader("Custom-header"), WebSocket::GREETING.toLatin1());
    EXPECT_EQ(peer().requestUrl().path(), QStringLiteral("/websocket"));

    // Five characters but six bytes in UTF-8, so a length taken from the string instead of its
    // bytes would cut the text.
    ws->sendUTF(QString::fromUtf8("h\xC3\xA5llo"));
    ASSERT_TRUE(spinUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0], QString::fromUtf8("h\xC3\xA5llo"));

    const QString big(40000, u'w');
    // The short text above has already recorded a frame. From here, 40000 one-byte characters give
    // 16384 + 16384 + 7232.
    frameSizes.clear();
    ws->sendUTF(big);
    ASSERT_TRUE(spinUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[1], big);
    EXPECT_EQ(frameSizes, (std::vector<qsizetype>{16384, 16384, 7232}));

    // The length is given because the bytes begin with a zero, at which a plain C string would
    // end.
    ws->sendBytes(QByteArray("\x00\x01\x02", 3));
    ASSERT_TRUE(spinUntil([&] { return receivedBytes.size() == 1; }));
    EXPECT_EQ(receivedBytes[0], QByteArray("\x00\x01\x02", 3));

    peer().sendTextMessage(QStringLiteral("from the server"));
    ASSERT_TRUE(spinUntil(
        [&] { return events->lines.contains(QStringLiteral("message:from the server")); }));
    EXPECT_EQ(ws->lastMessageTime(), 1000);

    // A fragmented message from Qt's server arrives whole.
    peer().setOutgoingFrameSize(1000);
    // With frames of at most 1000 bytes this takes five, yet the client reports one message.
    const QString fragmented(5000, u'f');
    peer().sendTextMessage(fragmented);
    ASSERT_TRUE(
        spinUntil([&] { return events->lines.contains(QStringLiteral("message:") + fragmented); }));
}

TEST_F(QtPeer, PingsBothWays) {
    listen();
    make(QStringLiteral("ws"), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(openAndAccept());
    // No test code answers this ping: the client must send the pong itself and with the same
    // payload.
    peer().ping("from server");
    ASSERT_TRUE(spinUntil([&] { return pongs.size() == 1; }));
    EXPECT_EQ(pongs[0], QByteArray("from server"));
    ws->ping("from client");
    EXPECT_TRUE(
        spinUntil([&] { return events->lines.contains(QStringLiteral("pong:from client")); }));
}

TEST_F(QtPeer, CloseHandshakesInBothDirections) {
    listen();
    make(QStringLiteral("ws"), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(openAndAccept());
    ws->close(true);
    // Checked without running the event loop: close() reports the end at once, while the handshake
    // and the transport finish later.
    EXPECT_EQ(events->lines.back(), QStringLiteral("closed"));
    ASSERT_TRUE(spinUntil([&] { return peer().state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(peer().closeCode(), QWebSocketProtocol::CloseCodeNormal);
    ASSERT_TRUE(spinUntil([&] { return !ws->transportConnected(); }));

    ASSERT_TRUE(openAndAccept());
    peer().close(QWebSocketProtocol::CloseCodeAbnormalDisconnection, QStringLiteral("bye"));
    // The log still holds the first close, hence two. The server's other close code does not turn
    // this into an abnormalClose event.
    ASSERT_TRUE(spinUntil([&] { return events->count(QStringLiteral("closed")) == 2; }));
    EXPECT_EQ(ws->readyState(), WebSocketState::CLOSED);
    EXPECT_TRUE(spinUntil([&] { return !ws->transportConnected(); }));
    EXPECT_EQ(events->withPrefix(QStringLiteral("abnormalClose")).size(), 0);
}

class TlsPeer : public QtPeer {
  protected:
    void SetUp() override {
        certs = TestCertificates::get();
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use certs
        // unchecked.
        ASSERT_NE(certs, nullptr) << TestCertificates::error.toStdString();
        ASSERT_TRUE(QSslSocket::supportsSsl());
    }
    // The attempt ends in a security error without a single request byte sent.
    void expectRefused() {
        // Debug logging goes on before the attempt because the last loop here searches the log for
        // a request line.
        ws->setDebug(true);
        ws->connect();
        ASSERT_TRUE(spinUntil([&] { return events->lines.contains(QStringLiteral("closed")); }));
        ASSERT_EQ(events->lines.size(), 2) << events->lines.join(u'|').toStdString();
        EXPECT_TRUE(events->lines[0].startsWith(QStringLiteral("securityError:")))
            << events->lines[0].toStdString();
        EXPECT_EQ(ws->readyState(), WebSocketState::CLOSED);
        EXPECT_FALSE(ws->transportConnected());
        // Gives the server a chance to accept a late connection, or the empty list would prove
        // little.
        spinBriefly();
        EXPECT_TRUE(peers.empty());
        for (const QString& line : logs.lines)
            EXPECT_FALSE(line.startsWith(QStringLiteral("GET ")));
    }
    const TestCertificates* certs = nullptr;
};

TEST_F(TlsPeer, TrustedCaOpensByNameAndByAddress) {
    listen(&certs->localhost);
    for (const QString& host : {QStringLiteral("localhost"), QStringLiteral("127.0.0.1")}) {
        SCOPED_TRACE(host.toStdString());
        make(QStringLiteral("wss"), host);
        ws->setExtraCaCertificates({certs->ca});
        ASSERT_TRUE(openAndAccept()) << events->lines.join(u'|').toStdString();
        ws->sendUTF(QStringLiteral("over tls"));
        ASSERT_TRUE(spinUntil([&] { return received.contains(QStringLiteral("over tls")); }));
        peer().sendTextMessage(QStringLiteral("back over tls"));
        ASSERT_TRUE(spinUntil(
            [&] { return events->lines.contains(QStringLiteral("message:back over tls")); }));
        ws->close(true);
        // The list outlives the round: left filled, the next wait for the same text would end at
        // once on the old message. The event log needs no clearing, as make() builds a new one.
        received.clear();
    }
}

TEST_F(TlsPeer, CertificateForAnotherHostIsRefused) {
    listen(&certs->otherHost);
    make(QStringLiteral("wss"), QStringLiteral("localhost"));
    // The CA is trusted here, so only the host name can be the reason for the refusal.
    ws->setExtraCaCertificates({certs->ca});
    expectRefused();
}

TEST_F(TlsPeer, SelfSignedCertificateIsRefused) {
    listen(&certs->selfSigned);
    make(QStringLiteral("wss"), QStringLiteral("localhost"));
    // Trusting the CA does not help, as it did not sign this certificate.
    ws->setExtraCaCertificates({certs->ca});
    expectRefused();
}

TEST_F(TlsPeer, UnknownCaIsRefusedOnTheSystemRootsAlone) {
    listen(&certs->localhost);
    make(QStringLiteral("wss"), QStringLiteral("localhost"));
    // This certificate is the one that opens in the first TLS test; here the client has not been
    // given the CA.
    expectRefused();
    // The same client with the CA trusted gets through on its next attempt.
    ws->setDebug(false);
    ws->setExtraCaCertificates({certs->ca});
    events->lines.clear();
    EXPECT_TRUE(openAndAccept()) << events->lines.join(u'|').toStdString();
}

}  // namespace
