#pragma once

#include "base/EventDispatcher.h"
#include "base/Timer.h"
#include "cloud/InputBuffer.h"
#include "cloud/WebSocketEvent.h"
#include "cloud/WebSocketFrame.h"
#include "cloud/WebSocketHandshake.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QSslSocket;

namespace ulvar {

class NetworkMonitor;

// The client end of one WebSocket connection (RFC 6455, version 13) over TCP, or
// over verified TLS for "wss". Made once, then connected, closed and reconnected
// many times. Every failure of the network or the server is reported as an
// event followed by "closed" (once per attempt); only misuse throws.
//
// Events: "open", "closed", "message", "frame" (only with assembleFragments
// off), "ping" (cancelable: preventDefault() suppresses the pong), "pong"
// (WebSocketEvent); "connectionFail", "abnormalClose", "ioError",
// "securityError" (WebSocketErrorEvent).
//
// A watchdog keeps a long-lived connection up: every CONNECTED_TIMEOUT_MS it
// closes a connection on which no unfragmented text message has come for more
// than SILENCE_LIMIT_MS, and reconnects one whose transport is down while
// reconnectEnabled is on. Network-change notices reconnect when an interface
// becomes active and close when none is.
class WebSocket : public EventDispatcher {
  public:
    static constexpr std::uint32_t DEFAULT_TIMEOUT_MS = 10000;
    static constexpr std::int64_t CLOSE_TIMEOUT_MS = 5000;
    static constexpr std::int64_t CONNECTED_TIMEOUT_MS = 10000;
    static constexpr std::int64_t SILENCE_LIMIT_MS = 30000;
    // Sent in the "Custom-header" line of every opening handshake.
    static inline const QString GREETING = QStringLiteral("Ulvar says hello");

    using Logger = std::function<void(const QString& line)>;
    // Every log line of every connection goes here; an empty logger restores the
    // default, the debug output.
    static void setLogger(Logger logger);

    // Throws std::invalid_argument "Unsupported scheme: <scheme>" for a scheme
    // other than "ws" or "wss" (or a text that is no URI with a host), and
    // WebSocketError for an illegal character in a subprotocol. Protocols are
    // trimmed; std::nullopt sends no Sec-WebSocket-Protocol line, an empty list an
    // empty one. `timeoutMs` bounds the TCP connect and the wait for the server's
    // handshake response. Does not connect.
    WebSocket(NetworkMonitor& network, const QString& uri, const QString& origin = {},
              std::optional<QStringList> protocols = std::nullopt,
              std::uint32_t timeoutMs = DEFAULT_TIMEOUT_MS);
    ~WebSocket() override;

    // Starts a new attempt in INIT or CLOSED; does nothing in CONNECTING or OPEN.
    void connect();
    // Sends the close frame (status 1000) when OPEN and dispatches "closed"; with
    // waitForServer the transport is closed CLOSE_TIMEOUT_MS later unless the
    // server's close frame or its TCP close ends it first. A close before the TCP
    // connection is up abandons the attempt silently; one during the opening
    // handshake closes the transport at once.
    void close(bool waitForServer = true);

    // Send a message (fragmented above config().fragmentationThreshold). Throw
    // WebSocketError while CONNECTING; in INIT and CLOSED nothing is sent.
    void sendUTF(const QString& data);
    void sendBytes(const QByteArray& data);
    // One ping frame; a payload above 125 bytes throws std::invalid_argument.
    void ping(const QByteArray& payload = {});

    int readyState() const { return readyState_; }
    // OPEN, whatever the transport is doing.
    bool connected() const { return readyState_ == WebSocketState::OPEN; }
    int bufferedAmount() const { return 0; }
    QString uri() const { return uri_.text(); }
    // The offered subprotocol that a server last named.
    const QString& protocol() const { return serverProtocol_; }
    QStringList extensions() const { return {}; }
    const QString& host() const { return uri_.host; }
    std::uint16_t port() const { return uri_.port; }
    const QString& resource() const { return uri_.resource; }
    bool secure() const { return uri_.secure; }

