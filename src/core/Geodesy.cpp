#include "core/Geodesy.h"

#include "core/Unit.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ulvar {

namespace {

// Degrees times pi, then divided by 180, in that order (and the reverse for
// radians): 3 degrees give 0.05235987755982988, one unit in the last place
// nearer the true value than 3 * (pi / 180).
double degToRad(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
double radToDeg(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// acos/asin of a ratio that rounding may push a hair outside [-1, 1].
double clampUnit(double x) {
    return std::clamp(x, -1.0, 1.0);
}

// Longitude difference in degrees wrapped into (-180, 180].
double wrapLongitude(double d) {
    if (d > -180.0 && d <= 180.0) return d;  // as it is, and no fmod
    if (!std::isfinite(d)) return d;
    d = std::fmod(d, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

}  // namespace

double Coordinate::latInRad() const {
    return degToRad(lat);
}
double Coordinate::lonInRad() const {
    return degToRad(lon);
}

namespace {

// The three measures with the origin's cosine and sine of latitude given, so
// that the one-off operations and FromOrigin compute the very same numbers.
double distanceFrom(const Coordinate& p1, double cosPhi1, double sinPhi1,
                    const CoordinateSystemUtils::Point& p2) {
    if (p1 == p2.at) return 0;
    const double dLambda = degToRad(wrapLongitude(p1.lon - p2.at.lon));
    const double cosC = cosPhi1 * p2.cosLat * std::cos(dLambda) + sinPhi1 * p2.sinLat;
    const double d = std::acos(clampUnit(cosC)) * CoordinateSystemUtils::EARTH_RADIUS_NM;
    return std::isnan(d) ? 0 : d;
}

double lonDistanceFrom(const Coordinate& p1, double cosPhi1, const Coordinate& p2) {
    // Same radius as the great-circle distance, so a point due east has
    // |dx| >= c and reads exactly east rather than a fraction off it.
    return degToRad(wrapLongitude(p2.lon - p1.lon)) * CoordinateSystemUtils::EARTH_RADIUS_NM *
           cosPhi1;
}

double angleFrom(const Coordinate& p1, const Coordinate& p2, double c, double dx) {
    if (!(c > 0)) return 0;
    if (p2.lat >= p1.lat) return radToDeg(std::acos(clampUnit(dx / c)));
    if (dx <= 0) return radToDeg(std::acos(clampUnit(std::fabs(dx) / c))) + 180.0;
    const double a = radToDeg(std::asin(clampUnit(dx / c))) + 270.0;
    return a >= 360.0 ? a - 360.0 : a;
}

// The cosine of that angle is the clamped ratio itself in every quadrant, and
// its sine the rest of the unit circle, positive to the north.
void splitAlongAngle(const Coordinate& p1, const Coordinate& p2, double c, double dx, double& east,
                     double& north) {
    if (!(c > 0)) {
        east = north = 0;
        return;
    }
    const double cosA = clampUnit(dx / c);
    const double sinA = std::sqrt(std::max(0.0, 1.0 - cosA * cosA));
    east = c * cosA;
    north = p2.lat >= p1.lat ? c * sinA : -c * sinA;
}

}  // namespace

double CoordinateSystemUtils::distanceBetweenTwoPointsInNMI(const Coordinate& p1,
                                                            const Coordinate& p2) {
    if (p1 == p2) return 0;
    const double phi1 = p1.latInRad();
    return distanceFrom(p1, std::cos(phi1), std::sin(phi1), Point(p2));
}

CoordinateSystemUtils::Point::Point(const Coordinate& c)
    : at(c), cosLat(std::cos(c.latInRad())), sinLat(std::sin(c.latInRad())) {}

double CoordinateSystemUtils::distanceBetweenTwoLonInNMI(const Coordinate& p1,
                                                         const Coordinate& p2) {
    return lonDistanceFrom(p1, std::cos(p1.latInRad()), p2);
}

double CoordinateSystemUtils::getAngle(const Coordinate& p1, const Coordinate& p2, double c) {
    if (!(c > 0)) return 0;
    return angleFrom(p1, p2, c, distanceBetweenTwoLonInNMI(p1, p2));
}

CoordinateSystemUtils::FromOrigin::FromOrigin(const Coordinate& origin)
    : origin_(origin), cosLat_(std::cos(origin.latInRad())), sinLat_(std::sin(origin.latInRad())) {}

CoordinateSystemUtils::FromOrigin::Relation CoordinateSystemUtils::FromOrigin::to(
    const Point& p) const {
    Relation r;
    r.distance = distanceFrom(origin_, cosLat_, sinLat_, p);
    r.lonDistance = lonDistanceFrom(origin_, cosLat_, p.at);
    r.angle = angleFrom(origin_, p.at, r.distance, r.lonDistance);
    splitAlongAngle(origin_, p.at, r.distance, r.lonDistance, r.east, r.north);
    return r;
}

double CoordinateSystemUtils::getSailingAngle(const Coordinate& p1, const Coordinate& p2,
                                              double c) {
    if (!(c > 0)) c = distanceBetweenTwoPointsInNMI(p1, p2);
    if (!(c > 0)) return 0;
    // 450 minus the angle from east lies in (90, 450]; a compass bearing is
    // reduced into [0, 360), so due north reads 0, not 360.
    const double bearing = std::fmod(450.0 - getAngle(p1, p2, c), 360.0);
    return bearing >= 360.0 ? 0.0 : bearing;
}

CoordinateSystemUtils::DegreesMinutes CoordinateSystemUtils::latLonDecToDDMM(double dec) {
    DegreesMinutes out;
    out.degrees = std::floor(dec);
    out.minutes = roundHalfUp((dec - out.degrees) * 60.0 * 1000.0) / 1000.0;
    // 12.9999999 must read 13 degrees 0 minutes, never 12 degrees 60 minutes.
    if (out.minutes >= 60.0) {
        out.degrees += 1;
        out.minutes -= 60.0;
    }
    return out;
}

bool GeneralUtils::stringToBoolean(const QString& text) {
    return text == u"true";
}

QString GeneralUtils::breakTextAt(const QString& text, unsigned maxChar) {
    const QStringList words = text.split(u' ');
    QString result;
    qsizetype count = 0;
    for (const QString& word : words) {
        if (count + word.size() <= static_cast<qsizetype>(maxChar)) {
            result += word;
            result += u' ';
            count += word.size() + 1;
        } else {
            result += u'\n';
            result += word;
            result += u' ';
            count = word.size() + 1;
        }
    }
    return result;
}

QString GeneralUtils::toCapitalizedWords(const QString& identifier) {
    QStringList words;
    QString word;
    auto flush = [&] {
        if (!word.isEmpty()) words << capitalize(word.left(1)) + word.mid(1);
        word.clear();
    };
    for (qsizetype i = 0; i < identifier.size(); ++i) {
        const QChar ch = identifier[i];
        if (ch == u'_' || ch == u'-' || ch.isSpace()) {
            flush();
            continue;
        }
        if (ch.isUpper() && !word.isEmpty()) {
            const QChar before = word.back();
            const bool nextIsLower = i + 1 < identifier.size() && identifier[i + 1].isLower();
            // "waterDepth" breaks before the D; "NMEAData" breaks before the D too.
            if (before.isLower() || before.isDigit() || (before.isUpper() && nextIsLower)) flush();
        }
        word += ch;
    }
    flush();
    return words.join(u' ');
}

QString GeneralUtils::capitalize(const QString& word) {
    if (word.isEmpty()) return word;
    return word.left(1).toUpper() + word.mid(1).toLower();
}

double GeneralUtils::roundToPower(double value, int power, double base) {
    if (!std::isfinite(base) || !(base > 0)) return value;
    // A negative power scales by the whole number base^-power, which is exact,
    // rather than dividing by the fraction base^power, which is not.
    if (power < 0) {
        const double scale = std::pow(base, -power);
        return roundHalfUp(value * scale) / scale;
    }
    const double unit = std::pow(base, power);
    return roundHalfUp(value / unit) * unit;
}

QString GeneralUtils::shortUnitLabel(const QString& unitWord) {
    if (unitWord == u"meter") return QStringLiteral("m");
    if (unitWord == u"knots") return QStringLiteral("kts");
    if (unitWord == u"celsius") return QStringLiteral("c");
    if (unitWord == u"degree") return QStringLiteral("\u00B0");
    return {};
}

void GeneralUtils::widenMinMax(double& min, double& max, double value) {
    if (std::isnan(value)) return;
    if (std::isnan(min) || value < min) min = value;
    if (std::isnan(max) || value > max) max = value;
}

}  // namespace ulvar
