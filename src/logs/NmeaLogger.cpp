#include "logs/NmeaLogger.h"

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "logs/SaveLogSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

#include <utility>
#include <vector>

namespace ulvar {

namespace {

constexpr qint64 CHUNK = 64 * 1024;

// Appends the whole of `from` to `to` in chunks.
bool appendFile(const QString& from, const QString& to) {
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    std::vector<char> buf(CHUNK);
    for (;;) {
        const qint64 n = in.read(buf.data(), CHUNK);
        if (n < 0) return false;
        if (n == 0) break;
        if (out.write(buf.data(), n) != n) return false;
    }
    return true;
}

}  // namespace

NmeaLogger::NmeaLogger(const SaveLogSetting& saveLog, const LogServices& services)
    : saveLog_(saveLog), services_(services), logPath_(AppPaths::storageFile(LOG_FILE_NAME)) {
    // One mark per run, written through the normal append so it obeys the
    // setting and the cap. No line break: the cloud service reads the mark
    // followed directly by the stream.
    writeLog((RUN_MARK + QString::number(Clock::current().epochMs())).toLatin1());
}

NmeaLogger::~NmeaLogger() = default;

QString NmeaLogger::getNativePath() const {
    return QDir::toNativeSeparators(logPath_);
}
QString NmeaLogger::pendingPath() const {
    return AppPaths::storageFile(PENDING_FILE_NAME);
}
QString NmeaLogger::uploadPath() const {
    return AppPaths::storageFile(UPLOAD_FILE_NAME);
}

void NmeaLogger::writeLog(QByteArrayView bytes) {
    if (!saveLog_.enabled() || full_) return;
    const QFileInfo info(logPath_);
    const qint64 size = info.exists() ? info.size() : 0;
    if (size >= LOG_SIZE_CAP) return;
    if (bytes.size() > LOG_SIZE_CAP - size) {
        // The log never grows past its cap: of the chunk that would cross it
        // only the whole lines that fit go in, and nothing after it.
        full_ = true;
        const qsizetype end = bytes.first(LOG_SIZE_CAP - size).lastIndexOf('\n');
        if (end < 0) return;
        bytes = bytes.first(end + 1);
    }
    QFile file(logPath_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) ||
        file.write(bytes.data(), bytes.size()) != bytes.size()) {
        // Storage full or unwritable: the stream goes on to the framer all the
        // same; say so once rather than for every chunk.
        if (!appendFailureReported_) {
            SystemLogger::Error(QStringLiteral("NMEA log append failed: ") + file.errorString());
            appendFailureReported_ = true;
        }
        return;
    }
    file.close();
    appendFailureReported_ = false;
    dispatchEventWith(FILE_SIZE_CHANGED);
}

QString NmeaLogger::getLogFile() {
    if (!QFileInfo::exists(logPath_)) writeLog(QByteArrayView());
    return logPath_;
}

bool NmeaLogger::collectPending() {
    const QString pending = pendingPath();
    const bool hasLog = QFileInfo::exists(logPath_);
    if (!hasLog) return QFileInfo::exists(pending);
    if (!QFileInfo::exists(pending)) {
        if (QFile::rename(logPath_, pending)) {
            full_ = false;  // the stream goes to a fresh log
            return true;
        }
    } else if (QFileInfo(pending).size() + QFileInfo(logPath_).size() > LOG_SIZE_CAP) {
        // Uploads that keep failing must not pile log upon log into one file
        // without bound: the pending data goes alone, the log waits its turn.
        return true;
    } else if (appendFile(logPath_, pending)) {
        // An earlier upload that was never accepted: its data stays first.
        QFile::remove(logPath_);
        full_ = false;
        return true;
    }
    SystemLogger::Error(QStringLiteral("NMEA log could not be set aside for upload"));
    return false;
}

bool NmeaLogger::compressPending() {
    QFile in(pendingPath());
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(uploadPath());
    if (!out.open(QIODevice::WriteOnly)) return false;

    z_stream zs{};
    // Negative window bits: raw DEFLATE, no zlib header and no trailer.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    std::vector<char> inBuf(CHUNK);
    std::vector<unsigned char> outBuf(CHUNK);
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        const qint64 n = in.read(inBuf.data(), CHUNK);
        if (n < 0) {
            ok = false;
            break;
        }
        flush = in.atEnd() || n == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef*>(inBuf.data());
        zs.avail_in = static_cast<uInt>(n);
        do {
            zs.next_out = outBuf.data();
            zs.avail_out = static_cast<uInt>(outBuf.size());
            const int rc = deflate(&zs, flush);
            if (rc == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            const qint64 have = static_cast<qint64>(outBuf.size() - zs.avail_out);
            if (out.write(reinterpret_cast<const char*>(outBuf.data()), have) != have) ok = false;
        } while (ok && zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return ok && out.commit();
}

void NmeaLogger::uploadToServer() {
    if (!services_.logUpload) {
        // Nothing is set aside that no one would send.
        SystemLogger::Error(QStringLiteral("no cloud client to upload the NMEA log"));
        return;
    }
    // One upload at a time: the data set aside must not grow under a running
    // request, or its answer would delete what it never carried. This one
    // goes when that one has ended.
    if (services_.logUpload->uploadRunning()) {
        uploadWaiting_ = true;
        return;
    }
    if (!collectPending()) return;  // no log at all: nothing written, nothing sent
    // The stream now goes to a fresh log; tell the log section its size.
    dispatchEventWith(FILE_SIZE_CHANGED);
    if (!compressPending()) {
        SystemLogger::Error(QStringLiteral("NMEA log could not be compressed for upload"));
        return;
    }
    services_.logUpload->saveLogFile(QString(), uploadPath());
}

void NmeaLogger::uploadEnded() {
    if (std::exchange(uploadWaiting_, false)) uploadToServer();
}

void NmeaLogger::deleteLogFile() {
    QFile::remove(uploadPath());
    QFile::remove(pendingPath());
    dispatchEventWith(FILE_SIZE_CHANGED);
}

}  // namespace ulvar
