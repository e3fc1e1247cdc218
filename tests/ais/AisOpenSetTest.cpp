// The open AIS case set: every in-scope message decodes to the expected fields,
// every input that must not yield a message yields nothing, and other types are
// ignored.
#include "ais/AisContainer.h"
#include "ais/AisEvents.h"
#include "ais/AisInterpreter.h"
#include "ais/AisMessages.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "support/TestSupport.h"

#include "AisTestUtil.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

namespace ulvar {
namespace {

// Starts out as refused with an empty text, which is what a line without a proper frame returns.
struct Framed {
    bool accepted = false;  // the framer would pass it on
    QString text;           // without "!" and cut before "*"
};

// What the framer hands the VDM parser: the checksum must match, and the text
// goes on without its start character and checksum. Receiver metadata after the
// checksum belongs to the case file's sources, not to the sentence.
Framed frame(const QString& line) {
    Framed f;
    const qsizetype bang = line.indexOf(QLatin1Char('!'));
    const qsizetype star = line.indexOf(QLatin1Char('*'), bang);
    // Two characters must follow the star. In "!AB*03" the star is at index 3 and the length is 6,
    // so 3 + 3 just fits.
    if (bang < 0 || star < 0 || star + 3 > line.size()) return f;
    int sum = 0;
    // The checksum is the exclusive or of the characters between "!" and "*", both left out. For
    // "AB" that is 0x41 ^ 0x42 = 0x03.
    for (qsizetype i = bang + 1; i < star; ++i) sum ^= line[i].toLatin1();
    bool ok = false;
    // toInt returns 0 for text that is not hexadecimal, and 0 can also be a real checksum. For
    // that reason `ok` is tested along with the comparison.
    const int given = line.mid(star + 1, 2).toInt(&ok, 16);
    // The text is set even when the checksum is wrong. Callers that care must look at `accepted`;
    // joinedPayload does not.
    f.text = line.mid(bang + 1, star - bang - 1);
    f.accepted = ok && given == sum;
    return f;
}

// Reads one JSON object per line and skips blank lines. A file that cannot be opened gives an
// empty list and no error, which the case counts at the end of two tests would reveal.
QList<QJsonObject> loadCases(const QString& path) {
    QList<QJsonObject> cases;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return cases;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty()) cases.append(QJsonDocument::fromJson(line).object());
    }
    return cases;
}

QString joinedPayload(const QJsonObject& c, int* fill) {
    QString payload;
    for (const auto& s : c.value("sentences").toArray()) {
        // In "AIVDM,2,1,3,B,payload,0" the payload is field 5 and the fill count field 6. Each
        // sentence overwrites `fill`, so the last one decides, as it must, since the padding sits
        // at the end of the joined payload. Without sentences the caller's value stays.
        const QStringList fields = frame(s.toString()).text.split(QLatin1Char(','));
        payload += fields.value(5);
        *fill = fields.value(6).toInt();
    }
    return payload;
}

// Lets the tests compare flags and numbers in the same way: a JSON true counts as 1 and false as
// 0. A missing key gives 0, so it cannot be told from a real zero.
double num(const QJsonObject& c, const char* key) {
    const QJsonValue v = c.value(QLatin1String(key));
    return v.isBool() ? (v.toBool() ? 1.0 : 0.0) : v.toDouble();
}

// The target store keeps "not available" as no value.
double storedSpeed(double sog) {
    // 102.3 is the highest value that the ten-bit field in tenths can hold (1023) and means "not
    // available". Speeds below it pass unchanged.
    return sog >= 102.3 ? NAN : sog;
}
double storedCourse(double cog) {
    return cog >= 360 ? NAN : cog;
}
// Covers 511, the "not available" value, along with everything else from 360 upwards.
double storedHeading(double h) {
    return h >= 360 ? NAN : h;
}

void expectSame(double expected, double actual, const QString& what) {
    // NaN is unequal to itself, so a plain comparison would fail even where both sides rightly
    // have no value.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << qPrintable(what) << " = " << actual;
    else
        EXPECT_DOUBLE_EQ(expected, actual) << qPrintable(what);
}

void expectPosition(const QJsonObject& c, double lat, double lon, const QString& id) {
    // One coordinate out of range is enough to lose the position: latitude 91 with a valid
    // longitude must still leave both stored values as NaN.
    if (std::fabs(num(c, "lat")) > 90 || std::fabs(num(c, "lon")) > 180) {
        EXPECT_TRUE(std::isnan(lat) && std::isnan(lon)) << qPrintable(id) << " has no position";
        return;
    }
    // One transmitted unit is 1/600000 degree, about 1.7e-6, so the tolerance is smaller than a
    // single step.
    EXPECT_NEAR(num(c, "lat"), lat, 1e-6) << qPrintable(id);
    EXPECT_NEAR(num(c, "lon"), lon, 1e-6) << qPrintable(id);
}

