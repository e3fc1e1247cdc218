#pragma once

#include "alarms/AlarmHandler.h"
#include "alarms/SoundHandler.h"
#include "shell/ShellServices.h"

namespace ulvar {

// The alarm registry as the shell's start-up and life cycle call it. The
// alarms join the data side as soon as it is made, so that no record passes
// unwatched: their file is read then, and the start-up's step finds it read
// (reading it again would build every alarm twice). Going to the background
// writes the user's copy.
class ShellAlarms final : public IAlarmFiles {
  public:
    explicit ShellAlarms(AlarmHandler& alarms) : alarms_(alarms) {}
    void importAlarms() override {}
    void exportAlarms() override { alarms_.exportAlarms(); }

  private:
    AlarmHandler& alarms_;
};

// The data chime's on/off setting, read at the start-up's step for it.
class ShellSound final : public ISoundSetting {
  public:
    explicit ShellSound(SoundHandler& sound) : sound_(sound) {}
    void load() override { sound_.load(); }

  private:
    SoundHandler& sound_;
};

}  // namespace ulvar
