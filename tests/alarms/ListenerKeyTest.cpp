// The catalogue of alarmable keys: range and unit word of every key in every
// unit, the step rules they read, and which keys forward a unit change.

#include "alarms/ListenerKey.h"
#include "core/BaseSailData.h"
#include "core/RecordFields.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ulvar::test {
namespace {

// One call of the forwarding callback. The kind is needed beside the record key, because speed
// over ground and the anchor share the key positionandspeed.
struct Forwarded {
    QString key;
    UnitKind kind;
    bool operator==(const Forwarded&) const = default;
};

// Each test gets a new catalogue over freshly reset units. The catalogue reads the shared unit
// handler whenever it is asked, so a test changes units there and then questions the same keys.
class ListenerKeyTest : public ::testing::Test {
  protected:
    ListenerKeyTest() {
        UnitHandler::instance().resetForTests();
        // The step rules are shared by the process as well and have a reset of their own.
        resetUnitStepRulesForTests();
        keys = std::make_unique<ListenerKeys>(UnitHandler::instance(),
                                              [this](const QString& key, UnitKind kind) {
                                                  // Calls are kept in the order they arrive, so a test
                                                  // can check the order of the announcements too.
                                                  forwarded.push_back({key, kind});
                                              });
    }
    ~ListenerKeyTest() override {
        // The keys go before the units are reset, so the reset has no key left that could forward
        // a change into this fixture.
        keys.reset();
        UnitHandler::instance().resetForTests();
    }
    const ListenerKey& key(const QString& name) {
        const ListenerKey* k = keys->find(name);
        EXPECT_NE(k, nullptr) << name.toStdString();
        return *k;
    }

