/*
 * Tests a WebSocket client frame by frame against a scripted peer: splitting and joining messages,
 * control frames, broken rules, size limits, closing from either side, time-outs and reconnecting.
 * make() builds the client and open() takes it through the handshake; a test calls make() itself
 * when it has to act before connecting. Outcomes are read from the event log, the captured log
 * lines and the peer's own decoding of the client's bytes. Time-outs follow a clock that the test
 * advances by hand, whereas socket traffic needs the event loop to turn.
 */
#include "ClientFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ulvar;
using namespace ulvar::test;

namespace {

using Connection = ClientFixture;

std::vector<int> sizesOf(const std::vector<PeerFrame>& frames) {
    std::vector<int> out;
    for (const PeerFrame& f : frames) out.push_back(static_cast<int>(f.payload.size()));
    return out;
}

TEST_F(Connection, OutgoingMessagesAreFragmentedAt16384Bytes) {
    open();
    struct Case {
        qsizetype size;
        std::vector<int> frames;
    };
    // The peer keeps all frames of the connection, so this marks where the frames of the current
    // case begin.
    size_t seen = 0;
    for (const Case& c : {Case{16384, {16384}}, Case{16385, {16384, 1}},
                          Case{40000, {16384, 16384, 7232}}, Case{5, {5}}}) {
        SCOPED_TRACE(c.size);
        QString text(c.size, u'a');
        // A distinct last character exposes a lost or repeated tail: of 16385 characters, the
        // second frame holds just this 'z'.
        text[c.size - 1] = u'z';
        ws->sendUTF(text);
        ASSERT_TRUE(peer.waitForClientFrames(seen + c.frames.size()));
        const std::vector<PeerFrame> all = peer.clientFrames();
        const std::vector<PeerFrame> frames(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        EXPECT_EQ(sizesOf(frames), c.frames);
        QByteArray joined;
        for (size_t i = 0; i < frames.size(); ++i) {
            // Only the first frame names the type and only the last has FIN set. A message of
            // exactly 16384 bytes is one frame with both, with no empty frame after it.
            EXPECT_EQ(frames[i].opcode, i == 0 ? 1 : 0);
            EXPECT_EQ(frames[i].fin, i + 1 == frames.size());
            EXPECT_TRUE(frames[i].masked);
            joined += frames[i].payload;
        }
        EXPECT_EQ(joined, text.toUtf8());
    }
    ws->sendBytes(QByteArray(16385, '\x01'));
    ASSERT_TRUE(peer.waitForClientFrames(seen + 2));
    const std::vector<PeerFrame> all = peer.clientFrames();
    EXPECT_EQ(all[seen].opcode, 2);
    EXPECT_EQ(all[seen + 1].opcode, 0);
    EXPECT_TRUE(all[seen + 1].fin);
}

TEST_F(Connection, FragmentsAreAssembledAroundAPingThatIsAnsweredAtOnce) {
    open();
    // The text arrives as "He", "l" and "lo", with a ping and an unrequested pong in between.
    // Control frames may interrupt a fragmented message and must not disturb the parts collected
    // so far.
    peer.send(serverFrame(1, "He", false) + serverFrame(9, "p1") + serverFrame(0, "l", false) +
              serverFrame(10, "unasked") + serverFrame(0, "lo", true));
    ASSERT_TRUE(waitForEvent(QStringLiteral("message:Hello")))
        << events->lines.join(u'|').toStdString();
    // The ping and pong are reported before the message, which is complete only with the last
    // fragment.
    EXPECT_EQ(events->lines,
              (QStringList{QStringLiteral("open"), QStringLiteral("ping"),
                           QStringLiteral("pong:unasked"), QStringLiteral("message:Hello")}));
    ASSERT_TRUE(peer.waitForClientFrames(1));
    const PeerFrame pong = peer.clientFrames().front();
    EXPECT_EQ(pong.opcode, 10);
    EXPECT_TRUE(pong.fin && pong.masked);
    EXPECT_EQ(pong.payload, QByteArray("p1"));
    // Only an unfragmented text message is a sign of life for the watchdog.
    EXPECT_FALSE(ws->lastMessageTime());
    peer.send(serverFrame(2, "bin"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("binary:3")));
    EXPECT_FALSE(ws->lastMessageTime());
    // The clock goes from 1000 to 1500, and the whole text message takes that reading as its time.
    clock.advance(500);
    serverText(QStringLiteral("whole"));
    EXPECT_EQ(ws->lastMessageTime(), 1500);
}

TEST_F(Connection, CancelledPingGetsNoPong) {
    make();
    // Set after make(), since the log belongs to the client built there, and before open(), so it
    // is in place for the first ping.
    events->onPing = [](Event& e) { static_cast<WebSocketEvent&>(e).preventDefault(); };
    open();
    peer.send(serverFrame(9, "quiet"));
    // Frames are handled in order, so once this text has been delivered the ping before it has
    // been dealt with, and a missing pong is not just a late one.
    serverText(QStringLiteral("after"));
    spinBriefly();
    EXPECT_TRUE(peer.clientFrames().empty());
    EXPECT_EQ(events->count(QStringLiteral("ping")), 1);
}

TEST_F(Connection, ClientPingBringsThePong) {
    open();
    ws->ping("are you there");
    ASSERT_TRUE(peer.waitForClientFrames(1));
    const PeerFrame ping = peer.clientFrames().front();
    EXPECT_EQ(ping.opcode, 9);
    EXPECT_EQ(ping.payload, QByteArray("are you there"));
    peer.send(serverFrame(10, ping.payload));
    EXPECT_TRUE(waitForEvent(QStringLiteral("pong:are you there")));
    try {
        // One byte over the limit for control frames. The call itself throws, so the caller learns
        // of it directly and not through an event.
        ws->ping(QByteArray(126, 'p'));
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Illegal control frame longer than 125 bytes");
    }
}

TEST_F(Connection, InvalidUtf8IsReplacedNotTrusted) {
    open();
    // 0xFF is never valid in UTF-8, and 0xC3 starts a two-byte sequence that the following space
    // breaks off. Each gives one U+FFFD, and the text around them survives.
    peer.send(serverFrame(1, QByteArray("ok \xFF\xC3 end")));
    ASSERT_TRUE(
        spinUntil([&] { return !events->withPrefix(QStringLiteral("message:")).isEmpty(); }));
    EXPECT_EQ(events->withPrefix(QStringLiteral("message:")).front(),
              QStringLiteral("message:ok \uFFFD\uFFFD end"));
    EXPECT_TRUE(ws->connected());
}

// What the client does when the server breaks a rule or a limit: the log line,
// "abnormalClose", "closed", its close frame with the status and the text, and
// the transport closed by the client.
struct DropCase {
    const char* name;
    QByteArray wire;
    int status;
    // Expected twice: at the end of the log line and as the reason in the close frame.
    QString text;
};

TEST_F(Connection, DropsCloseWithTheStatusAndTheText) {
    QByteArray masked = serverFrame(1, "x");
    // The mask bit announces a four-byte key, so four more bytes are appended to make the frame
    // whole. Which bytes end up as the key is unimportant, as the bit alone gets the frame
    // refused.
    masked[1] = static_cast<char>(masked[1] | 0x80);
    masked += QByteArray("\x01\x02\x03\x04", 4);
    // The two length cases consist of a bare ten-byte header, so the client has to refuse on the
    // announced size without waiting for a payload. In the first, the upper four length bytes hold
    // 1; in the second, 0x100001 is 1048577, one byte over the limit. The reserved bits are passed
    // as a number: 4 sets RSV1 and 1 sets RSV3.
    const std::vector<DropCase> cases = {
        {"masked server frame", masked, 1002, "Received an illegal masked frame from the server."},
        {"RSV1", serverFrame(1, "x", true, 4), 1002,
         "Received frame with reserved bit set without a negotiated extension."},
        {"RSV3 on a ping", serverFrame(9, "", true, 1), 1002,
         "Received frame with reserved bit set without a negotiated extension."},
        {"opcode 11", serverFrame(11, ""), 1002, "Unrecognized Opcode: 0xb"},
        {"opcode 3", serverFrame(3, "x"), 1002, "Unrecognized Opcode: 0x3"},
        {"opcode 15", serverFrame(15, ""), 1002, "Unrecognized Opcode: 0xf"},
        {"control frame of 126 bytes", serverFrame(9, QByteArray(126, 'p')), 1002,
         "Illegal control frame larger than 125 bytes."},
        {"fragmented ping", serverFrame(9, "p", false), 1002,
         "Received illegal fragmented control message."},
        {"oversize 64-bit length", QByteArray("\x82\x7F\x00\x00\x00\x01\x00\x00\x00\x00", 10), 1009,
         "Unsupported 64-bit length frame received."},
        {"frame over 1 MiB", QByteArray("\x82\x7F\x00\x00\x00\x00\x00\x10\x00\x01", 10), 1009,
         "Received frame size of 1048577exceeds maximum accepted frame size of 1048576"},
        {"continuation with nothing under way", serverFrame(0, "x"), 1002,
         "Unexpected continuation frame."},
        {"text inside a fragmented message", serverFrame(1, "a", false) + serverFrame(1, "b"), 1002,
         "Illegal TEXT_FRAME received in the middle of a fragmented message.  Expected a "
         "continuation or control frame."},
        {"binary inside a fragmented message", serverFrame(2, "a", false) + serverFrame(2, "b"),
         1002,
         "Illegal BINARY_FRAME received in the middle of a fragmented message.  Expected a "
         "continuation or control frame."},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The server names an extension: reserved bits are refused all the same.
        open("Sec-WebSocket-Extensions: permessage-deflate\r\n");
        // Cleared after open(), which adds an "open" line that would otherwise be part of the
        // comparison below.
        events->lines.clear();
        logs.lines.clear();
        // The valid text frame behind the bad one must not come out as a message: reading stops at
        // the violation.
        peer.send(c.wire + serverFrame(1, "never delivered"));
        ASSERT_TRUE(waitForEvent(QStringLiteral("closed")));
        EXPECT_EQ(events->lines,
                  (QStringList{QStringLiteral("abnormalClose:Close reason: %1").arg(c.status),
                               QStringLiteral("closed")}));
        EXPECT_TRUE(logs.lines.contains(
            QStringLiteral("WebSocket: Dropping Connection. Code: %1 - ").arg(c.status) + c.text));
        EXPECT_TRUE(peer.waitForClientClose());
        const std::vector<PeerFrame> frames = peer.clientFrames();
        // Exactly one frame: the client sends its close frame and nothing after it.
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].opcode, 8);
        EXPECT_EQ(frames[0].closeStatus(), c.status);
        EXPECT_EQ(frames[0].closeReason(), c.text.toUtf8());
    }
    // After all those drops a new connection reads frames normally.
    open();
    serverText(QStringLiteral("fine again"));
}

