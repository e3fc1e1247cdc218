/*
 * Keeps the polar list in memory in step with an SQLite table, a folder of files and the service's
 * list. open() reads the rows into container_, queues the polars without a file and asks for the
 * service's list; addRemotes() merges such a list, saving new polars and removing those left out.
 * The insert, update and delete methods refuse until open() has set dbReady_. A running download
 * holds its own share of a polar and checks contains() before it writes.
 */
#include "cloud/PolarFileHandler.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"
#include "cloud/CloudEvent.h"
#include "cloud/CloudHandler.h"
#include "cloud/PolarFile.h"
#include "cloud/WebsocketHandler.h"
#include "logs/DataLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <sqlite3.h>

#include <algorithm>

namespace ulvar {

namespace {

void debugLine(const QString& line) {
    SystemLogger::plainLine(line);
}

QString sqliteError(sqlite3* db) {
    // SQLite leaves the handle null when it has no memory for one, so there is no connection to
    // ask for a message.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// One prepared statement, finalised when it goes out of scope.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        // A null statement marks the failure. Callers check ok() before they bind or step;
        // finalising null does nothing.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    void bind(int index, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text at once; utf8 is gone when bind() returns,
        // before step() runs. Parameters count from 1, columns in text() from 0.
        sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
    }
    void bind(int index, int value) { sqlite3_bind_int(stmt_, index, value); }
    int step() { return sqlite3_step(stmt_); }
    QString text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        // The byte count is asked after the text, so it is that of the UTF-8 form. An SQL NULL
        // becomes a null string.
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The polar's creation time as the text SQLite turns into a Julian day.
QString sqlDate(const QDateTime& t) {
    return DataLogger::toSqlDate(t).value_or(QString());
}

}  // namespace

PolarFileHandler::PolarFileHandler(CloudHandler& cloud) : cloud_(cloud) {}

PolarFileHandler::~PolarFileHandler() {
    closeDb();
}

void PolarFileHandler::setStatus(int status) {
    // Before attach() the null channel counts as closed, so setStatus(STATUS_SYNCED) then stores
    // STATUS_NOT_SYNCED.
    status_ = push_ && push_->connected() ? status : STATUS_NOT_SYNCED;
    dispatchEventWith(PolarHandlerEvent::POLAR_LIST_STATUS_CHANGE);
}

bool PolarFileHandler::hasId(const QString& id) const {
    return std::any_of(container_.begin(), container_.end(),
                       [&](const auto& p) { return p->id() == id; });
}

bool PolarFileHandler::contains(const PolarFile& polar) const {
    // Compares addresses, not ids: open() builds new objects, so a download begun by an older
    // object with the same id is no longer in the list and writes nothing.
    return std::any_of(container_.begin(), container_.end(),
                       [&](const auto& p) { return p.get() == &polar; });
}

QString PolarFileHandler::polarsFolder() const {
    const QString folder = AppPaths::storageFile(FOLDER);
    QDir().mkpath(folder);
    // The cleaned form has no trailing or doubled slash, which the prefix test in fileInFolder()
    // needs.
    return QDir::cleanPath(folder);
}

QString PolarFileHandler::fileInFolder(const QString& fileName) const {
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\') ||
        fileName.contains(QChar(u'\0')) || fileName.contains(QStringLiteral("..")))
        return {};
    const QString folder = polarsFolder();
    const QString path = QDir::cleanPath(folder + u'/' + fileName);
    // Second check, on the finished path: "." passes the tests above but cleans to the folder
    // itself, which does not start with folder + "/", so the result is empty. "a1.csv" comes out
    // unchanged below the folder.
    if (!path.startsWith(folder + u'/') || QFileInfo(path).fileName() != fileName) return {};
    return path;
}

// ---- database ----

