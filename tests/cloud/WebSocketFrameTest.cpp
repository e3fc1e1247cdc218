/*
 * Runs the frame reader and the frame writer over plain byte buffers, with no connection behind
 * them. Reading tests append wire bytes to an InputBuffer and call addData on one frame until it
 * returns true, then check the parsed fields and how many bytes the buffer still holds. Writing
 * tests fill in a frame's fields, let send append it to a byte array, and check the bytes directly
 * or through the decoder of the test support code. The last test joins the two halves by feeding
 * written frames to the reader.
 */
#include "CloudTestSupport.h"
#include "cloud/InputBuffer.h"
#include "cloud/WebSocketFrame.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ulvar;

namespace {

// The list takes ints so that values above 127, such as 0x81, can stand in braces beside character
// literals. The cast keeps the low eight bits.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

QByteArray filled(qsizetype n, char c = 'x') {
    return QByteArray(n, c);
}

// The wire field holds exactly one whole frame, with the payload as its last bytes. The first byte
// gives both fin and opcode: 0x89 is 0x80 for FIN plus 9, and 0x02 is opcode 2 without FIN.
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
    // Lengths need not use their shortest form. The bytes 126, 0x00, 5 state a length of 5 in the
    // 16-bit field and must be read as 5, just as the 64-bit field may hold 200.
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
        // The cut runs from 0 to the full frame size, both included, so the first part can be
        // empty or the whole frame. For the three-byte text frame the cuts are 0, 1, 2 and 3.
        for (qsizetype cut = 0; cut <= c.wire.size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(cut));
            InputBuffer input;
            WebSocketFrame frame;
            input.append(wire.left(cut));
            const bool early = frame.addData(input, config);
            EXPECT_EQ(early, cut == c.wire.size());
            input.append(wire.mid(cut));
            // A frame that is already complete answers false to a further call, so the second call
            // is made only when the first one did not finish the frame.
            if (!early) {
                ASSERT_TRUE(frame.addData(input, config));
            }
            EXPECT_EQ(frame.parseState(), WebSocketFrame::COMPLETE);
            EXPECT_FALSE(frame.protocolError || frame.frameTooLarge);
            EXPECT_EQ(frame.fin, c.fin);
            EXPECT_EQ(frame.opcode, c.opcode);
            EXPECT_EQ(frame.length(), c.length);
            // Taking the payload from the right end of the wire bytes saves stating the header
            // size in the table. A length of 0 compares with an empty array.
            EXPECT_EQ(frame.binaryPayload, c.wire.right(static_cast<qsizetype>(c.length)));
            // The next frame's byte is still there, and a complete frame reads no more.
            EXPECT_EQ(input.available(), 1);
            EXPECT_FALSE(frame.addData(input, config));
            EXPECT_EQ(input.available(), 1);
        }
    }
}

// One frame object must keep its place over many calls that bring a single byte. The 64-bit case
// has 2 + 8 + 200 = 210 bytes, so 209 calls must return false and the last one true.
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

// The tooLarge field picks which of the two flags must be set; the other must stay clear. The
// reason is compared as exact text.
struct RefusalCase {
    const char* name;
    QByteArray wire;
    bool tooLarge;
    QString reason;
};

// addData returns true for a refused frame as well as for a complete one, so a caller has to look
// at the two flags before it uses the payload.
TEST(WebSocketFrameRead, RefusalsSetTheirFlagAndTextBeforeAnyPayload) {
    const WebSocketConfig config;  // 1048576 bytes per frame
    // In the masked ping, 0xFE is the mask bit 0x80 plus 126, so that header breaks the mask rule
    // and the control size rule at once. The bytes 0x10, 0x00, 0x01 make 1048577, one above the
    // limit. A high word of 1 means 2^32 bytes.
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
        // The extra text gives the reader something to take by mistake, so the unchanged count
        // after the second call proves that it stopped.
        input.append(c.wire + "rest");
        WebSocketFrame frame;
        ASSERT_TRUE(frame.addData(input, config));
        EXPECT_EQ(frame.frameTooLarge, c.tooLarge);
        EXPECT_EQ(frame.protocolError, !c.tooLarge);
        EXPECT_EQ(frame.dropReason, c.reason);
        // A refused frame reads nothing more, and says so again.
        const qsizetype left = input.available();
        // This differs from a complete frame, which answers false when it is called again.
        EXPECT_TRUE(frame.addData(input, config));
        EXPECT_EQ(input.available(), left);
        EXPECT_TRUE(frame.protocolError || frame.frameTooLarge);
    }
}

