// The printed scales agree with the instruments' angle formulas: for every marked
// value the tick lies where the needle points for that value, in the scale's list
// and on the drawn picture.

#include "ArtFixture.h"

#include "instruments/InstrumentAtlas.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace ulvar::test {
namespace {

// Needle direction, degrees clockwise from 12 o'clock, for value v, as the
// instruments compute it. Gauge needles rest pointing down, so the zero mark of a
// scale with offset o lies at 180 + o.
std::optional<double> expectedDirection(const QString& id, double v) {
    const QString kind = id.section('.', 0, 0), unit = id.section('.', 1);
    if (kind == "speed" || kind == "perf1") {
        const double oneUnit = unit == "kmph" ? 10 : (unit == "mps" ? 30 : 15);
        return 180 + 30 + v * oneUnit;
    }
    if (kind == "temperature") {
        const double offset = unit == "F" ? 10 : 20, perDegree = unit == "F" ? 2.25 : 4.5;
        return 180 + 45 + (v + offset) * perDegree;
    }
    if (kind == "depth") {
        const double xx = unit == "feet" ? 13 : (unit == "fathom" ? 7.25 : 9);
        double a;
        if (unit == "fathom" && v < 0.5)
            a = 90 * v;
        else if (unit != "fathom" && v < 1)
            a = 45 * v;
        else
            a = -29.15 + std::cbrt(15.1 * v) * 270 / xx;
        return 180 + 22.5 + a;
    }
    if (kind == "wind") {
        // Frame 0 is the plain dial, frame 14 the zoom: 3a - 30 for 10..70 degrees
        // to starboard, 3a + 30 to port, 0 inside 10 and 180 beyond 70; the frames
        // between blend the two k / 14 of the way.
        const int k = unit.mid(QStringLiteral("frame").size()).toInt();
        const double m = std::fabs(v);
        double zoom = m < 10 ? 0 : (m > 70 ? 180 : 3 * m - 30);
        if (v < 0) zoom = -zoom;
        const double t = k / 14.0;
        return (1 - t) * v + t * zoom;
    }
    return std::nullopt;
}

double wrap(double d) {
    return std::fmod(std::fmod(d, 360) + 360, 360);
}
double angleBetween(double a, double b) {
    const double d = std::fabs(wrap(a) - wrap(b));
    return std::min(d, 360 - d);
}

TEST(InstrumentScales, EveryDialOfEveryUnitIsPrinted) {
    GeneratedArt& art = GeneratedArt::get();
    ASSERT_TRUE(art.ok);
    QStringList ids;
    for (const art::ScaleFace& s : art.set.scales) ids << s.id;
    for (const char* id : {"speed.kts", "speed.mph", "speed.kmph", "speed.mps", "perf1.kts",
                           "perf1.mph", "perf1.kmph", "perf1.mps", "temperature.C", "temperature.F",
                           "depth.m", "depth.feet", "depth.fathom"})
        EXPECT_TRUE(ids.contains(id)) << id;
    for (int k = 0; k < 15; ++k)
        EXPECT_TRUE(ids.contains(QStringLiteral("wind.frame%1").arg(k))) << k;
}

TEST(InstrumentScales, TicksLieWhereTheNeedlePointsForTheirValue) {
    GeneratedArt& art = GeneratedArt::get();
    ASSERT_TRUE(art.ok);
    for (const art::ScaleFace& s : art.set.scales) {
        ASSERT_FALSE(s.ticks.empty()) << s.id.toStdString();
        for (const art::Tick& t : s.ticks) {
            const auto want = expectedDirection(s.id, t.value);
            ASSERT_TRUE(want) << s.id.toStdString();
            EXPECT_LT(angleBetween(t.direction, *want), 0.01)
                << s.id.toStdString() << " value " << t.value;
            if (!t.label.isEmpty()) {
                // Wind angles print their size on both sides of the bow.
                const double shown = s.id.startsWith("wind.") ? std::fabs(t.value) : t.value;
                EXPECT_DOUBLE_EQ(t.label.toDouble(), shown) << s.id.toStdString();
            }
        }
    }
}

// Whole spans: each dial prints its first and last value where the needle's scale
// begins and ends (300, 270 and 315 degrees).
TEST(InstrumentScales, SpansMatchTheNeedleTravel) {
    GeneratedArt& art = GeneratedArt::get();
    struct Span {
        const char* id;
        double first, last, sweep;
    };
    for (const Span& sp :
         {Span{"speed.kts", 0, 20, 300}, Span{"speed.mph", 0, 20, 300},
          Span{"speed.kmph", 0, 30, 300}, Span{"speed.mps", 0, 10, 300},
          Span{"temperature.C", -20, 40, 270}, Span{"temperature.F", -10, 110, 270}}) {
        const art::ScaleFace* s = nullptr;
        for (const art::ScaleFace& f : art.set.scales)
            if (f.id == sp.id) s = &f;
        ASSERT_NE(s, nullptr) << sp.id;
        EXPECT_DOUBLE_EQ(s->ticks.front().value, sp.first) << sp.id;
        EXPECT_DOUBLE_EQ(s->ticks.back().value, sp.last) << sp.id;
        EXPECT_FALSE(s->ticks.front().label.isEmpty()) << sp.id;
        EXPECT_FALSE(s->ticks.back().label.isEmpty()) << sp.id;
        EXPECT_NEAR(s->ticks.back().direction - s->ticks.front().direction, sp.sweep, 1e-9)
            << sp.id;
    }
    // The depth curve's telling values, metres: 10 m at 130.6 and 50 m at 244.0 degrees.
    EXPECT_NEAR(*expectedDirection("depth.m", 10) - 202.5, 130.6, 0.05);
    EXPECT_NEAR(*expectedDirection("depth.feet", 50) - 202.5, 160.0, 0.05);
    EXPECT_NEAR(*expectedDirection("depth.fathom", 10) - 202.5, 169.2, 0.05);
}

// On the drawn picture, the brightest point near each major tick's direction, at the
// ticks' radius, is on that direction.
TEST(InstrumentScales, DrawnTicksSitOnTheirDirections) {
    GeneratedArt& art = GeneratedArt::get();
    ASSERT_TRUE(art.ok);
    for (const art::ScaleFace& s : art.set.scales) {
        const QImage& sheet = art.sheets.at(s.sheet);
        QRect at;
        for (const auto& p : art.set.sheets.at(s.sheet))
            if (p->key == s.key) at = p->at;
        ASSERT_FALSE(at.isNull()) << s.id.toStdString();
        const double r = s.tickOuter - 4;
        const auto brightness = [&](double deg) {
            const double a = deg * M_PI / 180;
            const int x = at.x() + static_cast<int>(std::lround(s.centreX + r * std::sin(a)));
            const int y = at.y() + static_cast<int>(std::lround(s.centreY - r * std::cos(a)));
            const QRgb c = sheet.pixel(x, y);
            return qAlpha(c) * (qRed(c) + qGreen(c) + qBlue(c));
        };
        for (const art::Tick& t : s.ticks) {
            if (!t.major || t.alpha < 1) continue;
            // Where the zoom blend folds ticks onto each other, no single one can be told.
            bool crowded = false;
            for (const art::Tick& o : s.ticks)
                if (&o != &t && angleBetween(o.direction, t.direction) < 2) crowded = true;
            if (crowded) continue;
            double best = t.direction, most = -1;
            for (double d = -1.5; d <= 1.5; d += 0.05)
                if (brightness(t.direction + d) > most)
                    most = brightness(t.direction + d), best = t.direction + d;
            EXPECT_GT(most, 0) << s.id.toStdString() << " value " << t.value;
            EXPECT_LT(angleBetween(best, t.direction), 0.6)
                << s.id.toStdString() << " value " << t.value;
        }
    }
}

// The faces the instruments show per unit are the pictures these scales were drawn on.
TEST(InstrumentScales, DialFacesInTheDescriptionsAreThePrintedScales) {
    GeneratedArt& art = GeneratedArt::get();
    struct Face {
        const char* atlas;
        const char* path;
        const char* scale;
    };
    for (const Face& f : {Face{"speed", "analog.szlap_kts", "speed.kts"},
                          Face{"vmg", "analog.szlap_kmph", "speed.kmph"},
                          Face{"perf1", "analog.szlap_mps", "perf1.mps"},
                          Face{"temperature", "analog.szlap_F", "temperature.F"},
                          Face{"depth", "analog.szlap_fathom", "depth.fathom"},
                          Face{"app_wind", "analog.anim.anim_14", "wind.frame14"},
                          Face{"true_wind", "analog.anim.anim_0", "wind.frame0"}}) {
        QFile file(shippedDir() + '/' + f.atlas + ".xml");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.atlas;
        const InstrumentAtlas a(QString::fromUtf8(file.readAll()), 1);
        const InstrumentTextureInfo* r = a.getTextureInfo(f.path);
        ASSERT_NE(r, nullptr) << f.path;
        const art::ScaleFace* s = nullptr;
        for (const art::ScaleFace& sf : art.set.scales)
            if (sf.id == f.scale) s = &sf;
        ASSERT_NE(s, nullptr);
        QRect at;
        for (const auto& p : art.set.sheets.at(s->sheet))
            if (p->key == s->key) at = p->at;
        EXPECT_EQ(QRectF(r->region.x, r->region.y, r->region.width, r->region.height).toRect(), at)
            << f.path;
        // Turned about the dial centre, which is where the needles turn.
        EXPECT_DOUBLE_EQ(r->pivot.x, s->centreX) << f.path;
        EXPECT_DOUBLE_EQ(r->pivot.y, s->centreY) << f.path;
        EXPECT_DOUBLE_EQ(r->origin.x, 256) << f.path;
        EXPECT_DOUBLE_EQ(r->origin.y, 256) << f.path;
    }
}

}  // namespace
}  // namespace ulvar::test
