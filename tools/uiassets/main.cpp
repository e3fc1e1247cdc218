// Draws the UI artwork the app ships: the UI atlas (2 px per point) with its
// description, the launch and spinner pictures and the digital read-out's bitmap
// font. Everything is drawn from code, so the output is the same on every run.
//
//   ulvar_uiassets <app folder> <B612 Bold file> <B612 Mono Regular file>

#include "display/FontRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Palette: deep navy ground, white and signal colours that hold up in sunlight.
const QColor NAVY(0x0B, 0x1F, 0x33);
const QColor SLATE(0x1D, 0x3A, 0x55);
const QColor SLATE_LIGHT(0x2F, 0x55, 0x78);
const QColor CYAN(0x00, 0xB4, 0xE6);
const QColor CYAN_DARK(0x00, 0x7F, 0xA8);
const QColor WHITE(0xFF, 0xFF, 0xFF);
const QColor OFFWHITE(0xEE, 0xF2, 0xF6);
const QColor GREY(0x8A, 0x99, 0xA8);
const QColor DARKGREY(0x3A, 0x44, 0x4E);
const QColor RED(0xE5, 0x2E, 0x2E);
const QColor YELLOW(0xFF, 0xC4, 0x00);
const QColor GREEN(0x2E, 0xE0, 0x6A);
const QColor GREEN_DARK(0x1C, 0x7A, 0x3C);
const QColor INK(0x12, 0x22, 0x30);

// Packing multiplies each piece's size by this and the painter scales by it too, so the rectangles
// in the XML fit what is drawn. The sheet width does not follow it.
constexpr int SCALE = 2;  // pixels per point of the UI atlas

// Both names stay empty until main registers the fonts, so that has to come before any text is
// drawn.
QString boldFamily;
QString monoFamily;

// The size counts in the painter's current units: 14 under the atlas painter's scale of 2 comes
// out 28 pixels high, while 64 on the unscaled launch picture is 64 pixels. Fractions are cut off,
// not rounded.
QFont boldFont(double px) {
    QFont f(boldFamily);
    f.setBold(true);
    f.setPixelSize(static_cast<int>(px));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

using Draw = std::function<void(QPainter&, double w, double h)>;

// One picture of the atlas. `draw` works in points with the origin at the piece's own top left
// corner and never needs to know its place in the sheet; `at` stays empty until writeAtlas has
// packed the pieces.
struct Piece {
    QString name;
    int w, h;  // points
    Draw draw;
    QRect at;  // pixels in the sheet
};

void roundedBox(QPainter& p, QRectF r, double radius, QColor fill, QColor border = {},
                double borderWidth = 0) {
    // Without a border the pen is switched off, not set to width 0, which Qt would draw as a line
    // one pixel wide.
    p.setPen(borderWidth > 0 ? QPen(border, borderWidth) : Qt::NoPen);
    p.setBrush(fill);
    // A stroke is centred on its path, so the box shrinks by half the border to keep the outer
    // edge inside `r`. A border of 1.5 on a 92 by 30 button insets the path by 0.75; without this
    // the piece's clip would cut the outer half away.
    const double inset = borderWidth / 2;
    p.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), radius, radius);
}

void circle(QPainter& p, double cx, double cy, double r, QColor fill, QColor border = {},
            double bw = 0) {
    p.setPen(bw > 0 ? QPen(border, bw) : Qt::NoPen);
    // An invalid colour as the fill leaves the inside unpainted, which gives a bare ring.
    p.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    // `r` is the outer radius, border included: 12 with a border of 1.5 strokes a path of radius
    // 11.25, so the circle just fills a piece of 24 points.
    p.drawEllipse(QPointF(cx, cy), r - bw / 2, r - bw / 2);
}

