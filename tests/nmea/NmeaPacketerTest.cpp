/*
 * Feeds raw chunks of text to NmeaPacketer and checks three things: the sentences handed to the
 * callback, the unfinished tail kept in the stream buffer, and the lines written to the system
 * log. The framer keeps its state between reads and is reached through static calls, so the
 * fixture resets it around each test, and loops over several cases reset it again for each one. An
 * accepted sentence comes out without its start character but with its checksum, which is why
 * expected values are written as substr(1). The split tests cut the same bytes at every position,
 * since a source may deliver a line in pieces.
 */
#include "nmea/NmeaPacketer.h"

#include "NmeaMessageTestHelpers.h"
#include "base/Clock.h"
#include "base/RefusalLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Keeps one test's unfinished tail from leaking into the next, as the framer's state outlives the
// fixture object.
class NmeaPacketerTest : public ::testing::Test {
  protected:
    void SetUp() override { NmeaPacketer::reset(); }
    void TearDown() override { NmeaPacketer::reset(); }

    // Returns what this one read yields; a tail left by an earlier read still counts towards it.
    // The callback receives a view, so each sentence is copied into a string that outlives the
    // call.
    std::vector<std::string> read(std::string_view chunk) {
        std::vector<std::string> out;
        NmeaPacketer::readPacket(chunk, [&](std::string_view s) { out.emplace_back(s); });
        return out;
    }

    // One line read on its own gives `sentences` and writes each of `logs` once,
    // followed by the line's prefix, and nothing else to the log.
    void expectJudged(const char* name, const std::string& line,
                      const std::vector<std::string>& sentences,
                      const std::vector<const char*>& logs) {
        // Refusals that follow closely on one another are only counted, so each case has to start
        // from a fresh state to get its own log lines.
        NmeaPacketer::reset();
        LogCapture log;
        EXPECT_EQ(read(line + "\r\n"), sentences) << name;
        EXPECT_EQ(log.lines.size(), logs.size()) << name;
        for (const char* text : logs) {
            // The expected prefix is built by the same function the log uses, and from the line
            // without its CR LF, so shortened lines can be compared too.
            EXPECT_EQ(log.count(QString::fromLatin1(text) + RefusalLog::printablePrefix(line)), 1)
                << name << ": " << text;
        }
    }
};

// A valid line of 36 characters: "$", a body of 32 and the checksum "*23".
const std::string DBT = sentence("IIDBT,035.53,f,010.83,M,005.85,F");

}  // namespace

TEST_F(NmeaPacketerTest, SentenceCutAfterItsThirdFieldIsAcceptedWhenTheRestArrives) {
    // Finds the third comma and steps past it. The commas of DBT stand at 6, 13 and 15, so the cut
    // is at 16 and the first read is "$IIDBT,035.53,f,".
    const std::size_t cut = DBT.find(',', DBT.find(',', DBT.find(',') + 1) + 1) + 1;
    EXPECT_TRUE(read(DBT.substr(0, cut)).empty());
    // The tail is kept as received, "$" included, so the next read can simply be joined to it.
    EXPECT_EQ(NmeaPacketer::streamBuffer(), DBT.substr(0, cut));
    EXPECT_EQ(read(DBT.substr(cut) + "\r\n"), std::vector<std::string>{DBT.substr(1)});
    EXPECT_TRUE(NmeaPacketer::streamBuffer().empty());
}

TEST_F(NmeaPacketerTest, EverySplitOfAChunkGivesTheSameSentencesOnce) {
    const std::string mwv = sentence("IIMWV,145,R,03.8,N,A");
    const std::string vdo = sentence("AIVDO,1,1,,,B39i>1000nTu;gQAlBj:wwS5kP06,0", '!');
    const std::string chunk = DBT + "\r\n" + mwv + "\n" + vdo + "\r\n";
    const std::vector<std::string> expected{DBT.substr(1), mwv.substr(1), vdo.substr(1)};
    // Both ends are included, so one of the two reads may be empty. The cuts also fall inside a
    // checksum, where the framer must wait, and between CR and LF, where the sentence is already
    // out and must not come again.
    for (std::size_t at = 0; at <= chunk.size(); ++at) {
        NmeaPacketer::reset();
        std::vector<std::string> got = read(chunk.substr(0, at));
        for (const std::string& s : read(chunk.substr(at))) got.push_back(s);
        EXPECT_EQ(got, expected) << "split at " << at;
        EXPECT_TRUE(NmeaPacketer::streamBuffer().empty()) << "split at " << at;
    }
}

