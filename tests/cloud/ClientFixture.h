#pragma once

#include "CloudTestSupport.h"
#include "base/Clock.h"
#include "cloud/WebSocket.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace ulvar::test {

// A client against a scripted peer on the loopback, on a manual clock, with its
// events and log lines recorded.
class ClientFixture : public ::testing::Test {
  protected:
    void make(const QString& path = QStringLiteral("/websocket"),
              const QString& origin = QStringLiteral("https://cloud.example.com"),
              std::optional<QStringList> protocols = std::nullopt,
              std::uint32_t timeoutMs = WebSocket::DEFAULT_TIMEOUT_MS) {
        ws = std::make_unique<WebSocket>(network, peer.url(path), origin, protocols, timeoutMs);
        events = std::make_unique<EventLog>(*ws);
    }
    // Connects (making the client when needed) and completes the handshake.
    void open(const QByteArray& extraHeaders = {}) {
        if (!ws) make();
        const int before = peer.connections();
        ws->connect();
        ASSERT_TRUE(peer.waitForConnections(before + 1));
        ASSERT_TRUE(peer.acceptHandshake(extraHeaders));
        ASSERT_TRUE(spinUntil([&] { return ws->connected(); }));
    }
    // The server sends a text message and the client delivers it.
    void serverText(const QString& text) {
        const int before = events->count(QStringLiteral("message:") + text);
        peer.send(serverFrame(1, text.toUtf8()));
        ASSERT_TRUE(
            spinUntil([&] { return events->count(QStringLiteral("message:") + text) > before; }));
    }
    bool waitForEvent(const QString& line) {
        return spinUntil([&] { return events->lines.contains(line); });
    }

    ScopedManualClock clock{1000};
    FakeNetworkMonitor network;
    ScriptedPeer peer;
    LogCapture logs;
    std::unique_ptr<WebSocket> ws;
    std::unique_ptr<EventLog> events;
};

}  // namespace ulvar::test
