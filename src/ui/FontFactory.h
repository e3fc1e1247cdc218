#pragma once

#include "display/TextField.h"

#include <QString>

#include <memory>

namespace ulvar {

class AppProperties;

// The app's type faces and the ready-made text fields the screens label with.
// "Amble" (B612 here, regular and bold) is registered when the factory is made;
// the read-out face "DuvezazARURAvu", a bitmap font, on its first need. Every
// preset is in the bold cut, with empty text; widths, heights and font sizes are
// whole numbers (fractions dropped).
class FontFactory {
  public:
    // The face of text other parts draw into bitmaps.
    static inline const QString arialText = QStringLiteral("Amble");
    static inline const QString DIGITAL_FONT = QStringLiteral("DuvezazARURAvu");
    // The read-out face's files in the app folder; its picture is at 2 pixels per point.
    static inline const QString DIGITAL_FONT_FILE =
        QStringLiteral("assets/fonts/DuvezazARURAvu.fnt");
    static constexpr float DIGITAL_FONT_SCALE = 2;
    static constexpr float DEFAULT_SIZE = 20;
    static constexpr Color WHITE_TEXT = 0xFFFFFF;
    static constexpr Color BLACK_TEXT = 0x000000;

    explicit FontFactory(const AppProperties& properties);

    // White, centred; shrinks its text to fit.
    TextFieldPtr getWhiteCenterFont(float width, float height, float fontSize = DEFAULT_SIZE,
                                    VAlign vAlign = VAlign::Center) const;
    // White, left-aligned; shrinks its text to fit.
    TextFieldPtr getWhiteLeftFont(float width, float height, float fontSize = DEFAULT_SIZE,
                                  VAlign vAlign = VAlign::Center) const;
    // White, right-aligned, vertically centred; keeps its size.
    TextFieldPtr getWhiteRightFont(float width, float height, float fontSize = DEFAULT_SIZE) const;
    // Black; the font size is in pixels of the screen (times the scale ratio),
    // for text drawn into bitmaps; keeps its size.
    TextFieldPtr getBlackLeftFont(float width, float height, float fontSize = DEFAULT_SIZE,
                                  VAlign vAlign = VAlign::Center,
                                  HAlign hAlign = HAlign::Left) const;

    // Registers the read-out face once per run; false when its files cannot be read.
    bool registerDigitalFont();
    bool digitalFontRegistered() const { return digitalRegistered_; }

  private:
    const AppProperties& properties_;
    bool digitalRegistered_ = false;
};

// The text field of an instrument's named labels: "Amble Bold", 12 points,
// black and bold unless told otherwise, in a box of whole points. The face,
// size, colour and weight apply to the whole text, every character included.
class InstrumentTextField : public TextField {
  public:
    static inline const QString DEFAULT_FACE = QStringLiteral("Amble Bold");

    InstrumentTextField(float width, float height, const QString& text,
                        const QString& fontName = DEFAULT_FACE, float fontSize = 12,
                        Color color = 0x000000, bool bold = true);
};

}  // namespace ulvar
