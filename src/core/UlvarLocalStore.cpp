#include "core/UlvarLocalStore.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QSaveFile>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace ulvar {

namespace {

constexpr quint32 MAGIC = 0x554C5653;  // "ULVS"
// 1: the map alone. 2: a CRC-32 after every entry and one over the whole file.
constexpr quint32 OLD_FORMAT_VERSION = 1;
constexpr quint32 FORMAT_VERSION = 2;
constexpr QDataStream::Version STREAM_VERSION = QDataStream::Qt_6_0;

using Map = QMap<QString, UlvarLocalStore::Item>;

QString& directoryOverride() {
    static QString s;
    return s;
}

QString storageFile(const QString& name) {
    return QDir(UlvarLocalStore::storageDirectory()).filePath(name);
}

quint32 crcOf(const QByteArray& bytes, qsizetype from, qsizetype to) {
    return static_cast<quint32>(crc32(crc32(0L, Z_NULL, 0),
                                      reinterpret_cast<const Bytef*>(bytes.constData() + from),
                                      static_cast<uInt>(to - from)));
}

QByteArray encode(const Map& map) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    s.setVersion(STREAM_VERSION);
    s << MAGIC << FORMAT_VERSION << static_cast<qint32>(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const qsizetype start = out.size();
        s << it.key() << static_cast<quint8>(it.value().has_value() ? 1 : 0);
        if (it.value()) s << *it.value();
        s << crcOf(out, start, out.size());
    }
    s << crcOf(out, 0, out.size());
    return out;
}

struct Decoded {
    quint32 version = 0;
    Map map;  // every entry that reads whole (and, in format 2, checks)
    bool damaged = false;
    int announced = 0;  // entries the header names
};

// Decodes a store file. Nothing when it is no store at all; otherwise the
// entries that can still be trusted, and whether anything was wrong.
std::optional<Decoded> decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream s(&buffer);
    s.setVersion(STREAM_VERSION);
    quint32 magic = 0, version = 0;
    qint32 count = -1;
    s >> magic >> version >> count;
    if (s.status() != QDataStream::Ok || magic != MAGIC ||
        (version != OLD_FORMAT_VERSION && version != FORMAT_VERSION) || count < 0)
        return std::nullopt;
    Decoded d;
    d.version = version;
    d.announced = count;
    const bool checked = version == FORMAT_VERSION;
    int read = 0;
    // Format 2 reads entries up to its last four bytes, whatever the count
    // says, so a damaged count loses nothing that checks.
    auto more = [&] { return checked ? bytes.size() - buffer.pos() > 4 : read < count; };
    while (more()) {
        const qsizetype start = buffer.pos();
        QString key;
        quint8 present = 0;
        QByteArray value;
        s >> key >> present;
        if (present == 1) s >> value;
        if (s.status() != QDataStream::Ok || present > 1) {
            d.damaged = true;
            return d;
        }
        ++read;
        if (checked) {
            const qsizetype end = buffer.pos();
            quint32 stored = 0;
            s >> stored;
            if (s.status() != QDataStream::Ok) {
                d.damaged = true;
                return d;
            }
            if (stored != crcOf(bytes, start, end)) {
                d.damaged = true;
                continue;
            }
        }
        if (d.map.contains(key)) {
            d.damaged = true;
            continue;
        }
        // A stored empty buffer must not come back as nothing.
        if (present && value.isNull()) value = QByteArray("");
        d.map.insert(key, present ? UlvarLocalStore::Item(value) : std::nullopt);
    }
    if (checked) {
        const qsizetype end = buffer.pos();
        quint32 stored = 0;
        s >> stored;
        if (s.status() != QDataStream::Ok || stored != crcOf(bytes, 0, end)) d.damaged = true;
    }
    if (read != count || !s.atEnd()) d.damaged = true;
    return d;
}

// The advisory lock that one read-modify-write of the file holds, so that a
// second instance of the app waits instead of writing a map without our key.
class StoreLock {
  public:
    bool held() const { return held_; }
    bool acquire() {
        if (held_) return true;
        QDir().mkpath(UlvarLocalStore::storageDirectory());
        const QString path = storageFile(UlvarLocalStore::LOCK_FILE_NAME);
        lock_ = std::make_unique<QLockFile>(path);
        // Waits in short steps so that a leftover empty lock is taken over as
        // soon as it is old enough, within the same overall wait.
        QElapsedTimer waited;
        waited.start();
        do {
            removeEmptyStaleLock(path);
            held_ = lock_->tryLock(LOCK_STEP_MS);
        } while (!held_ && waited.elapsed() < UlvarLocalStore::LOCK_TIMEOUT_MS);
        if (!held_)
            SystemLogger::Error(QStringLiteral("UlvarLocalStore: %1 stays locked by another "
                                               "instance; the store is not changed")
                                    .arg(storageFile(UlvarLocalStore::LOCK_FILE_NAME)));
        return held_;
    }
    ~StoreLock() {
        if (held_) lock_->unlock();
    }

