/*
 * Dresses the general Button with the kit's two pictures and label, and adds a selected look and
 * two ways to recognise a press. Selection works by swapping the resting picture only. touchIsEnd
 * keeps its tracking inside the button, while takeTouchBegunHere leaves the state with the caller.
 */
#include "ui/StageBtn.h"

#include "display/Touch.h"

namespace ulvar {

namespace {
TexturePtr texture(const TextureAtlasPtr& ui, const QString& name) {
    return ui ? ui->getTexture(name) : nullptr;
}
}  // namespace

// Both pictures are read back from the base once it is built, so setSelected(false) can restore
// the resting one after setUpState has replaced it.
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
    return tap_.take(event, *this);
}

// The caller must keep `begun` between events and start it as false. An end without a noted begin
// gives false, and a reported end clears the flag, so one press is reported once.
bool StageBtn::takeTouchBegunHere(const TouchEvent& event, bool& begun) const {
    if (event.getTouch(this, TouchPhase::Began)) {
        begun = true;
        return false;
    }
    if (!begun || !event.getTouch(this, TouchPhase::Ended)) return false;
    begun = false;
    return true;
}

}  // namespace ulvar
