/*
 * Turns incoming bytes into one WebSocket frame and one frame into outgoing bytes. Reading is a
 * resumable state machine: two header bytes give the flags and a short length, a longer length
 * field follows when announced, and the payload is taken in one piece once it has fully arrived.
 * Between calls the input buffer keeps the unread bytes and the object keeps the state reached.
 * Writing checks control frames first, then chooses the masking key and appends header, key and
 * payload.
 */
#include "cloud/WebSocketFrame.h"

#include "cloud/InputBuffer.h"

#include <QRandomGenerator>

#include <cstring>
#include <stdexcept>

namespace ulvar {

namespace {

// The cast to unsigned char matters: a byte of 0xC8 in a signed char would sign-extend and fill
// the higher bits with ones. Bytes 01 2C give 1 * 256 + 44 = 300.
std::uint64_t bigEndian(const char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// Highest byte first: 1000 with count 2 appends 03 E8. Bits that do not fit in count bytes are
// dropped, so the caller must pick a count that holds the value.
void appendBigEndian(QByteArray& out, std::uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// The constant true lets addData refuse and report "finished" in one statement; the two flags tell
// a refusal from a complete frame.
bool WebSocketFrame::refuse(bool tooLarge, const QString& reason) {
    (tooLarge ? frameTooLarge : protocolError) = true;
    dropReason = reason;
    return true;
}

bool WebSocketFrame::addData(InputBuffer& input, const WebSocketConfig& config) {
    // A refusal leaves parseState_ where it was, so it is these flags that stop a later call from
    // parsing on.
    if (protocolError || frameTooLarge) return true;
    for (;;) {
        switch (parseState_) {
            case NEW_FRAME: {
                // Both header bytes are taken together or not at all; a lone first byte stays in
                // the input for the next call.
                if (input.available() < 2) return false;
                const auto b0 = static_cast<unsigned char>(input.readByte());
                const auto b1 = static_cast<unsigned char>(input.readByte());
                fin = b0 & 0x80;
                rsv1 = b0 & 0x40;
                rsv2 = b0 & 0x20;
                rsv3 = b0 & 0x10;
                opcode = b0 & 0x0F;
                mask = b1 & 0x80;
                const int length7 = b1 & 0x7F;
                // A server's frames are never masked; this rule comes before the
                // control-frame rules.
                if (mask)
                    return refuse(
                        false, QStringLiteral("Received an illegal masked frame from the server."));
                if (WebSocketOpcode::isControl(opcode) && length7 >= 126)
                    return refuse(false,
                                  QStringLiteral("Illegal control frame larger than 125 bytes."));
                if (WebSocketOpcode::isControl(opcode) && !fin)
                    return refuse(false,
                                  QStringLiteral("Received illegal fragmented control message."));
                // Values up to 125 are the length itself, while 126 and 127 announce a length
                // field of 2 or 8 bytes. A 300-byte payload arrives as 126, then 01 2C.
                if (length7 == 126) {
                    parseState_ = WAITING_FOR_16_BIT_LENGTH;
                } else if (length7 == 127) {
                    parseState_ = WAITING_FOR_64_BIT_LENGTH;
                } else {
                    length_ = static_cast<std::uint64_t>(length7);
                    parseState_ = WAITING_FOR_PAYLOAD;
                }
                break;
            }
            case WAITING_FOR_16_BIT_LENGTH:
                if (input.available() < 2) return false;
                length_ = bigEndian(input.peek(), 2);
                input.skip(2);
                parseState_ = WAITING_FOR_PAYLOAD;
                break;
            case WAITING_FOR_64_BIT_LENGTH: {
                if (input.available() < 8) return false;
                const std::uint64_t high = bigEndian(input.peek(), 4);
                const std::uint64_t low = bigEndian(input.peek() + 4, 4);
                input.skip(8);
                // The configured limit is a 32-bit number, so a length with a bit set in the high
                // half would exceed it anyway. Past this test the low half is the whole length.
                if (high != 0)
                    return refuse(true,
                                  QStringLiteral("Unsupported 64-bit length frame received."));
                length_ = low;
                parseState_ = WAITING_FOR_PAYLOAD;
                break;
            }
            case WAITING_FOR_PAYLOAD:
                // The limit is tested before a single payload byte is waited for.
                if (length_ > config.maxReceivedFrameSize)
                    return refuse(true, QStringLiteral("Received frame size of %1exceeds maximum "
                                                       "accepted frame size of %2")
                                            .arg(length_)
                                            .arg(config.maxReceivedFrameSize));
                // Nothing is consumed until the whole payload is there. With length 0 the test is
                // false at once, so an empty frame completes in the same call as its header.
                if (input.available() < static_cast<qsizetype>(length_)) return false;
                binaryPayload = input.read(static_cast<qsizetype>(length_));
                parseState_ = COMPLETE;
                return true;
            default:
                return false;
        }
    }
}

void WebSocketFrame::applyMask(char* bytes, qsizetype size, const unsigned char key[4]) {
    // Whole 32-bit words against the whole key, then the last one to three bytes.
    std::uint32_t keyWord;
    // Key and data are loaded in the same byte order, so the XOR gives the same bytes on
    // little-endian and big-endian machines. Going through memcpy also allows an unaligned start.
    std::memcpy(&keyWord, key, 4);
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        std::uint32_t word;
        std::memcpy(&word, bytes + i, 4);
        word ^= keyWord;
        std::memcpy(bytes + i, &word, 4);
    }
    // Here i is a multiple of 4, so the key starts again at key[0]. Of 7 bytes, one word covers
    // bytes 0 to 3 and key[0] to key[2] cover bytes 4 to 6.
    for (int k = 0; i < size; ++i, ++k) bytes[i] = static_cast<char>(bytes[i] ^ key[k]);
}

void WebSocketFrame::send(QByteArray& output) {
    QByteArray payload;
    // The two status bytes count toward the control-frame limit, which leaves 123 bytes for the
    // reason.
    if (opcode == WebSocketOpcode::CONNECTION_CLOSE) {
        appendBigEndian(payload, static_cast<std::uint16_t>(closeStatus), 2);
        payload.append(binaryPayload);
    } else {
        payload = binaryPayload;
    }
    if (WebSocketOpcode::isControl(opcode)) {
        if (payload.size() > MAX_CONTROL_PAYLOAD)
            throw std::invalid_argument("Illegal control frame longer than 125 bytes");
        if (!fin) throw std::invalid_argument("Control frames must not be fragmented.");
    }
    length_ = static_cast<std::uint64_t>(payload.size());

    unsigned char key[4] = {0, 0, 0, 0};
    if (mask && !useNullMask) {
        // The masking key must not be predictable to anyone on the path (RFC 6455
        // section 10.3), so it comes from the system's cryptographic source.
        const quint32 k = QRandomGenerator::system()->generate();
        for (int i = 0; i < 4; ++i) key[i] = static_cast<unsigned char>(k >> (24 - 8 * i));
    }

    // 14 is the longest possible header: 2 fixed bytes, 8 of extended length and 4 of key.
    output.reserve(output.size() + 14 + payload.size());
    output.append(static_cast<char>((fin ? 0x80 : 0) | (rsv1 ? 0x40 : 0) | (rsv2 ? 0x20 : 0) |
                                    (rsv3 ? 0x10 : 0) | (opcode & 0x0F)));
    const char maskBit = mask ? static_cast<char>(0x80) : 0;
    // The shortest form that fits is used: 125 goes into the second byte, 126 to 65535 take two
    // more bytes, and 65536 upward takes eight.
    if (length_ <= 125) {
        output.append(static_cast<char>(maskBit | static_cast<char>(length_)));
    } else if (length_ <= 0xFFFF) {
        output.append(static_cast<char>(maskBit | 126));
        appendBigEndian(output, length_, 2);
    } else {
        output.append(static_cast<char>(maskBit | 127));
        appendBigEndian(output, length_, 8);
    }
    // With useNullMask the mask bit and four zero key bytes are still written; XOR with zero
    // changes nothing, so that pass is skipped.
    if (mask) {
        output.append(reinterpret_cast<const char*>(key), 4);
        // Masking works on the copy inside output, so binaryPayload keeps its plain bytes. An
        // offset is kept because the append may reallocate the buffer and invalidate a pointer
        // taken earlier.
        const qsizetype start = output.size();
        output.append(payload);
        if (!useNullMask) applyMask(output.data() + start, payload.size(), key);
    } else {
        output.append(payload);
    }
}

}  // namespace ulvar
