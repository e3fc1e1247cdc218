#pragma once

// Pieces shared by several instruments, and the builders of each atlas family.

#include "Kit.h"
#include "Paint.h"

namespace ulvar::art {

// Sheet names (the pictures the instruments ask for).
inline const QString BASIC = QStringLiteral("basic_common");
inline const QString COMPASS = QStringLiteral("compass_common");
inline const QString DEPTH = QStringLiteral("depth");
inline const QString DIGITAL = QStringLiteral("digital_common");
inline const QString GROUND = QStringLiteral("ground_wind");
inline const QString PERF = QStringLiteral("perf_common");
inline const QString POLAR = QStringLiteral("polar");
inline const QString SPEED = QStringLiteral("speed_common");
inline const QString TACTICAL = QStringLiteral("durodovuv");
inline const QString TEMPERATURE = QStringLiteral("temperature");
inline const QString WAYPOINT = QStringLiteral("waypoint_common");
inline const QString WIND = QStringLiteral("wind_common");

// The round dials are 512 x 512 pixels, centre (256, 256).
constexpr double DIAL = 512;
constexpr double C = 256;
constexpr double SCALE_OUTER = 228;  // where the scale ticks start
constexpr double LABEL_R = 180;      // numbers of the scales
constexpr double HUB_R = 100;        // the hub of the two-needle gauges

// The bezel and face of a round 512 dial, drawn on `sheet`.
PicturePtr dialBody(Kit& k, const QString& sheet);
// The face without the bezel, and the bezel ring alone (laid over a face).
PicturePtr dialFace(Kit& k, const QString& sheet, const QString& key,
                    std::function<void(QPainter&)> extra = {});
PicturePtr bezelRing(Kit& k, const QString& sheet);
// Needles about the dial centre: `up` ones point at 12 o'clock at rest, the
// others at 6 o'clock.
PicturePtr needleUp(Kit& k, const QString& sheet, const QColor& color, double width = 20);
PicturePtr needleDown(Kit& k, const QString& sheet, const QColor& color, double width = 20);
// Rim markers that turn about the dial centre; at rest at the top (`up`) or bottom.
PicturePtr markerUp(Kit& k, const QString& sheet, const QColor& color);
PicturePtr markerDown(Kit& k, const QString& sheet, const QColor& color);
// A round hub of radius r, pivot at its centre.
void drawHub(QPainter& p, double r);
PicturePtr hub(Kit& k, const QString& sheet, double r);
// A transparent overlay of the hub's size with captions at (x, y) offsets from the centre.
struct Caption {
    QString text;
    double dx, dy, px;
    QColor color;
};
PicturePtr captions(Kit& k, const QString& sheet, const QString& key, int w, int h,
                    std::vector<Caption> list);

// The families; each adds its atlases to the kit's set.
void buildWindDials(Kit& k);
void buildCompassDials(Kit& k);
void buildGauges(Kit& k);
void buildDepth(Kit& k);
void buildPerformance(Kit& k);
void buildTactical(Kit& k);
void buildWaypoint(Kit& k);
void buildPolar(Kit& k);
void buildDigital(Kit& k);
void buildListButtons(Kit& k);

// Every atlas, sheet and loose picture the app ships.
void buildAll(Kit& k);

}  // namespace ulvar::art
