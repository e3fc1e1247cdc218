#include "startup/AlarmSide.h"

#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "startup/DataSide.h"

namespace ulvar {

namespace {
const QString SPEECH = QStringLiteral("SpeechHandler");
}  // namespace

AlarmSide::AlarmSide(DataSide& data)
    : data_(data),
      alarms_(data.liveData(), UnitHandler::instance(), Statuses::instance(), silent_) {
    alarms_.importAlarms();
    data_.installAlarms(&alarms_);
}

AlarmSide::~AlarmSide() {
    data_.installAlarms(nullptr);
}

QStringList AlarmSide::missingServices() const {
    if (&alarms_.speech() == &silent_) return {SPEECH};
    return {};
}

void AlarmSide::checkServices() const {
    if (missingServices().contains(SPEECH))
        DataSide::logMissingService(SPEECH, QStringLiteral("no alarm is spoken or sounded"));
}

}  // namespace ulvar
