/*
 * Makes the ready-set text fields through one helper, so the getters differ only in colour,
 * alignment, font size and whether the text shrinks. The constructor has the font registry filled
 * before a getter can be called, while the bitmap read-out face is loaded only when
 * registerDigitalFont is called.
 */
#include "ui/FontFactory.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"
#include "display/BitmapFont.h"
#include "display/FontRegistry.h"
#include "shell/AppProperties.h"

#include <cmath>

namespace ulvar {

namespace {

// Cuts instead of rounding: 99.9 gives 99, so a box never comes out larger than was asked for.
float whole(float v) {
    return std::trunc(v);
}

TextFieldPtr preset(float width, float height, float fontSize, Color color, HAlign h, VAlign v,
                    bool shrinks) {
    auto field = std::make_shared<TextField>(whole(width), whole(height), QString(),
                                             FontFactory::arialText, fontSize, color, true);
    field->setHAlign(h);
    field->setVAlign(v);
    field->setAutoScale(shrinks);
    return field;
}

}  // namespace

FontFactory::FontFactory(const AppProperties& properties) : properties_(properties) {
    FontRegistry::ensureRegistered();
}

TextFieldPtr FontFactory::getWhiteCenterFont(float width, float height, float fontSize,
                                             VAlign vAlign) const {
    return preset(width, height, whole(fontSize), WHITE_TEXT, HAlign::Center, vAlign, true);
}

TextFieldPtr FontFactory::getWhiteLeftFont(float width, float height, float fontSize,
                                           VAlign vAlign) const {
    return preset(width, height, whole(fontSize), WHITE_TEXT, HAlign::Left, vAlign, true);
}

TextFieldPtr FontFactory::getWhiteRightFont(float width, float height, float fontSize) const {
    return preset(width, height, whole(fontSize), WHITE_TEXT, HAlign::Right, VAlign::Center, false);
}

TextFieldPtr FontFactory::getBlackLeftFont(float width, float height, float fontSize, VAlign vAlign,
                                           HAlign hAlign) const {
    // The size is cut before it is scaled and not again afterwards: 15.6 at a scale ratio of 1.5
    // gives 15 * 1.5 = 22.5. Width and height are not scaled.
    const float size = whole(fontSize) * static_cast<float>(properties_.screenScaleRatio());
    return preset(width, height, size, BLACK_TEXT, hAlign, vAlign, false);
}

bool FontFactory::registerDigitalFont() {
    // The flag is set only after a successful load, so a failed one is tried, and logged, again on
    // the next call.
    if (digitalRegistered_) return true;
    const QString path = AppPaths::appFile(DIGITAL_FONT_FILE);
    auto font = BitmapFont::fromFile(path, DIGITAL_FONT_SCALE);
    if (!font || !font->isValid()) {
        SystemLogger::Warn("read-out font missing or unreadable: " + path);
        return false;
    }
    BitmapFont::registerFont(font, DIGITAL_FONT);
    digitalRegistered_ = true;
    return true;
}

// Cuts the box to whole points as the presets do, but passes the font size on uncut, so 12.5 stays
// 12.5.
InstrumentTextField::InstrumentTextField(float width, float height, const QString& text,
                                         const QString& fontName, float fontSize, Color color,
                                         bool bold)
    : TextField(std::trunc(width), std::trunc(height), text, fontName, fontSize, color, bold) {}

}  // namespace ulvar
