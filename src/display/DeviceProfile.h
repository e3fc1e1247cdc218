#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ulvar {

// The screen the app poses as: operating-system name (as the screen model tests
// it: "iphone", "ipad", "ipad2,5", "linux"), full-screen pixel size and density.
struct DeviceProfile {
    QString name;
    QString osName;
    int width = 0;
    int height = 0;
    double dpi = 0;

    // The desktop default: a 3:4 tablet, 1536 x 2048 at 264 dpi.
    static DeviceProfile desktopDefault();
    static const std::vector<DeviceProfile>& all();
    // By name, or a custom "WxH@dpi" (operating system of the desktop).
    static std::optional<DeviceProfile> byName(const QString& name);
    static QStringList names();
};

}  // namespace ulvar
