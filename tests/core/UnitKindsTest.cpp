/*
 * Checks the unit kinds, which hold a raw number in a fixed base unit and convert it on reading
 * according to the choice held by UnitHandler. Raw values are knots for speeds, nautical miles for
 * distances, metres for depth and Celsius for temperature. The tests cover converted values,
 * texts, alarm ranges, step rules, missing-value markers and the conversion of limits from the
 * previous to the current choice. Choices and variation are global, so a test first sets them
 * through the handler or Direction and then reads the unit; the fixture restores the defaults.
 */
#include "core/SystemConfig.h"
#include "base/SystemLogger.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"

#include <QTemporaryDir>

#include "base/AppPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace ulvar;

namespace {

// NaN compares unequal to itself, so results are checked with std::isnan and not with EXPECT_EQ.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const QString DEG = QStringLiteral("\u00B0");

class UnitKindsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No configs/sys.xml: the built-in step rules apply.
        AppPaths::setAppFolder(emptyApp.path());
        // The configuration and the step rules are reset after the folder change, so nothing taken
        // from an earlier folder can stay in use.
        SysConfig::resetForTests();
        resetUnitStepRulesForTests();
        UnitHandler::instance().resetForTests();
        Direction::resetVariationForTests();
        SystemLogger::setSink([](const QString&) {});
    }
    // The global app folder must stop pointing at emptyApp here, because QTemporaryDir deletes its
    // directory when the fixture is destroyed.
    void TearDown() override {
        UnitHandler::instance().resetForTests();
        Direction::resetVariationForTests();
        SysConfig::resetForTests();
        resetUnitStepRulesForTests();
        AppPaths::setAppFolder(QString());
        SystemLogger::setSink({});
    }
    UnitHandler& units() { return UnitHandler::instance(); }
    QTemporaryDir emptyApp;
};

// isKindOf looks upwards only: a WindDirection is also an Angle and a Unit, but an Angle is no
// WindDirection. Direction is no ancestor of WindDirection, and WindSpeed is none of Speed,
// despite the similar names.
TEST_F(UnitKindsTest, KindTokensAndClones) {
    WindDirection wd(12.5);
    EXPECT_EQ(wd.kind(), UnitKind::WindDirection);
    EXPECT_TRUE(wd.isKindOf(UnitKind::WindDirection));
    EXPECT_TRUE(wd.isKindOf(UnitKind::Angle));
    EXPECT_TRUE(wd.isKindOf(UnitKind::Unit));
    EXPECT_FALSE(wd.isKindOf(UnitKind::Direction));
    EXPECT_FALSE(Angle().isKindOf(UnitKind::WindDirection));
    EXPECT_FALSE(Speed().isKindOf(UnitKind::WindSpeed));

    // Cloning through the base type must keep the concrete kind and the raw number; a plain copy
    // as Unit would lose the conversion rules.
    const std::shared_ptr<Unit> copy = wd.clone();
    EXPECT_EQ(copy->kind(), UnitKind::WindDirection);
    EXPECT_EQ(copy->getPureData(), 12.5);
    const std::shared_ptr<Unit> u = Unit(3).clone();
    EXPECT_EQ(u->kind(), UnitKind::Unit);
    EXPECT_EQ(Depth().getPureData(), 0);
}

// The base kind has no unit text, so its strings end in the separating space. NaN reads as 0
// through getPureData but stays NaN through value, and it counts as valid because only the marker
// makes a value invalid. Whole numbers are printed without decimals, as -12 shows.
TEST_F(UnitKindsTest, BaseUnitDefaults) {
    Unit u(NaN);
    EXPECT_EQ(u.getPureData(), 0);
    EXPECT_TRUE(std::isnan(u.value()));
    EXPECT_EQ(u.getValueWithShortUnitInString(), "NaN ");
    EXPECT_TRUE(u.isValidValue());
    EXPECT_EQ(u.getThreshold(), ThresholdString());
    EXPECT_EQ(u.getAlarmMax(), 0);
    EXPECT_EQ(u.getAlarmMaxFor("mtw"), 0);
    u.setValue(6.5);
    EXPECT_EQ(u.getValueWithShortUnitInString(3), "6.500 ");
    u.setValue(-12);
    EXPECT_EQ(u.getValueWithShortUnitInString(), "-12 ");
}

