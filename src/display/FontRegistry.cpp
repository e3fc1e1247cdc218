#include "display/FontRegistry.h"

#include "core/AppPaths.h"
#include "core/SystemLogger.h"

#include <QFontDatabase>
#include <QStringList>

namespace ulvar {

namespace {

struct Families {
    bool done = false;
    bool ok = false;
    QString sans;
    QString mono;
};

Families& families() {
    static Families f;
    return f;
}

QString addFont(const char* relative, bool& ok) {
    const QString path = AppPaths::appFile(QString::fromLatin1(relative));
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
    if (names.isEmpty()) {
        ok = false;
        SystemLogger::Warn("font file missing or unreadable: " + path);
        return {};
    }
    return names.first();
}

}  // namespace

bool FontRegistry::ensureRegistered() {
    Families& f = families();
    if (f.done) return f.ok;
    f.done = true;
    f.ok = true;
    f.sans = addFont(REGULAR_FILE, f.ok);
    const QString bold = addFont(BOLD_FILE, f.ok);
    if (f.sans.isEmpty()) f.sans = bold;
    // The monospaced file also names itself "B612" Regular, so it is not registered:
    // it would stand in for the regular cut. The read-out face is drawn from it at build time.
    if (f.sans.isEmpty()) f.sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (f.mono.isEmpty()) f.mono = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return f.ok;
}

QFont FontRegistry::font(const QString& faceName, bool bold, float pixelSize) {
    ensureRegistered();
    const Families& f = families();
    QFont font;
    {
        font.setFamily(f.sans);
        // "Amble" follows the bold flag; "Amble Bold" and faces the app does not
        // carry ("Arial Bold" in one atlas) are drawn in the bold cut.
        font.setBold(faceName == QLatin1String("Amble") ? bold : true);
    }
    // The style name picks the cut exactly; the weight alone can land on the wrong file.
    font.setStyleName(font.bold() ? QStringLiteral("Bold") : QStringLiteral("Regular"));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Every bitmap of the display layer is 72 dpi, so points equal pixels.
    font.setPointSizeF(pixelSize > 0.1f ? pixelSize : 0.1f);
    return font;
}

}  // namespace ulvar