void hamburger(QPainter& p, double w, double h, QColor bars, bool connected, bool down) {
    if (down) roundedBox(p, QRectF(2, 2, w - 4, h - 4), 4, SLATE_LIGHT);
    p.setPen(Qt::NoPen);
    p.setBrush(bars);
    // In a piece 44 points wide the bars start at x = 12. With the connected dot they move left to
    // 9, which puts the dot's centre at 9 + 20 + 6 = 35 and leaves room for it on the right.
    const double bw = 20, bh = 2.6, x = (w - bw) / 2 - (connected ? 3 : 0);
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(x, h / 2 - 7 + i * 6 - bh / 2, bw, bh), 1.2, 1.2);
    // The dot shares its height, h / 2 - 7, with the middle of the top bar. The navy rim sets it
    // off from whatever lies behind.
    if (connected) circle(p, x + bw + 6, h / 2 - 7, 3.4, GREEN, NAVY, 1);
}

// The lamp body has a fixed radius of 6.5 whatever the piece size; only the glow grows with `w`.
// The glow is painted first so that the body covers its middle.
void lamp(QPainter& p, double w, double h, QColor c, bool glow) {
    if (glow) {
        QRadialGradient g(QPointF(w / 2, h / 2), w / 2);
        QColor outer = c;
        outer.setAlpha(0);
        QColor mid = c;
        mid.setAlpha(110);
        // In a 24 point piece the gradient radius is 12, so this stop lies at 6.6, just outside
        // the lamp's edge. The fade therefore starts where the body ends and reaches full
        // transparency at the piece's border.
        g.setColorAt(0.55, mid);
        g.setColorAt(1, outer);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QRectF(0, 0, w, h));
    }
    circle(p, w / 2, h / 2, 6.5, c, QColor(0, 0, 0, 120), 1);
}

