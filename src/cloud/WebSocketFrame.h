#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ulvar {

class InputBuffer;

// The frame opcodes of RFC 6455. Opcodes above 7 are control frames; the values
// without a name here are refused by the connection like EXT_DATA and EXT_CONTROL.
struct WebSocketOpcode {
    static constexpr int CONTINUATION = 0;
    static constexpr int TEXT_FRAME = 1;
    static constexpr int BINARY_FRAME = 2;
    static constexpr int EXT_DATA = 3;
    static constexpr int CONNECTION_CLOSE = 8;
    static constexpr int PING = 9;
    static constexpr int PONG = 10;
    static constexpr int EXT_CONTROL = 11;

    static constexpr bool isControl(int opcode) { return opcode > 7; }
};

// The close status codes of RFC 6455. The client itself sends only NORMAL,
// PROTOCOL_ERROR and MESSAGE_TOO_LARGE.
struct WebSocketCloseStatus {
    static constexpr int NORMAL = 1000;
    static constexpr int GOING_AWAY = 1001;
    static constexpr int PROTOCOL_ERROR = 1002;
    static constexpr int UNPROCESSABLE_INPUT = 1003;
    static constexpr int UNDEFINED = 1004;
    static constexpr int NO_CODE = 1005;
    static constexpr int NO_CLOSE = 1006;
    static constexpr int BAD_PAYLOAD = 1007;
    static constexpr int POLICY_VIOLATION = 1008;
    static constexpr int MESSAGE_TOO_LARGE = 1009;
    static constexpr int REQUIRED_EXTENSION = 1010;
    static constexpr int SERVER_ERROR = 1011;
    static constexpr int FAILED_TLS_HANDSHAKE = 1015;
};

// The limits and switches of one connection.
struct WebSocketConfig {
    std::uint32_t maxReceivedFrameSize = 1048576;
    std::uint32_t maxMessageSize = 8388608;
    bool fragmentOutgoingMessages = true;
    std::uint32_t fragmentationThreshold = 16384;
    bool assembleFragments = true;
    // Kept for completeness; the close wait always lasts WebSocket::CLOSE_TIMEOUT_MS.
    std::uint32_t closeTimeout = 5000;
};

// One WebSocket frame (RFC 6455 section 5.2). A reader object is fed the
// connection's bytes until the frame is complete or refused; a writer object is
// filled in and written in the client's form. The object knows the rules of a
// single frame only: messages, fragment sequences, reserved bits and the
// connection's state are the connection's business.
class WebSocketFrame {
  public:
    static constexpr int NEW_FRAME = 0;
    static constexpr int WAITING_FOR_16_BIT_LENGTH = 1;
    static constexpr int WAITING_FOR_64_BIT_LENGTH = 2;
    static constexpr int WAITING_FOR_PAYLOAD = 3;
    static constexpr int COMPLETE = 4;

    static constexpr int MAX_CONTROL_PAYLOAD = 125;

    bool fin = false;
    bool rsv1 = false;
    bool rsv2 = false;
    bool rsv3 = false;
    int opcode = 0;
    bool mask = false;
    bool useNullMask = false;
    QByteArray binaryPayload;
    // Writing a close frame: the status put ahead of the reason in binaryPayload.
    int closeStatus = WebSocketCloseStatus::NORMAL;

    bool protocolError = false;
    bool frameTooLarge = false;
    QString dropReason;

    std::uint64_t length() const { return length_; }
    int parseState() const { return parseState_; }

    // Reads from `input` exactly the bytes the current parse state needs. True
    // when the frame is complete or refused (protocolError or frameTooLarge set,
    // dropReason filled); false when more bytes are needed, the state being kept
    // for the next call. Never throws. A refused frame reads nothing more.
    bool addData(InputBuffer& input, const WebSocketConfig& config);

    // Appends the whole frame (header, mask key, payload) to `output`. Throws
    // std::invalid_argument, before writing anything, for a control frame that is
    // longer than 125 bytes or not final.
    void send(QByteArray& output);

    // XORs `bytes` in place with the four-byte key, byte i with key[i % 4].
    static void applyMask(char* bytes, qsizetype size, const unsigned char key[4]);

  private:
    bool refuse(bool tooLarge, const QString& reason);

    std::uint64_t length_ = 0;
    int parseState_ = NEW_FRAME;
};

}  // namespace ulvar
