#include "cloud/InputBuffer.h"
#include "cloud/WebSocketFrame.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ulvar;

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

QByteArray filled(qsizetype n, char c = 'x') {
    return QByteArray(n, c);
}

struct ReadCase {
    const char* name;
    QByteArray wire;
    bool fin;
    int opcode;
    std::uint64_t length;
};

// Server frames as they come off the wire, each followed by the first byte of a
// next frame that must stay unread.
std::vector<ReadCase> readCases() {
    return {
        {"one-byte text", bytes({0x81, 0x01, 'A'}), true, 1, 1},
        {"empty ping", bytes({0x89, 0x00}), true, 9, 0},
        {"125 bytes in the 7-bit field", bytes({0x02, 125}) + filled(125), false, 2, 125},
        {"16-bit length 126", bytes({0x81, 126, 0x00, 126}) + filled(126), true, 1, 126},
        {"16-bit length that fits 7 bits", bytes({0x81, 126, 0x00, 5}) + "hello", true, 1, 5},
        {"16-bit length 0", bytes({0x81, 126, 0x00, 0x00}), true, 1, 0},
        {"64-bit length 200", bytes({0x80, 127, 0, 0, 0, 0, 0, 0, 0, 200}) + filled(200), true, 0,
         200},
    };
}

TEST(WebSocketFrameRead, CompletesInTheCallThatBringsTheLastByteForEverySplit) {
    const WebSocketConfig config;
    for (const ReadCase& c : readCases()) {
        const QByteArray wire = c.wire + bytes({0x81});
        for (qsizetype cut = 0; cut <= c.wire.size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(cut));
            InputBuffer input;
            WebSocketFrame frame;
            input.append(wire.left(cut));
            const bool early = frame.addData(input, config);
            EXPECT_EQ(early, cut == c.wire.size());
            input.append(wire.mid(cut));
            if (!early) {
                ASSERT_TRUE(frame.addData(input, config));
            }
            EXPECT_EQ(frame.parseState(), WebSocketFrame::COMPLETE);
            EXPECT_FALSE(frame.protocolError || frame.frameTooLarge);
            EXPECT_EQ(frame.fin, c.fin);
            EXPECT_EQ(frame.opcode, c.opcode);
            EXPECT_EQ(frame.length(), c.length);
            EXPECT_EQ(frame.binaryPayload, c.wire.right(static_cast<qsizetype>(c.length)));
            // The next frame's byte is still there, and a complete frame reads no more.
            EXPECT_EQ(input.available(), 1);
            EXPECT_FALSE(frame.addData(input, config));
            EXPECT_EQ(input.available(), 1);
        }
    }
}

TEST(WebSocketFrameRead, ByteByByteNeedsEveryByteOfEachPart) {
    const WebSocketConfig config;
    for (const ReadCase& c : readCases()) {
        SCOPED_TRACE(c.name);
        InputBuffer input;
        WebSocketFrame frame;
        for (qsizetype i = 0; i < c.wire.size(); ++i) {
            input.append(c.wire.mid(i, 1));
            const bool done = frame.addData(input, config);
            ASSERT_EQ(done, i == c.wire.size() - 1) << "at byte " << i;
        }
        EXPECT_EQ(frame.length(), c.length);
    }
}

struct RefusalCase {
    const char* name;
    QByteArray wire;
    bool tooLarge;
    QString reason;
};

