/*
 * Draws the shared shapes of the instrument pictures with QPainter: text, dial bodies, scales, arc
 * bands, needles and rim markers. Directions are degrees clockwise from 12 o'clock; polar turns
 * them into points for drawScale, while arcBand converts them to Qt's own angles. The shape
 * functions put their pen, brush and transform changes between save and restore, but centredText
 * and boxText leave their font and pen set on the painter.
 */
#include "Paint.h"

#include "display/FontRegistry.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace ulvar::art {

namespace {

QFont sized(QFont f, double px) {
    // setPixelSize takes a whole number and refuses zero or less, so the size is rounded and kept
    // at 1 or more: 17.6 gives 18, 0.3 gives 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

}  // namespace

QFont boldFont(double px) {
    // The 12 is just a starting size; sized replaces it with px.
    return sized(FontRegistry::font(QStringLiteral("Amble"), true, 12), px);
}

QFont regularFont(double px) {
    return sized(FontRegistry::font(QStringLiteral("Amble"), false, 12), px);
}

void centredText(QPainter& p, QPointF at, const QString& text, const QFont& font,
                 const QColor& color) {
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text);
    const double cap = fm.capHeight();
    p.setFont(font);
    p.setPen(color);
    // drawText takes the baseline, so it goes half a capital's height below the point: with y 100
    // and a cap height of 20 the baseline is 110 and capitals fill 90 to 110.
    p.drawText(QPointF(at.x() - w / 2, at.y() + cap / 2), text);
}

void boxText(QPainter& p, const QRectF& box, int flags, const QString& text, const QFont& font,
             const QColor& color) {
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, flags, text);
}

QPointF polar(QPointF c, double radius, double degrees) {
    const double a = degrees * M_PI / 180.0;
    // The cosine is subtracted because y grows downwards: 0 degrees lands straight above the
    // centre, 90 degrees to its right.
    return {c.x() + radius * std::sin(a), c.y() - radius * std::cos(a)};
}

void bezel(QPainter& p, QPointF c, double r) {
    p.save();
    p.setPen(Qt::NoPen);
    QLinearGradient metal(c.x(), c.y() - r, c.x(), c.y() + r);
    metal.setColorAt(0, QColor(0x4A, 0x55, 0x61));
    metal.setColorAt(0.5, QColor(0x20, 0x27, 0x2F));
    metal.setColorAt(1, QColor(0x38, 0x42, 0x4D));
    p.setBrush(metal);
    p.drawEllipse(c, r, r);
    const double inner = r * 0.955;
    QLinearGradient lip(c.x(), c.y() - inner, c.x(), c.y() + inner);
    // Dark above and lighter below, the reverse of the metal's upper half, so the lip looks
    // sunken.
    lip.setColorAt(0, QColor(0x0C, 0x10, 0x14));
    lip.setColorAt(1, QColor(0x2A, 0x33, 0x3D));
    p.setBrush(lip);
    p.drawEllipse(c, inner, inner);
    p.restore();
}

void face(QPainter& p, QPointF c, double r) {
    p.save();
    p.setPen(Qt::NoPen);
    QRadialGradient g(c, r, QPointF(c.x(), c.y() - r * 0.35));
    g.setColorAt(0, ink::FACE_CENTRE);
    g.setColorAt(1, ink::FACE_EDGE);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.restore();
}

void roundBody(QPainter& p, QPointF c, double r) {
    bezel(p, c, r);
    // The face must stay smaller than the lip's 0.955 to leave it showing: at r 256 the lip ends
    // at 244.5 and the face at 240.6.
    face(p, c, r * 0.94);
}

void panel(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom) {
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(QColor(0x3A, 0x45, 0x52), 2));
    // Inset by half the 2 pixel pen, so the rim stays inside r.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    p.restore();
}

