#pragma once

#include "base/EventDispatcher.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace ulvar {

class PolarFileHandler;

// One polar table of the user's cloud list: its database row, its downloaded
// file in the "polars" folder of the app storage folder, and the
// "polar-file-ready" event once that file is saved and acknowledged.
class PolarFile : public EventDispatcher, public std::enable_shared_from_this<PolarFile> {
  public:
    // A database row as read.
    struct Row {
        QString remoteId;
        QString name;
        QString path;
    };

    // Service ids: 1 to 24 letters, digits, "_" or "-". Anything else never
    // becomes part of a file name.
    static bool isValidId(const QString& id);
    // The file extensions a polar may have ("csv", "d").
    static bool isAllowedExtension(const QString& extension);

    // A polar from the service's JSON ("id", "name"), both dates now; nothing
    // when the id is not a valid id.
    static std::shared_ptr<PolarFile> parseJson(PolarFileHandler& handler,
                                                const QJsonObject& object);
    // A polar from a database row; nothing for a row whose id is not valid. A
    // polar without a file is put on the download queue at once.
    static std::shared_ptr<PolarFile> parseSql(PolarFileHandler& handler, const Row& row);

    PolarFile(PolarFileHandler& handler, QString id, QString name);

    const QString& id() const { return id_; }
    const QString& name() const { return name_; }
    const QString& filePath() const { return filePath_; }
    const QDateTime& createdAt() const { return createdAt_; }
    const QDateTime& updatedAt() const { return updatedAt_; }

    bool hasFile() const { return !filePath_.isEmpty(); }
    // The downloaded file: "polars/<id>.<extension>" in the app storage folder,
    // the extension being that of filePath ("csv" without one). Rebuilt from
    // the id each time, so the name stays right when the storage folder moves
    // and a stored path can never point anywhere else. Empty when the id would
    // leave the folder.
    QString getFile() const;

    // Fetches the file (called by the download queue).
    void downloadPolar();
    // Inserts the row and, once it is in, queues the download.
    void saveToDb();
    void updatePath();
    void dispatchFileReady();

    // Takes the extension from a Content-Disposition value: the text between
    // the first "=" and the next "=" (or the end) less its first and last
    // character is the file name; the extension follows its last ".". Nothing
    // for no header, no "=", a name shorter than 2 characters or no ".".
    static std::optional<QString> extensionFromDisposition(const std::optional<QByteArray>& value);

  private:
    void downloaded(const QByteArray& body, const std::optional<QByteArray>& disposition);
    void acknowledge();

    PolarFileHandler& handler_;
    QString id_;
    QString name_;
    QString filePath_;
    QDateTime createdAt_;
    QDateTime updatedAt_;
    std::optional<QString> polarExtension_;
};

}  // namespace ulvar