  private:
    static constexpr int LOCK_STEP_MS = 100;

    // An instance killed between making the lock file and writing its process
    // id into it leaves an empty lock that nobody can prove stale, and every
    // write would then fail for half a minute. The id is written right after
    // the file is made, so an empty lock older than a second is such a
    // leftover. A lock that names a live holder is never taken over, however
    // long that holder is held up on a busy machine.
    static void removeEmptyStaleLock(const QString& path) {
        const QFileInfo info(path);
        if (!info.exists() || info.size() != 0) return;
        const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTimeUtc());
        if (std::abs(age) > UlvarLocalStore::STALE_LOCK_MS) QFile::remove(path);
    }

    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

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

QString badCopy(int n) {
    return storageFile(UlvarLocalStore::BAD_FILE_NAME + QLatin1Char('.') + QString::number(n));
}

// Moves the damaged file aside as copy 1; the earlier copies move up by one
// and the oldest goes.
QString keepBadCopy() {
    QFile::remove(badCopy(UlvarLocalStore::BAD_COPIES));
    for (int n = UlvarLocalStore::BAD_COPIES - 1; n >= 1; --n)
        if (QFile::exists(badCopy(n))) QFile::rename(badCopy(n), badCopy(n + 1));
    const QString path = UlvarLocalStore::filePath();
    if (QFile::rename(path, badCopy(1))) return badCopy(1);
    QFile::remove(path);
    return QString();
}

enum class ReadState { NoFile, Decoded, Unreadable };

struct ReadResult {
    ReadState state;
    Map map;
};

// Reads and decodes the whole file. A damaged file, or one of the first
// format, is put right under the lock: the damaged one kept aside with its
// readable entries written back, the old one written in the current format.
ReadResult readMap(StoreLock& lock) {
    const QString path = UlvarLocalStore::filePath();
    QFile file(path);
    if (!file.exists()) return {ReadState::NoFile, {}};
    if (!file.open(QIODevice::ReadOnly)) {
        SystemLogger::Error(
            QStringLiteral("UlvarLocalStore: cannot read %1: %2").arg(path, file.errorString()));
        return {ReadState::Unreadable, {}};
    }
    // Never more than the limit is read, nor a buffer of the limit's size
    // made for a small file.
    const qint64 size = std::min(file.size(), UlvarLocalStore::MAX_FILE_SIZE);
    const QByteArray bytes = file.read(size + 1);
    file.close();
    const bool oversize = bytes.size() > UlvarLocalStore::MAX_FILE_SIZE ||
                          file.size() > UlvarLocalStore::MAX_FILE_SIZE;
    std::optional<Decoded> d = oversize ? std::nullopt : decode(bytes);
    if (d && !d->damaged && d->version == FORMAT_VERSION) return {ReadState::Decoded, d->map};

    Map map = d ? d->map : Map();
    // Put right only under the lock, after reading again: another instance may
    // have just rewritten the file. Without the lock the entries are still read.
    if (!lock.held()) {
        if (!lock.acquire()) return {ReadState::Decoded, map};
        return readMap(lock);
    }
    if (d && !d->damaged) {
        writeMap(map);
        SystemLogger::Info(
            QStringLiteral("UlvarLocalStore: %1 written in the current format").arg(path));
        return {ReadState::Decoded, map};
    }
    const QString kept = keepBadCopy();
    if (!map.isEmpty()) writeMap(map);
    SystemLogger::Warn(QStringLiteral("UlvarLocalStore: %1 is damaged (%2 bytes%3); kept %4 of "
                                      "%5 settings; %6")
                           .arg(path)
                           .arg(file.size())
                           .arg(oversize ? QStringLiteral(", too large") : QString())
                           .arg(map.size())
                           .arg(d ? d->announced : 0)
                           .arg(kept.isEmpty()
                                    ? QStringLiteral("the damaged file is removed")
                                    : QStringLiteral("the damaged file is kept as ") + kept));
    return {ReadState::Decoded, map};
}