TEST_F(NmeaPacketerTest, TwoSentencesInOneReadTheSecondUnfinished) {
    const std::string mtw = sentence("IIMTW,+14.5,C");
    EXPECT_EQ(read(DBT + "\r\n" + mtw.substr(0, 8)), std::vector<std::string>{DBT.substr(1)});
    // Only the unfinished "$IIMTW,+" stays behind; the sentence already handed out must be gone
    // from the buffer.
    EXPECT_EQ(NmeaPacketer::streamBuffer(), mtw.substr(0, 8));
    EXPECT_EQ(read(mtw.substr(8) + "\r\n"), std::vector<std::string>{mtw.substr(1)});
}

TEST_F(NmeaPacketerTest, CompleteSentenceWithoutLineEndIsAcceptedAtOnce) {
    EXPECT_EQ(read(DBT), std::vector<std::string>{DBT.substr(1)});
    EXPECT_TRUE(NmeaPacketer::streamBuffer().empty());
    // The line end that arrives late is an empty line and yields no second copy.
    EXPECT_TRUE(read("\r\n").empty());
}

TEST_F(NmeaPacketerTest, FinishedLineWithWrongChecksumDoesNotSpoilTheNextRead) {
    // "*" and two hex digits end the line: it is judged (and dropped) at once instead
    // of being joined with the next read, which starts the next sentence.
    EXPECT_TRUE(read("$IIMTW,+14.5,C*00").empty());
    EXPECT_TRUE(NmeaPacketer::streamBuffer().empty());
    EXPECT_EQ(read(DBT + "\r\n"), std::vector<std::string>{DBT.substr(1)});
}

TEST_F(NmeaPacketerTest, LineEndsAndCarriageReturns) {
    struct Case {
        const char* name;
        std::string chunk;
        int accepted;
    };
    // LF alone ends a line, and a CR is left out wherever it stands. That is why the line with a
    // CR in its middle still matches its checksum, and why the CR after an LF does not harm the
    // line that follows.
    const std::vector<Case> cases{
        {"CR LF", DBT + "\r\n" + DBT + "\r\n", 2},
        {"LF", DBT + "\n" + DBT + "\n", 2},
        {"LF CR", DBT + "\n\r" + DBT + "\n\r", 2},
        // A lone CR ends nothing: the two run together and fail as one line.
        {"CR only", DBT + "\r" + DBT + "\r", 0},
        {"CR inside", DBT.substr(0, 10) + "\r" + DBT.substr(10) + "\n", 1},
        {"blank lines", "\r\n\n\r\n" + DBT + "\n\n", 1},
    };
    for (const Case& c : cases) {
        NmeaPacketer::reset();
        LogCapture log;
        EXPECT_EQ(static_cast<int>(read(c.chunk).size()), c.accepted) << c.name;
    }
}

TEST_F(NmeaPacketerTest, FramingRulesAndTheirLogLines) {
    // A body padded to an exact line length, checksum included.
    auto ofLength = [](std::size_t n) {
        // The "$" and "*hh" add 4 characters to the body, so a line of 140 needs a body of 136.
        std::string body = "IIXXX,";
        while (body.size() + 4 < n) body += 'A';
        return sentence(body);
    };
    // Makes sure the two cases really sit on either side of the limit of 140.
    ASSERT_EQ(ofLength(140).size(), 140u);
    ASSERT_EQ(ofLength(141).size(), 141u);

    struct Case {
        const char* name;
        std::string line;
        bool accepted;
        // An empty list is a check as well: the line must then write nothing, even if it is
        // refused.
        std::vector<const char*> logs;
    };
    // The checksum has to end in a letter, since a digit has no lower case to test.
    const std::string lowerHex = sentence("GPXTE,A,A,0.67,L,N");  // checksum 6F
    std::string lowerHexLine = lowerHex;
    lowerHexLine.back() = 'f';

    // A "$" inside a "!" line, or the reverse, is plain text, but a second "$" in a "$" line is
    // refused. A line with no start character is logged twice, as broken and as multiple. Checksum
    // faults are dropped without a log line. The wrong checksum here is 20 in place of 23.
    const std::vector<Case> cases{
        {"plain", DBT, true, {}},
        {"140 characters", ofLength(140), true, {}},
        {"141 characters", ofLength(141), false, {"too long message: "}},
        {"two run together", DBT + DBT, false, {"multiple message: "}},
        {"! with a $ inside", sentence("AIVDM,1,1,,A,$5,0", '!'), true, {}},
        {"$ with a ! inside", sentence("GPTXT,01,01,02,hi!"), true, {}},
        {"no start character", DBT.substr(1), false, {"broken message: ", "multiple message: "}},
        {"lower-case hex", lowerHexLine, true, {}},
        {"wrong checksum", DBT.substr(0, DBT.size() - 1) + "0", false, {}},
        {"no checksum", "$IIMTW,+14.5,C", false, {}},
        {"one checksum digit", "$IIMTW,+14.5,C*3", false, {}},
        {"no star", "$IIMTW,+14.5,C,38", false, {}},
    };
    for (const Case& c : cases) {
        expectJudged(
            c.name, c.line,
            c.accepted ? std::vector<std::string>{c.line.substr(1)} : std::vector<std::string>{},
            c.logs);
    }
}

