#pragma once

// The records that the derived-data calculators fill from sentence records.
// Each calculator owns one record and makes a new one when the engine is reset.
// Some of them hold unit objects of other records (CrossTrack, Heading) or get
// new unit objects put into their fields (the VMG records), so readers take a
// field from the record each time they use it.

#include "core/BaseSailData.h"
#include "base/EventDispatcher.h"
#include "core/SentenceRecords.h"
#include "core/UnitKinds.h"

#include <QString>

#include <limits>
#include <memory>

namespace ulvar {

class PositionAndSpeed final : public BaseSailData {
    ULVAR_SAIL_RECORD(PositionAndSpeed, "Position and Speed")

    double lat = 0;
    double lon = 0;
    std::shared_ptr<Speed> sog = std::make_shared<Speed>();
    // 9999 when the source has no course.
    std::shared_ptr<Direction> cog = std::make_shared<Direction>();
};

class Eta final : public BaseSailData {
    ULVAR_SAIL_RECORD(Eta, "Estimated Time of Arrival")

    // Seconds still needed to reach the waypoint; NaN until first computed.
    double eta = std::numeric_limits<double>::quiet_NaN();
};

// The cross track of whichever source was chosen. The merges store the source's
// unit objects themselves, so distances and directions follow the source's parser
// at once; the texts change only at the next merge.
class CrossTrack final : public BaseSailData {
    ULVAR_SAIL_RECORD(CrossTrack, "Cross track")

    void mergeFromApb(const Apb& apb);
    void mergeFromRmb(const Rmb& rmb);
    void mergeFromXte(const Xte& xte);
    // Takes unit objects of its own again first, so that resetting never writes
    // into a source record's objects.
    void resetValues() override;

    OptionalText directionToSteer;
    OptionalText destWaypointId;
    std::shared_ptr<SmallDistance> crossTrackError = std::make_shared<SmallDistance>();
    std::shared_ptr<Direction> bearingToDest = std::make_shared<Direction>();
    std::shared_ptr<Direction> headingToSteer = std::make_shared<Direction>();
};

class WaterDepth final : public BaseSailData {
    ULVAR_SAIL_RECORD(WaterDepth, "Water Depth")

    // Dispatched on eventDispatcher() each time the water-depth calculator fills
    // the record, before the record reaches the hub.
    static inline const QString OFFSET_CHANGED = QStringLiteral("offsetChanged");
    // One dispatcher for the whole run, shared by every WaterDepth.
    static EventDispatcher& eventDispatcher();

    std::shared_ptr<Depth> waterDepth = std::make_shared<Depth>();
    // Positive to the water line, negative to the keel, 0 for a DBT source.
    std::shared_ptr<Depth> offset = std::make_shared<Depth>();
    // No source fills it; stays 0.
    std::shared_ptr<Depth> maximumRange = std::make_shared<Depth>();
    std::shared_ptr<Depth> waterDepthWithOffset = std::make_shared<Depth>();
};

class Vmg final : public BaseSailData {
    ULVAR_SAIL_RECORD(Vmg, "Velocity Made Good")

    std::shared_ptr<Speed> wind = std::make_shared<Speed>();
    std::shared_ptr<Speed> waypoint = std::make_shared<Speed>();
};

class VmgWind final : public BaseSailData {
    ULVAR_SAIL_RECORD(VmgWind, "Velocity Made Good (Wind)")

    std::shared_ptr<Speed> wind = std::make_shared<Speed>();
};

class VmgWaypoint final : public BaseSailData {
    ULVAR_SAIL_RECORD(VmgWaypoint, "Velocity Made Good (Waypoint)")

    std::shared_ptr<Speed> waypoint = std::make_shared<Speed>();
};

// True wind as an MWV sentence gives it.
class MwvT final : public BaseSailData {
    ULVAR_SAIL_RECORD(MwvT, "True Wind Speed & Angle")

    // 0 to 360 from the bow.
    std::shared_ptr<WindDirection> windDirection = std::make_shared<WindDirection>();
    std::shared_ptr<WindSpeed> windSpeed = std::make_shared<WindSpeed>();
    // The same angle from -180 to 180.
    std::shared_ptr<Angle> windAngle = std::make_shared<Angle>();
};

// Apparent wind as an MWV sentence gives it.
class MwvR final : public BaseSailData {
    ULVAR_SAIL_RECORD(MwvR, "Apparent Wind Speed & Angle")

