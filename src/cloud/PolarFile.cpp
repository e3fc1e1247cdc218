/*
 * Takes one cloud polar from its listing to a saved file. A new polar goes through saveToDb(),
 * which inserts the row and queues the download; downloadPolar() fetches the file, downloaded()
 * checks and stores it, and acknowledge() tells the service and fires the ready event. Each way
 * out of this chain calls finishDownload() once. The polar must be owned by a shared_ptr, because
 * the callbacks hold it through shared_from_this().
 */
#include "cloud/PolarFile.h"

#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "cloud/CloudEvent.h"
#include "cloud/CloudHandler.h"
#include "cloud/PolarFileHandler.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace ulvar {

namespace {

QDateTime nowLocal() {
    return QDateTime::fromMSecsSinceEpoch(Clock::current().epochMs());
}

QUrl callUrl(CloudHandler& cloud, const QString& call, const QString& id) {
    return QUrl(cloud.serverEndpoint() + call + QStringLiteral("?id=") +
                    QString::fromLatin1(QUrl::toPercentEncoding(id)),
                QUrl::StrictMode);
}

}  // namespace

bool PolarFile::isValidId(const QString& id) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,24}$"));
    return pattern.match(id).hasMatch();
}

bool PolarFile::isAllowedExtension(const QString& extension) {
    return extension == u"csv" || extension == u"d";
}

std::shared_ptr<PolarFile> PolarFile::parseJson(PolarFileHandler& handler,
                                                const QJsonObject& object) {
    const QJsonValue id = object.value(QStringLiteral("id"));
    // The id may arrive as a number or a string: 42 and "42" both give "42". Another type gives an
    // empty text, which isValidId() refuses.
    const QString idText = id.isDouble() ? id.toVariant().toString() : id.toString();
    if (!isValidId(idText)) return nullptr;
    return std::make_shared<PolarFile>(handler, idText,
                                       object.value(QStringLiteral("name")).toString());
}

// Only builds the object; PolarFileHandler::gotSelectResult() queues those without a file. The
// dates are those of this call, not of the row.
std::shared_ptr<PolarFile> PolarFile::parseSql(PolarFileHandler& handler, const Row& row) {
    if (!isValidId(row.remoteId)) return nullptr;
    auto polar = std::make_shared<PolarFile>(handler, row.remoteId, row.name);
    polar->filePath_ = row.path;
    return polar;
}

// updatedAt_ copies createdAt_, which works because the class declares createdAt_ first and
// members are initialised in that order.
PolarFile::PolarFile(PolarFileHandler& handler, QString id, QString name)
    : handler_(handler),
      id_(std::move(id)),
      name_(std::move(name)),
      createdAt_(nowLocal()),
      updatedAt_(createdAt_) {}

QString PolarFile::getFile() const {
    // Only the suffix of the stored path is used: for id "a1" and a path ending in "old/x.D" the
    // result is "a1.d" in the polars folder. An unknown or missing suffix falls back to "csv".
    QString extension = QFileInfo(filePath_).suffix().toLower();
    if (!isAllowedExtension(extension)) extension = QStringLiteral("csv");
    return handler_.fileInFolder(id_ + u'.' + extension);
}

// For attachment; filename="wind.csv" the text after "=" is "wind.csv" with its quotes; dropping
// the first and last character leaves wind.csv, and the result is csv. The case is kept here, and
// downloaded() lowers it.
std::optional<QString> PolarFile::extensionFromDisposition(const std::optional<QByteArray>& value) {
    if (!value) return std::nullopt;
    const QString text = QString::fromLatin1(*value);
    const qsizetype first = text.indexOf(u'=');
    if (first < 0) return std::nullopt;
    const qsizetype next = text.indexOf(u'=', first + 1);
    // A length of -1 makes mid() run to the end when there is no second "=".
    const QString quoted = text.mid(first + 1, next < 0 ? -1 : next - first - 1);
    if (quoted.size() < 2) return std::nullopt;
    const QString fileName = quoted.mid(1, quoted.size() - 2);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return std::nullopt;
    return fileName.mid(dot + 1);
}