TEST_F(NmeaPacketerTest, TagBlocksAreCheckedAndTheSentenceAfterThemIsRead) {
    const std::string vdm = sentence("AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0", '!');
    const std::string tag = tagBlock("s:2573535,c:1671620143");
    std::string badTag = tag;
    // The tag block ends in "hh\", so size() - 2 is the last hex digit. A 0 becomes 1 and anything
    // else becomes 0, so the digit is sure to change.
    badTag[badTag.size() - 2] = badTag[badTag.size() - 2] == '0' ? '1' : '0';
    std::string lowerTag = tagBlock("c:1671620143");  // checksum 5A
    ASSERT_EQ(lowerTag[lowerTag.size() - 2], 'A');
    lowerTag[lowerTag.size() - 2] = 'a';
    // A tag block of exactly the longest length taken, both marks included.
    std::string longContent = "c:";
    while (tagBlock(longContent).size() < NmeaPacketer::MAX_TAG_BLOCK_LEN) longContent += '1';
    // The two backslashes and "*hh" take 5 characters, which leaves 95 for the content. One more
    // character gives the "tag too long" case below.
    ASSERT_EQ(tagBlock(longContent).size(), 100u);
    std::string body140 = "IIXXX,";
    while (sentence(body140).size() < 140) body140 += 'A';

    struct Case {
        const char* name;
        std::string line;
        std::string sentence;  // what comes out, empty: nothing
        std::vector<const char*> logs;
    };
    // A fault in the tag block costs the whole line, even when the sentence after it is good. The
    // sentence has its own limit: a tag of 27 characters before a sentence of 140 makes a line of
    // 167 that is still accepted. After a first tag, the rest is judged like a line of its own, so
    // a second tag counts as a missing start character and gives the same two log lines.
    const std::vector<Case> cases{
        {"AIS with a tag block", tag + vdm, vdm.substr(1), {}},
        {"NMEA with a tag block", tag + DBT, DBT.substr(1), {}},
        {"tag of several parts",
         tagBlock("g:1-2-73874,n:157036,s:r003669945,c:1241544035") + vdm,
         vdm.substr(1),
         {}},
        {"lower-case tag checksum", lowerTag + DBT, DBT.substr(1), {}},
        {"longest tag", tagBlock(longContent) + DBT, DBT.substr(1), {}},
        {"tag does not count against the sentence",
         tag + sentence(body140),
         sentence(body140).substr(1),
         {}},
        {"bad tag checksum", badTag + vdm, "", {}},
        {"bad sentence checksum", tag + DBT.substr(0, DBT.size() - 1) + "0", "", {}},
        {"tag too long", tagBlock(longContent + "1") + DBT, "", {"too long message: "}},
        {"tag not closed", "\\s:2573535" + vdm, "", {"broken message: "}},
        {"tag without checksum", "\\s:2573535\\" + vdm, "", {"broken message: "}},
        {"tag alone", tag, "", {"broken message: "}},
        {"tag before no sentence",
         tag + DBT.substr(1),
         "",
         {"broken message: ", "multiple message: "}},
        {"two tags", tag + tag + DBT, "", {"broken message: ", "multiple message: "}},
    };
    for (const Case& c : cases) {
        expectJudged(
            c.name, c.line,
            c.sentence.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sentence},
            c.logs);
    }
}

TEST_F(NmeaPacketerTest, EverySplitOfTaggedLinesGivesTheSameSentencesOnce) {
    // A cut right after the tag block's own checksum must wait for the sentence.
    const std::string vdm = sentence("AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0", '!');
    const std::string tag = tagBlock("s:2573535,c:1671620143");
    // Tagged and plain lines alternate, so a tag block must not carry over to the line after it.
    const std::string chunk = tag + vdm + "\r\n" + DBT + "\n" + tag + DBT + "\r\n";
    const std::vector<std::string> expected{vdm.substr(1), DBT.substr(1), DBT.substr(1)};
    for (std::size_t at = 0; at <= chunk.size(); ++at) {
        NmeaPacketer::reset();
        LogCapture quiet;
        std::vector<std::string> got = read(chunk.substr(0, at));
        for (const std::string& s : read(chunk.substr(at))) got.push_back(s);
        EXPECT_EQ(got, expected) << "split at " << at;
        // An empty log shows that no half line was judged before its rest arrived.
        EXPECT_TRUE(quiet.lines.isEmpty()) << "split at " << at;
        EXPECT_TRUE(NmeaPacketer::streamBuffer().empty()) << "split at " << at;
    }
}

