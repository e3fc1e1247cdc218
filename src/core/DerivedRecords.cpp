/*
 * Gives CrossTrack and Heading their handling of borrowed unit objects, and describes the fields
 * of the derived records for access by name. Merging takes over the source's pointers;
 * resetValues() lets go of them before the base class writes initial values. Each fieldTable()
 * builds one static table on its first call and returns it for all records of its class. The base
 * class walks these tables to clone, assign and reset, so a field left out of its table would be
 * skipped by all three.
 */
#include "core/DerivedRecords.h"

namespace ulvar {

// --- CrossTrack: the merges share the source's unit objects rather than copy values.

void CrossTrack::mergeFromApb(const Apb& apb) {
    crossTrackError = apb.crossTrackError;
    directionToSteer = apb.directionToSteer;
    bearingToDest = apb.bearingToDest;
    destWaypointId = apb.destWaypointId;
    headingToSteer = apb.headingToSteer;
}

// Leaves headingToSteer as it was: after an APB merge it would still point to that record's
// object.
void CrossTrack::mergeFromRmb(const Rmb& rmb) {
    crossTrackError = rmb.crossTrackError;
    directionToSteer = rmb.directionToSteer;
    bearingToDest = rmb.bearingToDest;
    // The destination, not the origin: the waypoint the boat is steering to.
    destWaypointId = rmb.destWaypointId;
}

// Replaces just the error and the side to steer; the bearing, waypoint and heading keep what an
// earlier merge put there.
void CrossTrack::mergeFromXte(const Xte& xte) {
    crossTrackError = xte.xteMagnitude;
    directionToSteer = xte.directionToSteer;
}

// The base reset writes into whatever objects the fields point to, so without the new ones a reset
// after an APB merge would overwrite the Apb record's own error and bearings. The two texts need
// no such step, as they are copied by value.
void CrossTrack::resetValues() {
    crossTrackError = std::make_shared<SmallDistance>();
    bearingToDest = std::make_shared<Direction>();
    headingToSteer = std::make_shared<Direction>();
    BaseSailData::resetValues();
}

// --- WaterDepth

EventDispatcher& WaterDepth::eventDispatcher() {
    // Never destroyed: listeners owned by other long-lived services may still
    // unregister from it while the program shuts down.
    static EventDispatcher* const dispatcher = new EventDispatcher;
    return *dispatcher;
}

// --- Heading

std::shared_ptr<WindDirection> Heading::variation() const {
    static const std::shared_ptr<WindDirection> shared = std::make_shared<WindDirection>();
    // Refreshed on each call, so a caller that keeps the pointer sees its value change when anyone
    // calls this again.
    shared->setValue(Direction::variation());
    return shared;
}

void Heading::resetValues() {
    heading = std::make_shared<Direction>();
    BaseSailData::resetValues();
}

// --- descriptor tables, fields in declaration order

const FieldTable& PositionAndSpeed::fieldTable() const {
    // Static because fields() and ownProperties() hand out references into the table, which must
    // outlive the call. The last argument is the display order, separate from the order of the
    // list.
    static const FieldTable t({
        recordField("lat", &PositionAndSpeed::lat, "Latitude", 0),
        recordField("lon", &PositionAndSpeed::lon, "Longitude", 1),
        recordField("sog", &PositionAndSpeed::sog, "Speed over ground", 2),
        recordField("cog", &PositionAndSpeed::cog, "Course over ground", 3),
    });
    return t;
}

const FieldTable& Eta::fieldTable() const {
    // A plain double, so fieldUnitKind() gives nullopt for it and a reset copies the initial NaN
    // back.
    static const FieldTable t({
        recordField("eta", &Eta::eta, "Estimated Time of Arrival", 0),
    });
    return t;
}

const FieldTable& CrossTrack::fieldTable() const {
    // Display order differs from list order here: the numbers 1, 3, 0, 2, 4 put crossTrackError
    // first, then directionToSteer, bearingToDest, destWaypointId and headingToSteer.
    static const FieldTable t({
        recordField("directionToSteer", &CrossTrack::directionToSteer, "Direction to steer", 1),
        recordField("destWaypointId", &CrossTrack::destWaypointId, "Destination waypoint ID", 3),
        recordField("crossTrackError", &CrossTrack::crossTrackError,
                    "Magnitude of Cross-Track-Error", 0),
        recordField("bearingToDest", &CrossTrack::bearingToDest, "Bearing to destination", 2),
        recordField("headingToSteer", &CrossTrack::headingToSteer, "Heading to steer", 4),
    });
    return t;
}

const FieldTable& WaterDepth::fieldTable() const {
    // The depth with offset is a stored field like the others; writing offset by name does not
    // recompute it.
    static const FieldTable t({
        recordField("waterDepth", &WaterDepth::waterDepth, "Water depth relative to the transducer",
                    0),
        recordField("offset", &WaterDepth::offset, "Offset", 1),
        recordField("maximumRange", &WaterDepth::maximumRange, "Maximum range", 2),
        recordField("waterDepthWithOffset", &WaterDepth::waterDepthWithOffset,
                    "Water depth with offset", 3),
    });
    return t;
}

const FieldTable& Vmg::fieldTable() const {
    static const FieldTable t({
        recordField("wind", &Vmg::wind, "Wind", 0),
        recordField("waypoint", &Vmg::waypoint, "Waypoint", 1),
    });
    return t;
}

// Looks like part of Vmg's table but cannot be shared with it: descriptors cast the record to
// their own class, and VmgWind is not a Vmg.
const FieldTable& VmgWind::fieldTable() const {
    static const FieldTable t({
        recordField("wind", &VmgWind::wind, "Wind", 0),
    });
    return t;
}

const FieldTable& VmgWaypoint::fieldTable() const {
    static const FieldTable t({
        recordField("waypoint", &VmgWaypoint::waypoint, "Waypoint", 0),
    });
    return t;
}

namespace {

// MwvT, MwvR, TrueWindC and ApparentWind share one field layout.
template <class R>
FieldTable windFields() {
    // A template because the four classes have no common base that holds these members. The angle
    // is listed last but has order 0, so it is shown before direction and speed.
    return FieldTable({
        recordField("windDirection", &R::windDirection, "Wind direction", 1),
        recordField("windSpeed", &R::windSpeed, "Wind speed", 2),
        recordField("windAngle", &R::windAngle, "Wind angle", 0),
    });
}

}  // namespace

const FieldTable& MwvT::fieldTable() const {
    static const FieldTable t = windFields<MwvT>();
    return t;
}

const FieldTable& MwvR::fieldTable() const {
    static const FieldTable t = windFields<MwvR>();
    return t;
}

// TrueWindC has the same title and field names as MwvT, so only the class name, and the key made
// from it, tells the two apart.
const FieldTable& TrueWindC::fieldTable() const {
    static const FieldTable t = windFields<TrueWindC>();
    return t;
}

const FieldTable& ApparentWind::fieldTable() const {
    static const FieldTable t = windFields<ApparentWind>();
    return t;
}

const FieldTable& Windsmoothtrue::fieldTable() const {
    static const FieldTable t({
        recordField("windSpeedAvg", &Windsmoothtrue::windSpeedAvg, "Wind speed average", 0),
        recordField("windSpeedWeightedAvg", &Windsmoothtrue::windSpeedWeightedAvg,
                    "Wind speed weighted average", 1),
        recordField("windSpeedExpAvg", &Windsmoothtrue::windSpeedExpAvg,
                    "Wind speed exponential average", 2),
        recordField("windSpeedLowPass", &Windsmoothtrue::windSpeedLowPass,
                    "Low-pass filtered wind speed", 3),
    });
    return t;
}

const FieldTable& Windsmoothapp::fieldTable() const {
    static const FieldTable t({
        recordField("windDirectionExpAvg", &Windsmoothapp::windDirectionExpAvg,
                    "Wind direction exponential average", 0),
    });
    return t;
}

// Lookup goes by the first argument, not the label: field("drift") finds the speed, while
// field("Speed") gives std::monostate.
const FieldTable& Setanddrift::fieldTable() const {
    static const FieldTable t({
        recordField("angleset", &Setanddrift::angleset, "Direction", 0),
        recordField("drift", &Setanddrift::drift, "Speed", 1),
    });
    return t;
}

const FieldTable& OffCourse::fieldTable() const {
    static const FieldTable t({
        recordField("offCourse", &OffCourse::offCourse, "Off course", 0),
    });
    return t;
}

// variation() has no descriptor, so it cannot be read by name. A clone gets the heading's value
// written into a Direction of its own and no longer follows the source.
const FieldTable& Heading::fieldTable() const {
    static const FieldTable t({
        recordField("heading", &Heading::heading, "Heading", 0),
    });
    return t;
}

const FieldTable& Performance::fieldTable() const {
    // Nothing in these descriptors marks the -1 and 9999 placeholders, so code that reads the
    // fields by name has to test for them itself.
    static const FieldTable t({
        recordField("performance", &Performance::performance, "Performance", 0),
        recordField("polarSpeed", &Performance::polarSpeed, "Target speed", 1),
        recordField("beatAngle", &Performance::beatAngle, "Beat angle", 2),
        recordField("beatVmg", &Performance::beatVmg, "Beat vmg", 3),
        recordField("runAngle", &Performance::runAngle, "Run angle", 4),
        recordField("runVmg", &Performance::runVmg, "Run vmg", 5),
    });
    return t;
}

}  // namespace ulvar