void PolarFile::downloadPolar() {
    CloudHandler& cloud = handler_.cloud();
    // Held by the callback, this keeps the polar alive until the answer comes, even if the list
    // drops it meanwhile.
    std::shared_ptr<PolarFile> self = shared_from_this();
    cloud.http().send("GET", callUrl(cloud, QStringLiteral("download_polar"), id_), cloud.headers(),
                      {}, CloudHandler::MAX_POLAR_BYTES, [self](HttpAnswer answer) {
                          PolarFile& p = *self;
                          CloudHandler& c = p.handler_.cloud();
                          // Taken off the list while it was fetched: nothing is
                          // written for a polar that is gone.
                          if (!p.handler_.contains(p)) {
                              c.finishDownload();
                              return;
                          }
                          // The path stays empty after a failed fetch, so hasFile() stays false.
                          // Only an oversized file is logged.
                          if (!answer.answered || answer.status != 200 || answer.tooLarge) {
                              if (answer.tooLarge)
                                  SystemLogger::plainLine(QStringLiteral("polar ") + p.id_ +
                                                          QStringLiteral(" is too large"));
                              c.finishDownload();
                              return;
                          }
                          p.downloaded(answer.body, answer.header("Content-Disposition"));
                      });
}

void PolarFile::downloaded(const QByteArray& body, const std::optional<QByteArray>& disposition) {
    CloudHandler& cloud = handler_.cloud();
    // No extension and a wrong one are different cases: without a usable header the file is saved
    // as "csv", while a named "txt" is refused and nothing is written.
    std::optional<QString> extension = extensionFromDisposition(disposition);
    if (extension) *extension = extension->toLower();
    if (extension && !isAllowedExtension(*extension)) {
        SystemLogger::plainLine(QStringLiteral("polar ") + id_ +
                                QStringLiteral(" skipped: its file is neither .csv nor .d"));
        cloud.finishDownload();
        return;
    }
    const QString file =
        handler_.fileInFolder(id_ + u'.' + extension.value_or(QStringLiteral("csv")));
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed or short
    // write leaves an earlier file of that name untouched.
    QSaveFile out(file);
    // The empty name is tested first, so nothing is opened when fileInFolder() refused it. The
    // size comparison catches a short write as well as an error.
    if (file.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(body) != body.size() ||
        !out.commit()) {
        SystemLogger::plainLine(QStringLiteral("polar ") + id_ +
                                QStringLiteral(" could not be saved: ") + out.errorString());
        cloud.finishDownload();
        return;
    }
    polarExtension_ = extension;
    // Must be set before updatePath(), since the row update reads filePath().
    filePath_ = file;
    updatePath();
    acknowledge();
}

void PolarFile::acknowledge() {
    CloudHandler& cloud = handler_.cloud();
    std::shared_ptr<PolarFile> self = shared_from_this();
    // The answer is not looked at, because the file is already on disk: even a failed request ends
    // the download and announces the file.
    cloud.http().send("GET", callUrl(cloud, QStringLiteral("polar_downloaded"), id_),
                      cloud.headers(), {}, CloudHttp::MAX_JSON_BYTES, [self](HttpAnswer) {
                          self->handler_.cloud().finishDownload();
                          self->dispatchFileReady();
                      });
}

void PolarFile::saveToDb() {
    // insertRow() also reports success when the id already has a row, so such a polar is queued
    // too. Without a ready database nothing is downloaded.
    if (handler_.insertRow(*this)) handler_.cloud().addPolarToDownloadQueue(shared_from_this());
}

// The outcome is only logged; downloaded() goes on to acknowledge() either way.
void PolarFile::updatePath() {
    SystemLogger::plainLine(handler_.updatePathRow(*this) ? QStringLiteral("update success")
                                                          : QStringLiteral("update failed"));
}

void PolarFile::dispatchFileReady() {
    dispatchEventWith(PolarFileEvent::FILE_READY);
}

}  // namespace ulvar
