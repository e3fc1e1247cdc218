#pragma once

#include "base/EventDispatcher.h"

#include <QJsonArray>
#include <QString>

#include <memory>
#include <vector>

struct sqlite3;

namespace ulvar {

class CloudHandler;
class PolarFile;
class WebsocketHandler;

// The user's cloud polars mirrored on the device: the SQLite database
// "polar.db" in the app storage folder lists them, each one's file is
// downloaded into "polars" beside it. Holds the list, merges the service's list
// into it, and keeps the list status that the sign-in section shows as a lamp.
//
// Events (PolarHandlerEvent): "polar-list-status-change" on every set of the
// status, "polar-list-ready" after each merge and each deleteAll,
// "polar-element-added" for each polar a merge adds.
//
// The database runs on the app's one thread: its statements are few and small.
class PolarFileHandler : public EventDispatcher {
  public:
    static constexpr int MAX_ITEMS = 100;
    static constexpr int STATUS_SYNCED = 0;
    static constexpr int STATUS_NOT_SYNCED = 1;
    static constexpr int STATUS_SYNCING = 2;
    static inline const QString DB_NAME = QStringLiteral("polar.db");
    static inline const QString FOLDER = QStringLiteral("polars");

    explicit PolarFileHandler(CloudHandler& cloud);
    ~PolarFileHandler() override;
    PolarFileHandler(const PolarFileHandler&) = delete;
    PolarFileHandler& operator=(const PolarFileHandler&) = delete;

    // The push channel whose state the status follows.
    void attach(WebsocketHandler* pushChannel) { push_ = pushChannel; }

    // Opens (creating when missing) the database and reads the newest
    // MAX_ITEMS rows into the list, then asks the service for its list.
    void open();
    void closeDb();
    bool dbReady() const { return dbReady_; }

    int status() const { return status_; }
    // Stores the value while the push channel is open, else 1; always
    // dispatches "polar-list-status-change".
    void setStatus(int status);

    const std::vector<std::shared_ptr<PolarFile>>& container() const { return container_; }
    bool hasId(const QString& id) const;
    // Whether this very polar (not only its id) is in the list.
    bool contains(const PolarFile& polar) const;

    // Merges the service's list (objects with "id" and "name").
    void addRemotes(const QJsonArray& list);
    // Removes every polar: rows, list entries and files; then "polar-list-ready".
    void deleteAll();
    // Has the polar insert its row.
    void addFromRemote(const std::shared_ptr<PolarFile>& polar);
    // Replaces the list with the rows read.
    void gotSelectResult(std::vector<std::shared_ptr<PolarFile>> entries);

    CloudHandler& cloud() { return cloud_; }
    // The folder of the downloaded files (made when missing).
    QString polarsFolder() const;
    // A file of the folder by name; empty when the name is not a plain file
    // name or would leave the folder.
    QString fileInFolder(const QString& fileName) const;

    // The statements of a polar, every value bound. False when the database
    // is not ready ("DB not ready") or the statement failed.
    bool insertRow(const PolarFile& polar);
    bool updatePathRow(const PolarFile& polar);

  private:
    void readList();
    void removePolar(const QString& id);
    bool deleteRows(const QString& id);
    bool exec(const char* sql, const char* errorLabel);

    CloudHandler& cloud_;
    WebsocketHandler* push_ = nullptr;
    std::vector<std::shared_ptr<PolarFile>> container_;
    sqlite3* db_ = nullptr;
    bool dbReady_ = false;
    int status_ = STATUS_NOT_SYNCED;
};

}  // namespace ulvar