TEST_F(UnitKindsTest, ToIntervalWrapsIntoAFullTurn) {
    // The result lies in [0, 360): 725 loses two turns and gives 5, -400 gains two and gives 320,
    // and 1e12 leaves 280. For -1e-300, adding 360 would round to exactly 360 in a double, which
    // is outside the range, so 0 is expected.
    const std::pair<double, double> cases[] = {{725, 5},  {-30, 330},  {-400, 320},
                                               {360, 0},  {0, 0},      {359.5, 359.5},
                                               {-360, 0}, {1e12, 280}, {-1e-300, 0}};
    for (auto [in, out] : cases) EXPECT_DOUBLE_EQ(Unit::toInterval(in), out) << in;
    EXPECT_TRUE(std::isnan(Unit::toInterval(NaN)));
    // Infinity has no remainder, so it gives NaN and not some angle that looks usable.
    EXPECT_TRUE(std::isnan(Unit::toInterval(std::numeric_limits<double>::infinity())));
}

// Every kind under every choice: converted read, text, alarm word and ranges.
struct KindCase {
    const char* name;
    // Runs right after the handler reset, so a row needs to set only the choice it is about.
    std::function<void(UnitHandler&)> choose;
    std::function<std::shared_ptr<Unit>(double)> make;
    // The number in the base unit of the kind, before any conversion.
    double raw;
    double value;
    QString text;
    QString alarmWord;
    // Whole numbers in the chosen unit, not in the base unit: the alarm maximum of a distance is
    // 20 for nautical miles but 30000 for metres.
    int possibleMin, possibleMax, alarmMin, alarmMax;
};

// K appears in no parameter, so callers have to name it, as in make<Speed>(). The returned
// function builds a new unit on each call.
template <class K>
std::function<std::shared_ptr<Unit>(double)> make() {
    return [](double raw) { return std::make_shared<K>(raw); };
}

