// The derived records that hold other records' unit objects (cross track,
// heading), the water-depth offset event and the heading interface.

#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"

#include <gtest/gtest.h>

using namespace ulvar;

namespace {

TEST(CrossTrackMerge, FromApbSharesEveryUnitObject) {
    Apb apb;
    apb.directionToSteer = QString("R");
    apb.destWaypointId = QString("WP1");
    CrossTrack cross;
    cross.mergeFromApb(apb);

    // The unit fields are compared as handles, so this passes only when both records point at the
    // same object. Equal numbers in two separate objects would fail.
    EXPECT_EQ(cross.crossTrackError, apb.crossTrackError);
    EXPECT_EQ(cross.bearingToDest, apb.bearingToDest);
    EXPECT_EQ(cross.headingToSteer, apb.headingToSteer);
    EXPECT_EQ(cross.directionToSteer, QString("R"));
    EXPECT_EQ(cross.destWaypointId, QString("WP1"));

    // The parser's next write shows at once; its texts only at the next merge.
    apb.crossTrackError->setValue(0.12);
    apb.destWaypointId = QString("WP2");
    EXPECT_EQ(cross.crossTrackError->getPureData(), 0.12);
    // Access by field name reaches the same shared object as the member does.
    EXPECT_EQ(cross.unitField("crossTrackError")->getPureData(), 0.12);
    EXPECT_EQ(cross.destWaypointId, QString("WP1"));
}

TEST(CrossTrackMerge, FromRmbTakesTheDestinationIdAndKeepsHeadingToSteer) {
    Rmb rmb;
    // The two waypoint ids differ so that a merge taking the wrong one would show up as ORIGIN.
    rmb.originalWaypointId = QString("ORIGIN");
    rmb.destWaypointId = QString("DEST");
    rmb.directionToSteer = QString("L");
    CrossTrack cross;
    // The handle is taken before the merge. Comparing it afterwards shows that the merge neither
    // replaced the object nor changed its 15.
    const auto heading = cross.headingToSteer;
    heading->setValue(15);
    cross.mergeFromRmb(rmb);

    EXPECT_EQ(cross.destWaypointId, QString("DEST"));
    EXPECT_EQ(cross.directionToSteer, QString("L"));
    EXPECT_EQ(cross.crossTrackError, rmb.crossTrackError);
    EXPECT_EQ(cross.bearingToDest, rmb.bearingToDest);
    EXPECT_EQ(cross.headingToSteer, heading);
    EXPECT_EQ(heading->getPureData(), 15);
}

TEST(CrossTrackMerge, FromXteKeepsWhatXteDoesNotCarry) {
    Xte xte;
    xte.directionToSteer = QString("R");
    CrossTrack cross;
    // Both handles are kept from before the merge, because XTE brings no bearing or heading and
    // the record must go on holding its own objects.
    const auto bearing = cross.bearingToDest;
    const auto heading = cross.headingToSteer;
    cross.mergeFromXte(xte);

    EXPECT_EQ(cross.crossTrackError, xte.xteMagnitude);
    EXPECT_EQ(cross.directionToSteer, QString("R"));
    EXPECT_EQ(cross.bearingToDest, bearing);
    EXPECT_EQ(cross.headingToSteer, heading);
    EXPECT_FALSE(cross.destWaypointId.has_value());

    // A write through the source after the merge shows in the derived record, since xteMagnitude
    // and crossTrackError are now one object.
    xte.xteMagnitude->setValue(0.05);
    EXPECT_EQ(cross.crossTrackError->getPureData(), 0.05);
}

TEST(WaterDepthEvent, OneDispatcherSharedByEveryRecord) {
    WaterDepth a;
    auto b = std::make_shared<WaterDepth>();
    EXPECT_EQ(&a.eventDispatcher(), &b->eventDispatcher());
    EXPECT_EQ(WaterDepth::OFFSET_CHANGED, "offsetChanged");

    int heard = 0;
    // Only the address of this variable matters. It is the key under which the listener is
    // registered and later removed.
    int owner = 0;
    WaterDepth::eventDispatcher().addEventListener(
        "offsetChanged",
        [&](Event& e) {
            ++heard;
            EXPECT_FALSE(e.data().has_value());
        },
        &owner);
    b->eventDispatcher().dispatchEventWith(WaterDepth::OFFSET_CHANGED);
    b.reset();
    // Outlives every record.
    WaterDepth::eventDispatcher().dispatchEventWith(WaterDepth::OFFSET_CHANGED);
    // One call came through b and one after b was destroyed.
    EXPECT_EQ(heard, 2);
    // The listener holds references to locals of this test while the dispatcher lives on, so it
    // has to be removed before the test returns.
    WaterDepth::eventDispatcher().removeEventListenersOf(&owner);
}

TEST(HeadingRecord, VariationFollowsTheSharedValue) {
    Heading heading;
    Direction::setVariation(-3.5);
    const auto first = heading.variation();
    EXPECT_EQ(first->getPureData(), -3.5);
    EXPECT_EQ(first->kind(), UnitKind::WindDirection);
    Direction::setVariation(2);
    // A newly built Heading hands out the very same variation object, so the handle taken earlier
    // reads 2 without being fetched again.
    EXPECT_EQ(Heading().variation(), first);
    EXPECT_EQ(first->getPureData(), 2);
    EXPECT_FALSE(heading.hasField("variation"));
    // The variation is static state, and without this reset the 2 would carry over into later
    // tests.
    Direction::resetVariationForTests();
}

TEST(HeadingRecord, ShowsTheSourceObjectsLatestValue) {
    Hdg hdg;
    Heading heading;
    heading.heading = hdg.sensorHeading;
    hdg.sensorHeading->setValue(123);
    EXPECT_EQ(heading.unitField("heading")->getPureData(), 123);
}

TEST(HeadingInterface, RawHeadingOfHdgAndVhw) {
    Hdg hdg;
    hdg.sensorHeading->setValue(181);
    Vhw vhw;
    vhw.waterHeading->setValue(359.5);
    // Through the interface heading() yields a plain number, whichever member of the record
    // supplies it: sensorHeading here, waterHeading for the other.
    const IHeading& h1 = hdg;
    const IHeading& h2 = vhw;
    EXPECT_EQ(h1.heading(), 181);
    EXPECT_EQ(h2.heading(), 359.5);
}

}  // namespace
