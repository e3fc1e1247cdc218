#pragma once

#include "alarms/AlarmHandler.h"
#include "alarms/AlarmSpeech.h"

#include <QStringList>

namespace ulvar {

class DataSide;

// The alarms wired to the data side: the registry, built from the alarm file
// once the user's units are loaded, is the hub's alarm service and hears
// every record. Until the speech queue is built, what the alarms say goes to
// a stand-in that says nothing, and the root names the speech queue missing.
class AlarmSide {
  public:
    explicit AlarmSide(DataSide& data);
    ~AlarmSide();
    AlarmSide(const AlarmSide&) = delete;
    AlarmSide& operator=(const AlarmSide&) = delete;

    AlarmHandler& alarms() { return alarms_; }

    // "SpeechHandler" while the stand-in speaks for it.
    QStringList missingServices() const;
    // Logs an error naming each missing service and what goes undone without it.
    void checkServices() const;

  private:
    class SilentSpeech final : public IAlarmSpeech {
      public:
        void addText(Alarm&, int) override {}
        void playEffect(const QString&) override {}
    };

    DataSide& data_;
    SilentSpeech silent_;
    AlarmHandler alarms_;
};

}  // namespace ulvar
