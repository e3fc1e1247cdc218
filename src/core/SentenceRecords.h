/*
 * Declares the in-memory records that sentence parsers write and the rest of the program reads.
 * Each record opens with a macro that takes its class name and a display title, then gives its
 * fields starting values. Nearly all are plain holders, so fields that describe the same thing in
 * two forms are not kept in step here: the writer must set each one. Bwc alone decides for itself
 * when it counts as fresh, while Hdg and Vhw also offer their heading through a shared interface.
 * A number that is still 0 looks the same as a received 0.
 */
#pragma once

// One record class per NMEA sentence: what the last sentence of that id said.
// Each parser owns one record for the whole run and writes every sentence into
// it; a field a sentence does not carry keeps what an earlier sentence wrote.
//
// Fields are public and declared in a fixed order (the order of ownProperties()).
// Unit fields are std::shared_ptr to their kind, created with the record and
// holding the raw value 0; text fields are OptionalText (nullopt = never written);
// dates are UTC QDateTime values, the record's creation time until written.

#include "core/BaseSailData.h"
#include "core/UnitKinds.h"

#include <QDateTime>

#include <cmath>
#include <cstdint>
#include <memory>

namespace ulvar {

// Autopilot sentence B.
class Apb final : public BaseSailData {
    ULVAR_SAIL_RECORD(Apb, "Autopilot (APB)")

    bool dataIsValid = false;
    // Text fields have three states: nullopt before any write, an empty string, or content. Test
    // for a value before dereferencing.
    OptionalText directionToSteer;
    OptionalText destWaypointId;
    // The initializer runs for each new record, so two records built separately never share a unit
    // object. The field itself can be reassigned, as it is public.
    std::shared_ptr<SmallDistance> crossTrackError = std::make_shared<SmallDistance>();
    std::shared_ptr<Direction> bearingToDest = std::make_shared<Direction>();
    std::shared_ptr<Direction> headingToSteer = std::make_shared<Direction>();
};

// Bearing and distance to the waypoint. Fresh only while it names a waypoint.
class Bwc final : public BaseSailData {
    ULVAR_SAIL_RECORD(Bwc, "Bearing & Distance to Waypoint (BWC)")

    bool isValid() const override;
    bool isPreValid() const override;
    // Raises the flags only while a waypoint id is known; never lowers them.
    void setLastTimestamp(double ms) override;

    // Starts as an empty string, not nullopt. hasWaypointId() treats the two alike, so a new
    // record names no waypoint.
    OptionalText waypointId = QString("");
    double waypointLat = 0;
    double waypointLon = 0;
    double timeOfFixUtcMs = 0;
    std::shared_ptr<SmallDistance> waypointDistance = std::make_shared<SmallDistance>();
    std::shared_ptr<Direction> waypointBearing = std::make_shared<Direction>();

  private:
    // The first test must stay first, because an optional without a value may not be dereferenced.
    // Both nullopt and "" give false; "WP1" gives true.
    bool hasWaypointId() const { return waypointId && !waypointId->isEmpty(); }
};

class Dbt final : public BaseSailData {
    ULVAR_SAIL_RECORD(Dbt, "Depth Below Transducer (DBT)")

    std::shared_ptr<Depth> waterDepth = std::make_shared<Depth>();
};

// Four separate Depth objects; none is computed from another in this class.
class Dpt final : public BaseSailData {
    ULVAR_SAIL_RECORD(Dpt, "Depth (DPT)")

    std::shared_ptr<Depth> waterDepth = std::make_shared<Depth>();
    std::shared_ptr<Depth> offset = std::make_shared<Depth>();
    std::shared_ptr<Depth> maximumRange = std::make_shared<Depth>();
    // Stored, not derived: writing 5 to waterDepth and 0.5 to offset leaves this at 0 until the
    // writer sets it too.
    std::shared_ptr<Depth> waterDepthWithOffset = std::make_shared<Depth>();
};

// The time is held twice, as timeMsUtc and as hour, min and sec. Nothing here links the two forms,
// so a writer that changes one must change the other.
class Gga final : public BaseSailData {
    ULVAR_SAIL_RECORD(Gga, "Global Positioning System Fix Data (GGA)")

    double timeMsUtc = 0;
    double hour = 0;
    double min = 0;
    double sec = 0;
    // Latitude 0 and longitude 0 are a real position as well as the starting values, so the
    // numbers alone cannot show whether a fix has arrived.
    double lat = 0;
    double lon = 0;
    double numTrackedSat = 0;
    double alt = 0;
};

// Repeats the time and position fields of Gga in storage of its own; a write to one record does
// not show in the other.
class Gll final : public BaseSailData {
    ULVAR_SAIL_RECORD(Gll, "Geographic Position (GLL)")

