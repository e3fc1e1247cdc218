// The polar plot drawn in auto mode with measured dots around the curve of
// the wind the boat sails in; written to the file named by ULVAR_POLAR_SCENE
// (when set) so that it can be looked at.

#include "PolarTestSupport.h"
#include "display/DisplayRuntime.h"
#include "display/Stage.h"
#include "gauges/Polar.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace ulvar;
using namespace ulvar::test;

namespace {

TEST(PolarScene, AutoModeShowsTheWindsDotsAroundItsCurve) {
    PolarRig p;
    p.open(SMALL_POLAR, QStringLiteral("Default polar"));
    // Measured points a little off the wind 10 curve, more often near it.
    const PolarTable& table = p.polar().polarTableFromFile();
    for (int angle = 36; angle <= 176; angle += 4) {
        const double polar = table.getValueForWSpeedAndDirection(10, angle)->cardinalHardCalculated;
        for (int k = -2; k <= 2; ++k) p.sample(10, polar + 0.3 * k, angle, 6 - 2 * std::abs(k));
    }
    PolarInstrumentServices services = p.services();
    auto polar = BaseInstrument::create<Polar>(p.rig.context, Polar::TYPE, services);
    DisplayRuntime rt(400, 350, 800, 700);
    rt.stage().addChild(polar);
    p.storeWind(10.2, 70);
    p.storeStw(5.9);
    polar->updateDatas(p.live);
    polar->switchMode();
    rt.renderFrame();
    const QImage img = rt.frameBuffer();
    if (const QByteArray out = qgetenv("ULVAR_POLAR_SCENE"); !out.isEmpty())
        img.save(QString::fromLocal8Bit(out));

    // A full dot (alpha 0.6 on the dark plot) of the wind's colour where dot 2 lies.
    const GhostPolarLayer& a = polar->layer(10)->autoLayer();
    ASSERT_GT(a.dots().size(), 2u);
    const Point at = a.dots()[2]->localToGlobal({1, 1});
    const QColor c = img.pixelColor(static_cast<int>(at.x * 2), static_cast<int>(at.y * 2));
    EXPECT_GT(c.green(), 120) << c.name().toStdString();
    EXPECT_LT(c.red(), 80) << c.name().toStdString();
}

}  // namespace
