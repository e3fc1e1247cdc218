/*
 * Gives the alarm rows' two buttons their textures and keeps the low/high button's label in step
 * with its index.
 */
#include "ui/AlarmRowButtons.h"

#include "ui/UiKit.h"

namespace ulvar {

ResetBtn::ResetBtn(const UiKit& kit)
    : Button(kit.texture(QStringLiteral("reset_1")), {}, kit.texture(QStringLiteral("reset_2"))) {}

LowHighButton::LowHighButton(const UiKit& kit, float x, float y)
    : Button(kit.texture(QStringLiteral("lh_btn")), {}, kit.texture(QStringLiteral("lh_btn"))) {
    setPosition(x, y);
    textField().setFontSize(FONT_SIZE);
}

// The index is stored unchecked, so 5 stays 5 and reads "low".
void LowHighButton::setSelectedIndex(int index) {
    selectedIndex_ = index;
    setText(index == 0 ? QStringLiteral("high") : QStringLiteral("low"));
}

}  // namespace ulvar
