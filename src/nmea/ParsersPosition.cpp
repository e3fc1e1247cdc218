#include "nmea/ParsersPosition.h"

#include "nmea/NmeaUtil.h"

#include <cmath>
#include <limits>

namespace ulvar {

namespace {

constexpr double INVALID = Unit::INVALID_VALUE;

constexpr double NO_TIME = std::numeric_limits<double>::quiet_NaN();

// An empty time field is no time, not midnight.
void setTime(const NmeaFields& f, int i, double& hour, double& min, double& sec) {
    if (f.isEmpty(i)) {
        hour = min = sec = NO_TIME;
        return;
    }
    const NmeaTimeOfDay t = nmeaTimeOfDay(f[i]);
    hour = t.hour;
    min = t.min;
    sec = t.sec;
}

double timeMs(const NmeaFields& f, int i) {
    return f.isEmpty(i) ? NO_TIME : nmeaTimeOfDay(f[i]).milliseconds();
}

// A whole, non-negative number for a date or time part; nullopt when the part is
// not one.
std::optional<int> datePart(std::string_view text) {
    const double v = nmeaNumber(text);
    if (text.empty() || !std::isfinite(v) || v < 0 || v > 1e6) return std::nullopt;
    return static_cast<int>(v);
}

// A latitude (or longitude) field with its hemisphere: a letter other than N
// or S (E or W) would mirror the position, and a value that is no number is
// no position, so either refuses the sentence.
bool latitudeFits(const NmeaFields& f, int i) {
    return nmeaLetterFits(f[i], f[i + 1], "N", "S") && (f.isEmpty(i) || std::isfinite(f.number(i)));
}
bool longitudeFits(const NmeaFields& f, int i) {
    return nmeaLetterFits(f[i], f[i + 1], "E", "W") && (f.isEmpty(i) || std::isfinite(f.number(i)));
}

}  // namespace

bool NmeaApbMessage::read(const NmeaFields& f, Apb& r) {
    if (f.count() < 14) return false;
    if (f[1] != "A" || f[2] != "A") {
        r.dataIsValid = false;
        return false;
    }
    r.dataIsValid = true;
    // An autopilot sentence without its cross-track error is no use to the cross track.
    if (f.isEmpty(3)) return false;
    r.crossTrackError->setValue(f.number(3));
    setText(r.directionToSteer, f[4]);
    if (!f.isEmpty(8)) r.bearingToDest->setValue(f.number(8));
    // Field 13 is the heading to steer; it is taken only with the bearing of field 11.
    if (!f.isEmpty(11) && !f.isEmpty(13)) r.headingToSteer->setValue(f.number(13));
    setText(r.destWaypointId, f[10]);
    return true;
}

bool NmeaBwcMessage::read(const NmeaFields& f, Bwc& r) {
    if (f.count() < 13) return false;
    if (!f.anyFilled({1, 2, 4, 6, 8, 10, 12})) return false;
    if (!latitudeFits(f, 2) || !longitudeFits(f, 4)) return false;
    r.timeOfFixUtcMs = timeMs(f, 1);
    if (!f.isEmpty(2)) r.waypointLat = nmeaLatitude(f[2], f[3]);
    if (!f.isEmpty(4)) r.waypointLon = nmeaLongitude(f[4], f[5]);
    // Only a magnetic bearing is used; when both pairs are magnetic the later wins.
    for (int i : {6, 8})
        if (!f.isEmpty(i) && nmeaIsOneOf(f[i + 1], "M", "m"))
            r.waypointBearing->setValue(f.number(i));
    if (!f.isEmpty(10)) r.waypointDistance->setValue(f.number(10));
    if (!f.isEmpty(12)) setText(r.waypointId, f[12]);
    return true;
}

bool NmeaGgaMessage::read(const NmeaFields& f, Gga& r) {
    if (f.count() < 10) return false;
    if (!f.anyFilled({1, 2, 4, 7, 9})) return false;
    if (!latitudeFits(f, 2) || !longitudeFits(f, 4)) return false;
    // Fix quality 0: the receiver has no fix, so the sentence holds no position.
    if (f.number(6) == 0) return false;
    setTime(f, 1, r.hour, r.min, r.sec);
    r.timeMsUtc = timeMs(f, 1);
    setHasTimeOfDay(!f.isEmpty(1));
    if (!f.isEmpty(2)) r.lat = nmeaLatitude(f[2], f[3]);
    if (!f.isEmpty(4)) r.lon = nmeaLongitude(f[4], f[5]);
    if (!f.isEmpty(7)) r.numTrackedSat = f.number(7);
    if (!f.isEmpty(9)) r.alt = f.number(9);
    return true;
}

bool NmeaGllMessage::read(const NmeaFields& f, Gll& r) {
    if (f.count() < 6) return false;
    if (f.isEmpty(5)) return false;
    // Status V: the receiver marks the position as not valid.
    if (f[6] == "V") return false;
    if (!latitudeFits(f, 1) || !longitudeFits(f, 3)) return false;
    if (!f.isEmpty(1)) r.lat = nmeaLatitude(f[1], f[2]);
    if (!f.isEmpty(3)) r.lon = nmeaLongitude(f[3], f[4]);
    setTime(f, 5, r.hour, r.min, r.sec);
    r.timeMsUtc = timeMs(f, 5);
    setHasTimeOfDay(true);
    return true;
}

bool NmeaRmbMessage::read(const NmeaFields& f, Rmb& r) {
    if (f.count() < 14) return false;
    if (!f.anyFilled({2, 3, 4, 5, 6, 8, 10, 11, 12})) return false;
    // A multiplexer that interleaves two sentences can make a line with a good
    // checksum and the right field count: a date then reads as a range and a
    // latitude as a cross-track error of thousands of miles.
    if (!latitudeFits(f, 6) || !longitudeFits(f, 8)) return false;
    for (int i : {2, 10, 11, 12})
        if (!f.isEmpty(i) && !std::isfinite(f.number(i))) return false;
    setText(r.dataStatus, f[1]);
    r.crossTrackError->setValue(unitReading(f, 2));
    setText(r.directionToSteer, f[3]);
    setText(r.originalWaypointId, f[4]);
    setText(r.destWaypointId, f[5]);
    // Degrees and minutes run together, hemispheres not applied: as the sentence has it.
    r.destWaypointLat = plainReading(f, 6);
    r.destWaypointLon = plainReading(f, 8);
    r.rangeToDest->setValue(unitReading(f, 10));
    r.bearingToDest->setValue(
        f.isEmpty(11) ? INVALID : Unit::toInterval(f.number(11) - Direction::variation()));
    r.destClosingVelocity->setValue(unitReading(f, 12));
    setText(r.modeIndicator, f[13]);
    return true;
}

bool NmeaRmcMessage::read(const NmeaFields& f, Rmc& r) {
    variation_.reset();
    fix_ = GpsFix{NAN, NAN, NAN, NAN};
    if (f.count() < 12) return false;
    // A fix is status A with a position. V, an empty or unknown status, or no
    // position is none: such a sentence must not make the last fix (or 0 N 0 E)
    // look fresh, in this record or in the position and speed made from it.
    if (f[2] != "A" || f.isEmpty(3) || f.isEmpty(5)) return false;
    if (!latitudeFits(f, 3) || !longitudeFits(f, 5)) return false;
    if (!nmeaLetterFits(f[10], f[11], "E", "W")) return false;
    if (!f.isEmpty(7)) r.gpsSog->setValue(f.number(7));
    double variation = Direction::variation();
    if (!f.isEmpty(10)) {
        const double v = f.number(10);
        // A broken variation must never reach every direction of the system.
        if (std::isfinite(v)) {
            r.magneticVariation = f[11] == "W" ? -v : v;
            variation_ = r.magneticVariation;
            variation = r.magneticVariation;
        }
    }
    // The course is true: it is kept with the magnetic reference like every
    // direction, with this sentence's variation or the one already known.
    const double cog = f.isEmpty(8) ? INVALID : f.number(8);
    r.gpsCog->setValue(cog == INVALID ? INVALID : Unit::toInterval(cog - variation));
    r.lat = nmeaLatitude(f[3], f[4]);
    r.lon = nmeaLongitude(f[5], f[6]);
    setTime(f, 1, r.hour, r.min, r.sec);
    setHasTimeOfDay(!f.isEmpty(1));
    // The course stays true for the own ship, as AIS courses are, and a course
    // that is not a number is unknown.
    const double sog =
        f.isEmpty(7) ? (r.gpsSog->isValidValue() ? r.gpsSog->getPureData() : NAN) : f.number(7);
    fix_ = GpsFix{r.lat, r.lon, sog,
                  std::isfinite(cog) && cog != INVALID ? Unit::toInterval(cog) : NAN};
    return true;
}

void NmeaRmcMessage::commit(const Rmc&) {
    if (variation_) {
        Direction::setVariation(*variation_);
        Direction::setIsVariationValid(true);
    }
}

std::optional<NmeaPair> NmeaRmcMessage::process() const {
    auto pair = NmeaRecordMessage<Rmc>::process();
    // A receive-only AIS has no own-station reports: the GPS fix stands in for
    // the own ship so CPA alarms still work. Every accepted RMC is a fix with a
    // position; it also moves the AIS store's clock, by which silent targets age.
    if (pair) pair->gpsFix = fix_;
    return pair;
}

bool NmeaVtgMessage::read(const NmeaFields& f, Vtg& r) {
    if (f.count() < 8) return false;
    if (!f.anyFilled({3, 5, 7})) return false;
    r.courseOverGround->setValue(unitReading(f, 3));
    if (!f.isEmpty(5)) {
        r.speedOverGround->setValue(f.number(5));
    } else {
        r.speedOverGround->setValue(f.isEmpty(7) ? INVALID : NmeaUtil::kmhToKnots(f.number(7)));
    }
    setText(r.mode, f[9]);
    return true;
}

bool NmeaXteMessage::read(const NmeaFields& f, Xte& r) {
    if (f.count() < 5) return false;
    if (!f.anyFilled({3, 4})) return false;
    r.xteMagnitude->setValue(unitReading(f, 3));
    setText(r.directionToSteer, f[4]);
    return true;
}

bool NmeaWdcMessage::read(const NmeaFields& f, Wdc& r) {
    if (f.count() < 4) return false;
    if (!f.anyFilled({1, 3})) return false;
    r.distance = plainReading(f, 1);
    setText(r.waypointID, f[3]);
    return true;
}

bool NmeaZdaMessage::read(const NmeaFields& f, Zda& r) {
    if (f.count() < 5) return false;
    if (!f.anyFilled({1, 2, 3, 4, 5, 6})) return false;
    const std::string_view time = f[1];
    const auto year = datePart(f[4]);
    const auto month = datePart(f[3]);
    const auto day = datePart(f[2]);
    const auto h = datePart(time.substr(0, 2));
    const auto m = datePart(time.substr(std::min<std::size_t>(2, time.size()), 2));
    const auto s = datePart(time.substr(std::min<std::size_t>(4, time.size()), 4));
    QDateTime utc;
    if (year && month && day && h && m && s) {
        const QDate date(*year, *month, *day);
        // Out-of-range times roll over into the next day, as a clock would.
        if (date.isValid())
            utc = QDateTime(date, QTime(0, 0), Qt::UTC)
                      .addMSecs((std::int64_t{*h} * 3600 + *m * 60 + *s) * 1000);
    }
    r.utc = utc;
    setTime(f, 1, r.hour, r.min, r.sec);

    // A sentence without zone fields is in UTC: a made-up offset of 14 hours
    // would put the local time on another day.
    const auto zoneH = nmeaLeadingInt(f[5], true);
    auto zoneM = nmeaLeadingInt(f[6], true);
    if (zoneH < 0) zoneM = -zoneM;
    r.offsetInMin = static_cast<double>(zoneM + 60 * zoneH);
    r.localTime =
        utc.isValid() ? utc.addSecs(static_cast<std::int64_t>(r.offsetInMin) * 60) : QDateTime();
    setHasTimeOfDay(utc.isValid());
    return true;
}

bool NmeaZlzMessage::read(const NmeaFields& f, Zlz& r) {
    if (f.count() < 4) return false;
    if (!f.anyFilled({1, 2, 3})) return false;
    setText(r.utc, f[1]);
    setText(r.localTime, f[2]);
    r.localZoneDesc = plainReading(f, 3);
    setTime(f, 1, r.hour, r.min, r.sec);
    setHasTimeOfDay(!f.isEmpty(1));
    return true;
}

bool NmeaZzuMessage::read(const NmeaFields& f, Zzu& r) {
    if (f.count() < 2) return false;
    if (!f.anyFilled({1})) return false;
    setText(r.utc, f[1]);
    return true;
}

}  // namespace ulvar
