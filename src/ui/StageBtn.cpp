#include "ui/StageBtn.h"

#include "display/Touch.h"

#include <cmath>

namespace ulvar {

namespace {
TexturePtr texture(const TextureAtlasPtr& ui, const QString& name) {
    return ui ? ui->getTexture(name) : nullptr;
}
}  // namespace

StageBtn::StageBtn(const TextureAtlasPtr& ui, const QString& text, float fontSize)
    : Button(texture(ui, UP_TEXTURE), QString(), texture(ui, DOWN_TEXTURE)),
      up_(upState()),
      down_(downState()) {
    TextField& label = textField();
    label.setFontName(QStringLiteral("Amble"));
    label.setBold(true);
    label.setColor(0xFFFFFF);
    label.setFontSize(fontSize);
    label.setHAlign(HAlign::Center);
    label.setVAlign(VAlign::Center);
    label.setText(text);
}

void StageBtn::setSelected(bool selected) {
    selected_ = selected;
    setUpState(selected ? down_ : up_);
}

const Touch* StageBtn::touchIsEnd(const TouchEvent& event) {
    if (event.touches().size() > 1) return nullptr;
    if (const Touch* began = event.getTouch(this, TouchPhase::Began)) {
        begin_ = Point{began->globalX, began->globalY};
        return nullptr;
    }
    const Touch* ended = event.getTouch(this, TouchPhase::Ended);
    if (!ended || !begin_) return nullptr;
    const Point from = *begin_;
    begin_.reset();
    const bool near = std::abs(ended->globalX - from.x) < TAP_TOLERANCE &&
                      std::abs(ended->globalY - from.y) < TAP_TOLERANCE;
    return near ? ended : nullptr;
}

}  // namespace ulvar
