/*
 * Starts the shell, then titles, sizes and shows the window, and starts the display runtime last.
 */
#include "AppWindow.h"

#include "display/DeviceProfile.h"
#include "display/DisplayRuntime.h"
#include "display/DisplayWindow.h"
#include "display/PlatformServices.h"
#include "startup/AppRoot.h"

#include <QGuiApplication>
#include <QScreen>

namespace ulvar {

void showAppWindow(DisplayWindow& window, AppRoot& root, const DeviceProfile& profile) {
    root.shell().start();
    window.setTitle("Ulvar " + root.platform().applicationVersion() + " - " + profile.name);
    // Shown scaled to fit the desktop, keeping the device's proportions.
    QSize size(profile.width, profile.height);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize avail = screen->availableSize() * 0.9;
        // A 1200x2000 device with 1728x972 available is bounded to 1200x972, then scaled to
        // 583x972.
        size.scale(size.boundedTo(avail).expandedTo(QSize(200, 200)), Qt::KeepAspectRatio);
        // The 200-point floor can exceed a tiny desktop; this cut then wins over the proportions.
        size = size.boundedTo(avail);
    }
    window.resize(size);
    window.show();
    // Other platform implementations give null here and are skipped.
    if (auto* desktop = dynamic_cast<DesktopServices*>(&root.platform()))
        desktop->setWindowId(window.winId());
    window.runtime().start();
}

}  // namespace ulvar
