#pragma once

#include <QFont>
#include <QString>

namespace ulvar {

// The TrueType faces the app carries (B612, a face drawn for cockpit displays),
// registered from the app folder's assets/fonts at first use. "Amble" is the
// regular cut (bold flag: the bold cut), "Amble Bold" and every unknown name the
// bold cut.
//
// Every file is registered under a family name of its own: the installed B612
// Mono files also call themselves "B612" (one of them "B612" Regular while being
// the bold monospaced cut), so asking the system for "B612" can land on the wrong
// file. A family that holds exactly one file leaves nothing to choose.
class FontRegistry {
  public:
    static constexpr const char* REGULAR_FILE = "assets/fonts/B612-Regular.otf";
    static constexpr const char* BOLD_FILE = "assets/fonts/B612-Bold.otf";
    static constexpr const char* MONO_FILE = "assets/fonts/B612Mono-Regular.otf";
    static constexpr const char* REGULAR_FAMILY = "Ulvar Regular";
    static constexpr const char* BOLD_FAMILY = "Ulvar Bold";

    // A font of `pixelSize` pixels (fractions kept) for the face name and bold flag.
    static QFont font(const QString& faceName, bool bold, float pixelSize);
    // False when the font files could not be registered (a system face stands in).
    static bool ensureRegistered();

    // Registers an OpenType / TrueType file with this process under `family` (style
    // "Bold" or "Regular"), whatever family the file itself names. Returns the family
    // to ask for, empty when the file cannot be read or is not a font.
    static QString addFontFile(const QString& path, const QString& family, bool bold);
    // The font data with its naming replaced by `family` / `subfamily`; empty when
    // the data is not a well-formed sfnt font.
    static QByteArray renamedFontData(const QByteArray& data, const QString& family,
                                      const QString& subfamily);

    FontRegistry() = delete;
};

}  // namespace ulvar