TEST_F(Connection, MessageCapCountsContinuationsAsTheyComeAndTheWholeAtTheEnd) {
    const QByteArray mib(1048576, 'm');
    // Continuations alone past 8 MiB: refused at the frame that crosses.
    open();
    // Eight continuations add up to exactly 8388608 bytes, which is still allowed; the ninth, with
    // one byte, makes 8388609. No frame here has FIN set, so the check on the finished message
    // cannot be the one that refuses.
    QByteArray wire = serverFrame(1, "start", false);
    for (int i = 0; i < 8; ++i) wire += serverFrame(0, mib, false);
    wire += serverFrame(0, "x", false);
    peer.send(wire);
    ASSERT_TRUE(waitForEvent(QStringLiteral("closed")));
    EXPECT_TRUE(logs.lines.contains(QStringLiteral(
        "WebSocket: Dropping Connection. Code: 1009 - Maximum message size exceeded.")));

    // 10 bytes first and exactly 8 MiB of continuations: refused at the last one.
    open();
    logs.lines.clear();
    // The first frame's 10 bytes are not in the running count, which ends at 8388608 and passes.
    // The finished message has 8388618 bytes and is refused by the second check.
    wire = serverFrame(1, QByteArray(10, 's'), false);
    for (int i = 0; i < 8; ++i) wire += serverFrame(0, mib, i == 7);
    peer.send(wire);
    // The event log carries over from the first part, so this part's "closed" is the second one.
    ASSERT_TRUE(spinUntil([&] { return events->count(QStringLiteral("closed")) == 2; }));
    EXPECT_TRUE(logs.lines.contains(QStringLiteral(
        "WebSocket: Dropping Connection. Code: 1009 - Message size of 8388618 bytes exceeds "
        "maximum accepted message size of 8388608 bytes.")));

    // Exactly 8 MiB in all is delivered.
    open();
    // One first frame and seven continuations of 1 MiB each make 8388608 bytes: the limit itself
    // is accepted.
    wire = serverFrame(2, mib, false);
    for (int i = 0; i < 7; ++i) wire += serverFrame(0, mib, i == 6);
    peer.send(wire);
    EXPECT_TRUE(waitForEvent(QStringLiteral("binary:8388608")));
}

