/*
 * Parses an XML atlas description into nested tables of records and looks records up by dotted
 * path. AtlasFile::read first loads the document into a tree of Elements, and only when that
 * parsed without error does readLevel turn each level into a table keyed by name. Child tables are
 * held by shared pointer, so copies of a record share them. A failed read leaves the root null,
 * and find then returns null. The pointers find returns point into the tables and last no longer
 * than those do.
 */
#pragma once

// A small reader of the instrument atlas description format, written here
// independently of the generator: three passes per level (pictures and
// containers, then animations, then text fields, a later record replacing an
// earlier one of the same name), dotted paths split at the first dot.

#include <QFile>
#include <QRectF>
#include <QString>
#include <QXmlStreamReader>

#include <map>
#include <memory>
#include <vector>

namespace ulvar::test {

// A text field fills the region, font, size, colour and default text; the other two kinds fill the
// region, pivot, origin, visibility and children. Fields of the other group keep their defaults.
struct AtlasRecord {
    enum class Kind { SubTexture, Animation, TextField } kind = Kind::SubTexture;
    QString name;
    QRectF region;  // x, y, width, height (x = y = -1: no pixels)
    double pivotX = 0, pivotY = 0, originX = 0, originY = 0, originWidth = 0, originHeight = 0;
    bool visible = false;
    QString font, defaultText;
    double size = 0;
    quint32 color = 0;
    std::shared_ptr<std::map<QString, AtlasRecord>> children;  // null: no child elements
};
using AtlasTable = std::map<QString, AtlasRecord>;

// The element tree as read, before the records are made from it.
struct Element {
    QString tag;
    std::map<QString, QString> attributes;
    std::vector<Element> children;
    // A missing attribute reads as a null string, which the number conversions below turn into 0.
    QString attribute(const QString& a) const {
        auto it = attributes.find(a);
        return it == attributes.end() ? QString() : it->second;
    }
    const QString& tagName() const { return tag; }
};

// The reader must stand on a start element. The loop ends at this element's own end tag, so the
// caller goes on with the next sibling. A parse error also ends it and leaves a partial tree,
// which is why the caller must test hasError afterwards.
inline Element readElement(QXmlStreamReader& xml) {
    Element e;
    e.tag = xml.name().toString();
    for (const auto& a : xml.attributes()) e.attributes[a.name().toString()] = a.value().toString();
    while (xml.readNextStartElement()) e.children.push_back(readElement(xml));
    return e;
}

inline double num(const Element& e, const char* a) {
    return e.attribute(QString::fromLatin1(a)).toDouble();
}

// Null means no child elements at all; children with other tags only give an empty table.
inline std::shared_ptr<AtlasTable> readLevel(const Element& parent) {
    auto table = std::make_shared<AtlasTable>();
    const bool any = !parent.children.empty();
    // The pass decides before document order does: a TextField "a" written ahead of a SubTexture
    // "a" still replaces it.
    for (const char* tag : {"SubTexture", "Animation", "TextField"}) {
        for (const Element& e : parent.children) {
            if (e.tagName() != QLatin1String(tag)) continue;
            AtlasRecord r;
            r.name = e.attribute("name");
            if (e.tagName() == QLatin1String("TextField")) {
                r.kind = AtlasRecord::Kind::TextField;
                r.region = QRectF(num(e, "x"), num(e, "y"), num(e, "width"), num(e, "height"));
                r.font = e.attribute("font");
                r.size = num(e, "size");
                // Read as decimal: "255" gives 255, while "0xff" gives 0.
                r.color = e.attribute("color").toUInt();
                r.defaultText = e.attribute("defaultText");
            } else {
                r.kind = e.tagName() == QLatin1String("Animation") ? AtlasRecord::Kind::Animation
                                                                   : AtlasRecord::Kind::SubTexture;
                r.region = QRectF(num(e, "x"), num(e, "y"), num(e, "width"), num(e, "height"));
                r.pivotX = num(e, "pivotX");
                r.pivotY = num(e, "pivotY");
                r.originX = num(e, "originX");
                r.originY = num(e, "originY");
                r.originWidth = num(e, "originWidth");
                r.originHeight = num(e, "originHeight");
                r.visible = e.attribute("visible").toLower() == QLatin1String("true");
                r.children = readLevel(e);
            }
            (*table)[r.name] = r;
        }
    }
    return any ? table : nullptr;
}

struct AtlasFile {
    std::shared_ptr<AtlasTable> root;
    bool ok = false;

    static AtlasFile read(const QString& path) {
        AtlasFile a;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return a;
        QXmlStreamReader xml(&f);
        if (!xml.readNextStartElement()) return a;
        const Element root = readElement(xml);
        if (xml.hasError()) return a;
        a.root = readLevel(root);
        a.ok = a.root != nullptr;
        return a;
    }

    // The record at a dotted path, or null.
    const AtlasRecord* find(const QString& path) const { return resolve(root.get(), path); }

    static const AtlasRecord* resolve(const AtlasTable* table, const QString& path) {
        if (!table) return nullptr;
        const int dot = path.indexOf('.');
        // "a.b.c" finds "a" here and resolves "b.c" in its children. A leading dot is no
        // separator, so ".a" is looked up whole.
        if (dot > 0) {
            auto it = table->find(path.left(dot));
            if (it == table->end()) return nullptr;
            return resolve(it->second.children.get(), path.mid(dot + 1));
        }
        auto it = table->find(path);
        return it == table->end() ? nullptr : &it->second;
    }
};

}  // namespace ulvar::test
