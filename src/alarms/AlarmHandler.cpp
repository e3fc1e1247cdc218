#include "alarms/AlarmHandler.h"

#include "alarms/AlarmNumbers.h"
#include "alarms/AlarmSpeech.h"
#include "alarms/LimitAlarm.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "core/BaseSailData.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "hub/LiveData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace ulvar {

namespace {

const QString VERSION = QStringLiteral("version");
const QString UUID = QStringLiteral("uuid");
// The children a saved copy gives back to the shipped definition.
const QString MERGED_IF_SHIPPED[] = {QStringLiteral("initAlertLimit"),
                                     QStringLiteral("initInfoLimit"),
                                     QStringLiteral("thresholdLevel")};
const QString ENABLED = QStringLiteral("enabled");

// The children of the "units" element: the unit choices the limits are in.
struct UnitChild {
    UnitKind kind;
    QString name;
};
const UnitChild UNIT_CHILDREN[] = {
    {UnitKind::Temperature, QStringLiteral("temperature")},
    {UnitKind::Depth, QStringLiteral("depth")},
    {UnitKind::Distance, QStringLiteral("distance")},
    {UnitKind::SmallDistance, QStringLiteral("smallDistance")},
    {UnitKind::AnchorDistance, QStringLiteral("anchorDistance")},
    {UnitKind::Speed, QStringLiteral("speed")},
    {UnitKind::WindSpeed, QStringLiteral("windSpeed")},
    {UnitKind::Direction, QStringLiteral("direction")},
};

// A kind whose saved limits are written under another choice than the current.
struct WrittenUnit {
    UnitKind kind;
    double written;
    double current;
    double previous;
};

std::vector<WrittenUnit> writtenUnits(const AlarmDocument& saved, const UnitHandler& units) {
    std::vector<WrittenUnit> out;
    const auto element =
        std::find_if(saved.elements.begin(), saved.elements.end(),
                     [](const AlarmElement& e) { return e.name() == AlarmHandler::UNITS; });
    if (element == saved.elements.end()) return out;
    for (const UnitChild& c : UNIT_CHILDREN) {
        if (!element->has(c.name)) continue;
        bool ok = false;
        const double written = readNumber(element->child(c.name), &ok);
        const double current = *units.choiceOf(c.kind);
        if (!ok || written == current) continue;
        if (!UnitHandler::isAllowedChoice(c.kind, written)) {
            SystemLogger::Warn(QStringLiteral("alarms: the saved limits name \"%1\" as their %2 "
                                              "unit, which is none; read as the current one")
                                   .arg(element->child(c.name), c.name));
            continue;
        }
        out.push_back({c.kind, written, current, *units.previousChoiceOf(c.kind)});
    }
    return out;
}

const AlarmElement* counterpartOf(const AlarmElement& shipped, const AlarmDocument& saved) {
    const QString id = shipped.child(UUID);
    if (id.isEmpty()) return nullptr;
    for (const AlarmElement& e : saved.elements)
        if (e.has(UUID) && e.child(UUID) == id) return &e;
    return nullptr;
}

// Takes the saved limits, level and switch into the shipped definition; a
// child the saved element lacks goes missing from the merged one too.
void merge(AlarmElement& shipped, const AlarmElement& saved) {
    auto take = [&](const QString& name) {
        if (saved.has(name))
            shipped.set(name, saved.child(name));
        else
            shipped.remove(name);
    };
    for (const QString& name : MERGED_IF_SHIPPED)
        if (shipped.has(name)) take(name);
    take(ENABLED);
}

}  // namespace

AlarmHandler::AlarmHandler(const LiveData& live, UnitHandler& units, const Statuses& statuses,
                           IAlarmSpeech& speech)
    : live_(live),
      units_(units),
      statuses_(statuses),
      speech_(&speech),
      keys_(units, [this](const QString& key, UnitKind kind) { unitChangedForKey(key, kind); }) {
    addKind(LimitAlarm::ELEMENT, [](const AlarmElement& e, AlarmHandler& registry) {
        return std::unique_ptr<Alarm>(LimitAlarm::create(e, registry));
    });
    systemTimer_.onTick = [this] { systemTick(); };
    alertTimer_.onTick = [this] { alertTick(); };
    infoTimer_.onTick = [this] { infoTick(); };
    validationTimer_.onTick = [this] { validationTick(); };
    saveTimer_.onTick = [this] {
        if (savePending_) exportAlarms();
    };
    systemTimer_.start();
    alertTimer_.start();
    infoTimer_.start();
    validationTimer_.start();
    // After the keys' own listener, so every record key of the kind is
    // converted before anything is written.
    units_.addEventListener(
        UnitChangedEvent::CHANGE, [this](Event&) { storeConvertedLimits(); }, this);
}

