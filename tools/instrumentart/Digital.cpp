// The five digital read-outs (512 x 256, two to one): a dark header strip with the
// value selector and the unit, the value below, minimum and maximum at the foot.
// A and C are daylight faces for black digits; B, D and E are dark faces.

#include "Parts.h"

#include <QLinearGradient>

namespace ulvar::art {

namespace {

// HEADER is the y where the dark strip ends and the value area begins.
constexpr double RW = 512, RH = 256, HEADER = 64;

// `light` picks the ink of the captions and degree signs, while the digits take their colours from
// value and minmax. A new dark variant therefore needs light digit colours set by hand. digitSheet
// names the sheet on which this variant's digits are requested.
struct Variant {
    QString atlas;
    bool light;
    QColor bodyTop, bodyBottom;
    quint32 value, minmax;
    QString digitSheet;
};

void readoutPanel(QPainter& p, const Variant& v) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x05, 0x08, 0x0B));
    p.drawRoundedRect(QRectF(0, 0, RW, RH), 18, 18);
    QLinearGradient head(0, 0, 0, HEADER);
    head.setColorAt(0, QColor(0x22, 0x2C, 0x38));
    head.setColorAt(1, QColor(0x15, 0x1D, 0x26));
    QLinearGradient body(0, HEADER, 0, RH);
    body.setColorAt(0, v.bodyTop);
    body.setColorAt(1, v.bodyBottom);
    p.setBrush(head);
    // The strip reaches down to y = 87, 23 pixels past HEADER, so that its lower rounded corners
    // disappear under the body painted next.
    p.drawRoundedRect(QRectF(3, 3, RW - 6, HEADER + 20), 15, 15);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3, HEADER, RW - 6, RH - HEADER - 3), 15, 15);
    // Squares off the upper corners of the body: 20 pixels of height cover the 15-pixel radius.
    // The gradient is tied to panel coordinates, not to the shape, so no seam shows.
    p.drawRect(QRectF(3, HEADER, RW - 6, 20));
    p.setBrush(v.light ? QColor(0, 0, 0, 40) : QColor(255, 255, 255, 18));
    p.drawRect(QRectF(3, HEADER, RW - 6, 2));
}

}  // namespace

