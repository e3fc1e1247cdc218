#pragma once

#include <QFont>
#include <QString>

namespace ulvar {

// The TrueType faces the app carries (B612, a face drawn for cockpit displays),
// registered from the app folder's assets/fonts at first use. "Amble" is the
// regular cut (bold flag: the bold cut), "Amble Bold" and every unknown name the
// bold cut.
class FontRegistry {
  public:
    static constexpr const char* REGULAR_FILE = "assets/fonts/B612-Regular.otf";
    static constexpr const char* BOLD_FILE = "assets/fonts/B612-Bold.otf";
    static constexpr const char* MONO_FILE = "assets/fonts/B612Mono-Regular.otf";

    // A font of `pixelSize` pixels (fractions kept) for the face name and bold flag.
    static QFont font(const QString& faceName, bool bold, float pixelSize);
    // False when the font files could not be registered (a system face stands in).
    static bool ensureRegistered();

    FontRegistry() = delete;
};

}  // namespace ulvar
