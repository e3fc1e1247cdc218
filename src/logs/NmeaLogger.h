#pragma once

#include "base/EventDispatcher.h"
#include "hub/LogServices.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>

namespace ulvar {

class SaveLogSetting;

// The raw NMEA log: every chunk a live TCP or UDP source delivers, appended to
// ulvar_nmea.nmea in the app storage folder byte for byte while the save-log
// setting is on, up to LOG_SIZE_CAP: of the chunk that would cross it only the
// whole lines that fit go in, and nothing after it. Each start of the app
// leaves a run mark.
//
// Upload: the log is first moved aside to a pending file, so the stream keeps
// going to a fresh log while the request runs; the pending data is streamed
// through raw DEFLATE into ulvar_nmea.ulvarz and handed to the cloud client.
// Only after the service accepted it (deleteLogFile) is the pending data
// removed; a failed upload keeps it and the next upload sends it again, ahead
// of what was logged since.
class NmeaLogger : public EventDispatcher {
  public:
    static constexpr std::int64_t LOG_SIZE_CAP = 104'857'600;
    static inline const QString FILE_SIZE_CHANGED = QStringLiteral("fileSizeChanged");
    static inline const QString LOG_FILE_NAME = QStringLiteral("ulvar_nmea.nmea");
    static inline const QString UPLOAD_FILE_NAME = QStringLiteral("ulvar_nmea.ulvarz");
    static inline const QString PENDING_FILE_NAME = QStringLiteral("ulvar_nmea.pending.nmea");
    static inline const QString RUN_MARK = QStringLiteral("-----------------");

    // Creation appends the run mark (while saving is on): one per run. The
    // setting and the services are the composition root's, kept by reference.
    NmeaLogger(const SaveLogSetting& saveLog, const LogServices& services);

    // Appends the bytes while saving is on and the log is under the cap.
    void writeLog(QByteArrayView bytes);
    // The log's path; creates an empty log first when there is none (while saving is on).
    QString getLogFile();
    // Compresses the log for upload and hands it to the cloud client.
    void uploadToServer();
    // The upload was accepted: removes the uploaded data and the compressed copy.
    void deleteLogFile();
    // The cloud client's answer to an upload is in (after deleteLogFile when it
    // was accepted): an upload asked for meanwhile goes now.
    void uploadEnded();
    QString getNativePath() const;

    QString pendingPath() const;
    QString uploadPath() const;

    ~NmeaLogger() override;

  private:
    bool collectPending();
    bool compressPending();

    const SaveLogSetting& saveLog_;
    const LogServices& services_;
    QString logPath_;
    bool appendFailureReported_ = false;
    // A chunk did not fit under the cap: nothing more goes into this log.
    bool full_ = false;
    bool uploadWaiting_ = false;
};

}  // namespace ulvar
