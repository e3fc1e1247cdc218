#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace ulvar {

class BaseSailData;

// The date texts the polar-list database stores, and a per-run SQLite database of
// sailing records with one table per record key (sailing/<name>.ulvardb).
class DataLogger {
  public:
    static inline const QString FOLDER = QStringLiteral("sailing");
    static inline const QString EXTENSION = QStringLiteral(".ulvardb");
    // Marks a database file as one this logger made (SQLite application id).
    static constexpr std::int32_t APPLICATION_ID = 0x554C5644;  // "ULVD"

    static DataLogger& instance();

    // "yyyy-M-d h:m:s" in local time, each part after the year padded to two
    // digits ("2014-03-05 09:07:03"); nothing for nothing.
    static std::optional<QString> toSqlDate(const std::optional<QDateTime>& dateVal);
    // The value's text ("" for a null value) with `pad` put in front until it is
    // at least `length` long.
    static QString lpad(const QVariant& value, int length, const QString& pad);
    // UTC "yyyy-MM-dd HH:mm" and "yyyy-MM-dd".
    static std::optional<QString> toFormatedUTCDateWithoutSec(const std::optional<QDateTime>& d);
    static std::optional<QString> toFormatedUTCDateForFile(const std::optional<QDateTime>& d);

    // A database name may only hold letters, digits, "_" and "-".
    static bool isValidName(const QString& dbName);

    ~DataLogger();
    DataLogger(const DataLogger&) = delete;
    DataLogger& operator=(const DataLogger&) = delete;

    // Closes an open database, then opens sailing/<dbName>.ulvardb under
    // storagePath (the app storage folder when empty) as an empty database with
    // the tables. An existing file is replaced only when this logger made it.
    bool startLogging(const QString& dbName, const QString& storagePath = {});
    bool isOpen() const { return db_ != nullptr; }
    // The open database file, empty while none is open.
    QString databasePath() const { return path_; }

    // A row in "timestamps"; its row id, or nothing on failure.
    std::optional<std::int64_t> insertNewTimestamp(std::int64_t timestamp);
    std::optional<std::int64_t> insertNewTimestampWithId(std::int64_t id, std::int64_t timestamp);
    // One row for a record in the table of its key; with a row id when id is not
    // 0. Nothing happens for a timestamp id that is not a number or a record
    // without fields; a failing insert is logged and skipped (false).
    bool insertMessageFromLogFileOneTable(const QString& key, const BaseSailData& data,
                                          double timestampId, std::int64_t id = 0);

    struct BatchRow {
        QString key;
        std::shared_ptr<const BaseSailData> data;
        double timestampId = 0;
        std::int64_t id = 0;
    };
    // Inserts every row in one transaction; false when the transaction fails.
    bool insertBatch(const std::vector<BatchRow>& rows);

    bool startTransaction();
    bool stopTransaction();
    void closeConnection();

    // Closes the database and deletes sailing/<dbName>.ulvardb under storagePath
    // (the app storage folder when empty), only when this logger made the file.
    bool clearSegmentLogFile(const QString& dbName, const QString& storagePath = {});
    bool deleteSegmentLogFile(const QString& dbName);

  private:
    DataLogger() = default;
    bool exec(const char* sql);
    bool createTables();
    static QString fileFor(const QString& dbName, const QString& storagePath);
    // Deletes the file when it is a database this logger made; true when no file is left.
    static bool removeOwnFile(const QString& path);

    sqlite3* db_ = nullptr;
    QString path_;
};

}  // namespace ulvar
