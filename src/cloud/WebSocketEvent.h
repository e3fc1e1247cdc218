#pragma once

#include "base/EventDispatcher.h"
#include "cloud/WebSocketFrame.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

namespace ulvar {

struct WebSocketState {
    static constexpr int CONNECTING = 0;
    static constexpr int OPEN = 1;
    static constexpr int CLOSED = 2;
    static constexpr int INIT = 3;
};

// One whole message: text (utf8Data) or bytes (binaryData).
struct WebSocketMessage {
    static inline const QString TYPE_UTF8 = QStringLiteral("utf8");
    static inline const QString TYPE_BINARY = QStringLiteral("binary");

    QString type;
    QString utf8Data;
    QByteArray binaryData;
};

// The connection's events. "ping" is cancelable: a listener that calls
// preventDefault() suppresses the pong.
class WebSocketEvent : public Event {
  public:
    static inline const QString OPEN = QStringLiteral("open");
    static inline const QString CLOSED = QStringLiteral("closed");
    static inline const QString MESSAGE = QStringLiteral("message");
    static inline const QString FRAME = QStringLiteral("frame");
    static inline const QString PING = QStringLiteral("ping");
    static inline const QString PONG = QStringLiteral("pong");

    explicit WebSocketEvent(const QString& type, bool cancelable = false)
        : Event(type), cancelable_(cancelable) {}

    bool cancelable() const { return cancelable_; }
    void preventDefault() {
        if (cancelable_) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }

    std::shared_ptr<const WebSocketMessage> message;
    std::shared_ptr<const WebSocketFrame> frame;

  private:
    bool cancelable_;
    bool defaultPrevented_ = false;
};

// An event with a text: a failed handshake, the client's own drop of the
// connection, and the transport's errors passed on.
class WebSocketErrorEvent : public Event {
  public:
    static inline const QString CONNECTION_FAIL = QStringLiteral("connectionFail");
    static inline const QString ABNORMAL_CLOSE = QStringLiteral("abnormalClose");
    // The TCP connection failed (refused, unreachable, not established in time) or broke.
    static inline const QString IO_ERROR = QStringLiteral("ioError");
    // The platform refused the connection: TLS negotiation or certificate verification failed.
    static inline const QString SECURITY_ERROR = QStringLiteral("securityError");

    WebSocketErrorEvent(const QString& type, QString text) : Event(type), text(std::move(text)) {}

    QString text;
};

// Thrown to a caller that misuses the client: an illegal subprotocol name, or
// sending during the opening handshake.
class WebSocketError : public std::runtime_error {
  public:
    explicit WebSocketError(const QString& message = {}, int id = 0)
        : std::runtime_error(message.toStdString()), id_(id) {}
    int errorID() const { return id_; }

  private:
    int id_;
};

}  // namespace ulvar