TEST_F(NmeaPacketerTest, OnlyPrintableAsciiMakesASentence) {
    // Each with a checksum that matches the bytes as sent.
    const struct {
        const char* name;
        // A std::string, because the NUL case has a zero byte inside it, where a C string would
        // end.
        std::string body;
    } cases[] = {
        {"NUL", std::string("IIMTW,+14.5,C") + '\0' + "X"},
        {"tab", "IIMTW,\t+14.5,C"},
        {"escape", "IIMTW,+14.5\x1b,C"},
        {"DEL", "IIMTW,+14.5\x7f,C"},
        {"UTF-8", "IIMTW,+14.5,\xc3\xa9"},
        {"high byte", "IIMTW,+14.5,C\xff"},
    };
    for (const auto& c : cases) {
        NmeaPacketer::reset();
        LogCapture log;
        const std::string line = sentence(c.body);
        EXPECT_TRUE(read(line + "\r\n").empty()) << c.name;
        // The checksum matches, so the refusal can only come from the byte itself.
        EXPECT_EQ(log.count("non-printable message: "), 1) << c.name;
        // The log itself stays printable.
        for (const QString& l : log.lines)
            for (QChar ch : l) EXPECT_TRUE(ch.unicode() >= 0x20 && ch.unicode() < 0x7f) << c.name;
    }
    NmeaPacketer::reset();
    EXPECT_EQ(read(sentence("IIMTW,+14.5,C") + "\r\n").size(), 1u);

    // Every byte value at every place of the body: taken exactly when it is
    // printable ASCII (the bytes that frame a line aside).
    LogCapture quiet;
    const std::string body = "IIXDR,C,14.5,C,AIRTEMP,P,1.02,B";
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // These bytes have a meaning of their own in framing: line end, dropped CR, start
        // character or start of the checksum.
        if (c == '\n' || c == '\r' || c == '$' || c == '!' || c == '*') continue;
        for (std::size_t at = 0; at < body.size(); ++at) {
            std::string changed = body;
            changed[at] = c;
            NmeaPacketer::reset();
            const bool printable = b >= 0x20 && b <= 0x7E;
            // The checksum is computed anew for the changed body, so the result depends on the
            // byte alone.
            EXPECT_EQ(read(sentence(changed) + "\r\n").size(), printable ? 1u : 0u)
                << "byte " << b << " at " << at;
        }
    }
}

TEST_F(NmeaPacketerTest, TheRestOfALineWhoseLongStartWasDroppedIsDroppedWhereverReadsSplit) {
    // Read whole, the first line is refused (too long, and a second "$"); the
    // valid-looking sentence at its end must not come through when the reads
    // happen to split the line just before it.
    const std::string mtw = sentence("IIMTW,+14.5,C");
    // The critical split is at 150: the first read is dropped as too long, and the second begins
    // with the "$" of DBT as if a new line started there. The framer has to remember that it is
    // still inside a dropped line until the next LF.
    const std::string chunk = std::string(150, 'x') + DBT + "\r\n" + mtw + "\r\n";
    const std::vector<std::string> expected{mtw.substr(1)};
    LogCapture log;
    for (std::size_t at = 0; at <= chunk.size(); ++at) {
        NmeaPacketer::reset();
        std::vector<std::string> got = read(chunk.substr(0, at));
        for (const std::string& s : read(chunk.substr(at))) got.push_back(s);
        EXPECT_EQ(got, expected) << "split at " << at;
    }
    // Three reads: the middle one, with no line end at all, is still mid-line.
    NmeaPacketer::reset();
    EXPECT_TRUE(read(std::string(150, 'x')).empty());
    EXPECT_TRUE(read(DBT).empty());
    // The leading LF ends the dropped line, so the sentence after it is read as a new one.
    EXPECT_EQ(read("\n" + mtw + "\n"), expected);
}