    double timeMsUtc = 0;
    double hour = 0;
    double min = 0;
    double sec = 0;
    double lat = 0;
    double lon = 0;
};

// No parser fills it; the messages page lists it empty.
class Gsa final : public BaseSailData {
    ULVAR_SAIL_RECORD(Gsa, "GNSS DOP and Active Satellites (GSA)")

    OptionalText mode;
    double pdop = 0;
    double hdop = 0;
    double vdop = 0;
    // Starts empty, so check the size before indexing.
    DoubleList sateliteIds;
};

// No parser fills it; the messages page lists it empty.
class Gsv final : public BaseSailData {
    ULVAR_SAIL_RECORD(Gsv, "GNSS Satellites in View (GSV)")

    double totalNumberOfSentences = 0;
    double sentenceNumber = 0;
    double totalNumberOfSatellites = 0;
    double satelliteId = 0;
    double elevation = 0;
    double azimuth = 0;
    double snr = 0;
    double sv23 = 0;
    // Starts with four zeros, so indexes 0 to 3 can be read before any write.
    DoubleList sv4 = DoubleList(4, 0.0);
};

class Hcc final : public BaseSailData {
    ULVAR_SAIL_RECORD(Hcc, "Compass Heading (HCC)")

    double compassHeading = 0;
};

// Three independent numbers: changing the deviation does not adjust either heading.
class Hcd final : public BaseSailData {
    ULVAR_SAIL_RECORD(Hcd, "Heading and Deviation (HCD)")

    double magneticHeading = 0;
    double compassHeading = 0;
    double magneticDeviation = 0;
};

// heading() returns the raw sensor heading and applies neither deviation nor variation. If
// sensorHeading is null it returns 0, which a caller cannot tell from a real heading of 0.
class Hdg final : public BaseSailData, public IHeading {
    ULVAR_SAIL_RECORD(Hdg, "Heading, Deviation & Variation (HDG)")

    double heading() const override { return sensorHeading ? sensorHeading->getPureData() : 0; }

    double magneticDeviation = 0;
    // The size and its direction are stored apart, so a reader needs both to apply the deviation.
    // The same holds for the variation below.
    OptionalText magneticDeviationDirection;
    double magneticVariation = 0;
    OptionalText magneticVariationDirection;
    std::shared_ptr<Direction> sensorHeading = std::make_shared<Direction>();
};

// Here heading is a field, not the IHeading method. Code that looks for IHeading finds Hdg and Vhw
// but not this record or Hdt.
class Hdm final : public BaseSailData {
    ULVAR_SAIL_RECORD(Hdm, "Magnetic heading (HDM)")

    std::shared_ptr<Direction> heading = std::make_shared<Direction>();
};

class Hdt final : public BaseSailData {
    ULVAR_SAIL_RECORD(Hdt, "True heading (HDT)")

    std::shared_ptr<Direction> heading = std::make_shared<Direction>();
};

class Hsc final : public BaseSailData {
    ULVAR_SAIL_RECORD(Hsc, "Heading Steering Command (HSC)")

    std::shared_ptr<Direction> commandHeading = std::make_shared<Direction>();
};

class Htc final : public BaseSailData {
    ULVAR_SAIL_RECORD(Htc, "Heading/Track Control Command (HTC)")

    std::shared_ptr<Direction> commandHeading = std::make_shared<Direction>();
};

class Hvm final : public BaseSailData {
    ULVAR_SAIL_RECORD(Hvm, "Magnetic Variation, Manually Set (HVM)")

    double magneticVariation = 0;
    // Starts as an empty string, so a test for nullopt does not reveal that no sentence has come
    // in yet; test for empty text as well.
    OptionalText magneticDirection = QString("");
};

// Meteorological composite; the parser writes 9999 into a unit field whose
// sentence field is empty.
class Mda final : public BaseSailData {
    // Readers meet two special raw values: 0 before the first sentence, and 9999 after a sentence
    // with an empty field. The marker replaces the older reading: an air temperature of 18
    // followed by an empty field becomes 9999, not 18. Filter it out before averaging or drawing.
    ULVAR_SAIL_RECORD(Mda, "Meteorological Composite (MDA)")

