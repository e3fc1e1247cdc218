#include "ClientFixture.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// The watchdog ticks every 10 s from the first established TCP connection; the
// clock only moves when a test advances it, and the sockets run on the loop.
class Watchdog : public ClientFixture {
  protected:
    // Opens with the first text message at the moment of connection.
    void openWithMessage() {
        open();
        serverText(QStringLiteral("hello"));
    }
    // Advances in whole ticks, letting the sockets run after each.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(WebSocket::CONNECTED_TIMEOUT_MS);
            spinBriefly();
        }
    }
    size_t closeFrames() const {
        size_t n = 0;
        for (const PeerFrame& f : peer.clientFrames()) n += f.opcode == 8;
        return n;
    }
    int tryReconnects() const {
        return static_cast<int>(logs.lines.count(QStringLiteral("try reconnect")));
    }
};

TEST_F(Watchdog, MessagesEveryTwentySecondsKeepItQuiet) {
    openWithMessage();
    for (int i = 0; i < 6; ++i) {
        ticks(2);
        serverText(QStringLiteral("tick %1").arg(i));
    }
    EXPECT_TRUE(ws->connected());
    EXPECT_EQ(closeFrames(), 0u);
    EXPECT_EQ(peer.connections(), 1);
}

TEST_F(Watchdog, SilentServerIsClosedBetween30And40SecondsThenReconnected) {
    openWithMessage();
    ticks(3);  // 30 s: not more than 30 s yet
    EXPECT_TRUE(ws->connected());
    EXPECT_EQ(closeFrames(), 0u);
    ticks(1);  // 40 s
    ASSERT_TRUE(peer.waitForClientFrames(1));
    EXPECT_EQ(peer.clientFrames()[0].closeStatus(), 1000);
    EXPECT_EQ(events->lines.back(), QStringLiteral("closed"));
    // The server answers; the client ends the transport, and the next tick reconnects.
    peer.send(serverClose(1000));
    ASSERT_TRUE(peer.waitForClientClose());
    EXPECT_TRUE(ws->watchdogRunning());
    ticks(1);
    EXPECT_EQ(tryReconnects(), 1);
    ASSERT_TRUE(peer.waitForConnections(2));
    ASSERT_TRUE(peer.acceptHandshake());
    ASSERT_TRUE(spinUntil([&] { return ws->connected(); }));
}

// A server that neither answers the close frame nor closes TCP (a half-open
// connection): the close wait ends the transport and the next tick reconnects.
TEST_F(Watchdog, HalfOpenConnectionIsDroppedAndReconnected) {
    openWithMessage();
    ticks(4);
    ASSERT_TRUE(peer.waitForClientFrames(1));
    EXPECT_EQ(events->count(QStringLiteral("closed")), 1);
    clock.advance(WebSocket::CLOSE_TIMEOUT_MS);
    ASSERT_TRUE(peer.waitForClientClose());
    EXPECT_FALSE(ws->transportConnected());
    clock.advance(WebSocket::CONNECTED_TIMEOUT_MS - WebSocket::CLOSE_TIMEOUT_MS);
    ASSERT_TRUE(peer.waitForConnections(2));
    EXPECT_EQ(tryReconnects(), 1);
    EXPECT_EQ(events->count(QStringLiteral("closed")), 1);
}

TEST_F(Watchdog, TcpCloseStopsItUntilANetworkChangeFindsAnInterface) {
    openWithMessage();
    peer.closeTcp();
    ASSERT_TRUE(waitForEvent(QStringLiteral("closed")));
    EXPECT_FALSE(ws->watchdogRunning());
    ticks(10);
    EXPECT_EQ(peer.connections(), 1);
    network.active = true;
    network.change();
    ASSERT_TRUE(peer.waitForConnections(2));
    ASSERT_TRUE(peer.acceptHandshake());
    ASSERT_TRUE(spinUntil([&] { return ws->connected(); }));
    EXPECT_TRUE(ws->watchdogRunning());
}

TEST_F(Watchdog, ServerCloseFrameLeadsToAReconnectionOnceTheMessageIsOld) {
    openWithMessage();
    clock.advance(15000);
    peer.send(serverClose(1000));
    ASSERT_TRUE(peer.waitForClientClose());
    ticks(1);  // 25 s after the message (tick at 20 s)
    EXPECT_EQ(peer.connections(), 1);
    ticks(1);  // tick at 30 s: not more than 30 s
    EXPECT_EQ(peer.connections(), 1);
    ticks(1);  // tick at 40 s
    ASSERT_TRUE(peer.waitForConnections(2));
}