TEST_F(Connection, CloseTrueWaitsFiveSecondsForTheServer) {
    open();
    ws->close(true);
    // The event and the state come within the call; just the transport stays up for the server's
    // answer.
    EXPECT_EQ(events->lines.back(), QStringLiteral("closed"));
    EXPECT_EQ(ws->readyState(), WebSocketState::CLOSED);
    ASSERT_TRUE(peer.waitForClientFrames(1));
    // 0x03E8 is 1000, sent without a reason text.
    EXPECT_EQ(peer.clientFrames()[0].payload, QByteArray("\x03\xE8", 2));
    // One millisecond short of the deadline the transport must still be up; the next step reaches
    // 5000 exactly.
    clock.advance(4999);
    spinBriefly();
    EXPECT_FALSE(peer.clientClosed());
    clock.advance(1);
    EXPECT_TRUE(peer.waitForClientClose());
    EXPECT_EQ(events->count(QStringLiteral("closed")), 1);
}

TEST_F(Connection, CloseTrueEndsAtOnceOnTheServersCloseFrame) {
    open();
    ws->close(true);
    ASSERT_TRUE(peer.waitForClientFrames(1));
    // The clock has not moved, so it is this frame that ends the wait. It gets no close frame in
    // return, because the client has already sent its own.
    peer.send(serverClose(1000));
    EXPECT_TRUE(peer.waitForClientClose());
    EXPECT_EQ(peer.clientFrames().size(), 1u);
    EXPECT_EQ(events->count(QStringLiteral("closed")), 1);
}

