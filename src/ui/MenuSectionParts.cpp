/*
 * Builds the inputs, labels and buttons that the menu's sections share, sized from the kit's menu
 * width, and checks typed port numbers. The functions keep no state between calls.
 */
#include "ui/MenuSectionParts.h"

#include "display/Touch.h"
#include "ui/FontFactory.h"
#include "ui/StageBtn.h"
#include "ui/UiKit.h"

namespace ulvar::MenuSectionParts {

namespace {
constexpr float CONTENT_SHARE = 0.9f;
constexpr float PADDING_SHARE = 0.05f;
constexpr float INPUT_SHARE = 0.9f;
constexpr float INPUT_FONT_SIZE = 15;
constexpr std::int32_t MAX_PORT = 65535;
}  // namespace

float contentWidth(const UiKit& kit) {
    return CONTENT_SHARE * kit.menuWidth();
}

float padding(const UiKit& kit) {
    return PADDING_SHARE * kit.menuWidth();
}

std::shared_ptr<TextInput> input(const UiKit& kit) {
    TexturePtr background = kit.texture(QStringLiteral("input_field"));
    // Without the picture the input gets zero size, and its x falls on the middle of the menu.
    const float w = background ? INPUT_SHARE * background->width() : 0;
    const float h = background ? background->height() : 0;
    auto field = std::make_shared<TextInput>(background, w, h);
    field->setPadding(10, 5);
    field->textField().setFontName(QStringLiteral("Amble"));
    field->textField().setFontSize(INPUT_FONT_SIZE);
    field->textField().setColor(0x000000);
    // With a menu 224 wide and a picture 200 wide, the input is 180 wide and starts at 22.
    field->setX((kit.menuWidth() - w) / 2);
    return field;
}

TextFieldPtr centredLabel(const UiKit& kit, const QString& text, float height, float size) {
    TextFieldPtr label = kit.fonts().getWhiteCenterFont(kit.menuWidth(), height, size);
    label->setText(text);
    return label;
}

TextFieldPtr leftLabel(const UiKit& kit, const QString& text, float height, float size) {
    TextFieldPtr label = kit.fonts().getWhiteLeftFont(contentWidth(kit), height, size);
    label->setText(text);
    label->setX(padding(kit));
    return label;
}

std::shared_ptr<StageBtn> button(const UiKit& kit, const QString& text,
                                 std::function<void()> onTap) {
    auto b = std::make_shared<StageBtn>(kit.atlas(), text);
    // The button stores this listener, so capturing the shared pointer would make the button own
    // itself and never be freed.
    StageBtn* raw = b.get();
    b->addEventListener(TouchEvent::TOUCH, [raw, onTap = std::move(onTap)](Event& e) {
        // The button's own tap test comes first and so sees each touch, even when no action was
        // given.
        if (raw->touchIsEnd(static_cast<TouchEvent&>(e)) && onTap) onTap();
    });
    return b;
}

// Leading zeros are accepted: "0080" gives 80. "70000" is capped at 65536 and refused at the end.
// The cap keeps the next step at 655369 or less, well within 32 bits.
std::optional<std::int32_t> parsePort(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    std::int32_t value = 0;
    for (QChar c : text) {
        // Only the ASCII digits pass, so a sign, a space or a digit of another script refuses the
        // whole text.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        // Past the range the value stays just beyond it: no overflow, still refused.
        value = std::min<std::int32_t>(value * 10 + (c.unicode() - '0'), MAX_PORT + 1);
    }
    if (value < 1 || value > MAX_PORT) return std::nullopt;
    return value;
}

}  // namespace ulvar::MenuSectionParts
