#include "nmea/NmeaPacketer.h"

#include "base/RefusalLog.h"

#include <cstdint>
#include <cstring>

namespace ulvar {

namespace {

struct Buffers {
    std::string stream;  // the unfinished last line between reads
    std::string joined;  // the buffered line joined with the start of this read
    std::string noCr;    // a line with "\r" inside, copied without it
    // The over-long start of a line was dropped: the rest of that line, up to
    // the next line end, is dropped too, wherever the reads split it.
    bool skippingToLineEnd = false;
};

Buffers& buffers() {
    static Buffers b;
    return b;
}

// A flood of bad lines must not become a flood of log lines.
RefusalLog& refusals() {
    static RefusalLog log(QStringLiteral("NMEA lines"));
    return log;
}

// The line without any "\r". Only a line with one inside needs a copy.
std::string_view withoutCr(std::string_view piece, std::string& scratch) {
    while (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    while (!piece.empty() && piece.front() == '\r') piece.remove_prefix(1);
    if (piece.find('\r') == std::string_view::npos) return piece;
    scratch.clear();
    for (char c : piece)
        if (c != '\r') scratch.push_back(c);
    return scratch;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool endsWithChecksum(std::string_view line) {
    const std::size_t n = line.size();
    return n >= 3 && line[n - 3] == NmeaPacketer::CHECKSUM_MARK && hexValue(line[n - 2]) >= 0 &&
           hexValue(line[n - 1]) >= 0;
}

bool isStart(char c) {
    return c == NmeaPacketer::START_CHAR || c == NmeaPacketer::AIS_START_CHAR;
}

// Printable ASCII only: a sentence never holds NUL, other control bytes or
// anything above 0x7E. Eight bytes at a time: the word has a byte below 0x20
// or above 0x7E exactly when one of these sets a high bit (every sentence
// passes here, so the plain loop's cost would show on the data road).
bool isPrintable(std::string_view line) {
    constexpr std::uint64_t ONES = 0x0101010101010101ULL;
    constexpr std::uint64_t HIGH = 0x8080808080808080ULL;
    const char* p = line.data();
    std::size_t n = line.size();
    std::uint64_t bad = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        bad |= ((w - ONES * 0x20) & ~w) | ((w + ONES * (127 - 0x7E)) | w);
    }
    if (bad & HIGH) return false;
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) < 0x20 || static_cast<unsigned char>(*p) > 0x7E)
            return false;
    return true;
}

// Where the tag block of a line that starts with one ends: the position of its
// closing mark, npos while it is not closed.
std::size_t tagBlockEnd(std::string_view line) {
    return line.find(NmeaPacketer::TAG_BLOCK_MARK, 1);
}

// A last piece is finished once its sentence ends in "*" and two hex digits; in
// a tagged line that is the part after the closing mark, since the tag block
// ends in a checksum of its own.
bool looksFinished(std::string_view line) {
    if (line.front() == NmeaPacketer::TAG_BLOCK_MARK) {
        const std::size_t end = tagBlockEnd(line);
        if (end == std::string_view::npos) return false;
        line.remove_prefix(end + 1);
    }
    return endsWithChecksum(line);
}

std::size_t longestLine(std::string_view line) {
    std::size_t n = NmeaPacketer::MAX_NMEA_MESSAGE_LEN;
    if (line.front() == NmeaPacketer::TAG_BLOCK_MARK) n += NmeaPacketer::MAX_TAG_BLOCK_LEN;
    return n;
}

// Judges one complete line (no "\r" left) by the framing rules; a line that
// fails any of them is logged through the refusal log with the text of every
// rule it fails, the checksum rule stays silent. An accepted line goes out
// without its start character. A tag block in front is checked and cut off
// first; the rules then judge the sentence after it, and the log shows the
// whole line.
template <class EmitFn>
void judge(std::string_view whole, EmitFn&& out) {
    if (whole.empty()) return;
    std::string_view line = whole;
    if (line.front() == NmeaPacketer::TAG_BLOCK_MARK) {
        const std::size_t end = tagBlockEnd(line);
        if (end == std::string_view::npos || !endsWithChecksum(line.substr(0, end))) {
            refusals().refuse("broken message: ", whole);
            return;
        }
        if (end + 1 > static_cast<std::size_t>(NmeaPacketer::MAX_TAG_BLOCK_LEN)) {
            refusals().refuse("too long message: ", whole);
            return;
        }
        // The tag block's own checksum covers what stands between "\" and "*".
        if (!NmeaPacketer::checksumMatches(line.substr(0, end))) return;
        line.remove_prefix(end + 1);
        if (line.empty()) {
            refusals().refuse("broken message: ", whole);
            return;
        }
    }
    const bool started = isStart(line.front());
    const bool tooLong = line.size() > static_cast<std::size_t>(NmeaPacketer::MAX_NMEA_MESSAGE_LEN);
    const bool multiple = !started || line.find(line.front(), 1) != std::string_view::npos;
    const bool printable = isPrintable(whole);
    if (!started || tooLong || multiple || !printable) {
        refusals().refuse(
            {started ? nullptr : "broken message: ", tooLong ? "too long message: " : nullptr,
             multiple ? "multiple message: " : nullptr,
             printable ? nullptr : "non-printable message: "},
            whole);
        return;
    }
    if (NmeaPacketer::checksumMatches(line)) out(line.substr(1));
}

}  // namespace

