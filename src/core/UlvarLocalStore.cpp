#include "core/UlvarLocalStore.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>

namespace ulvar {

namespace {

constexpr quint32 MAGIC = 0x554C5653;  // "ULVS"
constexpr quint32 FORMAT_VERSION = 1;
constexpr QDataStream::Version STREAM_VERSION = QDataStream::Qt_6_0;

using Map = QMap<QString, UlvarLocalStore::Item>;

QString& directoryOverride() {
    static QString s;
    return s;
}

QByteArray encode(const Map& map) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(STREAM_VERSION);
    s << MAGIC << FORMAT_VERSION << static_cast<qint32>(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        s << it.key() << static_cast<quint8>(it.value().has_value() ? 1 : 0);
        if (it.value()) s << *it.value();
    }
    return out;
}

std::optional<Map> decode(const QByteArray& bytes) {
    QDataStream s(bytes);
    s.setVersion(STREAM_VERSION);
    quint32 magic = 0, version = 0;
    qint32 count = -1;
    s >> magic >> version >> count;
    if (s.status() != QDataStream::Ok || magic != MAGIC || version != FORMAT_VERSION || count < 0)
        return std::nullopt;
    Map map;
    for (qint32 i = 0; i < count; ++i) {
        QString key;
        quint8 present = 0;
        s >> key >> present;
        if (s.status() != QDataStream::Ok || present > 1) return std::nullopt;
        if (present) {
            QByteArray value;
            s >> value;
            if (s.status() != QDataStream::Ok) return std::nullopt;
            // A stored empty buffer must not come back as nothing.
            if (value.isNull()) value = QByteArray("");
            map.insert(key, value);
        } else {
            map.insert(key, std::nullopt);
        }
    }
    if (!s.atEnd()) return std::nullopt;
    return map;
}

enum class ReadState { NoFile, Decoded, Damaged, Unreadable };

struct ReadResult {
    ReadState state;
    Map map;
};

// Reads and decodes the whole file. A file that does not decode is moved aside,
// so it can be inspected and is not decoded again at every read.
ReadResult readMap() {
    const QString path = UlvarLocalStore::filePath();
    QFile file(path);
    if (!file.exists()) return {ReadState::NoFile, {}};
    if (!file.open(QIODevice::ReadOnly)) {
        SystemLogger::Error(
            QStringLiteral("UlvarLocalStore: cannot read %1: %2").arg(path, file.errorString()));
        return {ReadState::Unreadable, {}};
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (auto map = decode(bytes)) return {ReadState::Decoded, std::move(*map)};

    const QString bad =
        QDir(UlvarLocalStore::storageDirectory()).filePath(UlvarLocalStore::BAD_FILE_NAME);
    QFile::remove(bad);
    const bool moved = QFile::rename(path, bad);
    if (!moved) QFile::remove(path);
    SystemLogger::Warn(
        QStringLiteral("UlvarLocalStore: %1 does not decode (%2 bytes); %3")
            .arg(path)
            .arg(bytes.size())
            .arg(moved ? QStringLiteral("moved aside as ") + bad : QStringLiteral("removed")));
    return {ReadState::Damaged, {}};
}

bool writeMap(const Map& map) {
    const QString path = UlvarLocalStore::filePath();
    QDir().mkpath(UlvarLocalStore::storageDirectory());
    QSaveFile file(path);
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        // The temporary file is renamed over the store, so it carries the mode.
        file.setPermissions(ownerOnly);
        const QByteArray bytes = encode(map);
        ok = file.write(bytes) == bytes.size();
        ok = ok ? file.commit() : (file.cancelWriting(), false);
    }
    if (!ok) {
        SystemLogger::Error(
            QStringLiteral("UlvarLocalStore: cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    QFile::setPermissions(path, ownerOnly);
    return true;
}

}  // namespace

QString UlvarLocalStore::storageDirectory() {
    return directoryOverride().isEmpty() ? AppPaths::storageFolder() : directoryOverride();
}

void UlvarLocalStore::setStorageDirectory(const QString& folder) {
    directoryOverride() = folder;
}

QString UlvarLocalStore::filePath() {
    return QDir(storageDirectory()).filePath(FILE_NAME);
}

void UlvarLocalStore::resetForTests() {
    directoryOverride().clear();
}

bool UlvarLocalStore::setItem(const QString& key, const Item& bytes) {
    return setItems({{key, bytes}});
}

bool UlvarLocalStore::setItems(const std::vector<std::pair<QString, Item>>& items) {
    ReadResult read = readMap();
    // Never replace a file that exists but could not be read: it may hold
    // every other setting.
    if (read.state == ReadState::Unreadable) return false;
    for (const auto& [key, bytes] : items) read.map.insert(key, bytes);
    return writeMap(read.map);
}

UlvarLocalStore::Item UlvarLocalStore::getItem(const QString& key) {
    const ReadResult read = readMap();
    const auto it = read.map.constFind(key);
    if (it == read.map.cend()) return std::nullopt;
    return *it;
}

bool UlvarLocalStore::getBoolean(const QString& key) {
    return toBoolean(getItem(key)).value_or(false);
}

void UlvarLocalStore::reset() {
    const QString path = filePath();
    if (QFile::exists(path)) QFile::remove(path);
}

QByteArray UlvarLocalStore::fromBoolean(bool v) {
    return QByteArray(1, v ? '\1' : '\0');
}

QByteArray UlvarLocalStore::fromInt(qint32 v) {
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

QByteArray UlvarLocalStore::fromDouble(double v) {
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    QByteArray out(8, '\0');
    qToBigEndian(bits, out.data());
    return out;
}

QByteArray UlvarLocalStore::fromText(const QString& v) {
    QByteArray out = v.toUtf8();
    if (out.isNull()) out = QByteArray("");
    return out;
}

std::optional<bool> UlvarLocalStore::toBoolean(const Item& bytes) {
    if (!bytes || bytes->isEmpty()) return std::nullopt;
    return bytes->at(0) != 0;
}

std::optional<qint32> UlvarLocalStore::toInt(const Item& bytes) {
    if (!bytes || bytes->size() < 4) return std::nullopt;
    return qFromBigEndian<qint32>(bytes->constData());
}

std::optional<double> UlvarLocalStore::toDouble(const Item& bytes) {
    if (!bytes || bytes->size() < 8) return std::nullopt;
    const quint64 bits = qFromBigEndian<quint64>(bytes->constData());
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::optional<QString> UlvarLocalStore::toText(const Item& bytes) {
    if (!bytes) return std::nullopt;
    return QString::fromUtf8(*bytes);
}

QByteArray UlvarLocalStore::serialize(const QVariant& value) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(STREAM_VERSION);
    s << value;
    return out;
}

std::optional<QVariant> UlvarLocalStore::deserialize(const Item& bytes) {
    if (!bytes || bytes->isEmpty()) return std::nullopt;
    QDataStream s(*bytes);
    s.setVersion(STREAM_VERSION);
    QVariant v;
    s >> v;
    if (s.status() != QDataStream::Ok || !v.isValid()) return std::nullopt;
    return v;
}

}  // namespace ulvar
