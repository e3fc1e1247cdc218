/*
 * Picks the layout file that suits a page and screen, and turns its XML into instrument rectangles
 * in screen units. read first collects the raw texts, then derives one scale from the design
 * width, and only then converts the numbers. A broken document or unusable width fails the whole
 * read, whereas a bad instrument is skipped with a note and the rest are kept.
 */
#include "ui/StageLayout.h"

#include <QXmlStreamReader>

#include <cmath>
#include <limits>
#include <map>

namespace ulvar::StageLayout {

namespace {

std::optional<double> decimal(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// v times the scale, cut towards zero; nothing when that is no whole number an int holds.
std::optional<int> scaled(const QString& text, double scale) {
    const auto v = decimal(text);
    if (!v) return std::nullopt;
    const double s = std::trunc(*v * scale);
    // The range is tested while the value is still a double, because converting one that does not
    // fit an int is undefined.
    if (!std::isfinite(s) || s < std::numeric_limits<int>::min() ||
        s > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(s);
}

}  // namespace

// A sole layout is taken whatever its name or size. Otherwise the largest size after "@" that does
// not exceed the diagonal wins: of sizes 4 and 7 on a 5.5 screen, 4 is chosen. A name without "@"
// counts as size 0, so it serves only when no positive size fits. If nothing fits, there is no
// result.
std::optional<QString> chooseFile(const QStringList& fileNames, const QString& pageId,
                                  double diagonal) {
    QStringList layouts;
    for (const QString& name : fileNames)
        if (name.endsWith(EXTENSION)) layouts << name;
    if (layouts.isEmpty()) return std::nullopt;
    if (layouts.size() == 1) return layouts.front();
    double best = -1;
    std::optional<QString> chosen;
    for (const QString& name : layouts) {
        const QString base = name.chopped(EXTENSION.size());
        if (!base.startsWith(pageId)) continue;
        const qsizetype at = base.lastIndexOf(QLatin1Char('@'));
        if (at < 0) {
            if (best < 0) best = 0, chosen = name;
            continue;
        }
        const auto inches = decimal(base.mid(at + 1));
        if (!inches) continue;
        if (*inches > best && *inches <= diagonal) best = *inches, chosen = name;
    }
    return chosen;
}

std::optional<Layout> read(const QByteArray& xml, int screenWidth, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<Layout> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The raw texts first: the design width may come after the instruments.
    using Fields = std::map<QString, QString>;
    std::vector<Fields> instruments;
    std::optional<QString> width;
    QXmlStreamReader reader(xml);
    // Counts open elements: 1 is the root, 2 an instrument or the width, 3 an instrument's field.
    int depth = 0;
    Fields* current = nullptr;
    QString field;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString name = reader.name().toString();
            if (depth == 2 && name == QLatin1String("instrument")) {
                instruments.emplace_back();
                current = &instruments.back();
            } else if (depth == 2 && name == QLatin1String("width")) {
                width = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                // readElementText has already consumed the closing tag, so the loop will not see
                // that end and the depth is lowered here.
                --depth;
            } else if (depth == 3 && current) {
                (*current)[name] = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Fields under any other depth-2 element must not land in the instrument before it.
            // Clearing the pointer here also means it is not used after a later emplace_back moves
            // the vector's contents.
            if (depth == 2) current = nullptr;
            --depth;
        }
    }
    // atEnd is also true after a parse error, so leaving the loop does not yet mean that the
    // document was read whole.
    if (reader.hasError())
        return fail(QStringLiteral("not well-formed XML (line %1: %2)")
                        .arg(reader.lineNumber())
                        .arg(reader.errorString()));
    if (!width) return fail(QStringLiteral("no width"));
    const auto designWidth = decimal(*width);
    if (!designWidth || *designWidth <= 0)
        return fail(QStringLiteral("the width \"%1\" is not a positive number").arg(*width));
    // One scale serves both directions, which keeps the proportions: a design width of 640 on a
    // 320 screen halves x, y, w and h alike.
    const double scale = screenWidth / *designWidth;

    Layout layout;
    int index = 0;
    for (const Fields& f : instruments) {
        ++index;
        // A missing field reads as an empty text. For a coordinate that fails the conversion and
        // skips the instrument; actualState may be absent and is then stored empty.
        auto text = [&](const char* key) {
            auto it = f.find(QString::fromLatin1(key));
            return it == f.end() ? QString() : it->second;
        };
        const QString uid = text("uid").trimmed();
        const QString type = text("type").trimmed();
        // The number counts skipped instruments too, so it matches the instrument's position in
        // the file.
        const QString what =
            QStringLiteral("instrument %1 (%2)").arg(index).arg(uid.isEmpty() ? "no uid" : uid);
        if (uid.isEmpty() || type.isEmpty()) {
            layout.skipped << what + QStringLiteral(": no uid or no type");
            continue;
        }
        const auto x = scaled(text("x"), scale), y = scaled(text("y"), scale),
                   w = scaled(text("w"), scale), h = scaled(text("h"), scale);
        if (!x || !y || !w || !h) {
            layout.skipped << what + QStringLiteral(": x, y, w or h is not a number");
            continue;
        }
        layout.entries.push_back({uid, type, *x, *y, *w, *h, text("actualState").trimmed()});
    }
    return layout;
}

}  // namespace ulvar::StageLayout
