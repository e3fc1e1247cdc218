/*
 * Checks AIS decoding at three levels: armour characters and bit fields, message objects parsed
 * from a payload, and whole sentences that pass through the interpreter into the target store or
 * the own ship. PayloadWriter and positionPayload build the payloads, sentence wraps them, and the
 * tests read back the parsed message or the stored state. Interpreter and store are singletons
 * shared by the whole process, so the fixture for the store tests resets both before and after
 * each test.
 */
#include "ais/AisBits.h"
#include "ais/AisContainer.h"
#include "ais/AisInterpreter.h"
#include "ais/AisMessages.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"

#include "AisTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ulvar {
namespace {

using test::PayloadWriter;
using test::positionPayload;
using test::PositionReport;
using test::sentence;

// The 64 values lie in two runs of character codes: 48 to 87 give 0 to 39, and 96 to 119 give 40
// to 63. The eight codes between the runs must yield -1, not a value carried on from the first
// run.
TEST(AisArmour, CharacterValuesAndTheGapBetweenTheRanges) {
    const AisDecodeHelper h;
    EXPECT_EQ(0, h.armourValue(QLatin1Char('0')));
    EXPECT_EQ(39, h.armourValue(QLatin1Char('W')));
    EXPECT_EQ(40, h.armourValue(QLatin1Char('`')));
    EXPECT_EQ(63, h.armourValue(QLatin1Char('w')));
    for (int c = 88; c <= 95; ++c) EXPECT_EQ(-1, h.armourValue(QChar(c))) << c;
    // 47 and 120 are the direct neighbours of the valid codes. 0x263A lies beyond Latin-1 and must
    // be refused, not cut down to its low byte, 0x3A, which would be a valid character.
    for (int c : {0, 32, 47, 120, 127, 200, 0x263A}) EXPECT_EQ(-1, h.armourValue(QChar(c))) << c;
}

TEST(AisArmour, PayloadMustFillTheArrayWithValidCharacters) {
    const AisDecodeHelper h;
    Bitarray bits(12);
    // Two characters of six bits fill the 12 bits exactly: 'w' is 111111 and '0' is 000000, which
    // reads as 0xFC0. One character less or more is refused, as the next cases show.
    EXPECT_TRUE(h.get_bits(bits, u"w0"));
    EXPECT_EQ(0xFC0u, h.get_unsigned(bits, 0, 12));
    Bitarray shortOne(12);
    EXPECT_FALSE(h.get_bits(shortOne, u"w"));
    Bitarray longOne(12);
    EXPECT_FALSE(h.get_bits(longOne, u"w00"));
    Bitarray invalid(12);
    EXPECT_FALSE(h.get_bits(invalid, u"wX"));
    // Fill bits are cleared: the transmitter only pads them.
    Bitarray filled(12);
    // The last two bits count as fill. 000000 111111 becomes 000000 111100, hence 0x3C where 0x3F
    // was sent.
    EXPECT_TRUE(h.get_bits(filled, u"0w", 2));
    EXPECT_EQ(0x3Cu, h.get_unsigned(filled, 0, 12));
}

TEST(AisBits, BitOperations) {
    Bitarray b(40);
    // Bit 0 is the most significant bit of the 32-bit value, so 0x80000001 sets bits 0 and 31.
    // Field positions in a message count from the same end.
    b.set_value(0x80000001u);
    EXPECT_TRUE(b.get_at(0));
    EXPECT_TRUE(b.get_at(31));
    EXPECT_FALSE(b.get_at(1));
    EXPECT_EQ(0x80000001u, b.get_uint());
    b.flip();
    EXPECT_EQ(0x7FFFFFFEu, b.get_uint());
    // Bit 39 lies beyond the 32 bits that get_uint returns. It was clear before, so reading it as
    // set shows that flip reaches the whole array.
    EXPECT_TRUE(b.get_at(39));
    b.set_at(39, false);
    EXPECT_FALSE(b.get_at(39));
    // Out of range bits read clear and ignore writes.
    b.set_at(40, true);
    EXPECT_FALSE(b.get_at(40));
}

TEST(AisBits, FieldsAcrossWordsSignedAndPastTheEnd) {
    const AisDecodeHelper h;
    PayloadWriter w;
    // The 28-bit field covers bits 61 to 88 and the 27-bit field bits 89 to 115. The first one
    // straddles bit 64, so it must be put together across a word boundary and then have its sign
    // extended from 28 bits.
    w.put(0, 61).put(-1234567, 28).put(54321, 27).pad(168);
    Bitarray bits(168);
    ASSERT_TRUE(h.get_bits(bits, w.armoured()));
    EXPECT_EQ(-1234567, h.get_signed(bits, 61, 28));
    EXPECT_EQ(54321, h.get_signed(bits, 89, 27));
    // A field of width zero and a field that starts right at the end both read as 0, so a caller
    // gets a value and no error for them.
    EXPECT_EQ(0u, h.get_unsigned(bits, 0, 0));
    EXPECT_EQ(0u, h.get_unsigned(bits, 168, 8));
    // A signed field of all ones is -1, a 32-bit field is taken as it stands.
    PayloadWriter ones;
    ones.put(0xFFFFFFFF, 32).pad(36);
    Bitarray b2(36);
    ASSERT_TRUE(h.get_bits(b2, ones.armoured()));
    EXPECT_EQ(-1, h.get_signed(b2, 0, 8));
    EXPECT_EQ(-1, h.get_signed(b2, 0, 32));
    // Bits 28 to 31 are ones and bits 32 to 35 are padding zeros, which gives 11110000. The field
    // also crosses the 32-bit boundary.
    EXPECT_EQ(0xF0u, h.get_unsigned(b2, 28, 8));
}

TEST(AisBits, TextsEndAtTheFirstAtSignAndKeepTrailingBlanks) {
    const AisDecodeHelper h;
    struct Case {
        QString text;
        QString expected;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("ABC                 "), QStringLiteral("ABC                 ")},
        {QStringLiteral("AB@CD"), QStringLiteral("AB")},
        {QStringLiteral(" LEAD 1-9?"), QStringLiteral(" LEAD 1-9?")},
    };
    // Each text is written into a field of 20 characters, 120 bits at six bits each. Shorter texts
    // must come back without the padding, while blanks that were really sent stay, since the
    // decoder leaves trimming to others.
    for (const Case& c : cases) {
        PayloadWriter w;
        w.putText(c.text, 20);
        Bitarray bits(120);
        ASSERT_TRUE(h.get_bits(bits, w.armoured()));
        EXPECT_EQ(c.expected, h.get_string(bits, 0, 120)) << qPrintable(c.text);
    }
}

