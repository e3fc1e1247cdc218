#pragma once

#include "base/EventDispatcher.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace ulvar {

// The raw NMEA log: every chunk a live TCP or UDP source delivers, appended to
// ulvar_nmea.nmea in the app storage folder while the save-log setting is on,
// until the file reaches LOG_SIZE_CAP. Each start of the app leaves a run mark.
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

    // Created on first use; creation appends the run mark (while saving is on).
    static NmeaLogger& instance();
    // Drops the instance so the next instance() starts a new run (tests).
    static void resetForTests();

    // Appends message while saving is on and the log is under the cap.
    void writeLog(const QString& message);
    // The log's path; creates an empty log first when there is none (while saving is on).
    QString getLogFile();
    // Compresses the log for upload and hands it to the cloud client.
    void uploadToServer();
    // The upload was accepted: removes the uploaded data and the compressed copy.
    void deleteLogFile();
    QString getNativePath() const;

    QString pendingPath() const;
    QString uploadPath() const;

    ~NmeaLogger() override;

  private:
    NmeaLogger();
    bool collectPending();
    bool compressPending();

    QString logPath_;
    bool appendFailureReported_ = false;
};

}  // namespace ulvar