void drawScale(QPainter& p, const ScaleFace& s, double majorLength, double minorLength,
               double labelGap, double labelPx, const QColor& color) {
    const QPointF c(s.centreX, s.centreY);
    const QFont font = boldFont(labelPx);
    const QFontMetricsF fm(font);
    p.save();
    for (const Tick& t : s.ticks) {
        QColor col = color;
        // The number below uses this colour too, so it fades with its tick.
        col.setAlphaF(col.alphaF() * t.alpha);
        const double len = t.major ? majorLength : minorLength;
        const double w =
            t.major ? std::max(3.0, majorLength / 6.5) : std::max(1.6, minorLength / 6);
        p.setPen(QPen(col, w, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(polar(c, s.tickOuter, t.direction), polar(c, s.tickOuter - len, t.direction));
        if (t.label.isEmpty()) continue;
        // Upright numbers keep the same clearance from the ticks all round the dial.
        const double a = t.direction * M_PI / 180;
        // Roughly half the text's extent along the radius: half its height at 0 degrees, half its
        // width at 90.
        const double reach = std::fabs(std::sin(a)) * fm.horizontalAdvance(t.label) / 2 +
                             std::fabs(std::cos(a)) * fm.capHeight() / 2;
        // Measured from the major length even for a minor tick, so all numbers keep one clearance
        // line.
        const double r = s.tickOuter - majorLength - labelGap - reach;
        centredText(p, polar(c, r, t.direction), t.label, font, col);
    }
    p.restore();
}

void arcBand(QPainter& p, QPointF c, double rInner, double rOuter, double from, double to,
             const QColor& color) {
    // Qt measures angles counter-clockwise from 3 o'clock.
    const double startQt = 90 - from;
    // Negative because Qt counts the other way: 30 to 90 starts at Qt angle 60 and spans -60,
    // ending at 3 o'clock.
    const double span = -(to - from);
    QPainterPath path;
    path.arcMoveTo(QRectF(c.x() - rOuter, c.y() - rOuter, 2 * rOuter, 2 * rOuter), startQt);
    path.arcTo(QRectF(c.x() - rOuter, c.y() - rOuter, 2 * rOuter, 2 * rOuter), startQt, span);
    // Runs back along the inner radius; arcTo adds the straight edge at the far end and
    // closeSubpath the one at the start.
    path.arcTo(QRectF(c.x() - rInner, c.y() - rInner, 2 * rInner, 2 * rInner), startQt + span,
               -span);
    path.closeSubpath();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
    p.restore();
}

void needle(QPainter& p, QPointF hub, double length, double tail, double width, const QColor& color,
            bool pointingDown) {
    p.save();
    p.translate(hub);
    if (pointingDown) p.rotate(180);
    QPainterPath body;
    // From here the hub is the origin. The blade is widest from 35 % of its length: at length 200
    // it tapers from -70 to the tip at -200.
    body.moveTo(0, -length);
    body.lineTo(width * 0.5, -length * 0.35);
    body.lineTo(width * 0.5, tail - width * 0.5);
    body.quadTo(width * 0.5, tail, 0, tail);
    body.quadTo(-width * 0.5, tail, -width * 0.5, tail - width * 0.5);
    body.lineTo(-width * 0.5, -length * 0.35);
    body.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 0, 170), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    p.drawPath(body);
    // A light ridge down the blade catches the eye.
    QPainterPath ridge;
    ridge.moveTo(0, -length + 4);
    ridge.lineTo(width * 0.16, -length * 0.35);
    ridge.lineTo(width * 0.16, tail - width * 0.6);
    ridge.lineTo(0, tail - width * 0.6);
    ridge.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawPath(ridge);
    p.restore();
}

void rimMarker(QPainter& p, const QRectF& b, const QColor& fill, bool tipDown) {
    QPolygonF tri;
    if (tipDown)
        tri << QPointF(b.left() + 2, b.top() + 2) << QPointF(b.right() - 2, b.top() + 2)
            << QPointF(b.center().x(), b.bottom() - 2);
    else
        tri << QPointF(b.left() + 2, b.bottom() - 2) << QPointF(b.right() - 2, b.bottom() - 2)
            << QPointF(b.center().x(), b.top() + 2);
    p.save();
    p.setPen(QPen(QColor(0, 0, 0, 200), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPolygon(tri);
    p.restore();
}

}  // namespace ulvar::art