TEST_F(UnitKindsTest, EveryKindAndChoice) {
    auto none = [](UnitHandler&) {};
    // Speed cuts the converted value itself to two decimals: 5.555 knots times 1.852 is 10.28786
    // and reads 10.29. Distance is cut too, so 2 nm reads 3.7 km and not 3.704. WindSpeed keeps
    // 11.50779 mph and rounds only the text. Percent rounds halves upwards, so 87.5 becomes 88 but
    // -2.5 becomes -2. Temperature adds an offset: 20 C is 20 * 9 / 5 + 32 = 68 F. Humidity and
    // Pressure have neither an alarm word nor a range.
    const KindCase cases[] = {
        {"angle", none, make<Angle>(), -45.25, -45.25, "-45.25 " + DEG, "degree", 0, 360, 0, 180},
        {"wind direction", none, make<WindDirection>(), 45, 45, "45 " + DEG, "degree", 0, 360, 0,
         180},
        {"direction", none, make<Direction>(), 12.5, 12.5, "12.50 " + DEG, "degree", 0, 360, 0,
         360},
        {"speed kts", none, make<Speed>(), 6.5, 6.5, "6.50 kts", "knots", 0, 20, 0, 20},
        {"speed whole", none, make<Speed>(), 12, 12, "12 kts", "knots", 0, 20, 0, 20},
        {"speed mph", [](UnitHandler& u) { u.setSpeed(Speed::MPH); }, make<Speed>(), 10, 11.51,
         "11.51 mph", "milesperhour", 0, 23, 0, 23},
        {"speed kmh", [](UnitHandler& u) { u.setSpeed(Speed::KMH); }, make<Speed>(), 5.555, 10.29,
         "10.29 km/h", "kilometerperhour", 0, 37, 0, 37},
        {"speed ms", [](UnitHandler& u) { u.setSpeed(Speed::MS); }, make<Speed>(), 2, 1.03,
         "1.03 m/s", "meterpersecundum", 0, 10, 0, 10},
        {"wind kts", none, make<WindSpeed>(), 10.123, 10.123, "10.12 kts", "knots", 0, 50, 0, 50},
        {"wind mph", [](UnitHandler& u) { u.setWindSpeed(WindSpeed::MPH); }, make<WindSpeed>(), 10,
         11.50779, "11.51 mph", "milesperhour", 0, 50, 0, 50},
        {"wind kmh", [](UnitHandler& u) { u.setWindSpeed(WindSpeed::KMH); }, make<WindSpeed>(), 10,
         18.52, "18.52 km/h", "kilometerperhour", 0, 100, 0, 100},
        {"wind ms", [](UnitHandler& u) { u.setWindSpeed(WindSpeed::MS); }, make<WindSpeed>(), 10,
         5.14444, "5.14 m/s", "meterpersecundum", 0, 25, 0, 25},
        {"wind bf", [](UnitHandler& u) { u.setWindSpeed(WindSpeed::BF); }, make<WindSpeed>(), 16, 5,
         "5 bf", "beaufort", 0, 12, 0, 12},
        {"distance nm", none, make<Distance>(), 0.504, 0.5, "0.50 nm", "nauticalmile", 0, 10000000,
         0, 20},
        {"distance mile", [](UnitHandler& u) { u.setDistance(Distance::MILE); }, make<Distance>(),
         2, 2.3, "2.30 mi", "mile", 0, 10000000, 0, 20},
        {"distance km", [](UnitHandler& u) { u.setDistance(Distance::KM); }, make<Distance>(), 2,
         3.7, "3.70 km", "kilometer", 0, 10000000, 0, 30},
        {"distance m", [](UnitHandler& u) { u.setDistance(Distance::METER); }, make<Distance>(),
         0.5, 926, "926 m", "meter", 0, 10000000, 0, 30000},
        {"small m", none, make<SmallDistance>(), 0.5, 926, "926 m", "meter", 0, 1000, 0, 1000},
        {"small feet", [](UnitHandler& u) { u.setSmallDistance(SmallDistance::FEET); },
         make<SmallDistance>(), 0.01, 60.761155, "60.76 f", "feet", 0, 3000, 0, 3200},
        {"anchor feet", none, make<AnchorDistance>(), 0.01, 60.761155, "60.76 f", "feet", 0, 656, 0,
         656},
        {"anchor m", [](UnitHandler& u) { u.setAnchorDistance(AnchorDistance::METER); },
         make<AnchorDistance>(), 0.01, 18.52, "18.52 m", "meter", 0, 200, 0, 200},
        {"depth m", none, make<Depth>(), 3.456, 3.456, "3.46 m", "meter", 0, 1000, 0, 100},
        {"depth feet", [](UnitHandler& u) { u.setDepth(Depth::FEET); }, make<Depth>(), 10,
         32.808399, "32.81 f", "feet", 0, 1000, 0, 328},
        {"depth fathom", [](UnitHandler& u) { u.setDepth(Depth::FATHOM); }, make<Depth>(), 10,
         5.46806649, "5.47 fa", "fathom", 0, 1000, 0, 55},
        {"temp C", none, make<Temperature>(), 20, 20, "20 C", "celsius", -273, 1000, -20, 50},
        {"temp F", [](UnitHandler& u) { u.setTemperature(Temperature::FAHRENHEIT); },
         make<Temperature>(), 20, 68, "68 F", "fahrenheit", -459, 10000, -60, 125},
        {"temp K", [](UnitHandler& u) { u.setTemperature(Temperature::KELVIN); },
         make<Temperature>(), 20, 293.15, "293.15 K", "kelvin", 0, 1000, 0, 325},
        {"humidity", none, make<Humidity>(), 55.5, 55.5, "55.50 %", "", 0, 0, 0, 0},
        {"percent", none, make<Percent>(), 87.5, 88, "88 %", "percent", 0, 200, 0, 200},
        {"percent negative half", none, make<Percent>(), -2.5, -2, "-2 %", "percent", 0, 200, 0,
         200},
        {"pressure", none, make<Pressure>(), 1013.25, 1013.25, "1013.25000 hpa", "", 0, 0, 0, 0},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        units().resetForTests();
        c.choose(units());
        const std::shared_ptr<Unit> u = c.make(c.raw);
        EXPECT_NEAR(u->value(), c.value, 1e-9);
        // convertNumber applies the same conversion to a number passed in, so for these rows it
        // must agree with value.
        EXPECT_NEAR(u->convertNumber(c.raw), c.value, 1e-9);
        EXPECT_EQ(u->getValueWithShortUnitInString(), c.text);
        EXPECT_EQ(u->getUnitStringForAlarm(), c.alarmWord);
        EXPECT_EQ(u->getUnitString(), c.alarmWord);
        EXPECT_EQ(u->getPossibleMin(), c.possibleMin);
        EXPECT_EQ(u->getPossibleMax(), c.possibleMax);
        EXPECT_EQ(u->getAlarmMin(), c.alarmMin);
        EXPECT_EQ(u->getAlarmMax(), c.alarmMax);
        EXPECT_TRUE(u->isValidValue());
        // Reading converts a copy; the raw number has to survive, or a later change of choice
        // would convert an already converted value.
        EXPECT_EQ(u->getPureData(), c.raw);
    }
}