// The outline follows `w` and `h`, but the mark has fixed heights made for 40 points: the bar runs
// from 13 to 27 and the dot from 29 to 34, above the base at 36. A piece of another height needs
// new numbers here.
void warningTriangle(QPainter& p, double w, double h, QColor fill, QColor mark) {
    QPainterPath tri;
    tri.moveTo(w / 2, 3);
    tri.lineTo(w - 2, h - 4);
    tri.lineTo(2, h - 4);
    tri.closeSubpath();
    p.setPen(QPen(fill.darker(130), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(tri);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawRoundedRect(QRectF(w / 2 - 2.2, 13, 4.4, 14), 2, 2);
    p.drawEllipse(QPointF(w / 2, 31.5), 2.5, 2.5);
}

// Points down when open and right when closed. The points are fractions of the piece, so the shape
// follows its size, but the pen width does not.
void chevron(QPainter& p, double w, double h, bool open) {
    p.setPen(QPen(INK, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF line;
    if (open)
        line << QPointF(w * 0.25, h * 0.38) << QPointF(w * 0.5, h * 0.64)
             << QPointF(w * 0.75, h * 0.38);
    else
        line << QPointF(w * 0.38, h * 0.25) << QPointF(w * 0.64, h * 0.5)
             << QPointF(w * 0.38, h * 0.75);
    p.drawPolyline(line);
}

void resetIcon(QPainter& p, double w, double h, bool down) {
    circle(p, w / 2, h / 2, w / 2 - 0.5, down ? CYAN_DARK : SLATE, WHITE, 1.5);
    p.setPen(QPen(WHITE, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF arc(w / 2 - 7, h / 2 - 7, 14, 14);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // starts at 100 degrees and runs 290 to end at 30, which leaves a gap of 70 degrees at the
    // upper right.
    p.drawArc(arc, 100 * 16, 290 * 16);
    // Arrow head at the arc's start.
    const double a = 100 * M_PI / 180;
    // The sine is subtracted because y grows downwards on the picture while the arc's angles turn
    // anticlockwise. For a 28 point piece the point is about (12.8, 7.1).
    const QPointF tip(w / 2 + 7 * std::cos(a), h / 2 - 7 * std::sin(a));
    p.setPen(Qt::NoPen);
    p.setBrush(WHITE);
    QPolygonF head;
    // The head points right, into the gap, so the arrow reads as turning clockwise.
    head << tip + QPointF(4.5, 0) << tip + QPointF(-1.5, -4) << tip + QPointF(-1.5, 4);
    p.drawPolygon(head);
}

// Builds the list afresh on each call. The lambdas capture nothing, so the list can outlive this
// function, and they run only when writeAtlas calls them.
std::vector<Piece> pieces() {
    std::vector<Piece> v;
    // The name becomes the SubTexture name and also settles the packing order between pieces of
    // equal height, so each must be unique. Renaming a piece can move others in the sheet.
    auto add = [&](const char* name, int w, int h, Draw d) {
        v.push_back({name, w, h, std::move(d), {}});
    };

    add("btn1_up", 92, 30, [](QPainter& p, double w, double h) {
        roundedBox(p, QRectF(0, 0, w, h), 5, SLATE, SLATE_LIGHT, 1.5);
    });
    add("btn1_down", 92, 30, [](QPainter& p, double w, double h) {
        roundedBox(p, QRectF(0, 0, w, h), 5, CYAN_DARK, CYAN, 1.5);
    });
    add("menu_btn01", 44, 30,
        [](QPainter& p, double w, double h) { hamburger(p, w, h, WHITE, false, false); });
    add("menu_btn02", 44, 30,
        [](QPainter& p, double w, double h) { hamburger(p, w, h, CYAN, false, true); });
    add("menu_connected_btn01", 44, 30,
        [](QPainter& p, double w, double h) { hamburger(p, w, h, WHITE, true, false); });
    add("menu_connected_btn02", 44, 30,
        [](QPainter& p, double w, double h) { hamburger(p, w, h, CYAN, true, true); });
    // "page_off" marks the active page, "page_on" the others.
    add("page_off", 6, 6,
        [](QPainter& p, double w, double h) { circle(p, w / 2, h / 2, 3, WHITE); });
    add("page_on", 6, 6, [](QPainter& p, double w, double h) {
        circle(p, w / 2, h / 2, 3, QColor(0x6F, 0x82, 0x96));
    });
    // Badges pass half the piece size as the radius; circle keeps the border within it, so nothing
    // is clipped.
    add("badge_bg", 24, 24, [](QPainter& p, double w, double h) {
        circle(p, w / 2, h / 2, 12, SLATE_LIGHT, WHITE, 1.5);
    });
    add("alert_badge", 24, 24,
        [](QPainter& p, double w, double h) { circle(p, w / 2, h / 2, 12, RED, WHITE, 1.5); });
    add("info_badge", 24, 24,
        [](QPainter& p, double w, double h) { circle(p, w / 2, h / 2, 12, YELLOW, INK, 1.5); });
    add("led_off", 24, 24, [](QPainter& p, double w, double h) { lamp(p, w, h, DARKGREY, false); });
    add("led_m", 24, 24, [](QPainter& p, double w, double h) { lamp(p, w, h, GREEN_DARK, false); });
    add("led_on", 24, 24, [](QPainter& p, double w, double h) { lamp(p, w, h, GREEN, true); });
    // Row backgrounds are stretched across the screen: plain bands with a separator.
    add("closedlist_element_bg", 8, 44, [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h), OFFWHITE);
        p.fillRect(QRectF(0, h - 1, w, 1), QColor(0xB8, 0xC4, 0xD0));
    });
    add("openedlist_element_bg", 8, 44, [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h), SLATE);
        p.fillRect(QRectF(0, h - 1, w, 1), SLATE_LIGHT);
    });
    add("alarmlist_tegla", 8, 44, [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h), NAVY);
        p.fillRect(QRectF(0, h - 1, w, 1), SLATE_LIGHT);
    });
    add("closeState", 20, 20, [](QPainter& p, double w, double h) { chevron(p, w, h, false); });
    add("openState", 20, 20, [](QPainter& p, double w, double h) { chevron(p, w, h, true); });
    // Scroll thumb: two caps and a body that is stretched without smoothing.
    add("scrolltop", 8, 4, [](QPainter& p, double w, double h) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        // The sides run straight down to y = h at x = 1 and w - 1, the same edges and the same
        // translucent white as the body, so the parts join without a step. Change the three pieces
        // together.
        QPainterPath path;
        path.moveTo(1, h);
        path.lineTo(1, 3);
        path.quadTo(1, 0.5, w / 2, 0.5);
        path.quadTo(w - 1, 0.5, w - 1, 3);
        path.lineTo(w - 1, h);
        path.closeSubpath();
        p.drawPath(path);
    });
    // Uniform from top to bottom, so stretching it changes nothing but its length.
    add("scrollbody", 8, 2, [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(1, 0, w - 2, h), QColor(255, 255, 255, 200));
    });
    add("scrollbottom", 8, 4, [](QPainter& p, double w, double h) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        QPainterPath path;
        path.moveTo(1, 0);
        path.lineTo(1, 1);
        path.quadTo(1, h - 0.5, w / 2, h - 0.5);
        path.quadTo(w - 1, h - 0.5, w - 1, 1);
        path.lineTo(w - 1, 0);
        path.closeSubpath();
        p.drawPath(path);
    });
    add("input_field", 220, 30, [](QPainter& p, double w, double h) {
        roundedBox(p, QRectF(0, 0, w, h), 4, WHITE, GREY, 1.5);
    });
    add("dropdown", 200, 28, [](QPainter& p, double w, double h) {
        roundedBox(p, QRectF(0, 0, w, h), 4, SLATE, SLATE_LIGHT, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(CYAN);
        QPolygonF tri;
        // The arrow is placed from the right edge: it spans x = 184 to 194 in the 200 point field,
        // with its tip at 189.
        tri << QPointF(w - 16, h / 2 - 3) << QPointF(w - 6, h / 2 - 3)
            << QPointF(w - 11, h / 2 + 3.5);
        p.drawPolygon(tri);
    });
    add("pipa_off", 22, 22, [](QPainter& p, double w, double h) {
        roundedBox(p, QRectF(0, 0, w, h), 4, SLATE, WHITE, 2);
    });
    add("pipa_on", 22, 22, [](QPainter& p, double w, double h) {
        roundedBox(p, QRectF(0, 0, w, h), 4, CYAN, WHITE, 2);
        p.setPen(QPen(WHITE, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPolygonF tick;
        // The tick uses fixed points made for the 22 point box and does not follow `w` and `h`.
        tick << QPointF(5.5, 11.5) << QPointF(9.5, 15.5) << QPointF(16.5, 6.5);
        p.drawPolyline(tick);
    });
    add("Radio_btn_off", 20, 20,
        [](QPainter& p, double w, double h) { circle(p, w / 2, h / 2, 10, SLATE, WHITE, 2); });
    add("Radio_btn_on", 20, 20, [](QPainter& p, double w, double h) {
        circle(p, w / 2, h / 2, 10, SLATE, WHITE, 2);
        circle(p, w / 2, h / 2, 5, CYAN);
    });
    // This and the two coloured bars below leave one point free above and below, so all three are
    // 6 points thick and line up when laid over each other.
    add("slider_bg", 16, 8, [](QPainter& p, double w, double h) {
        roundedBox(p, QRectF(0, 1, w, h - 2), 3, QColor(0x5A, 0x6B, 0x7C));
    });
    add("slider_wh", 16, 8,
        [](QPainter& p, double w, double h) { p.fillRect(QRectF(0, 1, w, h - 2), YELLOW); });
    add("slider_red", 16, 8,
        [](QPainter& p, double w, double h) { p.fillRect(QRectF(0, 1, w, h - 2), RED); });
    add("slider_knob", 18, 18,
        [](QPainter& p, double w, double h) { circle(p, w / 2, h / 2, 9, WHITE, CYAN, 2.5); });
    add("csusz_bal", 12, 18, [](QPainter& p, double w, double h) {
        roundedBox(p, QRectF(0, 0, w, h), 3, YELLOW, INK, 1.2);
        // Starting 0.75 left of the middle centres the 1.5 point line: x = 5.25 to 6.75 in a piece
        // 12 wide.
        p.fillRect(QRectF(w / 2 - 0.75, 4, 1.5, h - 8), INK);
    });
    add("csusz_jobb", 12, 18, [](QPainter& p, double w, double h) {
        roundedBox(p, QRectF(0, 0, w, h), 3, RED, WHITE, 1.2);
        p.fillRect(QRectF(w / 2 - 0.75, 4, 1.5, h - 8), WHITE);
    });
    add("marker_actual", 10, 8, [](QPainter& p, double w, double h) {
        p.setPen(QPen(NAVY, 0.8));
        p.setBrush(CYAN);
        QPolygonF tri;
        // The half point margin leaves room for the outline, which reaches 0.4 beyond the path.
        tri << QPointF(w / 2, 0.5) << QPointF(w - 0.5, h - 0.5) << QPointF(0.5, h - 0.5);
        p.drawPolygon(tri);
    });
    add("lh_btn", 40, 20, [](QPainter& p, double w, double h) {
        // A radius of half the height turns the short sides into round ends.
        roundedBox(p, QRectF(0, 0, w, h), h / 2, SLATE, GREY, 1.2);
    });
    add("reset_1", 28, 28, [](QPainter& p, double w, double h) { resetIcon(p, w, h, false); });
    add("reset_2", 28, 28, [](QPainter& p, double w, double h) { resetIcon(p, w, h, true); });
    add("exclamation_red", 40, 40,
        [](QPainter& p, double w, double h) { warningTriangle(p, w, h, RED, WHITE); });
    add("exclamation_yellow", 40, 40,
        [](QPainter& p, double w, double h) { warningTriangle(p, w, h, YELLOW, INK); });
    add("about", 200, 190, [](QPainter& p, double w, double h) {
        roundedBox(p, QRectF(0, 0, w, h), 8, NAVY, SLATE_LIGHT, 1.5);
        // A sail over a wave, then the name; the version text goes below y = 67.
        p.setPen(Qt::NoPen);
        p.setBrush(WHITE);
        QPainterPath sail;
        sail.moveTo(w / 2 - 2, 10);
        sail.quadTo(w / 2 + 18, 26, w / 2 + 16, 44);
        sail.lineTo(w / 2 - 2, 44);
        sail.closeSubpath();
        p.drawPath(sail);
        p.setBrush(CYAN);
        QPainterPath jib;
        jib.moveTo(w / 2 - 6, 16);
        jib.lineTo(w / 2 - 6, 44);
        jib.lineTo(w / 2 - 22, 44);
        jib.closeSubpath();
        p.drawPath(jib);
        p.setPen(QPen(CYAN, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath wave;
        wave.moveTo(w / 2 - 34, 50);
        wave.cubicTo(w / 2 - 20, 44, w / 2 - 8, 56, w / 2 + 4, 50);
        wave.cubicTo(w / 2 + 16, 44, w / 2 + 26, 56, w / 2 + 34, 50);
        p.drawPath(wave);
        p.setPen(WHITE);
        p.setFont(boldFont(14));
        p.drawText(QRectF(0, 52, w, 16), Qt::AlignCenter, "ULVAR");
        p.setPen(QPen(SLATE_LIGHT, 1));
        // The rule lies at y = 166 and the subtitle below it, so the space between the name and
        // the rule stays empty.
        p.drawLine(QPointF(20, h - 24), QPointF(w - 20, h - 24));
        p.setPen(GREY);
        p.setFont(boldFont(9));
        p.drawText(QRectF(0, h - 22, w, 16), Qt::AlignCenter, "Sailing instruments");
    });
    return v;
}

// Creates the folders on the way to `path` first, since QImage does not. The format is given by
// name, so the file's ending plays no part.
bool save(const QImage& img, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool writeText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Opened without the Text flag, so a newline stays a single byte on every platform and the
    // output does not depend on where the tool runs.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(text.toUtf8());
    return true;
}

// Packs the pieces, draws them, then describes them. Packing has to come first: it fills in `at`,
// which the drawing and the XML both read.
bool writeAtlas(const QString& dir) {
    std::vector<Piece> list = pieces();
    // Shelf packing, tallest first (then by name), so the layout never changes.
    std::vector<Piece*> order;
    // The pointers refer into `list`, so what packing stores in `at` is seen by the later loops.
    // `list` must not grow or be reordered from here on, or they would dangle or point at other
    // pieces.
    for (auto& p : list) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const Piece* a, const Piece* b) {
        return a->h != b->h ? a->h > b->h : a->name < b->name;
    });
    const int sheetW = 1024, pad = 2;
    int x = pad, y = pad, shelf = 0;
    for (Piece* p : order) {
        const int pw = p->w * SCALE, ph = p->h * SCALE;
        // Starts a new shelf when the piece would not fit with its gap. After btn1_up, `x` is 994;
        // input_field needs 440 pixels, so it goes to x = 2, y = 2 + 380 + 2 = 384, below the 380
        // pixel "about" panel that set the first shelf's height. A piece must be at most 1020
        // pixels, or 510 points, wide to fit at all.
        if (x + pw + pad > sheetW) x = pad, y += shelf + pad, shelf = 0;
        p->at = QRect(x, y, pw, ph);
        x += pw + pad;
        // With the tallest first, the first piece on a shelf sets its height, and later ones never
        // raise it.
        shelf = std::max(shelf, ph);
    }
    // The height is the smallest power of two that holds the last shelf and its gap: a need of 546
    // pixels gives 1024.
    int sheetH = 1;
    while (sheetH < y + shelf + pad) sheetH *= 2;
    QImage sheet(sheetW, sheetH, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the gaps and the soft edges need a cleared ground.
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Piece& p : list) {
        painter.save();
        // Set before the translation, while coordinates are still sheet pixels. It keeps a drawing
        // from spilling into its neighbours; restore() lifts it again, along with the pen, brush
        // and transform the piece left behind.
        painter.setClipRect(p.at);
        painter.translate(p.at.topLeft());
        // Must follow the translation: the other way round the offset, already in pixels, would be
        // doubled as well.
        painter.scale(SCALE, SCALE);
        p.draw(painter, p.w, p.h);
        painter.restore();
    }
    painter.end();

    QString xml;
    QTextStream out(&xml);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas "
           "imagePath=\"ui_elements.png\">\n";
    std::vector<const Piece*> byName;
    for (const auto& p : list) byName.push_back(&p);
    // Sorted by name, so the entries keep their order in the XML even when a changed size moves
    // pieces about the sheet.
    std::sort(byName.begin(), byName.end(),
              [](const Piece* a, const Piece* b) { return a->name < b->name; });
    for (const Piece* p : byName)
        out << "  <SubTexture name=\"" << p->name << "\" x=\"" << p->at.x() << "\" y=\""
            << p->at.y() << "\" width=\"" << p->at.width() << "\" height=\"" << p->at.height()
            << "\"/>\n";
    out << "</TextureAtlas>\n";
    // The stream buffers its text, so `xml` is complete only after this.
    out.flush();
    // PNG stores colour not multiplied by alpha, hence the conversion from the format used for
    // painting. If the picture cannot be saved, the description is not written.
    return save(sheet.convertToFormat(QImage::Format_ARGB32), dir + "/ui_elements.png") &&
           writeText(dir + "/ui_elements.xml", xml);
}

// Draws around `c` in a space of its own, about 140 units wide, which `s` enlarges. Pen widths
// scale too: the wave's 5 becomes 8 pixels at 1.6. The painter's state is restored, so the caller
// must set its own pen afterwards.
void drawLogo(QPainter& p, QPointF c, double s) {
    p.save();
    p.translate(c);
    p.scale(s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(WHITE);
    QPainterPath sail;
    sail.moveTo(2, -60);
    sail.quadTo(46, -20, 40, 30);
    sail.lineTo(2, 30);
    sail.closeSubpath();
    p.drawPath(sail);
    p.setBrush(CYAN);
    QPainterPath jib;
    jib.moveTo(-6, -46);
    jib.lineTo(-6, 30);
    jib.lineTo(-44, 30);
    jib.closeSubpath();
    p.drawPath(jib);
    p.setPen(QPen(CYAN, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath wave;
    wave.moveTo(-70, 46);
    wave.cubicTo(-46, 34, -24, 58, 0, 46);
    wave.cubicTo(24, 34, 46, 58, 70, 46);
    p.drawPath(wave);
    p.restore();
}

bool writeLaunch(const QString& path) {
    QImage img(640, 1136, QImage::Format_ARGB32);
    img.fill(NAVY);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawLogo(p, QPointF(320, 330), 1.6);
    p.setPen(WHITE);
    p.setFont(boldFont(64));
    // The box spans the full width, so the text is centred at x = 320 under the logo. The logo's
    // wave ends near y = 404, above the box's top at 440.
    p.drawText(QRectF(0, 440, 640, 80), Qt::AlignCenter, "ULVAR");
    p.setPen(GREY);
    p.setFont(boldFont(24));
    p.drawText(QRectF(0, 516, 640, 40), Qt::AlignCenter, "SAILING INSTRUMENTS");
    p.end();
    return save(img, path);
}

bool writeSpinner(const QString& path) {
    QImage img(96, 96, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Twelve ticks fading round the circle.
    for (int i = 0; i < 12; ++i) {
        QColor c = i == 0 ? CYAN : WHITE;
        // Opacity falls by 18 a step, from 255 on the cyan tick to 255 - 11 * 18 = 57 on the last,
        // so it stays above zero.
        c.setAlpha(255 - i * 18);
        p.save();
        p.translate(48, 48);
        // The negative angle places the fading ticks anticlockwise from the bright one at the top,
        // like a trail behind a clockwise turn. Each tick starts again from the saved state;
        // otherwise the offsets and angles would add up.
        p.rotate(-i * 30);
        p.setPen(QPen(c, 8, Qt::SolidLine, Qt::RoundCap));
        // Runs from radius 38 to 24. The round cap adds 4, so the tick reaches 42 and stays inside
        // the 48 pixels from the centre to the edge.
        p.drawLine(QPointF(0, -38), QPointF(0, -24));
        p.restore();
    }
    p.end();
    return save(img, path);
}

// The digital read-out face: B612 Mono, white, in equal cells so digits line up.
bool writeDigitalFont(const QString& dir) {
    // The order here sets both the place in the sheet and the order of the entries. A character
    // added must also be in the mono face, whose cells are measured from "0" alone.
    const QString glyphs = QStringLiteral("0123456789-.+: ");
    const int px = 128;  // glyph picture size; the description says 2 px per point
    QFont f(monoFamily);
    f.setPixelSize(px);
    f.setHintingPreference(QFont::PreferNoHinting);
    QImage probe(1, 1, QImage::Format_ARGB32);
    // Measured against an image like the sheet, so the widths agree with what is drawn there.
    const QFontMetricsF fm(f, &probe);
    // Rounded up, so a fractional advance is not cut off at the cell's edge.
    const int cellW = static_cast<int>(std::ceil(fm.horizontalAdvance(QLatin1Char('0'))));
    const int lineH = static_cast<int>(std::ceil(fm.ascent() + fm.descent()));
    const int base = static_cast<int>(std::round(fm.ascent()));
    const int pad = 2;
    const int sheetW = 1024;
    const int perRow = sheetW / (cellW + pad);
    // Division rounded up. With a cell of 80 pixels, perRow is 1024 / 82 = 12, and the 15 glyphs
    // need (15 + 11) / 12 = 2 rows.
    const int rows = (glyphs.size() + perRow - 1) / perRow;
    int sheetH = 1;
    while (sheetH < rows * (lineH + pad) + pad) sheetH *= 2;
    QImage sheet(sheetW, sheetH, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(f);
    p.setPen(WHITE);
    QString xml;
    QTextStream out(&xml);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n"
        << "  <info face=\"DuvezazARURAvu\" size=\"" << px << "\"/>\n"
        << "  <common lineHeight=\"" << lineH << "\" base=\"" << base << "\" scaleW=\"" << sheetW
        << "\" scaleH=\"" << sheetH << "\" pages=\"1\"/>\n"
        << "  <pages>\n    <page id=\"0\" file=\"DuvezazARURAvu.png\"/>\n  </pages>\n"
        << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (int i = 0; i < glyphs.size(); ++i) {
        // With the same 80 pixel cell, glyph 13 is column 1 of row 1, so x = 2 + 1 * 82 = 84. The
        // step stays the same for narrow glyphs, whose unused half is left blank.
        const int x = pad + (i % perRow) * (cellW + pad);
        const int y = pad + (i / perRow) * (lineH + pad);
        // Digits share one width; the decimal point and the colon take half a cell.
        const bool narrow = glyphs[i] == QLatin1Char('.') || glyphs[i] == QLatin1Char(':');
        const int w = narrow ? cellW / 2 : cellW;
        // The punctuation of the mono face does not sit in the middle of its cell:
        // centre the ink of a narrow glyph in its half cell, so "6.4" reads evenly.
        const QRectF ink = fm.boundingRect(glyphs[i]);
        // `ink.left()` is the distance from the pen position to the ink and has to be taken off
        // again. With w = 40, ink 16 wide and starting at 32, the pen goes to x + 12 - 32 and the
        // ink lands at x + 12, with 12 pixels free on either side.
        const double left = narrow ? x + (w - ink.width()) / 2.0 - ink.left() : x;
        p.drawText(QPointF(left, y + fm.ascent()), QString(glyphs[i]));
        // The advance equals the width and the offsets are zero, so characters follow each other
        // edge to edge; the spacing is all inside the cells. The id is the character's Unicode
        // number, 48 for "0".
        out << "    <char id=\"" << static_cast<int>(glyphs[i].unicode()) << "\" x=\"" << x
            << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << lineH
            << "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"" << w << "\" page=\"0\"/>\n";
    }
    p.end();
    out << "  </chars>\n</font>\n";
    out.flush();
    return save(sheet, dir + "/DuvezazARURAvu.png") && writeText(dir + "/DuvezazARURAvu.fnt", xml);
}

}  // namespace

int main(int argc, char** argv) {
    // Has to happen before the application object exists, because its constructor loads the
    // platform plugin. Offscreen lets the tool run on a machine without a display; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted after QGuiApplication has removed the options it knows from `argv`, so only the
    // tool's own arguments are left. Wrong usage returns 2, a failure while working 1.
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <app folder> <bold font> <mono font>\n", argv[0]);
        return 2;
    }
    const QString appDir = QString::fromLocal8Bit(argv[1]);
    // Each file under a family of its own: the installed B612 Mono files also call
    // themselves "B612", and a family lookup could draw the labels monospaced.
    boldFamily = ulvar::FontRegistry::addFontFile(QString::fromLocal8Bit(argv[2]),
                                                  QStringLiteral("Ulvar Assets Bold"), true);
    monoFamily = ulvar::FontRegistry::addFontFile(QString::fromLocal8Bit(argv[3]),
                                                  QStringLiteral("Ulvar Assets Mono"), false);
    // Stops before anything is written, since a missing family would make Qt quietly draw with
    // some other font.
    if (boldFamily.isEmpty() || monoFamily.isEmpty()) {
        std::fprintf(stderr, "cannot read the B612 font files\n");
        return 1;
    }
    // Stops at the first step that fails; files written before it stay in place.
    const bool ok = writeAtlas(appDir + "/assets/textures/2") &&
                    writeLaunch(appDir + "/assets/textures/launch.png") &&
                    writeSpinner(appDir + "/assets/textures/spinner.png") &&
                    writeDigitalFont(appDir + "/assets/fonts");
    return ok ? 0 : 1;
}
