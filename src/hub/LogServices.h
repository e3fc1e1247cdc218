#pragma once

#include <QString>

namespace ulvar {

// What the NMEA log calls outside itself. The composition root hands the log
// one LogServices at construction and fills in each member when the service is
// built; a null member is skipped (and named by the root at start-up).

// The cloud client's log upload.
class ILogUploadService {
  public:
    virtual ~ILogUploadService() = default;
    // Posts the compressed log at filePath; on HTTP 200 the client calls
    // NmeaLogger::deleteLogFile().
    virtual void saveLogFile(const QString& name, const QString& filePath) = 0;
    // True while an upload's request waits for its answer.
    virtual bool uploadRunning() const = 0;
};

struct LogServices {
    ILogUploadService* logUpload = nullptr;  // CloudHandler
};

}  // namespace ulvar
