// The needle gauges: boat speed, VMG, temperature and depth, the performance dial
// and the performance board. Gauge needles and their markers rest pointing down.

#include "Parts.h"
#include "Scales.h"

#include <QPainterPath>

namespace ulvar::art {

namespace {

constexpr double FRAME = 464;  // dial faces, inside the bezel
const quint32 WHITE_TEXT = 0xF4F6F8;
const quint32 GREY_TEXT = 0x9AA7B4;

void caption(QPainter& p, double x, double y, const QString& text, double px = 22,
             const QColor& color = ink::GREY) {
    centredText(p, QPointF(x, y), text, boldFont(px), color);
}

// A dial face from a printed scale, with the unit name in the gap at the bottom.
PicturePtr scaleFace(Kit& k, const QString& sheet, ScaleFace s, const QString& unitName) {
    // s is a copy, so the caller's scale stays as it was. Sheet and key must be filled in before
    // the scale is recorded, because that entry is what ties the tick directions to this picture.
    // The id has to be unique on the sheet, since the key is made from it.
    const QString key = QStringLiteral("face_") + s.id;
    s.sheet = sheet;
    s.key = key;
    k.set().scales.push_back(s);
    return k.pic(sheet, key, FRAME, FRAME, FRAME / 2, FRAME / 2, [s, unitName](QPainter& p) {
        drawScale(p, s, 22, 12, 10, 30);
        // The name is centred 188 pixels below the dial centre, at y = 420 of 464.
        caption(p, FRAME / 2, FRAME / 2 + 188, unitName, 20, ink::AMBER);
    });
}

// The unit name of a digital face, as a picture.
PicturePtr unitPicture(Kit& k, const QString& sheet, const QString& unitName) {
    // The key is built from the printed name, not from the unit id, so instruments that ask for
    // the same name on the same sheet share one picture.
    return k.pic(sheet, QStringLiteral("unit_") + unitName, 150, 30, 75, 15,
                 [unitName](QPainter& p) { caption(p, 75, 15, unitName, 22, ink::AMBER); });
}

// The id selects the scale and ends the record names ("szlap_kts", "unit_kts"); the name is only
// printed.
struct Unit {
    QString id, name;
};

// The order matters: the loops show the first entry at the start and hide the rest.
const std::vector<Unit> SPEED_UNITS = {
    {"kts", "KNOTS"}, {"mph", "MPH"}, {"kmph", "KM/H"}, {"mps", "M/S"}};
const std::vector<Unit> TEMP_UNITS = {{"C", "\u00B0C"}, {"F", "\u00B0F"}};

// Two values with their minimum and maximum on a round digital face.
struct TwoValueLayout {
    // Both big values have the same size, so a single x centres them both.
    DigitSpec big, small;
    double x, y1, y2, minY1, minY2;
};

// The printed face and the digit records each call this function instead of passing a layout
// along. It depends only on the Kit's digit measures, so both get the same positions.
TwoValueLayout twoValues(Kit& k) {
    TwoValueLayout l;
    l.big.size = 96;
    l.small.size = 32;
    l.x = std::round(C - k.digitsWidth(l.big) / 2);
    l.y1 = 76;
    l.minY1 = 200;
    l.y2 = 292;
    l.minY2 = 414;
    return l;
}

PicturePtr twoValueFace(Kit& k, const QString& sheet, const QString& key, const QString& top,
                        const QColor& topColor, const QString& bottom, const QColor& bottomColor) {
    const TwoValueLayout l = twoValues(k);
    const double sw = k.digitsWidth(l.small);
    // Middle of the digit row, 2 pixels lower, because captions are centred on their point while
    // digits hang from the top.
    const double r1 = l.minY1 + k.digitsHeight(l.small) / 2 + 2;
    const double r2 = l.minY2 + k.digitsHeight(l.small) / 2 + 2;
    return k.pic(sheet, key, DIAL, DIAL, C, C, [=](QPainter& p) {
        roundBody(p, QPointF(C, C), C);
        caption(p, C, 62, top, 22, topColor);
        caption(p, C - 16 - sw - 24, r1, QStringLiteral("MIN"), 16);
        caption(p, C + 16 + sw + 24, r1, QStringLiteral("MAX"), 16);
        p.setPen(QPen(QColor(0x34, 0x40, 0x4D), 2));
        // Two short rules instead of one long one: the gap from x = 140 to 372 holds the unit
        // picture, which is 150 wide and centred on the dial.
        p.drawLine(QPointF(48, 256), QPointF(140, 256));
        p.drawLine(QPointF(DIAL - 140, 256), QPointF(DIAL - 48, 256));
        caption(p, C, 292, bottom, 22, bottomColor);
        caption(p, C - 16 - sw - 22, r2, QStringLiteral("MIN"), 16);
        caption(p, C + 16 + sw + 22, r2, QStringLiteral("MAX"), 16);
    });
}

std::vector<Node> twoValueReadouts(Kit& k) {
    const TwoValueLayout l = twoValues(k);
    const double sw = k.digitsWidth(l.small);
    std::vector<Node> v;
    v.push_back(k.digits("digi1", BASIC, l.x, l.y1, l.big));
    // The lower digits start 12 pixels below y2, at 304, because the lower caption is centred at
    // 292. The upper value needs no such step, as its caption stands at 62 and its digits at 76.
    v.push_back(k.digits("digi2", BASIC, l.x, l.y2 + 12, l.big));
    v.push_back(k.digits("digimin1", BASIC, C - 8 - sw, l.minY1, l.small));
    v.push_back(k.digits("digimax1", BASIC, C + 8, l.minY1, l.small));
    v.push_back(k.digits("digimin2", BASIC, C - 8 - sw, l.minY2, l.small));
    v.push_back(k.digits("digimax2", BASIC, C + 8, l.minY2, l.small));
    return v;
}

// Filled by position in buildGauges, so a new or moved field means changing each initialiser
// there. The hub and face fields hold record names, not picture keys.
struct GaugeSpec {
    QString atlas, sheet;  // the gauge sheet (dial faces, unit pictures, hub captions)
    bool temperature;
    QString q1, q2;            // captions
    QColor c1, c2;             // needle colours of quantity 1 and 2
    QString needle1, needle2;  // which of mutato1 / mutato2 shows quantity 1
    QString hubBasic, hubOwn, digitalFace;
    int centreChars;
    double centreScale;
};

void gauge(Kit& k, const GaugeSpec& g) {
    std::vector<Node> analog;
    // The body is requested on the SPEED sheet whatever the gauge's own sheet is, so the speed,
    // VMG, temperature and depth dials share one picture.
    analog.push_back(Kit::image("instance2", dialBody(k, SPEED), C, C));
    const auto& units = g.temperature ? TEMP_UNITS : SPEED_UNITS;
    for (size_t i = 0; i < units.size(); ++i) {
        // Both branches use the centre of the 464-pixel face (232) and start the ticks at radius
        // 220. The unit id must be one the chosen scale function knows.
        const ScaleFace s = g.temperature ? scales::temperature(units[i].id, FRAME / 2, 220)
                                          : scales::speed(units[i].id, FRAME / 2, 220);
        analog.push_back(Kit::image(QStringLiteral("szlap_") + units[i].id,
                                    scaleFace(k, g.sheet, s, units[i].name), C, C, i == 0));
    }
    // Quantity 1's needle is named by the member table; the other name shows quantity 2.
    const bool firstIsOne = g.needle1 == QLatin1String("mutato1");
    // Colours follow the quantity, not the record name. For "speed", needle1 is "mutato2", so
    // mutato2 gets amber for STW and mutato1 gets white for SOG; for "temperature" mutato1 gets
    // the amber of AIR. Swapping names without this step would show each needle in the other's
    // colour.
    const QColor m1 = firstIsOne ? g.c1 : g.c2, m2 = firstIsOne ? g.c2 : g.c1;
    analog.push_back(Kit::image("mutato1", needleDown(k, BASIC, m1), C, C));
    analog.push_back(Kit::image("mutato2", needleDown(k, BASIC, m2), C, C));
    // The markers are numbered by quantity, so they take c1 and c2 directly and need no swap.
    analog.push_back(Kit::image("min1", markerDown(k, BASIC, g.c1), C, C));
    analog.push_back(Kit::image("max1", markerDown(k, BASIC, g.c1), C, C));
    analog.push_back(Kit::image("min2", markerDown(k, BASIC, g.c2), C, C));
    analog.push_back(Kit::image("max2", markerDown(k, BASIC, g.c2), C, C));
    // Added after needles and markers so that it covers the needles' roots; the captions and
    // digits that follow lie on top of it.
    analog.push_back(Kit::image(g.hubBasic, hub(k, BASIC, HUB_R), C, C));
    DigitSpec centre;
    centre.intChars = g.centreChars;
    centre.size = 44;
    centre.fontScale = g.centreScale;
    if (g.centreChars == 2) centre.a = QStringLiteral("--");
    const double cw = k.digitsWidth(centre), ch = k.digitsHeight(centre);
    // The digits move 16 pixels right of centre to leave room for the captions on their left.
    const double cx = std::round(C - cw / 2 + 16);
    // Caption offsets count from the picture's centre, which lies on the dial centre, hence cx -
    // C. The 22 pixels are measured from the left edge of the digits. "WATER" is printed as "SEA"
    // on the hub only; the digital face below keeps the full word.
    analog.push_back(Kit::image(
        g.hubOwn,
        captions(
            k, g.sheet, QStringLiteral("hub_") + g.atlas, 2 * HUB_R, 2 * HUB_R,
            {{g.q1, cx - C - 22, -ch / 2 - 4, 16, g.c1},
             {g.q2 == "WATER" ? QStringLiteral("SEA") : g.q2, cx - C - 22, ch / 2 + 8, 16, g.c2}}),
        C, C));
    // The two rows stand either side of the dial centre: the upper ends 2 pixels above it and the
    // lower starts 6 pixels below. Each caption is centred within 2 pixels of the middle of its
    // row.
    analog.push_back(k.digits("digi1", BASIC, cx, std::round(C - ch - 2), centre));
    analog.push_back(k.digits("digi2", BASIC, cx, std::round(C + 6), centre));

    std::vector<Node> digital;
    digital.push_back(Kit::image(
        g.digitalFace,
        twoValueFace(k, g.sheet, QStringLiteral("digital_") + g.atlas, g.q1, g.c1, g.q2, g.c2), C,
        C));
    // All unit pictures lie on the same spot in the gap between the rules, so only one may be
    // visible at a time.
    for (size_t i = 0; i < units.size(); ++i)
        digital.push_back(Kit::image(QStringLiteral("unit_") + units[i].id,
                                     unitPicture(k, g.sheet, units[i].name), C, C + 2, i == 0));
    // Moves the nodes out of the returned vector, which stays alive until the loop is done.
    for (Node& n : twoValueReadouts(k)) digital.push_back(std::move(n));

    Atlas at;
    at.name = g.atlas;
    at.root.push_back(Kit::container("analog", 0, 0, DIAL, DIAL, std::move(analog)));
    at.root.push_back(Kit::container("digital", 0, 0, DIAL, DIAL, std::move(digital)));
    k.set().atlases.push_back(std::move(at));
}

}  // namespace

void buildGauges(Kit& k) {
    // STW and WIND are amber and belong to mutato2; their partners are white and belong to
    // mutato1.
    gauge(k, {"speed", SPEED, false, "STW", "SOG", ink::AMBER, ink::WHITE, "mutato2", "mutato1",
              "instance16", "instance13", "instance17", 2, 1});
    // One more integer character than the speed gauge in the same hub, so the glyphs are scaled to
    // 0.875.
    gauge(k, {"vmg", SPEED, false, "WIND", "WPT", ink::AMBER, ink::WHITE, "mutato2", "mutato1",
              "instance18", "instance15", "instance19", 3, 0.875});
    // Here quantity 1 keeps mutato1, which makes this the one gauge where needle number and
    // quantity number agree.
    gauge(k, {"temperature", TEMPERATURE, true, "AIR", "WATER", ink::AMBER, ink::CYAN, "mutato1",
              "mutato2", "instance19", "instance9", "instance20", 3, 0.9});
}

void buildDepth(Kit& k) {
    struct DepthUnit {
        QString id, name;
    };
    const std::vector<DepthUnit> units = {{"m", "METRES"}, {"feet", "FEET"}, {"fathom", "FATHOMS"}};
    std::vector<Node> analog;
    analog.push_back(Kit::image("instance2", dialBody(k, SPEED), C, C));
    // Same pattern as the other gauges: one face per unit in the same place, with metres shown
    // first.
    for (size_t i = 0; i < units.size(); ++i)
        analog.push_back(Kit::image(
            QStringLiteral("szlap_") + units[i].id,
            scaleFace(k, DEPTH, scales::depth(units[i].id, FRAME / 2, 220), units[i].name), C, C,
            i == 0));
    analog.push_back(
        Kit::text("label", C - 120, C + 104, 240, 26, 18, GREY_TEXT, "Depth Below Transducer"));
    analog.push_back(Kit::image("mutato", needleDown(k, BASIC, ink::AMBER), C, C));
    analog.push_back(Kit::image("min", markerUp(k, BASIC, ink::AMBER), C, C));
    analog.push_back(Kit::image("max", markerUp(k, BASIC, ink::AMBER), C, C));
    analog.push_back(Kit::image("instance11", hub(k, BASIC, HUB_R), C, C));
    // The hub itself is the shared plain one; the word is a transparent picture of the same size
    // laid over it, 52 pixels above the centre. The digits below are lowered by 8 pixels to clear
    // it.
    analog.push_back(Kit::image(
        "instance9",
        captions(k, BASIC, "hub_depth", 2 * HUB_R, 2 * HUB_R, {{"DEPTH", 0, -52, 16, ink::GREY}}),
        C, C));
    DigitSpec centre;
    centre.size = 56;
    centre.fontScale = 0.9;
    analog.push_back(k.digits("digi", BASIC, std::round(C - k.digitsWidth(centre) / 2),
                              std::round(C - k.digitsHeight(centre) / 2 + 8), centre));

    DigitSpec big;
    big.size = 112;
    DigitSpec small;
    small.size = 32;
    DigitSpec offset;
    offset.intChars = 2;
    offset.size = 30;
    offset.fontScale = 0.92;
    offset.a = QStringLiteral("--");
    const double bw = k.digitsWidth(big), sw = k.digitsWidth(small);
    // The 24-pixel shift to the left makes room for the unit text, which starts 2 pixels after the
    // digits.
    const double bx = std::round(C - bw / 2 - 24), by = 92;
    const double minY = 252;
    // The plate is painted into the face, and the offset digits and their unit are placed from the
    // same rectangle, so moving it moves all three. For a QRectF, right() is left plus width, here
    // 432.
    const QRectF plate(300, 330, 132, 46);
    std::vector<Node> digital;
    digital.push_back(Kit::image(
        "instance12",
        k.pic(DEPTH, "depth_digital", DIAL, DIAL, C, C,
              [=](QPainter& p) {
                  roundBody(p, QPointF(C, C), C);
                  // minY is the top of the digits; the captions need the middle of the row.
                  const double row = minY + k.digitsHeight(small) / 2 + 2;
                  caption(p, C - 16 - sw - 24, row, QStringLiteral("MIN"), 16);
                  caption(p, C + 16 + sw + 24, row, QStringLiteral("MAX"), 16);
                  p.setPen(QPen(QColor(0x34, 0x40, 0x4D), 2));
                  p.drawLine(QPointF(48, 306), QPointF(DIAL - 48, 306));
                  p.setPen(Qt::NoPen);
                  p.setBrush(QColor(0xD8, 0xDE, 0xE4));
                  p.drawRoundedRect(plate, 8, 8);
                  caption(p, plate.center().x(), plate.top() - 12, QStringLiteral("OFFSET"), 15);
              }),
        C, C));
    digital.push_back(k.digits("digi1", BASIC, bx, by, big));
    digital.push_back(k.digits("digimin1", BASIC, C - 8 - sw, minY, small));
    digital.push_back(k.digits("digimax1", BASIC, C + 8, minY, small));
    // The hull drawing: sea surface, hull and keel, sea bottom; arrows from the
    // transducer, the keel and the surface down to the bottom.
    const double rw = 190, rh = 150;
    // Makes a painter for a downward arrow whose tip lies exactly at y = len, so len must equal
    // the height given to the picture. The shaft stops 12 pixels short and the head begins 14
    // short, so the two overlap. The pivot at (8, 0) lets a record be placed by the top of the
    // shaft.
    const auto arrow = [](double len) {
        return [len](QPainter& p) {
            p.setPen(QPen(ink::AMBER, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(8, 0), QPointF(8, len - 12));
            QPolygonF head;
            head << QPointF(0, len - 14) << QPointF(16, len - 14) << QPointF(8, len);
            p.setPen(Qt::NoPen);
            p.setBrush(ink::AMBER);
            p.drawPolygon(head);
        };
    };
    std::vector<Node> hull;
    hull.push_back(Kit::image("instance17",
                              k.pic(DEPTH, "depth_sea", rw, rh, 0, 0,
                                    [=](QPainter& p) {
                                        p.setPen(QPen(ink::CYAN, 3));
                                        p.drawLine(QPointF(0, 30), QPointF(rw, 30));
                                        QPainterPath bottom;
                                        // The bottom is a closed shape: a wavy upper edge from y =
                                        // 140 at the left to 136 at the right, then down and back
                                        // along the lower edge of the box.
                                        bottom.moveTo(0, rh - 10);
                                        bottom.cubicTo(rw * 0.3, rh - 20, rw * 0.6, rh, rw,
                                                       rh - 14);
                                        bottom.lineTo(rw, rh);
                                        bottom.lineTo(0, rh);
                                        bottom.closeSubpath();
                                        p.setPen(Qt::NoPen);
                                        p.setBrush(QColor(0x6B, 0x55, 0x3A));
                                        p.drawPath(bottom);
                                    }),
                              0, 0));
    hull.push_back(Kit::image("instance13",
                              k.pic(DEPTH, "depth_hull", 150, 86, 0, 0,
                                    [](QPainter& p) {
                                        QPainterPath h;
                                        h.moveTo(0, 10);
                                        h.lineTo(150, 10);
                                        h.cubicTo(140, 34, 120, 42, 90, 44);
                                        h.lineTo(60, 44);
                                        h.cubicTo(30, 42, 8, 32, 0, 10);
                                        p.setPen(QPen(ink::WHITE, 2.5));
                                        p.setBrush(QColor(0x3A, 0x48, 0x57));
                                        p.drawPath(h);
                                        QPolygonF keel;
                                        keel << QPointF(68, 44) << QPointF(86, 44)
                                             << QPointF(82, 84) << QPointF(72, 84);
                                        p.drawPolygon(keel);
                                        p.setBrush(ink::AMBER);
                                        p.setPen(Qt::NoPen);
                                        // The transducer dot. The hull is placed at (20, 10), so
                                        // it lies at (60, 48) in the drawing, just above the start
                                        // of the first arrow.
                                        p.drawEllipse(QPointF(40, 38), 5, 5);
                                    }),
                              20, 10));
    // Each arrow starts where its depth is measured from and ends near the sea bottom. The first
    // runs from the transducer at y = 52 to 140, the second from the keel's foot at 94 to 144, the
    // third from just under the surface line at 32 to 142. All three start hidden. Moving the hull
    // or the sea means moving these numbers too.
    hull.push_back(
        Kit::image("nyil_dbt", k.pic(DEPTH, "arrow_dbt", 16, 88, 8, 0, arrow(88)), 60, 52, false));
    hull.push_back(
        Kit::image("nyil_dbk", k.pic(DEPTH, "arrow_dbk", 16, 50, 8, 0, arrow(50)), 97, 94, false));
    hull.push_back(Kit::image("nyil_dbs", k.pic(DEPTH, "arrow_dbs", 16, 110, 8, 0, arrow(110)), 150,
                              32, false));
    // The drawing spans x = 96 to 286, which keeps it clear of the offset plate that begins at
    // 300. Its children use coordinates inside this container.
    digital.push_back(Kit::container("rajz", 96, 318, rw, rh, std::move(hull)));
    DigitSpec off = offset;
    // Black digits, because the plate is light while the rest of the face is dark.
    off.color = 0x000000;
    digital.push_back(k.digits("offset", BASIC, plate.left() + 6, plate.top() + 2, off));
    digital.push_back(
        Kit::text("offset_unit", plate.right() - 40, plate.top() + 8, 36, 30, 12, 0x161E27, "m"));
    digital.push_back(Kit::text("unit", bx + bw + 2, by + 40, 62, 70, 18, WHITE_TEXT, "m"));
    digital.push_back(
        Kit::text("label", 112, 62, 300, 28, 21, GREY_TEXT, "Depth Below Transducer"));

    Atlas at;
    at.name = "depth";
    at.root.push_back(Kit::container("analog", 0, 0, DIAL, DIAL, std::move(analog)));
    at.root.push_back(Kit::container("digital", 0, 0, DIAL, DIAL, std::move(digital)));
    k.set().atlases.push_back(std::move(at));
}

void buildPerformance(Kit& k) {
    // Perf1: boat speed needle over the target-speed arc, percentage in the centre.
    std::vector<Node> analog;
    analog.push_back(Kit::image("instance2", dialBody(k, PERF), C, C));
    // Built here but added to the list only after the arc and the scales, so that it lies above
    // them. The container's position and pivot are both the dial centre: its area covers the dial
    // exactly, and turning it turns the needle inside about that centre.
    Node needle =
        Kit::container("mutato1", C, C, DIAL, DIAL,
                       {Kit::image("instance8", needleDown(k, PERF, ink::AMBER), C, C)}, C, C);
    analog.push_back(Kit::image("min1", markerDown(k, BASIC, ink::AMBER), C, C));
    analog.push_back(Kit::image("max1", markerDown(k, BASIC, ink::AMBER), C, C));
    // Cyan marks the target speed throughout this instrument: these markers, the arc and the lower
    // caption of the digital face.
    analog.push_back(Kit::image("min2", markerDown(k, PERF, ink::CYAN), C, C));
    analog.push_back(Kit::image("max2", markerDown(k, PERF, ink::CYAN), C, C));
    // Empty outside 210..150 degrees (12 o'clock reference), square, centred on the dial.
    analog.push_back(Kit::image("masked_mc",
                                k.pic(PERF, "target_arc", FRAME, FRAME, FRAME / 2, FRAME / 2,
                                      [](QPainter& p) {
                                          // The band runs clockwise from 210 to 510, that is 150 +
                                          // 360, because the end must be greater than the start.
                                          // That is 300 degrees over the top, with 60 left empty
                                          // at the bottom. Its outer radius of 218 stays 2 pixels
                                          // inside the radius where the ticks start.
                                          QColor c = ink::CYAN;
                                          c.setAlpha(235);
                                          arcBand(p, QPointF(FRAME / 2, FRAME / 2), 196, 218, 210,
                                                  510, c);
                                      }),
                                C, C));
    for (size_t i = 0; i < SPEED_UNITS.size(); ++i) {
        ScaleFace s = scales::speed(SPEED_UNITS[i].id, FRAME / 2, 220);
        // The prefix gives these faces their own ids and therefore their own keys and scale
        // entries. The ticks are those of the speed gauge, but the pictures lie on the PERF sheet.
        s.id = QStringLiteral("perf1.") + SPEED_UNITS[i].id;
        analog.push_back(Kit::image(QStringLiteral("szlap_") + SPEED_UNITS[i].id,
                                    scaleFace(k, PERF, s, SPEED_UNITS[i].name), C, C, i == 0));
    }
    analog.push_back(std::move(needle));
    analog.push_back(Kit::image("instance13", hub(k, BASIC, HUB_R), C, C));
    // The percent sign is printed 62 pixels right of the centre, so the digits below are moved 8
    // pixels left to balance the pair.
    analog.push_back(
        Kit::image("instance15",
                   captions(k, PERF, "hub_perf1", 2 * HUB_R, 2 * HUB_R,
                            {{"PERFORMANCE", 0, -56, 15, ink::GREY}, {"%", 62, 2, 26, ink::WHITE}}),
                   C, C));
    analog.push_back(Kit::text("speed_type", C - 50, C + 40, 100, 28, 20, GREY_TEXT, "(STW)"));
    DigitSpec pct;
    pct.size = 62;
    // No decimals: the percentage is shown as a whole number.
    pct.fracChars = 0;
    analog.push_back(k.digits("digi1", PERF, std::round(C - k.digitsWidth(pct) / 2 - 8),
                              std::round(C - k.digitsHeight(pct) / 2 - 4), pct));

    const TwoValueLayout l = twoValues(k);
    std::vector<Node> digital;
    digital.push_back(Kit::image(
        "instance16",
        twoValueFace(k, PERF, "digital_perf1", "BOAT SPEED", ink::AMBER, "TARGET", ink::CYAN), C,
        C));
    // Taken from the SPEED sheet under the same keys as the speed gauge's units, so no second copy
    // is drawn on PERF.
    for (size_t i = 0; i < SPEED_UNITS.size(); ++i)
        digital.push_back(Kit::image(QStringLiteral("unit_") + SPEED_UNITS[i].id,
                                     unitPicture(k, SPEED, SPEED_UNITS[i].name), C, C + 2, i == 0));
    for (Node& n : twoValueReadouts(k)) digital.push_back(std::move(n));
    digital.push_back(Kit::text("speed_type", C + 70, 50, 90, 26, 18, GREY_TEXT, "(STW)"));
    (void)l;

    Atlas p1;
    p1.name = "perf1";
    p1.root.push_back(Kit::container("analog", 0, 0, DIAL, DIAL, std::move(analog)));
    p1.root.push_back(Kit::container("digital", 0, 0, DIAL, DIAL, std::move(digital)));
    k.set().atlases.push_back(std::move(p1));

    // Perf3: beat and run angles and VMGs from the polar.
    DigitSpec angle;
    angle.size = 72;
    DigitSpec vmg;
    vmg.intChars = 2;
    vmg.size = 72;
    vmg.a = QStringLiteral("--");
    const double aw = k.digitsWidth(angle), vw = k.digitsWidth(vmg), dh = k.digitsHeight(angle);
    // The angle starts 22 pixels from the left edge and the VMG block ends 22 pixels from the
    // right edge, whatever its width.
    const double ax = 22, vx = DIAL - 22 - vw;
    // The rows are 256 pixels apart, half the board. The label loop below steps by the same
    // amount, so the two must change together.
    const double y1 = 106, y2 = 362;
    std::vector<Node> board;
    board.push_back(Kit::image("instance2",
                               k.pic(PERF, "perf3_panel", DIAL, DIAL, 0, 0,
                                     [](QPainter& p) {
                                         panel(p, QRectF(0, 0, DIAL, DIAL), 22,
                                               QColor(0x15, 0x1D, 0x26), QColor(0x0B, 0x10, 0x16));
                                     }),
                               0, 0));
    board.push_back(Kit::image(
        "instance5",
        k.pic(PERF, "perf3_labels", DIAL, DIAL, 0, 0,
              [=](QPainter& p) {
                  // Draws the labels of both halves from one set of offsets: top is 0 for BEAT and
                  // 256 for RUN. The column captions lie at top + 94, 12 pixels above the digits,
                  // which start at top + 106.
                  for (int half = 0; half < 2; ++half) {
                      const double top = half * 256.0;
                      boxText(p, QRectF(24, top + 22, 200, 34), Qt::AlignLeft | Qt::AlignVCenter,
                              half == 0 ? QStringLiteral("BEAT") : QStringLiteral("RUN"),
                              boldFont(28), half == 0 ? ink::STBD : ink::AMBER);
                      caption(p, ax + aw / 2, top + 94, QStringLiteral("ANGLE"), 17);
                      caption(p, vx + vw / 2, top + 94, QStringLiteral("VMG"), 17);
                      p.setPen(QPen(ink::WHITE, 7));
                      p.setBrush(Qt::NoBrush);
                      // A ring in place of a degree character, centred 14 pixels after the angle
                      // digits and 26 below their top.
                      p.drawEllipse(QPointF(ax + aw + 14, top + 132), 8, 8);
                  }
                  p.setPen(QPen(QColor(0x34, 0x40, 0x4D), 2));
                  p.drawLine(QPointF(20, 256), QPointF(DIAL - 20, 256));
              }),
        0, 0));
    // These two texts follow the headings, so their y values, 26 and 282, also differ by 256.
    board.push_back(Kit::text("speed_type_up", 124, 26, 90, 28, 20, GREY_TEXT, "(STW)"));
    board.push_back(Kit::text("speed_type_down", 124, 282, 90, 28, 20, GREY_TEXT, "(STW)"));
    board.push_back(k.digits("digi1", BASIC, ax, y1, angle));
    board.push_back(k.digits("digi2", BASIC, vx, y1, vmg));
    board.push_back(k.digits("digi3", BASIC, ax, y2, angle));
    board.push_back(k.digits("digi4", BASIC, vx, y2, vmg));
    (void)dh;
    Atlas p3;
    p3.name = "perf3";
    // This board has a digital container only, with no analog counterpart.
    p3.root.push_back(Kit::container("digital", 0, 0, DIAL, DIAL, std::move(board)));
    k.set().atlases.push_back(std::move(p3));
}

}  // namespace ulvar::art