class AisOpenSet : public ::testing::Test {
  protected:
    void SetUp() override {
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
        // Swallows the log lines that unhandled message types would cause.
        SystemLogger::setSink([](const QString&) {});
    }
    void TearDown() override {
        SystemLogger::setSink({});
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
    }

    // Feeds the case's sentences as the framer would; true when a message came out.
    bool feed(const QJsonObject& c) {
        // The call stands to the left of ||, so it runs for every accepted sentence. The other way
        // round, the first decoded message would keep the later sentences from being fed.
        // Sentences with a bad checksum are skipped, as the interpreter would not get to see them.
        bool decoded = false;
        for (const auto& s : c.value("sentences").toArray()) {
            const Framed f = frame(s.toString());
            if (f.accepted)
                decoded = AisInterpreter::getInstance().parseSentence(f.text) || decoded;
        }
        return decoded;
    }

    ScopedManualClock clock_{1000};
};

TEST_F(AisOpenSet, InScopeMessagesDecodeToTheExpectedFields) {
    ULVAR_REQUIRE_TESTDATA(path, "nmea/ais_cases.jsonl");
    const AisDecodeHelper helper;
    int checked = 0;
    // Cases with an "expect" entry or the label for other types are left out here and are what the
    // last test of this set takes. Between them, the two tests cover the whole file: 97 and 23
    // cases.
    for (const QJsonObject& c : loadCases(path)) {
        if (c.contains("expect") || c.value("labels").toArray().contains("out_of_scope_type"))
            continue;
        const QString id = c.value("id").toString();
        const int type = c.value("type").toInt();
        int fill = 0;
        const QString payload = joinedPayload(c, &fill);
        SCOPED_TRACE(qPrintable(id));
        // The decoder keeps the values as transmitted.
        if (type <= 3) {
            AisMessage123 m;
            // The payload was joined by the test itself, so this checks the parser alone, without
            // fragment handling or store. An ASSERT that fails ends the whole loop, not just this
            // case.
            ASSERT_TRUE(m.parse(helper, payload, fill));
            EXPECT_EQ(type, int(m.messageType));
            // Compared as numbers, because the case file holds the MMSI as a number and the
            // message as text.
            EXPECT_EQ(c.value("mmsi").toInteger(), m.mmsi.toLongLong());
            EXPECT_EQ(num(c, "status"), m.navStatus);
            // This is the indicator as sent, including -128. The rate derived from it is checked
            // in the next test, against the store.
            EXPECT_EQ(num(c, "rot"), m.rateOfTurnIndicator);
            EXPECT_DOUBLE_EQ(num(c, "sog"), m.speedOverGround);
            EXPECT_EQ(num(c, "accuracy"), m.positionAccuracy);
            EXPECT_NEAR(num(c, "lat"), m.lat, 1e-6);
            EXPECT_NEAR(num(c, "lon"), m.lon, 1e-6);
            EXPECT_DOUBLE_EQ(num(c, "cog"), m.courseOverGround);
            EXPECT_EQ(num(c, "heading"), m.trueHeading);
        } else if (type == 4) {
            AisMessage4 m;
            ASSERT_TRUE(m.parse(helper, payload, fill));
            EXPECT_EQ(c.value("mmsi").toInteger(), m.mmsi.toLongLong());
            EXPECT_EQ(num(c, "accuracy"), m.positionAccuracy);
            EXPECT_NEAR(num(c, "lat"), m.lat, 1e-6);
            EXPECT_NEAR(num(c, "lon"), m.lon, 1e-6);
        } else if (type == 5) {
            AisMessage5 m;
            ASSERT_TRUE(m.parse(helper, payload, fill));
            EXPECT_EQ(c.value("mmsi").toInteger(), m.mmsi.toLongLong());
            EXPECT_EQ(num(c, "imo"), m.imoNumber);
            // The case file strips trailing blanks; the decoder keeps them.
            auto trimmed = [](QString s) {
                while (s.endsWith(QLatin1Char(' '))) s.chop(1);
                return s;
            };
            EXPECT_EQ(c.value("callsign").toString(), trimmed(m.callsign));
            EXPECT_EQ(c.value("name").toString(), trimmed(m.name));
            EXPECT_EQ(c.value("destination").toString(), trimmed(m.destination));
            EXPECT_EQ(num(c, "shiptype"), m.shipType);
            EXPECT_EQ(num(c, "to_bow"), m.dimensionToBow);
            EXPECT_EQ(num(c, "to_stern"), m.dimensionToStern);
            EXPECT_EQ(num(c, "to_port"), m.dimensionToPort);
            EXPECT_EQ(num(c, "to_starboard"), m.dimensionToStarboard);
            EXPECT_DOUBLE_EQ(num(c, "draught"), m.draught);
        } else if (type == 9) {
            AisMessage9 m;
            ASSERT_TRUE(m.parse(helper, payload, fill));
            EXPECT_EQ(c.value("mmsi").toInteger(), m.mmsi.toLongLong());
            EXPECT_EQ(num(c, "alt"), m.altitude);
            // Whole knots here, so the values can be compared exactly. The other types send
            // tenths.
            EXPECT_EQ(num(c, "sog"), m.speedOverGround);
            EXPECT_EQ(num(c, "accuracy"), m.positionAccuracy);
            EXPECT_NEAR(num(c, "lat"), m.lat, 1e-6);
            EXPECT_NEAR(num(c, "lon"), m.lon, 1e-6);
            EXPECT_DOUBLE_EQ(num(c, "cog"), m.courseOverGround);
        } else {
            // What is left must be type 18. A new type in the case file stops the test here
            // instead of being parsed as the wrong message.
            ASSERT_EQ(18, type);
            AisMessage18 m;
            ASSERT_TRUE(m.parse(helper, payload, fill));
            EXPECT_EQ(c.value("mmsi").toInteger(), m.mmsi.toLongLong());
            EXPECT_DOUBLE_EQ(num(c, "sog"), m.speedOverGround);
            EXPECT_EQ(num(c, "accuracy"), m.positionAccuracy);
            EXPECT_NEAR(num(c, "lat"), m.lat, 1e-6);
            EXPECT_NEAR(num(c, "lon"), m.lon, 1e-6);
            EXPECT_DOUBLE_EQ(num(c, "cog"), m.courseOverGround);
            EXPECT_EQ(num(c, "heading"), m.trueHeading);
        }
        ++checked;
    }
    // Guards against a test that passes without doing anything, for example on an empty list. It
    // has to be adjusted when cases are added to the file.
    EXPECT_EQ(97, checked);
}