TEST(WebSocketFrameRead, RefusalsSetTheirFlagAndTextBeforeAnyPayload) {
    const WebSocketConfig config;  // 1048576 bytes per frame
    const std::vector<RefusalCase> cases = {
        {"masked text", bytes({0x81, 0x81, 1, 2, 3, 4, 'x'}), false,
         "Received an illegal masked frame from the server."},
        // The mask rule comes before the control-frame rules.
        {"masked ping of 200 bytes", bytes({0x89, 0xFE, 0x00, 200}), false,
         "Received an illegal masked frame from the server."},
        {"ping with a 16-bit length", bytes({0x89, 126, 0x00, 0x10}), false,
         "Illegal control frame larger than 125 bytes."},
        {"close with a 64-bit length", bytes({0x88, 127, 0, 0, 0, 0, 0, 0, 0, 2}), false,
         "Illegal control frame larger than 125 bytes."},
        {"pong without FIN", bytes({0x0A, 0x00}), false,
         "Received illegal fragmented control message."},
        {"64-bit length with the high word 1", bytes({0x82, 127, 0, 0, 0, 1, 0, 0, 0, 0}), true,
         "Unsupported 64-bit length frame received."},
        {"one byte over the frame limit", bytes({0x82, 127, 0, 0, 0, 0, 0, 0x10, 0x00, 0x01}), true,
         "Received frame size of 1048577exceeds maximum accepted frame size of 1048576"},
        {"low word of 2^31 is a large unsigned length",
         bytes({0x82, 127, 0, 0, 0, 0, 0x80, 0, 0, 0}), true,
         "Received frame size of 2147483648exceeds maximum accepted frame size of 1048576"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        InputBuffer input;
        input.append(c.wire + "rest");
        WebSocketFrame frame;
        ASSERT_TRUE(frame.addData(input, config));
        EXPECT_EQ(frame.frameTooLarge, c.tooLarge);
        EXPECT_EQ(frame.protocolError, !c.tooLarge);
        EXPECT_EQ(frame.dropReason, c.reason);
        // A refused frame reads nothing more, and says so again.
        const qsizetype left = input.available();
        EXPECT_TRUE(frame.addData(input, config));
        EXPECT_EQ(input.available(), left);
        EXPECT_TRUE(frame.protocolError || frame.frameTooLarge);
    }
}

TEST(WebSocketFrameRead, TheFrameLimitIsInclusive) {
    const WebSocketConfig config;
    InputBuffer input;
    input.append(bytes({0x82, 127, 0, 0, 0, 0, 0, 0x10, 0x00, 0x00}));
    WebSocketFrame frame;
    EXPECT_FALSE(frame.addData(input, config));  // waits for the payload, not refused
    EXPECT_EQ(frame.parseState(), WebSocketFrame::WAITING_FOR_PAYLOAD);
    input.append(filled(1048576));
    ASSERT_TRUE(frame.addData(input, config));
    EXPECT_FALSE(frame.frameTooLarge);
    EXPECT_EQ(frame.binaryPayload.size(), 1048576);
}

// The reserved bits and unknown opcodes are the connection's to refuse.
TEST(WebSocketFrameRead, ReservedBitsAndOpcodesPassThrough) {
    const WebSocketConfig config;
    InputBuffer input;
    input.append(bytes({0xFB, 0x00}));  // FIN, RSV1-3, opcode 11
    WebSocketFrame frame;
    ASSERT_TRUE(frame.addData(input, config));
    EXPECT_FALSE(frame.protocolError);
    EXPECT_TRUE(frame.rsv1 && frame.rsv2 && frame.rsv3);
    EXPECT_EQ(frame.opcode, 11);
}

// ---- writing ----

struct Written {
    int headerSize;
    QByteArray key;
    QByteArray payload;  // unmasked
    std::uint64_t length;
};

// The test's own decoder of a client frame.
Written decode(const QByteArray& out) {
    Written w{};
    const auto b = [&](int i) { return static_cast<unsigned char>(out[i]); };
    std::uint64_t n = b(1) & 0x7F;
    int at = 2;
    if (n == 126) {
        n = (b(2) << 8) | b(3);
        at = 4;
    } else if (n == 127) {
        n = 0;
        for (int i = 2; i < 10; ++i) n = (n << 8) | b(i);
        at = 10;
    }
    if (b(1) & 0x80) {
        w.key = out.mid(at, 4);
        at += 4;
    }
    w.headerSize = at;
    w.length = n;
    w.payload = out.mid(at);
    for (qsizetype i = 0; i < w.payload.size() && !w.key.isEmpty(); ++i)
        w.payload[i] = static_cast<char>(w.payload[i] ^ w.key[i % 4]);
    return w;
}

TEST(WebSocketFrameWrite, LengthFormsAndMaskAddTheirBytes) {
    struct Case {
        qsizetype size;
        int header;
    };
    for (const Case c : {Case{0, 2}, Case{125, 2}, Case{126, 4}, Case{65535, 4}, Case{65536, 10},
                         Case{70000, 10}}) {
        for (const bool masked : {false, true}) {
            SCOPED_TRACE(std::to_string(c.size) + (masked ? " masked" : " plain"));
            QByteArray payload(c.size, '\0');
            for (qsizetype i = 0; i < c.size; ++i) payload[i] = static_cast<char>(i * 7);
            WebSocketFrame frame;
            frame.fin = true;
            frame.opcode = WebSocketOpcode::BINARY_FRAME;
            frame.mask = masked;
            frame.binaryPayload = payload;
            QByteArray out;
            frame.send(out);
            EXPECT_EQ(static_cast<unsigned char>(out[0]), 0x82);
            EXPECT_EQ((static_cast<unsigned char>(out[1]) & 0x80) != 0, masked);
            const Written w = decode(out);
            EXPECT_EQ(w.headerSize, c.header + (masked ? 4 : 0));
            EXPECT_EQ(w.length, static_cast<std::uint64_t>(c.size));
            EXPECT_EQ(frame.length(), static_cast<std::uint64_t>(c.size));
            EXPECT_EQ(out.size(), w.headerSize + c.size);
            EXPECT_EQ(w.payload, payload);
        }
    }
}

TEST(WebSocketFrameWrite, MaskCoversWordsAndTheTailWithTheSameKey) {
    for (const qsizetype n : {1, 3, 4, 5, 7, 8, 13}) {
        SCOPED_TRACE(n);
        const QByteArray payload = QByteArray("abcdefghijklmnop").left(n);
        WebSocketFrame frame;
        frame.fin = true;
        frame.opcode = WebSocketOpcode::TEXT_FRAME;
        frame.mask = true;
        frame.binaryPayload = payload;
        QByteArray out;
        frame.send(out);
        const QByteArray key = out.mid(2, 4);
        for (qsizetype i = 0; i < n; ++i)
            EXPECT_EQ(static_cast<char>(out[6 + i] ^ key[i % 4]), payload[i]) << "byte " << i;
    }
}

TEST(WebSocketFrameWrite, EveryFrameDrawsItsOwnKeyUnlessTheNullMaskIsAsked) {
    QByteArray keys;
    for (int i = 0; i < 4; ++i) {
        WebSocketFrame frame;
        frame.fin = true;
        frame.opcode = WebSocketOpcode::TEXT_FRAME;
        frame.mask = true;
        frame.binaryPayload = "same";
        QByteArray out;
        frame.send(out);
        keys += out.mid(2, 4);
    }
    EXPECT_NE(keys.mid(0, 4), keys.mid(4, 4));
    EXPECT_NE(keys.mid(4, 4), keys.mid(8, 4));

    WebSocketFrame frame;
    frame.fin = true;
    frame.opcode = WebSocketOpcode::TEXT_FRAME;
    frame.mask = true;
    frame.useNullMask = true;
    frame.binaryPayload = "same";
    QByteArray out;
    frame.send(out);
    EXPECT_EQ(out, bytes({0x81, 0x84, 0, 0, 0, 0}) + "same");
}

TEST(WebSocketFrameWrite, CloseFramePutsTheStatusBeforeTheReason) {
    WebSocketFrame bare;
    bare.fin = true;
    bare.opcode = WebSocketOpcode::CONNECTION_CLOSE;
    bare.closeStatus = WebSocketCloseStatus::NORMAL;
    QByteArray out;
    bare.send(out);
    EXPECT_EQ(out, bytes({0x88, 0x02, 0x03, 0xE8}));

    WebSocketFrame reasoned;
    reasoned.fin = true;
    reasoned.opcode = WebSocketOpcode::CONNECTION_CLOSE;
    reasoned.closeStatus = WebSocketCloseStatus::MESSAGE_TOO_LARGE;
    reasoned.binaryPayload = "too big";
    out.clear();
    reasoned.send(out);
    EXPECT_EQ(out, bytes({0x88, 0x09, 0x03, 0xF1}) + "too big");
}

TEST(WebSocketFrameWrite, IllegalControlFramesThrowAndWriteNothing) {
    struct Case {
        int opcode;
        bool fin;
        qsizetype payload;
        const char* error;
    };
    for (const Case c : {Case{9, true, 126, "Illegal control frame longer than 125 bytes"},
                         // 2 status bytes + 124 reason bytes
                         Case{8, true, 124, "Illegal control frame longer than 125 bytes"},
                         Case{10, false, 1, "Control frames must not be fragmented."}}) {
        SCOPED_TRACE(c.opcode);
        WebSocketFrame frame;
        frame.fin = c.fin;
        frame.opcode = c.opcode;
        frame.mask = true;
        frame.binaryPayload = filled(c.payload);
        QByteArray out = "kept";
        try {
            frame.send(out);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        EXPECT_EQ(out, QByteArray("kept"));
    }
    // 125 bytes is still a legal ping.
    WebSocketFrame ping;
    ping.fin = true;
    ping.opcode = WebSocketOpcode::PING;
    ping.binaryPayload = filled(125);
    QByteArray out;
    EXPECT_NO_THROW(ping.send(out));
    EXPECT_EQ(out.size(), 127);
}

// What the writer makes unmasked, the reader takes back unchanged.
TEST(WebSocketFrameWrite, ReaderTakesBackWhatTheWriterMade) {
    const WebSocketConfig config;
    InputBuffer input;
    for (const qsizetype n : {0, 1, 125, 126, 65535, 65536}) {
        WebSocketFrame frame;
        frame.fin = n % 2 == 0;
        frame.rsv2 = true;
        frame.opcode = WebSocketOpcode::BINARY_FRAME;
        frame.binaryPayload = filled(n, 'q');
        QByteArray out;
        frame.send(out);
        input.append(out);
    }
    for (const qsizetype n : {0, 1, 125, 126, 65535, 65536}) {
        WebSocketFrame back;
        ASSERT_TRUE(back.addData(input, config));
        EXPECT_EQ(back.fin, n % 2 == 0);
        EXPECT_TRUE(back.rsv2);
        EXPECT_EQ(back.binaryPayload, filled(n, 'q'));
    }
    EXPECT_TRUE(input.empty());
}

}  // namespace
