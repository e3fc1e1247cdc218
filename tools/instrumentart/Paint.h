#pragma once

// The look shared by every instrument: palette, faces, bezels, scales, needles
// and type. Faces are near-black, scales white with amber accents, port red and
// starboard green, all sized for reading at arm's length and beyond in sunlight.

#include "ArtModel.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>

namespace ulvar::art {

namespace ink {
inline const QColor WHITE(0xF4, 0xF6, 0xF8);
inline const QColor GREY(0x9A, 0xA7, 0xB4);
inline const QColor DIM(0x5C, 0x68, 0x74);
inline const QColor AMBER(0xFF, 0xB0, 0x00);
inline const QColor AMBER_DEEP(0xE0, 0x7A, 0x00);
inline const QColor CYAN(0x3C, 0xC8, 0xF4);
inline const QColor PORT(0xEE, 0x3B, 0x3B);
inline const QColor STBD(0x25, 0xD0, 0x66);
inline const QColor MAGENTA(0xE8, 0x4F, 0xDC);
inline const QColor PALE_YELLOW(0xFF, 0xEE, 0xA3);
inline const QColor FACE_CENTRE(0x1A, 0x24, 0x2F);
inline const QColor FACE_EDGE(0x0A, 0x0F, 0x15);
inline const QColor PANEL(0x10, 0x17, 0x1F);
inline const QColor HEADER(0x17, 0x21, 0x2C);
inline const QColor LIGHT_FACE(0xE4, 0xE9, 0xED);
inline const QColor LIGHT_FACE_EDGE(0xC8, 0xD0, 0xD7);
inline const QColor INK_DARK(0x16, 0x1E, 0x27);
}  // namespace ink

inline quint32 rgb(const QColor& c) {
    return static_cast<quint32>(c.rgb() & 0xFFFFFF);
}

// Text faces drawn into the pictures (the app's B612 cuts).
QFont boldFont(double px);
QFont regularFont(double px);

// Centres text on a point (horizontally and on its cap height).
void centredText(QPainter& p, QPointF at, const QString& text, const QFont& font,
                 const QColor& color);
// Text in a box with Qt alignment flags.
void boxText(QPainter& p, const QRectF& box, int flags, const QString& text, const QFont& font,
             const QColor& color);

// A point at `radius` from the centre in a direction measured clockwise from 12 o'clock.
QPointF polar(QPointF centre, double radius, double degrees);

// The round instrument: a dark metal bezel and the face inside it.
void bezel(QPainter& p, QPointF c, double r);
void face(QPainter& p, QPointF c, double r);
// The bezel and face of a round instrument of the given outer radius.
void roundBody(QPainter& p, QPointF c, double r);
// A rounded rectangle panel with a thin light rim.
void panel(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom);

// The ticks and numbers of one scale; upright numbers `labelGap` inside the major ticks.
void drawScale(QPainter& p, const ScaleFace& s, double majorLength, double minorLength,
               double labelGap, double labelPx, const QColor& color = ink::WHITE);
// An arc band between two directions (clockwise from 12 o'clock).
void arcBand(QPainter& p, QPointF c, double rInner, double rOuter, double from, double to,
             const QColor& color);

// A tapered needle pointing up from the hub point (0, 0): tip at -length, tail at +tail.
void needle(QPainter& p, QPointF hub, double length, double tail, double width, const QColor& color,
            bool pointingDown = false);
// A triangular rim marker at the box's top (pointing down into the dial) or bottom.
void rimMarker(QPainter& p, const QRectF& box, const QColor& fill, bool tipDown);

}  // namespace ulvar::art
