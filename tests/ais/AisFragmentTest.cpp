/*
 * Checks how the interpreter joins messages that arrive in several sentences. The tests cut a
 * static data message with part and send the pieces in good or bad order. They then look at the
 * result of each send, at the number of unfinished messages and at the name stored for the target.
 * A name other than "Unknown" proves that a message was joined, decoded and stored. Time stands
 * still unless a test advances the manual clock.
 */
#include "ais/AisContainer.h"
#include "ais/AisInterpreter.h"
#include "base/Clock.h"

#include "AisTestUtil.h"

#include <gtest/gtest.h>

namespace ulvar {
namespace {

using test::PayloadWriter;
using test::sentence;

// A type 5 message of 71 characters for `mmsi`, named `name`.
QString staticPayload(std::int64_t mmsi, const QString& name) {
    PayloadWriter w;
    // The fields take 232 bits, and the name ends there. The rest up to 426 bits is padding, which
    // gives the 71 characters.
    w.put(5, 6).put(0, 2).put(mmsi, 30).put(0, 32).putText("CALL", 7).putText(name, 20);
    return w.pad(426).armoured();
}

class AisFragments : public ::testing::Test {
  protected:
    void SetUp() override {
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
        // Static data change only targets already in the store. Without these two, a joined
        // message would leave no trace for nameOf to read.
        for (std::int64_t mmsi : {244000001, 244000002}) {
            AisContainer& s = AisContainer::instance();
            s.addShip(s.getVessel(QString::number(mmsi)));
        }
    }
    void TearDown() override {
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
    }

    // Works for the MMSIs stored by SetUp. The entry is dereferenced at once, so it has to exist.
    static QString nameOf(std::int64_t mmsi) {
        return AisContainer::instance().container().value(QString::number(mmsi))->name();
    }
    static bool send(const QString& s) { return AisInterpreter::getInstance().parseSentence(s); }
    static std::size_t pending() { return AisInterpreter::getInstance().pendingMessages(); }

    // Fragment `number` of `count` of a payload cut in `count` nearly equal parts.
    static QString part(const QString& payload, int count, int number, const QString& id,
                        const QString& channel = QStringLiteral("A"),
                        const QString& address = QStringLiteral("AIVDM")) {
        // Rounds up, so the last part is the shorter one: 71 characters make 24, 24 and 23 in
        // three parts, or 36 and 35 in two. The two fill bits belong to the end of the message, so
        // just the last part states them.
        const qsizetype size = (payload.size() + count - 1) / count;
        const QString frag = QStringLiteral("%1,%2,%3").arg(count).arg(number).arg(id);
        return sentence(payload.mid((number - 1) * size, size), address, frag, channel,
                        number == count ? 2 : 0);
    }