TEST_F(Connection, CloseFalseLeavesTheTransportToTheServer) {
    open();
    ws->close(false);
    EXPECT_EQ(events->lines.back(), QStringLiteral("closed"));
    ASSERT_TRUE(peer.waitForClientFrames(1));
    // Twelve times the wait of close(true), to show that no deadline is running here.
    clock.advance(60000);
    spinBriefly();
    EXPECT_FALSE(peer.clientClosed());
    // Frames are still read while the transport is up, but nothing is sent.
    peer.send(serverFrame(9, "late ping") + serverFrame(1, "late"));
    // The ping came before this text and so has been read by now; the count below can then prove
    // that it got no pong.
    ASSERT_TRUE(waitForEvent(QStringLiteral("message:late")));
    EXPECT_EQ(peer.clientFrames().size(), 1u);
    peer.send(serverClose(1000));
    EXPECT_TRUE(peer.waitForClientClose());
    EXPECT_EQ(peer.clientFrames().size(), 1u);
    EXPECT_EQ(events->count(QStringLiteral("closed")), 1);
}

TEST_F(Connection, ServerCloseWith1011IsAnsweredWith1000) {
    open();
    peer.send(serverClose(1011, "server error"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("closed")));
    EXPECT_TRUE(peer.waitForClientClose());
    const std::vector<PeerFrame> frames = peer.clientFrames();
    ASSERT_EQ(frames.size(), 1u);
    // The client answers with its own normal status and does not echo 1011.
    EXPECT_EQ(frames[0].closeStatus(), 1000);
    EXPECT_EQ(events->lines, (QStringList{QStringLiteral("open"), QStringLiteral("closed")}));
    // A close frame from the server leaves the watchdog running, unlike the bare TCP close in the
    // next test.
    EXPECT_TRUE(ws->watchdogRunning());
}

TEST_F(Connection, TcpCloseWithoutCloseFrameGivesOneClosedAndStopsTheWatchdog) {
    open();
    EXPECT_TRUE(ws->watchdogRunning());
    peer.closeTcp();
    ASSERT_TRUE(waitForEvent(QStringLiteral("closed")));
    EXPECT_FALSE(ws->watchdogRunning());
    EXPECT_FALSE(ws->transportConnected());
    // After a close of our own the peer's close raises no second "closed".
    open();
    ws->close(false);
    peer.closeTcp();
    ASSERT_TRUE(spinUntil([&] { return !ws->transportConnected(); }));
    // One "closed" from the lost connection and one from close(false); a third would come from the
    // peer's close.
    EXPECT_EQ(events->count(QStringLiteral("closed")), 2);
}

TEST_F(Connection, ConnectOnlyFromInitOrClosedAndEveryAttemptHasANewKey) {
    make();
    ws->connect();
    // A call while connecting is ignored, and so is the one made further down while open; the
    // connection count of 1 covers both.
    ws->connect();
    ASSERT_TRUE(peer.acceptHandshake());
    const QString firstKey = peer.requestKey();
    ASSERT_TRUE(spinUntil([&] { return ws->connected(); }));
    ws->connect();
    spinBriefly();
    EXPECT_EQ(peer.connections(), 1);
    // close(false) leaves the old TCP connection up, so the next attempt starts while it still
    // exists.
    ws->close(false);
    open();
    EXPECT_EQ(peer.connections(), 2);
    EXPECT_NE(peer.requestKey(), firstKey);
    // The earlier attempt's TCP connection was closed by the new attempt.
    EXPECT_TRUE(spinUntil([&] { return peer.clientClosed(0); }));
}

