// The limit alarm: the sibling rules that keep a low and a high alarm in
// order, which values it takes, when a value is worth saying, and how its
// limits follow a unit change.

#include "AlarmTestSupport.h"

#include "alarms/AlarmNumbers.h"
#include "alarms/LimitAlarm.h"
#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace ulvar::test {
namespace {

// The comparison is exact, without tolerance, so expected limits must be the values left after
// rounding.
struct Limits {
    double alert, info;
    bool operator==(const Limits&) const = default;
};

// Lets a failed comparison print as alert/info, for example 15/39.
std::ostream& operator<<(std::ostream& os, const Limits& l) {
    return os << l.alert << "/" << l.info;
}

Limits limitsOf(const Alarm& a) {
    return {a.actualAlertLimit(), a.actualInfoLimit()};
}

// Counts the events of one type an alarm sends.
struct EventCount {
    EventCount(Alarm& alarm, const QString& type) {
        // The listener keeps this object's address, so a counter must stay where it is while the
        // alarm can send the event.
        alarm.addEventListener(type, [this](Event&) { ++n; });
    }
    int n = 0;
};

using LimitAlarmTest = AlarmTest;

TEST_F(LimitAlarmTest, TheShippedPairsSettleAsTheSiblingRulesPlaceThem) {
    start();
    // In each pair the low alarm's info limit rests exactly one gap of 1 below the high alarm's
    // alert limit: 39 under 40, 15 under 16, 110 under 111 and 11 under 12.
    const std::vector<std::pair<QString, Limits>> expected = {
        {"uuid3", {15, 39}},   {"uuid4", {40, 40}},   {"uuid5", {16, 16}}, {"uuid6", {15, 15}},
        {"uuid7", {110, 110}}, {"uuid8", {111, 111}}, {"uuid9", {11, 11}}, {"uuid10", {12, 12}},
    };
    for (const auto& [uuid, limits] : expected)
        EXPECT_EQ(limitsOf(byUuid(uuid)), limits) << uuid.toStdString();
    EXPECT_EQ(byUuid("uuid3").siblingAlarm(), &byUuid("uuid4"));
    EXPECT_EQ(byUuid("uuid4").siblingAlarm(), &byUuid("uuid3"));
    EXPECT_EQ(byUuid("uuid9").max(), 20);
    EXPECT_EQ(byUuid("uuid9").roundTo(), 1);
    // Our own definitions keep the order they are shipped in.
    for (const char* low : {"uuid11", "uuid13", "uuid16", "uuid18"})
        EXPECT_LT(byUuid(low).actualAlertLimit(), byUuid(low).actualInfoLimit()) << low;
    // A high alarm is approached from below, so its info limit has to be the smaller one for the
    // info to come before the alert.
    for (const char* high : {"uuid12", "uuid14", "uuid15", "uuid17"})
        EXPECT_GT(byUuid(high).actualAlertLimit(), byUuid(high).actualInfoLimit()) << high;
}

TEST_F(LimitAlarmTest, APairFiledTheOtherWayRoundSettlesOneGapLower) {
    // Both alarms ask for 11, which the gap of 1 forbids, and here the low one gives way to 10.
    // The high info limit of 0 ends at 11, one gap above the low alert limit.
    start(definitions(limitAlarm("h", "positionandspeed_sog", "high", 11, 0, "High") +
                      limitAlarm("l", "positionandspeed_sog", "low", 11, 0, "Low")));
    EXPECT_EQ(limitsOf(byUuid("l")), (Limits{10, 10}));
    EXPECT_EQ(limitsOf(byUuid("h")), (Limits{11, 11}));
}

TEST_F(LimitAlarmTest, AnAlertLimitPushesTheSiblingAndTheEndOfTheRangePushesBack) {
    start();
    Alarm& low = byUuid("uuid9");
    Alarm& high = byUuid("uuid10");
    EventCount highAlert(high, Alarm::ALERT_LIMIT_CHANGED_BY_SIBLING);
    // The high alarm stands at 12, too close to 13, so it is pushed to 14 and announces that once.
    low.setActualAlertLimit(13);
    EXPECT_EQ(limitsOf(low), (Limits{13, 13}));
    EXPECT_EQ(limitsOf(high), (Limits{14, 14}));
    EXPECT_EQ(highAlert.n, 1);
    // The high alarm needs room above the low one: it stops at 20, which leaves 19 for the low
    // alarm instead of the 25 asked for.
    low.setActualAlertLimit(25);  // past the range's end of 20
    EXPECT_EQ(limitsOf(low), (Limits{19, 19}));
    EXPECT_EQ(limitsOf(high), (Limits{20, 20}));
    // And downwards from the high side.
    high.setActualAlertLimit(-3);
    // The same at the bottom: the low alarm takes 0, so the high one cannot go below 1.
    EXPECT_EQ(limitsOf(high), (Limits{1, 1}));
    EXPECT_EQ(limitsOf(low), (Limits{0, 0}));
}

TEST_F(LimitAlarmTest, AnInfoKnobStopsAtTheSiblingAndPushesItsInfoLimit) {
    start();
    Alarm& low = byUuid("uuid3");   // 15/39
    Alarm& high = byUuid("uuid4");  // 40/40
    // Asking for a possible info limit is more than a query, because it can move the sibling's
    // info limit. Here the sibling's alert limit of 40 is the barrier, so 45 comes back as 39 and
    // the sibling stays put.
    EXPECT_EQ(low.getPossibleInfoLimit(45), 39) << "held one gap below the high alert";
    EXPECT_EQ(limitsOf(high), (Limits{40, 40}));
    // The low alert limit of 15 leaves room for 20, but the low info limit of 39 is in the way and
    // drops to 19, one gap below.
    EXPECT_EQ(high.getPossibleInfoLimit(20), 20);
    EXPECT_EQ(limitsOf(low), (Limits{15, 19})) << "the low info limit moved out of the way";
    high.setActualInfoLimit(20);
    EXPECT_EQ(limitsOf(high), (Limits{40, 20}));
    // Info limits never cross their own alert limit.
    high.setActualInfoLimit(55);
    EXPECT_EQ(limitsOf(high), (Limits{40, 40}));
    // The answer is 0 although this alarm's alert limit is 15: the range bounds the answer, the
    // alarm's own alert limit does not.
    EXPECT_EQ(low.getPossibleInfoLimit(-10), 0) << "held in the range";
}

TEST_F(LimitAlarmTest, WhichValuesAnAlarmTakes) {
    start(definitions(limitAlarm("awa", "apparentwind_windAngle", "low", 30, 40, "AWA") +
                      limitAlarm("d", "waterdepth_waterDepthWithOffset", "low", 3, 4, "Depth") +
                      limitAlarm("t", "mtw_temperature", "low", 3, 4, "Temp")));
    Alarm& awa = byUuid("awa");
    EventCount awaChanged(awa, Alarm::ACTUAL_VALUE_CHANGED);
    // The sign only tells the side, so -35 counts as 35 against the limits.
    storeApparentAngle(-35);
    EXPECT_EQ(awa.actualValue(), 35) << "the angle's size";
    EXPECT_TRUE(awa.isValid());
    // The two ends of the angle range are skipped whatever their sign, and the last value stays.
    for (double ignored : {0.0, 180.0, -180.0}) {
        storeApparentAngle(ignored);
        EXPECT_EQ(awa.actualValue(), 35) << ignored;
    }
    storeApparentAngle(179.9);
    EXPECT_EQ(awa.actualValue(), 179.9);
    // Only 35 and 179.9 were taken; the three skipped angles sent no event.
    EXPECT_EQ(awaChanged.n, 2);
    // The invalid marker leaves value and validity alone.
    storeApparentAngle(Unit::INVALID_VALUE);
    EXPECT_EQ(awa.actualValue(), 179.9);
    EXPECT_TRUE(awa.isValid());

    Alarm& depth = byUuid("d");
    EventCount depthChanged(depth, Alarm::ACTUAL_VALUE_CHANGED);
    storeDepth(5.4);
    // The new reading is compared before it is rounded. 5.44 differs from the stored 5.4 and sends
    // an event, though it is stored as 5.4 again.
    storeDepth(5.44);
    EXPECT_EQ(depth.actualValue(), 5.4) << "stored to one decimal";
    EXPECT_EQ(depthChanged.n, 2) << "a value other than the stored one is news";
    storeDepth(5.4);
    EXPECT_EQ(depthChanged.n, 2) << "the stored value itself is not";
    storeDepth(std::nan(""));
    EXPECT_EQ(depth.actualValue(), 5.4) << "no reading is no value";

    Alarm& temp = byUuid("t");
    // Halves round upwards, not away from zero: -2.25 becomes -2.2 while 2.25 becomes 2.3.
    for (const auto& [fed, stored] : {std::pair{-2.25, -2.2}, {2.25, 2.3}, {-0.04, 0.0}}) {
        storeWaterTemperature(fed);
        EXPECT_EQ(temp.actualValue(), stored) << fed;
    }
}

TEST_F(LimitAlarmTest, AValueWorthSayingIsOfferedAtTheAlarmsSeverity) {
    start();
    Alarm& shallow = byUuid("uuid3");  // low 15/39, critical
    storeDepth(45);
    EXPECT_TRUE(speech.take().isEmpty()) << "switched off";
    EXPECT_TRUE(alarms().alertsContainer().isEmpty());
    EXPECT_EQ(shallow.actualValue(), 45) << "an alarm switched off still follows its value";
    shallow.setEnabled(true);
    // 30 lies between the alert limit of 15 and the info limit of 39.
    storeDepth(30);  // into the info zone
    EXPECT_EQ(speech.take(), QStringList{"Shallow water:2"});
    EXPECT_EQ(alarms().infoContainer(), QStringList{shallow.toString()});
    // The recording speech queue never marks a value as said, so the test does it. From 30, a move
    // of 3 to 27 stays under the step of 5, while the move of 6 to 24 passes it.
    shallow.setLastSaidValue(30);
    storeDepth(27);  // less than the step of 5 at 30 m
    EXPECT_TRUE(speech.take().isEmpty());
    storeDepth(24);
    EXPECT_EQ(speech.take(), QStringList{"Shallow water:2"});
    // The last said value is still 30, so this is a decrease of more than a step. At 7.3 the step
    // is 0.5, which puts the rounded neighbours at 7 and 7.5.
    storeDepth(7.3);
    EXPECT_EQ(alarms().alertsContainer(), QStringList{shallow.toString()});
    EXPECT_TRUE(shallow.isValidValue()) << "moved by a step from the last said value";
    EXPECT_TRUE(shallow.isDecrease());
    EXPECT_EQ(shallow.lastThreshold(), 0.5);
    EXPECT_EQ(shallow.getRoundedDownValue(), 7);
    EXPECT_EQ(shallow.getRoundedUpValue(), 7.5);
    // From 7.5 to 7.3 is 0.2, less than the step of 0.5.
    shallow.setLastSaidValue(7.5);
    EXPECT_FALSE(shallow.isValidValue()) << "less than a step from the last said value";
    // Switching off takes the alarm out of both containers at once, without waiting for another
    // value.
    shallow.setEnabled(false);
    EXPECT_TRUE(alarms().alertsContainer().isEmpty());
    EXPECT_TRUE(alarms().infoContainer().isEmpty());
}

TEST_F(LimitAlarmTest, VisualAlertEventsFollowEveryReevaluation) {
    start();
    Alarm& shallow = byUuid("uuid3");
    shallow.setEnabled(true);
    EventCount on(shallow, Alarm::START_VISUAL_ALERT), off(shallow, Alarm::STOP_VISUAL_ALERT);
    storeDepth(10);
    storeDepth(9);
    storeDepth(20);
    // 10 and 9 each send a start although the alert is already on at 9, so a listener must cope
    // with repeated starts.
    EXPECT_EQ(on.n, 2);
    EXPECT_EQ(off.n, 1);
}

TEST_F(LimitAlarmTest, LimitsFollowAUnitChangeRoundedToTheSliderStep) {
    // The helper writes a slider step of 1, so the CPA alarm's step is changed to 0.1 in the text
    // before the import.
    start(definitions(limitAlarm("d", "waterdepth_waterDepthWithOffset", "low", 15, 30, "Depth") +
                      limitAlarm("ais", "ais", "low", 0.5, 0.5, "CPA")
                          .replace("<sliderStep>1", "<sliderStep>0.1") +
                      limitAlarm("t", "mtw_temperature", "high", 20, 10, "Warm")));
    Alarm& depth = byUuid("d");
    EventCount unitEvents(depth, Alarm::UNIT_CHANGED);
    UnitHandler::instance().setDepth(Depth::FEET);
    // 15 m is 49.2 feet and 30 m is 98.4, rounded to the step of 1. On the way back 49 feet is
    // 14.94 m and 98 feet is 29.87 m, which round to 15 and 30 again.
    EXPECT_EQ(limitsOf(depth), (Limits{49, 98}));
    EXPECT_EQ(depth.max(), 328);
    EXPECT_EQ(unitEvents.n, 2) << "once converted, once placed again";
    UnitHandler::instance().setDepth(Depth::METER);
    EXPECT_EQ(limitsOf(depth), (Limits{15, 30}));

    // Tenths survive a trip through statute miles.
    Alarm& cpa = byUuid("ais");
    UnitHandler::instance().setDistance(Distance::MILE);
    // One digit finer than the step is kept. 0.58 miles is 0.504 nautical miles and returns to
    // 0.5, whereas 0.6 would come back as 0.52.
    EXPECT_EQ(cpa.actualAlertLimit(), 0.58);
    UnitHandler::instance().setDistance(Distance::NM);
    EXPECT_EQ(cpa.actualAlertLimit(), 0.5);

    Alarm& warm = byUuid("t");
    UnitHandler::instance().setTemperature(Temperature::FAHRENHEIT);
    EXPECT_EQ(limitsOf(warm), (Limits{68, 50}));
    // The limits are converted but the range is not: it is the one set for Fahrenheit, since -5
    // and 45 degrees Celsius would give 23 and 113.
    EXPECT_EQ(warm.min(), 20);
    EXPECT_EQ(warm.max(), 100);
}

TEST_F(LimitAlarmTest, ADepthAlarmsLabelNamesTheDepthReference) {
    start();
    Alarm& shallow = byUuid("uuid3");
    EventCount labels(shallow, Alarm::LABEL_CHANGED);
    for (const auto& [offset, label] : {std::pair{0.0, "Shallow water below transducer"},
                                        {0.5, "Shallow water below water-line"},
                                        {-1.2, "Shallow water below keel"}}) {
        storeDepth(12, offset);
        // The label follows the offset event, which the test sends itself after storing the
        // record. Zero names the transducer, a positive offset the water-line and a negative one
        // the keel.
        WaterDepth::eventDispatcher().dispatchEventWith(WaterDepth::OFFSET_CHANGED);
        EXPECT_EQ(shallow.tempTextLabel(), QString::fromLatin1(label));
    }
    EXPECT_EQ(labels.n, 3);
    // The reference goes into the temporary label only, and the plain label stays as defined.
    EXPECT_EQ(shallow.textLabel(), u"Shallow water");
}

TEST_F(LimitAlarmTest, RunTimeIdentitiesDifferAndKeepTheirForm) {
    start();
    QSet<QString> seen;
    for (const QString& id : alarms().orderedAlarms()) {
        EXPECT_EQ(id.size(), 36);
        EXPECT_TRUE(
            QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                .match(id)
                .hasMatch())
            << id.toStdString();
        EXPECT_EQ(alarms().alarm(id)->toString(), id);
        seen.insert(id);
    }
    // A repeated identity would collapse in the set and make it smaller than the registry.
    EXPECT_EQ(seen.size(), alarms().alarmsSize());
}

TEST(AlarmNumbers, RoundingAndTheShortestForm) {
    EXPECT_EQ(roundToDecimals(-2.25, 1), -2.2);
    EXPECT_EQ(roundToDecimals(2.25, 1), 2.3);
    // 1.005 is held in binary as slightly less, so scaling by 100 and rounding would give 1.
    EXPECT_EQ(roundToDecimals(1.005, 2), 1.01);
    EXPECT_EQ(roundToDecimals(-0.04, 1), 0.0);
    // -0.0 equals 0.0, so the comparison above cannot see a leftover sign.
    EXPECT_FALSE(std::signbit(roundToDecimals(-0.04, 1)));
    EXPECT_EQ(roundDownToStep(7.3, 0.5), 7);
    EXPECT_EQ(roundUpToStep(7.3, 0.5), 7.5);
    // 0.3 / 0.1 comes out just under 3 in floating point, and a bare floor would fall to 0.2.
    EXPECT_EQ(roundDownToStep(0.3, 0.1), 0.3);
    EXPECT_EQ(roundUpToStep(0.3, 0.1), 0.3);
    EXPECT_EQ(roundToSliderStep(49.212598, 1), 49);
    // A step of 0.1 keeps hundredths and one of 0.001 keeps thousandths, while whole steps give
    // the nearest multiple, as 25 for 23.
    EXPECT_EQ(roundToSliderStep(0.5753895, 0.1), 0.58);
    EXPECT_EQ(roundToSliderStep(0.5753895, 0.001), 0.575);
    EXPECT_EQ(roundToSliderStep(23, 5), 25);
    EXPECT_EQ(roundToSliderStep(2.4, 0), 2) << "no usable step counts as 1";
    EXPECT_EQ(shortestDecimal(15), u"15");
    EXPECT_EQ(shortestDecimal(12.5), u"12.5");
    // The text has as many digits as are needed to read back the same number, here 17.
    EXPECT_EQ(shortestDecimal(0.1 * 3), u"0.30000000000000004");
    EXPECT_EQ(shortestDecimal(-0.0), u"0");
    EXPECT_EQ(shortestDecimal(1e21), u"1000000000000000000000");
    EXPECT_EQ(shortestDecimal(std::nan("")), u"NaN");
    EXPECT_EQ(readNumber(QString()), 0);
    EXPECT_EQ(readNumber(QStringLiteral(" 12.5 ")), 12.5);
    // Starts as true so that the check below proves the flag was cleared; the returned 0 alone
    // could also mean a text of "0".
    bool ok = true;
    EXPECT_EQ(readNumber(QStringLiteral("deep"), &ok), 0);
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace ulvar::test