    std::unique_ptr<ListenerKeys> keys;
    std::vector<Forwarded> forwarded;
};

UnitHandler& units() {
    return UnitHandler::instance();
}

struct RangeCase {
    QString name;
    // Selects the unit of the row. It has to run before the key is asked, because range and word
    // follow the current unit.
    std::function<void()> choose;
    int min, max;
    const char* word;
};

TEST_F(ListenerKeyTest, EveryKeyInEveryUnitHasItsRangeAndUnitWord) {
    // For keys whose range does not hang on a unit the user can choose.
    const auto none = [] {};
    const QString depth = ListenerKeys::WATER_DEPTH, tws = ListenerKeys::TRUE_WIND_SPEED;
    // The ranges are set per unit and are not plain conversions. Depth does go from 100 m to 328
    // feet, but wind speed ends at 50 in knots and in miles per hour alike, and the CPA at 5 in
    // both kinds of mile.
    const std::vector<RangeCase> cases = {
        {depth, [] { units().setDepth(Depth::METER); }, 0, 100, "meter"},
        {depth, [] { units().setDepth(Depth::FEET); }, 0, 328, "feet"},
        {depth, [] { units().setDepth(Depth::FATHOM); }, 0, 55, "fathom"},
        {tws, [] { units().setWindSpeed(WindSpeed::KTS); }, 0, 50, "knots"},
        {tws, [] { units().setWindSpeed(WindSpeed::MPH); }, 0, 50, "milesperhour"},
        {tws, [] { units().setWindSpeed(WindSpeed::KMH); }, 0, 100, "kilometerperhour"},
        {tws, [] { units().setWindSpeed(WindSpeed::MS); }, 0, 25, "meterpersecundum"},
        {tws, [] { units().setWindSpeed(WindSpeed::BF); }, 0, 12, "beaufort"},
        {ListenerKeys::APPARENT_WIND_ANGLE, none, 0, 180, "degree"},
        {ListenerKeys::WATER_TEMPERATURE, [] { units().setTemperature(Temperature::CELSIUS); }, -5,
         45, "celsius"},
        {ListenerKeys::WATER_TEMPERATURE, [] { units().setTemperature(Temperature::FAHRENHEIT); },
         20, 100, "fahrenheit"},
        {ListenerKeys::WATER_TEMPERATURE, [] { units().setTemperature(Temperature::KELVIN); }, 268,
         308, "kelvin"},
        {ListenerKeys::CONNECTION, none, 0, 0, ""},
        {ListenerKeys::WIND_SHIFT, none, 0, 180, "degree"},
        {ListenerKeys::ANCHOR, [] { units().setAnchorDistance(AnchorDistance::METER); }, 0, 200,
         "meter"},
        {ListenerKeys::ANCHOR, [] { units().setAnchorDistance(AnchorDistance::FEET); }, 0, 656,
         "feet"},
        {ListenerKeys::AIS, [] { units().setDistance(Distance::NM); }, 0, 5, "nauticalmile"},
        {ListenerKeys::AIS, [] { units().setDistance(Distance::MILE); }, 0, 5, "mile"},
        {ListenerKeys::AIS, [] { units().setDistance(Distance::KM); }, 0, 10, "kilometer"},
        {ListenerKeys::AIS, [] { units().setDistance(Distance::METER); }, 0, 10000, "meter"},
        {ListenerKeys::OFF_COURSE, none, 0, 360, "degree"},
        {ListenerKeys::PERFORMANCE, none, 0, 200, "percent"},
    };
    // Both boat speeds share one unit setting and must answer alike. The maxima stay close to 20
    // knots, which is 23.0 miles per hour, 37.0 km/h and 10.3 m/s.
    for (const QString& speed : {ListenerKeys::SOG, ListenerKeys::STW}) {
        for (const auto& [choice, max, word] :
             {std::tuple{Speed::KTS, 20, "knots"}, std::tuple{Speed::MPH, 23, "milesperhour"},
              std::tuple{Speed::KMH, 37, "kilometerperhour"},
              std::tuple{Speed::MS, 10, "meterpersecundum"}}) {
            units().setSpeed(choice);
            EXPECT_EQ(key(speed).possibleMax(), max) << speed.toStdString() << " " << word;
            EXPECT_EQ(key(speed).possibleMin(), 0);
            EXPECT_EQ(key(speed).unit(), QLatin1String(word));
        }
    }
    // 1000 m would be 3281 feet, but the range in feet ends at 3200.
    for (const QString& small : {ListenerKeys::CROSS_TRACK, ListenerKeys::WAYPOINT_DISTANCE}) {
        units().setSmallDistance(SmallDistance::METER);
        EXPECT_EQ(key(small).possibleMax(), 1000);
        EXPECT_EQ(key(small).unit(), u"meter");
        units().setSmallDistance(SmallDistance::FEET);
        EXPECT_EQ(key(small).possibleMax(), 3200);
        EXPECT_EQ(key(small).unit(), u"feet");
    }
    for (const RangeCase& c : cases) {
        // Units chosen by earlier rows and by the loops above stay in force, so each row sets the
        // one it depends on.
        c.choose();
        const ListenerKey& k = key(c.name);
        EXPECT_EQ(k.possibleMin(), c.min) << c.name.toStdString() << " " << c.word;
        EXPECT_EQ(k.possibleMax(), c.max) << c.name.toStdString() << " " << c.word;
        EXPECT_EQ(k.unit(), QLatin1String(c.word)) << c.name.toStdString();
    }
}

// A typo in a record key or field would leave an alarm that is never fed.
TEST_F(ListenerKeyTest, EveryRecordKeyNamesAFieldOfItsRecordAndItsUnitKind) {
    // The count ties the catalogue to the table of kinds below, which has a row for each of the 14
    // keys. A new key changes this number and needs a row there.
    EXPECT_EQ(keys->all().size(), 14u);
    for (const auto& k : keys->all()) {
        // Only the connection and the AIS key have no record class, so there is no field to look
        // up for them.
        if (!k->klass()) {
            EXPECT_TRUE(k->name() == ListenerKeys::CONNECTION || k->name() == ListenerKeys::AIS);
            continue;
        }
        // Ends the test here on a missing field, as the next check reads through the pointer.
        ASSERT_NE(k->field(), nullptr) << k->name().toStdString();
        EXPECT_EQ(k->field()->name, k->parameter());
        // A name starts with record key and field joined by an underscore, as in
        // waterdepth_waterDepthWithOffset; anything after a second underscore is not compared. The
        // anchor key is exempt from this naming rule, but its field has been checked above.
        if (k->name() != ListenerKeys::ANCHOR) {
            EXPECT_EQ(k->name().section(u'_', 0, 1), k->key() + u'_' + k->parameter());
        }
    }
    const std::vector<std::pair<QString, UnitKind>> kinds = {
        {ListenerKeys::WATER_DEPTH, UnitKind::Depth},
        {ListenerKeys::TRUE_WIND_SPEED, UnitKind::WindSpeed},
        {ListenerKeys::APPARENT_WIND_ANGLE, UnitKind::Angle},
        {ListenerKeys::SOG, UnitKind::Speed},
        {ListenerKeys::STW, UnitKind::Speed},
        {ListenerKeys::WATER_TEMPERATURE, UnitKind::Temperature},
        {ListenerKeys::CROSS_TRACK, UnitKind::SmallDistance},
        {ListenerKeys::CONNECTION, UnitKind::Unit},
        {ListenerKeys::WIND_SHIFT, UnitKind::Direction},
        {ListenerKeys::ANCHOR, UnitKind::AnchorDistance},
        {ListenerKeys::AIS, UnitKind::Distance},
        {ListenerKeys::WAYPOINT_DISTANCE, UnitKind::SmallDistance},
        {ListenerKeys::OFF_COURSE, UnitKind::Direction},
        {ListenerKeys::PERFORMANCE, UnitKind::Percent},
    };
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(key(name).listenerParameter().kind(), kind) << name.toStdString();
    // Only a whole name matches. This one is the beginning of the real depth key, and it yields
    // null just as the empty name does.
    EXPECT_EQ(keys->find(QStringLiteral("waterdepth_waterDepth")), nullptr);
    EXPECT_EQ(keys->find(QString()), nullptr);
}

TEST_F(ListenerKeyTest, StepsComeFromTheKindsRulesOfTheCurrentUnit) {
    struct Case {
        QString name;
        double value;
        // Which rule is read: 2 the high one, 1 the medium one and 0 the low one.
        std::uint32_t level;
        double step;
    };
    // Worked through for a speed of 12 knots: the high rule gives 1 as 12 is over 10, and the low
    // rule gives 2 as it is over 5. At 8 knots the high rule still gives 0.5.
    const std::vector<Case> cases = {
        // Speeds in knots: "<=10:0.5 ; >10:1" high, ">=0:0.5" medium, "<=5:1 ; >5:2" low.
        {ListenerKeys::SOG, 8, 2, 0.5},
        {ListenerKeys::SOG, 12, 2, 1},
        {ListenerKeys::SOG, 12, 0, 2},
        {ListenerKeys::STW, 3, 1, 0.5},
        // Directions: ">=0:10" high and medium, ">=0:30" low.
        {ListenerKeys::WIND_SHIFT, 25, 2, 10},
        {ListenerKeys::OFF_COURSE, 25, 0, 30},
        // Distances use the high rule for the medium level: ">=5:1".
        {ListenerKeys::AIS, 7, 1, 1},
        {ListenerKeys::AIS, 3, 2, 0.5},
        // No rules: 0.5 for any value and level.
        {ListenerKeys::PERFORMANCE, 80, 2, 0.5},
        {ListenerKeys::PERFORMANCE, 80, 0, 0.5},
        {ListenerKeys::CONNECTION, 1234, 1, 0.5},
        {ListenerKeys::CONNECTION, 0, 7, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(key(c.name).getThreshold(c.value, c.level), c.step)
            << c.name.toStdString() << " at " << c.value << " level " << c.level;
    // A unit change brings the rules of the new unit: km/h "<=20:1 ; >20:2".
    units().setSpeed(Speed::KMH);
    // 25 is over 20, so the step is 2. Under the rules for knots the same 25 would give 1, which
    // shows that the key looks its rules up anew.
    EXPECT_DOUBLE_EQ(key(ListenerKeys::SOG).getThreshold(25, 2), 2);
}

TEST_F(ListenerKeyTest, AUnitChangeIsForwardedByTheKeysOfThatKindOnly) {
    // One setting touches three kinds of distance, so a single call yields four entries. Depth has
    // its own setting and does not appear.
    units().setDistance(Distance::KM);
    // Anchor distance, distance and small distance are announced in turn.
    const std::vector<Forwarded> distance = {
        {QStringLiteral("positionandspeed"), UnitKind::AnchorDistance},
        {QStringLiteral("ais"), UnitKind::Distance},
        {QStringLiteral("xte"), UnitKind::SmallDistance},
        {QStringLiteral("bwc"), UnitKind::SmallDistance},
    };
    EXPECT_EQ(forwarded, distance);
    // Kilometres are too coarse for an anchor watch, and this key answers in metres under that
    // choice.
    EXPECT_EQ(key(ListenerKeys::ANCHOR).unit(), u"meter");
    // The entries pile up over the whole test, so they are cleared before each further change.
    forwarded.clear();
    units().setSpeed(Speed::MPH);
    // Within one kind the entries have a fixed order, and the comparison of the lists depends on
    // it.
    const std::vector<Forwarded> speed = {{QStringLiteral("positionandspeed"), UnitKind::Speed},
                                          {QStringLiteral("vhw"), UnitKind::Speed}};
    EXPECT_EQ(forwarded, speed);
    forwarded.clear();
    units().setDirection(Direction::TRUE);
    // The wind shift and off-course keys are directions. The apparent wind angle is shown in
    // degrees too, but its kind is an angle, so it forwards nothing here.
    const std::vector<Forwarded> direction = {{QStringLiteral("mwd"), UnitKind::Direction},
                                              {QStringLiteral("offcourse"), UnitKind::Direction}};
    EXPECT_EQ(forwarded, direction);
}

}  // namespace
}  // namespace ulvar::test