    std::shared_ptr<WindDirection> windDirection = std::make_shared<WindDirection>();
    std::shared_ptr<WindSpeed> windSpeed = std::make_shared<WindSpeed>();
    std::shared_ptr<Angle> windAngle = std::make_shared<Angle>();
};

// True wind with the user's wind correction.
class TrueWindC final : public BaseSailData {
    ULVAR_SAIL_RECORD(TrueWindC, "True Wind Speed & Angle")

    std::shared_ptr<WindDirection> windDirection = std::make_shared<WindDirection>();
    std::shared_ptr<WindSpeed> windSpeed = std::make_shared<WindSpeed>();
    // Negative to port.
    std::shared_ptr<Angle> windAngle = std::make_shared<Angle>();
};

// Apparent wind with the user's wind correction.
class ApparentWind final : public BaseSailData {
    ULVAR_SAIL_RECORD(ApparentWind, "Apparent Wind Speed & Angle")

    std::shared_ptr<WindDirection> windDirection = std::make_shared<WindDirection>();
    std::shared_ptr<WindSpeed> windSpeed = std::make_shared<WindSpeed>();
    std::shared_ptr<Angle> windAngle = std::make_shared<Angle>();
};

// Smoothed true wind; only windSpeedExpAvg is computed.
class Windsmoothtrue final : public BaseSailData {
    ULVAR_SAIL_RECORD(Windsmoothtrue, "True Wind Average")

    std::shared_ptr<WindSpeed> windSpeedAvg = std::make_shared<WindSpeed>();
    std::shared_ptr<WindSpeed> windSpeedWeightedAvg = std::make_shared<WindSpeed>();
    std::shared_ptr<WindSpeed> windSpeedExpAvg = std::make_shared<WindSpeed>();
    std::shared_ptr<WindSpeed> windSpeedLowPass = std::make_shared<WindSpeed>();
};

class Windsmoothapp final : public BaseSailData {
    ULVAR_SAIL_RECORD(Windsmoothapp, "Apparent Wind Average")

    // 0 to 360 from the bow.
    std::shared_ptr<Angle> windDirectionExpAvg = std::make_shared<Angle>();
};

class Setanddrift final : public BaseSailData {
    ULVAR_SAIL_RECORD(Setanddrift, "Set and Drift")

    // Direction of the current, whole degrees.
    std::shared_ptr<Direction> angleset = std::make_shared<Direction>();
    std::shared_ptr<Speed> drift = std::make_shared<Speed>();
};

class OffCourse final : public BaseSailData {
    ULVAR_SAIL_RECORD(OffCourse, "Off course")

    // A relative angle: no magnetic variation may be added to it.
    std::shared_ptr<Angle> offCourse = std::make_shared<Angle>();
};

// The boat's heading: the chosen source's own Direction object.
class Heading final : public BaseSailData {
    ULVAR_SAIL_RECORD(Heading, "Heading")

    // One object for the whole run, set to the shared magnetic variation at each read.
    std::shared_ptr<WindDirection> variation() const;
    // Takes a unit object of its own again first, so that resetting never writes
    // into the source record's heading.
    void resetValues() override;

    std::shared_ptr<Direction> heading = std::make_shared<Direction>();
};

class Performance final : public BaseSailData {
    ULVAR_SAIL_RECORD(Performance, "Performance")

    // Whole percent of the polar target speed; -1 when there is none.
    std::shared_ptr<Percent> performance = std::make_shared<Percent>();
    // The fields below are 9999 when there is no polar value.
    std::shared_ptr<Speed> polarSpeed = std::make_shared<Speed>();
    // Relative to the wind: angles, not directions (no variation added).
    std::shared_ptr<Angle> beatAngle = std::make_shared<Angle>();
    std::shared_ptr<Speed> beatVmg = std::make_shared<Speed>();
    std::shared_ptr<Angle> runAngle = std::make_shared<Angle>();
    std::shared_ptr<Speed> runVmg = std::make_shared<Speed>();
};

}  // namespace ulvar
