// AIS sentences reach the store through the source connection as the
// composition root wires it (framer, VDM/VDO parser, AIS routing), the GPS fix
// of an RMC reaches the AIS own ship the same way, and no input upsets the
// decoder.
#include "ais/AisContainer.h"
#include "ais/AisInterpreter.h"
#include "ais/AisTestUtil.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "core/UnitKinds.h"
#include "nmea/NmeaPacketer.h"
#include "startup/DataSide.h"
#include "support/HubFakes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

namespace ulvar {
namespace {

class AisThroughParser : public ::testing::Test {
  protected:
    void SetUp() override {
        SystemLogger::setSink([](const QString&) {});
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
        NmeaPacketer::reset();
        data_ = std::make_unique<DataSide>();
        place_ = data_->liveData().listen(ParserNotifier::ListenerSlot::MessagesHandler, stored_);
    }
    void TearDown() override {
        place_.reset();
        data_.reset();
        NmeaPacketer::reset();
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
        Direction::resetVariationForTests();
        SystemLogger::setSink({});
    }
    // Hands a chunk to the connection as a live source would; the record keys
    // the hub stored, in order.
    QStringList feed(const std::string& chunk) {
        journal_.take();
        data_->link().handleSocketData(QByteArrayView(chunk.data(), qsizetype(chunk.size())));
        QStringList keys;
        for (const QString& e : journal_.take())
            if (e.startsWith("stored:changed:")) keys << e.mid(15);
        return keys;
    }

