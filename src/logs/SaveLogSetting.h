#pragma once

#include <QString>

namespace ulvar {

// The save-log setting of the log section: whether the raw NMEA log records
// the stream. Read once from the local store when it is made (off when the
// key is absent); every set writes the value at once, changed or not.
class SaveLogSetting {
  public:
    static inline const QString STORE_KEY = QStringLiteral("saveLogFileEnabled");

    SaveLogSetting();

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

  private:
    bool enabled_;
};

}  // namespace ulvar
