#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace ulvar {

// Cuts the received text into sentences. One stream buffer is shared by every
// reader: between reads it holds at most the unfinished last line of the previous
// read. Only printable ASCII makes a sentence. Lines that break the framing rules
// are dropped with a log line (a short prefix of the line, and a count of the
// further ones once a second); checksum failures are dropped silently. Once the
// over-long start of a line has been dropped, the rest of it is dropped up to
// the next line end, so where the reads split a line never changes the result.
// A line may start with an IEC 61162-450 tag block ("\" ... "*hh\", as AIS
// receivers and multiplexers add it): its checksum is checked and the sentence
// after it is judged as a line of its own.
class NmeaPacketer {
  public:
    static constexpr char START_CHAR = '$';
    static constexpr char AIS_START_CHAR = '!';
    static constexpr char CHECKSUM_MARK = '*';
    static constexpr char LINE_END = '\n';
    static constexpr int MAX_NMEA_MESSAGE_LEN = 140;
    static constexpr char TAG_BLOCK_MARK = '\\';
    // The longest tag block taken, both marks included; it does not count
    // against the sentence's own length.
    static constexpr int MAX_TAG_BLOCK_LEN = 100;

    // The live stream: hands every accepted sentence of `chunk`, in order, to
    // `onSentence(std::string_view)` — without its start character, with its "*" and
    // checksum. The view is valid only during the call. No allocation per sentence.
    template <class F>
    static void readPacket(std::string_view chunk, F&& onSentence) {
        // A lambda object for any callable (functions included), passed on untyped.
        auto call = [&onSentence](std::string_view s) { onSentence(s); };
        using Call = decltype(call);
        readImpl(
            chunk, [](void* ctx, std::string_view s) { (*static_cast<Call*>(ctx))(s); }, &call);
    }

    // The same as a list. With isLoadLog the whole text is judged, its last line
    // included, and the stream buffer is neither read nor changed.
    static QStringList newReadPacket(const QString& buffer, bool isLoadLog = false);

    // Empties the stream buffer (every connect and demo start); the next
    // refused line is logged in full again.
    static void reset();
    // What the stream buffer holds now (an unfinished line or nothing).
    static const std::string& streamBuffer();

    // The checksum rule alone: "*" and two hex digits (either case) end the line, and
    // they equal the exclusive-or of the characters after the start character and
    // before the "*".
    static bool checksumMatches(std::string_view line);

    NmeaPacketer() = delete;

  private:
    using Emit = void (*)(void*, std::string_view);
    static void readImpl(std::string_view chunk, Emit emit, void* ctx);
};

}  // namespace ulvar