TEST(WebSocketFrameRead, TheFrameLimitIsInclusive) {
    const WebSocketConfig config;
    InputBuffer input;
    // The bytes 0x10, 0x00, 0x00 make 1048576, exactly the limit. Sending the header alone first
    // shows that the length is accepted before any payload arrives.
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
    // The frame is final and empty, so it breaks neither the fragment rule nor the size rule for
    // control frames, and no other refusal can hide the result.
    input.append(bytes({0xFB, 0x00}));  // FIN, RSV1-3, opcode 11
    WebSocketFrame frame;
    ASSERT_TRUE(frame.addData(input, config));
    EXPECT_FALSE(frame.protocolError);
    EXPECT_TRUE(frame.rsv1 && frame.rsv2 && frame.rsv3);
    EXPECT_EQ(frame.opcode, 11);
}

// ---- writing ----

using ulvar::test::decodeFrames;
using ulvar::test::PeerFrame;

// The reserved bits, the close status and useNullMask keep their defaults here. A test that needs
// them sets them on the returned frame.
WebSocketFrame outgoing(int opcode, const QByteArray& payload, bool masked, bool fin = true) {
    WebSocketFrame frame;
    frame.fin = fin;
    frame.opcode = opcode;
    frame.mask = masked;
    frame.binaryPayload = payload;
    return frame;
}

// The frame is taken by value, so whatever send changes stays in the copy. A test that reads the
// frame after sending must call send on its own object.
QByteArray written(WebSocketFrame frame) {
    QByteArray out;
    frame.send(out);
    return out;
}

// The test peer's own decoder reads the one frame written.
PeerFrame decodeOne(const QByteArray& out) {
    const std::vector<PeerFrame> frames = decodeFrames(out);
    EXPECT_EQ(frames.size(), 1u);
    // The fallback avoids calling front on an empty vector. The ASSERT macros cannot be used here,
    // as they need a function that returns void.
    return frames.empty() ? PeerFrame{} : frames.front();
}

TEST(WebSocketFrameWrite, LengthFormsAndMaskAddTheirBytes) {
    struct Case {
        qsizetype size;
        int header;
    };
    // The sizes sit on both sides of each change of length form: up to 125 in the second byte, up
    // to 65535 in two more bytes, and above that in eight more. A masked payload of 65536 bytes
    // therefore has a header of 10 + 4 = 14 bytes.
    for (const Case c : {Case{0, 2}, Case{125, 2}, Case{126, 4}, Case{65535, 4}, Case{65536, 10},
                         Case{70000, 10}}) {
        for (const bool masked : {false, true}) {
            SCOPED_TRACE(std::to_string(c.size) + (masked ? " masked" : " plain"));
            QByteArray payload(c.size, '\0');
            // Since 7 is odd, the pattern repeats only after 256 bytes, so a payload that is
            // shifted or has swapped bytes does not compare equal.
            for (qsizetype i = 0; i < c.size; ++i) payload[i] = static_cast<char>(i * 7);
            WebSocketFrame frame = outgoing(WebSocketOpcode::BINARY_FRAME, payload, masked);
            QByteArray out;
            frame.send(out);
            EXPECT_EQ(static_cast<unsigned char>(out[0]), 0x82);
            const PeerFrame back = decodeOne(out);
            EXPECT_EQ(back.masked, masked);
            EXPECT_EQ(back.headerSize, c.header + (masked ? 4 : 0));
            EXPECT_EQ(frame.length(), static_cast<std::uint64_t>(c.size));
            EXPECT_EQ(out.size(), back.headerSize + c.size);
            EXPECT_EQ(back.payload, payload);
        }
    }
}

