// Every record key of the aggregate, walked against the record tables: key, title,
// fields with their kinds and initial values, and the display list.

#include "core/BaseSailData.h"
#include "base/Clock.h"
#include "core/DerivedRecords.h"
#include "core/RecordRegistry.h"
#include "core/SentenceRecords.h"

#include <QDateTime>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace ulvar;

namespace {

// One expected field. Rows stand in the order in which ownProperties() lists the fields, while the
// order member gives the place in the display list, and the two can differ: in apb,
// crossTrackError comes fourth but is shown second. Everything is kept as text so that one
// comparison serves every kind of value; describe() writes the actual value in the same notation.
struct FieldRow {
    // Handed to field() and fieldUnitKind(), so the spelling has to match the record's, including
    // sateliteIds and waypointID.
    const char* name;
    const char* kind;  // a unit kind name, or double/int/bool/text/date/list
    // For text, unset means that no text is held, while two single quotes mean an empty one: in
    // bwc waypointId starts empty, in apb destWaypointId starts unset. A date that starts at the
    // time of construction is written as created.
    const char* initial;
    const char* display;
    // A sort key rather than an index: rsa goes 0, 2, 3, 4. Within a record no number occurs
    // twice.
    int order;
};

// One expected record, and the parameter of one run of the catalogue test. The test framework
// takes its own copies of the rows.
struct RecordRow {
    // The registry's key, in lower case throughout; lookups do not fold case.
    const char* key;
    // Also becomes the suffix of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores, or the framework refuses the suite.
    const char* className;
    const char* title;
    // A vector, as records have between one field and twelve. Compared in full: a field added to a
    // record or moved within it needs the same change here.
    std::vector<FieldRow> fields;
};

// clang-format off
const std::vector<RecordRow> RECORDS = {
    {"apb", "Apb", "Autopilot (APB)", {
        {"dataIsValid", "bool", "false", "Data valid", 0},
        {"directionToSteer", "text", "unset", "Direction to steer", 2},
        {"destWaypointId", "text", "unset", "Destination waypoint ID", 4},
        {"crossTrackError", "SmallDistance", "0", "Magnitude of XTE", 1},
        {"bearingToDest", "Direction", "0", "Bearing to destination", 3},
        {"headingToSteer", "Direction", "0", "Heading to steer", 5}}},
    {"bwc", "Bwc", "Bearing & Distance to Waypoint (BWC)", {
        {"waypointId", "text", "''", "Waypoint ID", 5},
        {"waypointLat", "double", "0", "Waypoint latitude", 1},
        {"waypointLon", "double", "0", "Waypoint longitude", 2},
        {"timeOfFixUtcMs", "double", "0", "UTC in ms", 0},
        {"waypointDistance", "SmallDistance", "0", "Distance", 4},
        {"waypointBearing", "Direction", "0", "Bearing", 3}}},
    {"dbt", "Dbt", "Depth Below Transducer (DBT)", {
        {"waterDepth", "Depth", "0", "Water depth", 0}}},
    {"dpt", "Dpt", "Depth (DPT)", {
        {"waterDepth", "Depth", "0", "Water depth relative to the transducer", 0},
        {"offset", "Depth", "0", "Offset", 1},
        {"maximumRange", "Depth", "0", "Maximum range", 2},
        {"waterDepthWithOffset", "Depth", "0", "Water depth with offset", 3}}},
    {"gga", "Gga", "Global Positioning System Fix Data (GGA)", {
        {"timeMsUtc", "double", "0", "UTC in ms", 0},
        {"hour", "double", "0", "Hour", 1},
        {"min", "double", "0", "Minute", 2},
        {"sec", "double", "0", "Second", 3},
        {"lat", "double", "0", "Latitude", 4},
        {"lon", "double", "0", "Longitude", 5},
        {"numTrackedSat", "double", "0", "Number of satellites in use", 7},
        {"alt", "double", "0", "Altitude", 6}}},
    {"gll", "Gll", "Geographic Position (GLL)", {
        {"timeMsUtc", "double", "0", "UTC in ms", 0},
        {"hour", "double", "0", "Hour", 1},
        {"min", "double", "0", "Minute", 2},
        {"sec", "double", "0", "Second", 3},
        {"lat", "double", "0", "Latitude", 4},
        {"lon", "double", "0", "Longitude", 5}}},
    {"gsa", "Gsa", "GNSS DOP and Active Satellites (GSA)", {
        {"mode", "text", "unset", "Mode", 0},
        {"pdop", "double", "0", "PDOP", 2},
        {"hdop", "double", "0", "HDOP", 3},
        {"vdop", "double", "0", "VDOP", 4},
        {"sateliteIds", "list", "[]", "ID numbers of satellites used in solution", 1}}},
    {"gsv", "Gsv", "GNSS Satellites in View (GSV)", {
        {"totalNumberOfSentences", "double", "0", "Total number of sentences", 0},
        {"sentenceNumber", "double", "0", "Sentence number", 1},
        {"totalNumberOfSatellites", "double", "0", "Total number of satellites", 2},
        {"satelliteId", "double", "0", "Satellite ID", 3},
        {"elevation", "double", "0", "Elevation", 4},
        {"azimuth", "double", "0", "Azimuth", 5},
        {"snr", "double", "0", "SNR", 6},
        {"sv23", "double", "0", "2. & 3. SV", 7},
        {"sv4", "list", "[0,0,0,0]", "4. SV", 8}}},
    {"hcc", "Hcc", "Compass Heading (HCC)", {
        {"compassHeading", "double", "0", "Compass heading", 0}}},
    {"hcd", "Hcd", "Heading and Deviation (HCD)", {
        {"magneticHeading", "double", "0", "Magnetic heading", 0},
        {"compassHeading", "double", "0", "Compass heading", 1},
        {"magneticDeviation", "double", "0", "Magnetic deviation", 2}}},
    {"hdg", "Hdg", "Heading, Deviation & Variation (HDG)", {
        {"magneticDeviation", "double", "0", "Magnetic deviation", 1},
        {"magneticDeviationDirection", "text", "unset", "Magnetic deviation direction", 2},
        {"magneticVariation", "double", "0", "Magnetic variation", 3},
        {"magneticVariationDirection", "text", "unset", "Magnetic variation direction", 4},
        {"sensorHeading", "Direction", "0", "Magnetic sensor heading", 0}}},
    {"hdm", "Hdm", "Magnetic heading (HDM)", {
        {"heading", "Direction", "0", "Magnetic heading", 0}}},
    {"hdt", "Hdt", "True heading (HDT)", {
        {"heading", "Direction", "0", "True heading", 0}}},
    {"hsc", "Hsc", "Heading Steering Command (HSC)", {
        {"commandHeading", "Direction", "0", "Commanded heading", 0}}},
    {"htc", "Htc", "Heading/Track Control Command (HTC)", {
        {"commandHeading", "Direction", "0", "Commanded heading", 0}}},
    {"hvm", "Hvm", "Magnetic Variation, Manually Set (HVM)", {
        {"magneticVariation", "double", "0", "Magnetic variation", 0},
        {"magneticDirection", "text", "''", "Magnetic direction", 1}}},
    {"mda", "Mda", "Meteorological Composite (MDA)", {
        {"barometricPressure", "Pressure", "0", "Barometric pressure", 0},
        {"airTemp", "Temperature", "0", "Air temperature", 1},
        {"waterTemp", "Temperature", "0", "Water temperature", 2},
        {"relativeHumidity", "Humidity", "0", "Relative humidity", 3},
        {"absoluteHumidity", "Humidity", "0", "Absolute humidity", 4},
        {"dewPoint", "Temperature", "0", "Dew point", 5},
        {"windDirection", "Direction", "0", "Wind direction", 6},
        {"windSpeed", "WindSpeed", "0", "Wind speed", 7}}},
    {"mhu", "Mhu", "Humidity (MHU)", {
        {"relativeHumidity", "double", "0", "Relative humidity", 0},
        {"absoluteHumidity", "double", "0", "Absolute humidity", 1},
        {"dewPoint", "Temperature", "0", "Dew point", 2}}},
    {"mmb", "Mmb", "Barometer (MMB)", {
        {"pressureIncOfMercury", "double", "0", "Barometric pressure (inches of mercury)", 0},
        {"pressureBar", "double", "0", "Barometric pressure (bars)", 1}}},
    {"mta", "Mta", "Air Temperature (MTA)", {
        {"temperature", "Temperature", "0", "Temperature", 0}}},
    {"mtw", "Mtw", "Water Temperature (MTW)", {
        {"temperature", "Temperature", "0", "Temperature", 0}}},
    {"mwd", "Mwd", "Wind Direction & Speed (MWD)", {
        {"windDirection", "Direction", "0", "Wind direction", 0},
        {"windSpeed", "WindSpeed", "0", "Wind speed", 1}}},
    {"mwv", "Mwv", "Wind Speed & Angle (MWV)", {
        {"windDirectionRef", "text", "unset", "Wind direction reference", 1},
        {"windAngle", "Angle", "0", "Wind angle", 0},
        {"windSpeed", "WindSpeed", "0", "Wind speed", 2}}},
    {"rmb", "Rmb", "Recommended Minimum Specific Loran-C Data (RMB)", {
        {"dataStatus", "text", "unset", "Data status", 0},
        {"directionToSteer", "text", "unset", "Direction to steer", 2},
        {"originalWaypointId", "text", "unset", "Original waypoint ID", 3},
        {"destWaypointId", "text", "unset", "Destination waypoint ID", 11},
        {"destWaypointLat", "double", "0", "Destination waypoint latitude", 4},
        {"destWaypointLon", "double", "0", "Destination waypoint longitude", 5},
        {"arrivalStatus", "text", "unset", "Arrival status", 9},
        {"modeIndicator", "text", "unset", "Mode indicator", 10},
        {"crossTrackError", "SmallDistance", "0", "Cross track error", 1},
        {"rangeToDest", "Distance", "0", "Range to destination", 6},
        {"bearingToDest", "Direction", "0", "Bearing to destination", 7},
        {"destClosingVelocity", "Speed", "0", "Destination closing velocity", 8}}},
    {"rmc", "Rmc", "Recommended Minimum Specific GNSS Data (RMC)", {
        {"hour", "double", "0", "Hour", 0},
        {"min", "double", "0", "Minute", 1},
        {"sec", "double", "0", "Second", 2},
        {"lat", "double", "0", "Latitude", 3},
        {"lon", "double", "0", "Longitude", 4},
        {"magneticVariation", "double", "0", "Magnetic variation", 7},
        {"gpsSog", "Speed", "0", "Speed over ground", 5},
        {"gpsCog", "Direction", "0", "Course over ground", 6}}},
    {"rotnmea", "Rotnmea", "Rate Of Turn (ROT)", {
        {"rateOfTurn", "double", "0", "Rate of turn", 0},
        {"rotStatus", "double", "0", "Status", 1}}},
    {"rsa", "Rsa", "Rudder Sensor Angle (RSA)", {
        {"rudderSensorStarboard", "double", "0", "Starboard sensor", 0},
        {"rudderSensorStarboardValid", "int", "0", "Starboard sensor status", 2},
        {"rudderSensorPort", "double", "0", "Port sensor", 3},
        {"rudderSensorPortValid", "int", "0", "Port sensor status", 4}}},
    {"vdr", "Vdr", "Set and Drift (VDR)", {
        {"direction", "Direction", "0", "Direction", 0},
        {"currentSpeed", "Speed", "0", "Speed", 1}}},
    {"vhw", "Vhw", "Water Speed and Heading (VHW)", {
        {"waterHeading", "Direction", "0", "Heading", 0},
        {"waterSpeed", "Speed", "0", "Speed", 1}}},
    {"vlw", "Vlw", "Dual Ground/Water Distance (VLW)", {
        {"totalComWaterDist", "Distance", "0", "Total cumulative water distance", 0},
        {"waterDistSinceReset", "Distance", "0", "Water distance since reset,", 1},
        {"totalComGroundDist", "Distance", "0", "Total cumulative ground distance", 2},
        {"groundDistSinceReset", "Distance", "0", "Ground distance since reset", 3}}},
    {"vpw", "Vpw", "Speed - Measured Parallel to Wind (VPW)", {
        {"speed", "Speed", "0", "Speed", 0}}},
    {"vtg", "Vtg", "Course Over Ground and Ground Speed (VTG)", {
        {"mode", "text", "unset", "Mode", 2},
        {"courseOverGround", "Direction", "0", "Course over ground", 0},
        {"speedOverGround", "Speed", "0", "Speed over ground", 1}}},
    {"vwr", "Vwr", "Relative wind direction and speed (VWR)", {
        {"windDirectionSide", "text", "''", "Wind direction side", 1},
        {"windDirection", "Angle", "0", "Wind direction", 0},
        {"windSpeed", "WindSpeed", "0", "Wind speed", 2}}},
    {"vwt", "Vwt", "True Wind Speed and Angle (VWT)", {
        {"vesselHeading", "text", "unset", "Vessel heading", 1},
        {"relativeWindAngleToVessel", "Angle", "0", "Calculated wind angle relative to the vessel", 0},
        {"windSpeed", "WindSpeed", "0", "Calculated wind speed", 2}}},
    {"wdc", "Wdc", "Distance to Waypoint (WDC)", {
        {"distance", "double", "0", "Distance to waypoint", 0},
        {"waypointID", "text", "unset", "Waypoint ID", 1}}},
    {"xte", "Xte", "Cross-Track Error (XTE)", {
        {"directionToSteer", "text", "unset", "Direction to steer", 1},
        {"xteMagnitude", "SmallDistance", "0", "Magnitude of Cross-Track-Error", 0}}},
    {"zda", "Zda", "Time & Date (ZDA)", {
        {"hour", "double", "0", "Hour", 1},
        {"min", "double", "0", "Minute", 2},
        {"sec", "double", "0", "Second", 3},
        {"offsetInMin", "double", "0", "Local time offset in minutes", 5},
        {"utc", "date", "created", "UTC", 0},
        {"localTime", "date", "created", "Local time", 4}}},
    {"zlz", "Zlz", "Time of Day (ZLZ)", {
        {"utc", "text", "unset", "UTC", 0},
        {"hour", "double", "0", "Hour", 1},
        {"min", "double", "0", "Minute", 2},
        {"sec", "double", "0", "Second", 3},
        {"localTime", "text", "unset", "Local time", 4},
        {"localZoneDesc", "double", "0", "Local zone description", 5}}},
    {"zzu", "Zzu", "Time (ZZU)", {
        {"utc", "text", "unset", "UTC", 0}}},

    // derived records
    {"positionandspeed", "PositionAndSpeed", "Position and Speed", {
        {"lat", "double", "0", "Latitude", 0},
        {"lon", "double", "0", "Longitude", 1},
        {"sog", "Speed", "0", "Speed over ground", 2},
        {"cog", "Direction", "0", "Course over ground", 3}}},
    {"eta", "Eta", "Estimated Time of Arrival", {
        {"eta", "double", "nan", "Estimated Time of Arrival", 0}}},
    {"crosstrack", "CrossTrack", "Cross track", {
        {"directionToSteer", "text", "unset", "Direction to steer", 1},
        {"destWaypointId", "text", "unset", "Destination waypoint ID", 3},
        {"crossTrackError", "SmallDistance", "0", "Magnitude of Cross-Track-Error", 0},
        {"bearingToDest", "Direction", "0", "Bearing to destination", 2},
        {"headingToSteer", "Direction", "0", "Heading to steer", 4}}},
    {"waterdepth", "WaterDepth", "Water Depth", {
        {"waterDepth", "Depth", "0", "Water depth relative to the transducer", 0},
        {"offset", "Depth", "0", "Offset", 1},
        {"maximumRange", "Depth", "0", "Maximum range", 2},
        {"waterDepthWithOffset", "Depth", "0", "Water depth with offset", 3}}},
    {"vmg", "Vmg", "Velocity Made Good", {
        {"wind", "Speed", "0", "Wind", 0},
        {"waypoint", "Speed", "0", "Waypoint", 1}}},
    {"vmgwind", "VmgWind", "Velocity Made Good (Wind)", {
        {"wind", "Speed", "0", "Wind", 0}}},
    {"vmgwaypoint", "VmgWaypoint", "Velocity Made Good (Waypoint)", {
        {"waypoint", "Speed", "0", "Waypoint", 0}}},
    {"mwvt", "MwvT", "True Wind Speed & Angle", {
        {"windDirection", "WindDirection", "0", "Wind direction", 1},
        {"windSpeed", "WindSpeed", "0", "Wind speed", 2},
        {"windAngle", "Angle", "0", "Wind angle", 0}}},
    {"mwvr", "MwvR", "Apparent Wind Speed & Angle", {
        {"windDirection", "WindDirection", "0", "Wind direction", 1},
        {"windSpeed", "WindSpeed", "0", "Wind speed", 2},
        {"windAngle", "Angle", "0", "Wind angle", 0}}},
    {"truewindc", "TrueWindC", "True Wind Speed & Angle", {
        {"windDirection", "WindDirection", "0", "Wind direction", 1},
        {"windSpeed", "WindSpeed", "0", "Wind speed", 2},
        {"windAngle", "Angle", "0", "Wind angle", 0}}},
    {"apparentwind", "ApparentWind", "Apparent Wind Speed & Angle", {
        {"windDirection", "WindDirection", "0", "Wind direction", 1},
        {"windSpeed", "WindSpeed", "0", "Wind speed", 2},
        {"windAngle", "Angle", "0", "Wind angle", 0}}},
    {"windsmoothtrue", "Windsmoothtrue", "True Wind Average", {
        {"windSpeedAvg", "WindSpeed", "0", "Wind speed average", 0},
        {"windSpeedWeightedAvg", "WindSpeed", "0", "Wind speed weighted average", 1},
        {"windSpeedExpAvg", "WindSpeed", "0", "Wind speed exponential average", 2},
        {"windSpeedLowPass", "WindSpeed", "0", "Low-pass filtered wind speed", 3}}},
    {"windsmoothapp", "Windsmoothapp", "Apparent Wind Average", {
        {"windDirectionExpAvg", "Angle", "0", "Wind direction exponential average", 0}}},
    {"setanddrift", "Setanddrift", "Set and Drift", {
        {"angleset", "Direction", "0", "Direction", 0},
        {"drift", "Speed", "0", "Speed", 1}}},
    {"offcourse", "OffCourse", "Off course", {
        // Relative angles: Angle, not the Direction of the table, so no variation is added.
        {"offCourse", "Angle", "0", "Off course", 0}}},
    {"heading", "Heading", "Heading", {
        {"heading", "Direction", "0", "Heading", 0}}},
    {"performance", "Performance", "Performance", {
        {"performance", "Percent", "0", "Performance", 0},
        {"polarSpeed", "Speed", "0", "Target speed", 1},
        {"beatAngle", "Angle", "0", "Beat angle", 2},
        {"beatVmg", "Speed", "0", "Beat vmg", 3},
        {"runAngle", "Angle", "0", "Run angle", 4},
        {"runVmg", "Speed", "0", "Run vmg", 5}}},
};
// clang-format on

std::string number(double v) {
    // Gives NaN one fixed spelling, which the eta row uses for its initial value. NaN is unequal
    // even to itself, so comparing text is what lets the table expect it.
    if (std::isnan(v)) return "nan";
    // QString::number() keeps up to six significant digits and drops trailing zeros, so zero is 0
    // as in the table; std::to_string() would give 0.000000.
    return QString::number(v).toStdString();
}

// Kind and value of a field, in the notation of the table above.
std::pair<std::string, std::string> describe(const FieldValue& v, const QDateTime& created) {
    // get_if() gives null when the field holds another type, so the checks run one after another
    // and the first match returns.
    if (const auto* u = std::get_if<std::shared_ptr<Unit>>(&v)) {
        // The field holds a unit pointer that may be null. Reading through it would crash the run;
        // this text matches no kind in the table and so fails the comparison instead.
        if (!*u) return {"null unit", ""};
        // Through value() too, so a NaN raw value would not pass as 0.
        return {unitKindName((*u)->kind()).toStdString(), number((*u)->value())};
    }
    if (const auto* d = std::get_if<double>(&v)) return {"double", number(*d)};
    // In the table only the two status fields of rsa are integers. A separate kind makes a change
    // of the stored type show, although both would print 0.
    if (const auto* i = std::get_if<std::int32_t>(&v)) return {"int", std::to_string(*i)};
    if (const auto* b = std::get_if<bool>(&v)) return {"bool", *b ? "true" : "false"};
    // Two levels: the field holds an optional, and the optional may hold a text. The quotes around
    // a held text keep an empty one visible and stop a text reading unset from passing as none.
    if (const auto* t = std::get_if<OptionalText>(&v))
        return {"text", *t ? "'" + (*t)->toStdString() + "'" : "unset"};
    // Time-dependent, so the table cannot hold the value itself. Equal to the moment passed in, it
    // becomes created; any other date is written out to the millisecond, so that a failure shows
    // how far off it is.
    if (const auto* dt = std::get_if<QDateTime>(&v))
        return {"date", *dt == created ? "created" : dt->toString(Qt::ISODateWithMs).toStdString()};
    if (const auto* l = std::get_if<DoubleList>(&v)) {
        std::string s = "[";
        // The comma goes before each number but the first: four zeros give [0,0,0,0], as in gsv,
        // and an empty list gives [], as in gsa.
        for (std::size_t i = 0; i < l->size(); ++i) s += (i ? "," : "") + number((*l)[i]);
        return {"list", s + "]"};
    }
    // Reached when the value has none of the types above. No row uses this kind, so such a field
    // fails its comparison.
    return {"missing", ""};
}

// Holds no state of its own: each run gets a row through GetParam() and builds its own record.
class RecordCatalogue : public ::testing::TestWithParam<RecordRow> {};

TEST_P(RecordCatalogue, MatchesItsTable) {
    // Installed before the record is made, so that the dates it takes from the clock and the
    // moment computed below are the same. Nothing advances the clock during the run, so both stay
    // at 5000 ms.
    ScopedManualClock clock(5'000);
    // Read from the manual clock and not from the system. QDateTime compares moments, so a date
    // held in local time for the same instant is equal too.
    const QDateTime created = QDateTime::fromMSecsSinceEpoch(Clock::current().epochMs(), Qt::UTC);
    const RecordRow& row = GetParam();

    // Goes through the registry and not a constructor, so the run also covers the link from key to
    // class.
    std::shared_ptr<BaseSailData> rec = RecordRegistry::create(row.key);
    ASSERT_TRUE(rec) << row.key;
    // The names are checked on the object made, so a factory entered under another record's key
    // fails here.
    EXPECT_EQ(rec->className().toStdString(), row.className);
    EXPECT_EQ(rec->key().toStdString(), row.key);
    EXPECT_EQ(rec->displayName().toStdString(), row.title);

    // Never arrived.
    EXPECT_EQ(rec->lastTimestamp(), -1);
    // All four are false at once, so isInValid() is not the opposite of isValid(): a record
    // without any data yet is in none of these states, and callers cannot test one to learn the
    // other.
    EXPECT_FALSE(rec->isValid());
    EXPECT_FALSE(rec->isPreValid());
    EXPECT_FALSE(rec->isInValid());
    EXPECT_FALSE(rec->isInPreValid());

    std::vector<std::string> expectedNames, actualNames;
    // The name lists are compared whole, so a failure prints both; a surplus field, an absent one
    // and a changed order all fail.
    for (const FieldRow& f : row.fields) expectedNames.push_back(f.name);
    for (const QString& n : rec->ownProperties()) actualNames.push_back(n.toStdString());
    EXPECT_EQ(actualNames, expectedNames);

    for (const FieldRow& f : row.fields) {
        // Adds the field's name to any failure in this pass, as the messages below show only kinds
        // and values.
        SCOPED_TRACE(f.name);
        const FieldValue v = rec->field(f.name);
        const auto [kind, initial] = describe(v, created);
        EXPECT_EQ(kind, f.kind);
        EXPECT_EQ(initial, f.initial);
        // The kind a record declares for a field. It has to agree with the unit the field really
        // holds, or a caller choosing by the declaration would treat the value as another
        // quantity.
        const std::optional<UnitKind> declared = rec->fieldUnitKind(f.name);
        if (const auto u = unitOf(v)) {
            ASSERT_TRUE(declared.has_value());
            EXPECT_EQ(*declared, u->kind());
        } else {
            // Plain numbers, texts, dates and lists must declare no kind.
            EXPECT_FALSE(declared.has_value());
        }
    }

    // The display list shows every field, by ascending order.
    std::vector<FieldRow> byOrder = row.fields;
    // std::sort may swap equal elements, but the order numbers within a record are distinct, so
    // the result is fixed. A copy is sorted, as the row itself is const.
    std::sort(byOrder.begin(), byOrder.end(),
              [](const FieldRow& a, const FieldRow& b) { return a.order < b.order; });
    // Each entry becomes one text, for example crossTrackError=Magnitude of XTE@1 for the second
    // entry of apb, so key, label and number are checked together.
    std::vector<std::string> expectedDisplay, actualDisplay;
    for (const FieldRow& f : byOrder)
        expectedDisplay.push_back(std::string(f.name) + "=" + f.display + "@" +
                                  std::to_string(f.order));
    // Taken as displayNames() returns it, not sorted here: the record itself has to put the list
    // in order.
    for (const DisplayItem& d : rec->displayNames())
        actualDisplay.push_back(d.key.toStdString() + "=" + d.displayName.toStdString() + "@" +
                                std::to_string(d.order));
    EXPECT_EQ(actualDisplay, expectedDisplay);
}

INSTANTIATE_TEST_SUITE_P(AllKeys, RecordCatalogue, ::testing::ValuesIn(RECORDS),
                         [](const ::testing::TestParamInfo<RecordRow>& info) {
                             // Names a run after the class, as in MatchesItsTable/Apb, in place of
                             // a running index that would shift when a row is added.
                             return std::string(info.param.className);
                         });

TEST(RecordRegistry, HoldsEachOfTheFiftySixKeysOnce) {
    const QStringList& keys = RecordRegistry::keys();
    // The counts and the loop over the rows work together: 56 keys, no two alike, 56 rows, and
    // each row's key known. With the keys of the table distinct too, neither side can hold one the
    // other lacks, so a new record needs a row and a new count.
    EXPECT_EQ(keys.size(), 56);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 56);
    ASSERT_EQ(RECORDS.size(), 56u);
    for (const RecordRow& row : RECORDS) EXPECT_TRUE(RecordRegistry::contains(row.key)) << row.key;
    // Every factory builds a record of its own key.
    for (const RecordRegistry::Entry& e : RecordRegistry::entries())
        EXPECT_EQ(e.create()->key(), e.key);
}

TEST(RecordRegistry, UnknownKeysBuildNothing) {
    // Dbt differs from the known key dbt only in case, and the rate of turn is under rotnmea, not
    // ROT. An unknown or empty key gives null, not an exception, so a caller has to check.
    for (const char* key : {"vdm", "vdo", "tripdata", "", "ROT", "Dbt"})
        EXPECT_EQ(RecordRegistry::create(key), nullptr) << key;
}

TEST(RecordDisplayList, InTheOrderTheMessagesPageShows) {
    // Works on records made directly, so the registry plays no part; any record will do, as
    // displayNames() is called through the base class.
    auto names = [](const BaseSailData& r) {
        QStringList l;
        for (const DisplayItem& d : r.displayNames()) l << d.displayName;
        return l;
    };
    // Altitude is declared after the satellite count but has the lower number, 6 against 7, and so
    // comes first.
    EXPECT_EQ(names(Gga()), (QStringList{"UTC in ms", "Hour", "Minute", "Second", "Latitude",
                                         "Longitude", "Altitude", "Number of satellites in use"}));
    // The gap in the numbers, 0 and then 2, leaves no empty entry.
    EXPECT_EQ(names(Rsa()), (QStringList{"Starboard sensor", "Starboard sensor status",
                                         "Port sensor", "Port sensor status"}));
    // sensorHeading is declared last and has number 0, so it heads the list.
    EXPECT_EQ(names(Hdg()), (QStringList{"Magnetic sensor heading", "Magnetic deviation",
                                         "Magnetic deviation direction", "Magnetic variation",
                                         "Magnetic variation direction"}));
    // A count is enough here, as the labels and their order are held by the table.
    EXPECT_EQ(names(Windsmoothtrue()).size(), 4);
}

}  // namespace