    bool useNullMask() const { return useNullMask_; }
    void setUseNullMask(bool on) { useNullMask_ = on; }
    bool debug() const { return debug_; }
    void setDebug(bool on) { debug_ = on; }
    WebSocketConfig& config() { return config_; }
    const WebSocketConfig& config() const { return config_; }

    // Whether the watchdog and the network-change reaction may call connect().
    bool reconnectEnabled() const { return reconnectEnabled_; }
    void setReconnectEnabled(bool on) { reconnectEnabled_ = on; }
    // Stamps the last unfragmented text message with the clock (ms since start).
    void setLastMessageTime();
    std::optional<std::int64_t> lastMessageTime() const { return lastMessageTime_; }
    bool watchdogRunning() const { return connectedTimer_.running(); }

    // Whether the TCP connection is established (not whether the state is OPEN).
    bool transportConnected() const { return transportUp_; }

    // CAs trusted beside the system's roots for "wss" (a private CA); taken by
    // the next connection attempt.
    void setExtraCaCertificates(const QList<QSslCertificate>& certificates) {
        extraCaCertificates_ = certificates;
    }

  private:
    void openTransport();
    void dropTransport();
    void onTransportConnected();
    void onTransportData();
    void onPeerClose();
    void onTransportError(QAbstractSocket::SocketError error);
    void transportFailed(const QString& type, const QString& text);
    void sendHandshakeRequest();
    void processInput();
    bool acceptResponse();
    void failHandshake(const QString& text);
    void readFrames();
    void processFrame(const std::shared_ptr<WebSocketFrame>& frame);
    void processDataFrame(const std::shared_ptr<WebSocketFrame>& frame);
    void deliver(int opcode, QByteArray payload);
    void sendMessage(int opcode, const QByteArray& payload);
    void sendFrame(int opcode, const QByteArray& payload, bool fin, bool randomMask = false,
                   int closeStatus = WebSocketCloseStatus::NORMAL);
    void drop(int status, const QString& text);
    void dispatchClosedEvent();
    void onCloseTimeout();
    void watchdogTick();
    void onNetworkChange();
    void debugLine(const QString& line) const;

    NetworkMonitor& network_;
    std::uint64_t networkHandler_ = 0;
    WebSocketUri uri_;
    QString origin_;
    std::optional<QStringList> protocols_;
    std::uint32_t timeout_;
    QList<QSslCertificate> extraCaCertificates_;

    int readyState_ = WebSocketState::INIT;
    // Counts connection attempts, so that work begun for one attempt stops when
    // a listener has started another.
    std::uint64_t attempt_ = 0;
    std::unique_ptr<QObject> owner_;
    QSslSocket* socket_ = nullptr;
    std::vector<QMetaObject::Connection> links_;
    bool transportUp_ = false;
    QString sslErrorText_;

    QString base64nonce_;
    HandshakeResponseReader responseReader_;
    QStringList serverExtensions_;
    QString serverProtocol_;

    InputBuffer input_;
    std::shared_ptr<WebSocketFrame> currentFrame_;
    std::vector<std::shared_ptr<WebSocketFrame>> frameQueue_;
    int fragmentationOpcode_ = 0;
    std::uint64_t fragmentationSize_ = 0;
    bool fatalError_ = false;
    bool waitingForServerClose_ = false;

    bool useNullMask_ = false;
    bool debug_ = false;
    WebSocketConfig config_;

    Timer connectTimer_;
    Timer handshakeTimer_;
    Timer closeTimer_{CLOSE_TIMEOUT_MS, 1};
    Timer connectedTimer_{CONNECTED_TIMEOUT_MS};
    std::optional<std::int64_t> lastMessageTime_;
    bool reconnectEnabled_ = true;
};

}  // namespace ulvar
