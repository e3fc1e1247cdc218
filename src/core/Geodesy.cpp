#include "core/Geodesy.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ulvar {

namespace {

constexpr double DEG_TO_RAD = std::numbers::pi / 180.0;
constexpr double RAD_TO_DEG = 180.0 / std::numbers::pi;

// acos/asin of a ratio that rounding may push a hair outside [-1, 1].
double clampUnit(double x) {
    return std::clamp(x, -1.0, 1.0);
}

// Longitude difference in degrees wrapped into (-180, 180].
double wrapLongitude(double d) {
    if (!std::isfinite(d)) return d;
    d = std::fmod(d, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

}  // namespace

double Coordinate::latInRad() const {
    return lat * DEG_TO_RAD;
}
double Coordinate::lonInRad() const {
    return lon * DEG_TO_RAD;
}

double CoordinateSystemUtils::distanceBetweenTwoPointsInNMI(const Coordinate& p1,
                                                            const Coordinate& p2) {
    if (p1 == p2) return 0;
    const double phi1 = p1.latInRad();
    const double phi2 = p2.latInRad();
    const double dLambda = wrapLongitude(p1.lon - p2.lon) * DEG_TO_RAD;
    const double cosC =
        std::cos(phi1) * std::cos(phi2) * std::cos(dLambda) + std::sin(phi1) * std::sin(phi2);
    const double d = std::acos(clampUnit(cosC)) * EARTH_RADIUS_NM;
    return std::isnan(d) ? 0 : d;
}

double CoordinateSystemUtils::distanceBetweenTwoLonInNMI(const Coordinate& p1,
                                                         const Coordinate& p2) {
    // Same radius as the great-circle distance, so a point due east has
    // |dx| >= c and reads exactly east rather than a fraction off it.
    return wrapLongitude(p2.lon - p1.lon) * DEG_TO_RAD * EARTH_RADIUS_NM * std::cos(p1.latInRad());
}

double CoordinateSystemUtils::getAngle(const Coordinate& p1, const Coordinate& p2, double c) {
    if (!(c > 0)) return 0;
    const double dx = distanceBetweenTwoLonInNMI(p1, p2);
    if (p2.lat >= p1.lat) return std::acos(clampUnit(dx / c)) * RAD_TO_DEG;
    if (dx <= 0) return std::acos(clampUnit(std::fabs(dx) / c)) * RAD_TO_DEG + 180.0;
    const double a = std::asin(clampUnit(dx / c)) * RAD_TO_DEG + 270.0;
    return a >= 360.0 ? a - 360.0 : a;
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

}  // namespace ulvar