TEST(AisMessage123Decode, RateOfTurn) {
    const AisDecodeHelper h;
    struct Case {
        int indicator;
        double degPerMin;
        bool overRange;
    } cases[] = {{0, 0, false},
                 {127, 720.0, true},
                 {-1, -0.0446, false},
                 {-127, -720.0, true},
                 {126, 708.7, false}};
    for (const Case& c : cases) {
        PositionReport r;
        // The mask turns a negative indicator into its eight-bit two's complement form, for
        // example -127 into 0x81. The parser has to extend the sign again to get the indicator
        // back.
        r.rot = c.indicator & 0xFF;
        AisMessage123 m;
        ASSERT_TRUE(m.parse(h, positionPayload(r)));
        EXPECT_EQ(c.indicator, m.rateOfTurnIndicator);
        EXPECT_NEAR(c.degPerMin, m.rateOfTurn, 0.05) << c.indicator;
        EXPECT_EQ(c.overRange, m.rateOfTurnOverRange) << c.indicator;
    }
}

TEST(AisMessage123Decode, RefusesWrongLengthArmourOrType) {
    const AisDecodeHelper h;
    const QString good = positionPayload(PositionReport{});
    AisMessage123 m;
    EXPECT_TRUE(m.parse(h, good));
    // A new message object is used for each refusal, so nothing left over from the successful
    // parse can influence the result.
    EXPECT_FALSE(AisMessage123{}.parse(h, good.left(27)));
    EXPECT_FALSE(AisMessage123{}.parse(h, good + QLatin1Char('0')));
    QString bad = good;
    // 'X' is code 88, the first one in the gap of the armour alphabet. The length stays right, so
    // the character alone causes the refusal.
    bad[10] = QLatin1Char('X');
    EXPECT_FALSE(AisMessage123{}.parse(h, bad));
    PositionReport r18;
    r18.type = 18;
    EXPECT_FALSE(AisMessage123{}.parse(h, positionPayload(r18)));
    // A position report has the same 168 bits as a type 4 message, so the length cannot tell them
    // apart. The parser has to look at the type in the payload.
    EXPECT_FALSE(AisMessage4{}.parse(h, good));
    EXPECT_FALSE(AisMessage5{}.parse(h, good));
}