void buildDigital(Kit& k) {
    const std::vector<Variant> variants = {
        {"digital_a", true, ink::LIGHT_FACE, ink::LIGHT_FACE_EDGE, 0x000000, 0x000000, BASIC},
        {"digital_b", false, QColor(0x10, 0x16, 0x1D), QColor(0x08, 0x0C, 0x10), 0xF4F6F8, 0xFFEEA3,
         DIGITAL},
        {"digital_c", true, QColor(0xF4, 0xE8, 0xC8), QColor(0xE2, 0xD0, 0xA4), 0x000000, 0x000000,
         BASIC},
        {"digital_d", false, QColor(0x1C, 0x16, 0x0C), QColor(0x0E, 0x0B, 0x06), 0xFFB000, 0xFFEEA3,
         BASIC},
        {"digital_e", false, QColor(0x0E, 0x24, 0x3A), QColor(0x08, 0x15, 0x24), 0xF4F6F8, 0xFFEEA3,
         DIGITAL},
    };
    DigitSpec value;
    value.size = 124;
    DigitSpec small;
    small.size = 36;
    const double vw = k.digitsWidth(value);
    // The value is right-aligned: whatever its width, it ends at x = 440, 2 pixels before the
    // degree signs at 442.
    const double vx = 440 - vw, vy = 60;
    const double sw = k.digitsWidth(small), minY = 203;
    const double minX = 74, maxX = 334;

    for (const Variant& v : variants) {
        // Captions and degree signs are keyed by style, not by atlas, so five read-outs need only
        // two sets. Anything that differs within a style must not be drawn in them; the panel is
        // keyed by atlas for that reason.
        const QString style = v.light ? QStringLiteral("light") : QStringLiteral("dark");
        const QColor glyph = v.light ? ink::INK_DARK : ink::WHITE;
        const QColor captionColor = v.light ? QColor(0x4A, 0x55, 0x62) : ink::GREY;
        std::vector<Node> d;
        d.push_back(Kit::image("instance2",
                               k.pic(DIGITAL, "panel_" + v.atlas, RW, RH, RW / 2, RH / 2,
                                     [v](QPainter& p) { readoutPanel(p, v); }),
                               RW / 2, RH / 2));
        d.push_back(Kit::image(
            "instance14",
            k.pic(DIGITAL, "captions_" + style, RW, RH - HEADER, 0, 0,
                  [=](QPainter& p) {
                      // This picture is placed at y = HEADER, so panel coordinates lose 64 here.
                      // The row is 203 + half the digit height - 64 + 2, and the captions centre
                      // on x = 48 and 308, 26 pixels left of their digits.
                      const double row = minY + k.digitsHeight(small) / 2 - HEADER + 2;
                      centredText(p, QPointF(minX - 26, row), "MIN", boldFont(17), captionColor);
                      centredText(p, QPointF(maxX - 26, row), "MAX", boldFont(17), captionColor);
                  }),
            0, HEADER));
        d.push_back(Kit::image("selector",
                               k.pic(DIGITAL, "selector", 330, 48, 0, 0,
                                     [](QPainter& p) {
                                         p.setPen(QPen(QColor(0x4A, 0x58, 0x68), 2));
                                         p.setBrush(QColor(0x2C, 0x38, 0x46));
                                         p.drawRoundedRect(QRectF(1, 1, 328, 46), 10, 10);
                                         QPolygonF tri;
                                         tri << QPointF(296, 19) << QPointF(316, 19)
                                             << QPointF(306, 31);
                                         p.setPen(Qt::NoPen);
                                         p.setBrush(ink::CYAN);
                                         p.drawPolygon(tri);
                                     }),
                               10, 8));
        d.push_back(Kit::text("label1", 24, 8, 260, 48, 30, 0xF4F6F8, "AWA"));
        // Works on a copy, so the colour of one variant does not carry over into the next pass of
        // the loop.
        DigitSpec val = value;
        val.color = v.value;
        d.push_back(k.digits("digi1", v.digitSheet, vx, vy, val));
        DigitSpec mm = small;
        mm.color = v.minmax;
        d.push_back(k.digits("digimin1", v.digitSheet, minX, minY, mm));
        d.push_back(k.digits("digimax1", v.digitSheet, maxX, minY, mm));
        // Builds a painter for the degree ring with an optional badge. The inner lambda copies the
        // tag and its colour, since the arguments are gone by the time the picture is drawn. An
        // empty tag leaves the ring alone.
        const auto degree = [glyph](const QString& tag, const QColor& tagColor) {
            return [=](QPainter& p) {
                p.setPen(QPen(glyph, 7));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QPointF(24, 18), 11, 11);
                if (!tag.isEmpty()) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(tagColor);
                    p.drawRoundedRect(QRectF(0, 46, 62, 28), 6, 6);
                    centredText(p, QPointF(31, 60), tag, boldFont(17), QColor(0xFF, 0xFF, 0xFF));
                }
            };
        };
        // The three signs have one size and one position, so showing one in place of another does
        // not move the ring. All of them start hidden, and so does no other picture of the
        // read-out.
        d.push_back(Kit::image("degree",
                               k.pic(DIGITAL, "degree_" + style, 64, 76, 0, 0, degree("", glyph)),
                               442, 92, false));
        d.push_back(Kit::image("degree_s",
                               k.pic(DIGITAL, "degree_stbd_" + style, 64, 76, 0, 0,
                                     degree("STBD", ink::STBD.darker(115))),
                               442, 92, false));
        d.push_back(Kit::image("degree_p",
                               k.pic(DIGITAL, "degree_port_" + style, 64, 76, 0, 0,
                                     degree("PORT", ink::PORT.darker(110))),
                               442, 92, false));
        d.push_back(Kit::text("unit", 346, 8, 154, 48, 28, 0xC9D2DB, ""));
        (void)sw;

        Atlas at;
        at.name = v.atlas;
        at.root.push_back(Kit::container("digital", 0, 0, RW, RH, std::move(d)));
        k.set().atlases.push_back(std::move(at));
    }
}

}  // namespace ulvar::art
