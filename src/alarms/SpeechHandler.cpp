/*
 * Plays spoken messages one at a time from two queues, the critical one first. addSpeech sorts a
 * message in or drops it, playSpeeches starts the next one when nothing is playing, and the
 * player's callback leads through clipDone from clip to clip and then to the next message. A
 * serial number ties each callback to its message, and a watchdog gives up a message that does not
 * end. Ended messages are parked in finished_ and destroyed later, since their own code may still
 * be running.
 */
#include "alarms/SpeechHandler.h"

#include "alarms/Alarm.h"
#include "alarms/AlarmHandler.h"
#include "alarms/SoundTables.h"
#include "base/Clock.h"

#include <algorithm>

namespace ulvar {

SpeechHandler::SpeechHandler(AlarmHandler& registry, IAudioPlayer& player)
    : registry_(registry), player_(player) {
    watchdog_.onTick = [this] {
        finished_.clear();
        if (!nowPlaying_) return;
        abandonCurrent();
        playSpeeches();
    };
}

SpeechHandler::~SpeechHandler() {
    *alive_ = false;
    if (nowPlaying_) player_.stopAll();
}

void SpeechHandler::addText(Alarm& alarm, int severity) {
    addSpeech(std::make_unique<Speech>(alarm, severity, *this));
}

// Bypasses the queue and reports no end. A key without a sound is ignored.
void SpeechHandler::playEffect(const QString& fxKey) {
    if (const std::optional<QString> asset = FxContainer::assetOf(fxKey))
        player_.play(*asset, nullptr);
}

bool SpeechHandler::holds(const std::deque<std::unique_ptr<Speech>>& queue, const Alarm& alarm) {
    return std::any_of(queue.begin(), queue.end(),
                       [&alarm](const auto& s) { return &s->alarm() == &alarm; });
}

// The message stays in current_ until playSpeeches parks it, so callers must go on to
// playSpeeches.
void SpeechHandler::abandonCurrent() {
    watchdog_.reset();
    if (current_) current_->stop();
    player_.stopAll();
    nowPlaying_ = false;
}

void SpeechHandler::addSpeech(std::unique_ptr<Speech> speech) {
    // While playSpeeches is starting a message, a parked one may still be in use further up the
    // call stack.
    if (!starting_) finished_.clear();
    Alarm& alarm = speech->alarm();
    const int severity = speech->severity();
    // While an alert is active, an alarm only in its info zone keeps quiet.
    if (registry_.hasAlert() && alarm.isInInfo() && !alarm.isInAlert()) return;
    if (current_ && nowPlaying_ && Clock::now() - current_->playStartTime() > WATCHDOG_MS)
        abandonCurrent();
    // An alarm with a message already waiting gets no second one for a reminder or missing data,
    // and while an alert is active for no severity at all.
    if ((severity == SpeechSeverity::NODATA || severity == SpeechSeverity::REINFO ||
         registry_.hasAlert()) &&
        holds(speeches_, alarm)) {
        playSpeeches();
        return;
    }
    // A critical message without a valid value is queued at the back like an ordinary one.
    if (severity == SpeechSeverity::CRITICAL && alarm.isValidValue()) {
        // An abandoned message is never resumed.
        if (current_ && nowPlaying_ && current_->severity() != SpeechSeverity::CRITICAL)
            abandonCurrent();
        if (!holds(criticalSpeeches_, alarm)) criticalSpeeches_.push_back(std::move(speech));
        playSpeeches();
        return;
    }
    // Warnings go to the front, so of two waiting warnings the later one plays first.
    if (severity == SpeechSeverity::WARNING)
        speeches_.push_front(std::move(speech));
    else
        speeches_.push_back(std::move(speech));
    playSpeeches();
}

void SpeechHandler::playSpeeches() {
    // A message that ends at once hands over to the next one here, in a loop,
    // not by recursion.
    if (starting_) return;
    starting_ = true;
    while (!nowPlaying_) {
        // Chosen anew on each pass, so a critical message added meanwhile goes next.
        std::deque<std::unique_ptr<Speech>>& queue =
            criticalSpeeches_.empty() ? speeches_ : criticalSpeeches_;
        if (current_) finished_.push_back(std::move(current_));
        if (queue.empty()) break;
        current_ = std::move(queue.front());
        queue.pop_front();
        // Raised before startPlay, because playClip copies the number into the callback of the
        // first clip.
        ++serial_;
        nowPlaying_ = true;
        watchdog_.reset();
        watchdog_.start();
        if (!current_->startPlay()) {
            watchdog_.reset();
            nowPlaying_ = false;
        } else {
            registry_.setLastSaidTime(Clock::now());
        }
    }
    starting_ = false;
}

IAudioPlayer::PlaybackId SpeechHandler::playClip(const QString& asset) {
    const std::uint64_t serial = serial_;
    // The callback may outlive this object; the expired pointer then keeps it from touching it.
    std::weak_ptr<bool> alive = alive_;
    return player_.play(asset, [this, serial, alive] {
        if (alive.expired()) return;
        clipDone(serial);
    });
}

void SpeechHandler::clipDone(std::uint64_t serial) {
    finished_.clear();
    // If message 7 was abandoned and 8 is playing, a late callback carrying 7 ends here instead of
    // advancing 8.
    if (serial != serial_ || !nowPlaying_ || !current_) return;
    if (current_->play()) return;
    speechReady();
}

void SpeechHandler::speechReady() {
    watchdog_.reset();
    nowPlaying_ = false;
    playSpeeches();
}

}  // namespace ulvar
