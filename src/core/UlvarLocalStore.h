#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace ulvar {

// The user's small settings between runs: one private file "store.ulvar" in the
// app storage folder, holding a map from key to a byte buffer or nothing. The
// store knows nothing of what the buffers mean; each owner reads back its own
// form. Nothing is cached: every read goes to the file and every write rewrites
// it atomically, so a kill mid-write leaves the previous file in place.
//
// Every entry and the whole file carry a CRC-32. A damaged file keeps the
// entries whose checksum still holds: it is moved aside as "store.ulvar.bad.1"
// (earlier copies move up to .2 and .3, older ones go), the readable entries
// are written back, and one line goes to the log. A file of the first format
// (no checksums) is read once and written back in the current one. Writes take
// an advisory lock on "store.ulvar.lock" around their read-modify-write, so two
// app instances never lose each other's keys; the lock of an instance that was
// killed is taken over.
class UlvarLocalStore {
  public:
    // A stored buffer, or nothing (std::nullopt). An empty buffer is not nothing.
    using Item = std::optional<QByteArray>;

    static inline const QString FILE_NAME = QStringLiteral("store.ulvar");
    // A damaged file is kept aside under this name and a number, 1 the newest.
    static inline const QString BAD_FILE_NAME = QStringLiteral("store.ulvar.bad");
    static constexpr int BAD_COPIES = 3;
    static inline const QString LOCK_FILE_NAME = QStringLiteral("store.ulvar.lock");
    // A store is a few kilobytes; a larger file is damage, never read whole.
    static constexpr qint64 MAX_FILE_SIZE = 4 * 1024 * 1024;
    // How long a write waits for another instance to finish its own.
    static constexpr int LOCK_TIMEOUT_MS = 3000;
    // An empty lock file this old is taken as left by a killed instance.
    static constexpr int STALE_LOCK_MS = 1000;

    // Stores `bytes` under `key` and rewrites the file. False (and one log line)
    // when the file could not be written; the previous file then stays.
    static bool setItem(const QString& key, const Item& bytes);
    // Several keys in one rewrite, applied in order.
    static bool setItems(const std::vector<std::pair<QString, Item>>& items);
    // The buffer under `key`; nothing when there is no file, it does not decode,
    // the key is absent or holds nothing.
    static Item getItem(const QString& key);
    // The first byte of getItem(key) as a boolean; false for nothing or empty.
    static bool getBoolean(const QString& key);
    // Deletes the file, so every key reads as absent.
    static void reset();

    // The folder of the file: the app storage folder unless set otherwise.
    static QString storageDirectory();
    static void setStorageDirectory(const QString& folder);
    static QString filePath();

    // Back to the app storage folder; the next read goes to the file again.
    static void resetForTests();

    // The value forms the owners write (big-endian numbers, UTF-8 texts).
    static QByteArray fromBoolean(bool v);
    static QByteArray fromInt(qint32 v);
    static QByteArray fromDouble(double v);
    static QByteArray fromText(const QString& v);
    static std::optional<bool> toBoolean(const Item& bytes);
    // Nothing when the buffer is shorter than the form.
    static std::optional<qint32> toInt(const Item& bytes);
    static std::optional<double> toDouble(const Item& bytes);
    static std::optional<QString> toText(const Item& bytes);
    // A map, record, text or date in the object serialisation. deserialize
    // takes only the forms the app writes (a map of numbers, booleans and
    // texts, a text, a date and time), each length checked against the bytes
    // before anything is built from it; nothing for any other bytes.
    static QByteArray serialize(const QVariant& value);
    static std::optional<QVariant> deserialize(const Item& bytes);

    UlvarLocalStore() = delete;
};

}  // namespace ulvar