AlarmHandler::~AlarmHandler() {
    units_.removeEventListenersOf(this);
    // A change of the last second is not lost at exit.
    if (savePending_) exportAlarms();
}

void AlarmHandler::storeConvertedLimits() {
    if (!limitsConverted_) return;
    limitsConverted_ = false;
    // The choice is stored before the limits in it, so a crash between the
    // two finds the saved copy whole in the unit it names, and the next start
    // carries it over exactly as this change did.
    units_.saveUnits();
    exportAlarms();
}

void AlarmHandler::addKind(const QString& elementName, KindFactory factory) {
    kinds_.insert(elementName, std::move(factory));
}

// ---------------------------------------------------------------- the file

std::optional<AlarmDocument> AlarmHandler::readShipped() {
    const QString path = AppPaths::appFile(FILE_NAME);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SystemLogger::Error(
            QStringLiteral("alarms: cannot read the alarm definitions %1 (%2); no alarm watches "
                           "the data")
                .arg(path, file.errorString()));
        return std::nullopt;
    }
    QString why;
    auto doc = AlarmDocument::parse(file.readAll(), &why);
    if (!doc)
        SystemLogger::Error(
            QStringLiteral("alarms: the alarm definitions %1 are malformed (%2); no alarm "
                           "watches the data")
                .arg(path, why));
    return doc;
}

std::optional<AlarmDocument> AlarmHandler::readSaved() {
    const QString path = AppPaths::storageFile(FILE_NAME);
    QFile file(path);
    if (!file.exists()) return std::nullopt;
    QString why;
    std::optional<AlarmDocument> doc;
    if (file.open(QIODevice::ReadOnly))
        doc = AlarmDocument::parse(file.readAll(), &why);
    else
        why = file.errorString();
    file.close();
    if (doc) return doc;
    // Moved aside, so it can be looked at and is not read again.
    const QString bad = AppPaths::storageFile(BAD_FILE_NAME);
    QFile::remove(bad);
    const bool moved = QFile::rename(path, bad);
    SystemLogger::Warn(QStringLiteral("alarms: the saved alarm file %1 cannot be read (%2); %3; "
                                      "the shipped limits are used")
                           .arg(path, why,
                                moved ? QStringLiteral("moved aside as ") + bad
                                      : QStringLiteral("it could not be moved aside")));
    return std::nullopt;
}

void AlarmHandler::importAlarms() {
    if (imported_) {
        SystemLogger::Warn(QStringLiteral("alarms: the alarms are already built"));
        return;
    }
    std::optional<AlarmDocument> shipped = readShipped();
    if (!shipped) return;
    importing_ = true;
    imported_ = true;
    const std::optional<AlarmDocument> saved = readSaved();
    // The alarms are built under the choices their saved limits were written
    // in, then carried into the current ones as a unit change would.
    const std::vector<WrittenUnit> written =
        saved ? writtenUnits(*saved, units_) : std::vector<WrittenUnit>();
    for (const WrittenUnit& w : written) {
        units_.setChoiceQuietly(w.kind, w.written, w.written);
        keys_.unitChanged(w.kind);
    }
    for (AlarmElement element : shipped->elements) {
        if (element.name() == VERSION) {
            xmlVersion_ = element.text();
            continue;
        }
        if (element.name() == UNITS) continue;
        if (saved)
            if (const AlarmElement* mine = counterpartOf(element, *saved)) merge(element, *mine);
        const auto kind = kinds_.constFind(element.name());
        if (kind == kinds_.cend()) {
            SystemLogger::Warn(QStringLiteral("alarms: \"%1\" is no alarm kind; definition %2 "
                                              "skipped")
                                   .arg(element.name(), element.child(UUID)));
            continue;
        }
        if (std::unique_ptr<Alarm> alarm = (*kind)(element, *this)) addAlarm(std::move(alarm));
    }
    for (const WrittenUnit& w : written) {
        units_.setChoiceQuietly(w.kind, w.current, w.written);
        keys_.unitChanged(w.kind);
        units_.setChoiceQuietly(w.kind, w.current, w.previous);
    }
    for (const QString& id : std::as_const(orderedAlarms_))
        if (alarms_.value(id)->enabled() && !activeAlarmList_.contains(id)) activeAlarmList_ << id;
    importing_ = false;
    dispatchEventWith(ACTIVE_ALARM_COUNTER_CHANGED);
}

