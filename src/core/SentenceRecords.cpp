/*
 * Describes the fields of sentence records to the rest of the program and gives Bwc its own
 * freshness rule. Each fieldTable() builds a static table on its first call and returns that one
 * for every record of the class, so it holds names, types, display entries and accessors but no
 * record's values. The accessors cast a record to the class that declared the table, so a
 * descriptor must only be used on records of that class. A row's position sets the order of
 * names(); the number closing a recordField call sets its place on the display list.
 */
#include "core/SentenceRecords.h"

#include "base/Clock.h"

#include <QTimeZone>

namespace ulvar {

// Goes through Clock::current() instead of asking Qt for the time, so record times follow the
// clock the program has in place.
QDateTime recordCreationTime() {
    // Without the explicit UTC zone Qt would express the same instant in local time, and its hour
    // and date would differ between machines.
    return QDateTime::fromMSecsSinceEpoch(Clock::current().epochMs(), QTimeZone::utc());
}

// --- Bwc freshness: a BWC without a waypoint id carries nothing to navigate to.

bool Bwc::isValid() const {
    // The id is checked on each call, so a record that loses its id stops being valid at once,
    // whatever flags an earlier setLastTimestamp() raised.
    return BaseSailData::isValid() && hasWaypointId();
}

bool Bwc::isPreValid() const {
    // Needs the same extra condition as isValid(); otherwise a record without an id could still
    // pass as pre-valid.
    return BaseSailData::isPreValid() && hasWaypointId();
}

// The waypoint id has to be in place before this call. Given 5000 without an id, the time becomes
// 5000 but the flags are not raised, and writing the id afterwards does not make up for it; that
// takes another call.
void Bwc::setLastTimestamp(double ms) {
    _lastTimestamp = ms;
    // Without an id the flags are left as they are, not cleared. A record that was fresh before
    // keeps them raised, and the id check in isValid() and isPreValid() is what holds it back.
    if (hasWaypointId()) {
        _isInPreValid = true;
        _isInValid = true;
    }
}

// --- descriptor tables, fields in declaration order

const FieldTable& Apb::fieldTable() const {
    // recordField() creates a default unit object for each unit field to ask its kind; the static
    // keeps that cost to one time per run. The numbers show crossTrackError (1) between
    // dataIsValid (0) and directionToSteer (2), although it stands fourth in the table.
    static const FieldTable t({
        recordField("dataIsValid", &Apb::dataIsValid, "Data valid", 0),
        recordField("directionToSteer", &Apb::directionToSteer, "Direction to steer", 2),
        recordField("destWaypointId", &Apb::destWaypointId, "Destination waypoint ID", 4),
        recordField("crossTrackError", &Apb::crossTrackError, "Magnitude of XTE", 1),
        recordField("bearingToDest", &Apb::bearingToDest, "Bearing to destination", 3),
        recordField("headingToSteer", &Apb::headingToSteer, "Heading to steer", 5),
    });
    // Callers may hold on to this reference, and to descriptors found through it, until static
    // objects are destroyed at exit.
    return t;
}

const FieldTable& Bwc::fieldTable() const {
    // Displayed as time, latitude, longitude, bearing, distance, id: waypointId stands first in
    // the table but carries 5.
    static const FieldTable t({
        recordField("waypointId", &Bwc::waypointId, "Waypoint ID", 5),
        recordField("waypointLat", &Bwc::waypointLat, "Waypoint latitude", 1),
        recordField("waypointLon", &Bwc::waypointLon, "Waypoint longitude", 2),
        recordField("timeOfFixUtcMs", &Bwc::timeOfFixUtcMs, "UTC in ms", 0),
        recordField("waypointDistance", &Bwc::waypointDistance, "Distance", 4),
        recordField("waypointBearing", &Bwc::waypointBearing, "Bearing", 3),
    });
    return t;
}

const FieldTable& Dbt::fieldTable() const {
    static const FieldTable t({
        recordField("waterDepth", &Dbt::waterDepth, "Water depth", 0),
    });
    return t;
}

const FieldTable& Dpt::fieldTable() const {
    // The accessors read and write members and compute nothing, so setting offset through its
    // descriptor leaves waterDepthWithOffset as it was.
    static const FieldTable t({
        recordField("waterDepth", &Dpt::waterDepth, "Water depth relative to the transducer", 0),
        recordField("offset", &Dpt::offset, "Offset", 1),
        recordField("maximumRange", &Dpt::maximumRange, "Maximum range", 2),
        recordField("waterDepthWithOffset", &Dpt::waterDepthWithOffset, "Water depth with offset",
                    3),
    });
    return t;
}

const FieldTable& Gga::fieldTable() const {
    // Setting timeMsUtc through its descriptor does not touch hour, min or sec, nor the other way
    // round; a writer has to keep them in step. On display alt (6) comes before numTrackedSat (7).
    static const FieldTable t({
        recordField("timeMsUtc", &Gga::timeMsUtc, "UTC in ms", 0),
        recordField("hour", &Gga::hour, "Hour", 1),
        recordField("min", &Gga::min, "Minute", 2),
        recordField("sec", &Gga::sec, "Second", 3),
        recordField("lat", &Gga::lat, "Latitude", 4),
        recordField("lon", &Gga::lon, "Longitude", 5),
        recordField("numTrackedSat", &Gga::numTrackedSat, "Number of satellites in use", 7),
        recordField("alt", &Gga::alt, "Altitude", 6),
    });
    return t;
}

const FieldTable& Gll::fieldTable() const {
    // The rows carry the same names, labels and numbers as the first six of Gga, so time and
    // position are looked up alike in both records.
    static const FieldTable t({
        recordField("timeMsUtc", &Gll::timeMsUtc, "UTC in ms", 0),
        recordField("hour", &Gll::hour, "Hour", 1),
        recordField("min", &Gll::min, "Minute", 2),
        recordField("sec", &Gll::sec, "Second", 3),
        recordField("lat", &Gll::lat, "Latitude", 4),
        recordField("lon", &Gll::lon, "Longitude", 5),
    });
    return t;
}

const FieldTable& Gsa::fieldTable() const {
    // The lookup name is "sateliteIds", spelled like the member; find() compares whole names, so
    // "satelliteIds" gives null. Its number 1 shows it ahead of pdop, hdop and vdop.
    static const FieldTable t({
        recordField("mode", &Gsa::mode, "Mode", 0),
        recordField("pdop", &Gsa::pdop, "PDOP", 2),
        recordField("hdop", &Gsa::hdop, "HDOP", 3),
        recordField("vdop", &Gsa::vdop, "VDOP", 4),
        recordField("sateliteIds", &Gsa::sateliteIds, "ID numbers of satellites used in solution",
                    1),
    });
    return t;
}

const FieldTable& Gsv::fieldTable() const {
    // Table order and display order agree here, 0 to 8. A row added in the middle needs the
    // numbers after it raised, because rows of equal number fall back on table order.
    static const FieldTable t({
        recordField("totalNumberOfSentences", &Gsv::totalNumberOfSentences,
                    "Total number of sentences", 0),
        recordField("sentenceNumber", &Gsv::sentenceNumber, "Sentence number", 1),
        recordField("totalNumberOfSatellites", &Gsv::totalNumberOfSatellites,
                    "Total number of satellites", 2),
        recordField("satelliteId", &Gsv::satelliteId, "Satellite ID", 3),
        recordField("elevation", &Gsv::elevation, "Elevation", 4),
        recordField("azimuth", &Gsv::azimuth, "Azimuth", 5),
        recordField("snr", &Gsv::snr, "SNR", 6),
        recordField("sv23", &Gsv::sv23, "2. & 3. SV", 7),
        recordField("sv4", &Gsv::sv4, "4. SV", 8),
    });
    return t;
}

const FieldTable& Hcc::fieldTable() const {
    static const FieldTable t({
        recordField("compassHeading", &Hcc::compassHeading, "Compass heading", 0),
    });
    return t;
}

const FieldTable& Hcd::fieldTable() const {
    // compassHeading has number 1 here and 0 in Hcc: the numbers rank rows within one table and
    // mean nothing across records.
    static const FieldTable t({
        recordField("magneticHeading", &Hcd::magneticHeading, "Magnetic heading", 0),
        recordField("compassHeading", &Hcd::compassHeading, "Compass heading", 1),
        recordField("magneticDeviation", &Hcd::magneticDeviation, "Magnetic deviation", 2),
    });
    return t;
}

const FieldTable& Hdg::fieldTable() const {
    // sensorHeading carries 0 and opens the display list, while names() still ends with it.
    static const FieldTable t({
        recordField("magneticDeviation", &Hdg::magneticDeviation, "Magnetic deviation", 1),
        recordField("magneticDeviationDirection", &Hdg::magneticDeviationDirection,
                    "Magnetic deviation direction", 2),
        recordField("magneticVariation", &Hdg::magneticVariation, "Magnetic variation", 3),
        recordField("magneticVariationDirection", &Hdg::magneticVariationDirection,
                    "Magnetic variation direction", 4),
        recordField("sensorHeading", &Hdg::sensorHeading, "Magnetic sensor heading", 0),
    });
    return t;
}

const FieldTable& Hdm::fieldTable() const {
    // Hdt calls its field "heading" too. Only the label and the record key tell magnetic from
    // true, so a value read by this name should travel with its key.
    static const FieldTable t({
        recordField("heading", &Hdm::heading, "Magnetic heading", 0),
    });
    return t;
}

const FieldTable& Hdt::fieldTable() const {
    static const FieldTable t({
        recordField("heading", &Hdt::heading, "True heading", 0),
    });
    return t;
}

const FieldTable& Hsc::fieldTable() const {
    static const FieldTable t({
        recordField("commandHeading", &Hsc::commandHeading, "Commanded heading", 0),
    });
    return t;
}

const FieldTable& Htc::fieldTable() const {
    // Name, label and number equal those of Hsc, so a view showing both records needs the record
    // key to tell the rows apart.
    static const FieldTable t({
        recordField("commandHeading", &Htc::commandHeading, "Commanded heading", 0),
    });
    return t;
}

const FieldTable& Hvm::fieldTable() const {
    // A name must appear once per table, since find() stops at the first match, but other records
    // may use it as well: Hdg and Rmc also have a magneticVariation.
    static const FieldTable t({
        recordField("magneticVariation", &Hvm::magneticVariation, "Magnetic variation", 0),
        recordField("magneticDirection", &Hvm::magneticDirection, "Magnetic direction", 1),
    });
    return t;
}

const FieldTable& Mda::fieldTable() const {
    // The compiler checks the member pointer but not the name beside it. With "airTemp" written on
    // the &Mda::waterTemp row the code would still build, and a lookup of "waterTemp" would find
    // nothing.
    static const FieldTable t({
        recordField("barometricPressure", &Mda::barometricPressure, "Barometric pressure", 0),
        recordField("airTemp", &Mda::airTemp, "Air temperature", 1),
        recordField("waterTemp", &Mda::waterTemp, "Water temperature", 2),
        recordField("relativeHumidity", &Mda::relativeHumidity, "Relative humidity", 3),
        recordField("absoluteHumidity", &Mda::absoluteHumidity, "Absolute humidity", 4),
        recordField("dewPoint", &Mda::dewPoint, "Dew point", 5),
        recordField("windDirection", &Mda::windDirection, "Wind direction", 6),
        recordField("windSpeed", &Mda::windSpeed, "Wind speed", 7),
    });
    return t;
}

const FieldTable& Mhu::fieldTable() const {
    // The same three names and labels stand in Mda, numbered 3, 4 and 5 there and 0, 1 and 2 here.
    static const FieldTable t({
        recordField("relativeHumidity", &Mhu::relativeHumidity, "Relative humidity", 0),
        recordField("absoluteHumidity", &Mhu::absoluteHumidity, "Absolute humidity", 1),
        recordField("dewPoint", &Mhu::dewPoint, "Dew point", 2),
    });
    return t;
}

const FieldTable& Mmb::fieldTable() const {
    // Two separate members hold the pressure; set() on one row does not convert into the other, so
    // a writer has to fill both.
    static const FieldTable t({
        recordField("pressureIncOfMercury", &Mmb::pressureIncOfMercury,
                    "Barometric pressure (inches of mercury)", 0),
        recordField("pressureBar", &Mmb::pressureBar, "Barometric pressure (bars)", 1),
    });
    return t;
}

const FieldTable& Mta::fieldTable() const {
    static const FieldTable t({
        recordField("temperature", &Mta::temperature, "Temperature", 0),
    });
    return t;
}

const FieldTable& Mtw::fieldTable() const {
    // Indistinguishable from the Mta table by name and label; the record key alone says which
    // temperature it is.
    static const FieldTable t({
        recordField("temperature", &Mtw::temperature, "Temperature", 0),
    });
    return t;
}

const FieldTable& Mwd::fieldTable() const {
    static const FieldTable t({
        recordField("windDirection", &Mwd::windDirection, "Wind direction", 0),
        recordField("windSpeed", &Mwd::windSpeed, "Wind speed", 1),
    });
    return t;
}

const FieldTable& Mwv::fieldTable() const {
    // The angle is shown first (0) and the reference that qualifies it directly after (1), the
    // reverse of the table.
    static const FieldTable t({
        recordField("windDirectionRef", &Mwv::windDirectionRef, "Wind direction reference", 1),
        recordField("windAngle", &Mwv::windAngle, "Wind angle", 0),
        recordField("windSpeed", &Mwv::windSpeed, "Wind speed", 2),
    });
    return t;
}

const FieldTable& Rmb::fieldTable() const {
    // The twelve numbers run from 0 to 11 without a gap but not in table order: crossTrackError
    // moves up to second place, and destWaypointId, fourth in the table, is shown last. A row
    // meant for the end of the list would take 12.
    static const FieldTable t({
        recordField("dataStatus", &Rmb::dataStatus, "Data status", 0),
        recordField("directionToSteer", &Rmb::directionToSteer, "Direction to steer", 2),
        recordField("originalWaypointId", &Rmb::originalWaypointId, "Original waypoint ID", 3),
        recordField("destWaypointId", &Rmb::destWaypointId, "Destination waypoint ID", 11),
        recordField("destWaypointLat", &Rmb::destWaypointLat, "Destination waypoint latitude", 4),
        recordField("destWaypointLon", &Rmb::destWaypointLon, "Destination waypoint longitude", 5),
        recordField("arrivalStatus", &Rmb::arrivalStatus, "Arrival status", 9),
        recordField("modeIndicator", &Rmb::modeIndicator, "Mode indicator", 10),
        recordField("crossTrackError", &Rmb::crossTrackError, "Cross track error", 1),
        recordField("rangeToDest", &Rmb::rangeToDest, "Range to destination", 6),
        recordField("bearingToDest", &Rmb::bearingToDest, "Bearing to destination", 7),
        recordField("destClosingVelocity", &Rmb::destClosingVelocity,
                    "Destination closing velocity", 8),
    });
    return t;
}

const FieldTable& Rmc::fieldTable() const {
    // There is no timeMsUtc row as in Gga and Gll, so find("timeMsUtc") returns null here, and
    // code that handles all three must allow for that.
    static const FieldTable t({
        recordField("hour", &Rmc::hour, "Hour", 0),
        recordField("min", &Rmc::min, "Minute", 1),
        recordField("sec", &Rmc::sec, "Second", 2),
        recordField("lat", &Rmc::lat, "Latitude", 3),
        recordField("lon", &Rmc::lon, "Longitude", 4),
        recordField("magneticVariation", &Rmc::magneticVariation, "Magnetic variation", 7),
        recordField("gpsSog", &Rmc::gpsSog, "Speed over ground", 5),
        recordField("gpsCog", &Rmc::gpsCog, "Course over ground", 6),
    });
    return t;
}

const FieldTable& Rotnmea::fieldTable() const {
    static const FieldTable t({
        recordField("rateOfTurn", &Rotnmea::rateOfTurn, "Rate of turn", 0),
        recordField("rotStatus", &Rotnmea::rotStatus, "Status", 1),
    });
    return t;
}

const FieldTable& Rsa::fieldTable() const {
    // The numbers are 0, 2, 3 and 4. FieldTable only compares them when sorting, so the gap does
    // not disturb the order.
    static const FieldTable t({
        recordField("rudderSensorStarboard", &Rsa::rudderSensorStarboard, "Starboard sensor", 0),
        recordField("rudderSensorStarboardValid", &Rsa::rudderSensorStarboardValid,
                    "Starboard sensor status", 2),
        recordField("rudderSensorPort", &Rsa::rudderSensorPort, "Port sensor", 3),
        recordField("rudderSensorPortValid", &Rsa::rudderSensorPortValid, "Port sensor status", 4),
    });
    return t;
}

const FieldTable& Vdr::fieldTable() const {
    static const FieldTable t({
        recordField("direction", &Vdr::direction, "Direction", 0),
        recordField("currentSpeed", &Vdr::currentSpeed, "Speed", 1),
    });
    return t;
}

const FieldTable& Vhw::fieldTable() const {
    // The label "Speed" stands for waterSpeed here, currentSpeed in Vdr and speed in Vpw, so a
    // label does not identify a field; lookups go by name.
    static const FieldTable t({
        recordField("waterHeading", &Vhw::waterHeading, "Heading", 0),
        recordField("waterSpeed", &Vhw::waterSpeed, "Speed", 1),
    });
    return t;
}

const FieldTable& Vlw::fieldTable() const {
    // Labels are decoded as UTF-8 and names as Latin-1, so characters beyond ASCII belong in
    // labels only.
    static const FieldTable t({
        recordField("totalComWaterDist", &Vlw::totalComWaterDist, "Total cumulative water distance",
                    0),
        recordField("waterDistSinceReset", &Vlw::waterDistSinceReset, "Water distance since reset,",
                    1),
        recordField("totalComGroundDist", &Vlw::totalComGroundDist,
                    "Total cumulative ground distance", 2),
        recordField("groundDistSinceReset", &Vlw::groundDistSinceReset,
                    "Ground distance since reset", 3),
    });
    return t;
}

const FieldTable& Vpw::fieldTable() const {
    static const FieldTable t({
        recordField("speed", &Vpw::speed, "Speed", 0),
    });
    return t;
}

const FieldTable& Vtg::fieldTable() const {
    // mode leads the table but is shown last, after course (0) and speed (1).
    static const FieldTable t({
        recordField("mode", &Vtg::mode, "Mode", 2),
        recordField("courseOverGround", &Vtg::courseOverGround, "Course over ground", 0),
        recordField("speedOverGround", &Vtg::speedOverGround, "Speed over ground", 1),
    });
    return t;
}

const FieldTable& Vwr::fieldTable() const {
    // windDirectionSide is shown right behind the direction it qualifies, although the table has
    // it first.
    static const FieldTable t({
        recordField("windDirectionSide", &Vwr::windDirectionSide, "Wind direction side", 1),
        recordField("windDirection", &Vwr::windDirection, "Wind direction", 0),
        recordField("windSpeed", &Vwr::windSpeed, "Wind speed", 2),
    });
    return t;
}

const FieldTable& Vwt::fieldTable() const {
    static const FieldTable t({
        recordField("vesselHeading", &Vwt::vesselHeading, "Vessel heading", 1),
        recordField("relativeWindAngleToVessel", &Vwt::relativeWindAngleToVessel,
                    "Calculated wind angle relative to the vessel", 0),
        recordField("windSpeed", &Vwt::windSpeed, "Calculated wind speed", 2),
    });
    return t;
}

const FieldTable& Wdc::fieldTable() const {
    // Spelled waypointID here and waypointId in Bwc. The comparison is case-sensitive, so a lookup
    // has to use the spelling of the record at hand.
    static const FieldTable t({
        recordField("distance", &Wdc::distance, "Distance to waypoint", 0),
        recordField("waypointID", &Wdc::waypointID, "Waypoint ID", 1),
    });
    return t;
}

const FieldTable& Xte::fieldTable() const {
    // Apb labels its crossTrackError as the same quantity, but the name differs here, so a lookup
    // by that name does not reach xteMagnitude.
    static const FieldTable t({
        recordField("directionToSteer", &Xte::directionToSteer, "Direction to steer", 1),
        recordField("xteMagnitude", &Xte::xteMagnitude, "Magnitude of Cross-Track-Error", 0),
    });
    return t;
}

const FieldTable& Zda::fieldTable() const {
    // utc stands fifth in the table and opens the display list; offsetInMin (5) moves behind
    // localTime (4) and closes it.
    static const FieldTable t({
        recordField("hour", &Zda::hour, "Hour", 1),
        recordField("min", &Zda::min, "Minute", 2),
        recordField("sec", &Zda::sec, "Second", 3),
        recordField("offsetInMin", &Zda::offsetInMin, "Local time offset in minutes", 5),
        recordField("utc", &Zda::utc, "UTC", 0),
        recordField("localTime", &Zda::localTime, "Local time", 4),
    });
    return t;
}

const FieldTable& Zlz::fieldTable() const {
    // Shares utc, hour, min, sec and localTime with Zda under the same numbers; only the last row
    // differs, localZoneDesc in place of offsetInMin.
    static const FieldTable t({
        recordField("utc", &Zlz::utc, "UTC", 0),
        recordField("hour", &Zlz::hour, "Hour", 1),
        recordField("min", &Zlz::min, "Minute", 2),
        recordField("sec", &Zlz::sec, "Second", 3),
        recordField("localTime", &Zlz::localTime, "Local time", 4),
        recordField("localZoneDesc", &Zlz::localZoneDesc, "Local zone description", 5),
    });
    return t;
}

const FieldTable& Zzu::fieldTable() const {
    // The inner braces still matter for a single row: they form the one-element vector that the
    // explicit FieldTable constructor takes.
    static const FieldTable t({
        recordField("utc", &Zzu::utc, "UTC", 0),
    });
    return t;
}

}  // namespace ulvar
