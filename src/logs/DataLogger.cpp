/*
 * Writes sail data records into an SQLite file, with one table per record type and a timestamps
 * table whose ids their rows carry. startLogging replaces the earlier file of that name and
 * creates the tables from the records' field descriptors; inserts build their columns from the
 * same descriptors, so both must skip the same fields. The methods share one handle, db_, and
 * while it is null the inserts and transactions report failure.
 */
#include "logs/DataLogger.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"
#include "core/BaseSailData.h"
#include "core/RecordFields.h"
#include "core/RecordRegistry.h"
#include "hub/SailData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>

namespace ulvar {

namespace {

// Record keys and field names become table and column names; they are the
// system's own identifiers, and anything else is refused rather than quoted.
bool isIdentifier(const QString& name) {
    // Anchored at the true end: "$" alone also matches before a final "\n".
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")));
    return re.match(name).hasMatch();
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The declared type decides how SQLite converts bound text: a REAL column turns "12.5" into a
// number, VARCHAR keeps text, and BOOLEAN and DATE convert only text that looks like a number.
const char* columnType(FieldType type) {
    switch (type) {
        case FieldType::Unit:
        case FieldType::Double:
        case FieldType::Int:
            return "REAL";
        case FieldType::Text:
            return "VARCHAR";
        case FieldType::Bool:
            return "BOOLEAN";
        case FieldType::Date:
            return "DATE";
        case FieldType::DoubleList:
            return "VARCHAR";
    }
    return "VARCHAR";
}

QString numberText(double v) {
    // 17 significant digits let a double come back from text unchanged; 0.1 becomes
    // 0.10000000000000001.
    return QString::number(v, 'g', 17);
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

void bindText(sqlite3_stmt* stmt, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The UTF-8 bytes die with this function, so SQLITE_TRANSIENT makes SQLite take its own copy.
    sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
}

// A database file this logger made: an SQLite file carrying our application id.
bool isOwnDatabase(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = f.read(100);
    if (header.size() < 100 || !header.startsWith("SQLite format 3")) return false;
    // The SQLite header keeps the application id at byte 68, highest byte first: bytes 0, 0, 1, 2
    // read as 258.
    const auto* b = reinterpret_cast<const unsigned char*>(header.constData()) + 68;
    const std::uint32_t id = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                             (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
    return id == static_cast<std::uint32_t>(DataLogger::APPLICATION_ID);
}

}  // namespace

DataLogger& DataLogger::instance() {
    static DataLogger logger;
    return logger;
}

DataLogger::~DataLogger() {
    closeConnection();
}

QString DataLogger::lpad(const QVariant& value, int length, const QString& pad) {
    QString text = value.isNull() ? QString() : value.toString();
    // An empty pad would never lengthen the text, and the loop below would not end. Text already
    // long enough comes back uncut: 123 at length 2 stays "123".
    if (pad.isEmpty()) return text;
    while (text.size() < length) text.prepend(pad);
    return text;
}

std::optional<QString> DataLogger::toSqlDate(const std::optional<QDateTime>& dateVal) {
    if (!dateVal || !dateVal->isValid()) return std::nullopt;
    const QDateTime local = dateVal->toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    const QString zero = QStringLiteral("0");
    return QString::number(d.year()) + QLatin1Char('-') + lpad(d.month(), 2, zero) +
           QLatin1Char('-') + lpad(d.day(), 2, zero) + QLatin1Char(' ') + lpad(t.hour(), 2, zero) +
           QLatin1Char(':') + lpad(t.minute(), 2, zero) + QLatin1Char(':') +
           lpad(t.second(), 2, zero);
}

std::optional<QString> DataLogger::toFormatedUTCDateWithoutSec(const std::optional<QDateTime>& d) {
    if (!d || !d->isValid()) return std::nullopt;
    return d->toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

std::optional<QString> DataLogger::toFormatedUTCDateForFile(const std::optional<QDateTime>& d) {
    if (!d || !d->isValid()) return std::nullopt;
    return d->toUTC().toString(QStringLiteral("yyyy-MM-dd"));
}

// The name becomes part of a file path, so dots and slashes are refused to keep it inside the log
// folder; an empty name fails too.
bool DataLogger::isValidName(const QString& dbName) {
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]+")));
    return re.match(dbName).hasMatch();
}

QString DataLogger::fileFor(const QString& dbName, const QString& storagePath) {
    const QString base = storagePath.isEmpty() ? AppPaths::storageFolder() : storagePath;
    return QDir(base).filePath(FOLDER + QLatin1Char('/') + dbName + EXTENSION);
}

bool DataLogger::removeOwnFile(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links and is false for a link whose target is gone, so isSymLink is asked
    // as well. A path with nothing there counts as removed.
    if (!info.exists() && !info.isSymLink()) return true;
    if (info.isSymLink() || !info.isFile() || !isOwnDatabase(path)) {
        SystemLogger::Debug(QStringLiteral("DataLogger: not removing a file it did not make: ") +
                            path);
        return false;
    }
    // SQLite could take a journal left by an interrupted write as belonging to the next database
    // of this name and roll it back into that file. Often there is none, so the result is ignored.
    QFile::remove(path + QStringLiteral("-journal"));
    return QFile::remove(path);
}

bool DataLogger::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    SystemLogger::Debug(QStringLiteral("DataLogger: ") + QString::fromUtf8(error ? error : "?"));
    sqlite3_free(error);
    return false;
}

// Stops any running log first, so a refused name or a failed start leaves no database open. The
// old file goes only after the name and the file's kind are checked.
bool DataLogger::startLogging(const QString& dbName, const QString& storagePath) {
    closeConnection();
    if (!isValidName(dbName)) {
        SystemLogger::Debug(QStringLiteral("DataLogger: refused database name ") + dbName);
        return false;
    }
    const QString path = fileFor(dbName, storagePath);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        SystemLogger::Debug(QStringLiteral("DataLogger: cannot create folder for ") + path);
        return false;
    }
    if (!removeOwnFile(path)) return false;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        SystemLogger::Debug(QStringLiteral("DataLogger: cannot open ") + path);
        // SQLite usually hands back a handle even when opening fails, and it has to be closed too.
        closeConnection();
        return false;
    }
    path_ = path;
    // This is the id isOwnDatabase looks for; without it the next start under this name would
    // refuse to replace the file.
    const QByteArray mark = "PRAGMA application_id = " + QByteArray::number(APPLICATION_ID) + ";";
    // One transaction for all the tables: one sync instead of one per table.
    if (!exec(mark.constData()) || !exec("BEGIN TRANSACTION;") || !createTables() ||
        !exec("COMMIT;")) {
        // Closing rolls back an uncommitted transaction, so no half-made set of tables remains.
        closeConnection();
        return false;
    }
    return true;
}

bool DataLogger::createTables() {
    if (!exec("CREATE TABLE IF NOT EXISTS timestamps (id INTEGER PRIMARY KEY AUTOINCREMENT, "
              "timestamp INTEGER);"))
        return false;
    for (const QString& key : SailData::ownProperties()) {
        const std::shared_ptr<BaseSailData> record = RecordRegistry::create(key);
        // A key without a record, or one that is no plain identifier, gets no table and the rest
        // go on; inserts for such a key then fail.
        if (!record || !isIdentifier(key)) continue;
        QString sql =
            QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoted(key) +
            QStringLiteral(" (id INTEGER PRIMARY KEY AUTOINCREMENT, timestamp_id INTEGER");
        for (const FieldDescriptor& f : record->fields()) {
            if (!isIdentifier(f.name)) continue;
            sql += QStringLiteral(", ") + quoted(f.name) + QLatin1Char(' ') +
                   QLatin1String(columnType(f.type));
        }
        sql += QStringLiteral(", FOREIGN KEY(timestamp_id) REFERENCES timestamps(id));");
        if (!exec(sql.toUtf8().constData())) return false;
    }
    return true;
}

std::optional<std::int64_t> DataLogger::insertNewTimestamp(std::int64_t timestamp) {
    if (!db_) return std::nullopt;
    Statement s;
    if (sqlite3_prepare_v2(db_, "INSERT INTO timestamps (timestamp) VALUES (?1);", -1, &s.stmt,
                           nullptr) != SQLITE_OK)
        return std::nullopt;
    sqlite3_bind_int64(s.stmt, 1, timestamp);
    if (sqlite3_step(s.stmt) != SQLITE_DONE) {
        SystemLogger::Debug(QStringLiteral("DataLogger: ") +
                            QString::fromUtf8(sqlite3_errmsg(db_)));
        return std::nullopt;
    }
    // The id column is an INTEGER PRIMARY KEY and so an alias of the rowid, which makes this the
    // new row's id.
    return sqlite3_last_insert_rowid(db_);
}

// For rows whose id the caller has already fixed. An id that is already in the table breaks the
// primary key, and the result is nullopt.
std::optional<std::int64_t> DataLogger::insertNewTimestampWithId(std::int64_t id,
                                                                 std::int64_t timestamp) {
    if (!db_) return std::nullopt;
    Statement s;
    if (sqlite3_prepare_v2(db_, "INSERT INTO timestamps (id, timestamp) VALUES (?1, ?2);", -1,
                           &s.stmt, nullptr) != SQLITE_OK)
        return std::nullopt;
    sqlite3_bind_int64(s.stmt, 1, id);
    sqlite3_bind_int64(s.stmt, 2, timestamp);
    if (sqlite3_step(s.stmt) != SQLITE_DONE) {
        SystemLogger::Debug(QStringLiteral("DataLogger: ") +
                            QString::fromUtf8(sqlite3_errmsg(db_)));
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(db_);
}

// Builds one INSERT from the record's descriptors, then binds the values in the same order.
// columns, values and bound grow together, so each placeholder meets its own column.
bool DataLogger::insertMessageFromLogFileOneTable(const QString& key, const BaseSailData& data,
                                                  double timestampId, std::int64_t id) {
    // SQLite stores a NaN as NULL, which would leave the row tied to no timestamp.
    if (!db_ || std::isnan(timestampId)) return false;
    const std::vector<FieldDescriptor>& fields = data.fields();
    if (fields.empty() || !isIdentifier(key) || SailData::indexOf(key) < 0) return false;

    QString columns = QStringLiteral("timestamp_id");
    QString values = QStringLiteral("?");
    std::vector<const FieldDescriptor*> bound;
    for (const FieldDescriptor& f : fields) {
        if (!isIdentifier(f.name)) continue;
        columns += QStringLiteral(", ") + quoted(f.name);
        // strftime('%J') turns the date text from toSqlDate into a Julian day number; a NULL stays
        // NULL.
        values += f.type == FieldType::Date ? QStringLiteral(", strftime('%J', ?)")
                                            : QStringLiteral(", ?");
        bound.push_back(&f);
    }
    // An id of 0 means none was given, and SQLite assigns one.
    if (id != 0) {
        columns += QStringLiteral(", id");
        values += QStringLiteral(", ?");
    }
    const QByteArray sql = (QStringLiteral("INSERT INTO ") + quoted(key) + QStringLiteral(" (") +
                            columns + QStringLiteral(") VALUES (") + values + QStringLiteral(");"))
                               .toUtf8();
    Statement s;
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &s.stmt, nullptr) != SQLITE_OK) {
        SystemLogger::Debug(QStringLiteral("DataLogger: ") +
                            QString::fromUtf8(sqlite3_errmsg(db_)));
        return false;
    }
    // Placeholders count from 1, left to right: with two fields and an id, the timestamp is 1, the
    // fields 2 and 3, the id 4. Each field must use up one index, NULL or not, or later values
    // land in the wrong columns.
    int index = 1;
    sqlite3_bind_double(s.stmt, index++, timestampId);
    for (const FieldDescriptor* f : bound) {
        const FieldValue v = f->get(data);
        // A missing value is no number: NULL, which no MIN or MAX takes.
        if (!holdsReading(v)) {
            sqlite3_bind_null(s.stmt, index++);
            continue;
        }
        if (const auto unit = unitOf(v)) {
            sqlite3_bind_double(s.stmt, index, unit->getPureData());
        } else if (const auto* d = std::get_if<double>(&v)) {
            // Goes in as text; the REAL column turns it back into a number.
            bindText(s.stmt, index, numberText(*d));
        } else if (const auto* i = std::get_if<std::int32_t>(&v)) {
            bindText(s.stmt, index, QString::number(*i));
        } else if (const auto* b = std::get_if<bool>(&v)) {
            // These words are no numbers, so the BOOLEAN column keeps them as text: queries have
            // to compare with 'true', not with 1.
            bindText(s.stmt, index, *b ? QStringLiteral("true") : QStringLiteral("false"));
        } else if (const auto* t = std::get_if<OptionalText>(&v)) {
            if (*t)
                bindText(s.stmt, index, **t);
            else
                sqlite3_bind_null(s.stmt, index);
        } else if (const auto* date = std::get_if<QDateTime>(&v)) {
            const auto text = toSqlDate(*date);
            if (text)
                bindText(s.stmt, index, *text);
            else
                sqlite3_bind_null(s.stmt, index);
        } else if (const auto* list = std::get_if<DoubleList>(&v)) {
            QStringList parts;
            for (double x : *list) parts << numberText(x);
            // A list shares one text column: 1.5 and 2 are stored as "1.5,2".
            bindText(s.stmt, index, parts.join(QLatin1Char(',')));
        } else {
            sqlite3_bind_null(s.stmt, index);
        }
        ++index;
    }
    if (id != 0) sqlite3_bind_int64(s.stmt, index, id);
    if (sqlite3_step(s.stmt) != SQLITE_DONE) {
        SystemLogger::Debug(QStringLiteral("DataLogger: insert into ") + key +
                            QStringLiteral(" failed: ") + QString::fromUtf8(sqlite3_errmsg(db_)));
        return false;
    }
    return true;
}