AlarmDocument AlarmHandler::exportDocument() const {
    AlarmDocument doc;
    doc.elements.emplace_back(VERSION, xmlVersion_);
    for (const QString& id : orderedAlarms_) doc.elements.push_back(alarms_.value(id)->toXML());
    // Last, after the elements of the alarms as they always were.
    AlarmElement units(UNITS);
    for (const UnitChild& c : UNIT_CHILDREN)
        units.add(c.name, shortestDecimal(*units_.choiceOf(c.kind)));
    doc.elements.push_back(std::move(units));
    return doc;
}

bool AlarmHandler::exportAlarms() {
    // Without the shipped definitions there are no alarms, and writing would
    // only destroy the user's saved limits.
    if (!imported_) return false;
    saveTimer_.reset();
    savePending_ = false;
    const QString path = AppPaths::storageFile(FILE_NAME);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A temporary file in the same folder renamed over the old copy: a crash
    // leaves either the old or the new file, never a torn one.
    QSaveFile file(path);
    const QByteArray bytes = exportDocument().toXml();
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        ok = file.write(bytes) == bytes.size();
        ok = ok ? file.commit() : (file.cancelWriting(), false);
    }
    if (!ok) {
        savePending_ = true;
        SystemLogger::Error(QStringLiteral("alarms: cannot write the alarm file %1: %2")
                                .arg(path, file.errorString()));
    }
    return ok;
}

void AlarmHandler::settingsChanged() {
    if (importing_ || !imported_) return;
    savePending_ = true;
    if (!saveTimer_.running()) saveTimer_.start();
}

// ---------------------------------------------------------------- filing

void AlarmHandler::addAlarm(std::unique_ptr<Alarm> alarm) {
    if (!alarm || !alarm->listenerKey()) return;
    const ListenerKey* key = alarm->listenerKey();
    const QString id = alarm->toString();
    alarms_.insert(id, alarm.get());
    QStringList& filed = listeners_[key->key()];
    if (alarm->isKindOf(AlarmKind::Limit)) {
        for (const QString& otherId : std::as_const(filed)) {
            Alarm* other = alarms_.value(otherId);
            if (!other->isKindOf(AlarmKind::Limit) || other->listenerKey() != key) continue;
            alarm->setSiblingAlarm(other);
            other->setSiblingAlarm(alarm.get());
            break;
        }
    }
    filed << id;
    orderedAlarms_ << id;
    ++alarmsSize_;
    if (alarm->isKindOf(AlarmKind::System)) systemAlarmKeys_ << id;
    if (const auto record = key->klass()) fed_[indexOf(*record)].push_back(alarm.get());
    owned_.push_back(std::move(alarm));
}

