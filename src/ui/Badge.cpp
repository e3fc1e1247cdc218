/*
 * Puts a picture and a text field into one sprite, the picture first so that the text is drawn
 * over it. The text calls go straight to that field, which holds the only copy of the text.
 */
#include "ui/Badge.h"

#include "display/Image.h"
#include "display/TextField.h"
#include "ui/FontFactory.h"
#include "ui/UiKit.h"

namespace ulvar {

Badge::Badge(const UiKit& kit, float x, float y, TexturePtr texture) {
    setPosition(x, y);
    image_ = std::make_shared<Image>(texture ? std::move(texture) : kit.texture(TEXTURE));
    addChild(image_);
    // The picture has to exist by now, because its bounds give the field its box.
    const Rect box = image_->localBounds();
    field_ = kit.fonts().getWhiteCenterFont(box.width, box.height, FONT_SIZE);
    addChild(field_);
}

QString Badge::text() const {
    return field_->text();
}

void Badge::setText(const QString& text) {
    field_->setText(text);
}

void Badge::setTextColor(Color color) {
    field_->setColor(color);
}

AlertBadge::AlertBadge(const UiKit& kit, float x, float y)
    : Badge(kit, x, y, kit.texture(QStringLiteral("alert_badge"))) {}

InfoBadge::InfoBadge(const UiKit& kit, float x, float y)
    : Badge(kit, x, y, kit.texture(QStringLiteral("info_badge"))) {}

}  // namespace ulvar
