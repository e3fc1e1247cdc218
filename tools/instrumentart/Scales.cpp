/*
 * Builds dial faces as lists of ticks, each with a value, a direction in degrees and, where it is
 * numbered, a text. Speed and temperature share one evenly spaced builder, depth and wind pass
 * their values through an angle formula of their own, and the compass rose uses the value itself
 * as direction. Each face starts from the same helper, which sets id, centre and tick radius, and
 * then gets its ticks appended. Directions are not wrapped, so the speed faces run from 210 to
 * 510.
 */
#include "Scales.h"

#include <cmath>
#include <set>

namespace ulvar::art::scales {

namespace {

QString label(double v) {
    return QString::number(v, 'g', 6);
}

ScaleFace base(const QString& id, double centre, double tickOuter) {
    ScaleFace s;
    s.id = id;
    s.centreX = s.centreY = centre;
    s.tickOuter = tickOuter;
    return s;
}

// Ticks every `minor` units from lo to hi, majors every `major`, numbers every `every`.
void linear(ScaleFace& s, double lo, double hi, double minor, double major, double every,
            double zeroDirection, double degreesPerUnit) {
    // Rounding the count and deriving each value from its index stops errors adding up along the
    // scale: 10 / 0.25 gives n = 40, so 41 ticks with the last at 10.
    const int n = static_cast<int>(std::lround((hi - lo) / minor));
    for (int i = 0; i <= n; ++i) {
        const double v = lo + i * minor;
        // Steps count from lo, not from zero: the Fahrenheit face starts at -10 and numbers every
        // 20, so it prints -10, 10, 30 and on to 110.
        const auto on = [&](double step) {
            const double q = (v - lo) / step;
            return std::fabs(q - std::round(q)) < 1e-9;
        };
        Tick t;
        t.value = v;
        t.direction = zeroDirection + (v - lo) * degreesPerUnit;
        t.major = on(major);
        if (on(every)) t.label = label(v);
        s.ticks.push_back(t);
    }
}

}  // namespace

ScaleFace speed(const QString& unit, double centre, double tickOuter) {
    ScaleFace s = base(QStringLiteral("speed.") + unit, centre, tickOuter);
    if (unit == QLatin1String("kmph"))
        linear(s, 0, 30, 1, 5, 5, 210, 10);
    else if (unit == QLatin1String("mps"))
        linear(s, 0, 10, 0.25, 1, 1, 210, 30);
    else
        linear(s, 0, 20, 0.5, 2, 2, 210, 15);
    return s;
}

ScaleFace temperature(const QString& unit, double centre, double tickOuter) {
    ScaleFace s = base(QStringLiteral("temperature.") + unit, centre, tickOuter);
    if (unit == QLatin1String("F"))
        linear(s, -10, 110, 5, 10, 20, 225, 2.25);
    else
        linear(s, -20, 40, 2, 10, 10, 225, 4.5);
    return s;
}

double depthAngle(const QString& unit, double v) {
    const bool fathom = unit == QLatin1String("fathom");
    const double xx = fathom ? 7.25 : (unit == QLatin1String("feet") ? 13 : 9);
    // Both straight stretches end at 45 degrees. The metre curve takes over there, as cbrt(15.1) x
    // 30 - 29.15 is about 45.0; the fathom curve starts slightly lower, at about 43.9.
    if (fathom && v < 0.5) return 90 * v;
    if (!fathom && v < 1) return 45 * v;
    return -29.15 + std::cbrt(15.1 * v) * 270 / xx;
}

ScaleFace depth(const QString& unit, double centre, double tickOuter) {
    ScaleFace s = base(QStringLiteral("depth.") + unit, centre, tickOuter);
    std::vector<double> labels, minors;
    if (unit == QLatin1String("feet")) {
        // Below 1 ft the needle runs a straight stretch up to 45 degrees and steps
        // back to 22.2 at 1 ft; only 0 and the curve from 1 ft on are printed.
        labels = {0, 1, 3, 5, 10, 20, 30, 50, 100, 200, 300};
        minors = {2, 4, 6, 7, 8, 9, 15, 25, 40, 60, 70, 80, 90, 150, 250};
    } else if (unit == QLatin1String("fathom")) {
        labels = {0, 0.5, 1, 2, 3, 5, 10, 20, 30, 50};
        minors = {0.25, 1.5, 2.5, 4, 6, 7, 8, 9, 15, 25, 40};
    } else {
        labels = {0, 1, 2, 3, 5, 10, 20, 30, 50, 100};
        minors = {0.5, 1.5, 2.5, 4, 6, 7, 8, 9, 15, 25, 40, 60, 70, 80, 90};
    }
    std::set<double> all(labels.begin(), labels.end());
    all.insert(minors.begin(), minors.end());
    for (double v : all) {
        const double a = depthAngle(unit, v);
        if (a < 0 || a > 315.05) continue;  // 100 m lies 0.02 degrees past the end
        Tick t;
        t.value = v;
        t.direction = 202.5 + a;
        // The exact comparison holds because v was copied from these same lists, not calculated.
        t.major = std::find(labels.begin(), labels.end(), v) != labels.end();
        if (t.major) t.label = label(v);
        s.ticks.push_back(t);
    }
    return s;
}

double windDirection(int k, double a) {
    const double t = k / 14.0;
    const double m = std::fabs(a);
    // The zoom maps 10 to 0 and 70 to 180 and clamps outside. On frame 7, 40 degrees zooms to 90
    // and blends to 65; -40 gives -65.
    const double zoomed = m < 10 ? 0 : (m > 70 ? 180 : 3 * m - 30);
    const double d = (1 - t) * m + t * zoomed;
    return a < 0 ? -d : d;
}

ScaleFace windFrame(int k, double centre, double tickOuter) {
    ScaleFace s = base(QStringLiteral("wind.frame%1").arg(k), centre, tickOuter);
    const double t = k / 14.0;
    for (int side : {1, -1}) {
        for (int m = 0; m <= 180; m += 5) {
            // The bow and stern ticks belong to both sides, so only the starboard pass adds them.
            if (side < 0 && (m == 0 || m == 180)) continue;
            const bool inZoom = m >= 10 && m <= 70;
            const bool plainMajor = m % 10 == 0;
            const bool plainLabel = m % 30 == 0 && m > 0 && m < 180;
            const bool zoomLabel = inZoom && m % 10 == 0;
            // Ticks outside the zoomed range fold onto its ends and fade out.
            const double alpha = inZoom ? 1 : 1 - t;
            // On frame 14 alpha is 0 outside the zoom, which leaves just the ticks from 10 to 70
            // on each side.
            if (alpha <= 0.001) continue;
            Tick tick;
            tick.value = side * m;
            tick.direction = windDirection(k, side * m);
            tick.major = plainMajor;
            tick.alpha = alpha;
            // 30 and 60 are numbered on each frame; the other numbers change over halfway, and
            // frame 7 satisfies both tests, so it starts with both sets.
            if (plainLabel && zoomLabel)
                tick.label = label(m);
            else if (plainLabel && 1 - t >= 0.5)
                tick.label = label(m);
            else if (zoomLabel && t >= 0.5)
                tick.label = label(m);
            s.ticks.push_back(tick);
        }
    }
    // Numbers that the blend crowds together, or onto the bow and stern where
    // both sides meet, are left out; their ticks stay.
    for (int side : {1, -1}) {
        // Each side's ticks come in rising angle, so comparing with the last kept number is
        // enough. On frame 7, 70 lands at 125 and stays, 90 at 135 is dropped, and 120 at 150
        // stays.
        double last = -100;
        for (Tick& tick : s.ticks) {
            if ((tick.value > 0) != (side > 0) || tick.label.isEmpty()) continue;
            const double d = std::fabs(tick.direction);
            if (d < 12 || d > 160 || d - last < 17)
                tick.label.clear();
            else
                last = d;
        }
    }
    return s;
}

ScaleFace compassRose(double centre, double tickOuter, bool letters) {
    ScaleFace s = base(QStringLiteral("compass"), centre, tickOuter);
    static const char* CARD[] = {"N", "E", "S", "W"};
    for (int d = 0; d < 360; d += 5) {
        Tick t;
        t.value = d;
        t.direction = d;
        t.major = d % 10 == 0;
        if (d % 30 == 0)
            t.label = letters && d % 90 == 0 ? QString::fromLatin1(CARD[d / 90]) : label(d);
        s.ticks.push_back(t);
    }
    return s;
}

}  // namespace ulvar::art::scales
