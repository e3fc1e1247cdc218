// Field access by name and the three copy operations the parsers build on:
// clone (independent copy), assignValuesFrom (values into existing objects) and
// resetValues (back to the initial state in place).

#include "base/Clock.h"
#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ulvar;

namespace {

// NaN compares unequal to everything, itself included, so checks on fields holding it go through
// std::isnan and not EXPECT_EQ.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// An RMB with a value in every kind of field; NaN where a parser writes a field
// that is not a number.
void fillRmb(Rmb& r) {
    // arrivalStatus is deliberately not written, so expectRmbFilled can tell a text with no value
    // from the empty text put in originalWaypointId.
    r.dataStatus = QString("A");
    r.directionToSteer = QString("L");
    r.originalWaypointId = QString("");
    r.destWaypointId = QString("DEST");
    r.destWaypointLat = 4916.45;
    r.destWaypointLon = NaN;
    r.modeIndicator = QString("D");
    // setValue goes through the unit object the record already holds. The pointer stays the same,
    // which the tests comparing addresses depend on.
    r.crossTrackError->setValue(NaN);
    r.rangeToDest->setValue(12.5);
    r.bearingToDest->setValue(Unit::INVALID_VALUE);
    r.destClosingVelocity->setValue(6.25);
}

// Works for a clone and for a target of assignValuesFrom alike, since it looks at values and not
// at which unit objects hold them. It has to match fillRmb field by field.
void expectRmbFilled(const Rmb& r) {
    EXPECT_EQ(r.dataStatus, QString("A"));
    EXPECT_EQ(r.directionToSteer, QString("L"));
    EXPECT_EQ(r.originalWaypointId, QString(""));
    EXPECT_EQ(r.destWaypointId, QString("DEST"));
    EXPECT_FALSE(r.arrivalStatus.has_value());
    EXPECT_EQ(r.destWaypointLat, 4916.45);
    EXPECT_TRUE(std::isnan(r.destWaypointLon));
    EXPECT_EQ(r.modeIndicator, QString("D"));
    // A NaN stays NaN (not the 0 that getPureData shows).
    EXPECT_TRUE(std::isnan(r.crossTrackError->value()));
    EXPECT_EQ(r.rangeToDest->getPureData(), 12.5);
    // INVALID_VALUE has to survive the copy as a marker, so the check asks the unit whether it
    // holds a usable value.
    EXPECT_FALSE(r.bearingToDest->isValidValue());
    EXPECT_EQ(r.destClosingVelocity->getPureData(), 6.25);
}

TEST(RecordClone, IsAnIndependentCopyWithItsOwnUnitObjects) {
    ScopedManualClock clock(500);
    Rmb original;
    fillRmb(original);
    original.setLastTimestamp(400);
    // Must follow setLastTimestamp, which raises both flags. Lowering one leaves the two flags
    // different, so a clone that merely stamped itself again would fail the check below.
    original.setIsInPreValid(false);

    const std::shared_ptr<BaseSailData> copy = original.clone();
    // clone returns the base type. The raw pointer is owned by copy and stays usable as long as
    // copy lives.
    auto* rmb = dynamic_cast<Rmb*>(copy.get());
    ASSERT_NE(rmb, nullptr);
    expectRmbFilled(*rmb);
    EXPECT_EQ(rmb->lastTimestamp(), 400);
    EXPECT_FALSE(rmb->isInPreValid());
    EXPECT_TRUE(rmb->isInValid());

    // Compares addresses, not readings: the copy must hold other unit objects with equal values.
    // Otherwise the write of 1 below would also change the 12.5 in the original.
    EXPECT_NE(rmb->crossTrackError, original.crossTrackError);
    EXPECT_NE(rmb->rangeToDest, original.rangeToDest);
    rmb->rangeToDest->setValue(1);
    rmb->directionToSteer = QString("R");
    EXPECT_EQ(original.rangeToDest->getPureData(), 12.5);
    EXPECT_EQ(original.directionToSteer, QString("L"));
}

TEST(RecordClone, CopiesDatesAndLists) {
    ScopedManualClock clock;
    Zda zda;
    zda.utc = QDateTime::fromMSecsSinceEpoch(1'025'813'730'000, Qt::UTC);
    zda.localTime = QDateTime();  // an invalid date stays invalid
    Gsv gsv;
    gsv.sv4 = {1, 2, 3, 4};

    // The cast pointer shares ownership with the temporary returned by clone, so the copy outlives
    // this statement. A clone of the wrong class would give null and stop at the ASSERT.
    auto zdaCopy = std::dynamic_pointer_cast<Zda>(zda.clone());
    auto gsvCopy = std::dynamic_pointer_cast<Gsv>(gsv.clone());
    ASSERT_TRUE(zdaCopy && gsvCopy);
    EXPECT_EQ(zdaCopy->utc, zda.utc);
    EXPECT_FALSE(zdaCopy->localTime.isValid());
    // The extra parentheses keep the commas of the list from being read as separate macro
    // arguments.
    EXPECT_EQ(gsvCopy->sv4, (DoubleList{1, 2, 3, 4}));
}

TEST(RecordAssign, WritesValuesIntoTheExistingObjects) {
    ScopedManualClock clock(700);
    Rmb target;
    target.setLastTimestamp(650);
    // fillRmb leaves arrivalStatus without a value, so this text must be gone after the
    // assignment. An absent value is copied too, not skipped.
    target.arrivalStatus = QString("stale");
    // Holding the pointers from before the call shows afterwards that the values were written into
    // these same objects.
    const auto xte = target.crossTrackError;
    const auto range = target.rangeToDest;

    Rmb scratch;
    fillRmb(scratch);
    ASSERT_TRUE(target.assignValuesFrom(scratch));

    expectRmbFilled(target);
    EXPECT_EQ(target.crossTrackError, xte);
    EXPECT_EQ(target.rangeToDest, range);
    EXPECT_NE(target.rangeToDest, scratch.rangeToDest);
    // Arrival time and flags are the hub's business.
    EXPECT_EQ(target.lastTimestamp(), 650);
    // The scratch record was never stamped, so the raised flag can only be the target's own, from
    // its stamp at 650.
    EXPECT_TRUE(target.isInValid());
}

TEST(RecordAssign, RefusesARecordOfAnotherClass) {
    // Same field layout, different class: still refused.
    MwvT target;
    target.windSpeed->setValue(7);
    TrueWindC other;
    other.windSpeed->setValue(20);
    // The refusal is reported by the return value and nothing is written: the target keeps 7 and
    // does not take the 20.
    EXPECT_FALSE(target.assignValuesFrom(other));
    EXPECT_EQ(target.windSpeed->getPureData(), 7);
}

TEST(RecordAssign, SharedObjectsStayShared) {
    // A parser fills a scratch copy and commits it; the cross track merged from its
    // record sees the committed values without a new merge.
    Apb apb;
    CrossTrack cross;
    // After the merge the cross track holds the Apb's own unit objects, not copies of them.
    // Whatever is later written into those objects shows up in both records.
    cross.mergeFromApb(apb);

    auto scratch = std::dynamic_pointer_cast<Apb>(apb.clone());
    ASSERT_TRUE(scratch);
    scratch->crossTrackError->setValue(0.25);
    scratch->bearingToDest->setValue(42);
    EXPECT_EQ(cross.crossTrackError->getPureData(), 0);  // not committed yet

    // Writes 0.25 and 42 into the objects both records point to. If it swapped in the scratch's
    // pointers instead, the cross track would be left with the old objects, still reading 0.
    apb.assignValuesFrom(*scratch);
    EXPECT_EQ(cross.crossTrackError, apb.crossTrackError);
    EXPECT_EQ(cross.crossTrackError->getPureData(), 0.25);
    EXPECT_EQ(cross.bearingToDest->getPureData(), 42);
}

TEST(RecordReset, BackToTheInitialStateInPlace) {
    ScopedManualClock clock(1'000);
    Bwc bwc;
    bwc.waypointId = QString("WP7");
    bwc.waypointLat = 49.2;
    bwc.waypointDistance->setValue(3.5);
    bwc.setLastTimestamp(1'000);
    const auto distance = bwc.waypointDistance;

    // The unit object is kept and set to 0, so anyone else holding it, like distance here, sees
    // the reset. Both flags must end up lowered, although for a Bwc with an empty id
    // setLastTimestamp(-1) leaves raised flags standing.
    bwc.resetValues();
    EXPECT_EQ(bwc.waypointId, QString(""));
    EXPECT_EQ(bwc.waypointLat, 0);
    EXPECT_EQ(bwc.waypointDistance, distance);
    EXPECT_EQ(distance->getPureData(), 0);
    EXPECT_EQ(bwc.lastTimestamp(), -1);
    EXPECT_FALSE(bwc.isInValid());
    EXPECT_FALSE(bwc.isInPreValid());
    EXPECT_FALSE(bwc.isValid());

    Eta eta;
    eta.eta = 120;
    eta.resetValues();
    // The initial state differs by field: this one starts as NaN, so a reset to 0 would be wrong.
    EXPECT_TRUE(std::isnan(eta.eta));

    Zda zda;
    zda.utc = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    // Moves the clock after the record was built, so the check tells the time of the reset from
    // the time of construction.
    clock.clock().setEpochMs(1'800'000'000'000);
    zda.resetValues();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000, Qt::UTC);
    EXPECT_EQ(zda.utc, now);
    EXPECT_EQ(zda.localTime, now);
}

TEST(RecordReset, DerivedRecordsLetGoOfTheirSourcesObjects) {
    Apb apb;
    apb.crossTrackError->setValue(0.3);
    apb.headingToSteer->setValue(90);
    CrossTrack cross;
    cross.mergeFromApb(apb);
    // A merged record must not zero its unit objects in place, because they belong to the Apb as
    // well. It takes new ones, so the cross track reads 0 while the Apb keeps 0.3 and 90.
    cross.resetValues();
    EXPECT_NE(cross.crossTrackError, apb.crossTrackError);
    EXPECT_EQ(cross.crossTrackError->getPureData(), 0);
    EXPECT_FALSE(cross.destWaypointId.has_value());
    EXPECT_EQ(apb.crossTrackError->getPureData(), 0.3);
    EXPECT_EQ(apb.headingToSteer->getPureData(), 90);

    Hdg hdg;
    hdg.sensorHeading->setValue(270);
    Heading heading;
    // Sharing set up by plain assignment, without a merge call, has to be released by the reset in
    // the same way.
    heading.heading = hdg.sensorHeading;
    heading.resetValues();
    EXPECT_EQ(hdg.sensorHeading->getPureData(), 270);
    EXPECT_EQ(heading.heading->getPureData(), 0);
}

TEST(RecordFieldAccess, ReadsAndWritesByName) {
    Performance perf;
    perf.performance->setValue(87.5);
    const auto unit = perf.unitField("performance");
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit, perf.performance);
    // value() gives a rounded reading here: the 87.5 set above comes back as 88.
    EXPECT_EQ(unit->value(), 88);

    // A calculator may put a new object of the field's kind there.
    auto speed = std::make_shared<Speed>(5.0);
    // The value is passed as a pointer to the base Unit, yet the field ends up holding this very
    // Speed object and no copy.
    EXPECT_TRUE(perf.setField("polarSpeed", std::shared_ptr<Unit>(speed)));
    EXPECT_EQ(perf.polarSpeed, speed);

    Rsa rsa;
    EXPECT_TRUE(rsa.setField("rudderSensorPortValid", std::int32_t{1}));
    EXPECT_EQ(rsa.rudderSensorPortValid, 1);
    // std::get throws if the field held another type, so this line also checks that the field is a
    // plain double.
    EXPECT_EQ(std::get<double>(rsa.field("rudderSensorPort")), 0);
}

TEST(RecordFieldAccess, RefusesWhatDoesNotFit) {
    Performance perf;
    const auto before = perf.polarSpeed;
    struct Case {
        const char* name;
        FieldValue value;
    };
    // The variant carries units only as base pointers, so a WindSpeed offered to a Speed field can
    // be caught only at run time.
    const Case cases[] = {
        {"polarSpeed", std::shared_ptr<Unit>(std::make_shared<WindSpeed>(3.0))},  // other kind
        {"polarSpeed", std::shared_ptr<Unit>()},                                  // null
        {"polarSpeed", 5.0},                                                      // plain number
        {"noSuchField", 5.0},
    };
    for (const Case& c : cases) EXPECT_FALSE(perf.setField(c.name, c.value)) << c.name;
    // A refused write leaves the old object in place. A null in particular must never get in, as
    // code reads through these pointers unchecked.
    EXPECT_EQ(perf.polarSpeed, before);

    Apb apb;
    // No conversion between number types: the double 1.0 is refused here, whereas the integer flag
    // of Rsa above accepts an std::int32_t.
    EXPECT_FALSE(apb.setField("dataIsValid", 1.0));
    EXPECT_FALSE(apb.setField("destWaypointId", QDateTime()));
    EXPECT_TRUE(apb.setField("destWaypointId", OptionalText(QString("WP"))));
    EXPECT_EQ(apb.destWaypointId, QString("WP"));

    EXPECT_TRUE(std::holds_alternative<std::monostate>(apb.field("noSuchField")));
    EXPECT_FALSE(apb.hasField("noSuchField"));
    EXPECT_FALSE(apb.fieldUnitKind("noSuchField").has_value());
    // Null also comes back for a field that exists but holds no unit, so callers must check the
    // result even for known names.
    EXPECT_EQ(apb.unitField("dataIsValid"), nullptr);
}

}  // namespace
