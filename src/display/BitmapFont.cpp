/*
 * Builds a font from an XML glyph description and one page texture, and keeps a process-wide
 * registry of fonts by name. fromFile() finds the picture through pageFile() and then uses the
 * constructor, which does the parsing; callers that already have a texture can construct directly
 * and must check isValid(). Glyph pictures are cut from the page texture, with measures converted
 * from pixels to points.
 */
#include "display/BitmapFont.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace ulvar {

namespace {
// Created on first use, and it holds each font until it is unregistered or replaced under the same
// name.
std::map<QString, BitmapFontPtr>& registry() {
    static std::map<QString, BitmapFontPtr> r;
    return r;
}
}  // namespace

BitmapFont::BitmapFont(TexturePtr texture, const QString& xml) : texture_(std::move(texture)) {
    if (!texture_) return;
    const float s = texture_->scale();
    QXmlStreamReader reader(xml);
    bool rootSeen = false;
    while (!reader.atEnd()) {
        // readNextStartElement() returns false at a closing tag. Going on from there lets the loop
        // reach elements at different depths.
        if (!reader.readNextStartElement()) continue;
        const auto a = reader.attributes();
        // At a texture scale of 2, a width of 30 pixels becomes 15 points. A missing attribute
        // reads as 0.
        auto num = [&](const char* key) { return a.value(key).toFloat() / s; };
        const auto name = reader.name();
        if (!rootSeen) {
            rootSeen = true;
            if (name != QLatin1String("font")) return;
            continue;
        }
        if (name == QLatin1String("info")) {
            face_ = a.value("face").toString();
            size_ = num("size");
        } else if (name == QLatin1String("common")) {
            lineHeight_ = num("lineHeight");
            base_ = num("base");
        } else if (name == QLatin1String("char")) {
            const char32_t id = a.value("id").toUInt();
            Glyph g;
            g.width = num("width");
            g.height = num("height");
            g.xOffset = num("xoffset");
            g.yOffset = num("yoffset");
            g.xAdvance = num("xadvance");
            // A glyph without area, such as a space, gets no texture but keeps its advance.
            if (g.width > 0 && g.height > 0)
                g.texture = Texture::fromTexture(texture_, {num("x"), num("y"), g.width, g.height});
            glyphs_[id] = g;
        }
    }
    valid_ = size_ > 0 && !glyphs_.empty();
    if (lineHeight_ <= 0) lineHeight_ = size_;
}

std::shared_ptr<BitmapFont> BitmapFont::fromFile(const QString& xmlPath, float scale) {
    QFile f(xmlPath);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    const QString xml = QString::fromUtf8(f.readAll());
    const QString page = pageFile(xml);
    if (page.isEmpty()) return nullptr;
    // The page is a file name next to the description, never a path elsewhere.
    auto texture =
        Texture::fromFile(QFileInfo(xmlPath).dir().filePath(QFileInfo(page).fileName()), scale);
    // A page that failed to load needs no check of its own: the constructor leaves a font without
    // a texture invalid.
    auto font = std::make_shared<BitmapFont>(texture, xml);
    return font->isValid() ? font : nullptr;
}

QString BitmapFont::pageFile(const QString& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNextStartElement() && reader.name() == QLatin1String("page")) {
            const QString file = reader.attributes().value("file").toString();
            if (!file.isEmpty()) return file;
        }
    return {};
}

// The pointer leads into the font's own map, so the caller must keep the font alive while using
// it.
const BitmapFont::Glyph* BitmapFont::glyph(char32_t id) const {
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

void BitmapFont::registerFont(const BitmapFontPtr& font, const QString& name) {
    if (!font) return;
    registry()[name.isEmpty() ? font->face() : name] = font;
}

void BitmapFont::unregisterFont(const QString& name) {
    registry().erase(name);
}

BitmapFontPtr BitmapFont::registered(const QString& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

}  // namespace ulvar
