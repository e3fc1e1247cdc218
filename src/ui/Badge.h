#pragma once

#include "display/DisplayObject.h"
#include "display/Renderer.h"
#include "display/Texture.h"

#include <QString>

#include <memory>

namespace ulvar {

class Image;
class TextField;
class UiKit;

// A number badge: a round picture with one white centred text exactly its
// size (14 points, shrunk to fit). The pages put counts on their bottom-bar
// buttons with it, the slider its value, the alarm rows their limits.
class Badge : public Sprite {
  public:
    static inline const QString TEXTURE = QStringLiteral("badge_bg");
    static constexpr float FONT_SIZE = 14;

    // At (x, y); a null texture means "badge_bg".
    Badge(const UiKit& kit, float x, float y, TexturePtr texture = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setTextColor(Color color);

  private:
    std::shared_ptr<Image> image_;
    std::shared_ptr<TextField> field_;
};

// The alert-limit badge of the alarm rows ("alert_badge").
class AlertBadge : public Badge {
  public:
    AlertBadge(const UiKit& kit, float x, float y);
};

// The info-limit badge of the alarm rows ("info_badge"); its users set the
// text black.
class InfoBadge : public Badge {
  public:
    InfoBadge(const UiKit& kit, float x, float y);
};

}  // namespace ulvar
