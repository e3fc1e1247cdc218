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
    // The saved alarm limits are rewritten in the new unit at once; the unit
    // choice is kept at once too, so a crash cannot part them.
    UnitHandler::instance().addEventListener(
        UnitChangedEvent::CHANGE, [](Event&) { UnitHandler::instance().saveUnits(); }, this);
}

AlarmSide::~AlarmSide() {
    UnitHandler::instance().removeEventListenersOf(this);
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