TEST_F(NmeaPacketerTest, RefusedLinesAreLoggedShortAndCountedOnceASecond) {
    // The clock is set before the reset so that the one-second span is counted in manual time and
    // the test does not depend on how fast it runs.
    ScopedManualClock clock(5000);
    NmeaPacketer::reset();
    LogCapture log;
    // 1 + 5000 + 3 = 5004 bytes, the size the log line must report.
    const std::string longLine = "$" + std::string(5000, 'A') + "*00";
    std::string flood;
    for (int i = 0; i < 1000; ++i) flood += longLine + "\n";
    EXPECT_TRUE(read(flood).empty());
    // One line for the first refusal, with a prefix of at most 80 characters.
    ASSERT_EQ(log.lines.size(), 1);
    const QString& first = log.lines.front();
    const qsizetype at = first.indexOf(QLatin1String("too long message: "));
    ASSERT_GE(at, 0);
    // 18 is the length of "too long message: ".
    const QString prefix = first.mid(at + 18);
    EXPECT_LE(prefix.indexOf(QLatin1String("...")), RefusalLog::PREFIX_CHARS);
    EXPECT_TRUE(prefix.startsWith(QString::fromStdString(longLine.substr(0, 40))));
    EXPECT_TRUE(prefix.endsWith(QLatin1String("(5004 bytes)")));
    // More of them within the second are only counted.
    clock.advance(999);
    // 999 ms after the first refusal is still within its second, so this one is counted without
    // being logged.
    EXPECT_TRUE(read(longLine + "\n").empty());
    EXPECT_EQ(log.lines.size(), 1);
    // After it, the next read writes the count, and the next refusal in full.
    clock.advance(1);
    EXPECT_EQ(read(DBT + "\n").size(), 1u);
    ASSERT_EQ(log.lines.size(), 2);
    // The flood left 999 refusals uncounted in the log after the first, and the one at 999 ms
    // makes 1000. An accepted sentence is enough to bring the count out.
    EXPECT_TRUE(log.lines[1].contains(QLatin1String("1000 more NMEA lines refused")))
        << qPrintable(log.lines[1]);
    // With the count written, a new refusal is logged in full again.
    EXPECT_TRUE(read("junk\n").empty());
    EXPECT_EQ(log.count("broken message: junk"), 1);
}

TEST_F(NmeaPacketerTest, UnfinishedTailIsBoundedAndLoggedOnce) {
    LogCapture log;
    std::string garbage(100, 'x');
    EXPECT_TRUE(read("$" + garbage).empty());
    // "$" and 100 characters are below the limit of 140, so the tail may still become a sentence.
    EXPECT_EQ(NmeaPacketer::streamBuffer().size(), 101u);
    EXPECT_TRUE(log.lines.isEmpty());  // still waiting for its line end
    // 101 + 40 = 141, one over the limit: the tail is given up without waiting for a line end,
    // which keeps the buffer from growing.
    EXPECT_TRUE(read(std::string(40, 'y')).empty());
    EXPECT_TRUE(NmeaPacketer::streamBuffer().empty());
    EXPECT_EQ(log.count("too long message: "), 1);
    // The stream goes on normally.
    EXPECT_EQ(read("\n" + DBT + "\n").size(), 1u);
}

TEST_F(NmeaPacketerTest, ResetEmptiesTheBuffer) {
    read(DBT.substr(0, 12));
    ASSERT_FALSE(NmeaPacketer::streamBuffer().empty());
    NmeaPacketer::reset();
    EXPECT_TRUE(NmeaPacketer::streamBuffer().empty());
    LogCapture log;
    // Had the first 12 characters survived the reset, this read would complete DBT. On its own the
    // rest has no start character and is refused.
    EXPECT_TRUE(read(DBT.substr(12) + "\n").empty());
}

TEST_F(NmeaPacketerTest, ListFormAndTheWholeFileMode) {
    const QString text = QString::fromStdString(DBT + "\n" + DBT.substr(0, 12));
    // Without the second argument the list form works on the stream: the finished line is returned
    // and the 12 characters after it wait in the buffer.
    EXPECT_EQ(NmeaPacketer::newReadPacket(text),
              QStringList{QString::fromStdString(DBT.substr(1))});
    EXPECT_EQ(NmeaPacketer::streamBuffer(), DBT.substr(0, 12));

    // The whole-file mode judges the last line too and leaves the stream buffer alone.
    const QString file = QString::fromStdString(DBT + "\r\n" + DBT);
    // The last DBT has no line end and is still returned. The 12 characters waiting in the stream
    // buffer are not put in front of the first line, which would spoil it.
    EXPECT_EQ(NmeaPacketer::newReadPacket(file, true).size(), 2);
    EXPECT_EQ(NmeaPacketer::streamBuffer(), DBT.substr(0, 12));
}
