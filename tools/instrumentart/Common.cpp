/*
 * Builds the picture parts that several instruments share (dial body, face, bezel, needles, rim
 * markers, hubs, caption sets) and sets the order in which the instruments are built. Each part
 * function hands the Kit a sheet, a key, a box size, a pivot and a painting lambda, and returns
 * the picture it gets back. The key must therefore tell apart whatever changes the pixels, such as
 * colour, width or diameter. buildAll passes one Kit through the builders in turn, and they
 * collect their results in its set.
 */
#include "Parts.h"

#include <QPainterPath>
#include <QRadialGradient>

namespace ulvar::art {

PicturePtr dialBody(Kit& k, const QString& sheet) {
    return k.pic(sheet, QStringLiteral("dial_body"), DIAL, DIAL, C, C,
                 [](QPainter& p) { roundBody(p, QPointF(C, C), C); });
}

PicturePtr dialFace(Kit& k, const QString& sheet, const QString& key,
                    std::function<void(QPainter&)> extra) {
    // The lambda holds `extra` by value because the picture keeps it as its draw function after
    // this call has returned. An empty `extra` leaves the plain face.
    return k.pic(sheet, key, DIAL, DIAL, C, C, [extra](QPainter& p) {
        face(p, QPointF(C, C), C * 0.94);
        if (extra) extra(p);
    });
}

PicturePtr bezelRing(Kit& k, const QString& sheet) {
    return k.pic(sheet, QStringLiteral("bezel_ring"), DIAL, DIAL, C, C, [](QPainter& p) {
        bezel(p, QPointF(C, C), C);
        // Clear mode wipes whatever the ellipse covers to transparent, so the brush colour has no
        // effect. The hole has the same 0.94 C radius as the face; without it the ring would hide
        // the face beneath.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(C, C), C * 0.94, C * 0.94);
    });
}

namespace {

constexpr double NEEDLE_TIP = 224;
constexpr double NEEDLE_TAIL = 36;

}  // namespace

PicturePtr needleUp(Kit& k, const QString& sheet, const QColor& color, double width) {
    const int w = static_cast<int>(width + 10);
    // Tip, tail and 3 pixels of margin at each end give 224 + 36 + 6 = 266. The pivot at y = 227
    // then leaves the tip at y = 3 and the tail at y = 263.
    const int h = static_cast<int>(NEEDLE_TIP + NEEDLE_TAIL + 6);
    const QString key = QStringLiteral("needle_up_%1_%2").arg(color.name().mid(1)).arg(width);
    return k.pic(sheet, key, w, h, w / 2.0, NEEDLE_TIP + 3, [=](QPainter& p) {
        needle(p, QPointF(w / 2.0, NEEDLE_TIP + 3), NEEDLE_TIP, NEEDLE_TAIL, width, color);
    });
}

PicturePtr needleDown(Kit& k, const QString& sheet, const QColor& color, double width) {
    const int w = static_cast<int>(width + 10);
    const int h = static_cast<int>(NEEDLE_TIP + NEEDLE_TAIL + 6);
    const QString key = QStringLiteral("needle_down_%1_%2").arg(color.name().mid(1)).arg(width);
    // The pivot moves to y = 39, which puts the tip at y = 263 in a box of the same height.
    return k.pic(sheet, key, w, h, w / 2.0, NEEDLE_TAIL + 3, [=](QPainter& p) {
        needle(p, QPointF(w / 2.0, NEEDLE_TAIL + 3), NEEDLE_TIP, NEEDLE_TAIL, width, color, true);
    });
}

namespace {

constexpr int MARK_W = 28, MARK_H = 24;
constexpr double MARK_TIP = 226;  // radius of the marker's tip, inside the bezel

}  // namespace

// The pivot lies 24 + 226 = 250 pixels below the top of the box, so the box covers radii 226 to
// 250 above the dial centre, and turning it about the pivot slides it round the rim.
PicturePtr markerUp(Kit& k, const QString& sheet, const QColor& color) {
    return k.pic(sheet, QStringLiteral("marker_up_%1").arg(color.name().mid(1)), MARK_W, MARK_H,
                 MARK_W / 2.0, MARK_H + MARK_TIP,
                 [=](QPainter& p) { rimMarker(p, QRectF(0, 0, MARK_W, MARK_H), color, true); });
}

PicturePtr markerDown(Kit& k, const QString& sheet, const QColor& color) {
    return k.pic(sheet, QStringLiteral("marker_down_%1").arg(color.name().mid(1)), MARK_W, MARK_H,
                 MARK_W / 2.0, -MARK_TIP,
                 [=](QPainter& p) { rimMarker(p, QRectF(0, 0, MARK_W, MARK_H), color, false); });
}

void drawHub(QPainter& p, double r) {
    const QPointF c(r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawEllipse(c, r, r);
    QRadialGradient g(c, r, QPointF(r, r * 0.55));
    g.setColorAt(0, QColor(0x24, 0x2E, 0x39));
    g.setColorAt(1, QColor(0x0E, 0x13, 0x19));
    p.setBrush(g);
    p.drawEllipse(c, r - 3, r - 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x4A, 0x56, 0x63), 2.5));
    p.drawEllipse(c, r - 4.5, r - 4.5);
}

PicturePtr hub(Kit& k, const QString& sheet, double r) {
    const int d = static_cast<int>(2 * r);
    return k.pic(sheet, QStringLiteral("hub_%1").arg(d), d, d, r, r,
                 [r](QPainter& p) { drawHub(p, r); });
}

PicturePtr captions(Kit& k, const QString& sheet, const QString& key, int w, int h,
                    std::vector<Caption> list) {
    return k.pic(sheet, key, w, h, w / 2.0, h / 2.0, [=](QPainter& p) {
        for (const Caption& c : list)
            centredText(p, QPointF(w / 2.0 + c.dx, h / 2.0 + c.dy), c.text, boldFont(c.px),
                        c.color);
    });
}

void buildListButtons(Kit& k) {
    // The large state icons of the expandable rows, drawn at 3 pixels per point of
    // the 20-point icon of the UI atlas so they stay sharp up to that ratio.
    for (bool open : {false, true}) {
        QImage img(88, 88, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x12, 0x22, 0x30), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygonF line;
        const double w = 88, h = 88;
        // Open points down through (22, 33.4), (44, 56.3) and (66, 33.4); closed swaps x and y and
        // so points right.
        if (open)
            line << QPointF(w * 0.25, h * 0.38) << QPointF(w * 0.5, h * 0.64)
                 << QPointF(w * 0.75, h * 0.38);
        else
            line << QPointF(w * 0.38, h * 0.25) << QPointF(w * 0.64, h * 0.5)
                 << QPointF(w * 0.38, h * 0.75);
        p.drawPolyline(line);
        p.end();
        k.set().pictures[open ? QStringLiteral("openState_lg") : QStringLiteral("closeState_lg")] =
            img.convertToFormat(QImage::Format_ARGB32);
    }
}

// The builders append to one set, so the call order is also the order of the atlases: app_wind,
// true_wind and ground_wind come first, then compass and heading.
void buildAll(Kit& k) {
    buildWindDials(k);
    buildCompassDials(k);
    buildGauges(k);
    buildDepth(k);
    buildPerformance(k);
    buildTactical(k);
    buildWaypoint(k);
    buildPolar(k);
    buildDigital(k);
    buildListButtons(k);
}

}  // namespace ulvar::art