// Kinds with a fixed number of decimals ignore what the caller asks.
TEST_F(UnitKindsTest, DecimalsOfTheText) {
    EXPECT_EQ(Angle(1.5).getValueWithShortUnitInString(5), "1.50 " + DEG);
    EXPECT_EQ(Pressure(1013.5).getValueWithShortUnitInString(1), "1013.50000 hpa");
    EXPECT_EQ(Temperature(20.5).getValueWithShortUnitInString(0), "20.50 C");
    EXPECT_EQ(SmallDistance(0.0001).getValueWithShortUnitInString(4), "0.19 m");
    EXPECT_EQ(Speed(6.5).getValueWithShortUnitInString(1), "6.5 kts");
    EXPECT_EQ(Depth(3.25).getValueWithShortUnitInString(0), "3 m");
    EXPECT_EQ(AnchorDistance(0.0001).getValueWithShortUnitInString(3), "0.608 f");
    EXPECT_EQ(Speed(NaN).getValueWithShortUnitInString(), "NaN kts");
    EXPECT_EQ(Speed(NaN).getPureData(), 0);
}

TEST_F(UnitKindsTest, MissingMarkers) {
    // 9999 marks a missing reading for these kinds, while Percent uses -1. The getInvalid
    // functions return units that already carry the marker. Such a unit prints dashes in place of
    // a number and a unit.
    const std::shared_ptr<Unit> marked[] = {std::make_shared<Speed>(9999),
                                            std::make_shared<WindSpeed>(9999),
                                            std::make_shared<Distance>(9999),
                                            std::make_shared<Depth>(9999),
                                            std::make_shared<Angle>(9999),
                                            std::make_shared<WindDirection>(9999),
                                            std::make_shared<Direction>(9999),
                                            std::make_shared<SmallDistance>(9999),
                                            std::make_shared<Temperature>(9999),
                                            std::make_shared<Humidity>(9999),
                                            std::make_shared<Pressure>(9999),
                                            std::make_shared<Percent>(-1),
                                            Speed::getInvalidSpeed(),
                                            WindSpeed::getInvalidSpeed(),
                                            Depth::getInvalidDepth(),
                                            Temperature::getInvalidTemp(),
                                            Distance::getInvalidDistance()};
    for (const auto& u : marked) {
        SCOPED_TRACE(unitKindName(u->kind()).toStdString());
        EXPECT_FALSE(u->isValidValue());
        EXPECT_EQ(u->getValueWithShortUnitInString(), "---");
    }
    // AnchorDistance has no marker, so 9999 is an ordinary distance: 9999 * 6076.1155 gives
    // 60755078.88 feet. For Percent only -1 is special, so both 9999 and -2 are valid.
    EXPECT_TRUE(AnchorDistance(9999).isValidValue());
    EXPECT_EQ(AnchorDistance(9999).getValueWithShortUnitInString(), "60755078.88 f");
    EXPECT_TRUE(Percent(9999).isValidValue());
    EXPECT_TRUE(Percent(-2).isValidValue());
    // Converted reads do not keep the marker, except Direction.
    units().setSpeed(Speed::KMH);
    // 9999 * 1.852 is 18518.148, cut to two decimals. Code that reads value must ask isValidValue
    // first, since the converted number no longer looks like a marker.
    EXPECT_DOUBLE_EQ(Speed(9999).value(), 18518.15);
    units().setDirection(Direction::TRUE);
    Direction::setVariation(5);
    Direction::setIsVariationValid(true);
    // With the variation of 5 applied, 9999 would become 10004 and wrap to 284, a believable
    // heading. Direction therefore returns the marker before adding or wrapping.
    EXPECT_EQ(Direction(9999).value(), 9999);
}