void PolarFileHandler::open() {
    // Emptied first, so a failure further down leaves an empty list rather than the rows of an
    // earlier open().
    container_.clear();
    setStatus(STATUS_NOT_SYNCED);
    closeDb();
    const QByteArray path = AppPaths::storageFile(DB_NAME).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        SystemLogger::Debug(QStringLiteral("Can't open polars db!") + sqliteError(db_));
        // SQLite can hand out a handle even when opening fails; it has to be closed, but only
        // after its error text was read.
        closeDb();
        return;
    }
    // One row per service id: a merge that names a polar again reuses its row.
    if (!exec("CREATE TABLE IF NOT EXISTS polars (id INTEGER PRIMARY KEY AUTOINCREMENT, "
              "remote_id VARCHAR(24) UNIQUE, name VARCHAR(150), path VARCHAR(250), "
              "created_at DATE, updated_at DATE)",
              "create error") ||
        !exec("CREATE TABLE IF NOT EXISTS schema_versions (version VARCHAR)",
              "create version error"))
        return;
    // Set only when both tables exist, and before readList(), which leads to getPolars() and so to
    // inserts that need the flag.
    dbReady_ = true;
    readList();
}

void PolarFileHandler::closeDb() {
    dbReady_ = false;
    if (db_) sqlite3_close(db_);
    // Cleared so that a second call, such as the destructor's after an explicit close, does
    // nothing.
    db_ = nullptr;
}

bool PolarFileHandler::exec(const char* sql, const char* errorLabel) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    debugLine(QString::fromLatin1(errorLabel) + u' ' + QString::fromUtf8(error ? error : ""));
    // The message was allocated by SQLite and must go back through its own free function; null is
    // allowed.
    sqlite3_free(error);
    return false;
}

void PolarFileHandler::readList() {
    // Newest first; the row id settles equal dates, so the limit cuts off the oldest rows.
    Statement s(db_,
                "SELECT id, remote_id, name, path, created_at, updated_at FROM polars "
                "ORDER BY created_at DESC, id DESC LIMIT ?1");
    if (!s.ok()) {
        debugLine(QStringLiteral("failure ") + sqliteError(db_));
        return;
    }
    s.bind(1, MAX_ITEMS);
    std::vector<std::shared_ptr<PolarFile>> entries;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        // Columns 1 to 3 are remote_id, name and path, in the order of the Row fields.
        auto polar = PolarFile::parseSql(*this, {s.text(1), s.text(2), s.text(3)});
        if (polar)
            entries.push_back(std::move(polar));
        else
            debugLine(QStringLiteral("polar row skipped: its id is not a service id"));
    }
    // Any end other than SQLITE_DONE means the read broke off. The partial list is dropped and the
    // service is not asked, since a merge would start from incomplete rows.
    if (rc != SQLITE_DONE) {
        debugLine(QStringLiteral("failure ") + sqliteError(db_));
        return;
    }
    gotSelectResult(std::move(entries));
}

void PolarFileHandler::gotSelectResult(std::vector<std::shared_ptr<PolarFile>> entries) {
    container_ = std::move(entries);
    // Every polar without a file is fetched, in the order of the rows.
    const auto list = container_;
    for (const auto& polar : list)
        if (!polar->hasFile()) cloud_.addPolarToDownloadQueue(polar);
    // Set before the request; set afterwards, it could overwrite the STATUS_SYNCED of a merge that
    // had already run.
    setStatus(STATUS_SYNCING);
    cloud_.getPolars();
}

bool PolarFileHandler::insertRow(const PolarFile& polar) {
    if (!dbReady_) {
        debugLine(QStringLiteral("DB not ready"));
        return false;
    }
    // OR IGNORE keeps an existing row for the same remote_id and still ends in SQLITE_DONE, so the
    // result is true. This happens for rows beyond MAX_ITEMS: they are not in container_, so a
    // merge takes them for new. '%J' turns the date into a Julian day; noon on 1 January 2000
    // gives 2451545.
    Statement s(db_,
                "INSERT OR IGNORE INTO polars (remote_id, name, path, created_at, updated_at) "
                "VALUES (?1, ?2, ?3, strftime('%J', ?4), strftime('%J', ?5))");
    if (!s.ok()) return false;
    s.bind(1, polar.id());
    s.bind(2, polar.name());
    // The empty path marks the polar as not downloaded; if it is never updated, a later read
    // queues the polar again.
    s.bind(3, QStringLiteral(""));
    s.bind(4, sqlDate(polar.createdAt()));
    s.bind(5, sqlDate(polar.updatedAt()));
    return s.step() == SQLITE_DONE;
}

