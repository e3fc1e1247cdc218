/*
 * Supplies the screen profiles the app can pose as, from a fixed list or from a size typed as
 * text. byName() tries the list first and reads the name as a custom size only when no entry
 * matches.
 */
#include "display/DeviceProfile.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace ulvar {

namespace {
QString desktopOs() {
    return QSysInfo::prettyProductName();
}
}  // namespace

DeviceProfile DeviceProfile::desktopDefault() {
    return {QStringLiteral("tablet"), desktopOs(), 1536, 2048, 264};
}

const std::vector<DeviceProfile>& DeviceProfile::all() {
    // Built on the first call and shared afterwards, so the returned reference stays valid while
    // the program runs.
    static const std::vector<DeviceProfile> list = {
        desktopDefault(),
        {"iphone4", "iPhone3,1", 640, 960, 326},
        {"iphone5", "iPhone5,2", 640, 1136, 326},
        {"iphone6", "iPhone7,2", 750, 1334, 326},
        {"ipad", "iPad3,4", 1536, 2048, 264},
        {"ipad2,5", "iPad2,5", 768, 1024, 163},
        {"android-1080", "Linux 3.4.0 Android", 1080, 1920, 441},
        {"android-800", "Linux 3.4.0 Android", 800, 1280, 216},
        {"android-1440", "Linux 3.4.0 Android", 1440, 1920, 320},
        {"android-tablet", "Linux 3.4.0 Android", 1536, 2048, 320},
        {"android-480", "Linux 2.6 Android", 480, 800, 240},
        {"android-640", "Linux 3.0 Android", 640, 960, 240},
    };
    return list;
}

std::optional<DeviceProfile> DeviceProfile::byName(const QString& name) {
    for (const DeviceProfile& p : all())
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return p;
    // "1080x1920@320" gives 1080 by 1920 at 320 dpi; "800x600" and "800x600@" leave the third
    // group empty and get 160. Each side needs two to five digits, so "9x600" yields no profile.
    static const QRegularExpression custom(
        QStringLiteral("^(\\d{2,5})x(\\d{2,5})(?:@(\\d+(?:\\.\\d+)?))?$"));
    const auto m = custom.match(name);
    if (!m.hasMatch()) return std::nullopt;
    DeviceProfile p{name, desktopOs(), m.captured(1).toInt(), m.captured(2).toInt(),
                    m.captured(3).isEmpty() ? 160.0 : m.captured(3).toDouble()};
    return p;
}

QStringList DeviceProfile::names() {
    QStringList out;
    for (const DeviceProfile& p : all()) out << p.name;
    return out;
}

}  // namespace ulvar
