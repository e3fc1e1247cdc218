/*
 * Packs the pictures of each sheet, paints them, and writes the sheets as PNG and the atlases as
 * XML. Packing has to come first, because it stores each picture's rectangle in the shared Picture
 * object, and both the painting and the XML read it from there. Nodes point to the same objects,
 * so no lookup by key is needed. A failed save or open is reported on stderr and remembered, while
 * the remaining files are still attempted.
 */
#include "Output.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ulvar::art {

namespace {

// Empty pixels between neighbouring pictures and along the sheet edges.
constexpr int PAD = 2;

// The rectangles in at run parallel to the order the pictures were passed in.
struct Packing {
    int width = 0, height = 0;
    std::vector<QRect> at;
};

// Fills rows from left to right, each as high as its tallest picture. At width 512, pictures of
// 300x50 and 250x40 land at (2, 2) and (2, 54), since 304 + 250 + 2 exceeds 512. The caller must
// pass a width that holds the widest picture plus both margins.
Packing shelves(const std::vector<PicturePtr>& order, int width) {
    Packing k;
    k.width = width;
    int x = PAD, y = PAD, shelf = 0;
    for (const PicturePtr& p : order) {
        if (x + p->w + PAD > width) x = PAD, y += shelf + PAD, shelf = 0;
        k.at.emplace_back(x, y, p->w, p->h);
        x += p->w + PAD;
        shelf = std::max(shelf, p->h);
    }
    // Rounds up to a multiple of 8; a needed height of 97 becomes 104.
    k.height = (y + shelf + PAD + 7) / 8 * 8;
    return k;
}

// At most two decimals: 1.5 is formatted as 1.50 and trimmed to 1.5. Whole values leave earlier,
// as trimming 2.00 would leave a bare point, and the integer cast also turns a negative zero into
// 0.
QString num(double v) {
    const double r = std::round(v * 100) / 100;
    if (r == std::floor(r)) return QString::number(static_cast<long long>(r));
    return QString::number(r, 'f', 2).remove(QRegularExpression(QStringLiteral("0+$")));
}

QString esc(QString s) {
    // The ampersand goes first, otherwise it would escape the entities inserted by the lines
    // below.
    s.replace('&', QLatin1String("&amp;"));
    s.replace('"', QLatin1String("&quot;"));
    s.replace('<', QLatin1String("&lt;"));
    s.replace('>', QLatin1String("&gt;"));
    // A raw line break in an attribute would be read back as a space by an XML parser.
    s.replace('\n', QLatin1String("&#10;"));
    return s;
}

// Picture nodes need their packed position by now. The colour is written in decimal, so 0xF4F6F8
// appears as 16054008.
void writeNode(QTextStream& out, const Node& n, int depth) {
    const QString indent(2 * depth, ' ');
    if (n.kind == Node::Kind::TextField) {
        out << indent << "<TextField name=\"" << esc(n.name) << "\" font=\"" << esc(n.font)
            << "\" x=\"" << num(n.x) << "\" y=\"" << num(n.y) << "\" width=\"" << num(n.width)
            << "\" height=\"" << num(n.height) << "\" pivotX=\"0\" pivotY=\"0\" size=\""
            << num(n.size) << "\" bold=\"" << (n.bold ? "true" : "false")
            << "\" italic=\"false\" color=\"" << n.color << "\" defaultText=\""
            << esc(n.defaultText) << "\"/>\n";
        return;
    }
    if (n.kind == Node::Kind::Animation) {
        out << indent << "<Animation name=\"" << esc(n.name) << "\">\n";
        for (const Node& c : n.children) writeNode(out, c, depth + 1);
        out << indent << "</Animation>\n";
        return;
    }
    // A position of -1 marks a container, which has no pixels on the sheet.
    const bool pixels = static_cast<bool>(n.picture);
    out << indent << "<SubTexture name=\"" << esc(n.name) << "\" x=\""
        << (pixels ? num(n.picture->at.x()) : QStringLiteral("-1")) << "\" y=\""
        << (pixels ? num(n.picture->at.y()) : QStringLiteral("-1")) << "\" width=\"" << num(n.width)
        << "\" height=\"" << num(n.height) << "\" pivotX=\"" << num(n.pivotX) << "\" pivotY=\""
        << num(n.pivotY) << "\" originX=\"" << num(n.originX) << "\" originY=\"" << num(n.originY)
        << "\" originWidth=\"" << num(n.originWidth) << "\" originHeight=\"" << num(n.originHeight)
        << "\" visible=\"" << (n.visible ? "true" : "false") << '"';
    if (n.children.empty()) {
        out << "/>\n";
        return;
    }
    out << ">\n";
    for (const Node& c : n.children) writeNode(out, c, depth + 1);
    out << indent << "</SubTexture>\n";
}

bool save(const QImage& img, const QString& path) {
    if (img.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

// Sorting by falling height keeps shelves evenly filled, and the key as last criterion makes the
// layout independent of the order in which pictures were requested.
std::map<QString, QSize> packSheets(ArtSet& set) {
    std::map<QString, QSize> sizes;
    for (auto& [sheet, list] : set.sheets) {
        std::vector<PicturePtr> order = list;
        std::stable_sort(order.begin(), order.end(), [](const PicturePtr& a, const PicturePtr& b) {
            if (a->h != b->h) return a->h > b->h;
            if (a->w != b->w) return a->w > b->w;
            return a->key < b->key;
        });
        int widest = 0;
        for (const PicturePtr& p : order) widest = std::max(widest, p->w);
        Packing best;
        // At most 2048 wide: the texture size every GPU the app runs on takes.
        for (int w : {512, 1024, 2048}) {
            // Skips widths too narrow for the widest picture; one of 600 pixels rules out 512.
            if (w < widest + 2 * PAD) continue;
            Packing k = shelves(order, w);
            // Smallest area wins; on a tie the narrower sheet, tried earlier, stays.
            if (best.width == 0 || static_cast<long long>(k.width) * k.height <
                                       static_cast<long long>(best.width) * best.height)
                best = k;
        }
        // The sorted list is a copy, but its pointers are shared, so this places the pictures of
        // the set itself.
        for (size_t i = 0; i < order.size(); ++i) order[i]->at = best.at[i];
        sizes[sheet] = QSize(best.width, best.height);
    }
    return sizes;
}

// Needs the size and positions from packSheets; an unknown sheet name makes the map lookup throw.
QImage drawSheet(const ArtSet& set, const QString& sheet, QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PicturePtr& pic : set.sheets.at(sheet)) {
        p.save();
        // The clip is set before the translation because the rectangle is in sheet coordinates. It
        // stops a callback from painting into neighbours, and save and restore undo both for the
        // next picture.
        p.setClipRect(pic->at);
        p.translate(pic->at.topLeft());
        pic->draw(p);
        p.restore();
    }
    // Painting must be finished before the image is converted to straight alpha, the form PNG
    // stores.
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

QString atlasXml(const Atlas& atlas) {
    QString xml;
    QTextStream out(&xml);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- Instrument atlas \"" << atlas.name
        << "\", drawn by tools/instrumentart. Picture pixels; the pictures are named by the "
           "instrument. -->\n<InstrumentAtlas>\n";
    for (const Node& n : atlas.root) writeNode(out, n, 1);
    out << "</InstrumentAtlas>\n";
    out.flush();
    return xml;
}

bool writeAll(ArtSet& set, const QString& dir, std::map<QString, QImage>* sheetsOut) {
    QDir().mkpath(dir);
    const auto sizes = packSheets(set);
    bool ok = true;
    for (const auto& [sheet, size] : sizes) {
        const QImage img = drawSheet(set, sheet, size);
        // The save stands left of the && so that it still runs after an earlier failure.
        ok = save(img, dir + '/' + sheet + QStringLiteral(".png")) && ok;
        if (sheetsOut) (*sheetsOut)[sheet] = img;
    }
    for (const auto& [name, img] : set.pictures)
        ok = save(img, dir + '/' + name + QStringLiteral(".png")) && ok;
    for (const Atlas& a : set.atlases) {
        QFile f(dir + '/' + a.name + QStringLiteral(".xml"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            ok = false;
            continue;
        }
        f.write(atlasXml(a).toUtf8());
    }
    return ok;
}

}  // namespace ulvar::art
