#pragma once

#include <QString>

namespace ulvar {

// A point on the earth in decimal degrees; south and west are negative.
struct Coordinate {
    double lat = 0;
    double lon = 0;

    Coordinate() = default;
    Coordinate(double latitude, double longitude) : lat(latitude), lon(longitude) {}

    double latInRad() const;
    double lonInRad() const;
    bool operator==(const Coordinate&) const = default;
};

// Sphere geodesy between two points, in nautical miles and degrees.
class CoordinateSystemUtils {
  public:
    static constexpr double EARTH_RADIUS_NM = 3443.9;

    // Great-circle distance; never negative, exactly 0 for equal points.
    static double distanceBetweenTwoPointsInNMI(const Coordinate& p1, const Coordinate& p2);
    // Distance along p1's parallel, positive when p2 lies east of p1. The
    // longitude difference is taken the short way round, across the antimeridian.
    static double distanceBetweenTwoLonInNMI(const Coordinate& p1, const Coordinate& p2);
    // Direction from p1 to p2 in degrees counter-clockwise from east, in [0, 360);
    // `c` is distanceBetweenTwoPointsInNMI(p1, p2). 0 when the points coincide.
    static double getAngle(const Coordinate& p1, const Coordinate& p2, double c);

    CoordinateSystemUtils() = delete;
};

class GeneralUtils {
  public:
    // True only for exactly "true".
    static bool stringToBoolean(const QString& text);
    // Word-wraps `text` at blanks into lines of at most `maxChar` characters,
    // joined by "\n"; every word is followed by a blank.
    static QString breakTextAt(const QString& text, unsigned maxChar);

    GeneralUtils() = delete;
};

}  // namespace ulvar
