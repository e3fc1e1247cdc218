#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace ulvar {

class InputBuffer;

// Where a WebSocket URI points: "ws" or "wss", host, port and request resource.
struct WebSocketUri {
    QString host;
    std::uint16_t port = 80;
    bool secure = false;
    // Escaped path ("/" when empty), then "?" and the query when there is one.
    QString resource;

    // Throws std::invalid_argument "Unsupported scheme: <scheme>" for a scheme
    // other than "ws" or "wss", and for a text that is no URI with a host.
    static WebSocketUri parse(const QString& uri);

    std::uint16_t defaultPort() const { return secure ? 443 : 80; }
    // The host as it goes into the Host line, with ":" and the port when the
    // port is not the scheme's default.
    QString hostHeader() const;
    // "ws://" or "wss://", the host (and port when not the default), the resource.
    QString text() const;
};

// Throws WebSocketError "Illegal character '<c>' in subprotocol." at the first
// character of `protocol` (already trimmed) that is not an RFC 2616 token character.
void checkSubprotocol(const QString& protocol);

// The value the server must echo in Sec-WebSocket-Accept for this key.
QString webSocketAcceptValue(const QString& base64Key);

// A fresh Sec-WebSocket-Key: 16 bytes from the system's cryptographic source,
// in Base64 (24 characters).
QString newWebSocketKey();

// The opening handshake request, every line ended by CR LF.
QByteArray webSocketRequest(const WebSocketUri& uri, const QString& base64Key,
                            const QString& origin, const std::optional<QStringList>& protocols,
                            const QString& greeting);

// Collects the server's response up to the end of its header block, one byte at
// a time, so that the bytes after it stay in the input for the frame reader.
class HandshakeResponseReader {
  public:
    static constexpr int MAX_HANDSHAKE_BYTES = 10240;

    enum class Result { NeedMore, Complete, TooLarge };

    Result read(InputBuffer& input);
    void reset();

    // The collected text, the final empty line included once Complete.
    const QByteArray& text() const { return text_; }
    int bytesReceived() const { return static_cast<int>(text_.size()); }

  private:
    QByteArray text_;
};

// What the response's header block says.
struct HandshakeCheck {
    bool accepted = false;
    // The connectionFail text when not accepted.
    QString failure;
    // From the status line, when it could be read.
    int statusCode = 0;
    QString statusReason;
    QStringList extensions;
    // The offered subprotocol that the server named.
    std::optional<QString> protocol;
    QString expectedAccept;
};

// Checks a complete header block (as HandshakeResponseReader collected it)
// against the key sent and the subprotocols offered.
HandshakeCheck checkHandshakeResponse(const QByteArray& headerBlock, const QString& base64Key,
                                      const std::optional<QStringList>& protocols);

}  // namespace ulvar