// Walks serialised bytes without building anything: true when they hold one
// of the forms the app writes, every length within the bytes that are left.
// Qt would otherwise size strings and containers from lengths read off the
// bytes before finding out they are not there.
class FormCheck {
  public:
    explicit FormCheck(const QByteArray& bytes) : at_(bytes.constData()), left_(bytes.size()) {}

    bool storedValue() {
        quint32 type = 0;
        if (!number(type) || !nullFlag()) return false;
        bool ok = false;
        switch (type) {
            case QMetaType::QVariantMap:
                ok = map();
                break;
            case QMetaType::QString:
                ok = string();
                break;
            case QMetaType::QDateTime:
                ok = dateTime();
                break;
            default:
                return false;
        }
        return ok && left_ == 0;
    }

  private:
    bool skip(qint64 n) {
        if (n < 0 || n > left_) return false;
        at_ += n;
        left_ -= n;
        return true;
    }
    template <class T>
    bool number(T& v) {
        if (static_cast<qint64>(sizeof(T)) > left_) return false;
        v = qFromBigEndian<T>(at_);
        return skip(sizeof(T));
    }
    bool nullFlag() {
        quint8 flag = 0;
        return number(flag) && flag <= 1;
    }
    // A UTF-16 text: its byte length (all ones for a null text), then the bytes.
    bool string(QString* text = nullptr) {
        quint32 bytes = 0;
        if (!number(bytes)) return false;
        if (bytes == 0xFFFFFFFFu) return true;
        if ((bytes & 1) != 0 || bytes > left_) return false;
        if (text) {
            text->resize(static_cast<qsizetype>(bytes / 2));
            for (qsizetype i = 0; i < text->size(); ++i)
                (*text)[i] = QChar(qFromBigEndian<quint16>(at_ + 2 * i));
        }
        return skip(bytes);
    }
    bool scalar() {
        quint32 type = 0;
        if (!number(type) || !nullFlag()) return false;
        switch (type) {
            case QMetaType::Bool:
                return skip(1);
            case QMetaType::Int:
            case QMetaType::UInt:
                return skip(4);
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
            case QMetaType::Float:  // written in double precision
                return skip(8);
            case QMetaType::QString:
                return string();
            default:
                return false;
        }
    }
    bool map() {
        quint32 count = 0;
        if (!number(count)) return false;
        // The smallest entry is an empty key and a boolean: 4 + 5 + 1 bytes.
        if (count > left_ / 10) return false;
        for (quint32 i = 0; i < count; ++i)
            if (!string() || !scalar()) return false;
        return true;
    }
    // Julian day, milliseconds of the day, time spec, and what the spec needs.
    bool dateTime() {
        qint8 spec = 0;
        if (!skip(8 + 4) || !number(spec)) return false;
        switch (spec) {
            case Qt::LocalTime:
            case Qt::UTC:
                return true;
            case Qt::OffsetFromUTC:
                return skip(4);
            case Qt::TimeZone:
                return timeZone();
            default:
                return false;
        }
    }
    // A zone by its name, or an offset zone with its own names and numbers.
    bool timeZone() {
        QString id;
        if (!string(&id)) return false;
        if (id != QLatin1String("OffsetFromUtc")) return true;
        return string() && skip(4) && string() && string() && skip(4) && string();
    }

    const char* at_;
    qint64 left_;
};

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
    StoreLock lock;
    if (!lock.acquire()) return false;
    ReadResult read = readMap(lock);
    // Never replace a file that exists but could not be read: it may hold
    // every other setting.
    if (read.state == ReadState::Unreadable) return false;
    for (const auto& [key, bytes] : items) read.map.insert(key, bytes);
    return writeMap(read.map);
}

UlvarLocalStore::Item UlvarLocalStore::getItem(const QString& key) {
    StoreLock lock;
    const ReadResult read = readMap(lock);
    const auto it = read.map.constFind(key);
    if (it == read.map.cend()) return std::nullopt;
    return *it;
}

bool UlvarLocalStore::getBoolean(const QString& key) {
    return toBoolean(getItem(key)).value_or(false);
}

void UlvarLocalStore::reset() {
    const QString path = filePath();
    if (!QFile::exists(path)) return;
    StoreLock lock;
    if (lock.acquire()) QFile::remove(path);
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
    if (!FormCheck(*bytes).storedValue()) return std::nullopt;
    QDataStream s(*bytes);
    s.setVersion(STREAM_VERSION);
    QVariant v;
    s >> v;
    if (s.status() != QDataStream::Ok || !v.isValid() || !s.atEnd()) return std::nullopt;
    return v;
}

}  // namespace ulvar
