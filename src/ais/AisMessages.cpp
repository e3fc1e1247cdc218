/*
 * Decodes AIS payload texts into message fields and copies those fields onto targets. Each read()
 * sizes a local bit buffer for its type, lets readHeader() check and unpack the payload, then
 * takes its fields from fixed bit offsets. fill() is a separate step that relies on an earlier
 * successful read(), and it turns codes without a value into NaN through the aisvalue functions
 * and placeTarget(). After a failed read() the body fields still hold whatever they held before,
 * so the result must be checked first.
 */
#include "ais/AisMessages.h"

#include "ais/AisBits.h"
#include "ais/Vessel.h"

#include <cmath>
#include <cstdlib>

namespace ulvar {

namespace {
// Raw positions count 1/600000 of a degree, that is 1/10000 of a minute. A raw latitude of
// 32400000 gives 54.0 degrees.
constexpr double POSITION_SCALE = 600000.0;

// Length, armour and type checks shared by every decoder.
bool readHeader(AisHeader& h, const AisDecodeHelper& helper, Bitarray& bits, QStringView payload,
                qsizetype length, int fillBits, bool (*typeOk)(std::uint32_t)) {
    // The caller sized the bit buffer from the same length, so a payload of another size has to be
    // turned away before it is unpacked.
    if (payload.size() != length) return false;
    if (!helper.get_bits(bits, payload, fillBits)) return false;
    // The type is stored before it is tested. A payload of a foreign type therefore leaves the new
    // messageType beside the old repeat and mmsiNumber.
    h.messageType = helper.get_unsigned(bits, 0, 6);
    if (!typeOk(h.messageType)) return false;
    h.repeat = helper.get_unsigned(bits, 6, 2);
    h.mmsiNumber = helper.get_unsigned(bits, 8, 30);
    return true;
}

// Latitude and longitude are set or cleared together, so a target never keeps half a position. A
// raw longitude of 108600000 is 181 degrees, out of range, and wipes the earlier position as well.
// The accuracy is stored in both cases.
void placeTarget(Vessel& ship, double lat, double lon, double accuracy) {
    ship.positionAccuracy = accuracy;
    if (aisvalue::positionAvailable(lat, lon)) {
        ship.lat = lat;
        ship.lon = lon;
    } else {
        ship.lat = ship.lon = Vessel::NaN;
    }
}
}  // namespace

namespace aisvalue {
// Ten bits end at 1023, so that code alone gives NaN; 1022 is still a speed, 102.2.
double speedTenths(std::uint32_t raw) {
    return raw >= 1023 ? Vessel::NaN : raw / 10.0;
}
// Twelve bits reach 4095, but 3599 (359.9 degrees) is the last real course.
double courseTenths(std::uint32_t raw) {
    return raw >= 3600 ? Vessel::NaN : raw / 10.0;
}
double heading(std::uint32_t raw) {
    return raw >= 360 ? Vessel::NaN : static_cast<double>(raw);
}
// The limits themselves count as valid. NaN fails both comparisons and so counts as no position.
bool positionAvailable(double lat, double lon) {
    return std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
}
}  // namespace aisvalue

// The 28 characters give 168 bits; the last field read here ends at bit 136.
bool AisMessage123::read(const AisDecodeHelper& helper, QStringView payload, int fillBits) {
    Bitarray bits(LENGTH * 6);
    if (!readHeader(*this, helper, bits, payload, LENGTH, fillBits,
                    [](std::uint32_t t) { return t >= 1 && t <= 3; }))
        return false;
    navStatus = helper.get_unsigned(bits, 38, 4);
    rateOfTurnIndicator = helper.get_signed(bits, 42, 8);
    const double magnitude = std::abs(rateOfTurnIndicator);
    // Looks at the size alone, so full deflection to either side, 127 or -127, sets the flag.
    rateOfTurnOverRange = magnitude > 126;
    // Squaring loses the sign, so it is put back afterwards. An indicator of -47 gives (47 /
    // 4.733)² = 98.6, stored as -98.6.
    rateOfTurn = std::pow(magnitude / 4.733, 2) * (rateOfTurnIndicator < 0 ? -1 : 1);
    // The raw number is kept beside the scaled one because fill() tests for the code on the
    // integer. For 1023 the message shows 102.3 while the target gets NaN.
    speedRaw = helper.get_unsigned(bits, 50, 10);
    speedOverGround = speedRaw / 10.0;
    positionAccuracy = helper.get_unsigned(bits, 60, 1);
    lon = helper.get_signed(bits, 61, 28) / POSITION_SCALE;
    lat = helper.get_signed(bits, 89, 27) / POSITION_SCALE;
    courseRaw = helper.get_unsigned(bits, 116, 12);
    courseOverGround = courseRaw / 10.0;
    trueHeading = helper.get_unsigned(bits, 128, 9);
    return true;
}

void AisMessage123::fill(Vessel& v) const {
    v.navStatus = navStatus;
    v.rateOfTurnOverRange = rateOfTurnOverRange;
    // -128 says the transmitter has no turn information.
    v.rateOfTurn = rateOfTurnIndicator == -128 ? Vessel::NaN : rateOfTurn;
    v.speedOverGround = aisvalue::speedTenths(speedRaw);
    placeTarget(v, lat, lon, positionAccuracy);
    v.courseOverGround = aisvalue::courseTenths(courseRaw);
    // The heading was read as nine unsigned bits, so the way back from double to integer is exact.
    v.trueHeading = aisvalue::heading(static_cast<std::uint32_t>(trueHeading));
}

bool AisMessage4::read(const AisDecodeHelper& helper, QStringView payload, int fillBits) {
    Bitarray bits(LENGTH * 6);
    if (!readHeader(*this, helper, bits, payload, LENGTH, fillBits,
                    [](std::uint32_t t) { return t == 4; }))
        return false;
    positionAccuracy = helper.get_unsigned(bits, 78, 1);
    lon = helper.get_signed(bits, 79, 28) / POSITION_SCALE;
    lat = helper.get_signed(bits, 107, 27) / POSITION_SCALE;
    return true;
}

void AisMessage4::fill(Vessel& v) const {
    placeTarget(v, lat, lon, positionAccuracy);
    // The code 1000 lies outside every range setShipType() knows, so the category has to be set by
    // hand on the next line. isBaseStation() tests the code, getTypeString() the category.
    v.setShipType(Vessel::BASESTATION_CODE);
    v.shipMainType = Vessel::BASESTATION;
    // A fixed station has known zeros here, not missing values, so its course reads "0°" instead
    // of dashes.
    v.speedOverGround = 0;
    v.courseOverGround = 0;
    v.trueHeading = 0;
}

// The 71 characters give 426 bits, and the destination ends at bit 422. Bits 38, 39 and 270 to 293
// are passed over.
bool AisMessage5::read(const AisDecodeHelper& helper, QStringView payload, int fillBits) {
    Bitarray bits(LENGTH * 6);
    if (!readHeader(*this, helper, bits, payload, LENGTH, fillBits,
                    [](std::uint32_t t) { return t == 5; }))
        return false;
    imoNumber = helper.get_unsigned(bits, 40, 30);
    // Texts use six bits per character: 42 bits hold 7 characters, the 120 of name and destination
    // 20 each.
    callsign = helper.get_string(bits, 70, 42);
    name = helper.get_string(bits, 112, 120);
    shipType = helper.get_unsigned(bits, 232, 8);
    dimensionToBow = helper.get_unsigned(bits, 240, 9);
    dimensionToStern = helper.get_unsigned(bits, 249, 9);
    dimensionToPort = helper.get_unsigned(bits, 258, 6);
    dimensionToStarboard = helper.get_unsigned(bits, 264, 6);
    // Sent in tenths, so the eight bits reach 25.5 at most.
    draught = helper.get_unsigned(bits, 294, 8) / 10.0;
    destination = helper.get_string(bits, 302, 120);
    return true;
}

// Touches neither position nor motion, so what the position reports wrote stays in place.
void AisMessage5::fill(Vessel& v) const {
    v.imoNumber = imoNumber;
    v.setCallsign(callsign);
    v.setName(name);
    v.setShipType(shipType);
    v.dimensionToBow = dimensionToBow;
    v.dimensionToStern = dimensionToStern;
    v.dimensionToPort = dimensionToPort;
    v.dimensionToStarboard = dimensionToStarboard;
    v.draught = draught;
    v.setDestination(destination);
}

bool AisMessage9::read(const AisDecodeHelper& helper, QStringView payload, int fillBits) {
    Bitarray bits(LENGTH * 6);
    if (!readHeader(*this, helper, bits, payload, LENGTH, fillBits,
                    [](std::uint32_t t) { return t == 9; }))
        return false;
    altitude = helper.get_unsigned(bits, 38, 12);
    // Not divided by ten, unlike the other position reports: a raw 120 means 120 knots.
    speedOverGround = helper.get_unsigned(bits, 50, 10);
    positionAccuracy = helper.get_unsigned(bits, 60, 1);
    lon = helper.get_signed(bits, 61, 28) / POSITION_SCALE;
    lat = helper.get_signed(bits, 89, 27) / POSITION_SCALE;
    courseRaw = helper.get_unsigned(bits, 116, 12);
    courseOverGround = courseRaw / 10.0;
    trueHeading = courseOverGround;
    radioStatus = helper.get_unsigned(bits, 148, 20);
    return true;
}

void AisMessage9::fill(SarAircraft& a) const {
    a.altitude = altitude;
    a.speedOverGround = speedOverGround >= 1023 ? Vessel::NaN : speedOverGround;
    placeTarget(a, lat, lon, positionAccuracy);
    a.courseOverGround = aisvalue::courseTenths(courseRaw);
    // Copies the target's course, not the message's, so it must follow the line above: a course
    // that became NaN then makes the heading NaN too.
    a.trueHeading = a.courseOverGround;
    a.radioStatus = radioStatus;
    // Set directly, as this report carries no ship type; getTypeString() goes by this category.
    a.shipMainType = Vessel::SHIP_SAR;
}

// From the speed on, the fields sit four bits earlier than in AisMessage123: speed at 46 instead
// of 50, heading at 124 instead of 128. Offsets can't be shared between the two.
bool AisMessage18::read(const AisDecodeHelper& helper, QStringView payload, int fillBits) {
    Bitarray bits(LENGTH * 6);
    if (!readHeader(*this, helper, bits, payload, LENGTH, fillBits,
                    [](std::uint32_t t) { return t == 18; }))
        return false;
    speedRaw = helper.get_unsigned(bits, 46, 10);
    speedOverGround = speedRaw / 10.0;
    positionAccuracy = helper.get_unsigned(bits, 56, 1);
    lon = helper.get_signed(bits, 57, 28) / POSITION_SCALE;
    lat = helper.get_signed(bits, 85, 27) / POSITION_SCALE;
    courseRaw = helper.get_unsigned(bits, 112, 12);
    courseOverGround = courseRaw / 10.0;
    trueHeading = helper.get_unsigned(bits, 124, 9);
    return true;
}

// Leaves navStatus and the rate of turn alone; on a new target they stay NaN.
void AisMessage18::fill(Vessel& v) const {
    v.speedOverGround = aisvalue::speedTenths(speedRaw);
    placeTarget(v, lat, lon, positionAccuracy);
    v.courseOverGround = aisvalue::courseTenths(courseRaw);
    v.trueHeading = aisvalue::heading(static_cast<std::uint32_t>(trueHeading));
    v.shipClass = QStringLiteral("B");
}

}  // namespace ulvar
