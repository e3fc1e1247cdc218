#include "CloudClientFixture.h"

#include <QJsonDocument>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// The push channel against a scripted websocket_rails peer, the REST calls
// against the stand-in service.
class PushChannelTest : public CloudClientTest {
  protected:
    // Redirects just the WebSocket address to `ws`; the other options stay as the fixture gives
    // them, so list requests still reach `peer`.
    CloudClient::Options pushOptions() {
        CloudClient::Options o = options();
        o.endpoints.websocket = ws.url(QStringLiteral("/websocket"));
        return o;
    }
    // Starts with a stored sign-in and opens the channel.
    void startOpen(bool withUserId = true) {
        storeSignIn();
        if (!withUserId) UlvarLocalStore::setItem(SignInStore::USER_ID_KEY, std::nullopt);
        make(pushOptions());
        client->start();
        ASSERT_TRUE(ws.acceptHandshake());
        ASSERT_TRUE(spinUntil([&] { return client->pushChannel().connected(); }));
        ASSERT_TRUE(settle());
    }
    void serverSays(const QByteArray& json) {
        ws.send(serverFrame(1, json));
        // The loop turns first so the client reads the frame, then the requests it caused may
        // finish; a test can check right afterwards that nothing happened.
        spinBriefly();
        settle();
    }
    // The client's text messages, parsed.
    std::vector<QJsonArray> sent() const {
        // Starts from the handshake on each call, so indices count from the opening of the
        // connection. Pong and close frames are left out.
        std::vector<QJsonArray> out;
        for (const PeerFrame& f : ws.clientFrames())
            if (f.opcode == 1) out.push_back(QJsonDocument::fromJson(f.payload).array());
        return out;
    }
    ScriptedPeer ws;
};

bool idInRange(const QJsonArray& message) {
    // A missing or non-numeric id becomes -1 and fails the lower bound. The range is tested before
    // the cast, which then only has to refuse fractions such as 65536.5.
    const double id = message.at(1).toObject().value("id").toDouble(-1);
    return id >= 65536 && id <= 131071 && id == static_cast<int>(id);
}

}  // namespace

TEST_F(PushChannelTest, WithoutATokenNothingConnectsNotEvenOnANetworkChange) {
    make(pushOptions());
    client->start();
    // Waits for the list request so that the client is known to be running; zero connections right
    // after start() would prove little.
    ASSERT_TRUE(peer->waitForCount("get_polars", 1));
    network.change();
    client->activated();
    spinBriefly();
    EXPECT_EQ(ws.connections(), 0);
}

TEST_F(PushChannelTest, OpeningAsksForTheListAndTheGreetingSubscribesOnce) {
    const int lists = peer->count("get_polars");
    startOpen();
    EXPECT_EQ(ws.requestHeader("Sec-WebSocket-Protocol"),
              "permessage-deflate, client_max_window_bits");
    EXPECT_EQ(ws.requestHeader("Origin"), peer->baseUrl());
    // The database's read and the opening each ask once.
    EXPECT_EQ(peer->count("get_polars"), lists + 2);
    EXPECT_EQ(polars().status(), PolarFileHandler::STATUS_SYNCED);

    // A greeting followed by a polar event in one message: the first event counts.
    serverSays(R"([["client_connected",{}],["new_polar",{}]])");
    ASSERT_TRUE(ws.waitForClientFrames(1));
    const auto messages = sent();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].at(0).toString(), "websocket_rails.subscribe");
    EXPECT_EQ(messages[0].at(1).toObject().value("data").toObject(),
              (QJsonObject{{"channel", "42"}}));
    EXPECT_TRUE(idInRange(messages[0]));
    // One more request here would mean that the new_polar behind the greeting had been acted on as
    // well.
    EXPECT_EQ(peer->count("get_polars"), lists + 2);

    client->activated();  // already open: no second connection
    spinBriefly();
    EXPECT_EQ(ws.connections(), 1);
}

