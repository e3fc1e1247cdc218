// Feeds arbitrary bytes to the local store as a damaged disk would: as the
// whole store file (read, put right, written to again), as one serialised
// value, and as the stored connection settings and unit choices, whose
// loaders must leave every value in its range.

#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitHandler.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace ulvar;

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

void require(bool ok) {
    if (!ok) std::abort();
}

// A few sound stores and values to start from, written by the store itself.
void writeSeeds(const QString& seeds) {
    QDir().mkpath(seeds);
    UlvarLocalStore::setStorageDirectory(seeds);
    UlvarLocalStore::setItem("speedToUse", UlvarLocalStore::fromInt(1));
    UlvarLocalStore::setItem(
        "settings", UlvarLocalStore::serialize(QVariantMap{{"host", "10.0.0.1"},
                                                           {"port", 10110},
                                                           {"connectionType", 1},
                                                           {"logBookEventInterval", 3600000.0}}));
    UlvarLocalStore::setItem("nothing", std::nullopt);
    QFile::rename(UlvarLocalStore::filePath(), QDir(seeds).filePath("store-seed"));
    writeFile(QDir(seeds).filePath("value-seed"),
              UlvarLocalStore::serialize(QVariantMap{{"_depth", 1.0}, {"_speed", 2.0}}));
    UlvarLocalStore::setStorageDirectory(folder().path());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SystemLogger::setSink([](const QString&) {});
    UlvarLocalStore::setStorageDirectory(folder().path());
    const QByteArray seeds = qgetenv("ULVAR_FUZZ_WRITE_SEEDS");
    if (!seeds.isEmpty()) writeSeeds(QString::fromLocal8Bit(seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The bytes as one stored value.
    UlvarLocalStore::deserialize(bytes);

    // The bytes as the whole file: read (damage is put right), then written to.
    writeFile(UlvarLocalStore::filePath(), bytes);
    UlvarLocalStore::getItem("settings");
    require(UlvarLocalStore::setItem("k", UlvarLocalStore::fromInt(7)));
    require(UlvarLocalStore::toInt(UlvarLocalStore::getItem("k")) == 7);

    // The bytes as what the settings and the unit choices were stored as.
    UlvarLocalStore::setItems({{"settings", bytes},
                               {"unitSettings", bytes},
                               {"speedToUse", bytes},
                               {"llnType", bytes},
                               {"llnUpAngle", bytes}});
    SettingsConfigs::instance().resetForTests();
    SettingsConfigs::loadBackInstance();
    const SettingsConfigs& s = SettingsConfigs::instance();
    require(s.port() >= 1 && s.port() <= 65535);
    require(s.ownUDPPort() >= 1 && s.ownUDPPort() <= 65535);
    require(s.connectionType() == SettingsConfigs::TCP ||
            s.connectionType() == SettingsConfigs::UDP);
    require(s.logBookEventInterval() > 0 &&
            s.logBookEventInterval() <= SettingsConfigs::MAX_LOG_BOOK_EVENT_INTERVAL);
    UnitHandler::instance().loadUnits();
    SpeedToUse::instance().load();
    require(SpeedToUse::instance().selected() == SpeedToUse::SOG ||
            SpeedToUse::instance().selected() == SpeedToUse::STW);
    LLNAngle::instance().load();
    require(std::isfinite(LLNAngle::instance().llnUpAngle()));
    require(LLNAngle::instance().llnType() == LLNAngle::LLN_MANUAL ||
            LLNAngle::instance().llnType() == LLNAngle::LLN_AUTO);

    QFile::remove(UlvarLocalStore::filePath());
    for (int n = 1; n <= UlvarLocalStore::BAD_COPIES; ++n)
        QFile::remove(QDir(folder().path())
                          .filePath(UlvarLocalStore::BAD_FILE_NAME + "." + QString::number(n)));
    return 0;
}
