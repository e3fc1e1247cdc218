/*
 * Exercises the shared UnitHandler: writing a unit choice, announcing it to listeners, and saving
 * and restoring all choices through UlvarLocalStore. Writers take numeric codes, store the new
 * choice beside the previous one and send a UnitChangedEvent from inside the call. The fixture
 * records the announced kinds and the log lines, so tests can compare order and count as well as
 * the final state. Since handler, variation, store and log sink are global, the fixture resets
 * them around each test.
 */
#include "base/SystemLogger.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "support/TestSupport.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ulvar;

namespace {

class UnitHandlerTest : public ::testing::Test {
  protected:
    // The handler is reset before the listener is added, because resetForTests also drops
    // listeners. Added earlier, the listener would be lost and announced would stay empty.
    void SetUp() override {
        UlvarLocalStore::resetForTests();
        units().resetForTests();
        Direction::resetVariationForTests();
        SystemLogger::setSink([this](const QString& line) { logLines << line; });
        units().addEventListener(UnitChangedEvent::CHANGE, [this](Event& e) {
            auto* changed = dynamic_cast<UnitChangedEvent*>(&e);
            // A failed ASSERT returns from this lambda only, which keeps the next line from using
            // a null pointer; the writer that sent the event carries on.
            ASSERT_NE(changed, nullptr);
            announced.push_back(changed->typeKlass);
        });
    }
    // The listener and the log sink both capture this, so they have to be gone before the fixture
    // is destroyed. The handler reset drops the first and the empty sink replaces the second.
    void TearDown() override {
        units().resetForTests();
        Direction::resetVariationForTests();
        UlvarLocalStore::resetForTests();
        SystemLogger::setSink({});
    }
    static UnitHandler& units() { return UnitHandler::instance(); }

