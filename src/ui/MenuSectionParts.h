#pragma once

#include "display/Controls.h"
#include "display/TextField.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ulvar {

class StageBtn;
class UiKit;

// What the side menu's sections share: the content width and inset of their
// titles, labels and radio bars, the kit's text inputs, labels and buttons,
// and the tap on a kit button.
namespace MenuSectionParts {

// 0.9 of the menu's width: the content width of titles, labels and radio bars.
float contentWidth(const UiKit& kit);
// 0.05 of the menu's width: their left inset.
float padding(const UiKit& kit);

// A single-line input on "input_field" in every state: 0.9 of the picture's
// width, its height, text padded 10 left and 5 down, "Amble" 15 black, centred
// across the menu.
std::shared_ptr<TextInput> input(const UiKit& kit);

// White text of `size`, centred across the menu's width, `height` high.
TextFieldPtr centredLabel(const UiKit& kit, const QString& text, float height, float size = 14);
// White text of `size`, left-aligned at the inset, the content width wide.
TextFieldPtr leftLabel(const UiKit& kit, const QString& text, float height, float size = 14);

// The kit's text button; `onTap` runs on every tap by the button's rule.
std::shared_ptr<StageBtn> button(const UiKit& kit, const QString& text,
                                 std::function<void()> onTap);

// A port typed as digits: 1 .. 65535, or nothing for anything else (empty,
// 0, a number past the range however long, a character that is no digit).
// The digits are read with a saturating count, so no long number wraps.
std::optional<std::int32_t> parsePort(const QString& text);

}  // namespace MenuSectionParts

}  // namespace ulvar