bool AlarmHandler::hasAlarm(const QString& labelText, const QString& recordKey, int type,
                            AlarmKind klass) {
    const auto it = listeners_.constFind(recordKey);
    if (it == listeners_.cend()) return false;
    for (const QString& id : *it) {
        Alarm* filed = alarms_.value(id);
        if (filed->textLabel() == labelText) return true;
        if (filed->alarmType() == type && filed->isKindOf(klass)) {
            filed->setTextLabel(labelText);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- feeding

void AlarmHandler::sailDataChanged(RecordKey key, BaseSailData& newData) {
    for (Alarm* alarm : fed_[indexOf(key)]) {
        const ListenerKey& k = *alarm->listenerKey();
        const FieldDescriptor* field = k.field();
        // A record of another class under the key has none of this field.
        if (&newData.fieldTable() != k.fieldTable()) field = newData.fieldDescriptor(k.parameter());
        if (!field) continue;
        const FieldValue v = field->get(newData);
        double value = 0;
        if (const auto unit = unitOf(v)) {
            // A missing value leaves the alarm as it is; the other alarms of
            // the record still get theirs.
            if (!unit->isValidValue()) continue;
            value = unit->value();
            if (!std::isfinite(value)) continue;
            if (k.listenerParameter().isKindOf(UnitKind::Angle))
                value = std::fabs(value);
            else
                alarm->setAlarmUnitValue(*unit);
        } else if (const auto* d = std::get_if<double>(&v)) {
            value = *d;
        } else if (const auto* i = std::get_if<std::int32_t>(&v)) {
            value = *i;
        } else {
            continue;
        }
        alarm->setActualValue(value);
    }
}

void AlarmHandler::unitChangedForKey(const QString& key, UnitKind typeKlass) {
    const auto it = listeners_.constFind(key);
    if (it == listeners_.cend()) return;
    // Both siblings are converted before either is placed again.
    for (const QString& id : *it) alarms_.value(id)->unitChanged(typeKlass);
    for (const QString& id : *it) alarms_.value(id)->positionSiblingsAfterUnitChange();
    // Written at once once every key of the kind is converted; the import
    // carries limits of another unit itself and writes nothing.
    if (!importing_) limitsConverted_ = true;
}

// ---------------------------------------------------------------- lists

void AlarmHandler::addAlert(const QString& id) {
    if (!alertsContainer_.contains(id)) alertsContainer_ << id;
}

void AlarmHandler::removeAlert(const QString& id) {
    const bool had = !alertsContainer_.isEmpty();
    alertsContainer_.removeAll(id);
    if (had && alertsContainer_.isEmpty() && sourceRunning()) speech_->playEffect(DISALERT);
}

void AlarmHandler::addInfo(const QString& id) {
    if (!infoContainer_.contains(id)) infoContainer_ << id;
}

void AlarmHandler::removeInfo(const QString& id) {
    infoContainer_.removeAll(id);
}

void AlarmHandler::addActiveAlarm(const QString& id) {
    if (activeAlarmList_.contains(id)) return;
    activeAlarmList_ << id;
    dispatchEventWith(ACTIVE_ALARM_COUNTER_CHANGED);
}

void AlarmHandler::removeActiveAlarm(const QString& id) {
    activeAlarmList_.removeAll(id);
    dispatchEventWith(ACTIVE_ALARM_COUNTER_CHANGED);
}

bool AlarmHandler::sourceRunning() const {
    return statuses_.socketStatus();
}

// ---------------------------------------------------------------- timers

void AlarmHandler::systemTick() {
    for (const QString& id : QStringList(systemAlarmKeys_))
        if (Alarm* a = alarm(id)) a->checkAlert();
}

void AlarmHandler::alertTick() {
    if (!sourceRunning()) return;
    const std::int64_t now = Clock::now();
    for (const QString& id : QStringList(alertsContainer_)) {
        Alarm* a = alarm(id);
        if (a && a->isInAlert() && a->enabled() &&
            now - a->lastSystemTimestamp() > ALERT_REPEAT_OFFSET)
            speech_->addText(*a, SpeechSeverity::REINFO);
    }
}

void AlarmHandler::infoTick() {
    if (!sourceRunning() || hasAlert()) return;
    const std::int64_t now = Clock::now();
    for (const QString& id : QStringList(infoContainer_)) {
        Alarm* a = alarm(id);
        if (a && a->isInInfo() && now - a->lastSystemTimestamp() > INFO_REPEAT_OFFSET)
            speech_->addText(*a, SpeechSeverity::REINFO);
    }
}

void AlarmHandler::validationTick() {
    if (!sourceRunning()) return;
    std::vector<const ListenerKey*> reported;
    for (const QString& id : QStringList(orderedAlarms_)) {
        Alarm* a = alarm(id);
        // The AIS alarm has no record to go stale; the connection alarm is
        // never valid, so it would be reported as lost data while connected.
        if (!a || a->isKindOf(AlarmKind::Ais) || a->isKindOf(AlarmKind::System)) continue;
        if (a->isKindOf(AlarmKind::Limit) && !a->recordIsValid()) a->setIsValid(false);
        const ListenerKey* key = a->listenerKey();
        if (!a->enabled() || a->isValid() || a->validSaidCounter() >= NODATA_REPORTS ||
            std::find(reported.begin(), reported.end(), key) != reported.end())
            continue;
        if (!hasAlert()) {
            a->setValidSaidCounter(a->validSaidCounter() + 1);
            speech_->addText(*a, SpeechSeverity::NODATA);
            reported.push_back(key);
        }
    }
}

}  // namespace ulvar
