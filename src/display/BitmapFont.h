#pragma once

#include "display/Geometry.h"
#include "display/Texture.h"

#include <QString>

#include <map>
#include <memory>

namespace ulvar {

// A font of glyph pictures described by the common XML glyph format:
// <font><info face size/><common lineHeight base scaleW scaleH/><pages><page id file/></pages>
// <chars><char id x y width height xoffset yoffset xadvance/></chars></font>,
// values in pixels of the glyph picture (divided by the texture's scale here).
// Glyphs are drawn white and tinted by the text colour.
class BitmapFont {
  public:
    struct Glyph {
        TexturePtr texture;
        float xOffset = 0, yOffset = 0, xAdvance = 0, width = 0, height = 0;
    };

    BitmapFont(TexturePtr texture, const QString& xml);
    // Reads the description and the page picture next to it. Null when unreadable.
    static std::shared_ptr<BitmapFont> fromFile(const QString& xmlPath, float scale = 1);
    // The file named by the description's first page; empty when it names none.
    static QString pageFile(const QString& xml);

    const QString& face() const { return face_; }
    // The native size in points: a text of that size draws the glyphs 1:1.
    float size() const { return size_; }
    float lineHeight() const { return lineHeight_; }
    float baseline() const { return base_; }
    const Glyph* glyph(char32_t id) const;
    bool isValid() const { return valid_; }

    // Registered faces are used by text fields whose font name matches.
    static void registerFont(const std::shared_ptr<BitmapFont>& font, const QString& name = {});
    static void unregisterFont(const QString& name);
    static std::shared_ptr<BitmapFont> registered(const QString& name);

  private:
    TexturePtr texture_;
    QString face_;
    float size_ = 0, lineHeight_ = 0, base_ = 0;
    std::map<char32_t, Glyph> glyphs_;
    bool valid_ = false;
};

using BitmapFontPtr = std::shared_ptr<BitmapFont>;

}  // namespace ulvar
