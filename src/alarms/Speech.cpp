/*
 * Turns one alarm message into a list of sound clips and plays them one at a time. The queue calls
 * startPlay, which checks that the message still applies, composes it and starts the first clip;
 * after each finished clip the queue calls play again until it returns false. Composing happens
 * only at that point, so the number spoken is the value at playing time, not at queueing time. It
 * also writes back to the alarm and the queue what was said, which later messages and threshold
 * tests build on.
 */
#include "alarms/Speech.h"

#include "alarms/Alarm.h"
#include "alarms/AlarmHandler.h"
#include "alarms/AlarmNumbers.h"
#include "alarms/AlarmSpeech.h"
#include "alarms/ListenerKey.h"
#include "alarms/SoundTables.h"
#include "alarms/SpecialAlarms.h"
#include "alarms/SpeechHandler.h"
#include "base/Clock.h"
#include "core/Unit.h"

#include <cmath>

namespace ulvar {

namespace {

// The clip keys of a whole number from 0 to 99: its own clip up to 20 and
// for the tens, otherwise the tens and then the last digit.
void sayUpTo99(int n, QStringList& out) {
    if (n <= 20 || n % 10 == 0) {
        out << QString::number(n);
        return;
    }
    // 47 gives "40" and "7"; the integer division removes the last digit.
    out << QString::number(n / 10 * 10) << QString::number(n % 10);
}

}  // namespace

// The alarm is held by reference and must outlive the message, while the lead text is fetched now.
// Without a listener key the lead text is empty.
Speech::Speech(Alarm& alarm, int severity, SpeechHandler& queue)
    : alarm_(alarm),
      severity_(severity),
      queue_(queue),
      leadText_(alarm.listenerKey() ? alarm.listenerKey()->alarmText() : QString()) {}

QStringList Speech::processNumber(const QString& text) {
    QStringList out;
    const qsizetype point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    const bool negative = whole.startsWith(u'-');
    // Lengths include the sign, so "-5" belongs here and gives "minus", "5".
    if (whole.size() <= 2) {
        if (negative) {
            out << QStringLiteral("minus");
            sayUpTo99(whole.mid(1).toInt(), out);
        } else if (!whole.isEmpty()) {
            sayUpTo99(whole.toInt(), out);
        }
    } else if (whole.size() == 3) {
        // With three characters the first is either the sign or the hundreds: "-12" gives "minus",
        // "12", and "215" gives "200", "15".
        if (negative)
            out << QStringLiteral("minus");
        else
            out << QString::number(whole.left(1).toInt() * 100);
        const QString lastTwo = whole.right(2);
        // A round hundred such as "300" is complete with its own clip; without this test a "0"
        // would follow.
        if (lastTwo != u"00") sayUpTo99(lastTwo.toInt(), out);
    }
    if (point >= 0) {
        // At most two digits are read and the rest is cut, not rounded: "3.149" gives "14".
        QString fraction = text.mid(point + 1, 2);
        if (fraction.size() == 2 && fraction.endsWith(u'0')) fraction.chop(1);
        out << QStringLiteral("point");
        sayUpTo99(fraction.toInt(), out);
    }
    return out;
}

QStringList Speech::numberWords(double value) {
    return processNumber(shortestDecimal(value));
}

// The alarm may have changed while the message waited. A reminder needs the alarm still in a zone
// and a no-data message passes as it is; others need a valid value, which for the connection alarm
// means that its condition still holds. A disabled alarm plays nothing.
bool Speech::passesPlayTest() {
    bool pass = false;
    if (severity_ == SpeechSeverity::REINFO)
        pass = alarm_.isInAlert() || alarm_.isInInfo();
    else if (severity_ == SpeechSeverity::NODATA)
        pass = true;
    else
        pass = alarm_.isValidValue();
    return pass && alarm_.enabled();
}

bool Speech::startPlay() {
    playStartTime_ = Clock::now();
    if (!passesPlayTest()) return false;
    generateSpeechText();
    return play();
}

bool Speech::play() {
    playing_ = IAudioPlayer::NO_PLAYBACK;
    if (sounds_.empty()) return false;
    const Clip clip = sounds_.front();
    // Removed before playback starts, so that the next call of play continues with the following
    // clip. The clip is copied first because this destroys the original.
    sounds_.pop_front();
    alarm_.updateLastSystemTimestamp();
    playing_ = queue_.playClip(clip.asset);
    return true;
}

// A key without a table entry or recording gives no clip, and the message is played without that
// word.
std::optional<Speech::Clip> Speech::speechClip(const QString& key) const {
    const std::optional<QString> asset = SpeechContainer::assetOf(key);
    if (!asset || !queue_.player().hasClip(*asset)) return std::nullopt;
    return Clip{key, *asset};
}

std::optional<Speech::Clip> Speech::effect() const {
    const ListenerKey* key = alarm_.listenerKey();
    if (!key || severity_ == SpeechSeverity::NODATA) return std::nullopt;
    QString fx;
    if (alarm_.isInAlert())
        fx = key->sfx();
    else if (alarm_.isInInfo())
        fx = alarm_.isDecrease() && !key->decFx().isEmpty() ? key->decFx() : key->incFx();
    if (fx.isEmpty()) return std::nullopt;
    const std::optional<QString> asset = FxContainer::assetOf(fx);
    if (!asset || !queue_.player().hasClip(*asset)) return std::nullopt;
    return Clip{fx, *asset};
}

void Speech::generateSpeechText() {
    sounds_.clear();
    composed_.clear();
    // The same alarm was heard less than two seconds ago.
    if (!alarm_.validateLastSaid()) return;
    const QString id = alarm_.toString();
    const bool connection = alarm_.isKindOf(AlarmKind::System);
    const bool noData = severity_ == SpeechSeverity::NODATA;
    std::vector<Clip> words;
    auto add = [&words](const std::optional<Clip>& clip) {
        if (clip) words.push_back(*clip);
    };
    // Messages in a row about the same alarm can leave out the lead text and give just the new
    // number. An alert, a no-data message or another alarm heard in between brings it back.
    if (alarm_.isInAlert() || alarm_.validateLastSaidPreText() || queue_.lastAlarmUID() != id ||
        noData)
        add(speechClip(SpeechContainer::keyOf(leadText_)));
    if (noData) add(speechClip(QStringLiteral("notvalid")));
    if (!connection && !noData) {
        QStringList numbers;
        if (severity_ == SpeechSeverity::INFO || severity_ == SpeechSeverity::WARNING ||
            severity_ == SpeechSeverity::CRITICAL) {
            const double said =
                alarm_.isDecrease() ? alarm_.getRoundedUpValue() : alarm_.getRoundedDownValue();
            // The rounded number that is spoken is stored, not the exact value. A reminder below
            // stores nothing.
            alarm_.setLastSaidValue(said);
            numbers = numberWords(said);
        } else if (severity_ == SpeechSeverity::REINFO) {
            const double v = alarm_.actualValue();
            // With a step above 1 a value of 12.346 is said as 12, otherwise as 12.35.
            numbers =
                numberWords(alarm_.lastThreshold() > 1 ? roundHalfUp(v) : roundToDecimals(v, 2));
        }
        for (const QString& n : numbers) add(speechClip(n));
        if (const ListenerKey* key = alarm_.listenerKey())
            add(speechClip(SpeechContainer::keyOf(key->unit())));
    }
    // This stamp is what holds checkAlert back for REPEATE_INT. It is set even if no clip is
    // found.
    if (connection)
        if (auto* system = dynamic_cast<SystemAlarm*>(&alarm_))
            system->setLastSaidTime(static_cast<double>(Clock::now()));
    // An effect is never played alone, and the queue's last alarm stays unchanged.
    if (words.empty()) return;
    queue_.setLastAlarmUID(id);
    if (const std::optional<Clip> fx = effect()) composed_.push_back(*fx);
    composed_.insert(composed_.end(), words.begin(), words.end());
    // sounds_ is used up during playing, while composed_ keeps the whole message.
    sounds_.assign(composed_.begin(), composed_.end());
}

}  // namespace ulvar
