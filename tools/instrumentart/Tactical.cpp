// The tactical compass: a 1024 x 1024 heading-up instrument with the turning card,
// laylines, true wind, COG, current, waypoint, apparent wind sectors and rudder.

#include "Parts.h"
#include "Scales.h"

#include <QPainterPath>

namespace ulvar::art {

namespace {

// Canvas side and centre in pixels. Parts that belong to the dial are placed at (TC, TC) or
// measured from it.
constexpr double T = 1024, TC = 512;
// Outer and inner radius of the wind sectors, a band 168 pixels wide.
constexpr double SECTOR_OUT = 468, SECTOR_IN = 300;
// Side of the square card picture; centred on the canvas it leaves 40 pixels on each side.
constexpr double CARD = 944;
// Middle line of the rudder scale; the bar, the caption and the readout take their height from it,
// so they move together.
constexpr double RUDDER_Y = 778;
constexpr double RUDDER_W = 400;

// The box is 170 wide, so a right-hand caption at T - 192 ends 22 pixels from the edge, the same
// margin as the left one at x = 22.
void corner(QPainter& p, double x, double y, const QString& text, const QColor& color) {
    boxText(p, QRectF(x, y, 170, 26), Qt::AlignLeft | Qt::AlignVCenter, text, boldFont(20), color);
}

// The radius is cut by 2 because half of the 3-pixel pen lies outside the ellipse; the ring then
// ends at r - 0.5, inside a picture of side 2r.
void roundButton(QPainter& p, double r, const QColor& ring) {
    p.setPen(QPen(ring, 3));
    QRadialGradient g(QPointF(r, r * 0.7), r);
    g.setColorAt(0, QColor(0x2A, 0x35, 0x41));
    g.setColorAt(1, QColor(0x12, 0x18, 0x1F));
    p.setBrush(g);
    p.drawEllipse(QPointF(r, r), r - 2, r - 2);
}

// Makes a square picture with its origin in the middle, so a button is placed by its centre. Minus
// and plus are drawn as strokes, any other glyph as text, and an empty glyph leaves a blank face.
// The painter captures r and glyph by value and so does not depend on this call's locals.
PicturePtr button(Kit& k, const QString& key, double r, const QString& glyph) {
    const int d = static_cast<int>(2 * r);
    return k.pic(TACTICAL, key, d, d, r, r, [r, glyph](QPainter& p) {
        roundButton(p, r, QColor(0x5A, 0x67, 0x75));
        if (glyph == QLatin1String("-") || glyph == QLatin1String("+")) {
            p.setPen(QPen(ink::WHITE, r * 0.16, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(r * 0.55, r), QPointF(r * 1.45, r));
            // The plus is the minus stroke already drawn with an upright of the same length across
            // it.
            if (glyph == QLatin1String("+")) p.drawLine(QPointF(r, r * 0.55), QPointF(r, r * 1.45));
        } else if (!glyph.isEmpty()) {
            centredText(p, QPointF(r, r), glyph, boldFont(r * 1.1), ink::WHITE);
        }
    });
}

// Each half is cut to its own side of the dial, 468 x 936, with the origin halfway up the straight
// edge: x = 0 for starboard, x = 468 for port. Both origins are the dial's centre, so the two
// halves meet there without overlapping.
PicturePtr halfSector(Kit& k, bool starboard) {
    const int w = static_cast<int>(SECTOR_OUT), h = static_cast<int>(2 * SECTOR_OUT);
    const double cx = starboard ? 0 : SECTOR_OUT;
    return k.pic(TACTICAL, starboard ? "sector_green" : "sector_red", w, h, cx, SECTOR_OUT,
                 [starboard, cx](QPainter& p) {
                     QColor c = starboard ? ink::STBD : ink::PORT;
                     c.setAlpha(120);
                     // Angles run clockwise from the top, so 0 to 180 fills the right half and 180
                     // to 360 the left.
                     arcBand(p, QPointF(cx, SECTOR_OUT), SECTOR_IN, SECTOR_OUT, starboard ? 0 : 180,
                             starboard ? 180 : 360, c);
                 });
}

// A strip pointing straight up with its origin at the bottom middle, which is the dial's centre
// once placed. The line covers the radii from 466 down to 90.
PicturePtr layline(Kit& k, bool port) {
    return k.pic(TACTICAL, port ? "layline_port" : "layline_stbd", 20, 470, 10, 470,
                 [port](QPainter& p) {
                     QPen pen(port ? ink::PORT : ink::STBD, 7, Qt::CustomDashLine, Qt::FlatCap);
                     // Qt counts dash lengths in pen widths, so these are dashes of 21 pixels with
                     // gaps of about 11. The flat cap keeps them that long.
                     pen.setDashPattern({3.0, 1.6});
                     p.setPen(pen);
                     p.drawLine(QPointF(10, 4), QPointF(10, 380));
                 });
}

}  // namespace

// Collects the parts in root from back to front: the body first, the help panel last, so moving an
// entry changes what covers what. The pictures are drawn upright at their neutral places; no
// angles are set here. The finished list goes into a single atlas appended to the set, and a
// second call on the same set would append another.
void buildTactical(Kit& k) {
    std::vector<Node> root;
    Node disc =
        Kit::image("instance2",
                   k.pic(TACTICAL, "tactical_body", T, T, TC, TC,
                         [](QPainter& p) {
                             // The body fills the circle of radius 512. The captions fit in the
                             // corners outside it: the nearest point of the left box, (192, 40),
                             // is about 570 from the centre.
                             roundBody(p, QPointF(TC, TC), TC);
                             corner(p, 22, 14, QStringLiteral("PORT LAYLINE"), ink::PORT);
                             corner(p, T - 192, 14, QStringLiteral("STBD LAYLINE"), ink::STBD);
                         }),
                   TC, TC);
    root.push_back(disc);
    root.push_back(Kit::image("zold", halfSector(k, true), TC, TC));
    root.push_back(Kit::image("piros", halfSector(k, false), TC, TC));
    root.push_back(Kit::image("compass",
                              k.pic(TACTICAL, "tactical_card", CARD, CARD, CARD / 2, CARD / 2,
                                    [](QPainter& p) {
                                        // The rose is centred on its own picture, not on the
                                        // canvas, with tick ends at 466 inside the card's radius
                                        // of 472. Ticks, numbers and letters are one picture and
                                        // turn together.
                                        ScaleFace rose = scales::compassRose(CARD / 2, 466, true);
                                        drawScale(p, rose, 34, 18, 14, 46);
                                    }),
                              TC, TC));
    // The group has its origin and its position both at the centre, so its children keep using
    // canvas coordinates. The port line comes first, and both start out pointing straight up.
    root.push_back(Kit::container("LLN", TC, TC, T, T,
                                  {Kit::image("LLN1", layline(k, true), TC, TC),
                                   Kit::image("LLN2", layline(k, false), TC, TC)},
                                  TC, TC));
    // The origin lies 426 pixels below the picture's bottom edge. Placed at the centre, the marker
    // therefore sits near the rim with its tip pointing inwards at radius 428, and a turn carries
    // it round the dial.
    root.push_back(Kit::image("twind",
                              k.pic(TACTICAL, "true_wind_marker", 60, 62, 30, 62 + 426,
                                    [](QPainter& p) {
                                        QPolygonF tri;
                                        tri << QPointF(3, 3) << QPointF(57, 3) << QPointF(30, 60);
                                        p.setPen(QPen(QColor(0, 0, 0, 200), 3, Qt::SolidLine,
                                                      Qt::RoundCap, Qt::RoundJoin));
                                        p.setBrush(ink::CYAN);
                                        p.drawPolygon(tri);
                                        centredText(p, QPointF(30, 22), QStringLiteral("T"),
                                                    boldFont(26), QColor(0x0A, 0x20, 0x30));
                                    }),
                              TC, TC));
    // The waypoint pointer with its name, turned as one piece.
    {
        Node wpt = Kit::container("WPT", TC, TC, T, T, {}, TC, TC);
        // The origin is at the top middle, so the picture starts at radius 372. The ring's centre
        // is then at 350 and the dashes run inwards from 328 to 104.
        wpt.children.push_back(Kit::image("pointer",
                                          k.pic(TACTICAL, "waypoint_pointer", 44, 270, 22, 0,
                                                [](QPainter& p) {
                                                    QPen pen(ink::MAGENTA, 5, Qt::DashLine,
                                                             Qt::FlatCap);
                                                    p.setPen(pen);
                                                    p.drawLine(QPointF(22, 44), QPointF(22, 268));
                                                    p.setPen(QPen(ink::MAGENTA, 5));
                                                    p.setBrush(QColor(0x2A, 0x10, 0x28));
                                                    p.drawEllipse(QPointF(22, 22), 18, 18);
                                                    p.setBrush(ink::MAGENTA);
                                                    p.setPen(Qt::NoPen);
                                                    p.drawEllipse(QPointF(22, 22), 7, 7);
                                                }),
                                          TC, TC - 372));
        // Starts empty. The box is 220 wide and centred on the pointer's line, just inside the
        // ring; as a child of the group it turns with the pointer.
        wpt.children.push_back(
            Kit::text("waypointname", TC - 110, TC - 320, 220, 30, 24, rgb(ink::MAGENTA), ""));
        root.push_back(std::move(wpt));
    }
    // Pointer and label share one group, so they turn as one. The tip is at radius 330 and the
    // label's middle at 262, on top of the shaft.
    root.push_back(Kit::container(
        "cog", TC, TC, T, T,
        {Kit::image("instance14",
                    k.pic(TACTICAL, "cog_pointer", 36, 240, 18, 0,
                          [](QPainter& p) {
                              p.setPen(QPen(ink::WHITE, 6, Qt::SolidLine, Qt::FlatCap));
                              // The shaft starts at y = 20, where the head is already wider than
                              // the line; starting at 0 would let the flat end stick out beside
                              // the tip. The head is painted afterwards and hides the joint.
                              p.drawLine(QPointF(18, 20), QPointF(18, 238));
                              QPolygonF head;
                              head << QPointF(18, 0) << QPointF(34, 30) << QPointF(2, 30);
                              p.setPen(QPen(QColor(0, 0, 0, 180), 2));
                              p.setBrush(ink::WHITE);
                              p.drawPolygon(head);
                          }),
                    TC, TC - 330),
         Kit::image("cog2",
                    k.pic(TACTICAL, "cog_label", 76, 36, 38, 18,
                          [](QPainter& p) {
                              p.setPen(Qt::NoPen);
                              p.setBrush(QColor(0xF4, 0xF6, 0xF8));
                              p.drawRoundedRect(QRectF(1, 1, 74, 34), 8, 8);
                              centredText(p, QPointF(38, 18), QStringLiteral("COG"), boldFont(22),
                                          QColor(0x10, 0x18, 0x20));
                          }),
                    TC, TC - 262)},
        TC, TC));
    // Rudder: the scale's half width is the bar's full deflection of 44 degrees.
    root.push_back(
        Kit::image("instance9",
                   k.pic(TACTICAL, "rudder_scale", RUDDER_W, 44, RUDDER_W / 2, 22,
                         [](QPainter& p) {
                             const double half = RUDDER_W / 2;
                             p.setPen(Qt::NoPen);
                             p.setBrush(QColor(0x0A, 0x0E, 0x13, 220));
                             p.drawRoundedRect(QRectF(0, 8, RUDDER_W, 28), 6, 6);
                             QColor port = ink::PORT, stbd = ink::STBD;
                             port.setAlpha(150);
                             stbd.setAlpha(150);
                             p.setBrush(port);
                             // The two colour strips meet at the middle and stop 4 pixels short of
                             // each end, where the outermost marks stand.
                             p.drawRect(QRectF(4, 32, half - 4, 4));
                             p.setBrush(stbd);
                             p.drawRect(QRectF(half, 32, half - 4, 4));
                             p.setPen(QPen(ink::WHITE, 2));
                             for (double a : {10.0, 20.0, 30.0, 44.0})
                                 for (int side : {-1, 1}) {
                                     // The 47 is 44 + 3, so the 44 mark lands exactly 196 pixels
                                     // from the middle, at x = 4 and x = 396. The added 3 shifts
                                     // the inner marks outwards: 10 degrees lies 13 / 47 x 196,
                                     // about 54 pixels, from the middle.
                                     const double x = half + side * (a + 3) / 47 * (half - 4);
                                     // The end marks start higher, at y = 4, than the others at
                                     // 14.
                                     p.drawLine(QPointF(x, a == 44.0 ? 4 : 14), QPointF(x, 40));
                                 }
                             p.setPen(QPen(ink::WHITE, 3));
                             p.drawLine(QPointF(half, 2), QPointF(half, 42));
                         }),
                   TC, RUDDER_Y));
    {
        // The origin is halfway up the left edge, not in the middle, so the bar begins exactly at
        // the zero mark and a change of its width leaves that edge in place.
        Node bar =
            Kit::image("rudder_bar",
                       k.pic(TACTICAL, "rudder_bar", 8, 16, 0, 8,
                             [](QPainter& p) { p.fillRect(QRectF(0, 0, 8, 16), ink::AMBER); }),
                       TC, RUDDER_Y);
        root.push_back(bar);
    }
    // The origin is the middle of the hull. The boat comes after the laylines and the COG pointer
    // in the list, so it covers their inner ends, which reach in to about 90 pixels from the
    // centre.
    root.push_back(Kit::image("instance11",
                              k.pic(TACTICAL, "boat", 120, 236, 60, 118,
                                    [](QPainter& p) {
                                        QPainterPath hull;
                                        hull.moveTo(60, 4);
                                        // The second curve mirrors the first about x = 60 and ends
                                        // at the starting point, so the outline is already closed.
                                        // Change both curves together or the hull becomes
                                        // lopsided.
                                        hull.cubicTo(100, 50, 112, 120, 100, 230);
                                        hull.lineTo(20, 230);
                                        hull.cubicTo(8, 120, 20, 50, 60, 4);
                                        p.setPen(QPen(QColor(0xC8, 0xD2, 0xDC), 4));
                                        p.setBrush(QColor(0x26, 0x31, 0x3D, 230));
                                        p.drawPath(hull);
                                        p.setPen(QPen(QColor(0x8A, 0x98, 0xA6), 3));
                                        p.drawLine(QPointF(60, 60), QPointF(60, 190));
                                    }),
                              TC, TC));
    // A node of its own, so it stays at the top while the card turns. Its tip reaches y = 68,
    // overlapping the card, whose upper edge is at 40.
    root.push_back(Kit::image("instance12",
                              k.pic(TACTICAL, "lubber", 48, 40, 24, 0,
                                    [](QPainter& p) {
                                        QPolygonF tri;
                                        tri << QPointF(2, 2) << QPointF(46, 2) << QPointF(24, 38);
                                        p.setPen(QPen(QColor(0, 0, 0, 200), 2.5));
                                        p.setBrush(ink::AMBER);
                                        p.drawPolygon(tri);
                                    }),
                              TC, 30));
    // The arrow points outwards, with its origin 132 pixels below the picture. The hull's farthest
    // corner is about 119 from the centre, so the arrow clears the boat at any angle.
    root.push_back(Kit::image("current",
                              k.pic(TACTICAL, "current_arrow", 48, 130, 24, 130 + 132,
                                    [](QPainter& p) {
                                        // The help panel repeats this blue as a literal for its
                                        // Current row; change both together.
                                        const QColor blue(0x4F, 0xA8, 0xFF);
                                        p.setPen(QPen(blue, 9, Qt::SolidLine, Qt::FlatCap));
                                        p.drawLine(QPointF(24, 128), QPointF(24, 34));
                                        QPolygonF head;
                                        head << QPointF(24, 2) << QPointF(46, 40) << QPointF(2, 40);
                                        p.setPen(QPen(QColor(0, 0, 0, 170), 2));
                                        p.setBrush(blue);
                                        p.drawPolygon(head);
                                    }),
                              TC, TC));
    // With a radius of 50, a centre 72 from the edges leaves the same 22-pixel margin as the
    // corner captions.
    root.push_back(Kit::image("minus_btn", button(k, "btn_minus", 50, "-"), 72, T - 72));
    root.push_back(Kit::image("plus_btn", button(k, "btn_plus", 50, "+"), T - 72, T - 72));
    // The face stays blank because the next node writes its letter or number as live text. That
    // text box, 72 x 72 from (144, T - 76), is exactly the square round this button, so the two
    // must move together.
    root.push_back(Kit::image("btn_rec", button(k, "btn_mode", 36, ""), 180, T - 40));
    root.push_back(Kit::text("angle", 144, T - 76, 72, 72, 40, rgb(ink::AMBER), "M"));
    // The readout starts at y = 42, right below the caption box, which ends at 40. The starboard
    // one mirrors it with the same 20-pixel margin to the edge.
    root.push_back(
        Kit::text("port", 20, 42, 150, 66, 56, rgb(ink::WHITE), "---", DIGIT_FACE, false));
    root.push_back(Kit::text("starboard", T - 170, 42, 150, 66, 56, rgb(ink::WHITE), "---",
                             DIGIT_FACE, false));
    // The scale is 44 high and ends at RUDDER_Y + 22, so the readout begins 2 pixels below it.
    root.push_back(Kit::text("rudder", TC - 70, RUDDER_Y + 24, 140, 56, 46, rgb(ink::WHITE), " --",
                             DIGIT_FACE, false));
    // The origin is on the bottom edge, which puts the caption 2 pixels above the scale. It has
    // the scale's width, so P and S stand over its two ends.
    root.push_back(Kit::image(
        "instance18",
        k.pic(TACTICAL, "rudder_caption", RUDDER_W, 26, RUDDER_W / 2, 26,
              [](QPainter& p) {
                  boxText(p, QRectF(0, 0, 60, 26), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("P"), boldFont(20), ink::PORT);
                  boxText(p, QRectF(RUDDER_W - 60, 0, 60, 26), Qt::AlignRight | Qt::AlignVCenter,
                          QStringLiteral("S"), boldFont(20), ink::STBD);
                  centredText(p, QPointF(RUDDER_W / 2, 13), QStringLiteral("RUDDER"), boldFont(18),
                              ink::GREY);
              }),
        TC, RUDDER_Y - 24));
    // Mirrors the blank button on the left: the same radius, and 180 from the right edge.
    root.push_back(Kit::image("help_btn", button(k, "btn_help", 36, "?"), T - 180, T - 40));
    // Covers the whole canvas from its top left corner and, as the last entry, lies above all the
    // other parts. The backing is slightly see-through, so the dial still shows faintly behind the
    // text.
    root.push_back(Kit::image(
        "help_over",
        k.pic(TACTICAL, "help", T, T, 0, 0,
              [](QPainter& p) {
                  p.setPen(Qt::NoPen);
                  p.setBrush(QColor(0x06, 0x0A, 0x0E, 225));
                  p.drawRoundedRect(QRectF(0, 0, T, T), 40, 40);
                  centredText(p, QPointF(TC, 120), QStringLiteral("TACTICAL COMPASS"), boldFont(48),
                              ink::WHITE);
                  struct Row {
                      QColor swatch;
                      QString title, text;
                  };
                  // The swatches must match the colours used for the parts above, since the panel
                  // explains the dial by colour. The wind row has one swatch, green, for both
                  // sectors.
                  const Row rows[] = {
                      {ink::AMBER, "Heading", "at the top mark; the card turns"},
                      {ink::CYAN, "True wind", "the T marker on the rim"},
                      {ink::PORT, "Laylines", "dashes either side of the wind"},
                      {ink::WHITE, "COG", "course over ground"},
                      {QColor(0x4F, 0xA8, 0xFF), "Current", "the blue arrow shows the set"},
                      {ink::MAGENTA, "Waypoint", "bearing and name"},
                      {ink::STBD, "Apparent wind", "green starboard, red port"},
                      {ink::AMBER, "Rudder", "the bar, port to the left"},
                      {ink::WHITE, "-  +", "layline angle one degree"},
                      {ink::AMBER, "M / A", "manual or the polar's best VMG"},
                  };
                  // y is the middle of a row. Ten rows 66 apart end at 210 + 9 x 66 = 804, well
                  // above the closing line at 934. An eleventh would still fit at 870, but a
                  // twelfth at 936 would run into that line.
                  double y = 210;
                  for (const Row& r : rows) {
                      p.setPen(Qt::NoPen);
                      p.setBrush(r.swatch);
                      p.drawRoundedRect(QRectF(120, y - 14, 28, 28), 6, 6);
                      boxText(p, QRectF(170, y - 24, 250, 48), Qt::AlignLeft | Qt::AlignVCenter,
                              r.title, boldFont(32), ink::WHITE);
                      boxText(p, QRectF(420, y - 24, 500, 48), Qt::AlignLeft | Qt::AlignVCenter,
                              r.text, regularFont(27), ink::GREY);
                      y += 66;
                  }
                  centredText(p, QPointF(TC, T - 90), QStringLiteral("Tap to close"), boldFont(30),
                              ink::AMBER);
              }),
        0, 0, false));

    // One description: the asset loader builds it as "tacticomp" and also knows
    // it as "durodovuv", the name the instrument asks for.
    Atlas tactical;
    tactical.name = "tacticomp";
    // Moving leaves root without its nodes, so each part has to be added before this point.
    tactical.root = std::move(root);
    k.set().atlases.push_back(std::move(tactical));
}

}  // namespace ulvar::art