TEST(WebSocketFrameWrite, MaskCoversWordsAndTheTailWithTheSameKey) {
    // The sizes cover less than one four-byte word, whole words, and words with a tail. 13 is
    // three words and one byte.
    for (const qsizetype n : {1, 3, 4, 5, 7, 8, 13}) {
        SCOPED_TRACE(n);
        const QByteArray payload = QByteArray("abcdefghijklmnop").left(n);
        const QByteArray out = written(outgoing(WebSocketOpcode::TEXT_FRAME, payload, true));
        // These payloads are short enough for a two-byte header, so the key is at 2 to 5 and the
        // masked payload starts at 6. Byte 4 of the payload uses the first key byte again, and a
        // second XOR with the same key restores the text.
        const QByteArray key = out.mid(2, 4);
        for (qsizetype i = 0; i < n; ++i)
            EXPECT_EQ(static_cast<char>(out[6 + i] ^ key[i % 4]), payload[i]) << "byte " << i;
    }
}

TEST(WebSocketFrameWrite, EveryFrameDrawsItsOwnKeyUnlessTheNullMaskIsAsked) {
    QByteArray keys;
    for (int i = 0; i < 4; ++i)
        keys += written(outgoing(WebSocketOpcode::TEXT_FRAME, "same", true)).mid(2, 4);
    EXPECT_NE(keys.mid(0, 4), keys.mid(4, 4));
    EXPECT_NE(keys.mid(4, 4), keys.mid(8, 4));

    WebSocketFrame frame = outgoing(WebSocketOpcode::TEXT_FRAME, "same", true);
    // The frame still counts as masked: 0x84 is the mask bit plus length 4, and four zero key
    // bytes are written. XOR with zero leaves the text as it was.
    frame.useNullMask = true;
    EXPECT_EQ(written(frame), bytes({0x81, 0x84, 0, 0, 0, 0}) + "same");
}

TEST(WebSocketFrameWrite, CloseFramePutsTheStatusBeforeTheReason) {
    WebSocketFrame bare = outgoing(WebSocketOpcode::CONNECTION_CLOSE, {}, false);
    bare.closeStatus = WebSocketCloseStatus::NORMAL;
    // The status goes out high byte first: 0x03E8 is 1000. It counts towards the payload length,
    // so a close frame without a reason has length 2.
    EXPECT_EQ(written(bare), bytes({0x88, 0x02, 0x03, 0xE8}));

    WebSocketFrame reasoned = outgoing(WebSocketOpcode::CONNECTION_CLOSE, "too big", false);
    reasoned.closeStatus = WebSocketCloseStatus::MESSAGE_TOO_LARGE;
    // 0x03F1 is 1009, and the length 9 is 2 status bytes plus the 7 bytes of the reason.
    EXPECT_EQ(written(reasoned), bytes({0x88, 0x09, 0x03, 0xF1}) + "too big");
}

TEST(WebSocketFrameWrite, IllegalControlFramesThrowAndWriteNothing) {
    struct Case {
        int opcode;
        bool fin;
        qsizetype payload;
        const char* error;
    };
    // The ping is one byte over the limit. The pong has a single payload byte, so that only its
    // missing FIN can be the cause.
    for (const Case c : {Case{9, true, 126, "Illegal control frame longer than 125 bytes"},
                         // 2 status bytes + 124 reason bytes
                         Case{8, true, 124, "Illegal control frame longer than 125 bytes"},
                         Case{10, false, 1, "Control frames must not be fragmented."}}) {
        SCOPED_TRACE(c.opcode);
        WebSocketFrame frame = outgoing(c.opcode, filled(c.payload), true, c.fin);
        // The text already in the buffer shows that the checks run before the first byte is
        // appended. Frames queued earlier in the same buffer would otherwise be followed by half a
        // header.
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
    EXPECT_EQ(written(outgoing(WebSocketOpcode::PING, filled(125), false)).size(), 127);
}

// What the writer makes unmasked, the reader takes back unchanged.
TEST(WebSocketFrameWrite, ReaderTakesBackWhatTheWriterMade) {
    const WebSocketConfig config;
    InputBuffer input;
    // Six frames lie back to back in one buffer, so the reader must stop exactly at each end. FIN
    // is set for the even sizes and clear for 1, 125 and 65535. The reading loop below must keep
    // the same sizes in the same order.
    for (const qsizetype n : {0, 1, 125, 126, 65535, 65536}) {
        // The frames are unmasked because the reader refuses a masked one.
        WebSocketFrame frame =
            outgoing(WebSocketOpcode::BINARY_FRAME, filled(n, 'q'), false, n % 2 == 0);
        frame.rsv2 = true;
        input.append(written(frame));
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