    std::shared_ptr<Pressure> barometricPressure = std::make_shared<Pressure>();
    std::shared_ptr<Temperature> airTemp = std::make_shared<Temperature>();
    std::shared_ptr<Temperature> waterTemp = std::make_shared<Temperature>();
    std::shared_ptr<Humidity> relativeHumidity = std::make_shared<Humidity>();
    std::shared_ptr<Humidity> absoluteHumidity = std::make_shared<Humidity>();
    std::shared_ptr<Temperature> dewPoint = std::make_shared<Temperature>();
    std::shared_ptr<Direction> windDirection = std::make_shared<Direction>();
    std::shared_ptr<WindSpeed> windSpeed = std::make_shared<WindSpeed>();
};

// Humidity is a plain number here but a Humidity object in Mda, so code written for one does not
// fit the other.
class Mhu final : public BaseSailData {
    ULVAR_SAIL_RECORD(Mhu, "Humidity (MHU)")

    double relativeHumidity = 0;
    double absoluteHumidity = 0;
    std::shared_ptr<Temperature> dewPoint = std::make_shared<Temperature>();
};

// One pressure in two units, with no conversion between them. Setting pressureBar to 1 does not
// turn pressureIncOfMercury into about 29.53; it keeps its earlier value.
class Mmb final : public BaseSailData {
    ULVAR_SAIL_RECORD(Mmb, "Barometer (MMB)")

    double pressureIncOfMercury = 0;
    double pressureBar = 0;
};

class Mta final : public BaseSailData {
    ULVAR_SAIL_RECORD(Mta, "Air Temperature (MTA)")

    std::shared_ptr<Temperature> temperature = std::make_shared<Temperature>();
};

class Mtw final : public BaseSailData {
    ULVAR_SAIL_RECORD(Mtw, "Water Temperature (MTW)")

    std::shared_ptr<Temperature> temperature = std::make_shared<Temperature>();
};

class Mwd final : public BaseSailData {
    ULVAR_SAIL_RECORD(Mwd, "Wind Direction & Speed (MWD)")

    std::shared_ptr<Direction> windDirection = std::make_shared<Direction>();
    std::shared_ptr<WindSpeed> windSpeed = std::make_shared<WindSpeed>();
};

// One record serves both references, so the latest sentence wins: "R" with 40 followed by "T" with
// 55 leaves only 55 and "T". Read windDirectionRef together with the angle and speed, or relative
// and true wind get mixed.
class Mwv final : public BaseSailData {
    ULVAR_SAIL_RECORD(Mwv, "Wind Speed & Angle (MWV)")

    // As received: "R"/"r" relative (apparent), "T"/"t" true.
    OptionalText windDirectionRef;
    std::shared_ptr<Angle> windAngle = std::make_shared<Angle>();
    std::shared_ptr<WindSpeed> windSpeed = std::make_shared<WindSpeed>();
};

class Rmb final : public BaseSailData {
    ULVAR_SAIL_RECORD(Rmb, "Recommended Minimum Specific Loran-C Data (RMB)")

    OptionalText dataStatus;
    // The side to steer is kept apart from the size in crossTrackError; a display needs both.
    OptionalText directionToSteer;
    OptionalText originalWaypointId;
    // The destination waypoint id of the sentence (field 5); the cross track
    // shows this one, not the origin.
    OptionalText destWaypointId;
    double destWaypointLat = 0;
    double destWaypointLon = 0;
    OptionalText arrivalStatus;
    OptionalText modeIndicator;
    std::shared_ptr<SmallDistance> crossTrackError = std::make_shared<SmallDistance>();
    std::shared_ptr<Distance> rangeToDest = std::make_shared<Distance>();
    std::shared_ptr<Direction> bearingToDest = std::make_shared<Direction>();
    std::shared_ptr<Speed> destClosingVelocity = std::make_shared<Speed>();
};

// Carries hour, min and sec but no date, so a full timestamp cannot be built from this record
// alone.
class Rmc final : public BaseSailData {
    ULVAR_SAIL_RECORD(Rmc, "Recommended Minimum Specific GNSS Data (RMC)")

    double hour = 0;
    double min = 0;
    double sec = 0;
    double lat = 0;
    double lon = 0;
    // No direction text stands beside this number, unlike in Hdg and Hvm.
    double magneticVariation = 0;
    std::shared_ptr<Speed> gpsSog = std::make_shared<Speed>();
    std::shared_ptr<Direction> gpsCog = std::make_shared<Direction>();
};

// Rate of turn (sentence ROT).
class Rotnmea final : public BaseSailData {
    ULVAR_SAIL_RECORD(Rotnmea, "Rate Of Turn (ROT)")

    double rateOfTurn = 0;
    double rotStatus = 0;
};

class Rsa final : public BaseSailData, public IMinMax {
    ULVAR_SAIL_RECORD(Rsa, "Rudder Sensor Angle (RSA)")