    ScopedManualClock clock_{10'000};
    const QString alpha = staticPayload(244000001, "ALPHA");
    const QString bravo = staticPayload(244000002, "BRAVO");
};

TEST_F(AisFragments, InOrderJoinsAndDecodesOnTheLastFragment) {
    EXPECT_FALSE(send(part(alpha, 3, 1, "7")));
    EXPECT_FALSE(send(part(alpha, 3, 2, "7")));
    // Two fragments have arrived but one message is open: the count is of messages, not of
    // fragments.
    EXPECT_EQ(1u, pending());
    EXPECT_TRUE(send(part(alpha, 3, 3, "7")));
    EXPECT_EQ(QStringLiteral("ALPHA"), nameOf(244000001));
    EXPECT_EQ(0u, pending());
}

TEST_F(AisFragments, BrokenSequencesYieldNothing) {
    // Each list must fail at every sentence, not just at the last. In "a number repeated" the
    // second fragment 2 spoils the message, so fragment 3 no longer completes it. In "joined too
    // long" the parts add up to 71 + 71 + 30 = 172 characters.
    struct Case {
        const char* what;
        std::vector<QString> sentences;
    } cases[] = {
        {"out of order", {part(alpha, 2, 2, "1"), part(alpha, 2, 1, "1")}},
        {"lone last fragment", {part(alpha, 2, 2, "1")}},
        {"a number skipped", {part(alpha, 3, 1, "1"), part(alpha, 3, 3, "1")}},
        {"a number repeated",
         {part(alpha, 3, 1, "1"), part(alpha, 3, 2, "1"), part(alpha, 3, 2, "1"),
          part(alpha, 3, 3, "1")}},
        {"count changes", {part(alpha, 2, 1, "1"), part(alpha, 3, 2, "1"), part(alpha, 3, 3, "1")}},
        {"other channel", {part(alpha, 2, 1, "1", "A"), part(alpha, 2, 2, "1", "B")}},
        {"other sequence id", {part(alpha, 2, 1, "1"), part(alpha, 2, 2, "2")}},
        {"own station and others mixed",
         {part(alpha, 2, 1, "1", "A", "AIVDO"), part(alpha, 2, 2, "1", "A", "AIVDM")}},
        {"count above nine", {part(alpha, 10, 1, "1"), part(alpha, 10, 2, "1")}},
        {"number zero", {sentence(alpha, "AIVDM", "2,0,1"), sentence(alpha, "AIVDM", "2,2,1")}},
        {"number above count", {sentence(alpha.left(40), "AIVDM", "2,3,1")}},
        {"no count", {sentence(alpha, "AIVDM", ",1,1")}},
        {"joined too long",
         {sentence(alpha, "AIVDM", "3,1,1"), sentence(alpha, "AIVDM", "3,2,1"),
          sentence(alpha.left(30), "AIVDM", "3,3,1")}},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty interpreter. Otherwise a fragment left open under id 1
        // could be completed by the next case, since most of them use the same id and channel.
        SetUp();
        for (const QString& s : c.sentences) EXPECT_FALSE(send(s)) << c.what;
        EXPECT_EQ(QStringLiteral("Unknown"), nameOf(244000001)) << c.what;
    }
}

TEST_F(AisFragments, ARepeatedFirstFragmentStartsAfresh) {
    EXPECT_FALSE(send(part(bravo, 2, 1, "4")));
    EXPECT_FALSE(send(part(alpha, 2, 1, "4")));
    EXPECT_TRUE(send(part(alpha, 2, 2, "4")));
    EXPECT_EQ(QStringLiteral("ALPHA"), nameOf(244000001));
    // The first half of a message already holds its MMSI and the start of its name. Had bravo's
    // first part been kept and joined with alpha's second, the name would have gone to this
    // target.
    EXPECT_EQ(QStringLiteral("Unknown"), nameOf(244000002));
}

TEST_F(AisFragments, TwoMessagesUnderOneSequenceIdOneAfterTheOther) {
    EXPECT_FALSE(send(part(alpha, 2, 1, "9")));
    EXPECT_TRUE(send(part(alpha, 2, 2, "9")));
    // The completed message has freed id 9, so the next first fragment under it opens a new
    // message and inherits nothing.
    EXPECT_FALSE(send(part(bravo, 2, 1, "9")));
    EXPECT_TRUE(send(part(bravo, 2, 2, "9")));
    EXPECT_EQ(QStringLiteral("ALPHA"), nameOf(244000001));
    EXPECT_EQ(QStringLiteral("BRAVO"), nameOf(244000002));
}

TEST_F(AisFragments, OtherSentencesBetweenFragmentsDoNotDisturbThem) {
    test::PositionReport r;
    r.mmsi = 244000003;
    EXPECT_FALSE(send(part(alpha, 2, 1, "1", "A")));
    EXPECT_TRUE(send(sentence(test::positionPayload(r))));
    EXPECT_FALSE(send(part(bravo, 2, 1, "2", "B")));
    // Sequence ids are told apart by channel. This part must not replace alpha's first part, which
    // waits under id 1 on channel A.
    EXPECT_FALSE(send(part(bravo, 2, 1, "1", "B")));  // same id, other channel
    EXPECT_FALSE(send(QStringLiteral("AIVDM,1,1")));  // a broken one
    EXPECT_TRUE(send(part(alpha, 2, 2, "1", "A")));
    EXPECT_TRUE(send(part(bravo, 2, 2, "2", "B")));
    EXPECT_EQ(QStringLiteral("ALPHA"), nameOf(244000001));
    EXPECT_EQ(QStringLiteral("BRAVO"), nameOf(244000002));
    EXPECT_TRUE(AisContainer::instance().container().contains("244000003"));
    EXPECT_EQ(1u, pending());  // bravo's first part under id 1 on B is still open
}

TEST_F(AisFragments, AnIncompleteMessageExpiresAfterFiveSeconds) {
    send(part(alpha, 2, 1, "1"));
    // At exactly the timeout the message can still be completed. One millisecond more, as below,
    // and the first part is gone.
    clock_.advance(AisInterpreter::FRAGMENT_TIMEOUT_MS);
    EXPECT_TRUE(send(part(alpha, 2, 2, "1")));

    send(part(bravo, 2, 1, "1"));
    clock_.advance(AisInterpreter::FRAGMENT_TIMEOUT_MS + 1);
    EXPECT_FALSE(send(part(bravo, 2, 2, "1")));
    EXPECT_EQ(QStringLiteral("Unknown"), nameOf(244000002));
    // The late last fragment is dropped too and does not open a message of its own.
    EXPECT_EQ(0u, pending());
}

TEST_F(AisFragments, MemoryStaysBoundedWhateverArrives) {
    // Every sentence opens a message of nine parts under a new id, and none is ever completed. The
    // clock does not move, so the timeout cannot help and only the limit on open messages keeps
    // the number down.
    for (int i = 0; i < 5000; ++i)
        send(sentence(alpha.left(60), "AIVDM", QStringLiteral("9,1,%1").arg(i),
                      QString::number(i % 7)));
    EXPECT_LE(pending(), AisInterpreter::MAX_PENDING);
    // The newest unfinished message is still there to complete.
    send(sentence(alpha, "AIVDM", "2,1,77777", "A"));
    EXPECT_TRUE(send(sentence(QString(), "AIVDM", "2,2,77777", "A")));
    EXPECT_EQ(QStringLiteral("ALPHA"), nameOf(244000001));
}

}  // namespace
}  // namespace ulvar