bool PolarFileHandler::updatePathRow(const PolarFile& polar) {
    if (!dbReady_) {
        debugLine(QStringLiteral("DB not ready"));
        return false;
    }
    Statement s(db_, "UPDATE polars SET path = ?1 WHERE remote_id = ?2");
    if (!s.ok()) return false;
    s.bind(1, polar.filePath());
    s.bind(2, polar.id());
    // Also true when no row has this id, since an update that matches nothing still ends in
    // SQLITE_DONE.
    return s.step() == SQLITE_DONE;
}

bool PolarFileHandler::deleteRows(const QString& id) {
    if (!dbReady_) {
        debugLine(QStringLiteral("DB not ready"));
        return false;
    }
    Statement s(db_, "DELETE FROM polars WHERE remote_id = ?1");
    if (!s.ok()) return false;
    s.bind(1, id);
    return s.step() == SQLITE_DONE;
}

// ---- the list ----

void PolarFileHandler::addFromRemote(const std::shared_ptr<PolarFile>& polar) {
    polar->saveToDb();
}

void PolarFileHandler::addRemotes(const QJsonArray& list) {
    // Starts with the ids held now; each one the service names is struck off, and the rest are
    // removed. With A and B held and B and C received, B is struck, C is added and A is removed.
    // An empty list therefore removes every polar held.
    QStringList noted;
    for (const auto& p : container_) noted << p->id();
    for (const QJsonValue& value : list) {
        std::shared_ptr<PolarFile> polar = PolarFile::parseJson(*this, value.toObject());
        if (!polar) {
            debugLine(QStringLiteral("polar skipped: its id is not a service id"));
            continue;
        }
        // A polar already held keeps its object, name and file. An id repeated in the list is
        // found here the second time and not added again.
        if (!hasId(polar->id())) {
            // It must be in the list before it is saved: saving queues the download, whose answer
            // is dropped when contains() does not find the polar.
            container_.push_back(polar);
            addFromRemote(polar);
            dispatchEventWith(PolarHandlerEvent::POLAR_ELEMENT_ADDED);
        }
        noted.removeOne(polar->id());
    }
    for (const QString& id : noted) removePolar(id);
    setStatus(STATUS_SYNCED);
    dispatchEventWith(PolarHandlerEvent::POLAR_LIST_READY);
}

void PolarFileHandler::deleteAll() {
    // The ids are copied first because removePolar() erases from container_ while this loop runs.
    QStringList ids;
    for (const auto& p : container_) ids << p->id();
    for (qsizetype i = ids.size() - 1; i >= 0; --i) removePolar(ids[i]);
    dispatchEventWith(PolarHandlerEvent::POLAR_LIST_READY);
}

void PolarFileHandler::removePolar(const QString& id) {
    // The result is not used: the list entry and the file go even when the row could not be
    // deleted.
    deleteRows(id);
    std::vector<std::shared_ptr<PolarFile>> removed;
    std::erase_if(container_, [&](const auto& p) {
        if (p->id() != id) return false;
        // Keeps the polar alive after it leaves the list, since its file name is still needed
        // below.
        removed.push_back(p);
        return true;
    });
    for (const auto& polar : removed) {
        // A polar not yet downloaded gives "<id>.csv" here and normally ends in the "does not
        // exist" line.
        const QString path = polar->getFile();
        QFile file(path);
        if (path.isEmpty())
            debugLine(QStringLiteral("ERROR polar delete no file of its own"));
        else if (!file.exists())
            debugLine(QStringLiteral("ERROR polar delete the file does not exist"));
        else if (!file.remove())
            debugLine(QStringLiteral("ERROR polar delete ") + file.errorString());
    }
}

}  // namespace ulvar
