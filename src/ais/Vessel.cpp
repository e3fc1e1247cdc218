/*
 * Turns a target's numbers into short texts for a list and derives its category and colour from
 * the ship type. The getters work from the current fields on each call and show dashes where a
 * value is NaN. Status, type and destination are wrapped at the same width, while distances and
 * speeds pass through a unit object and formatNumber(). The category is shared state:
 * setShipType() writes it, but message decoders also set it directly, and getTypeString() and
 * getShipBitmap() follow it.
 */
#include "ais/Vessel.h"

#include "core/Geodesy.h"
#include "core/UnitKinds.h"

#include <QLocale>

#include <cmath>

namespace ulvar {

namespace {
constexpr unsigned WRAP_AT = 16;

const QString& dashes() {
    static const QString s = QStringLiteral("---");
    return s;
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double halfUp(double v) {
    return std::floor(v + 0.5);
}

// The status is a double, so NaN, fractions such as 9.5 and numbers above 15 have to end in
// dashes.
QString statusText(double status) {
    if (status != status) return dashes();
    const double s = status;
    if (s == 0) return QStringLiteral("under way using engine");
    if (s == 1) return QStringLiteral("at anchor");
    if (s == 2) return QStringLiteral("not under command");
    if (s == 3) return QStringLiteral("restricted maneuverability");
    if (s == 4) return QStringLiteral("constrained by her draught");
    if (s == 5) return QStringLiteral("moored");
    if (s == 6) return QStringLiteral("aground");
    if (s == 7) return QStringLiteral("engaged in fishing");
    if (s == 8) return QStringLiteral("under way sailing");
    if (s >= 9 && s <= 14 && s == std::floor(s)) return QStringLiteral("reserved for future use");
    if (s == 15) return QStringLiteral("not defined ");
    return dashes();
}

QString typeText(double t) {
    // Fractions and NaN are sorted out before the cast, which would otherwise cut 70.5 down to a
    // valid 70.
    if (t != t || t != std::floor(t)) return dashes();
    const int v = static_cast<int>(t);
    if (v >= 20 && v <= 29) return QStringLiteral("Wing in ground (WIG)");
    switch (v) {
        case 30:
            return QStringLiteral("fishing");
        case 31:
            return QStringLiteral("towing");
        case 32:
            return QStringLiteral("towing length exceeds 200m or breadth exceeds 25m");
        case 33:
            return QStringLiteral("dredging or underwater ops");
        case 34:
            return QStringLiteral("diving ops");
        case 35:
            return QStringLiteral("military ops");
        case 36:
            return QStringLiteral("sailing");
        case 37:
            return QStringLiteral("pleasure craft");
        case 38:
        case 39:
            return QStringLiteral("reserved");
        case 50:
            return QStringLiteral("pilot vessel");
        case 51:
            return QStringLiteral("search and rescue vessel");
        case 52:
            return QStringLiteral("tug");
        case 53:
            return QStringLiteral("port tender");
        case 54:
            return QStringLiteral("anti-polution equipment");
        case 55:
            return QStringLiteral("law enforcement");
        case 56:
        case 57:
            return QStringLiteral("spare - local vessel");
        case 58:
            return QStringLiteral("medical transport");
        case 59:
            return QStringLiteral("ship according to RR Resolution No. 18");
        case 99:
            return QStringLiteral("other type, No additional information");
        // Codes without a text of their own go on to the ranges below. 99 has one, which is why
        // the last range stops at 98.
        default:
            break;
    }
    if (v >= 40 && v <= 49) return QStringLiteral("High speed craft (HSC)");
    if (v >= 60 && v <= 69) return QStringLiteral("passenger");
    if (v >= 70 && v <= 79) return QStringLiteral("cargo");
    if (v >= 80 && v <= 89) return QStringLiteral("tanker");
    if (v >= 90 && v <= 98) return QStringLiteral("other type");
    return dashes();
}

QString degreesText(double v) {
    if (v != v) return dashes();
    return QString::number(halfUp(v), 'f', 0) + QStringLiteral("°");
}
}  // namespace

QString Vessel::destination() const {
    // Dashes mean that no destination was ever set; one that was set is shown even if it is blank.
    if (!destination_) return dashes();
    return GeneralUtils::breakTextAt(*destination_, WRAP_AT);
}

// Types outside these ranges, NaN included, leave category and colour as they are: a target that
// goes from 70 to 52 stays cargo. AisMessage4::fill() passes 1000 this way and sets the category
// itself.
void Vessel::setShipType(double type) {
    shipType_ = type;
    if (type >= 20 && type <= 29) {
        shipMainType = SHIP_UNKNOWN;
    } else if (type >= 60 && type <= 69) {
        shipMainType = SHIP_PASSENGER;
        vesselColor = PASSENGER_COLOR;
    } else if (type >= 70 && type <= 88) {
        shipMainType = SHIP_CARGO;
        vesselColor = CARGO_COLOR;
    } else if (type == 36) {
        shipMainType = SHIP_SAIL;
        vesselColor = SAIL_COLOR;
    }
}

QString Vessel::getStatusString() const {
    return GeneralUtils::breakTextAt(statusText(navStatus), WRAP_AT);
}

QString Vessel::getTypeString() const {
    QString text = typeText(shipType_);
    // The category beats the type code, because a SAR aircraft's report has no code and the base
    // station's 1000 has no text in typeText().
    if (shipMainType == SHIP_SAR) text = QStringLiteral("SAR Aircraft");
    if (shipMainType == BASESTATION) text = QStringLiteral("Base station");
    return GeneralUtils::breakTextAt(text, WRAP_AT);
}

QString Vessel::getBearingValue() const {
    return degreesText(bearing);
}

QString Vessel::getCOGValue() const {
    return degreesText(courseOverGround);
}

QString Vessel::getDistanceValue() const {
    if (distanceFromOwnShip != distanceFromOwnShip) return dashes();
    const Distance unit;
    return formatNumber(unit.convertNumber(distanceFromOwnShip)) + unit.getUnitShortString();
}

QString Vessel::getCPAValue() const {
    if (closesPointOfApproach != closesPointOfApproach) return dashes();
    const Distance unit;
    // Tighter than the other values: five characters at most, then a mantissa without decimals.
    // 12.345 has six and becomes "1*10^1".
    return formatNumber(unit.convertNumber(closesPointOfApproach), 5, 0) +
           unit.getUnitShortString();
}

QString Vessel::getSOGValue() const {
    if (speedOverGround != speedOverGround) return dashes();
    const Speed unit;
    return formatNumber(unit.convertNumber(speedOverGround)) + unit.getUnitShortString();
}

// The time is in minutes and split into minutes and seconds: 3.25 gives "03:15". Exactly zero
// still shows "00:00"; only a negative time has passed.
QString Vessel::getTCPAValue() const {
    const double t = timeToClosesPointOfApproach;
    if (t != t) return dashes();
    if (t < 0) return QStringLiteral("Passed");
    double minutes = std::floor(t);
    double seconds = halfUp((t - minutes) * 60.0);
    // 59.6 s rounds to a whole minute, not to ":60".
    if (seconds >= 60) {
        minutes += 1;
        seconds -= 60;
    }
    // Two is the least width, not a limit: 125.5 minutes give "125:30".
    return QStringLiteral("%1:%2")
        .arg(QString::number(minutes, 'f', 0), 2, QLatin1Char('0'))
        .arg(QString::number(seconds, 'f', 0), 2, QLatin1Char('0'));
}

// Gives the shortest exact text if it fits into digit characters, sign and decimal point counted,
// and otherwise a power of ten with exp decimals. With the defaults 123.45 stays as it is, while
// 1234.56 has seven characters and becomes "1.2*10^3".
QString Vessel::formatNumber(double value, int digit, int exp) {
    QString text;
    const double mag = std::fabs(value);
    if (value == 0 || (mag >= 1e-6 && mag < 1e21))
        text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    else
        text = QString::number(value, 'e', QLocale::FloatingPointShortest);
    // NaN and infinity have no exponent to split off, so they must leave here whatever their
    // length.
    if (text.size() <= digit || value != value || std::isinf(value)) return text;
    const QString e = QString::number(value, 'e', exp);
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    // Reading the exponent as a number drops its plus sign and leading zero: "+03" becomes 3.
    const int exponent = e.mid(at + 1).toInt();
    return e.left(at) + QStringLiteral("*10^") + QString::number(exponent);
}

bool Vessel::isUnderWay() const {
    if (isBaseStation()) return false;
    // Speed outranks the status: a target reported at anchor but making 0.8 knots is under way. An
    // unknown speed fails this test and leaves the decision to the status.
    if (speedOverGround > 0.5) return true;
    const double s = navStatus;
    if (s == 0 || s == 2 || s == 3 || s == 4 || s == 7 || s == 8) return true;
    if (s == 1 || s == 5 || s == 6) return false;
    // These codes say nothing about motion, so a lower speed limit decides; with NaN as speed the
    // answer is no.
    if (s >= 9 && s <= 15) return speedOverGround > 0.2;
    // Reached with an unknown status, which counts as under way.
    return true;
}

const QImage* Vessel::getShipBitmap() {
    // setShipType() assigns no colour for these two categories, so one left over from an earlier
    // type is reset here.
    if (shipMainType == SHIP_UNKNOWN || shipMainType == BASESTATION) vesselColor = UNKNOWN_COLOR;
    return nullptr;
}

}  // namespace ulvar