TEST_F(PushChannelTest, PingIsAnsweredAndPolarEventsAskForTheListOnceEach) {
    startOpen();
    serverSays(R"([["websocket_rails.ping",{"id":5}]])");
    ASSERT_TRUE(ws.waitForClientFrames(1));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].at(0).toString(), "websocket_rails.pong");
    EXPECT_EQ(sent()[0].at(1).toObject().value("data").toObject(), QJsonObject{});
    // The answer carries an id of its own: the ping's 5 would fail this range.
    EXPECT_TRUE(idInRange(sent()[0]));

    const int lists = peer->count("get_polars");
    serverSays(R"([["new_polar",{"id":"whatever","url":"http://elsewhere/"}]])");
    ASSERT_TRUE(peer->waitForCount("get_polars", lists + 1));
    serverSays(R"([["deleted_polar",{}]])");
    ASSERT_TRUE(peer->waitForCount("get_polars", lists + 2));
    // Gives a surplus request time to arrive before the exact count is checked.
    settle();
    EXPECT_EQ(peer->count("get_polars"), lists + 2);
    // The list asked for is the signed-in user's, whatever the message said.
    EXPECT_EQ(peer->requestsTo("get_polars").back().header("device-token"), "tok-this");
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(PushChannelTest, WithoutAUserIdEveryMessageIsDropped) {
    startOpen(false);
    const int lists = peer->count("get_polars");
    // With a user id these three would bring a subscribe, a pong and a list request, so silence
    // shows that each was dropped.
    serverSays(R"([["client_connected",{}]])");
    serverSays(R"([["websocket_rails.ping",{}]])");
    serverSays(R"([["new_polar",{}]])");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(peer->count("get_polars"), lists);
}

TEST_F(PushChannelTest, BinaryAndMisshapenMessagesAreDropped) {
    startOpen();
    const int lists = peer->count("get_polars");
    // The JSON is a valid ping, so the binary opcode alone is the reason to drop it.
    ws.send(serverFrame(2, R"([["websocket_rails.ping",{}]])"));
    spinBriefly();
    // In turn: no JSON, an object instead of a list, an event that is not a list, an event name
    // that is a number, and a list without events.
    for (const QByteArray& bad :
         {QByteArray("not json"), QByteArray(R"({"event":"new_polar"})"),
          QByteArray(R"(["new_polar"])"), QByteArray(R"([[42]])"), QByteArray("[]")})
        serverSays(bad);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(peer->count("get_polars"), lists);
    EXPECT_TRUE(client->pushChannel().connected());
}

// The stand-in service's own push channel, as the app meets it in local runs.
TEST_F(CloudClientTest, TheStandInServicesPushChannelKeepsTheListInStep) {
    storeSignIn();
    start();
    ASSERT_TRUE(spinUntil([&] { return client->pushChannel().connected(); }));
    ASSERT_TRUE(spinUntil([&] { return !peer->pushMessages().isEmpty(); }));
    const QJsonArray subscribe = QJsonDocument::fromJson(peer->pushMessages()[0].toUtf8()).array();
    EXPECT_EQ(subscribe.at(0).toString(), "websocket_rails.subscribe");
    EXPECT_EQ(subscribe.at(1)["data"]["channel"].toString(), "42");
    ASSERT_TRUE(settle());
    // Taken after settle(), so the requests made by the opening are already counted and the push
    // must add one of its own.
    const int lists = peer->count("get_polars");
    ASSERT_TRUE(peer->push("new_polar"));
    ASSERT_TRUE(peer->waitForCount("get_polars", lists + 1));
    ASSERT_TRUE(settle());
    EXPECT_EQ(polars().status(), PolarFileHandler::STATUS_SYNCED);
}

TEST_F(PushChannelTest, SignOutClosesTheChannelAndTheLampGoesRed) {
    startOpen();
    ASSERT_EQ(polars().status(), PolarFileHandler::STATUS_SYNCED);
    cloud().remove(true);
    // Checked before the loop turns: the channel counts as closed as soon as the sign-out call
    // returns, while the close frame reaches the peer later.
    EXPECT_FALSE(client->pushChannel().connected());
    EXPECT_EQ(polars().status(), PolarFileHandler::STATUS_NOT_SYNCED);
    ASSERT_TRUE(ws.waitForClientFrames(1));
    EXPECT_EQ(ws.clientFrames().back().opcode, 8);
    // A network change does not bring the channel back without a user.
    network.change();
    spinBriefly();
    EXPECT_EQ(ws.connections(), 1);
}