// Sends sentences into the real singletons under a manual clock. The clock is a member, so it
// exists before SetUp and outlives TearDown, and both resets run while it is in place.
class AisDecodeIntoStore : public ::testing::Test {
  protected:
    void SetUp() override {
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
    }
    void TearDown() override {
        // A sink set by a test may hold references to that test's local variables, which are gone
        // by now. It is taken out first, so that the resets below cannot log into it.
        SystemLogger::setSink({});
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
    }
    bool send(const QString& s) { return AisInterpreter::getInstance().parseSentence(s); }
    // Asks for the instance at each call, so a test that resets the store halfway goes on with the
    // current one.
    AisContainer& store() { return AisContainer::instance(); }

    ScopedManualClock clock_{500};
};

TEST_F(AisDecodeIntoStore, VdmAddsATargetAndOnlyAivdoMovesTheOwnShip) {
    PositionReport r;
    r.mmsi = 211000042;
    r.lat = 54.5;
    r.lon = 10.25;
    r.sog = 6.2;
    r.cog = 45.5;
    r.heading = 44;
    const QString payload = positionPayload(r);

    // As the VDM/VDO parser hands the sentence over.
    const QByteArray bytes = sentence(payload).toLatin1();
    // The string_view does not own its characters. They belong to `bytes`, which therefore has to
    // be a named variable that lives through the call.
    EXPECT_TRUE(AisInterpreter::getInstance().parseSentence(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    ASSERT_TRUE(store().container().contains("211000042"));
    EXPECT_FALSE(store().ownShip().coordinate().has_value());

    // Another talker's VDO is another station's report.
    store().resetForTests();
    EXPECT_TRUE(send(sentence(payload, "GPVDO")));
    EXPECT_TRUE(store().container().contains("211000042"));
    EXPECT_FALSE(store().ownShip().coordinate().has_value());

    store().resetForTests();
    // The same payload now takes the other path: it moves the own ship and adds no target,
    // although it carries an MMSI.
    EXPECT_TRUE(send(sentence(payload, "AIVDO")));
    EXPECT_TRUE(store().container().isEmpty());
    const OwnShip& own = store().ownShip();
    ASSERT_TRUE(own.coordinate().has_value());
    // 54.5 and 10.25 degrees are whole multiples of the 1/600000 degree unit sent (32700000 and
    // 6150000), so the tight tolerance holds here.
    EXPECT_NEAR(54.5, own.coordinate()->lat, 1e-9);
    EXPECT_NEAR(10.25, own.coordinate()->lon, 1e-9);
    EXPECT_DOUBLE_EQ(44, own.heading());
    EXPECT_DOUBLE_EQ(6.2, own.speed());
    EXPECT_DOUBLE_EQ(45.5, own.course());
}

TEST_F(AisDecodeIntoStore, RefusedPayloadsChangeNothing) {
    const QString payload = positionPayload(PositionReport{});
    QString invalid = payload;
    invalid[5] = QChar(90);
    // The four payloads are one character short, one too long, one with code 90 from the armour
    // gap, and empty. Each goes out as VDM and as VDO, so neither the targets nor the own ship may
    // take anything from them.
    for (const QString& p : {payload.left(27), payload + QLatin1Char('1'), invalid, QString()}) {
        EXPECT_FALSE(send(sentence(p)));
        EXPECT_FALSE(send(sentence(p, "AIVDO")));
    }
    // This sentence ends after the channel, so it has no payload field at all.
    EXPECT_FALSE(send(QStringLiteral("AIVDM,1,1,,A")));
    EXPECT_TRUE(store().container().isEmpty());
    EXPECT_FALSE(store().ownShip().coordinate().has_value());
    EXPECT_TRUE(std::isnan(store().ownShip().heading()));
}

TEST_F(AisDecodeIntoStore, NotAvailableValuesAreNoData) {
    // Each field holds the value that stands for "not available". The rate of turn 0x80 is -128 as
    // a signed byte and is apart from the over-range values 127 and -127.
    PositionReport r;
    r.mmsi = 230000001;
    r.lat = 91;
    r.lon = 181;
    r.sog = 102.3;
    r.cog = 360;
    r.heading = 511;
    r.rot = 0x80;
    const QString payload = positionPayload(r);
    AisMessage123 m;
    ASSERT_TRUE(m.parse(AisInterpreter::getInstance().helper(), payload));
    EXPECT_DOUBLE_EQ(181, m.lon);  // the decoder keeps what was sent
    EXPECT_DOUBLE_EQ(91, m.lat);

    // The message still counts as decoded and still creates the target. Only the values are
    // missing: they are stored as NaN, and the text getters show dashes.
    ASSERT_TRUE(send(sentence(payload)));
    const auto v = store().container().value("230000001");
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->hasPosition());
    EXPECT_TRUE(std::isnan(v->speedOverGround));
    EXPECT_TRUE(std::isnan(v->courseOverGround));
    EXPECT_TRUE(std::isnan(v->trueHeading));
    EXPECT_TRUE(std::isnan(v->rateOfTurn));
    EXPECT_EQ(QStringLiteral("---"), v->getSOGValue());
    EXPECT_EQ(QStringLiteral("---"), v->getCOGValue());

    // The own station without a fix leaves the own ship alone.
    EXPECT_TRUE(send(sentence(payload, "AIVDO")));
    EXPECT_FALSE(store().ownShip().coordinate().has_value());
    EXPECT_FALSE(store().ownStationActive());
}

TEST_F(AisDecodeIntoStore, StaticDataOnlyCompleteAKnownTarget) {
    PayloadWriter w;
    // The fields up to the destination add up to 422 bits, and the padding to 426 gives 71
    // characters of six bits.
    w.put(5, 6).put(0, 2).put(244123456, 30).put(0, 2).put(9876543, 30);
    w.putText("PH1234", 7).putText("ZEEMEEUW", 20).put(36, 8);
    w.put(10, 9).put(3, 9).put(2, 6).put(2, 6).put(1, 4).put(0, 20).put(18, 8);
    w.putText("DEN HELDER", 20).pad(426);
    const QString payload = w.armoured();
    ASSERT_EQ(71, payload.size());
    const QString first = payload.left(40);
    const QString second = payload.mid(40);
    // Sends the message as characters 1 to 40 and 41 to 71 under the same sequence id and channel.
    // The result is that of the second part, the one that completes the message; it also states
    // the two fill bits.
    auto twoParts = [&] {
        send(sentence(first, "AIVDM", "2,1,3", "B"));
        return send(sentence(second, "AIVDM", "2,2,3", "B", 2));
    };
    // Before any position report of that MMSI nothing changes.
    EXPECT_TRUE(twoParts());
    EXPECT_TRUE(store().container().isEmpty());

    PositionReport r;
    r.mmsi = 244123456;
    ASSERT_TRUE(send(sentence(positionPayload(r))));
    int changed = 0;
    // The listener is added after the position report, so it counts just the static message: two
    // fragments, but one change event.
    store().addEventListener("ship-changed", [&](Event&) { ++changed; });
    EXPECT_TRUE(twoParts());
    EXPECT_EQ(1, changed);
    const auto v = store().container().value("244123456");
    EXPECT_EQ(QStringLiteral("ZEEMEEUW"), v->name());
    EXPECT_EQ(QStringLiteral("PH1234"), v->callsign());
    EXPECT_EQ(9876543, v->imoNumber);
    EXPECT_EQ(36, v->shipType());
    EXPECT_EQ(Vessel::SHIP_SAIL, v->shipMainType);
    // The draught is sent in tenths, so 18 becomes 1.8.
    EXPECT_DOUBLE_EQ(1.8, v->draught);
    EXPECT_EQ(10, v->dimensionToBow);
    EXPECT_TRUE(v->destination().startsWith(QStringLiteral("DEN HELDER")));
}

TEST_F(AisDecodeIntoStore, ClassBReportsOfOtherStationsBecomeTargets) {
    PositionReport r;
    r.type = 18;
    r.mmsi = 244999001;
    r.lat = 52.1;
    r.lon = 4.2;
    r.sog = 5.4;
    r.cog = 270;
    r.heading = 511;
    EXPECT_TRUE(send(sentence(positionPayload(r))));
    const auto v = store().container().value("244999001");
    ASSERT_TRUE(v);
    EXPECT_EQ(QStringLiteral("B"), v->getShipClass());
    EXPECT_DOUBLE_EQ(5.4, v->speedOverGround);
    EXPECT_DOUBLE_EQ(270, v->courseOverGround);
    EXPECT_TRUE(std::isnan(v->trueHeading));
    EXPECT_FALSE(store().ownShip().coordinate().has_value());

    // The own station's class B report moves the own ship but never sets a heading.
    store().ownShip().setHeading(10);
    EXPECT_TRUE(send(sentence(positionPayload(r), "AIVDO")));
    ASSERT_TRUE(store().ownShip().coordinate().has_value());
    EXPECT_DOUBLE_EQ(10, store().ownShip().heading());
    EXPECT_DOUBLE_EQ(270, store().ownShip().course());
}

TEST_F(AisDecodeIntoStore, AircraftAndBaseStationsKeepTheirKind) {
    PayloadWriter w9;
    // Unlike in the position reports of ships, the speed here is in whole knots: 120 is 120, not
    // 12.0. The course is in tenths, so 900 means 90 degrees, and the store keeps it as the
    // heading of the aircraft.
    w9.put(9, 6).put(0, 2).put(111232511, 30).put(300, 12).put(120, 10).put(0, 1);
    w9.put(test::scaled(4.5, 600000), 28).put(test::scaled(51.9, 600000), 27).put(900, 12);
    const QString sar = w9.pad(168).armoured();
    EXPECT_TRUE(send(sentence(sar)));
    const auto a = std::dynamic_pointer_cast<SarAircraft>(store().container().value("111232511"));
    ASSERT_TRUE(a);
    EXPECT_EQ(300u, a->altitude);
    EXPECT_DOUBLE_EQ(120, a->speedOverGround);
    EXPECT_DOUBLE_EQ(90, a->trueHeading);
    EXPECT_EQ(QStringLiteral("SAR Aircraft "), a->getTypeString());
    // getVessel hands out the aircraft; getSarAircraft refuses a plain vessel.
    EXPECT_EQ(a, store().getVessel("111232511"));
    PositionReport r;
    r.mmsi = 244000777;
    ASSERT_TRUE(send(sentence(positionPayload(r))));
    EXPECT_EQ(nullptr, store().getSarAircraft("244000777"));
    // With true as second argument these are mere lookups, and an unknown key gives null. Without
    // it, getVessel also hands out a vessel for a key that is not stored, as a later test uses.
    EXPECT_EQ(nullptr, store().getSarAircraft("999", true));
    EXPECT_EQ(nullptr, store().getVessel("999", true));

    // A type 9 report for a stored plain vessel is dropped.
    PayloadWriter w9b;
    w9b.put(9, 6).put(0, 2).put(244000777, 30).put(300, 12).pad(168);
    send(sentence(w9b.armoured()));
    EXPECT_EQ(nullptr, std::dynamic_pointer_cast<SarAircraft>(store().getVessel("244000777")));

    PayloadWriter w4;
    w4.put(4, 6).put(0, 2).put(2442000, 30).put(0, 40).put(1, 1);
    w4.put(test::scaled(4.1, 600000), 28).put(test::scaled(52.0, 600000), 27);
    EXPECT_TRUE(send(sentence(w4.pad(168).armoured())));
    // The key is the plain decimal number. This MMSI has seven digits and is not filled up with
    // zeros to nine.
    const auto base = store().container().value("2442000");
    ASSERT_TRUE(base);
    EXPECT_TRUE(base->isBaseStation());
    EXPECT_FALSE(base->isUnderWay());
    EXPECT_EQ(QStringLiteral("Base station "), base->getTypeString());
}

// Reports find their target by number; that must stay the target the store
// holds under the MMSI text, whatever was done to the store in between.
TEST_F(AisDecodeIntoStore, ReportsUpdateTheTargetStoredUnderTheirMmsi) {
    PositionReport r;
    r.mmsi = 244000777;
    // Sends the same ship again with another latitude, so that the latitude shows which object
    // took which report.
    const auto report = [&](double lat) {
        r.lat = lat;
        return send(sentence(positionPayload(r)));
    };
    const auto stored = [&] { return store().container().value("244000777"); };
    ASSERT_TRUE(report(54.1));
    const std::shared_ptr<Vessel> first = stored();
    ASSERT_TRUE(first);

    // Another object put in its place by hand takes the reports from now on.
    const auto other = std::make_shared<Vessel>(QStringLiteral("244000777"));
    store().addShip(other);
    // The interpreter must notice the exchange. If it went on writing to the object it had used
    // before, `first` would move to 54.2 and `other` would stay without a position.
    ASSERT_TRUE(report(54.2));
    EXPECT_EQ(other, stored());
    EXPECT_NEAR(54.2, other->lat, 1e-6);
    EXPECT_NEAR(54.1, first->lat, 1e-6);
    // Re-adding the first object by hand brings it back in the same way.
    store().addShip(first);
    ASSERT_TRUE(report(54.3));
    EXPECT_EQ(first, stored());
    EXPECT_NEAR(54.3, first->lat, 1e-6);
    EXPECT_NEAR(54.2, other->lat, 1e-6);

    // A removed or cleared target comes back as a new one.
    store().removeShip("244000777");
    ASSERT_TRUE(report(54.4));
    const std::shared_ptr<Vessel> afterRemoval = stored();
    ASSERT_TRUE(afterRemoval);
    // The test still holds `first`, so its memory cannot be used again for the new target. That
    // makes the comparison of the pointers meaningful.
    EXPECT_NE(first, afterRemoval);
    EXPECT_NEAR(54.3, first->lat, 1e-6);
    store().deleteAllShip();
    ASSERT_TRUE(report(54.5));
    ASSERT_TRUE(stored());
    EXPECT_NE(afterRemoval, stored());
    // After the exchange, the removal and the clearing, the order list names the target once, with
    // no leftover entries.
    EXPECT_EQ(QStringList{"244000777"}, test::orderOf(store()));

    // Static data reach the stored target too, and only a stored one.
    PayloadWriter w5;
    w5.put(5, 6).put(0, 2).put(244000777, 30).put(0, 32).putText("CALL", 7).putText("NAME", 20);
    EXPECT_TRUE(send(sentence(w5.pad(426).armoured(), "AIVDM", "1,1,", "A", 2)));
    EXPECT_EQ(QStringLiteral("NAME"), stored()->name());

    // A key that only reads like the number is another target.
    store().addShip(store().getVessel("0244000777"));
    // 0244000777 and 244000777 are equal as numbers but differ as text, and the text is the key.
    // The report must reach the target without the zero, and the other one stays without a
    // latitude.
    ASSERT_TRUE(report(54.6));
    EXPECT_NEAR(54.6, stored()->lat, 1e-6);
    EXPECT_TRUE(std::isnan(store().container().value("0244000777")->lat));

    // A store made afresh knows none of the old targets.
    const std::shared_ptr<Vessel> old = stored();
    AisContainer::resetForTests();
    ASSERT_TRUE(report(54.7));
    EXPECT_NE(old, stored());
    EXPECT_NEAR(54.6, old->lat, 1e-6);
}

TEST_F(AisDecodeIntoStore, OtherTypesAreIgnoredAndMostAreLogged) {
    QStringList lines;
    // The sink collects lines by reference into the local list. The fixture removes it again in
    // TearDown.
    SystemLogger::setSink([&](const QString& l) { lines << l; });
    PayloadWriter w8;
    w8.put(8, 6).put(0, 2).put(1, 30).pad(96);
    EXPECT_FALSE(send(sentence(w8.armoured())));
    ASSERT_EQ(1, lines.size());
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("AIS message id not handled 8")));
    PayloadWriter w20;
    w20.put(20, 6).put(0, 2).put(1, 30).pad(72);
    EXPECT_FALSE(send(sentence(w20.armoured())));
    // Type 20 is also refused, but it leaves no line in the log.
    EXPECT_EQ(1, lines.size());
    EXPECT_TRUE(store().container().isEmpty());
    // A busy channel full of them is counted, not logged line by line.
    for (int i = 0; i < 200; ++i) send(sentence(w8.armoured()));
    EXPECT_EQ(1, lines.size());
    // The first message after the pause brings two lines: the sum of those held back, then its
    // own. The sum is 200 and not 201, so the type 20 message is not counted.
    clock_.advance(1000);
    send(sentence(w8.armoured()));
    ASSERT_EQ(3, lines.size());
    EXPECT_TRUE(lines[1].contains(QStringLiteral("200 more AIS messages of other types")));
}

}  // namespace
}  // namespace ulvar
