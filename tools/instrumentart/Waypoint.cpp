// The heading-up waypoint instrument (a 400 x 400 design: the cross-track picture
// is measured in its units) and the polar plot (400 x 350 around a 328 x 328 plot).

#include "Parts.h"
#include "Scales.h"

#include <QPainterPath>

namespace ulvar::art {

namespace {

// The faces are square, so W is both width and height and WC the middle on both axes. A full-face
// picture with its pivot at (WC, WC), placed at (WC, WC), has picture coordinates equal to face
// coordinates.
constexpr double W = 400, WC = 200;
// The casts in fine() cut off fractions, so a part needs an even width and height to come out
// whole: 372 gives 930 pixels and 30 gives 75, while 15 would give 37.5 and lose half a pixel.
constexpr double HI = 2.5;  // pixels per design unit of the parts the instrument scales
const quint32 WHITE_TEXT = 0xF4F6F8;
const quint32 GREY_TEXT = 0x9AA7B4;

// The point is handed to centredText, so a label over a number takes the x of the number's middle,
// such as brgX + brgW / 2, and not its left edge.
void caption(QPainter& p, double x, double y, const QString& text, double px = 13,
             const QColor& color = ink::GREY) {
    centredText(p, QPointF(x, y), text, boldFont(px), color);
}

// A part drawn at HI pixels per unit and shown at its design size when scaled.
Node fine(Kit& k, const QString& name, const QString& key, double w, double h, double pivotX,
          double pivotY, double x, double y, std::function<void(QPainter&)> draw,
          bool visible = true) {
    // Size and pivot are in picture pixels here and are multiplied by hand. The draw function is
    // captured by copy, so the painter stays usable after fine() has returned.
    PicturePtr p = k.pic(WAYPOINT, key, static_cast<int>(w * HI), static_cast<int>(h * HI),
                         pivotX * HI, pivotY * HI, [draw](QPainter& pa) {
                             // With the painter scaled, draw works in design units. Pen widths
                             // grow too: a 1.4 pen covers 3.5 picture pixels and is 1.4 units wide
                             // again at the shown size.
                             pa.scale(HI, HI);
                             draw(pa);
                         });
    // The node gets the unscaled w and h, which brings the enlarged picture back to its design
    // size: 930 pixels shown as 372 units for the card.
    return Kit::scaled(name, p, x, y, w, h, visible);
}

}  // namespace

// Fills two node lists, one for the analog and one for the digital face, and moves both into the
// atlas at the end. Parts that belong together are placed from the same few variables, so a layout
// change should start there and not at a single node.
void buildWaypoint(Kit& k) {
    // The boat, the cross-track scale and the steering arrows are all placed from boatX and boatY.
    // xte is half the length of the scale: its line runs from 199 - 117 = 82 to 199 + 117 = 316 on
    // the face.
    const double boatX = 199, boatY = 263, xte = 117;
    std::vector<Node> analog;
    analog.push_back(Kit::image("instance2",
                                k.pic(WAYPOINT, "waypoint_body", W, W, WC, WC,
                                      [](QPainter& p) { roundBody(p, QPointF(WC, WC), WC); }),
                                WC, WC));
    // The card's pivot is its own middle, so it stays centred when it turns. 372 units on a 400
    // face leave 14 free all round.
    analog.push_back(fine(k, "forgo", "waypoint_card", 372, 372, 186, 186, WC, WC, [](QPainter& p) {
        ScaleFace rose = scales::compassRose(186, 184, true);
        drawScale(p, rose, 14, 7, 10, 19);
    }));
    // The pivot (15, 188) lies far below the 40-unit picture, on the centre of the face. Turning
    // the node therefore swings the flag round the dial and not about itself.
    analog.push_back(fine(k, "WPT", "waypoint_bearing", 30, 40, 15, 188, WC, WC, [](QPainter& p) {
        QPolygonF flag;
        // The first point is the tip, at the bottom, so the flag points inwards. It lies 188 - 38
        // = 150 units from the centre, the base 188 - 4 = 184.
        flag << QPointF(15, 38) << QPointF(2, 4) << QPointF(28, 4);
        p.setPen(QPen(QColor(0, 0, 0, 190), 1.4));
        p.setBrush(ink::MAGENTA);
        p.drawPolygon(flag);
        p.setBrush(QColor(0x2A, 0x10, 0x28));
        p.drawEllipse(QPointF(15, 14), 4, 4);
    }));
    // The lubber mark has its pivot on its own top edge and sits at the top of the face, apart
    // from the card, so turning the card leaves it in place. Its tip reaches down to y = 4 + 19 =
    // 23.
    analog.push_back(Kit::image("instance4",
                                k.pic(WAYPOINT, "waypoint_lubber", 24, 20, 12, 0,
                                      [](QPainter& p) {
                                          QPolygonF tri;
                                          tri << QPointF(1, 1) << QPointF(23, 1) << QPointF(12, 19);
                                          p.setPen(QPen(QColor(0, 0, 0, 200), 1.5));
                                          p.setBrush(ink::AMBER);
                                          p.drawPolygon(tri);
                                      }),
                                WC, 4));
    // The 20 extra units leave 10 at either end, so the end ticks and their pen width fit into the
    // picture. The pivot is the zero point of the scale, which puts zero at boatX.
    analog.push_back(
        Kit::image("instance6",
                   k.pic(WAYPOINT, "waypoint_xte_scale", 2 * xte + 20, 40, xte + 10, 20,
                         [xte](QPainter& p) {
                             // The zero point in picture units, equal to the pivot x given above;
                             // the two have to change together.
                             const double c = xte + 10;
                             p.setPen(QPen(QColor(0x5C, 0x68, 0x74), 2));
                             p.drawLine(QPointF(10, 20), QPointF(c + xte, 20));
                             // Ticks at full and half deflection on both sides. With c = 127 they
                             // fall at x = 10, 68.5, 185.5 and 244. The middle is left out because
                             // the dashed line marks it.
                             for (int i = -2; i <= 2; ++i) {
                                 if (i == 0) continue;
                                 // xte is a double, so the division keeps the half: i = 1 gives
                                 // 58.5.
                                 const double x = c + i * xte / 2;
                                 p.drawLine(QPointF(x, 14), QPointF(x, 26));
                             }
                             QPen track(ink::AMBER, 2, Qt::DashLine);
                             p.setPen(track);
                             p.drawLine(QPointF(c, 0), QPointF(c, 40));
                         }),
                   boatX, boatY + 4));
    // The pivot is the middle of the top edge, placed at y = 110, so 110 is added to the picture's
    // y values: DISTANCE is centred at 118, the rule lies at 170 and TIME TO GO at 180, just above
    // the time row at 188.
    analog.push_back(Kit::image("instance9",
                                k.pic(WAYPOINT, "waypoint_captions", 200, 120, 100, 0,
                                      [](QPainter& p) {
                                          caption(p, 100, 8, QStringLiteral("DISTANCE"));
                                          caption(p, 100, 70, QStringLiteral("TIME TO GO"));
                                          p.setPen(QPen(QColor(0x34, 0x40, 0x4D), 1.5));
                                          p.drawLine(QPointF(40, 60), QPointF(160, 60));
                                      }),
                                WC, 110));
    // The radius of 146 keeps the ring just inside the flag's tip, which is 150 units from the
    // centre, and leaves 4 units in the picture for the pen.
    analog.push_back(Kit::image("instance14",
                                k.pic(BASIC, "inner_ring_400", 300, 300, 150, 150,
                                      [](QPainter& p) {
                                          p.setPen(QPen(QColor(0x3A, 0x45, 0x52), 1.5));
                                          p.setBrush(Qt::NoBrush);
                                          p.drawEllipse(QPointF(150, 150), 146, 146);
                                      }),
                                WC, WC));
    // Time to go: three two-digit numbers, each followed by its unit letter.
    const double ty = 188;
    // The columns start at x = 122, 176 and 230, with the unit letter 34 further right, directly
    // behind the 34-unit number box. The suffixes a, b and c stand for h, m and s in that order.
    for (int i = 0; i < 3; ++i) {
        const QString s = QString(QChar('a' + i));
        const double x = 122 + i * 54;
        analog.push_back(Kit::text("harom_" + s, x + 34, ty + 8, 16, 22, 15, GREY_TEXT,
                                   i == 0 ? "h" : (i == 1 ? "m" : "s")));
        analog.push_back(
            Kit::text("ketto_" + s, x, ty, 34, 34, 25, WHITE_TEXT, "--", DIGIT_FACE, false));
    }
    // Both parts of the read-out start as dashes; the four in a match intChars.
    DigitSpec dtw;
    dtw.intChars = 4;
    dtw.size = 38;
    dtw.a = QStringLiteral("----");
    dtw.b = QStringLiteral("--");
    // The width follows from the finished DigitSpec, so a change to the size or the character
    // count has to come before this call.
    const double dw = k.digitsWidth(dtw);
    // The number is moved 14 units left of centre to make room for its unit. It ends near WC + dw
    // / 2 - 14, and the unit text starts 2 units later at WC + dw / 2 - 12. Rounding puts the
    // digits on a whole unit.
    analog.push_back(k.digits("dtw_value", BASIC, std::round(WC - dw / 2 - 14), 118, dtw));
    analog.push_back(Kit::text("dtw_unit", WC + dw / 2 - 12, 140, 40, 22, 16, GREY_TEXT, "nm"));
    analog.push_back(
        Kit::text("wpname", WC - 90, 82, 180, 24, 19, rgb(ink::MAGENTA), "NO WAYPOINT"));
    // The last two arguments are the container's pivot. Both children are placed on that same
    // point (20, 25), so hull and course line share one turning point, which lands on (boatX,
    // boatY).
    analog.push_back(Kit::container("boat", boatX, boatY, 40, 50,
                                    {Kit::image("boatc",
                                                k.pic(WAYPOINT, "xte_boat", 22, 38, 11, 21,
                                                      [](QPainter& p) {
                                                          // The outline starts at the bow, runs down the right
                                                          // side, crosses the flat stern and returns up the
                                                          // left. The control points mirror about x = 11, so
                                                          // an edit on one side needs its twin: 20 pairs with
                                                          // 2, 21 with 1 and 19 with 3.
                                                          QPainterPath h;
                                                          h.moveTo(11, 1);
                                                          h.cubicTo(20, 10, 21, 24, 19, 37);
                                                          h.lineTo(3, 37);
                                                          h.cubicTo(1, 24, 2, 10, 11, 1);
                                                          p.setPen(QPen(ink::WHITE, 1.6));
                                                          p.setBrush(QColor(0x2A, 0x35, 0x41));
                                                          p.drawPath(h);
                                                      }),
                                                20, 25),
                                     Kit::image("course",
                                                k.pic(WAYPOINT, "xte_course", 6, 44, 3, 44,
                                                      [](QPainter& p) {
                                                          // The pivot is the bottom of the 44-unit picture,
                                                          // but the line stops at y = 30. It thus ends 14
                                                          // units ahead of the boat's turning point and only
                                                          // just overlaps the bow.
                                                          QPen pen(ink::CYAN, 2.2, Qt::DashLine);
                                                          p.setPen(pen);
                                                          p.drawLine(QPointF(3, 0), QPointF(3, 30));
                                                      }),
                                                20, 25)},
                                    20, 25));
    // This container covers the whole face and has its pivot in the centre, so turning it carries
    // the marker round a circle of radius 150, the radius of the flag's tip. It is a sibling of
    // the boat container and not the child of the same name inside it.
    analog.push_back(
        Kit::container("course", WC, WC, W, W,
                       {Kit::image("course_vissza",
                                   k.pic(WAYPOINT, "cog_marker", 28, 28, 14, 14,
                                         [](QPainter& p) {
                                             QPolygonF d;
                                             d << QPointF(14, 1) << QPointF(27, 14)
                                               << QPointF(14, 27) << QPointF(1, 14);
                                             p.setPen(QPen(QColor(0, 0, 0, 190), 1.5));
                                             p.setBrush(ink::CYAN);
                                             p.drawPolygon(d);
                                             // The letter is part of the picture, so it turns
                                             // together with the marker.
                                             centredText(p, QPointF(14, 14), QStringLiteral("C"),
                                                         boldFont(12), QColor(0x08, 0x1A, 0x24));
                                         }),
                                   WC, WC - 150)},
                       WC, WC));
    // Returns the painter for one direction. The inner lambda has to copy right, because the outer
    // call's parameter is gone by the time the painter runs.
    const auto arrow = [](bool right) {
        return [right](QPainter& p) {
            const QColor c = right ? ink::STBD : ink::PORT;
            p.setPen(QPen(QColor(0, 0, 0, 180), 1.2));
            p.setBrush(c);
            // Draws two triangles 15 units apart. To the right they cover x = 2 to 20 and 17 to
            // 35; to the left they are the mirror image in the 40-unit picture, 38 to 20 and 23 to
            // 5.
            for (int i = 0; i < 2; ++i) {
                const double x = i * 15;
                QPolygonF tri;
                if (right)
                    tri << QPointF(x + 2, 2) << QPointF(x + 20, 12) << QPointF(x + 2, 22);
                else
                    tri << QPointF(38 - x, 2) << QPointF(20 - x, 12) << QPointF(38 - x, 22);
                p.drawPolygon(tri);
            }
        };
    };
    // The two arrows start hidden, 72 units to either side of the boat, at x = 127 and x = 271.
    analog.push_back(fine(k, "steer_left", "steer_left", 40, 24, 20, 12, boatX - 72, boatY + 46,
                          arrow(false), false));
    analog.push_back(fine(k, "steer_right", "steer_right", 40, 24, 20, 12, boatX + 72, boatY + 46,
                          arrow(true), false));

    // Digital face: name, distance, bearings, time to go, cross track.
    DigitSpec dist;
    dist.intChars = 4;
    dist.size = 56;
    dist.a = QStringLiteral("----");
    DigitSpec brg;
    // intChars and the placeholder are left at the defaults of DigitSpec for both bearings.
    brg.fracChars = 0;
    brg.size = 46;
    DigitSpec two;
    two.intChars = 2;
    two.fracChars = 0;
    two.size = 36;
    two.a = QStringLiteral("--");
    DigitSpec xteA;
    xteA.intChars = 4;
    xteA.fracChars = 0;
    xteA.size = 30;
    xteA.a = QStringLiteral("----");
    // Copying xteA keeps the size and fracChars of the two halves equal, so they read as one
    // number; only the character count and its dashes differ.
    DigitSpec xteB = xteA;
    xteB.intChars = 2;
    xteB.a = QStringLiteral("--");
    // Measured once all the specs are complete. The captions, marks and units below are placed
    // from these widths, so they follow a change of font or size without further edits.
    const double distW = k.digitsWidth(dist), brgW = k.digitsWidth(brg), twoW = k.digitsWidth(two);
    const double xaW = k.digitsWidth(xteA);
    // The same scheme as on the analog face: 18 units left of centre, with the unit directly
    // behind the number at distX + distW.
    const double distX = std::round(WC - distW / 2 - 18), distY = 82;
    // These are the tops of the digit rows. Their captions are centred 6 units higher, for example
    // at 178 for the bearing row at 184.
    const double rowY = 184, etaY = 262, xteY = 328;
    const double brgX = 74, relX = 222;
    const double xteX = 104;
    std::vector<Node> digital;
    digital.push_back(Kit::image("instance17",
                                 k.pic(WAYPOINT, "waypoint_digital", W, W, WC, WC,
                                       [](QPainter& p) { roundBody(p, QPointF(WC, WC), WC); }),
                                 WC, WC));
    // The picture covers the whole face, so the captions can use the same coordinates as the digit
    // nodes. The layout values are copied into the lambda.
    digital.push_back(
        Kit::image("instance19",
                   k.pic(WAYPOINT, "waypoint_digital_captions", W, W, WC, WC,
                         [=](QPainter& p) {
                             caption(p, WC, distY + 4, QStringLiteral("DISTANCE"));
                             caption(p, brgX + brgW / 2, rowY - 6, QStringLiteral("BEARING"));
                             caption(p, relX + brgW / 2, rowY - 6, QStringLiteral("RELATIVE"));
                             caption(p, WC, etaY - 6, QStringLiteral("TIME TO GO"));
                             caption(p, WC, xteY - 6, QStringLiteral("CROSS TRACK"));
                             p.setPen(QPen(ink::WHITE, 3.2));
                             p.setBrush(Qt::NoBrush);
                             // The small rings serve as degree signs. They are drawn into the
                             // picture, 4 units behind each bearing, so they stay visible whatever
                             // the digits show.
                             p.drawEllipse(QPointF(brgX + brgW + 4, rowY + 18), 4.5, 4.5);
                             p.drawEllipse(QPointF(relX + brgW + 4, rowY + 18), 4.5, 4.5);
                             p.setPen(Qt::NoPen);
                             p.setBrush(ink::WHITE);
                             // The decimal point between the two cross-track read-outs. It ends at
                             // xteX + xaW + 4, exactly where xte_b starts, so the gap and this
                             // square have to be changed together.
                             p.drawRect(QRectF(xteX + xaW - 1, xteY + 30, 5, 5));
                         }),
                   WC, WC));
    digital.push_back(Kit::image("instance29",
                                 k.pic(WAYPOINT, "waypoint_digital_rules", 300, 200, 150, 0,
                                       [](QPainter& p) {
                                           p.setPen(QPen(QColor(0x34, 0x40, 0x4D), 1.5));
                                           for (double y : {86.0, 164.0})
                                               p.drawLine(QPointF(20, y), QPointF(280, y));
                                           // The picture's middle lies at WC and its top at rowY -
                                           // 18, so this line stands at x = 200 from y = 170 to
                                           // 242 and parts the bearing column from the relative
                                           // one.
                                           p.drawLine(QPointF(150, 4), QPointF(150, 76));
                                       }),
                                 WC, rowY - 18));
    digital.push_back(
        Kit::text("wpname", WC - 100, 46, 200, 28, 22, rgb(ink::MAGENTA), "NO WAYPOINT"));
    digital.push_back(k.digits("distanceto", BASIC, distX, distY + 8, dist));
    digital.push_back(
        Kit::text("distance_unit", distX + distW, distY + 44, 44, 26, 18, GREY_TEXT, "nm"));
    digital.push_back(k.digits("bearing", BASIC, brgX, rowY, brg));
    digital.push_back(k.digits("rbearing", BASIC, relX, rowY, brg));
    // Starts empty. The offset of 10 clears the drawn ring, whose radius reaches to relX + brgW +
    // 8.5.
    digital.push_back(Kit::text("side", relX + brgW + 10, rowY + 24, 30, 30, 24, WHITE_TEXT, ""));
    // The node names and the unit letters are paired by index only: day starts beside h, hour
    // beside m and minute beside s. Code that fills them has to go by that pairing.
    const char* names[] = {"day", "hour", "minute"};
    for (int i = 0; i < 3; ++i) {
        const QString s = QString(QChar('a' + i));
        // The columns start at 96, 170 and 244. The number and its unit have to fit into the 74
        // units between them.
        const double x = 96 + i * 74;
        digital.push_back(k.digits(names[i], BASIC, x, etaY, two));
        digital.push_back(Kit::text("time_" + s, x + twoW - 2, etaY + 20, 20, 22, 16, GREY_TEXT,
                                    i == 0 ? "h" : (i == 1 ? "m" : "s")));
    }
    digital.push_back(k.digits("xte_a", BASIC, xteX, xteY, xteA));
    digital.push_back(k.digits("xte_b", BASIC, xteX + xaW + 4, xteY, xteB));
    digital.push_back(Kit::text("ct_unit", xteX + xaW + 4 + k.digitsWidth(xteB), xteY + 14, 40, 22,
                                16, GREY_TEXT, "nm"));

    // Both faces fill the same 400 x 400 area from (0, 0). The lists are moved from here, so a
    // node has to be pushed before this point to end up in the atlas.
    Atlas at;
    at.name = "waypoint_hu";
    at.root.push_back(Kit::container("analog", 0, 0, W, W, std::move(analog)));
    at.root.push_back(Kit::container("digital", 0, 0, W, W, std::move(digital)));
    k.set().atlases.push_back(std::move(at));
}

// Builds the single face of the polar atlas. The grid, its rim and the labels are measured from
// the centre c, while the panel and the mode button are measured from the edges of the picture.
void buildPolar(Kit& k) {
    // PX and PY are the left and top edge of the plot and R its radius. The centre is (36 + 164,
    // 10 + 164) = (200, 174), and the plot covers x = 36 to 364 and y = 10 to 338.
    constexpr double PW = 400, PH = 350, PX = 36, PY = 10, R = 164;
    const QPointF c(PX + R, PY + R);
    std::vector<Node> analog;
    analog.push_back(Kit::image("instance2",
                                k.pic(POLAR, "polar_panel", PW, PH, PW / 2, PH / 2,
                                      [](QPainter& p) {
                                          panel(p, QRectF(0, 0, PW, PH), 16,
                                                QColor(0x13, 0x1A, 0x22), QColor(0x0A, 0x0F, 0x14));
                                      }),
                                PW / 2, PH / 2));
    // Pivot and position are both (0, 0), so the painter can use the face coordinates of c
    // directly. c has to be captured, while the constexpr R does not.
    analog.push_back(Kit::image(
        "instance3",
        k.pic(POLAR, "polar_grid", PW, PH, 0, 0,
              [c](QPainter& p) {
                  p.setPen(QPen(QColor(0x26, 0x30, 0x3B), 1.2));
                  for (int a = 0; a < 360; a += 30) p.drawLine(c, polar(c, R, a));
                  // The labels count the angle from 0 to either side, so 30, 60, 90 and 120 are
                  // written twice: 60 also stands at 360 - 60 = 300. At R + 13 they lie outside
                  // the rim band, which ends at R + 3.
                  for (int a = 30; a < 150; a += 30) {
                      const QString t = QString::number(a);
                      centredText(p, polar(c, R + 13, a), t, boldFont(11), ink::DIM);
                      centredText(p, polar(c, R + 13, 360 - a), t, boldFont(11), ink::DIM);
                  }
              }),
        0, 0));
    // The rim has a picture of its own, with the pivot in its middle, placed on c. The 8 extra
    // units make room for the band: it reaches to radius 167 of the 168 available.
    analog.push_back(Kit::image("instance4",
                                k.pic(POLAR, "polar_rim", 2 * R + 8, 2 * R + 8, R + 4, R + 4,
                                      [](QPainter& p) {
                                          const QPointF o(R + 4, R + 4);
                                          arcBand(p, o, R, R + 3, 0, 180, ink::STBD);
                                          arcBand(p, o, R, R + 3, 180, 360, ink::PORT);
                                      }),
                                c.x(), c.y()));
    analog.push_back(
        Kit::image("instance10",
                   k.pic(POLAR, "polar_captions", 80, 24, 0, 0,
                         [](QPainter& p) {
                             boxText(p, QRectF(0, 0, 80, 24), Qt::AlignLeft | Qt::AlignVCenter,
                                     QStringLiteral("TWS kn"), boldFont(13), ink::GREY);
                         }),
                   8, 4));
    // Two whole digits and no fraction, with dashes until a value is set.
    DigitSpec tws;
    tws.intChars = 2;
    tws.fracChars = 0;
    tws.size = 40;
    tws.a = QStringLiteral("--");
    analog.push_back(k.digits("maxWind", POLAR, 4, 24, tws));
    analog.push_back(Kit::text("polar_name", 6, 322, 120, 24, 15, GREY_TEXT, "Default polar"));
    // The pivot is the middle of the bottom edge, one unit below the triangle's base, so the
    // marker stands on the point it is given with its tip pointing away. It starts hidden.
    analog.push_back(Kit::image("bigyo",
                                k.pic(POLAR, "rim_marker", 18, 16, 9, 16,
                                      [](QPainter& p) {
                                          QPolygonF tri;
                                          tri << QPointF(9, 1) << QPointF(17, 15) << QPointF(1, 15);
                                          p.setPen(QPen(QColor(0, 0, 0, 200), 1.5));
                                          p.setBrush(QColor(0xFF, 0xD2, 0x00));
                                          p.drawPolygon(tri);
                                      }),
                                R, 0, false));
    // Shared by the button and both icons, so they stay concentric. At (368, 318) the circle of
    // radius 24 keeps 8 units of distance from the right and bottom edges.
    const QPointF btn(PW - 32, PH - 32);
    analog.push_back(Kit::image("switch_btn3",
                                k.pic(POLAR, "mode_button", 52, 52, 26, 26,
                                      [](QPainter& p) {
                                          p.setPen(QPen(QColor(0x5A, 0x67, 0x75), 2.5));
                                          p.setBrush(QColor(0x1A, 0x23, 0x2D));
                                          p.drawEllipse(QPointF(26, 26), 24, 24);
                                      }),
                                btn.x(), btn.y()));
    analog.push_back(Kit::image("ico_ghost",
                                k.pic(POLAR, "icon_ghost", 32, 32, 16, 16,
                                      [](QPainter& p) {
                                          p.setBrush(Qt::NoBrush);
                                          // The rings grow from radius 6 over 10 to 14 while their
                                          // centres move up by 2.5 each, and they become more
                                          // opaque: alpha 110, 180 and 250. A fourth step would
                                          // pass the limit of 255.
                                          for (int i = 0; i < 3; ++i) {
                                              QColor col(0x3C, 0xC8, 0xF4);
                                              col.setAlpha(110 + 70 * i);
                                              p.setPen(QPen(col, 2.4));
                                              p.drawEllipse(QPointF(16, 18 - i * 2.5), 6 + i * 4,
                                                            6 + i * 4);
                                          }
                                      }),
                                btn.x(), btn.y()));
    // Lies on the same spot as ico_ghost and starts hidden, so at rest only one of the two icons
    // shows on the button.
    analog.push_back(Kit::image("ico_auto",
                                k.pic(POLAR, "icon_auto", 32, 32, 16, 16,
                                      [](QPainter& p) {
                                          centredText(p, QPointF(16, 16), QStringLiteral("A"),
                                                      boldFont(22), ink::AMBER);
                                      }),
                                btn.x(), btn.y(), false));

    // The list is moved into the one container of this atlas, so further nodes belong above this
    // line.
    Atlas at;
    at.name = "polar";
    at.root.push_back(Kit::container("analog", 0, 0, PW, PH, std::move(analog)));
    k.set().atlases.push_back(std::move(at));
}

}  // namespace ulvar::art