TEST_F(AisOpenSet, InScopeSentencesReachTheStoreOrTheOwnShip) {
    ULVAR_REQUIRE_TESTDATA(path, "nmea/ais_cases.jsonl");
    for (const QJsonObject& c : loadCases(path)) {
        if (c.contains("expect") || c.value("labels").toArray().contains("out_of_scope_type"))
            continue;
        const QString id = c.value("id").toString();
        SCOPED_TRACE(qPrintable(id));
        // Each case starts from an empty store, so the later check for exactly one target holds.
        // The reference to the store is taken after the reset.
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
        AisContainer& store = AisContainer::instance();
        const QString mmsi = QString::number(c.value("mmsi").toInteger());
        const int type = c.value("type").toInt();
        const bool own = c.value("labels").toArray().contains("vdo_own_ship");
        // Static data only ever complete a target that a position report made.
        if (type == 5) store.addShip(store.getVessel(mmsi));

        ASSERT_TRUE(feed(c));
        // Messages in several sentences must leave no open fragments behind once they are decoded.
        EXPECT_EQ(0u, AisInterpreter::getInstance().pendingMessages());

        if (own) {
            EXPECT_TRUE(store.container().isEmpty());
            const OwnShip& ship = store.ownShip();
            // A report of the own station without a position leaves the own ship unset, so speed
            // and course are not compared either.
            if (std::fabs(num(c, "lat")) > 90) {
                EXPECT_FALSE(ship.coordinate().has_value());
                continue;
            }
            ASSERT_TRUE(ship.coordinate().has_value());
            expectPosition(c, ship.coordinate()->lat, ship.coordinate()->lon, id);
            expectSame(storedSpeed(num(c, "sog")), ship.speed(), "speed");
            expectSame(storedCourse(num(c, "cog")), ship.course(), "course");
            // Type 18 is left out, as class B reports of the own station do not supply its
            // heading.
            if (type <= 3) expectSame(storedHeading(num(c, "heading")), ship.heading(), "heading");
            continue;
        }
        ASSERT_TRUE(store.container().contains(mmsi));
        const std::shared_ptr<Vessel> v = store.container().value(mmsi);
        // One target and one entry in the order list, even for type 5, where the target existed
        // before the message came.
        EXPECT_EQ(QStringList{mmsi}, test::orderOf(store));
        switch (type) {
            case 1:
            case 2:
            case 3:
                EXPECT_EQ(num(c, "status"), v->navStatus);
                expectSame(storedSpeed(num(c, "sog")), v->speedOverGround, "sog");
                expectSame(storedCourse(num(c, "cog")), v->courseOverGround, "cog");
                expectSame(storedHeading(num(c, "heading")), v->trueHeading, "heading");
                expectPosition(c, v->lat, v->lon, id);
                // -128 means that no rate was given, so there is no number to compare.
                if (num(c, "rot") == -128) {
                    EXPECT_TRUE(std::isnan(v->rateOfTurn));
                } else {
                    const double rot = num(c, "rot");
                    // Squaring loses the sign and copysign restores it: for -20 the quotient is
                    // -4.226, its square 17.86, and the result -17.86 degrees per minute.
                    EXPECT_NEAR(std::copysign(std::pow(rot / 4.733, 2), rot), v->rateOfTurn, 1e-9);
                }
                // True for 127 and -127, and by this condition for -128 as well: there the flag is
                // expected to be set although the rate itself is NaN.
                EXPECT_EQ(std::fabs(num(c, "rot")) > 126, v->rateOfTurnOverRange);
                EXPECT_EQ(QStringLiteral("A"), v->getShipClass());
                break;
            case 4:
                expectPosition(c, v->lat, v->lon, id);
                EXPECT_TRUE(v->isBaseStation());
                EXPECT_EQ(Vessel::BASESTATION, v->shipMainType);
                // A base station gets a real speed of 0, not NaN as for a ship whose speed is
                // unknown.
                EXPECT_EQ(0, v->speedOverGround);
                break;
            case 5:
                EXPECT_EQ(c.value("name").toString(), v->name().trimmed());
                EXPECT_EQ(c.value("callsign").toString(), v->callsign().trimmed());
                EXPECT_EQ(num(c, "shiptype"), v->shipType());
                EXPECT_DOUBLE_EQ(num(c, "draught"), v->draught);
                EXPECT_EQ(num(c, "to_bow"), v->dimensionToBow);
                break;
            case 9: {
                // The pointer is borrowed from `v`, which keeps the aircraft alive. Null would
                // mean that the store had made a plain vessel.
                auto* a = dynamic_cast<SarAircraft*>(v.get());
                ASSERT_NE(nullptr, a);
                EXPECT_EQ(num(c, "alt"), a->altitude);
                // The limit is 1023 whole knots. storedSpeed would be wrong here, since it would
                // turn a normal aircraft speed such as 120 into NaN.
                expectSame(num(c, "sog") >= 1023 ? NAN : num(c, "sog"), a->speedOverGround, "sog");
                // The message has a course but no heading, and the store puts the course into
                // trueHeading.
                expectSame(storedCourse(num(c, "cog")), a->trueHeading, "heading");
                expectPosition(c, v->lat, v->lon, id);
                EXPECT_EQ(Vessel::SHIP_SAR, a->shipMainType);
                break;
            }
            case 18:
                expectSame(storedSpeed(num(c, "sog")), v->speedOverGround, "sog");
                expectSame(storedCourse(num(c, "cog")), v->courseOverGround, "cog");
                expectSame(storedHeading(num(c, "heading")), v->trueHeading, "heading");
                expectPosition(c, v->lat, v->lon, id);
                EXPECT_EQ(QStringLiteral("B"), v->getShipClass());
                break;
            default:
                // FAIL leaves the function, so the remaining cases are not run.
                FAIL() << "unexpected type " << type;
        }
    }
}