// After a reconnection the old message time still holds: the new connection is
// closed at the next tick unless a text message has come by then.
TEST_F(Watchdog, ReconnectionWithoutATimelyMessageIsClosedAtTheNextTick) {
    openWithMessage();
    peer.send(serverClose(1000));
    ASSERT_TRUE(peer.waitForClientClose());
    ticks(4);
    ASSERT_TRUE(peer.waitForConnections(2));
    ASSERT_TRUE(peer.acceptHandshake());
    ASSERT_TRUE(spinUntil([&] { return ws->connected(); }));
    ticks(1);  // the server would send its first message only 12 s after the reconnection
    ASSERT_TRUE(peer.waitForClientFrames(1));
    EXPECT_EQ(peer.clientFrames()[0].opcode, 8);
    EXPECT_FALSE(ws->connected());
}

TEST_F(Watchdog, RefusedReconnectionsAreRetriedEveryTickAndAPendingOneIsLeftToRun) {
    openWithMessage();
    peer.send(serverClose(1000));
    ASSERT_TRUE(peer.waitForClientClose());
    ticks(3);
    peer.stopListening();
    for (int i = 1; i <= 3; ++i) {
        clock.advance(WebSocket::CONNECTED_TIMEOUT_MS);
        ASSERT_TRUE(
            spinUntil([&] { return events->withPrefix(QStringLiteral("ioError:")).size() == i; }));
        EXPECT_EQ(ws->readyState(), WebSocketState::CLOSED);
    }
    EXPECT_EQ(tryReconnects(), 3);

    // A tick while an attempt is still under way leaves it alone.
    ScriptedPeer second;
    ASSERT_TRUE(second.port() != 0);
    ws = nullptr;
    ws = std::make_unique<WebSocket>(network, second.url(), QString(), std::nullopt, 60000);
    events = std::make_unique<EventLog>(*ws);
    ws->connect();
    ASSERT_TRUE(second.acceptHandshake());
    ASSERT_TRUE(spinUntil([&] { return ws->connected(); }));
    second.send(serverFrame(1, "m"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("message:m")));
    second.send(serverClose(1000));
    ASSERT_TRUE(second.waitForClientClose());
    clock.advance(4 * WebSocket::CONNECTED_TIMEOUT_MS);  // reconnect, TCP not yet up
    EXPECT_EQ(ws->readyState(), WebSocketState::CONNECTING);
    clock.advance(WebSocket::CONNECTED_TIMEOUT_MS);  // the next tick finds it pending
    ASSERT_TRUE(second.waitForConnections(2));
    spinBriefly();
    EXPECT_EQ(second.connections(), 2);
}

TEST_F(Watchdog, AfterSignOutItStopsInsteadOfReconnecting) {
    openWithMessage();
    ws->setReconnectEnabled(false);
    ws->close(false);
    peer.send(serverClose(1000));
    ASSERT_TRUE(peer.waitForClientClose());
    ticks(4);
    EXPECT_FALSE(ws->watchdogRunning());
    EXPECT_EQ(tryReconnects(), 0);
    network.change();
    spinBriefly();
    EXPECT_EQ(peer.connections(), 1);
}

TEST_F(Watchdog, NeverAMessageNeverActs) {
    open();
    ticks(20);
    EXPECT_TRUE(ws->connected());
    EXPECT_EQ(closeFrames(), 0u);
}

TEST_F(Watchdog, NetworkChanges) {
    // Never connected: an active interface connects.
    make();
    network.change();
    ASSERT_TRUE(peer.waitForConnections(1));
    // An active interface while CONNECTING changes nothing.
    network.change();
    ASSERT_TRUE(peer.acceptHandshake());
    ASSERT_TRUE(spinUntil([&] { return ws->connected(); }));
    EXPECT_EQ(peer.connections(), 1);
    // No active interface while connected: close(false), the close frame sent.
    network.active = false;
    network.change();
    EXPECT_EQ(events->lines.back(), QStringLiteral("closed"));
    ASSERT_TRUE(peer.waitForClientFrames(1));
    EXPECT_EQ(peer.clientFrames()[0].closeStatus(), 1000);
    peer.send(serverClose(1000));
    ASSERT_TRUE(peer.waitForClientClose());
    // Back again, but reconnection is off.
    network.active = true;
    ws->setReconnectEnabled(false);
    network.change();
    spinBriefly();
    EXPECT_EQ(peer.connections(), 1);
    ws->setReconnectEnabled(true);
    network.change();
    EXPECT_TRUE(peer.waitForConnections(2));
}

}  // namespace
