// The wind angle dials (apparent and true), the ground wind dial, the compass and
// the heading dial: 512 x 512 round instruments that share their bezel, needles,
// markers and read-out backdrops from basic_common.

#include "Parts.h"
#include "Scales.h"

#include <QPainterPath>

namespace ulvar::art {

namespace {

constexpr double WIND_HUB = 92;
constexpr double FRAME = 464;  // the wind scale frames, inside the bezel

const quint32 WHITE_TEXT = 0xF4F6F8;
const quint32 GREY_TEXT = 0x9AA7B4;

// The wind dials batch their centre after a fit that shifts the group by its
// reference picture's origin; the hub therefore stands at origin (0, 0) and is
// placed by a negative pivot, which lands it on the dial centre both with that
// fit and with the plain placement the ground wind dial uses.
Node windHub(Kit& k, const QString& sheet, const QString& name) {
    // With C at 256 the pivot becomes -(256 - 92) = -164. Placed at 0, the 184-pixel picture
    // starts at 164 and its centre falls on 164 + 92 = 256. Only this record's pivot is changed;
    // the shared hub picture keeps its own.
    Node n = Kit::image(name, hub(k, sheet, WIND_HUB), 0, 0);
    n.pivotX = n.pivotY = -(C - WIND_HUB);
    return n;
}

// One printed caption line of a face.
void caption(QPainter& p, double x, double y, const QString& text, double px = 22,
             const QColor& color = ink::GREY) {
    centredText(p, QPointF(x, y), text, boldFont(px), color);
}

// x and y are the centre of the ring, not its corner. At px = 60 the radius is 13.2 and the stroke
// 9.6, so the sign reaches 18 pixels out from the centre.
void degreeSign(QPainter& p, double x, double y, double px, const QColor& color = ink::WHITE) {
    p.setPen(QPen(color, px * 0.16));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(x, y), px * 0.22, px * 0.22);
}

// The speed and angle blocks of a wind-style digital face.
struct DigitalFace {
    // big1 is the upper value, big2 the lower one, and small serves the four minimum and maximum
    // blocks. The coordinates are the top left corners of the digit blocks. The same layout has to
    // feed both the printed face and the digit records, or captions and digits drift apart.
    DigitSpec big1, big2, small;
    double x1, y1, x2, y2, minY1, minY2;
};

DigitalFace windDigitalLayout(Kit& k, bool zeroFill) {
    DigitalFace f;
    f.big1.size = 104;
    f.big2.size = 92;
    f.small.size = 34;
    f.small.color = WHITE_TEXT;
    (void)zeroFill;
    // Rounding puts the block on a whole pixel, whatever width the digits have.
    f.x1 = std::round(C - k.digitsWidth(f.big1) / 2);
    f.y1 = 78;
    f.minY1 = 214;
    // The lower value sits 22 pixels left of centre to make room for the unit text, which the wind
    // dials place 2 pixels after its last digit.
    f.x2 = std::round(C - k.digitsWidth(f.big2) / 2 - 22);
    f.y2 = 286;
    f.minY2 = 404;
    return f;
}

std::vector<Node> digitalReadouts(Kit& k, const DigitalFace& f) {
    // The minimum ends 8 pixels left of the dial centre and the maximum starts 8 pixels right of
    // it, which leaves a 16-pixel gap at any digit width.
    const double sw = k.digitsWidth(f.small);
    std::vector<Node> v;
    v.push_back(k.digits("digi1", BASIC, f.x1, f.y1, f.big1));
    v.push_back(k.digits("digi2", BASIC, f.x2, f.y2, f.big2));
    v.push_back(k.digits("digimin1", BASIC, C - 8 - sw, f.minY1, f.small));
    v.push_back(k.digits("digimax1", BASIC, C + 8, f.minY1, f.small));
    v.push_back(k.digits("digimin2", BASIC, C - 8 - sw, f.minY2, f.small));
    v.push_back(k.digits("digimax2", BASIC, C + 8, f.minY2, f.small));
    return v;
}

// The printed parts of a wind-style digital face: captions, degree sign, rules.
PicturePtr digitalFace(Kit& k, const QString& sheet, const QString& key, const QString& top,
                       const QString& bottom, const DigitalFace& f, bool secondDegree = false) {
    const double sw = k.digitsWidth(f.small);
    const double w1 = k.digitsWidth(f.big1), w2 = k.digitsWidth(f.big2);
    // Captions are centred on their point while digit blocks hang from their top edge, so half the
    // digit height is added to find the middle of the row.
    const double minRow1 = f.minY1 + k.digitsHeight(f.small) / 2;
    const double minRow2 = f.minY2 + k.digitsHeight(f.small) / 2;
    return k.pic(sheet, key, DIAL, DIAL, C, C, [=](QPainter& p) {
        roundBody(p, QPointF(C, C), C);
        caption(p, C, 62, top);
        degreeSign(p, f.x1 + w1 + 14, f.y1 + 44, 60);
        // The caption centre lies 34 pixels beyond the outer edge of the digits: they start at C -
        // 8 - sw and the caption is at C - 42 - sw. MAX mirrors this, and the lower row uses 32
        // pixels.
        caption(p, C - 16 - sw - 26, minRow1 + 2, QStringLiteral("MIN"), 17);
        caption(p, C + 16 + sw + 26, minRow1 + 2, QStringLiteral("MAX"), 17);
        p.setPen(QPen(QColor(0x34, 0x40, 0x4D), 2));
        p.drawLine(QPointF(56, 270), QPointF(DIAL - 56, 270));
        caption(p, C, 292, bottom);
        // Only a face whose lower value is an angle asks for this sign. The wind faces show a
        // speed there and have a unit text in the same place.
        if (secondDegree) degreeSign(p, f.x2 + w2 + 12, f.y2 + 40, 54);
        caption(p, C - 16 - sw - 24, minRow2 + 2, QStringLiteral("MIN"), 17);
        caption(p, C + 16 + sw + 24, minRow2 + 2, QStringLiteral("MAX"), 17);
    });
}

// The scale of wind angle frame k: port and starboard rims, close-hauled bands,
// ticks and numbers.
PicturePtr windFrame(Kit& k, int frame) {
    // The scale is both recorded in the set and drawn. The recorded copy and the one made inside
    // the lambda come from the same call with the same frame, centre and tick radius, so the
    // listed tick directions match the printed ones. Change these arguments in both places.
    ScaleFace printed = scales::windFrame(frame, FRAME / 2, 220);
    printed.sheet = WIND;
    printed.key = QStringLiteral("wind_frame_%1").arg(frame);
    k.set().scales.push_back(printed);
    return k.pic(WIND, QStringLiteral("wind_frame_%1").arg(frame), FRAME, FRAME, FRAME / 2,
                 FRAME / 2, [frame](QPainter& p) {
                     const double c = FRAME / 2;
                     const QPointF cc(c, c);
                     const auto dir = [frame](double a) { return scales::windDirection(frame, a); };
                     // The two rims are fixed halves of the dial, at plain angles. The
                     // close-hauled bands go through windDirection instead, so that they follow
                     // the scale of the frame.
                     arcBand(p, cc, 222, 227, 0, 180, ink::STBD);
                     arcBand(p, cc, 222, 227, 180, 360, ink::PORT);
                     QColor stbd = ink::STBD, port = ink::PORT;
                     stbd.setAlpha(200);
                     port.setAlpha(200);
                     arcBand(p, cc, 198, 222, dir(20), dir(60), stbd);
                     // The port angles are negative; adding 360 brings the band into the left half
                     // with its start still below its end. Where a frame maps angles unchanged,
                     // -60 to -20 becomes 300 to 340.
                     arcBand(p, cc, 198, 222, 360 + dir(-60), 360 + dir(-20), port);
                     ScaleFace s = scales::windFrame(frame, c, 220);
                     drawScale(p, s, 22, 12, 10, 30);
                 });
}

void windDial(Kit& k, const QString& atlas, bool apparent) {
    // The kind goes into the face keys as well as the captions, so the two dials get separate
    // faces on the WIND sheet. The frames, zoom icons and needles have keys without it and are
    // shared.
    const QString kind = apparent ? QStringLiteral("APPARENT") : QStringLiteral("TRUE");
    std::vector<Node> analog;
    analog.push_back(Kit::image(
        "instance2",
        dialFace(k, WIND, QStringLiteral("wind_face_") + kind.toLower(),
                 [kind](QPainter& p) { caption(p, C, 140, kind + QStringLiteral(" WIND"), 18); }),
        C, C));
    analog.push_back(Kit::image("instance11", bezelRing(k, BASIC), C, C));
    std::vector<Node> frames;
    // The frame number selects the scale, the picture key and the record name, anim_0 to anim_14.
    // The frames must be added in this order, since an animation is a plain list of children.
    for (int i = 0; i < 15; ++i)
        frames.push_back(Kit::image(QStringLiteral("anim_%1").arg(i), windFrame(k, i), C, C));
    analog.push_back(Kit::animation("anim", std::move(frames)));
    // The button and both icons share this centre. The zoom-out icon starts hidden, so only one
    // magnifier is seen over the button.
    const double zy = 394;
    analog.push_back(Kit::image("zoom_btn",
                                k.pic(WIND, "zoom_btn", 68, 68, 34, 34,
                                      [](QPainter& p) {
                                          p.setPen(QPen(QColor(0x4A, 0x56, 0x63), 2.5));
                                          p.setBrush(QColor(0x1A, 0x23, 0x2D));
                                          p.drawEllipse(QPointF(34, 34), 31, 31);
                                      }),
                                C, zy));
    // Returns a painter rather than painting: both icons get the same lens, handle and amber bar,
    // and only the plus adds the upright stroke.
    const auto magnifier = [](bool plus) {
        return [plus](QPainter& p) {
            p.setPen(QPen(ink::WHITE, 4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(19, 19), 12, 12);
            p.drawLine(QPointF(28, 28), QPointF(38, 38));
            p.setPen(QPen(ink::AMBER, 3.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(13, 19), QPointF(25, 19));
            if (plus) p.drawLine(QPointF(19, 13), QPointF(19, 25));
        };
    };
    analog.push_back(Kit::image("ico_zoomin",
                                k.pic(WIND, "ico_zoomin", 42, 42, 21, 21, magnifier(true)), C, zy));
    analog.push_back(Kit::image(
        "ico_zoomout", k.pic(WIND, "ico_zoomout", 42, 42, 21, 21, magnifier(false)), C, zy, false));
    // Both needles and both markers have their pivot on the dial centre, so each can be turned
    // about C on its own. They come before the hub in the list so that the hub covers the needles'
    // roots.
    analog.push_back(Kit::image("mutato", needleUp(k, BASIC, ink::AMBER), C, C));
    analog.push_back(Kit::image("mutato1", needleUp(k, WIND, ink::CYAN, 12), C, C));
    analog.push_back(Kit::image("max", markerUp(k, BASIC, ink::AMBER), C, C));
    analog.push_back(Kit::image("min", markerUp(k, BASIC, ink::AMBER), C, C));
    analog.push_back(windHub(k, WIND, "instance7"));
    // Centre read-out: speed digits at the top of the hub, the unit below.
    DigitSpec speed;
    speed.size = 50;
    speed.fontScale = 0.9;
    analog.push_back(Kit::text("ulabel", C - 50, C + 26, 100, 30, 24, GREY_TEXT, "kts"));
    analog.push_back(
        k.digits("digi", BASIC, std::round(C - k.digitsWidth(speed) / 2), C - 62, speed));

    // One layout for the face, the unit text and the digits below; all three read their positions
    // from it.
    const DigitalFace f = windDigitalLayout(k, false);
    const QString a = apparent ? QStringLiteral("AWA") : QStringLiteral("TWA");
    const QString s = apparent ? QStringLiteral("AWS") : QStringLiteral("TWS");
    std::vector<Node> digital;
    digital.push_back(Kit::image(
        "instance12",
        digitalFace(k, WIND, QStringLiteral("wind_digital_") + kind.toLower(), a, s, f), C, C));
    digital.push_back(Kit::text("sidelabel", C - 100, 184, 200, 34, 32, WHITE_TEXT, ""));
    digital.push_back(
        Kit::text("ulabel", f.x2 + k.digitsWidth(f.big2) + 2, 340, 76, 36, 28, WHITE_TEXT, "kts"));
    // The returned vector lives until the loop ends, so its nodes can be moved out instead of
    // copied with their children.
    for (Node& n : digitalReadouts(k, f)) digital.push_back(std::move(n));

    Atlas at;
    at.name = atlas;
    at.root.push_back(Kit::container("analog", 0, 0, DIAL, DIAL, std::move(analog)));
    at.root.push_back(Kit::container("digital", 0, 0, DIAL, DIAL, std::move(digital)));
    k.set().atlases.push_back(std::move(at));
}

void groundWind(Kit& k) {
    std::vector<Node> analog;
    analog.push_back(Kit::image("instance2",
                                dialFace(k, GROUND, "ground_face",
                                         [](QPainter& p) {
                                             // This rose does not change with a zoom, so it is
                                             // printed straight onto the face and needs no
                                             // animation frames.
                                             ScaleFace rose =
                                                 scales::compassRose(C, SCALE_OUTER, true);
                                             drawScale(p, rose, 22, 12, 10, 30);
                                             caption(p, C, 140, QStringLiteral("GROUND WIND"), 18);
                                         }),
                                C, C));
    analog.push_back(Kit::image("instance8", bezelRing(k, BASIC), C, C));
    analog.push_back(Kit::image("mutato", needleUp(k, BASIC, ink::AMBER), C, C));
    analog.push_back(Kit::image("max", markerUp(k, BASIC, ink::AMBER), C, C));
    analog.push_back(Kit::image("min", markerUp(k, BASIC, ink::AMBER), C, C));
    analog.push_back(windHub(k, BASIC, "instance6"));
    DigitSpec speed;
    speed.size = 50;
    speed.fontScale = 0.9;
    analog.push_back(Kit::text("ulabel", C - 50, C + 26, 100, 30, 24, GREY_TEXT, "kts"));
    analog.push_back(
        k.digits("minidigi", BASIC, std::round(C - k.digitsWidth(speed) / 2), C - 62, speed));

    // The lower block is again a speed, so the shifted layout and the unit text are the same as on
    // the other wind dials.
    const DigitalFace f = windDigitalLayout(k, true);
    std::vector<Node> digital;
    digital.push_back(
        Kit::image("instance9", digitalFace(k, GROUND, "ground_digital", "GWD", "GWS", f), C, C));
    digital.push_back(
        Kit::text("ulabel", f.x2 + k.digitsWidth(f.big2) + 2, 340, 76, 36, 28, WHITE_TEXT, "kts"));
    for (Node& n : digitalReadouts(k, f)) digital.push_back(std::move(n));

    Atlas at;
    at.name = "ground_wind";
    at.root.push_back(Kit::container("analog", 0, 0, DIAL, DIAL, std::move(analog)));
    at.root.push_back(Kit::container("digital", 0, 0, DIAL, DIAL, std::move(digital)));
    k.set().atlases.push_back(std::move(at));
}

// The fixed lubber mark at 12 o'clock of a heading-up dial.
void lubber(QPainter& p, double c, double tipRadius, double size) {
    // The triangle points inwards. With a tip radius of 204 and a size of 26 its base lies at
    // radius 230 and is 31.2 pixels wide, which stays within the bezel's opening.
    QPolygonF tri;
    tri << QPointF(c, c - tipRadius) << QPointF(c - size * 0.6, c - tipRadius - size)
        << QPointF(c + size * 0.6, c - tipRadius - size);
    p.setPen(QPen(QColor(0, 0, 0, 180), 2));
    p.setBrush(ink::AMBER);
    p.drawPolygon(tri);
}

void compassDial(Kit& k, const QString& atlas, bool headingUp) {
    std::vector<Node> analog;
    // A heading-up dial keeps the fixed mark on the face and gets its rose as a separate record,
    // "forgo", so the card can turn under the mark. The other dial prints the rose on the face
    // itself.
    if (headingUp) {
        analog.push_back(Kit::image(
            "instance2",
            dialFace(k, COMPASS, "heading_face", [](QPainter& p) { lubber(p, C, 204, 26); }), C,
            C));
    } else {
        analog.push_back(Kit::image("instance2",
                                    dialFace(k, COMPASS, "compass_face",
                                             [](QPainter& p) {
                                                 ScaleFace rose =
                                                     scales::compassRose(C, SCALE_OUTER, true);
                                                 drawScale(p, rose, 22, 12, 10, 30);
                                             }),
                                    C, C));
    }
    analog.push_back(Kit::image("instance7", bezelRing(k, BASIC), C, C));
    if (headingUp) {
        analog.push_back(
            Kit::image("forgo",
                       k.pic(COMPASS, "heading_card", FRAME, FRAME, FRAME / 2, FRAME / 2,
                             [](QPainter& p) {
                                 ScaleFace rose = scales::compassRose(FRAME / 2, 220, true);
                                 drawScale(p, rose, 22, 12, 10, 30);
                             }),
                       C, C));
        analog.push_back(Kit::image("mutato", needleUp(k, BASIC, ink::CYAN, 12), C, C));
    } else {
        analog.push_back(Kit::image("mutato", needleUp(k, BASIC, ink::AMBER), C, C));
        // The cyan needle is requested on the COMPASS sheet here but on BASIC for the heading
        // dial. Keys are unique per sheet only, so these are two pictures.
        analog.push_back(Kit::image("cogmutato", needleUp(k, COMPASS, ink::CYAN, 12), C, C));
    }
    // The centre hub with its caption; the heading dial sets the pivot's y to 76 itself.
    analog.push_back(Kit::image("instance5",
                                k.pic(COMPASS, "compass_hub", 152, 152, 76, 76,
                                      [](QPainter& p) {
                                          drawHub(p, 76);
                                          caption(p, 76, 34, QStringLiteral("HDG"), 17);
                                      }),
                                C, C));
    DigitSpec hdg;
    hdg.size = 58;
    hdg.fracChars = 0;
    // The digits sit 10 pixels below the exact middle to clear the HDG caption in the upper part
    // of the hub.
    analog.push_back(k.digits("digi", BASIC, std::round(C - k.digitsWidth(hdg) / 2),
                              std::round(C - k.digitsHeight(hdg) / 2 + 10), hdg));

    DigitalFace f = windDigitalLayout(k, true);
    // Both values are angles here, so no unit text follows the lower one and the 22-pixel shift is
    // undone. This must happen before the face and the digits read the layout, because the printed
    // degree sign is placed from x2 too.
    f.x2 = std::round(C - k.digitsWidth(f.big2) / 2);
    std::vector<Node> digital;
    digital.push_back(Kit::image(
        "instance8", digitalFace(k, COMPASS, "compass_digital", "HEADING", "COG", f, true), C, C));
    for (Node& n : digitalReadouts(k, f)) digital.push_back(std::move(n));

    Atlas at;
    at.name = atlas;
    at.root.push_back(Kit::container("analog", 0, 0, DIAL, DIAL, std::move(analog)));
    at.root.push_back(Kit::container("digital", 0, 0, DIAL, DIAL, std::move(digital)));
    k.set().atlases.push_back(std::move(at));
}

}  // namespace

void buildWindDials(Kit& k) {
    windDial(k, "app_wind", true);
    windDial(k, "true_wind", false);
    groundWind(k);
}

void buildCompassDials(Kit& k) {
    compassDial(k, "compass", false);
    // Both variants use the same hub, digital face and bezel keys; only the analog face, card and
    // needles differ.
    compassDial(k, "heading", true);
}

}  // namespace ulvar::art