TEST_F(Connection, CloseBeforeTheTcpConnectionAbandonsItSilently) {
    make();
    ws->connect();
    // The loop has not turned since connect(), so there is no TCP connection yet. Nothing was
    // opened, and therefore no "closed" is reported.
    ws->close();
    EXPECT_EQ(ws->readyState(), WebSocketState::CLOSED);
    EXPECT_TRUE(events->lines.isEmpty());
    // Only the attempt after it reaches the server.
    open();
    EXPECT_EQ(peer.connections(), 1);
    EXPECT_EQ(events->lines, QStringList{QStringLiteral("open")});
}

TEST_F(Connection, CloseDuringTheHandshakeClosesTheTransportAtOnce) {
    make();
    ws->connect();
    ASSERT_TRUE(peer.waitForConnections(1));
    ASSERT_TRUE(peer.waitForRequest());
    ASSERT_TRUE(ws->transportConnected());
    // While open, close(false) would leave the transport to the server. During the handshake it
    // closes it at once, and without a close frame, as frames are not allowed yet.
    ws->close(false);
    EXPECT_EQ(events->lines, QStringList{QStringLiteral("closed")});
    EXPECT_TRUE(peer.waitForClientClose());
    EXPECT_TRUE(peer.clientFrames().empty());
}

TEST_F(Connection, SendingDuringTheHandshakeThrowsAndOutsideOpenSendsNothing) {
    make();
    // Before the first connect() a send is dropped without an error; it throws only while a
    // connection is being made.
    EXPECT_NO_THROW(ws->sendUTF(QStringLiteral("init")));
    ws->connect();
    // No loop turn happens between connect() and these calls, so the client is still connecting
    // for all three.
    for (const auto& send :
         std::vector<std::function<void()>>{[&] { ws->sendUTF(QStringLiteral("x")); },
                                            [&] { ws->sendBytes("x"); }, [&] { ws->ping(); }}) {
        try {
            send();
            ADD_FAILURE() << "no error";
        } catch (const WebSocketError& e) {
            EXPECT_STREQ(e.what(), "Invalid State: Cannot send data before connected.");
        }
    }
    ASSERT_TRUE(peer.acceptHandshake());
    ASSERT_TRUE(spinUntil([&] { return ws->connected(); }));
    ws->close(false);
    EXPECT_NO_THROW(ws->sendUTF(QStringLiteral("after close")));
    EXPECT_NO_THROW(ws->sendBytes("after close"));
    spinBriefly();
    EXPECT_EQ(peer.clientFrames().size(), 1u);  // the close frame only
}

TEST_F(Connection, RefusedConnectionIsAnIoErrorThenClosed) {
    make();
    // Comes after make(), which needs the port for the address: a server that has stopped
    // listening reports port 0.
    peer.stopListening();
    ws->connect();
    ASSERT_TRUE(waitForEvent(QStringLiteral("closed")));
    ASSERT_EQ(events->lines.size(), 2);
    EXPECT_TRUE(events->lines[0].startsWith(QStringLiteral("ioError:")));
    EXPECT_EQ(ws->readyState(), WebSocketState::CLOSED);
}

TEST_F(Connection, TcpConnectTimesOutAsAnIoError) {
    // The last argument is the time-out in milliseconds that the test runs into.
    make(QStringLiteral("/websocket"), {}, std::nullopt, 3000);
    ws->connect();
    // The manual clock passes the time-out before the loop has run the connect.
    clock.advance(3000);
    EXPECT_EQ(events->lines,
              (QStringList{QStringLiteral("ioError:Connection to 127.0.0.1 on port %1 timed out "
                                          "after 3000 ms.")
                               .arg(peer.port()),
                           QStringLiteral("closed")}));
    spinBriefly();
    // The loop has turned by now, so an abandoned attempt that was still alive would have shown up
    // here.
    EXPECT_EQ(peer.connections(), 0);
}

