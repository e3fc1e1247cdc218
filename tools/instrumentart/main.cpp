// Draws the instrument artwork the app ships: the instrument sheets, the two large
// list-button pictures and one description per instrument atlas, all into the app
// folder's assets/instruments. Everything is drawn from code, so every run writes
// the same bytes.
//
//   ulvar_instrumentart <app folder> [--out DIR] [--contact-sheet FILE [--only ATLAS]]
//
// The read-out font and the B612 faces must already be in the app folder.
// --contact-sheet also renders every sheet and every instrument face, at rest and
// at sample values, into one picture for review.

#include "Output.h"
#include "Parts.h"
#include "Preview.h"

#include "base/AppPaths.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr,
                     "usage: %s <app folder> [--out DIR] [--contact-sheet FILE [--only ATLAS]]\n",
                     argv[0]);
        return 2;
    }
    const QString appDir = args[1];
    QString outDir = appDir + QStringLiteral("/assets/instruments");
    QString contactSheet, only;
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--out"))
            outDir = args[i + 1];
        else if (args[i] == QLatin1String("--contact-sheet"))
            contactSheet = args[i + 1];
        else if (args[i] == QLatin1String("--only"))
            only = args[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    ulvar::AppPaths::setAppFolder(appDir);
    ulvar::art::DigitMetrics digits;
    if (!digits.load(appDir)) {
        std::fprintf(stderr, "cannot read the read-out font in %s/assets/fonts\n",
                     qPrintable(appDir));
        return 1;
    }
    ulvar::art::ArtSet set;
    ulvar::art::Kit kit(set, digits);
    ulvar::art::buildAll(kit);
    std::map<QString, QImage> sheets;
    if (!ulvar::art::writeAll(set, outDir, &sheets)) return 1;
    if (!contactSheet.isEmpty() &&
        !ulvar::art::writeContactSheet(set, sheets, appDir, contactSheet, only))
        return 1;
    return 0;
}
