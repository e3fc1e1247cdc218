#pragma once

// The artwork drawn again in this process, once per test run, into a temporary
// folder, beside the copy the build put into the app folder.

#include "Kit.h"
#include "Output.h"
#include "Parts.h"

#include "base/AppPaths.h"

#include <QImage>
#include <QTemporaryDir>

#include <map>

namespace ulvar::test {

inline QString shippedDir() {
    return QStringLiteral(ULVAR_APP_DIR "/assets/instruments");
}

struct GeneratedArt {
    art::ArtSet set;
    std::map<QString, QImage> sheets;
    QTemporaryDir dir;
    bool ok = false;

    static GeneratedArt& get() {
        static GeneratedArt g = [] {
            GeneratedArt a;
            AppPaths::setAppFolder(QStringLiteral(ULVAR_APP_DIR));
            art::DigitMetrics digits;
            if (!digits.load(QStringLiteral(ULVAR_APP_DIR))) return a;
            art::Kit kit(a.set, digits);
            art::buildAll(kit);
            a.ok = art::writeAll(a.set, a.dir.path(), &a.sheets);
            return a;
        }();
        return g;
    }

  private:
    GeneratedArt() = default;
};

}  // namespace ulvar::test
