/*
 * Builds the node trees and shared pictures that describe an instrument atlas. No pixel is painted
 * here: the pic method stores a drawing callback in the art set, and the callback runs later, once
 * packing has given the picture its place on the sheet. The digit methods all derive their
 * geometry from the same boxes helper, so the widths, heights and point positions a caller asks
 * for beforehand match the component it then builds. Kit keeps its own copy of the digit metrics,
 * so they have to be loaded before a Kit is constructed from them.
 */
#include "Kit.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QXmlStreamReader>

#include <cmath>

namespace ulvar::art {

namespace {

// Geometry of a digit component at its shown size.
struct DigitBoxes {
    // Widths run left to right as pad, wa, gap, wb, pad; wa and wb hold the two text fields and w
    // is the sum.
    double pad, wa, gap, wb, w, h;
};

// With the default metrics and spec (size 60, 3 and 1 characters): pad 6, wa = ceil(118.125) + 1 =
// 120, gap 17, wb = ceil(39.375) + 1 = 41, so w = 190 and h = ceil(80.625) = 81. Without fraction
// characters gap and wb are 0 and w shrinks to 132.
DigitBoxes boxes(const DigitMetrics& m, const DigitSpec& s) {
    const double e = s.size;
    DigitBoxes b{};
    b.pad = std::round(0.10 * e);
    b.wa = std::ceil(s.intChars * m.advance * e) + 1;
    b.gap = s.fracChars > 0 ? std::round(0.28 * e) : 0;
    b.wb = s.fracChars > 0 ? std::ceil(s.fracChars * m.advance * e) + 1 : 0;
    b.w = b.pad + b.wa + b.gap + b.wb + b.pad;
    b.h = std::ceil(m.lineHeight * e);
    return b;
}

}  // namespace

// The members are assigned only after every check has passed, so a false return leaves the
// previous values, at first the built-in defaults, in force.
bool DigitMetrics::load(const QString& appDir) {
    QFile f(appDir + QStringLiteral("/assets/fonts/DuvezazARURAvu.fnt"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    QXmlStreamReader xml(&f);
    double size = 0, line = 0, base = 0;
    QRect eight;
    double adv = 0;
    QString page;
    while (!xml.atEnd()) {
        // False here means an end tag or the end of the data, not failure; going on walks through
        // elements at any depth until atEnd, which is also true after a parse error.
        if (!xml.readNextStartElement()) continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("info")) size = a.value("size").toDouble();
        if (xml.name() == QLatin1String("common")) {
            line = a.value("lineHeight").toDouble();
            base = a.value("base").toDouble();
        }
        if (xml.name() == QLatin1String("page")) page = a.value("file").toString();
        if (xml.name() == QLatin1String("char") && a.value("id").toInt() == '8') {
            eight = QRect(a.value("x").toInt(), a.value("y").toInt(), a.value("width").toInt(),
                          a.value("height").toInt());
            adv = a.value("xadvance").toDouble();
        }
    }
    if (size <= 0 || line <= 0 || eight.isEmpty() || page.isEmpty()) return false;
    const QImage glyphs(appDir + QStringLiteral("/assets/fonts/") + page);
    if (glyphs.isNull()) return false;
    // Scans the picture of the digit 8 row by row for its inked rows. Alpha of 96 or less counts
    // as empty, which keeps faint edge pixels from stretching the range.
    int top = -1, bottom = -1;
    for (int y = eight.top(); y <= eight.bottom(); ++y)
        for (int x = eight.left(); x <= eight.right(); ++x)
            if (qAlpha(glyphs.pixel(x, y)) > 96) {
                if (top < 0) top = y - eight.top();
                // One past the last inked row, so bottom - top is the ink height; the break is
                // enough because one inked pixel settles the row.
                bottom = y - eight.top() + 1;
                break;
            }
    if (top < 0) return false;
    // Dividing by the font size makes the values relative, so they can be multiplied by any shown
    // size.
    advance = adv / size;
    lineHeight = line / size;
    baseline = base / size;
    inkTop = top / size;
    inkBottom = bottom / size;
    return true;
}

// A repeated key returns the first picture and drops the new size, pivot and callback, so a key
// must tell apart everything that changes the drawing. The callback outlives this call and must
// capture by value what it uses.
PicturePtr Kit::pic(const QString& sheet, const QString& key, int w, int h, double pivotX,
                    double pivotY, std::function<void(QPainter&)> draw) {
    auto& list = set_.sheets[sheet];
    for (const PicturePtr& p : list)
        if (p->key == key) return p;
    auto p = std::make_shared<Picture>();
    p->sheet = sheet;
    p->key = key;
    p->w = w;
    p->h = h;
    p->pivotX = pivotX;
    p->pivotY = pivotY;
    p->draw = std::move(draw);
    list.push_back(p);
    return p;
}

Node Kit::image(const QString& name, const PicturePtr& p, double x, double y, bool visible) {
    return scaled(name, p, x, y, p->w, p->h, visible);
}

// Width and height stay the picture's pixel size; only the origin size takes ow and oh. Passing
// the picture's own size, as image does, means no scaling.
Node Kit::scaled(const QString& name, const PicturePtr& p, double x, double y, double ow, double oh,
                 bool visible) {
    Node n;
    n.name = name;
    n.picture = p;
    n.width = p->w;
    n.height = p->h;
    n.pivotX = p->pivotX;
    n.pivotY = p->pivotY;
    n.originX = x;
    n.originY = y;
    n.originWidth = ow;
    n.originHeight = oh;
    n.visible = visible;
    return n;
}

// The picture stays null, which is how the XML writer recognises a node without pixels.
Node Kit::container(const QString& name, double x, double y, double w, double h,
                    std::vector<Node> children, double pivotX, double pivotY) {
    Node n;
    n.name = name;
    n.width = w;
    n.height = h;
    n.pivotX = pivotX;
    n.pivotY = pivotY;
    n.originX = x;
    n.originY = y;
    n.originWidth = w;
    n.originHeight = h;
    n.children = std::move(children);
    return n;
}

// Text fields are placed through x and y, whereas pictures and containers use originX and originY.
Node Kit::text(const QString& name, double x, double y, double w, double h, double size,
               quint32 color, const QString& defaultText, const QString& face, bool bold) {
    Node n;
    n.kind = Node::Kind::TextField;
    n.name = name;
    n.font = face;
    n.x = x;
    n.y = y;
    n.width = w;
    n.height = h;
    n.size = size;
    n.bold = bold;
    n.color = color;
    n.defaultText = defaultText;
    return n;
}

Node Kit::animation(const QString& name, std::vector<Node> frames) {
    Node n;
    n.kind = Node::Kind::Animation;
    n.name = name;
    n.children = std::move(frames);
    return n;
}

double Kit::digitsWidth(const DigitSpec& s) const {
    return boxes(digits_, s).w;
}
double Kit::digitsHeight(const DigitSpec& s) const {
    return boxes(digits_, s).h;
}
// Middle of the gap, 6 + 120 + 8.5 = 134.5 for the default spec. Without fraction characters it is
// the right edge of the first field.
double Kit::pointX(const DigitSpec& s) const {
    const DigitBoxes b = boxes(digits_, s);
    return b.pad + b.wa + b.gap / 2;
}

Node Kit::digits(const QString& name, const QString& sheet, double x, double y,
                 const DigitSpec& s) {
    const DigitBoxes b = boxes(digits_, s);
    const double e = s.size;
    // The instrument multiplies the size by fontScale, so it is divided out here: 60 shown at
    // scale 2 is stored as 30. The boxes remain in shown pixels.
    const double atlasSize = e / s.fontScale;
    std::vector<Node> kids;
    if (s.well) {
        const int ww = static_cast<int>(b.w);
        // Covers the ink plus one pad above and below rather than the full line height:
        // ceil(42.1875 + 12) = 55 at size 60, against a line of 81.
        const int wh =
            static_cast<int>(std::ceil((digits_.inkBottom - digits_.inkTop) * e + 2 * b.pad));
        const double radius = std::max(3.0, b.pad * 0.9);
        PicturePtr well =
            pic(sheet, QStringLiteral("well_%1x%2").arg(ww).arg(wh), ww, wh, 0, 0,
                [ww, wh, radius](QPainter& p) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(255, 255, 255, 22));
                    p.drawRoundedRect(QRectF(0, 0, ww, wh), radius, radius);
                    p.setBrush(QColor(255, 255, 255, 14));
                    p.drawRoundedRect(QRectF(1.5, 1.5, ww - 3, wh / 2.0), radius, radius);
                });
        kids.push_back(
            image(QStringLiteral("well"), well, 0, std::round(digits_.inkTop * e - b.pad)));
    }
    // The picture is d + 2 wide and high, leaving one transparent pixel around the square. Both
    // offsets subtract that pixel: at size 60, d is 9 and x is 129, so the square spans 130 to
    // 139, centred on pointX, with its lower edge near the baseline.
    if (s.fracChars > 0 && s.point) {
        const int d = std::max(4, static_cast<int>(std::lround(0.15 * e)));
        PicturePtr dot =
            pic(sheet, QStringLiteral("point_%1").arg(d), d + 2, d + 2, 0, 0, [d](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255));
                p.drawRect(QRectF(1, 1, d, d));
            });
        kids.push_back(image(QStringLiteral("point"), dot,
                             std::round(b.pad + b.wa + b.gap / 2 - d / 2.0 - 1),
                             std::round(digits_.baseline * e - d - 1)));
    }
    kids.push_back(text(QStringLiteral("digi_a"), b.pad, 0, b.wa, b.h, atlasSize, s.color, s.a,
                        DIGIT_FACE, false));
    if (s.fracChars > 0)
        kids.push_back(text(QStringLiteral("digi_b"), b.pad + b.wa + b.gap, 0, b.wb, b.h, atlasSize,
                            s.color, s.b, DIGIT_FACE, false));
    return container(name, x, y, b.w, b.h, std::move(kids));
}

}  // namespace ulvar::art
