/*
 * Reads depth, heading, turn, wind, water and weather sentences into their records. Each read
 * first checks the field count, where field 0 is the address, then looks for a usable value,
 * writes into the working record and returns whether the sentence counts. On false the base class
 * discards those writes, so a read may refuse after writing. HDG and HVM also pass their variation
 * on to Direction, from where HDT and HTC take it. A skipped empty field keeps the earlier
 * reading, while unitReading and plainReading mark it missing.
 */
#include "nmea/ParsersEnvironment.h"

#include "core/Settings.h"
#include "nmea/NmeaUtil.h"

#include <cmath>

namespace ulvar {

namespace {

constexpr double INVALID = Unit::INVALID_VALUE;

// A stored wind speed above the cap is a sensor fault; a missing speed is none.
bool aboveSpeedCap(const std::shared_ptr<WindSpeed>& u) {
    // Validity is tested first because the missing marker, 9999, would itself count as a speed
    // above the cap.
    return u->isValidValue() && u->getPureData() > MAX_WIND_SPEED_KNOTS;
}

// Anything but these two spellings, an empty field included, counts as the right side and keeps
// the angle positive.
bool isLeft(std::string_view side) {
    return side == "L" || side == "left";
}

// A wind speed field by its unit letter into knots; nullopt for an unknown letter.
std::optional<double> windKnots(double v, std::string_view unit, bool statuteMiles) {
    if (nmeaIsOneOf(unit, "N", "n")) return v;
    if (nmeaIsOneOf(unit, "M", "m")) return WindSpeed::knotsFromMeterPerSec(v);
    if (nmeaIsOneOf(unit, "K", "k")) return WindSpeed::knotsFromKm(v);
    if (statuteMiles && nmeaIsOneOf(unit, "S", "s")) return WindSpeed::knotsFromMile(v);
    return std::nullopt;
}

}  // namespace

// --- depth ---

bool NmeaDbtMessage::read(const NmeaFields& f, Dbt& r) {
    if (f.count() < 4) return false;
    // Field 3 is stored as it stands and wins; the feet in field 1 are converted only when field 3
    // is empty.
    if (!f.isEmpty(3)) {
        r.waterDepth->setValue(f.number(3));
    } else if (!f.isEmpty(1)) {
        r.waterDepth->setValue(Depth::convertFromFeet(f.number(1)));
    } else {
        return false;
    }
    return true;
}

bool NmeaDptMessage::read(const NmeaFields& f, Dpt& r) {
    const int parts = f.count();
    // Only the three known layouts are read; any other count is not a DPT we know.
    if (parts < 3 || parts > 5) return false;
    if (f.isEmpty(1)) return false;
    r.waterDepth->setValue(f.number(1));
    if (parts >= 4 && !f.isEmpty(2)) r.offset->setValue(f.number(2));
    if (parts == 5 && !f.isEmpty(3)) r.maximumRange->setValue(f.number(3));
    // The sum takes the offset from the record, so when this sentence wrote none, the earlier one
    // applies: offset -0.5 and depth 4.0 give 3.5.
    r.waterDepthWithOffset->setValue(r.offset->getPureData() + r.waterDepth->getPureData());
    return true;
}

// --- heading ---

bool NmeaHdgMessage::read(const NmeaFields& f, Hdg& r) {
    // Cleared first, so that an accepted sentence without a variation does not make commit apply
    // the one from the sentence before.
    variation_.reset();
    if (f.count() < 6) return false;
    if (f.isEmpty(1)) return false;
    // A variation is signed only by E or W; without a letter the earlier HDG's
    // decides, and with none known there is no sign to give it.
    if (!f.isEmpty(5) && !nmeaIsOneOf(f[5], "E", "W")) return false;
    if (!f.isEmpty(4) && f.isEmpty(5) && !r.magneticVariationDirection) return false;
    r.sensorHeading->setValue(Unit::toInterval(f.number(1)));
    if (!f.isEmpty(2)) r.magneticDeviation = f.number(2);
    if (!f.isEmpty(3)) setText(r.magneticDeviationDirection, f[3]);
    if (!f.isEmpty(5)) setText(r.magneticVariationDirection, f[5]);
    if (!f.isEmpty(4)) {
        const double v = f.number(4);
        // A broken variation must never reach every direction of the system.
        if (std::isfinite(v)) {
            const bool east = r.magneticVariationDirection && *r.magneticVariationDirection == "E";
            // East is positive and west negative: 3.5 with "W" gives -3.5. The letter comes from
            // the record, so 3.5 with an empty letter after an earlier "W" also gives -3.5.
            r.magneticVariation = east ? v : -v;
            variation_ = r.magneticVariation;
        }
    }
    return true;
}

// Runs after the record has been updated and replaces whatever variation is set, unlike the HVM
// commit, which gives way to an existing one.
void NmeaHdgMessage::commit(const Hdg&) {
    if (!variation_) return;
    Direction::setVariation(*variation_);
    Direction::setIsVariationValid(true);
}

bool NmeaHdmMessage::read(const NmeaFields& f, Hdm& r) {
    if (f.count() < 2) return false;
    if (!f.anyFilled({1})) return false;
    r.heading->setValue(f.number(1));
    return true;
}

bool NmeaHdtMessage::read(const NmeaFields& f, Hdt& r) {
    if (f.count() < 2) return false;
    if (f.isEmpty(1)) return false;
    // True heading minus variation is the magnetic heading: 100 with variation 5 east gives 95.
    // The variation of this moment is used, and a later change does not correct a heading already
    // stored.
    r.heading->setValue(Unit::toInterval(f.number(1) - Direction::variation()));
    return true;
}

bool NmeaHscMessage::read(const NmeaFields& f, Hsc& r) {
    if (f.count() < 4) return false;
    if (!f.anyFilled({1, 3})) return false;
    if (!f.isEmpty(1) && !f.isEmpty(3) && nmeaIsOneOf(f[2], "T", "t"))
        r.commandHeading->setValue(f.number(3));
    return true;
}

bool NmeaHtcMessage::read(const NmeaFields& f, Htc& r) {
    if (f.count() < 2) return false;
    if (f.isEmpty(1)) return false;
    // Converted like the HDT heading, so the commanded and the measured heading share the magnetic
    // reference.
    r.commandHeading->setValue(Unit::toInterval(f.number(1) - Direction::variation()));
    return true;
}

bool NmeaHvmMessage::read(const NmeaFields& f, Hvm& r) {
    if (f.count() < 3) return false;
    if (!f.anyFilled({1, 2})) return false;
    if (!nmeaLetterFits(f[1], f[2], "E", "W")) return false;
    if (!f.isEmpty(2)) {
        setText(r.magneticDirection, f[2]);
        // An empty variation is none: it must not become 0 for every direction.
        const double v = plainReading(f, 1);
        if (std::isfinite(v)) r.magneticVariation = f[2] == "E" ? v : -v;
    }
    return true;
}

void NmeaHvmMessage::commit(const Hvm& r) {
    // A manually set variation only fills in while no sentence has given one.
    if (Direction::variation() != 0) return;
    Direction::setVariation(r.magneticVariation);
    Direction::setIsVariationValid(true);
}

bool NmeaHccMessage::read(const NmeaFields& f, Hcc& r) {
    if (f.count() < 2) return false;
    if (!f.anyFilled({1})) return false;
    r.compassHeading = plainReading(f, 1);
    return true;
}

bool NmeaHcdMessage::read(const NmeaFields& f, Hcd& r) {
    if (f.count() < 6) return false;
    if (!f.anyFilled({1, 3, 5})) return false;
    // All three values are replaced on each accepted sentence, so an empty field becomes NaN and
    // does not keep an older reading.
    r.magneticHeading = plainReading(f, 1);
    r.compassHeading = plainReading(f, 3);
    r.magneticDeviation = plainReading(f, 5);
    return true;
}

// --- rudder and turn ---

bool NmeaRotMessage::read(const NmeaFields& f, Rotnmea& r) {
    if (f.count() < 3) return false;
    if (!f.anyFilled({1})) return false;
    r.rateOfTurn = plainReading(f, 1);
    r.rotStatus = f[2] == "A" ? 1 : 0;
    return true;
}

bool NmeaRsaMessage::read(const NmeaFields& f, Rsa& r) {
    if (f.count() < 5) return false;
    if (!f.anyFilled({1, 2, 3, 4})) return false;
    // Each rudder field is taken on its own: a sentence that fills only the starboard fields
    // leaves the port angle and status as they were.
    if (!f.isEmpty(1)) r.rudderSensorStarboard = f.number(1);
    if (!f.isEmpty(2)) r.rudderSensorStarboardValid = f[2] == "A" ? 1 : 0;
    if (!f.isEmpty(3)) r.rudderSensorPort = f.number(3);
    if (!f.isEmpty(4)) r.rudderSensorPortValid = f[4] == "A" ? 1 : 0;
    return true;
}

// --- wind ---

bool NmeaMwdMessage::read(const NmeaFields& f, Mwd& r) {
    if (f.count() < 8) return false;
    // Field 1, the true direction, is not read, so a sentence with nothing else filled is refused.
    if (!f.anyFilled({3, 5, 7})) return false;
    if (f.isEmpty(3)) {
        r.windDirection->setValue(INVALID);
    } else {
        // The correction is added, as the true and apparent wind calculators do.
        double d = f.number(3) + WindCorrection::instance().windCorrection();
        // One turn is added or taken off at most: 355 with correction 10 gives 365 and then 5,
        // while 3 with correction -10 gives -7 and then 353. A sum more than one turn outside the
        // circle would stay outside.
        if (d < 0) {
            d += 360;
        } else if (d >= 360) {
            d -= 360;
        }
        r.windDirection->setValue(d);
    }
    if (!f.isEmpty(5)) {
        r.windSpeed->setValue(f.number(5));
    } else {
        r.windSpeed->setValue(f.isEmpty(7) ? INVALID : NmeaUtil::meterSecToKnots(f.number(7)));
    }
    // A speed above the cap refuses the whole sentence, so the direction written above is lost
    // with it.
    return !aboveSpeedCap(r.windSpeed);
}

bool NmeaMwvMessage::read(const NmeaFields& f, Mwv& r) {
    if (f.count() < 5) return false;
    if (!f.isEmpty(2)) setText(r.windDirectionRef, f[2]);
    const bool valid = !f.isEmpty(1);
    if (valid) r.windAngle->setValue(f.number(1));
    // An empty speed or an unknown unit letter leaves the earlier speed in place; the angle alone
    // decides whether the sentence is usable.
    if (!f.isEmpty(3))
        if (const auto knots = windKnots(f.number(3), f[4], true)) r.windSpeed->setValue(*knots);
    if (aboveSpeedCap(r.windSpeed)) return false;
    return valid;
}

bool NmeaVwrMessage::read(const NmeaFields& f, Vwr& r) {
    if (f.count() < 9) return false;
    const bool valid = !f.isEmpty(1);
    setText(r.windDirectionSide, f[2]);
    if (valid) {
        const double angle = f.number(1);
        r.windDirection->setValue(isLeft(f[2]) ? -angle : angle);
    }
    // Each speed is followed by its unit letter, hence f[i + 1] and the nine fields required
    // above. The first filled speed with a known letter wins: with field 3 empty and "5,M" next, 5
    // m/s is stored as about 9.7 knots and the km/h field is not looked at.
    for (int i : {3, 5, 7}) {
        if (f.isEmpty(i)) continue;
        if (const auto knots = windKnots(f.number(i), f[i + 1], false)) {
            r.windSpeed->setValue(*knots);
            break;
        }
    }
    return valid;
}

bool NmeaVwtMessage::read(const NmeaFields& f, Vwt& r) {
    if (f.count() < 8) return false;
    const bool valid = !f.isEmpty(1);
    if (valid) {
        const double angle = f.number(1);
        setText(r.vesselHeading, f[2]);
        // Left is negative: 45 with "L" is stored as -45.
        r.relativeWindAngleToVessel->setValue(isLeft(f[2]) ? -angle : angle);
    }
    // Units go by position here and the letters are not read: knots, then m/s, then km/h, so 36 in
    // field 7 alone gives about 19.4 knots. With none filled the marker is stored, which replaces
    // the earlier speed and passes the cap test.
    double speed = INVALID;
    if (!f.isEmpty(3)) {
        speed = f.number(3);
    } else if (!f.isEmpty(5)) {
        speed = NmeaUtil::meterSecToKnots(f.number(5));
    } else if (!f.isEmpty(7)) {
        speed = NmeaUtil::kmhToKnots(f.number(7));
    }
    r.windSpeed->setValue(speed);
    if (aboveSpeedCap(r.windSpeed)) return false;
    return valid;
}

// --- water speed, distance and current ---

bool NmeaVhwMessage::read(const NmeaFields& f, Vhw& r) {
    if (f.count() < 8) return false;
    if (!f.anyFilled({3, 5, 7})) return false;
    // Without field 3 the sentence has no heading: keeping the last one would
    // show it fresh, and make a heading out of it, on every speed update.
    r.waterHeading->setValue(unitReading(f, 3));
    if (!f.isEmpty(5) || !f.isEmpty(7)) {
        // The unit letter picks the field; the one it picks may still be empty.
        const int i = nmeaIsOneOf(f[6], "N", "n") ? 5 : 7;
        const double v = unitReading(f, i);
        // The marker must not be scaled: 9999 times the km/h factor is about 5399, which would no
        // longer be recognised as missing.
        r.waterSpeed->setValue(i == 7 && v != INVALID ? NmeaUtil::kmhToKnots(v) : v);
    }
    return true;
}

bool NmeaVpwMessage::read(const NmeaFields& f, Vpw& r) {
    if (f.count() < 4) return false;
    if (!f.anyFilled({1, 3})) return false;
    // Knots in field 1 win; otherwise the m/s in field 3 are converted, 2 m/s giving about 3.9
    // knots.
    if (!f.isEmpty(1)) {
        r.speed->setValue(f.number(1));
    } else {
        r.speed->setValue(f.isEmpty(3) ? INVALID : NmeaUtil::meterSecToKnots(f.number(3)));
    }
    return true;
}

bool NmeaVlwMessage::read(const NmeaFields& f, Vlw& r) {
    if (f.count() < 4) return false;
    if (!f.anyFilled({1, 3, 5, 7})) return false;
    r.totalComWaterDist->setValue(unitReading(f, 1));
    r.waterDistSinceReset->setValue(unitReading(f, 3));
    // The ground distances belong to the longer layout. A short sentence leaves them untouched,
    // while a long one with empty fields marks them missing.
    if (f.count() > 5) {
        r.totalComGroundDist->setValue(unitReading(f, 5));
        if (f.has(7)) r.groundDistSinceReset->setValue(unitReading(f, 7));
    }
    return true;
}

bool NmeaVdrMessage::read(const NmeaFields& f, Vdr& r) {
    if (f.count() < 6) return false;
    // The magnetic direction is required and field 1 does not stand in for it; an empty speed
    // merely keeps the earlier one.
    if (f.isEmpty(3)) return false;
    r.direction->setValue(Unit::toInterval(f.number(3)));
    if (!f.isEmpty(5)) r.currentSpeed->setValue(f.number(5));
    return true;
}

// --- weather ---

bool NmeaMdaMessage::read(const NmeaFields& f, Mda& r) {
    if (f.count() < 20) return false;
    if (!f.anyFilled({3, 5, 7, 9, 10, 11, 15, 17, 19})) return false;
    // Bars become millibars, 1.013 giving 1013. The marker is chosen before the scaling, so it
    // reaches the record unchanged.
    r.barometricPressure->setValue(f.isEmpty(3) ? INVALID : roundHalfUp(f.number(3) * 1000));
    r.airTemp->setValue(unitReading(f, 5));
    r.waterTemp->setValue(unitReading(f, 7));
    r.relativeHumidity->setValue(unitReading(f, 9));
    r.absoluteHumidity->setValue(unitReading(f, 10));
    r.dewPoint->setValue(unitReading(f, 11));
    r.windDirection->setValue(unitReading(f, 15));
    double wind = INVALID;
    if (!f.isEmpty(17)) {
        wind = f.number(17);
    } else if (!f.isEmpty(19)) {
        wind = NmeaUtil::meterSecToKnots(f.number(19));
    }
    r.windSpeed->setValue(wind);
    return true;
}

bool NmeaMhuMessage::read(const NmeaFields& f, Mhu& r) {
    if (f.count() < 4) return false;
    if (!f.anyFilled({1, 2, 3})) return false;
    // The humidities are plain numbers and go missing as NaN, whereas the dew point is a unit
    // field and takes the 9999 marker; readers must test each in its own way.
    r.relativeHumidity = plainReading(f, 1);
    r.absoluteHumidity = plainReading(f, 2);
    r.dewPoint->setValue(unitReading(f, 3));
    return true;
}

bool NmeaMmbMessage::read(const NmeaFields& f, Mmb& r) {
    if (f.count() < 4) return false;
    if (!f.anyFilled({1, 3})) return false;
    r.pressureIncOfMercury = plainReading(f, 1);
    r.pressureBar = plainReading(f, 3);
    return true;
}

bool NmeaMtaMessage::read(const NmeaFields& f, Mta& r) {
    if (f.count() < 2) return false;
    if (!f.anyFilled({1})) return false;
    r.temperature->setValue(unitReading(f, 1));
    return true;
}

bool NmeaMtwMessage::read(const NmeaFields& f, Mtw& r) {
    if (f.count() < 2) return false;
    if (!f.anyFilled({1})) return false;
    // The field is known to be filled here, so no missing marker is needed.
    r.temperature->setValue(f.number(1));
    return true;
}

}  // namespace ulvar
