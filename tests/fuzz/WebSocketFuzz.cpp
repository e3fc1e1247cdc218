// Feeds arbitrary bytes to the cloud client's parsers as a connection would: the
// handshake-response reader and checker first (in chunks whose sizes come from
// the input itself), then whatever follows the header block to the frame
// reader; and the whole input to the frame reader on its own. Every frame read
// whole is written back unmasked and must read back the same.

#include "cloud/InputBuffer.h"
#include "cloud/WebSocketFrame.h"
#include "cloud/WebSocketHandshake.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>

using namespace ulvar;

namespace {

const QString KEY = QStringLiteral("dGhlIHNhbXBsZSBub25jZQ==");

void checkRoundTrip(const WebSocketFrame& read) {
    WebSocketFrame out;
    out.fin = read.fin;
    out.rsv1 = read.rsv1;
    out.rsv2 = read.rsv2;
    out.rsv3 = read.rsv3;
    out.opcode = read.opcode;
    out.binaryPayload = read.binaryPayload;
    if (read.opcode == WebSocketOpcode::CONNECTION_CLOSE) {
        // The writer puts the status ahead of the reason.
        if (read.binaryPayload.size() < 2) return;
        out.closeStatus = (static_cast<unsigned char>(read.binaryPayload[0]) << 8) |
                          static_cast<unsigned char>(read.binaryPayload[1]);
        out.binaryPayload = read.binaryPayload.mid(2);
    }
    QByteArray bytes;
    out.send(bytes);  // a frame that was read never breaks the writer's rules
    InputBuffer again;
    again.append(bytes);
    WebSocketFrame back;
    const WebSocketConfig config;
    if (!back.addData(again, config) || back.protocolError || back.frameTooLarge ||
        back.fin != read.fin || back.opcode != read.opcode ||
        back.binaryPayload != read.binaryPayload || !again.empty())
        __builtin_trap();
}

// Reads frames until the input runs dry or a frame is refused.
void readFrames(InputBuffer& input, const WebSocketConfig& config) {
    for (;;) {
        WebSocketFrame frame;
        if (!frame.addData(input, config)) return;
        if (frame.protocolError || frame.frameTooLarge) {
            if (frame.dropReason.isEmpty()) __builtin_trap();
            return;
        }
        if (frame.length() != static_cast<std::uint64_t>(frame.binaryPayload.size()))
            __builtin_trap();
        checkRoundTrip(frame);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    WebSocketConfig config;
    // A small frame limit too, so that the limit paths are reached with short inputs.
    config.maxReceivedFrameSize = size > 0 && (data[0] & 1) ? 64 : 1048576;

    // As a connection: the response, then frames from the same bytes.
    {
        InputBuffer buffer;
        HandshakeResponseReader reader;
        qsizetype pos = 0;
        unsigned step = size ? data[size - 1] : 1;
        HandshakeResponseReader::Result result = HandshakeResponseReader::Result::NeedMore;
        while (pos < input.size() && result == HandshakeResponseReader::Result::NeedMore) {
            const qsizetype n = 1 + step % 61;
            buffer.append(input.mid(pos, n));
            pos += n;
            result = reader.read(buffer);
            step = step * 33 + static_cast<unsigned>(n);
        }
        if (reader.bytesReceived() > HandshakeResponseReader::MAX_HANDSHAKE_BYTES + 1)
            __builtin_trap();
        if (result == HandshakeResponseReader::Result::Complete) {
            const std::optional<QStringList> protocols =
                QStringList{QStringLiteral("permessage-deflate"), QStringLiteral("chat")};
            const HandshakeCheck check = checkHandshakeResponse(reader.text(), KEY, protocols);
            if (check.accepted == !check.failure.isEmpty()) __builtin_trap();
            if (check.accepted) {
                buffer.append(input.mid(pos));
                readFrames(buffer, config);
            }
        }
    }

    // The frame reader on its own, fed in pieces.
    {
        InputBuffer buffer;
        for (qsizetype pos = 0; pos < input.size(); pos += 7) {
            buffer.append(input.mid(pos, 7));
            readFrames(buffer, config);
        }
    }

    // The URI and subprotocol checks on the first line.
    const QString line = QString::fromUtf8(input.left(input.indexOf('\n')));
    try {
        const WebSocketUri uri = WebSocketUri::parse(line);
        if (uri.resource.isEmpty() || uri.host.isEmpty()) __builtin_trap();
        (void)uri.text();
    } catch (const std::exception&) {
    }
    try {
        checkSubprotocol(line.trimmed());
    } catch (const std::exception&) {
    }
    return 0;
}
