/*
 * Gives the app its desktop services, or a replacement put in through install(). Screen-saver
 * control needs both a keep-awake wish and a window id, which may come in either order.
 */
#include "display/PlatformServices.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace ulvar {

namespace {
PlatformServices* installed = nullptr;
}

PlatformServices& PlatformServices::instance() {
    static DesktopServices desktop;
    return installed ? *installed : desktop;
}

// Only the pointer is kept, so the object must outlive its use here or be replaced first.
void PlatformServices::install(PlatformServices* services) {
    installed = services;
}

DesktopServices::~DesktopServices() = default;

void DesktopServices::setKeepScreenAwake(bool on) {
    if (on == awake_) return;
    // The wish is stored before the checks below, so it survives a missing window id and
    // setWindowId() can apply it later.
    awake_ = on;
    // xdg-screensaver holds the screen saver off for one window while asked to.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver"));
    if (tool.isEmpty() || windowId_ == 0) return;
    const QStringList args{on ? QStringLiteral("suspend") : QStringLiteral("resume"),
                           QString::number(windowId_)};
    if (!QProcess::startDetached(tool, args)) SystemLogger::Warn("xdg-screensaver did not start");
}

void DesktopServices::setWindowId(unsigned long long id) {
    windowId_ = id;
    if (!awake_) return;
    // Without this reset setKeepScreenAwake(true) would see no change and return at once.
    awake_ = false;
    setKeepScreenAwake(true);
}

bool DesktopServices::openUrl(const QString& url) {
    const QUrl u(url);
    // Only web pages: nothing that would start a local program.
    if (!u.isValid() ||
        (u.scheme() != QLatin1String("https") && u.scheme() != QLatin1String("http")))
        return false;
    return QDesktopServices::openUrl(u);
}

QString DesktopServices::applicationVersion() const {
    // ULVAR_VERSION must expand to a string literal, as QStringLiteral takes nothing else.
    return QStringLiteral(ULVAR_VERSION);
}

QString DesktopServices::appFolder() const {
    return AppPaths::appFolder();
}

QString DesktopServices::storageFolder() const {
    return AppPaths::storageFolder();
}

QString DesktopServices::documentsFolder() const {
    return AppPaths::documentsFolder();
}

}  // namespace ulvar