// One transaction spares a disk sync per row. A row that fails does not stop the rest, so true
// means the commit worked, not that every row is in.
bool DataLogger::insertBatch(const std::vector<BatchRow>& rows) {
    if (!db_ || !startTransaction()) return false;
    for (const BatchRow& row : rows)
        if (row.data) insertMessageFromLogFileOneTable(row.key, *row.data, row.timestampId, row.id);
    return stopTransaction();
}

// SQLite does not nest transactions: a second BEGIN before the COMMIT fails, so insertBatch
// returns false between startTransaction and stopTransaction.
bool DataLogger::startTransaction() {
    return db_ && exec("BEGIN TRANSACTION;");
}

bool DataLogger::stopTransaction() {
    return db_ && exec("COMMIT;");
}

// May be called with nothing open. path_ is cleared along with the handle, so it names a file only
// while that file is open.
void DataLogger::closeConnection() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
}

bool DataLogger::clearSegmentLogFile(const QString& dbName, const QString& storagePath) {
    if (!isValidName(dbName)) return false;
    const QString path = fileFor(dbName, storagePath);
    // Both paths are made absolute so that a relative storage path still matches the open file,
    // which is closed before it is removed.
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(path_).absoluteFilePath())
        closeConnection();
    return removeOwnFile(path);
}

bool DataLogger::deleteSegmentLogFile(const QString& dbName) {
    return clearSegmentLogFile(dbName, {});
}

}  // namespace ulvar