TEST_F(AisOpenSet, InputsWithoutAMessageAndOtherTypesLeaveEverythingAlone) {
    ULVAR_REQUIRE_TESTDATA(path, "nmea/ais_cases.jsonl");
    int checked = 0;
    for (const QJsonObject& c : loadCases(path)) {
        const bool outOfScope = c.value("labels").toArray().contains("out_of_scope_type");
        // The exact opposite of the filter in the two tests above, so no case is missed and none
        // is tested twice.
        if (!c.contains("expect") && !outOfScope) continue;
        SCOPED_TRACE(qPrintable(c.value("id").toString()));
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
        int events = 0;
        // Added again for each case, after the reset. It catches a change that an empty container
        // alone would not show, such as a target added and removed again.
        AisContainer::instance().addEventListener(ShipChangeEvent::SHIP_CHANGED_EVENT,
                                                  [&](Event&) { ++events; });
        // False for the case as a whole: not one of its sentences may produce a message.
        EXPECT_FALSE(feed(c));
        const AisContainer& store = AisContainer::instance();
        EXPECT_TRUE(store.container().isEmpty());
        EXPECT_EQ(0, events);
        // The const reference is enough for reading the container. The cast allows the call to
        // ownShip() and is valid because instance() hands out a non-const object.
        EXPECT_FALSE(const_cast<AisContainer&>(store).ownShip().coordinate().has_value());
        EXPECT_TRUE(std::isnan(const_cast<AisContainer&>(store).ownShip().heading()));
        ++checked;
    }
    // Together with the 97 above this makes 120 cases. An unreadable file would give 0 and fail
    // here.
    EXPECT_EQ(23, checked);
}

}  // namespace
}  // namespace ulvar
