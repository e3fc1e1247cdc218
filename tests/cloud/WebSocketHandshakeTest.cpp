/*
 * Checks the opening handshake in two layers. The first tests call the URI parser, the subprotocol
 * check, the key functions and the request builder directly and compare exact text. The fixture
 * tests then connect a real client to a scripted peer on the loopback, wait for its request, send
 * a chosen response, and compare the list of events that the client reported. The request has to
 * come first, because a valid response is computed from the key inside it. Time-outs run on the
 * fixture's clock, which a test moves by hand.
 */
#include "ClientFixture.h"
#include "cloud/WebSocketHandshake.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ulvar;
using namespace ulvar::test;

namespace {

TEST(WebSocketUriTest, HostPortAndResourceFollowTheScheme) {
    // The host is the bare name or address, while hostLine is the value for the Host header, with
    // brackets for IPv6 and a port where one is needed. The text field is the URI put together
    // again from the parsed parts, so it can differ from the input.
    struct Case {
        const char* uri;
        const char* host;
        int port;
        bool secure;
        const char* resource;
        const char* hostLine;
        const char* text;
    };
    // A port is written out only when it differs from the scheme's default, so 80 disappears for
    // ws but stays for wss. In the row with the fragment, the blank becomes %20, %7E becomes a
    // plain tilde, and the part after # is dropped. A question mark with no query after it is
    // dropped too.
    const Case cases[] = {
        {"wss://cloud.example.com/websocket", "cloud.example.com", 443, true, "/websocket",
         "cloud.example.com", "wss://cloud.example.com/websocket"},
        {"ws://cloud.example.com:80/a?b=1", "cloud.example.com", 80, false, "/a?b=1",
         "cloud.example.com", "ws://cloud.example.com/a?b=1"},
        {"ws://cloud.example.com:8080", "cloud.example.com", 8080, false, "/",
         "cloud.example.com:8080", "ws://cloud.example.com:8080/"},
        {"wss://cloud.example.com:443/x", "cloud.example.com", 443, true, "/x", "cloud.example.com",
         "wss://cloud.example.com/x"},
        {"wss://cloud.example.com:80/x", "cloud.example.com", 80, true, "/x",
         "cloud.example.com:80", "wss://cloud.example.com:80/x"},
        // Port 0 is no port; the scheme's default stands.
        {"ws://cloud.example.com:0/x", "cloud.example.com", 80, false, "/x", "cloud.example.com",
         "ws://cloud.example.com/x"},
        {"WSS://Cloud.Example.COM/x", "cloud.example.com", 443, true, "/x", "cloud.example.com",
         "wss://cloud.example.com/x"},
        {"ws://cloud.example.com/a b/%7E?q=1#frag", "cloud.example.com", 80, false, "/a%20b/~?q=1",
         "cloud.example.com", "ws://cloud.example.com/a%20b/~?q=1"},
        {"ws://cloud.example.com/p?", "cloud.example.com", 80, false, "/p", "cloud.example.com",
         "ws://cloud.example.com/p"},
        {"ws://[::1]:9000/", "::1", 9000, false, "/", "[::1]:9000", "ws://[::1]:9000/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        const WebSocketUri u = WebSocketUri::parse(QString::fromLatin1(c.uri));
        EXPECT_EQ(u.host, QString::fromLatin1(c.host));
        EXPECT_EQ(u.port, c.port);
        EXPECT_EQ(u.secure, c.secure);
        EXPECT_EQ(u.resource, QString::fromLatin1(c.resource));
        EXPECT_EQ(u.hostHeader(), QString::fromLatin1(c.hostLine));
        EXPECT_EQ(u.text(), QString::fromLatin1(c.text));
    }
}

TEST(WebSocketUriTest, OtherSchemesAndNonUrisAreRefused) {
    struct Case {
        const char* uri;
        const char* error;
    };
    // The scheme is reported in lower case, so FTP comes back as ftp. Without any scheme the
    // message ends after the colon and blank. The last row has a supported scheme but no host, and
    // its error quotes the whole input.
    for (const Case c : {Case{"https://cloud.example.com/", "Unsupported scheme: https"},
                         Case{"FTP://cloud.example.com/", "Unsupported scheme: ftp"},
                         Case{"cloud.example.com/websocket", "Unsupported scheme: "},
                         Case{"ws:///websocket", "Invalid WebSocket URI: ws:///websocket"}}) {
        SCOPED_TRACE(c.uri);
        try {
            WebSocketUri::parse(QString::fromLatin1(c.uri));
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(WebSocketHandshakeTest, SubprotocolsMustBeTokens) {
    // Each string must pass as a whole, so the last one tests many of the permitted punctuation
    // marks in one go.
    for (const char* good : {"permessage-deflate", "client_max_window_bits", "a.b~c!#$%&'*+^`|"})
        EXPECT_NO_THROW(checkSubprotocol(QString::fromLatin1(good))) << good;
    struct Case {
        QString protocol;
        const char* error;
    };
    // Every row has a single illegal character, which the message must quote as it is, even a tab.
    // The last one is a single QString character that takes two bytes in UTF-8, and both bytes
    // must appear in the message. Here the error type is WebSocketError, not the
    // std::invalid_argument that a bad URI gives.
    for (const Case& c :
         {Case{"two words", "Illegal character ' ' in subprotocol."},
          Case{"a,b", "Illegal character ',' in subprotocol."},
          Case{"x/y", "Illegal character '/' in subprotocol."},
          Case{"tab\there", "Illegal character '\t' in subprotocol."},
          Case{QString::fromUtf8("sj\xC3\xB8"), "Illegal character '\xC3\xB8' in subprotocol."}}) {
        try {
            checkSubprotocol(c.protocol);
            ADD_FAILURE() << "accepted " << c.protocol.toStdString();
        } catch (const WebSocketError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(WebSocketHandshakeTest, AcceptValueAndKeyFollowRfc6455) {
    // The worked example of RFC 6455 section 1.3.
    EXPECT_EQ(webSocketAcceptValue(QStringLiteral("dGhlIHNhbXBsZSBub25jZQ==")),
              QStringLiteral("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="));
    // A key is 16 bytes in Base64. That is five groups of three bytes and one byte left over,
    // which gives 6 * 4 = 24 characters, the last two of them padding.
    const QString a = newWebSocketKey();
    const QString b = newWebSocketKey();
    EXPECT_EQ(a.size(), 24);
    EXPECT_TRUE(a.endsWith(QStringLiteral("==")));
    EXPECT_EQ(QByteArray::fromBase64(a.toLatin1()).size(), 16);
    EXPECT_NE(a, b);
}

TEST(WebSocketHandshakeTest, RequestLinesInOrder) {
    // The port is not the default for ws, so it has to show up in the Host line. The fixed key and
    // greeting make the whole request predictable down to the last byte.
    const WebSocketUri uri =
        WebSocketUri::parse(QStringLiteral("ws://cloud.example.com:8080/a?b=1"));
    EXPECT_EQ(webSocketRequest(uri, QStringLiteral("KEY"), QStringLiteral("https://o.example"),
                               QStringList{QStringLiteral("p1"), QStringLiteral("p2")},
                               QStringLiteral("hi")),
              QByteArray("GET /a?b=1 HTTP/1.1\r\n"
                         "Host: cloud.example.com:8080\r\n"
                         "Upgrade: websocket\r\n"
                         "Connection: Upgrade\r\n"
                         "Sec-WebSocket-Key: KEY\r\n"
                         "Custom-header: hi\r\n"
                         "Origin: https://o.example\r\n"
                         "Sec-WebSocket-Version: 13\r\n"
                         "Sec-WebSocket-Protocol: p1, p2\r\n"
                         "\r\n"));
    const WebSocketUri plain = WebSocketUri::parse(QStringLiteral("wss://cloud.example.com/w"));
    // An empty origin and a missing protocol list each leave out their header line. The list is
    // optional so that a missing one can be told from an empty one, which is checked below.
    const QByteArray bare =
        webSocketRequest(plain, QStringLiteral("KEY"), {}, std::nullopt, QStringLiteral("hi"));
    EXPECT_TRUE(bare.startsWith("GET /w HTTP/1.1\r\nHost: cloud.example.com\r\n"));
    EXPECT_FALSE(bare.contains("Origin"));
    EXPECT_FALSE(bare.contains("Sec-WebSocket-Protocol"));
    // An empty list still sends the line.
    EXPECT_TRUE(
        webSocketRequest(plain, QStringLiteral("KEY"), {}, QStringList{}, QStringLiteral("hi"))
            .contains("\r\nSec-WebSocket-Protocol: \r\n"));
}

// ---- the server's response, end to end over the loopback ----

class HandshakeResponseTest : public ClientFixture {
  protected:
    // Connects (making the client when needed) and waits for the request.
    bool requestPending() {
        // A client that the test has made beforehand is kept, so its own path, origin and
        // protocols are the ones used.
        if (!ws) make();
        ws->connect();
        // Waiting for one connection more than the peer has counted lets the same client connect
        // several times in a test without an earlier connection being taken for the new one.
        return peer.waitForConnections(peer.connections() + 1) && peer.waitForRequest();
    }
    // Connects, lets the peer answer with `response(key)`, and returns the events.
    QStringList answerWith(const std::function<QByteArray(const QByteArray& accept)>& response) {
        if (!ws) make();
        // One client can go through many rounds, so the list is emptied to make the returned lines
        // belong to this round alone.
        events->lines.clear();
        // No test expects this line, so a request that never arrives shows up as a clear mismatch
        // in the caller's comparison.
        if (!requestPending()) return {QStringLiteral("no request")};
        // The accept value depends on the key of this very request, so it cannot be prepared
        // before the request has arrived.
        peer.send(response(ScriptedPeer::acceptFor(peer.requestKey())));
        // Either result ends the wait: an accepted response makes the client connected, and a
        // refused one ends with the closed event. The failure text is reported before closed, so
        // it is already in the list by then.
        spinUntil(
            [&] { return events->lines.contains(QStringLiteral("closed")) || ws->connected(); });
        return events->lines;
    }
};

TEST_F(HandshakeResponseTest, RequestReachesTheServerAsSent) {
    // The blanks around the first protocol must be gone from the header that the peer receives.
    make(QStringLiteral("/websocket?v=2"), QStringLiteral("https://cloud.example.com"),
         QStringList{QStringLiteral(" permessage-deflate "),
                     QStringLiteral("client_max_window_bits")});
    ASSERT_TRUE(requestPending());
    const QStringList lines = peer.requestLines();
    // Nine lines are the GET line and eight headers: Host, Upgrade, Connection, the key, the
    // greeting, Origin, the version and the protocols. The empty line at the end is not counted.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("GET /websocket?v=2 HTTP/1.1"));
    EXPECT_EQ(lines[1], QStringLiteral("Host: 127.0.0.1:%1").arg(peer.port()));
    EXPECT_EQ(peer.requestHeader(QStringLiteral("Custom-header")), WebSocket::GREETING);
    EXPECT_EQ(peer.requestHeader(QStringLiteral("Origin")),
              QStringLiteral("https://cloud.example.com"));
    EXPECT_EQ(peer.requestHeader(QStringLiteral("Sec-WebSocket-Protocol")),
              QStringLiteral("permessage-deflate, client_max_window_bits"));
    EXPECT_EQ(QByteArray::fromBase64(peer.requestKey().toLatin1()).size(), 16);
}

TEST_F(HandshakeResponseTest, ResponseTable) {
    const QString header =
        QStringLiteral("There was an error while parsing the following HTTP Header line:\n");
    const QString upgrade =
        QStringLiteral("The server response did not include a valid Upgrade: websocket header.");
    const QString connection =
        QStringLiteral("The server response did not include a valid Connection: upgrade header.");
    const QString accept =
        QStringLiteral("Unable to validate server response for Sec-Websocket-Accept header.");
    // The response is a function because its accept value is known only once the client has sent
    // its key.
    struct Case {
        const char* name;
        std::function<QByteArray(const QByteArray&)> response;
        QString failure;  // empty: accepted
    };
    // Builds a response from the status line and headers under test, then adds the correct accept
    // header, the tail and the closing empty line. A row made this way can fail only for what its
    // own head or tail says. The two pointers are stored, not the text, so they must outlive the
    // table, as string literals do.
    const auto with = [](const char* head, const char* tail = "") {
        return [head, tail](const QByteArray& a) {
            return QByteArray(head) + "Sec-WebSocket-Accept: " + a + "\r\n" + tail + "\r\n";
        };
    };
    // An accepted row must yield the open event and nothing else. The rows with websocket2 and
    // upgraded show that a value has to match as a whole word, while the keep-alive list shows
    // that the word may be one of several between commas.
    const std::vector<Case> cases = {
        {"standard",
         with("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"),
         {}},
        {"names and values in any case",
         with("http/1.1 101 switching protocols\r\nUPGRADE: WebSocket\r\nconnection: UPGRADE\r\n"),
         {}},
        {"no reason text",
         with("HTTP/1.1 101\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"),
         {}},
        {"bare line feeds",
         [](const QByteArray& a) {
             // Written out by hand because the helper above ends its lines with a carriage return
             // and a line feed.
             return "HTTP/1.1 101 OK\nUpgrade: websocket\nConnection: "
                    "Upgrade\nSec-WebSocket-Accept: " +
                    a + "\n\n";
         },
         {}},
        {"other headers, a repeated Upgrade and extensions are ignored",
         with("HTTP/1.1 101 Switching Protocols\r\nServer: test\r\nUpgrade: h2c\r\nUpgrade: "
              "websocket\r\n"
              "Connection: Upgrade\r\nSec-WebSocket-Extensions: permessage-deflate\r\n"),
         {}},
        // Decision rows: what RFC 6455 and RFC 7230 allow.
        {"[decided] Connection as a token list",
         with("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: keep-alive, "
              "Upgrade\r\n"),
         {}},
        {"[decided] no blank after the colon",
         with("HTTP/1.1 101 Switching Protocols\r\nUpgrade:websocket\r\nConnection:Upgrade\r\n"),
         {}},
        {"[decided] several blanks and a tab around the value",
         with("HTTP/1.1 101 Switching Protocols\r\nUpgrade:   websocket "
              "\t\r\nConnection:\tUpgrade\r\n"),
         {}},
        {"[decided] a value with a colon and a blank in it",
         with("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: "
              "Upgrade\r\nX-Note: a: b\r\n"),
         {}},
        // Refusals.
        {"200 OK",
         [](const QByteArray&) {
             // This block has no Upgrade, Connection or accept header either, yet the failure must
             // name the status code, so the status is judged first.
             return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
         },
         QStringLiteral(
             "An HTTP response code other than 101 was received.  Actual Response Code: 200 OK")},
        {"no status line", [](const QByteArray&) { return QByteArray("SSH-2.0-OpenSSH\r\n\r\n"); },
         QStringLiteral("Unable to find correctly-formed HTTP status line.")},
        {"status line with two blanks",
         with("HTTP/1.1  101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"),
         QStringLiteral("Unable to find correctly-formed HTTP status line.")},
        {"header line without a colon",
         with("HTTP/1.1 101 Switching Protocols\r\nUpgrade websocket\r\nConnection: Upgrade\r\n"),
         header + "Upgrade websocket"},
        {"header line without a name",
         with("HTTP/1.1 101 Switching Protocols\r\n: websocket\r\nUpgrade: websocket\r\n"),
         header + ": websocket"},
        {"no Upgrade", with("HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\n"),
         upgrade},
        {"Upgrade names another protocol",
         with("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket2\r\nConnection: Upgrade\r\n"),
         upgrade},
        {"Connection keep-alive only",
         with("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: "
              "keep-alive\r\n"),
         connection},
        {"Connection upgrades as part of a word",
         with("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: upgraded\r\n"),
         connection},
        {"accept value in another letter case",
         [](const QByteArray& a) {
             // Base64 tells capital letters from small ones, so the accept value has to match
             // exactly, unlike the header names and the words websocket and upgrade.
             return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: "
                    "Upgrade\r\n"
                    "Sec-WebSocket-Accept: " +
                    a.toLower() + "\r\n\r\n";
         },
         accept},
        {"accept value for another key",
         [](const QByteArray&) {
             // The value is well formed but belongs to a fixed key that the client did not send. A
             // client that checked just the form of the header would accept it.
             return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: "
                    "Upgrade\r\n"
                    "Sec-WebSocket-Accept: " +
                    ScriptedPeer::acceptFor(QStringLiteral("dGhlIHNhbXBsZSBub25jZQ==")) +
                    "\r\n\r\n";
         },
         accept},
        {"no accept value",
         [](const QByteArray&) {
             // The status, Upgrade and Connection are all valid here, which leaves the absent
             // accept header as the only reason to refuse.
             return QByteArray(
                 "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: "
                 "Upgrade\r\n\r\n");
         },
         accept},
    };
    // All rows share one client, so the table also shows that a client can connect again after a
    // refusal and after a close.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList got = answerWith(c.response);
        if (c.failure.isEmpty()) {
            EXPECT_EQ(got, QStringList{QStringLiteral("open")});
            EXPECT_TRUE(ws->connected());
            // The next row connects the same client again, so an accepted connection has to be
            // ended first.
            ws->close(false);
        } else {
            // The list is compared as a whole: the failure comes first, closed follows, and open
            // must not appear at all.
            EXPECT_EQ(got, (QStringList{QStringLiteral("connectionFail:") + c.failure,
                                        QStringLiteral("closed")}));
            EXPECT_EQ(ws->readyState(), WebSocketState::CLOSED);
            // The client closes the transport itself.
            EXPECT_TRUE(peer.waitForClientClose());
        }
    }
}

TEST_F(HandshakeResponseTest, SubprotocolNamedByTheServerIsTheProtocol) {
    make(QStringLiteral("/websocket"), {},
         QStringList{QStringLiteral("permessage-deflate"),
                     QStringLiteral("client_max_window_bits")});
    // Takes the protocol name and returns the function that answerWith expects. Everything else in
    // the response is valid, so the name is the only thing that varies between the two rounds.
    const auto respond = [](const char* protocol) {
        return [protocol](const QByteArray& a) {
            return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: "
                   "Upgrade\r\n"
                   "Sec-WebSocket-Protocol: " +
                   QByteArray(protocol) + "\r\nSec-WebSocket-Accept: " + a + "\r\n\r\n";
        };
    };
    // The server picks the second of the two offered names, so a client that simply reported its
    // first offer would fail the next check.
    EXPECT_EQ(answerWith(respond("client_max_window_bits")), QStringList{QStringLiteral("open")});
    EXPECT_EQ(ws->protocol(), QStringLiteral("client_max_window_bits"));
    ws->close(false);
    // A name that was not offered is not held against the server, nor kept.
    EXPECT_EQ(answerWith(respond("chat")), QStringList{QStringLiteral("open")});
    // The expected name is the one set in the first round. The check therefore needs both rounds
    // on the same client and in this order.
    EXPECT_EQ(ws->protocol(), QStringLiteral("client_max_window_bits"));
    EXPECT_TRUE(ws->extensions().isEmpty());
}

// A header block of `total` bytes, the final empty line included.
QByteArray blockOfSize(const QByteArray& accept, qsizetype total) {
    QByteArray head =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        accept + "\r\n";
    const QByteArray filler = "X-Pad: ";
    // The two twos are the line end after the padding and the final empty line. With a 28-byte
    // accept value the head is 127 bytes, so a total of 10240 leaves 10240 - 127 - 7 - 4 = 10102
    // bytes of padding. The total must be large enough to keep this from going negative.
    const qsizetype pad = total - head.size() - filler.size() - 2 - 2;
    return head + filler + QByteArray(pad, 'p') + "\r\n\r\n";
}

TEST_F(HandshakeResponseTest, HeaderBlockCapIs10240BytesInclusive) {
    EXPECT_EQ(answerWith([](const QByteArray& a) {
                  const QByteArray b = blockOfSize(a, 10240);
                  // Confirms the arithmetic of the helper, since a block that was a byte short
                  // would no longer test the limit itself.
                  EXPECT_EQ(b.size(), 10240);
                  return b;
              }),
              QStringList{QStringLiteral("open")});
    ws->close(false);
    // This block is just as complete and valid as the one before and only a single byte longer, so
    // its size is the sole cause of the failure.
    EXPECT_EQ(answerWith([](const QByteArray& a) { return blockOfSize(a, 10241); }),
              (QStringList{
                  QStringLiteral("connectionFail:Received more than 10240 bytes during handshake."),
                  QStringLiteral("closed")}));
}

// A line that never ends is cut off at the cap, without waiting for the time-out.
TEST_F(HandshakeResponseTest, EndlessLineFailsAtTheCap) {
    // The 20000 bytes hold no line end, so the client must count bytes while the line is still
    // incomplete. The test does not move the clock, so the time-out cannot be what ends this wait.
    EXPECT_EQ(answerWith([](const QByteArray&) {
                  return "HTTP/1.1 101 Switching Protocols\r\nX-Endless: " + QByteArray(20000, 'e');
              }),
              (QStringList{
                  QStringLiteral("connectionFail:Received more than 10240 bytes during handshake."),
                  QStringLiteral("closed")}));
}

TEST_F(HandshakeResponseTest, SilentServerTimesOutAfterTenSeconds) {
    ASSERT_TRUE(requestPending());
    // The clock counts milliseconds, so this stops one short of the ten seconds.
    clock.advance(9999);
    // Pending events get a chance to run here, so that a failure reported too early would be in
    // the list.
    spinBriefly();
    EXPECT_TRUE(events->lines.isEmpty());
    // The list is checked straight after this call without running the event loop, so the time-out
    // has to be handled while the clock advances.
    clock.advance(1);
    EXPECT_EQ(events->lines,
              (QStringList{QStringLiteral("connectionFail:Timed out waiting for server response."),
                           QStringLiteral("closed")}));
    EXPECT_TRUE(peer.waitForClientClose());
    // A later answer finds nothing to act on.
    peer.send(peer.okResponse());
    spinBriefly();
    // The count is still the failure and the closed event. An accepted late answer would have
    // added an open line.
    EXPECT_EQ(events->lines.size(), 2);
}

TEST_F(HandshakeResponseTest, FrameGluedToTheResponseIsDeliveredRightAfterOpen) {
    ASSERT_TRUE(requestPending());
    // The response and both frames go out in one send. Bytes that arrive behind the empty line
    // must be kept and passed on to the frame reader, and open must still be reported before the
    // first message.
    peer.send(peer.okResponse() + serverFrame(1, "glued") + serverFrame(1, "second"));
    // Waiting for the last message means that the comparison below sees the full list and can
    // check its order.
    ASSERT_TRUE(waitForEvent(QStringLiteral("message:second")));
    EXPECT_EQ(events->lines, (QStringList{QStringLiteral("open"), QStringLiteral("message:glued"),
                                          QStringLiteral("message:second")}));
}

TEST_F(HandshakeResponseTest, ByteByByteResponseAndFrame) {
    ASSERT_TRUE(requestPending());
    // The header lines, the empty line and the frame all arrive in pieces, so the client must keep
    // its partial state from one read to the next, and must change from header to frame reading at
    // the right byte.
    peer.sendByteByByte(peer.okResponse() + serverFrame(1, "slow"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("message:slow")));
    EXPECT_EQ(events->lines, (QStringList{QStringLiteral("open"), QStringLiteral("message:slow")}));
}

}  // namespace