    test::TempFolders folders;
    // Kinds in the order they were announced. Tests clear it after their preparing writes, so that
    // only the step under test is counted.
    std::vector<UnitKind> announced;
    QStringList logLines;
};

void expectDefaults(const UnitHandler& u) {
    EXPECT_EQ(u.temperature(), Temperature::CELSIUS);
    EXPECT_EQ(u.depth(), Depth::METER);
    EXPECT_EQ(u.distance(), Distance::NM);
    EXPECT_EQ(u.smallDistance(), SmallDistance::METER);
    EXPECT_EQ(u.anchorDistance(), AnchorDistance::FEET);
    EXPECT_EQ(u.speed(), Speed::KTS);
    EXPECT_EQ(u.windSpeed(), WindSpeed::KTS);
    EXPECT_EQ(u.direction(), Direction::MAGNETIC);
}

// SetUp has emptied the store, so loadUnits finds no saved entry. The previous choices must equal
// the current ones then, and nothing may be announced.
TEST_F(UnitHandlerTest, FreshInstallUsesTheDefaults) {
    units().loadUnits();
    expectDefaults(units());
    EXPECT_EQ(units().prevAnchorDistance(), AnchorDistance::FEET);
    EXPECT_EQ(units().prevSmallDistance(), SmallDistance::METER);
    EXPECT_TRUE(announced.empty());
}

TEST_F(UnitHandlerTest, EachWriterRecordsThePreviousChoiceAndAnnouncesItsKind) {
    struct Case {
        void (UnitHandler::*write)(double);
        double (UnitHandler::*current)() const;
        double (UnitHandler::*previous)() const;
        double value;
        UnitKind kind;
    };
    // setDistance is left out because it announces three kinds instead of one; the next test
    // covers it. Each value differs from the default, so the first write is a real change: speed
    // goes from KTS to MS, with KTS kept as previous.
    const Case cases[] = {
        {&UnitHandler::setTemperature, &UnitHandler::temperature, &UnitHandler::prevTemperature,
         Temperature::KELVIN, UnitKind::Temperature},
        {&UnitHandler::setDepth, &UnitHandler::depth, &UnitHandler::prevDepth, Depth::FATHOM,
         UnitKind::Depth},
        {&UnitHandler::setSmallDistance, &UnitHandler::smallDistance,
         &UnitHandler::prevSmallDistance, SmallDistance::FEET, UnitKind::SmallDistance},
        {&UnitHandler::setAnchorDistance, &UnitHandler::anchorDistance,
         &UnitHandler::prevAnchorDistance, AnchorDistance::METER, UnitKind::AnchorDistance},
        {&UnitHandler::setSpeed, &UnitHandler::speed, &UnitHandler::prevSpeed, Speed::MS,
         UnitKind::Speed},
        {&UnitHandler::setWindSpeed, &UnitHandler::windSpeed, &UnitHandler::prevWindSpeed,
         WindSpeed::BF, UnitKind::WindSpeed},
        {&UnitHandler::setDirection, &UnitHandler::direction, &UnitHandler::prevDirection,
         Direction::TRUE, UnitKind::Direction},
    };
    for (const Case& c : cases) {
        announced.clear();
        const double before = (units().*c.current)();
        (units().*c.write)(c.value);
        EXPECT_EQ((units().*c.current)(), c.value);
        EXPECT_EQ((units().*c.previous)(), before);
        EXPECT_EQ(announced, std::vector<UnitKind>{c.kind});

        // The same choice again is announced too, and the conversion is then
        // the identity.
        (units().*c.write)(c.value);
        EXPECT_EQ((units().*c.previous)(), c.value);
        // The list was cleared once per row, so two entries mean one announcement for each of the
        // two writes.
        EXPECT_EQ(announced.size(), 2u);
    }
}

// A distance choice announces the anchor distance (when it follows), the
// distance and the small distance, in that order, and leaves the small-distance
// choice alone.
TEST_F(UnitHandlerTest, DistanceChoiceAnnouncementOrder) {
    struct Case {
        double distance;
        double anchor;
    };
    // Each row flips the anchor distance left by the row before, starting from the default FEET:
    // METER, FEET, METER, FEET. An anchor distance that failed to follow would therefore show in
    // every row.
    const Case cases[] = {{Distance::KM, AnchorDistance::METER},
                          {Distance::MILE, AnchorDistance::FEET},
                          {Distance::METER, AnchorDistance::METER},
                          {Distance::NM, AnchorDistance::FEET}};
    // FEET is not the default, so a distance choice that reset the small distance would be
    // noticed.
    units().setSmallDistance(SmallDistance::FEET);
    for (const Case& c : cases) {
        announced.clear();
        units().setDistance(c.distance);
        EXPECT_EQ(announced, (std::vector<UnitKind>{UnitKind::AnchorDistance, UnitKind::Distance,
                                                    UnitKind::SmallDistance}));
        EXPECT_EQ(units().distance(), c.distance);
        EXPECT_EQ(units().anchorDistance(), c.anchor);
        EXPECT_EQ(units().smallDistance(), SmallDistance::FEET);
    }
}

// Limits of small distances must not be converted a second time by the
// SmallDistance announcement of a distance choice.
TEST_F(UnitHandlerTest, SmallDistanceLimitsSurviveADistanceChoice) {
    units().setSmallDistance(SmallDistance::FEET);  // previous: metres
    double limitInFeet = 0;
    // Listeners convert their stored limits with convertFromOldToNew when a kind is announced. If
    // the previous small distance were still METER at that moment, 500 feet would be taken for
    // metres and become about 1640. The distance choice must first set previous to FEET, which
    // makes the conversion the identity. Starting from 0, the limit also shows whether the
    // announcement came at all.
    units().addEventListener(UnitChangedEvent::CHANGE, [&](Event& e) {
        if (static_cast<UnitChangedEvent&>(e).typeKlass == UnitKind::SmallDistance)
            limitInFeet = SmallDistance().convertFromOldToNew(500);
    });
    units().setDistance(Distance::KM);
    EXPECT_EQ(units().prevSmallDistance(), SmallDistance::FEET);
    EXPECT_DOUBLE_EQ(limitInFeet, 500);
}

// The event is delivered synchronously and after the new choice is stored, so a listener can read
// the handler directly and seen is filled when setSpeed returns.
TEST_F(UnitHandlerTest, ListenersRunInsideTheWriterWithTheNewChoice) {
    double seen = 0;
    units().addEventListener(UnitChangedEvent::CHANGE, [&](Event&) { seen = units().speed(); });
    units().setSpeed(Speed::KMH);
    EXPECT_EQ(seen, Speed::KMH);
}

// An invalid variation moves a TRUE choice to FORCED_MAGNETIC through the handler, with TRUE
// recorded as previous. The second call finds the choice already forced and must stay silent,
// otherwise listeners would convert again.
TEST_F(UnitHandlerTest, CheckVariationAnnouncesANestedDirectionChange) {
    units().setDirection(Direction::TRUE);
    announced.clear();
    Direction::setIsVariationValid(false);
    EXPECT_EQ(units().direction(), Direction::FORCED_MAGNETIC);
    EXPECT_EQ(units().prevDirection(), Direction::TRUE);
    EXPECT_EQ(announced, std::vector<UnitKind>{UnitKind::Direction});
    Direction::setIsVariationValid(false);  // nothing to move
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(UnitHandlerTest, UnknownWrittenChoicesFallBackToTheDefault) {
    struct Case {
        void (UnitHandler::*write)(double);
        double (UnitHandler::*current)() const;
        double bad;
        double fallback;
    };
    // Codes are matched exactly: 1.1507790001 is only 1e-10 away from 1.150779 and is still
    // refused. NaN and 0 are refused as well, and YARD is a named constant that setDistance does
    // not accept as a choice.
    const Case cases[] = {
        {&UnitHandler::setSpeed, &UnitHandler::speed, 1.1507790001, Speed::KTS},
        {&UnitHandler::setWindSpeed, &UnitHandler::windSpeed, std::nan(""), WindSpeed::KTS},
        {&UnitHandler::setDepth, &UnitHandler::depth, 0, Depth::METER},
        {&UnitHandler::setTemperature, &UnitHandler::temperature, 4, Temperature::CELSIUS},
        {&UnitHandler::setSmallDistance, &UnitHandler::smallDistance, 1, SmallDistance::METER},
        {&UnitHandler::setAnchorDistance, &UnitHandler::anchorDistance, 1, AnchorDistance::FEET},
        {&UnitHandler::setDirection, &UnitHandler::direction, 0, Direction::MAGNETIC},
        {&UnitHandler::setDistance, &UnitHandler::distance, Distance::YARD, Distance::NM},
    };
    for (const Case& c : cases) {
        logLines.clear();
        (units().*c.write)(c.bad);
        EXPECT_EQ((units().*c.current)(), c.fallback);
        // One refused write gives one log line, even for setDistance, which handles more than one
        // kind.
        EXPECT_EQ(logLines.size(), 1);
    }
}

TEST_F(UnitHandlerTest, SaveAndLoadRestoreEveryChoiceWithoutAnnouncing) {
    units().setTemperature(Temperature::FAHRENHEIT);
    units().setDepth(Depth::FEET);
    // This also moves the anchor distance to METER, which is the value expected after loading
    // although no anchor writer is called here.
    units().setDistance(Distance::KM);
    units().setSmallDistance(SmallDistance::FEET);
    units().setSpeed(Speed::MPH);
    units().setWindSpeed(WindSpeed::BF);
    units().setDirection(Direction::FORCED_MAGNETIC);
    units().saveUnits();

    const auto stored = UlvarLocalStore::deserialize(UlvarLocalStore::getItem("unitSettings"));
    ASSERT_TRUE(stored.has_value());
    const QVariantMap map = stored->toMap();
    // QVariantMap returns its keys sorted, so the list is alphabetical. Previous choices are not
    // saved.
    EXPECT_EQ(map.keys(), (QStringList{"_anchorDistance", "_depth", "_direction", "_distance",
                                       "_smallDistance", "_speed", "_temperature", "_windSpeed"}));

    units().resetForTests();
    units().loadUnits();
    EXPECT_EQ(units().temperature(), Temperature::FAHRENHEIT);
    EXPECT_EQ(units().depth(), Depth::FEET);
    EXPECT_EQ(units().distance(), Distance::KM);
    EXPECT_EQ(units().smallDistance(), SmallDistance::FEET);
    EXPECT_EQ(units().anchorDistance(), AnchorDistance::METER);
    EXPECT_EQ(units().speed(), Speed::MPH);
    EXPECT_EQ(units().windSpeed(), WindSpeed::BF);
    EXPECT_EQ(units().direction(), Direction::FORCED_MAGNETIC);
    // Loading sets previous and current to the same choice, so limits converted after a start are
    // left as they are.
    EXPECT_EQ(units().prevTemperature(), Temperature::FAHRENHEIT);
    EXPECT_EQ(units().prevWindSpeed(), WindSpeed::BF);
    EXPECT_EQ(units().prevAnchorDistance(), AnchorDistance::METER);
    // resetForTests dropped the fixture's listener; nothing else may have heard.
    EXPECT_EQ(WindSpeed().convertFromOldToNew(5), 5);
}

// A damaged map: missing and unknown entries take the kind's default, the
// known ones are kept; a conversion never meets NaN.
TEST_F(UnitHandlerTest, LoadWithMissingAndUnknownEntries) {
    // Temperature, small distance and anchor distance are missing, the speed code matches no
    // choice, and the wind speed is not a number.
    QVariantMap map{{"_depth", Depth::FATHOM},
                    {"_speed", 1.15078},
                    {"_windSpeed", "fast"},
                    {"_distance", Distance::METER},
                    {"_direction", 2.0}};
    ASSERT_TRUE(UlvarLocalStore::setItem("unitSettings", UlvarLocalStore::serialize(map)));
    // Writers do not save by themselves, so the stored map survives this call. KMH is set to show
    // that an unknown stored speed gives the default KTS and does not keep the current choice.
    units().setSpeed(Speed::KMH);
    announced.clear();
    logLines.clear();
    units().loadUnits();
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(units().depth(), Depth::FATHOM);
    EXPECT_EQ(units().distance(), Distance::METER);
    EXPECT_EQ(units().direction(), Direction::TRUE);
    EXPECT_EQ(units().speed(), Speed::KTS);
    EXPECT_EQ(units().prevSpeed(), Speed::KTS);
    EXPECT_EQ(units().windSpeed(), WindSpeed::KTS);
    EXPECT_EQ(units().temperature(), Temperature::CELSIUS);
    EXPECT_EQ(units().smallDistance(), SmallDistance::METER);
    // A distance choice of METER made through setDistance would have set METER here. Loading takes
    // each entry on its own, so the missing anchor distance gets its default.
    EXPECT_EQ(units().anchorDistance(), AnchorDistance::FEET);
    // Several entries are bad, yet the whole load writes a single line.
    EXPECT_EQ(logLines.size(), 1);
    EXPECT_DOUBLE_EQ(Speed(2).value(), 2);
    EXPECT_DOUBLE_EQ(Speed().convertFromOldToNew(3), 3);
}

// An entry that is no map at all is ignored as a whole, unlike a damaged map, whose bad entries
// fall to defaults. Both ways are tried: bytes that do not deserialize, and a valid value of the
// wrong type. FEET is not the default depth, so a silent reset would show.
TEST_F(UnitHandlerTest, UndecodableEntryKeepsTheCurrentChoices) {
    ASSERT_TRUE(UlvarLocalStore::setItem("unitSettings", QByteArray("\x07garbage")));
    units().setDepth(Depth::FEET);
    units().loadUnits();
    EXPECT_EQ(units().depth(), Depth::FEET);
    ASSERT_TRUE(UlvarLocalStore::setItem("unitSettings",
                                         UlvarLocalStore::serialize(QStringLiteral("not a map"))));
    units().loadUnits();
    EXPECT_EQ(units().depth(), Depth::FEET);
}

}  // namespace