bool NmeaPacketer::checksumMatches(std::string_view line) {
    const std::size_t n = line.size();
    if (n < 4 || line[n - 3] != CHECKSUM_MARK) return false;
    const int hi = hexValue(line[n - 2]);
    const int lo = hexValue(line[n - 1]);
    if (hi < 0 || lo < 0) return false;
    unsigned char sum = 0;
    for (std::size_t i = 1; i < n - 3; ++i) sum ^= static_cast<unsigned char>(line[i]);
    return sum == (hi << 4 | lo);
}

void NmeaPacketer::reset() {
    buffers().stream.clear();
    buffers().skippingToLineEnd = false;
    refusals().closePeriod();
}

const std::string& NmeaPacketer::streamBuffer() {
    return buffers().stream;
}

void NmeaPacketer::readImpl(std::string_view chunk, Emit emitFn, void* ctx) {
    Buffers& b = buffers();
    auto out = [&](std::string_view s) { emitFn(ctx, s); };

    // The last piece of the read: a line is finished once "*" and two hex digits end
    // its sentence, so a sentence that simply arrived without its line end is judged at once;
    // anything else waits for the rest of its line. A tail that can no longer become
    // an acceptable line is dropped, so a source that never sends a line end cannot
    // grow the buffer; the rest of that line is dropped as it comes.
    auto lastPiece = [&](std::string_view piece) {
        const std::string_view line = withoutCr(piece, b.noCr);
        if (line.empty()) return;
        if (looksFinished(line)) {
            judge(line, out);
            return;
        }
        if (line.size() > longestLine(line)) {
            refusals().refuse("too long message: ", line);
            b.skippingToLineEnd = true;
            return;
        }
        b.stream.assign(line);
    };

    refusals().flush();
    std::size_t pos = 0;
    if (b.skippingToLineEnd) {
        const void* hit = std::memchr(chunk.data(), LINE_END, chunk.size());
        if (!hit) return;
        b.skippingToLineEnd = false;
        pos = static_cast<std::size_t>(static_cast<const char*>(hit) - chunk.data()) + 1;
    } else if (!b.stream.empty()) {
        const void* hit = std::memchr(chunk.data(), LINE_END, chunk.size());
        const std::size_t nl =
            hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - chunk.data())
                : chunk.size();
        b.joined.assign(b.stream);
        b.joined.append(chunk.data(), nl);
        b.stream.clear();
        if (!hit) {
            // joined is the last piece; judging it may refill the stream buffer.
            std::string held;
            held.swap(b.joined);
            lastPiece(held);
            if (b.joined.empty()) b.joined.swap(held);  // keep the capacity
            return;
        }
        judge(withoutCr(b.joined, b.noCr), out);
        pos = nl + 1;
    }

    while (pos <= chunk.size()) {
        const void* hit = pos < chunk.size()
                              ? std::memchr(chunk.data() + pos, LINE_END, chunk.size() - pos)
                              : nullptr;
        if (!hit) {
            lastPiece(chunk.substr(pos));
            return;
        }
        const std::size_t nl =
            static_cast<std::size_t>(static_cast<const char*>(hit) - chunk.data());
        judge(withoutCr(chunk.substr(pos, nl - pos), b.noCr), out);
        pos = nl + 1;
    }
}

QStringList NmeaPacketer::newReadPacket(const QString& buffer, bool isLoadLog) {
    QStringList out;
    const QByteArray bytes = buffer.toUtf8();
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    auto collect = [&](std::string_view s) {
        out.push_back(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
    };
    if (!isLoadLog) {
        readPacket(text, collect);
        return out;
    }
    std::string scratch;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t nl = text.find(LINE_END, pos);
        if (nl == std::string_view::npos) nl = text.size();
        judge(withoutCr(text.substr(pos, nl - pos), scratch), collect);
        pos = nl + 1;
    }
    return out;
}

}  // namespace ulvar