// The wait for the server's answer also covers the TLS negotiation.
TEST_F(Connection, SilentTlsServerEndsInTheHandshakeTimeOut) {
    ws = std::make_unique<WebSocket>(
        network, QStringLiteral("wss://127.0.0.1:%1/websocket").arg(peer.port()));
    events = std::make_unique<EventLog>(*ws);
    ws->connect();
    ASSERT_TRUE(peer.waitForConnections(1));
    // Waits until the client's first TLS bytes have arrived. By then the TCP stage is over, and
    // advancing the clock meets the wait for the server's answer and not the TCP time-out.
    ASSERT_TRUE(spinUntil([&] { return ws->transportConnected() && !peer.received().isEmpty(); }));
    clock.advance(WebSocket::DEFAULT_TIMEOUT_MS);
    EXPECT_EQ(events->lines,
              (QStringList{QStringLiteral("connectionFail:Timed out waiting for server response."),
                           QStringLiteral("closed")}));
    EXPECT_TRUE(peer.waitForClientClose());
    // The upgrade request may go out only after the TLS negotiation, which this peer never
    // answers.
    EXPECT_FALSE(peer.received().contains("GET "));
}

TEST_F(Connection, NullMaskIsHonouredExceptOnTheOwnCloseFrame) {
    open();
    ws->setUseNullMask(true);
    ws->sendUTF(QStringLiteral("plain"));
    ws->close(false);
    ASSERT_TRUE(peer.waitForClientFrames(2));
    const std::vector<PeerFrame> frames = peer.clientFrames();
    // XOR with a zero key changes nothing, so the payload travels as plain text, yet the frame
    // still carries a four-byte key.
    EXPECT_EQ(frames[0].maskKey, QByteArray(4, '\0'));
    EXPECT_EQ(frames[0].payload, QByteArray("plain"));
    EXPECT_NE(frames[1].maskKey, QByteArray(4, '\0'));
}

TEST_F(Connection, WithoutAssemblyFramesAreReportedOneByOne) {
    make();
    // Set before open(), so it holds from the first frame on.
    ws->config().assembleFragments = false;
    open();
    peer.send(serverFrame(1, "a", false) + serverFrame(0, "b") + serverFrame(9, "p"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("ping")));
    // No "message" line appears, as the parts are not joined. The ping is reported twice, first as
    // a frame and then as a ping, so turning assembly off leaves control frames working.
    EXPECT_EQ(events->lines, (QStringList{QStringLiteral("open"), QStringLiteral("frame:1"),
                                          QStringLiteral("frame:0"), QStringLiteral("frame:9"),
                                          QStringLiteral("ping")}));
}

TEST_F(Connection, DebugLinesGoToTheLoggerOnlyWhenAsked) {
    make();
    open();
    serverText(QStringLiteral("quiet"));
    // Debug is still off, so the opening and a message leave no line.
    EXPECT_TRUE(logs.lines.isEmpty());
    ws->setDebug(true);
    ws->close(false);
    peer.send(serverClose(1000));
    ASSERT_TRUE(peer.waitForClientClose());
    EXPECT_EQ(logs.lines, (QStringList{QStringLiteral("Received close frame"),
                                       QStringLiteral("Sending close response to server.")}));
}

// Listeners may call connect() from within "closed": the new attempt must not be
// touched by what the old one still had to do, and a failure must not recurse.
TEST_F(Connection, ClosedListenerMayReconnectAtOnce) {
    make();
    int reconnects = 0;
    ws->addEventListener(WebSocketEvent::CLOSED, [&](Event&) {
        // Counts calls and limits the reconnects: the first "closed" sees 0 and connects, the next
        // would see 1 and stop. Without the limit, refused attempts would go on for ever.
        if (reconnects++ < 1) ws->connect();
    });
    open();
    peer.send(serverClose(1000));  // answered, then the transport closed by the client
    ASSERT_TRUE(peer.waitForConnections(2));
    ASSERT_TRUE(peer.acceptHandshake());
    ASSERT_TRUE(spinUntil([&] { return ws->connected(); }));
    EXPECT_TRUE(peer.clientClosed(0));
    serverText(QStringLiteral("second attempt works"));

    // The established connection survives this; closeTcp() below is what starts the chain of
    // refused attempts.
    peer.stopListening();
    // The listener sees -2, -1 and 0 and connects each time; at the fourth "closed" it sees 1 and
    // stops, which leaves three "ioError" lines.
    reconnects = -2;  // three more attempts, each refused
    peer.closeTcp();
    ASSERT_TRUE(
        spinUntil([&] { return events->withPrefix(QStringLiteral("ioError:")).size() == 3; }));
    EXPECT_EQ(ws->readyState(), WebSocketState::CLOSED);
}

}  // namespace
