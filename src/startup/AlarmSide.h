#pragma once

#include "alarms/AlarmHandler.h"
#include "alarms/AlarmSpeech.h"
#include "alarms/QtAudioPlayer.h"
#include "alarms/SoundHandler.h"
#include "alarms/SpecialAlarms.h"
#include "alarms/SpeechHandler.h"

#include <QStringList>

#include <memory>

namespace ulvar {

class AisContainer;
class DataSide;
class SocketDispatcher;

// The alarms wired to the data side: the registry, with the AIS, anchor,
// wind-shift and connection kinds, built from the alarm file once the user's
// units are loaded, is the hub's alarm service and hears every record; the
// AIS store feeds the AIS alarm, the source connection the connection alarm.
// What the alarms say goes through the speech queue to the audio back-end,
// and the data chime is the source connection's.
class AlarmSide {
  public:
    explicit AlarmSide(DataSide& data);
    ~AlarmSide();
    AlarmSide(const AlarmSide&) = delete;
    AlarmSide& operator=(const AlarmSide&) = delete;

    AlarmHandler& alarms() { return alarms_; }
    SpeechHandler& speech() { return *speech_; }
    // The data chime and its setting (the menu's sound section sets and saves it).
    SoundHandler& sound() { return *sound_; }
    QtAudioPlayer& player() { return *player_; }

    // "SpeechHandler" while the registry speaks through another queue.
    QStringList missingServices() const;
    // Logs an error naming each missing service and what goes undone without it.
    void checkServices() const;

  private:
    class SilentSpeech final : public IAlarmSpeech {
      public:
        void addText(Alarm&, int) override {}
        void playEffect(const QString&) override {}
    };
    // The AIS store's smallest CPA, with its "no target" mark apart.
    class StoreCpa final : public ICpaSource {
      public:
        explicit StoreCpa(AisContainer& store) : store_(store) {}
        std::optional<double> minCpa() const override;
        Subscription onMinCpaChanged(std::function<void()> changed) override;

      private:
        AisContainer& store_;
    };
    class LinkState final : public IConnectionState {
      public:
        explicit LinkState(const SocketDispatcher& link) : link_(link) {}
        bool linkUp() const override;
        bool demoRunning() const override;

      private:
        const SocketDispatcher& link_;
    };

    DataSide& data_;
    SilentSpeech silent_;
    StoreCpa cpa_;
    LinkState link_;
    AlarmHandler alarms_;
    std::unique_ptr<QtAudioPlayer> player_;
    std::unique_ptr<SpeechHandler> speech_;
    std::unique_ptr<SoundHandler> sound_;
};

}  // namespace ulvar
