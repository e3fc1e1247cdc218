#pragma once

#include "display/Texture.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace ulvar {

// Named regions of one texture, from the XML description
// <TextureAtlas imagePath="..."><SubTexture name x y width height
// [frameX frameY frameWidth frameHeight]/></TextureAtlas> in pixels of the picture.
class TextureAtlas {
  public:
    TextureAtlas(TexturePtr texture, const QString& xml);
    // Null when either file is unreadable or the description has no TextureAtlas root.
    static std::shared_ptr<TextureAtlas> fromFiles(const QString& imagePath, const QString& xmlPath,
                                                   float scale);

    const TexturePtr& texture() const { return texture_; }
    // Null for an unknown name.
    TexturePtr getTexture(const QString& name) const;
    // Every texture whose name starts with the prefix, in name order.
    std::vector<TexturePtr> getTextures(const QString& prefix = {}) const;
    QStringList names(const QString& prefix = {}) const;
    const QString& imagePath() const { return imagePath_; }
    bool isValid() const { return valid_; }

  private:
    TexturePtr texture_;
    std::map<QString, TexturePtr> regions_;
    QString imagePath_;
    bool valid_ = false;
};

using TextureAtlasPtr = std::shared_ptr<TextureAtlas>;

}  // namespace ulvar