// Each kind gives three rule texts, each a list of condition and step pairs: "<=10:0.5 ; >10:1"
// means steps of 0.5 up to 10 and of 1 above. The numbers are in the chosen unit, so a changed
// choice needs other rules and not just another label. Texts are compared exactly, including the
// spaces inside them.
TEST_F(UnitKindsTest, StepRuleTextsByChoice) {
    struct Case {
        const char* name;
        std::function<void(UnitHandler&)> choose;
        std::shared_ptr<Unit> unit;
        ThresholdString rules;
    };
    auto none = [](UnitHandler&) {};
    // The units are built here, before any choice is made, and their rules are read later in the
    // loop. This works only because getThreshold looks at the current choice on each call.
    const Case cases[] = {
        {"angle", none, std::make_shared<WindDirection>(), {">0:15", ">=90:20;<90:15", ">0:30"}},
        {"direction", none, std::make_shared<Direction>(), {">=0:10", ">=0:10", ">=0:30"}},
        {"speed kts",
         none,
         std::make_shared<Speed>(),
         {"<=10:0.5 ; >10:1", ">=0:0.5", "<=5:1    ; >5:2"}},
        {"speed kmh",
         [](UnitHandler& u) { u.setSpeed(Speed::KMH); },
         std::make_shared<Speed>(),
         {"<=20:1 ; >20:2", ">=0:0.5", "<=10:2 ; >10:5"}},
        {"speed ms",
         [](UnitHandler& u) { u.setSpeed(Speed::MS); },
         std::make_shared<Speed>(),
         {">=5:0.5", ">=0:0.5", ">=5:1"}},
        {"wind ms",
         [](UnitHandler& u) { u.setWindSpeed(WindSpeed::MS); },
         std::make_shared<WindSpeed>(),
         {"<=5:1;<=15:2;>15:5", "<10:2;<30:5;>=30:10", "<=5:3;<=15:5;>15:5"}},
        {"wind bf",
         [](UnitHandler& u) { u.setWindSpeed(WindSpeed::BF); },
         std::make_shared<WindSpeed>(),
         {">=1:1", ">=0:1", ">=1:1"}},
        {"distance nm", none, std::make_shared<Distance>(), {">=5:1", ">=5:1", ">=5:1"}},
        {"small feet",
         [](UnitHandler& u) { u.setSmallDistance(SmallDistance::FEET); },
         std::make_shared<SmallDistance>(),
         {">=5:1", ">=5:1", ">=5:1"}},
        {"anchor feet", none, std::make_shared<AnchorDistance>(), {">=0:10", ">=0:10", ">=0:10"}},
        {"anchor m",
         [](UnitHandler& u) { u.setAnchorDistance(AnchorDistance::METER); },
         std::make_shared<AnchorDistance>(),
         {">=0:5", ">=0:5", ">=0:5"}},
        {"depth fathom",
         [](UnitHandler& u) { u.setDepth(Depth::FATHOM); },
         std::make_shared<Depth>(),
         {"<=1:0.1;<=5:0.2;<=10:0.5;<=20:2;>20:5", "<20:1;<40:5;>=40:10",
          "<=3:0.5;<=5:1;<=10:2;<=20:5;>20:10"}},
        {"temp F",
         [](UnitHandler& u) { u.setTemperature(Temperature::FAHRENHEIT); },
         std::make_shared<Temperature>(),
         {">=0:1", ">=0:0.5", ">=0:1"}},
        {"temp C", none, std::make_shared<Temperature>(), {">=0:0.5", ">=0:0.5", ">=0:0.5"}},
        {"angle plain", none, std::make_shared<Angle>(), {">0:15", ">=90:20;<90:15", ">0:30"}},
        {"speed mph",
         [](UnitHandler& u) { u.setSpeed(Speed::MPH); },
         std::make_shared<Speed>(),
         {"<=10:0.5 ; >10:1", ">=0:0.5", "<=5:1    ; >5:2"}},
        {"wind kts",
         none,
         std::make_shared<WindSpeed>(),
         {"<=10:2;<=30:5 ;>30:10", ">=0:0.5", "<=10:5;<=30:10;>30:10"}},
        {"wind mph",
         [](UnitHandler& u) { u.setWindSpeed(WindSpeed::MPH); },
         std::make_shared<WindSpeed>(),
         {"<=10:2;<=30:5 ;>30:10", ">=0:0.5", "<=10:5;<=30:10;>30:10"}},
        {"wind kmh",
         [](UnitHandler& u) { u.setWindSpeed(WindSpeed::KMH); },
         std::make_shared<WindSpeed>(),
         {"<=20:5 ;<=50:10;>50:20", ">=0:0.5", "<=20:10;<=50:20;>50:20"}},
        {"distance mile",
         [](UnitHandler& u) { u.setDistance(Distance::MILE); },
         std::make_shared<Distance>(),
         {">=5:1", ">=5:1", ">=5:1"}},
        {"distance km",
         [](UnitHandler& u) { u.setDistance(Distance::KM); },
         std::make_shared<Distance>(),
         {">=5:1", ">=5:1", ">=5:1"}},
        {"distance m",
         [](UnitHandler& u) { u.setDistance(Distance::METER); },
         std::make_shared<Distance>(),
         {">=5:1", ">=5:1", ">=5:1"}},
        {"small m", none, std::make_shared<SmallDistance>(), {">=5:1", ">=5:1", ">=5:1"}},
        {"depth m",
         none,
         std::make_shared<Depth>(),
         {"<=2:0.2 ; <=10:0.5 ; <=20:1 ; <=40:5  ; >40:10", "<20:3;<40:6;>=40:10",
          "<=5:1   ; <=10:2   ; <=20:5 ; <=40:10 ; >40:20"}},
        {"depth feet",
         [](UnitHandler& u) { u.setDepth(Depth::FEET); },
         std::make_shared<Depth>(),
         {"<=6:0.5;<=30:1;<=60:3;<=120:15;>120:30", "<20:1;<40:5;>=40:10",
          "<=15:3;<=30:5;<=60:15;<=120:30;>120:60"}},
        {"temp K",
         [](UnitHandler& u) { u.setTemperature(Temperature::KELVIN); },
         std::make_shared<Temperature>(),
         {">=0:1", ">=0:0.5", ">=0:1"}},
        {"humidity", none, std::make_shared<Humidity>(), {}},
        {"percent", none, std::make_shared<Percent>(), {}},
        {"pressure", none, std::make_shared<Pressure>(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        units().resetForTests();
        c.choose(units());
        EXPECT_EQ(c.unit->getThreshold(), c.rules);
    }
}

// A range may depend on the alarm key as well as on the kind. Keys without an entry of their own
// fall back to the general range, as "dbt" does for an angle and "xte" for a distance.
TEST_F(UnitKindsTest, AlarmRangesPerAlarmKey) {
    Angle angle;
    WindDirection wd;
    EXPECT_EQ(angle.getAlarmMinFor("apparentwind"), 0);
    EXPECT_EQ(angle.getAlarmMaxFor("apparentwind"), 180);
    EXPECT_EQ(angle.getAlarmMinFor("truewindc"), 20);
    // WindDirection uses the keyed ranges of Angle, in which the true wind keys start at 20 and
    // the apparent wind at 0.
    EXPECT_EQ(wd.getAlarmMinFor("mwvt"), 20);
    EXPECT_EQ(angle.getAlarmMinFor("mwvr"), 0);
    EXPECT_EQ(angle.getAlarmMinFor("dbt"), 0);  // falls back to getAlarmMin
    Direction dir;
    EXPECT_EQ(dir.getAlarmMaxFor("mwd_shift"), 180);
    EXPECT_EQ(dir.getAlarmMaxFor("mwd"), 360);
    EXPECT_EQ(dir.getAlarmMaxFor("mwvt"), 180);

    struct TempCase {
        double code;
        int min, max;
    } temps[] = {{Temperature::CELSIUS, -5, 45},
                 {Temperature::FAHRENHEIT, 20, 100},
                 {Temperature::KELVIN, 268, 308}};
    for (const TempCase& t : temps) {
        units().setTemperature(t.code);
        EXPECT_EQ(Temperature().getAlarmMinFor("mtw"), t.min);
        EXPECT_EQ(Temperature().getAlarmMaxFor("mtw"), t.max);
    }

    struct DistCase {
        double choice;
        int rmc, bwc, ais;
    } dists[] = {{Distance::NM, 1, 2, 5},
                 {Distance::MILE, 1, 2, 5},
                 {Distance::KM, 1, 4, 10},
                 {Distance::METER, 1000, 4000, 10000}};
    for (const DistCase& d : dists) {
        units().setDistance(d.choice);
        Distance dist;
        EXPECT_EQ(dist.getAlarmMaxFor("rmc"), d.rmc);
        EXPECT_EQ(dist.getAlarmMaxFor("bwc"), d.bwc);
        EXPECT_EQ(dist.getAlarmMaxFor("ais"), d.ais);
        EXPECT_EQ(dist.getAlarmMinFor("ais"), 0);
        EXPECT_EQ(dist.getAlarmMaxFor("xte"), dist.getAlarmMax());
    }
    // The waypoint distance is a SmallDistance, which has no "bwc" range.
    EXPECT_EQ(SmallDistance().getAlarmMaxFor("bwc"), 1000);
}

TEST_F(UnitKindsTest, BeaufortBands) {
    // The tested upper bounds belong to the lower band: 3 is still band 1 and 3.01 is band 2, and
    // 63 is band 11 while 63.01 is band 12. Below 1 knot, and for negative input, the band is 0;
    // there is no upper limit to band 12.
    const std::pair<double, double> cases[] = {
        {0.99, 0}, {1, 1},    {3, 1},   {3.01, 2},   {10.3, 3},  {10.31, 4},
        {15.1, 4}, {15.2, 5}, {21, 5},  {27, 6},     {33, 7},    {40, 8},
        {47, 9},   {55, 10},  {63, 11}, {63.01, 12}, {9999, 12}, {-3, 0}};
    for (auto [knots, band] : cases) EXPECT_EQ(WindSpeed::beaufortBand(knots), band) << knots;
    // NaN must come through as NaN, since comparisons with it are all false and could otherwise
    // drop it into an arbitrary band.
    EXPECT_TRUE(std::isnan(WindSpeed::beaufortBand(NaN)));

    units().setWindSpeed(WindSpeed::BF);
    WindSpeed invalid(9999);
    // The marker is converted like any speed and reads as band 12, but validity is judged on the
    // raw 9999, so the unit is still invalid.
    EXPECT_EQ(invalid.value(), 12);
    EXPECT_FALSE(invalid.isValidValue());
    EXPECT_TRUE(std::isnan(WindSpeed(NaN).value()));
}

// A limit is converted from the previous choice to knots and from there to the current one, so
// each write below sets up the pair for the next check. The order of the writes therefore matters.
TEST_F(UnitKindsTest, WindLimitsAcrossAUnitChange) {
    WindSpeed w;
    units().setWindSpeed(WindSpeed::BF);  // from knots
    EXPECT_EQ(w.convertFromOldToNew(16), 5);
    units().setWindSpeed(WindSpeed::KTS);  // from Beaufort
    // A band covers a range of speeds, so going back uses one fixed speed per band, 17 knots for
    // band 5. The 16 knots from above do not return. Anything that is not a whole band from 0 to
    // 12, such as 5.5 or 13, gives 0.
    EXPECT_EQ(w.convertFromOldToNew(5), 17);
    EXPECT_EQ(w.convertFromOldToNew(5.5), 0);
    EXPECT_EQ(w.convertFromOldToNew(13), 0);
    units().setWindSpeed(WindSpeed::BF);
    units().setWindSpeed(WindSpeed::KMH);
    // Band 5 stands for 17 knots, and 17 * 1.852 is 31.484.
    EXPECT_NEAR(w.convertFromOldToNew(5), 31.484, 1e-9);
    units().setWindSpeed(WindSpeed::BF);  // from km/h
    // 30 / 1.852 is about 16.2 knots, which lies in band 5.
    EXPECT_EQ(w.convertFromOldToNew(30), 5);
    units().setWindSpeed(WindSpeed::BF);  // Beaufort into Beaufort
    // Writing the same choice again must not shift a limit, so every band has to map to itself.
    for (int band = 0; band <= 12; ++band) EXPECT_EQ(w.convertFromOldToNew(band), band);
    units().setWindSpeed(WindSpeed::MS);
    units().setWindSpeed(WindSpeed::MPH);
    // 10 m/s is about 19.44 knots, which is about 22.37 mph.
    EXPECT_NEAR(w.convertFromOldToNew(10), 10 / 0.514444 * 1.150779, 1e-9);

    EXPECT_NEAR(WindSpeed::knotsFromMeterPerSec(1), 1.943846, 1e-6);
    EXPECT_NEAR(WindSpeed::knotsFromMile(1.150779), 1, 1e-12);
    EXPECT_NEAR(WindSpeed::knotsFromKm(1.852), 1, 1e-12);
    // toKnots converts from the current choice, which is miles per hour here; the three functions
    // above name their source unit and do not depend on it.
    EXPECT_NEAR(WindSpeed::toKnots(1.150779), 1, 1e-12);
}

// Limits keep their full precision: 10 knots becomes 5.14444 m/s, where a Speed reading would show
// 5.14. Cutting here would make a limit drift with repeated unit changes.
TEST_F(UnitKindsTest, FactorLimitsAcrossAUnitChangeAreNotCut) {
    units().setSpeed(Speed::MS);
    EXPECT_NEAR(Speed().convertFromOldToNew(10), 5.14444, 1e-12);
    units().setDepth(Depth::FEET);
    EXPECT_NEAR(Depth().convertFromOldToNew(10), 32.808399, 1e-12);
    EXPECT_NEAR(Depth::convertFromFeet(32.808399), 10, 1e-12);
    units().setDistance(Distance::METER);
    EXPECT_NEAR(Distance().convertFromOldToNew(0.5), 926, 1e-9);
    // getNumberInNm goes the other way, from the current distance choice back to the base unit:
    // 926 / 1852 is 0.5.
    EXPECT_NEAR(Distance::getNumberInNm(926), 0.5, 1e-12);
    units().setAnchorDistance(AnchorDistance::METER);  // from the feet the metres choice set
    // The metres choice for distance had already moved the anchor distance to METER, so previous
    // and current are equal and 1852 passes through unchanged.
    EXPECT_NEAR(AnchorDistance().convertFromOldToNew(1852), 1852, 1e-9);
    units().setSmallDistance(SmallDistance::FEET);
    EXPECT_NEAR(SmallDistance().convertFromOldToNew(1852), 6076.1155, 1e-9);
}

// These conversions need an offset as well as a factor, so each pair goes through Celsius: (68 -
// 32) * 5 / 9 is 20, and 293.15 - 273.15 is 20, which is 68 F.
TEST_F(UnitKindsTest, TemperatureConversions) {
    Temperature t;
    // This write only makes Fahrenheit the previous choice for the next one.
    units().setTemperature(Temperature::FAHRENHEIT);
    units().setTemperature(Temperature::CELSIUS);
    EXPECT_NEAR(t.convertFromOldToNew(68), 20, 1e-12);
    units().setTemperature(Temperature::KELVIN);
    EXPECT_NEAR(t.convertFromOldToNew(20), 293.15, 1e-12);
    units().setTemperature(Temperature::FAHRENHEIT);
    EXPECT_NEAR(t.convertFromOldToNew(293.15), 68, 1e-9);
}

// The raw direction is magnetic. The variation is added at reading time, and only while the choice
// is TRUE, so the same object d gives different values as the global state changes.
TEST_F(UnitKindsTest, DirectionFollowsTheVariation) {
    units().setDirection(Direction::TRUE);
    Direction::setVariation(2.5);
    Direction::setIsVariationValid(true);
    EXPECT_EQ(units().direction(), Direction::TRUE);
    Direction d(358);
    // 358 + 2.5 is 360.5, which wraps to 0.5. convertNumber leaves the variation out and returns
    // its argument.
    EXPECT_DOUBLE_EQ(d.value(), 0.5);
    EXPECT_EQ(d.convertNumber(358), 358);

    // Connecting clears the variation: magnetic shown, choice forced.
    Direction::setIsVariationValid(false);
    Direction::setVariation(0);
    EXPECT_EQ(units().direction(), Direction::FORCED_MAGNETIC);
    EXPECT_DOUBLE_EQ(d.value(), 358);

    Direction::setVariation(-3);
    Direction::setIsVariationValid(true);
    // FORCED_MAGNETIC remembers that TRUE was wanted, so a valid variation brings the choice back
    // and 358 - 3 reads 355.
    EXPECT_EQ(units().direction(), Direction::TRUE);
    EXPECT_DOUBLE_EQ(d.value(), 355);

    // Magnetic chosen: the variation changes nothing.
    units().setDirection(Direction::MAGNETIC);
    Direction::setIsVariationValid(false);
    // A magnetic choice made by the user must not turn into the forced one, because a later valid
    // variation would then switch it to TRUE.
    EXPECT_EQ(units().direction(), Direction::MAGNETIC);
    Direction::setIsVariationValid(true);
    EXPECT_DOUBLE_EQ(d.value(), 358);
}

// A short distance is read in the small-distance unit and a long one in the distance unit, so the
// number and its unit text have to be fetched as a pair from the two dynamic getters.
TEST_F(UnitKindsTest, SmallDistanceLongRangeReads) {
    SmallDistance near(0.5), far(1.2), missing(9999);
    EXPECT_DOUBLE_EQ(near.getDynamicValue(), 926);
    EXPECT_EQ(near.getDynamicShortString(), "m");
    EXPECT_DOUBLE_EQ(far.getDynamicValue(), 1.2);
    EXPECT_EQ(far.getDynamicShortString(), "nm");
    units().setDistance(Distance::KM);
    // The result is not cut to two decimals as a Distance reading is: 1.2 nm gives 2.2224 km.
    EXPECT_DOUBLE_EQ(far.getDynamicValue(), 1.2 * 1.852);
    EXPECT_EQ(far.getDynamicShortString(), "km");
    // The marker counts as a long distance and is converted too, so only isValidValue tells that
    // the reading is missing.
    EXPECT_DOUBLE_EQ(missing.getDynamicValue(), 9999 * 1.852);
    EXPECT_FALSE(missing.isValidValue());
    // The short reading follows this choice alone; the kilometres chosen above have no effect on
    // it.
    units().setSmallDistance(SmallDistance::FEET);
    EXPECT_EQ(near.getDynamicShortString(), "f");
}

}  // namespace