    test::TempFolders folders_;
    ScopedManualClock clock_{1000};
    test::Journal journal_;
    test::RecordingListener stored_{journal_, "stored"};
    std::unique_ptr<DataSide> data_;
    Subscription place_;
};

// A line as it comes over the wire: start character, sentence, checksum, CR LF.
std::string line(const QString& sentence, char start = '!') {
    int sum = 0;
    for (QChar c : sentence) sum ^= c.toLatin1();
    return (QChar(start) + sentence +
            QStringLiteral("*%1\r\n").arg(sum, 2, 16, QLatin1Char('0')).toUpper())
        .toStdString();
}

TEST_F(AisThroughParser, MultiSentenceMessageBetweenOtherSentences) {
    test::PositionReport target;
    target.mmsi = 477553000;
    target.lat = 47.5;
    test::PayloadWriter w5;
    w5.put(5, 6).put(0, 2).put(477553000, 30).put(0, 32).putText("CALL", 7).putText("NORDIC", 20);
    const QString five = w5.pad(426).armoured();
    test::PositionReport own;
    own.lat = 20;
    own.lon = 10;
    const std::string chunk =
        line(test::sentence(test::positionPayload(target), "AIVDM", "1,1,", "B")) +
        line(test::sentence(five.left(40), "AIVDM", "2,1,3", "B")) +
        "$IIDBT,013.5,f,004.1,M,002.2,F*13\r\n" +
        line(test::sentence(five.mid(40), "AIVDM", "2,2,3", "B", 2)) +
        line(test::sentence(test::positionPayload(own), "AIVDO"));
    const QStringList keys = feed(chunk);
    EXPECT_EQ(keys.count("dbt"), 1);
    EXPECT_FALSE(keys.contains("vdm")) << "AIS sentences never reach the hub";
    AisContainer& store = AisContainer::instance();
    ASSERT_TRUE(store.container().contains("477553000"));
    EXPECT_EQ(QStringLiteral("NORDIC"), store.container().value("477553000")->name());
    ASSERT_TRUE(store.ownShip().coordinate().has_value());
    EXPECT_NEAR(20.0, store.ownShip().coordinate()->lat, 1e-6);
    EXPECT_NEAR(10.0, store.ownShip().coordinate()->lon, 1e-6);
}

// Receivers and multiplexers that put an IEC 61162-450 tag block in front of
// each line still give targets; a line whose tag block fails its checksum is
// dropped whole.
TEST_F(AisThroughParser, TaggedLinesGiveTargets) {
    auto tagged = [](const std::string& content, const std::string& wire) {
        int sum = 0;
        for (char c : content) sum ^= c;
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", sum);
        return "\\" + content + "*" + hex + "\\" + wire;
    };
    test::PositionReport first;
    first.mmsi = 366123001;
    first.lat = 37.5;
    test::PositionReport second;
    second.mmsi = 366123002;
    second.lat = 37.6;
    std::string bad = tagged("s:r3669961,c:1241544036",
                             line(test::sentence(test::positionPayload(second), "AIVDM")));
    bad[bad.find('*') + 1] ^= 1;  // the tag block's checksum, not the sentence's
    const std::string chunk = tagged("s:r3669961,c:1241544035",
                                     line(test::sentence(test::positionPayload(first), "AIVDM"))) +
                              bad;
    feed(chunk);
    const AisContainer& store = AisContainer::instance();
    ASSERT_TRUE(store.container().contains("366123001"));
    EXPECT_FALSE(store.container().contains("366123002"));
}

TEST_F(AisThroughParser, GarbageNeverUpsetsTheDecoder) {
    std::mt19937 rng(8);
    const QString alphabet = QStringLiteral(
        "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVW`abcdefghijklmnopqrstuvw,XYZ!$*\\ ");
    AisInterpreter& interpreter = AisInterpreter::getInstance();
    for (int i = 0; i < 20000; ++i) {
        const int count = static_cast<int>(rng() % 12);
        const int number = static_cast<int>(rng() % 12);
        QString payload;
        const int len = static_cast<int>(rng() % 200);
        for (int k = 0; k < len; ++k)
            payload += alphabet[static_cast<qsizetype>(rng() % alphabet.size())];
        const QString frag = QStringLiteral("%1,%2,%3").arg(count).arg(number).arg(rng() % 20);
        const QString s = test::sentence(payload, i % 3 ? "AIVDM" : "AIVDO", frag,
                                         QString::number(rng() % 3), static_cast<int>(rng() % 8));
        interpreter.parseSentence(
            QStringView(s).left(static_cast<qsizetype>(rng() % (s.size() + 1))));
        ASSERT_LE(interpreter.pendingMessages(), AisInterpreter::MAX_PENDING);
        if (i % 1000 == 0) clock_.advance(700);
    }
}

// A receive-only AIS: the GPS fix of an RMC places the own ship, with the course
// back in true degrees although the record keeps it magnetic.
TEST_F(AisThroughParser, RmcFixPlacesTheOwnShipWithoutOwnStationReports) {
    Direction::setVariation(0);
    Direction::setIsVariationValid(false);
    const QStringList keys =
        feed("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n");
    ASSERT_TRUE(keys.contains("rmc"));
    const OwnShip& own = AisContainer::instance().ownShip();
    ASSERT_TRUE(own.coordinate().has_value());
    EXPECT_NEAR(own.coordinate()->lat, 48.1173, 1e-6);
    EXPECT_NEAR(own.coordinate()->lon, 11.5166667, 1e-6);
    EXPECT_NEAR(own.speed(), 22.4, 1e-9);
    EXPECT_NEAR(own.course(), 84.4, 1e-9);
    Direction::setVariation(0);
    Direction::setIsVariationValid(false);
}

// What an RMC does not carry is not given to the own ship: no position, no
// placement (the record's 0/0 or an older fix is not where the boat is); a course
// that is not a number is an unknown course, not the variation.
TEST_F(AisThroughParser, RmcGivesTheOwnShipOnlyWhatItCarries) {
    auto nmea = [](const char* body) { return line(QString::fromLatin1(body), '$'); };
    Direction::setVariation(0);
    Direction::setIsVariationValid(false);
    const OwnShip& own = AisContainer::instance().ownShip();

    // Without a position the sentence is no fix and is refused altogether.
    EXPECT_FALSE(feed(nmea("GPRMC,123519,A,,,,,022.4,084.4,230394,003.1,W")).contains("rmc"));
    EXPECT_FALSE(own.coordinate().has_value());

    ASSERT_TRUE(
        feed(nmea("GPRMC,123520,A,4807.038,N,01131.000,E,022.4,x,230394,003.1,W")).contains("rmc"));
    ASSERT_TRUE(own.coordinate().has_value());
    EXPECT_NEAR(own.coordinate()->lat, 48.1173, 1e-6);
    EXPECT_NEAR(own.speed(), 22.4, 1e-9);
    EXPECT_TRUE(std::isnan(own.course())) << own.course();
}

}  // namespace
}  // namespace ulvar
