/*
 * Plays the data chime when the setting, the speech state and the alarms allow it, and keeps that
 * setting in the local store.
 */
#include "alarms/SoundHandler.h"

#include "alarms/AlarmHandler.h"
#include "alarms/SoundTables.h"
#include "alarms/SpeechHandler.h"
#include "core/UlvarLocalStore.h"

namespace ulvar {

SoundHandler::SoundHandler(IAudioPlayer& player, const SpeechHandler& speech,
                           const AlarmHandler& alarms)
    : player_(player), speech_(speech), alarms_(alarms) {}

void SoundHandler::playSound() {
    if (!enable_ || speech_.nowPlaying() || alarms_.hasAlert() || speech_.hasSpeech()) return;
    // chime_ keeps the id of the last chime, so asking the player is enough and no completion
    // callback is needed.
    if (chime_ != IAudioPlayer::NO_PLAYBACK && player_.isPlaying(chime_)) return;
    chime_ = player_.play(FxContainer::DATA_CHIME, nullptr);
}

void SoundHandler::save() const {
    UlvarLocalStore::setItem(STORE_KEY, UlvarLocalStore::fromBoolean(enable_));
}

void SoundHandler::load() {
    // With nothing stored, enable_ keeps its current value, which is false on a new object.
    if (const auto stored = UlvarLocalStore::toBoolean(UlvarLocalStore::getItem(STORE_KEY)))
        enable_ = *stored;
}

}  // namespace ulvar