    double rudderSensorStarboard = 0;
    // Each side has its own flag. Angle and flag both start at 0, and 0 is also a possible rudder
    // angle, so the angle alone does not show that a reading exists.
    std::int32_t rudderSensorStarboardValid = 0;
    double rudderSensorPort = 0;
    std::int32_t rudderSensorPortValid = 0;
};

class Vdr final : public BaseSailData {
    ULVAR_SAIL_RECORD(Vdr, "Set and Drift (VDR)")

    std::shared_ptr<Direction> direction = std::make_shared<Direction>();
    std::shared_ptr<Speed> currentSpeed = std::make_shared<Speed>();
};

// heading() follows the same rule as in Hdg: the raw value of waterHeading, or 0 when the pointer
// is null.
class Vhw final : public BaseSailData, public IHeading {
    ULVAR_SAIL_RECORD(Vhw, "Water Speed and Heading (VHW)")

    double heading() const override { return waterHeading ? waterHeading->getPureData() : 0; }

    std::shared_ptr<Direction> waterHeading = std::make_shared<Direction>();
    std::shared_ptr<Speed> waterSpeed = std::make_shared<Speed>();
};

// Four separate distances; resetting or raising one leaves the totals and the other counters as
// they are.
class Vlw final : public BaseSailData {
    ULVAR_SAIL_RECORD(Vlw, "Dual Ground/Water Distance (VLW)")

    std::shared_ptr<Distance> totalComWaterDist = std::make_shared<Distance>();
    std::shared_ptr<Distance> waterDistSinceReset = std::make_shared<Distance>();
    std::shared_ptr<Distance> totalComGroundDist = std::make_shared<Distance>();
    std::shared_ptr<Distance> groundDistSinceReset = std::make_shared<Distance>();
};

class Vpw final : public BaseSailData {
    ULVAR_SAIL_RECORD(Vpw, "Speed - Measured Parallel to Wind (VPW)")

    std::shared_ptr<Speed> speed = std::make_shared<Speed>();
};

class Vtg final : public BaseSailData {
    ULVAR_SAIL_RECORD(Vtg, "Course Over Ground and Ground Speed (VTG)")

    OptionalText mode;
    std::shared_ptr<Direction> courseOverGround = std::make_shared<Direction>();
    std::shared_ptr<Speed> speedOverGround = std::make_shared<Speed>();
};

class Vwr final : public BaseSailData {
    ULVAR_SAIL_RECORD(Vwr, "Relative wind direction and speed (VWR)")

    OptionalText windDirectionSide = QString("");
    // An Angle, although Mwd has a field of the same name that is a Direction; the two are not
    // interchangeable.
    std::shared_ptr<Angle> windDirection = std::make_shared<Angle>();
    std::shared_ptr<WindSpeed> windSpeed = std::make_shared<WindSpeed>();
};

class Vwt final : public BaseSailData {
    ULVAR_SAIL_RECORD(Vwt, "True Wind Speed and Angle (VWT)")

    OptionalText vesselHeading;
    std::shared_ptr<Angle> relativeWindAngleToVessel = std::make_shared<Angle>();
    std::shared_ptr<WindSpeed> windSpeed = std::make_shared<WindSpeed>();
};

class Wdc final : public BaseSailData {
    ULVAR_SAIL_RECORD(Wdc, "Distance to Waypoint (WDC)")

    double distance = 0;
    OptionalText waypointID;
};

class Xte final : public BaseSailData {
    ULVAR_SAIL_RECORD(Xte, "Cross-Track Error (XTE)")

    OptionalText directionToSteer;
    std::shared_ptr<SmallDistance> xteMagnitude = std::make_shared<SmallDistance>();
};

// The current time of the clock as a UTC date: a new record's dates.
QDateTime recordCreationTime();

// Until the first write the parts read 0:0:0 while utc already holds the creation time, so the two
// forms disagree in a new record.
class Zda final : public BaseSailData {
    ULVAR_SAIL_RECORD(Zda, "Time & Date (ZDA)")

    double hour = 0;
    double min = 0;
    double sec = 0;
    double offsetInMin = 0;
    QDateTime utc = recordCreationTime();
    // Copies utc, so it must stay declared after it: members are initialized in declaration order,
    // and swapping the lines would read utc before it exists. Later writes to utc do not reach
    // this copy.
    QDateTime localTime = utc;
};

// Here utc and localTime are text, while the fields of the same names in Zda are QDateTime values.
class Zlz final : public BaseSailData {
    ULVAR_SAIL_RECORD(Zlz, "Time of Day (ZLZ)")

    OptionalText utc;
    double hour = 0;
    double min = 0;
    double sec = 0;
    OptionalText localTime;
    double localZoneDesc = 0;
};

class Zzu final : public BaseSailData {
    ULVAR_SAIL_RECORD(Zzu, "Time (ZZU)")

    OptionalText utc;
};

}  // namespace ulvar
