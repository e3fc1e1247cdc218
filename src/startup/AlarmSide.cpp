/*
 * Builds the alarm registry on the live data, then the audio player, the speech queue and the
 * chime handler, and gives the registry and the chime to the data side as services. Two small
 * adapters let the special alarms read the AIS store and the source connection. The registry
 * starts on a silent speech sink and goes back to it in the destructor, before the real queue is
 * destroyed.
 */
#include "startup/AlarmSide.h"

#include "ais/AisContainer.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "link/SocketDispatcher.h"
#include "startup/DataSide.h"

namespace ulvar {

namespace {
const QString SPEECH = QStringLiteral("SpeechHandler");
}  // namespace

std::optional<double> AlarmSide::StoreCpa::minCpa() const {
    const double v = store_.minCpa();
    // Any value from NO_CPA upwards becomes nullopt, so a caller never takes the mark for a
    // distance.
    if (v >= AisContainer::NO_CPA) return std::nullopt;
    return v;
}

Subscription AlarmSide::StoreCpa::onMinCpaChanged(std::function<void()> changed) {
    const auto id = store_.addEventListener(AisContainer::MIN_CPA_CHANGED,
                                            [changed = std::move(changed)](Event&) { changed(); });
    // Removal goes through this adapter, so it must still exist when the subscription ends; cpa_
    // is declared before alarms_ and therefore outlives it.
    return Subscription([this, id] { store_.removeEventListener(id); });
}

bool AlarmSide::LinkState::linkUp() const {
    return link_.getStatus() == 1;
}

bool AlarmSide::LinkState::demoRunning() const {
    return link_.isDemoConnected();
}

AlarmSide::AlarmSide(DataSide& data)
    : data_(data),
      cpa_(data.ais()),
      link_(data.link()),
      alarms_(data.liveData(), UnitHandler::instance(), Statuses::instance(), silent_) {
    addSpecialAlarmKinds(alarms_, {cpa_, link_, UnitHandler::instance()});
    alarms_.importAlarms();
    data_.installAlarms(&alarms_);
    player_ = std::make_unique<QtAudioPlayer>();
    speech_ = std::make_unique<SpeechHandler>(alarms_, *player_);
    alarms_.installSpeech(*speech_);
    sound_ = std::make_unique<SoundHandler>(*player_, *speech_, alarms_);
    sound_->load();
    data_.installDataChime(sound_.get());
    // The saved alarm limits are rewritten in the new unit at once; the unit
    // choice is kept at once too, so a crash cannot part them.
    UnitHandler::instance().addEventListener(
        UnitChangedEvent::CHANGE, [](Event&) { UnitHandler::instance().saveUnits(); }, this);
}

AlarmSide::~AlarmSide() {
    UnitHandler::instance().removeEventListenersOf(this);
    data_.installDataChime(nullptr);
    data_.installAlarms(nullptr);
    // speech_ is declared after alarms_ and so is destroyed first; the registry must not be left
    // pointing at it.
    alarms_.installSpeech(silent_);
}

QStringList AlarmSide::missingServices() const {
    // Compares addresses, so the silent sink counts as missing although it can be called.
    if (&alarms_.speech() != speech_.get()) return {SPEECH};
    return {};
}

void AlarmSide::checkServices() const {
    if (missingServices().contains(SPEECH))
        DataSide::logMissingService(SPEECH, QStringLiteral("no alarm is spoken or sounded"));
}

}  // namespace ulvar
