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
    // The same direction as a compass bearing: degrees clockwise from north, in
    // [0, 360). A `c` of 0 (or less) is replaced by the great-circle distance;
    // 0 when the points coincide.
    static double getSailingAngle(const Coordinate& p1, const Coordinate& p2, double c);

    // The great-circle distance, the east-west distance and the angle from one
    // origin to many points, with the origin's own terms worked out once: the
    // same numbers as the three operations above, for a fraction of the work.
    // A point with the cosine and sine of its latitude worked out, for one
    // that is measured again and again.
    struct Point {
        explicit Point(const Coordinate& c);
        Point(const Coordinate& c, double cosLatitude, double sinLatitude)
            : at(c), cosLat(cosLatitude), sinLat(sinLatitude) {}
        Coordinate at;
        double cosLat;
        double sinLat;
    };
    class FromOrigin {
      public:
        explicit FromOrigin(const Coordinate& origin);
        struct Relation {
            double distance = 0;     // distanceBetweenTwoPointsInNMI(origin, p)
            double lonDistance = 0;  // distanceBetweenTwoLonInNMI(origin, p)
            double angle = 0;        // getAngle(origin, p, distance)
            // The distance split along the angle: distance x cos(angle) east
            // and distance x sin(angle) north, without further trigonometry.
            double east = 0;
            double north = 0;
        };
        Relation to(const Coordinate& p) const { return to(Point(p)); }
        Relation to(const Point& p) const;

      private:
        Coordinate origin_;
        double cosLat_;
        double sinLat_;
    };

    // Decimal degrees split into whole degrees (the floor, so -12.5 is -13 and
    // 30 minutes) and minutes rounded to three decimals, half up. Minutes that
    // round up to 60 carry into the degrees.
    struct DegreesMinutes {
        double degrees = 0;
        double minutes = 0;
        bool operator==(const DegreesMinutes&) const = default;
    };
    static DegreesMinutes latLonDecToDDMM(double dec);

    CoordinateSystemUtils() = delete;
};

// The class of an object and the names of its public fields are answered by the
// records themselves (BaseSailData::fields(), ownProperties(), fieldUnitKind())
// and by the unit kind tokens (Unit::kind(), Unit::isKindOf()); no reflection
// helper is needed beside them.

class GeneralUtils {
  public:
    // True only for exactly "true".
    static bool stringToBoolean(const QString& text);
    // Word-wraps `text` at blanks into lines of at most `maxChar` characters,
    // joined by "\n"; every word is followed by a blank.
    static QString breakTextAt(const QString& text, unsigned maxChar);

    // Capitalised words of an identifier: "waterDepthWithOffset" gives
    // "Water Depth With Offset", "max_range" gives "Max Range".
    static QString toCapitalizedWords(const QString& identifier);
    // The first letter in upper case and the rest in lower case: "hELLO" gives "Hello".
    static QString capitalize(const QString& word);
    // `value` rounded, half up, to the nearest multiple of base^power:
    // roundToPower(3.14159, -2) gives 3.14, roundToPower(1234, 2) gives 1200.
    // A base that is not finite and above 0 leaves the value as it is.
    static double roundToPower(double value, int power, double base = 10);
    // The short label of a unit word: "meter" "m", "knots" "kts", "celsius" "c",
    // "degree" the degree sign; "" for any other word.
    static QString shortUnitLabel(const QString& unitWord);
    // Widens the range [min, max] so that it holds `value`. A NaN bound is unset
    // and takes the value; a NaN value changes nothing.
    static void widenMinMax(double& min, double& max, double value);

    GeneralUtils() = delete;
};

}  // namespace ulvar
