/*
 * Builds the catalogue of quantities an alarm can watch and keeps its entries in step with the
 * user's units. An entry resolves its field and unit object once, at construction, and reads unit
 * word, range and step rules from that unit object, then and again on every unit change. The
 * catalogue fills itself first and registers with the unit handler last; from then on a change
 * event refreshes the entries one after another and hands the record key of each affected entry to
 * the forwarder.
 */
#include "alarms/ListenerKey.h"

#include "core/BaseSailData.h"
#include "core/RecordRegistry.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"

namespace ulvar {

// key_ is initialised before klass_, following the declaration order in the header, so it reads
// o.klass and not the member. keyText counts only when no record class is given.
ListenerKey::ListenerKey(QString name, Options o)
    : name_(std::move(name)),
      key_(o.klass ? recordKeyName(*o.klass) : o.keyText),
      parameter_(std::move(o.parameter)),
      alarmText_(std::move(o.alarmText)),
      incFx_(std::move(o.incFx)),
      decFx_(std::move(o.decFx)),
      sfx_(std::move(o.sfx)),
      klass_(o.klass),
      unitObject_(std::move(o.unit)),
      isShift_(o.isShift),
      explicitThreshold_(std::move(o.explicitThreshold)) {
    if (klass_) {
        const std::shared_ptr<BaseSailData> sample = RecordRegistry::create(key_);
        if (sample) {
            field_ = sample->fieldDescriptor(parameter_);
            // The descriptor table is the class's own and lasts for the run.
            fieldTable_ = &sample->fieldTable();
            // A unit object given in the options takes precedence over the field's own.
            if (!unitObject_) unitObject_ = sample->unitField(parameter_);
        }
    }
    // From here on unitObject_ must not be null, since refresh() and listenerParameter()
    // dereference it unchecked. The connection key, which has neither a record class nor a unit of
    // its own, gets its plain Unit here.
    if (!unitObject_) unitObject_ = std::make_shared<Unit>();
    refresh();
}

void ListenerKey::refresh() {
    const Unit& u = *unitObject_;
    unit_ = u.getUnitStringForAlarm();
    ThresholdString rules = u.getThreshold();
    // A shift key has a range of its own, looked up under the record key with "_shift" appended;
    // its step rules still come from the unit object.
    const QString rangeKey = isShift_ ? key_ + QStringLiteral("_shift") : key_;
    possibleMax_ = u.getAlarmMaxFor(rangeKey);
    possibleMin_ = u.getAlarmMinFor(rangeKey);
    if (explicitThreshold_) rules = ThresholdString(*explicitThreshold_);
    threshold_.setThresholdString(rules);
    threshold_.parseThresholdStrings();
}

double ListenerKey::getThreshold(double actualValue, std::uint32_t level) const {
    return threshold_.getThreshold(actualValue, level);
}

ListenerKeys::ListenerKeys(UnitHandler& units, UnitChangeForwarder forward)
    : units_(units), forward_(std::move(forward)) {
    const QString reinfo = QStringLiteral("reinfofx");
    const QString csipp = QStringLiteral("csipp");
    const QString pinngg = QStringLiteral("pinngg");
    auto entry = [&](std::optional<RecordKey> klass, const char* keyText, const char* field,
                     const char* text, const QString& fx) {
        ListenerKey::Options o;
        o.klass = klass;
        o.keyText = QString::fromLatin1(keyText);
        o.parameter = QString::fromLatin1(field);
        o.alarmText = QString::fromLatin1(text);
        o.incFx = o.decFx = fx;
        o.sfx = reinfo;
        return o;
    };
    add(WATER_DEPTH,
        entry(RecordKey::waterdepth, "", "waterDepthWithOffset", "water depth is", csipp));
    add(TRUE_WIND_SPEED,
        entry(RecordKey::windsmoothtrue, "", "windSpeedExpAvg", "wind speed is", csipp));
    add(APPARENT_WIND_ANGLE,
        entry(RecordKey::apparentwind, "", "windAngle", "wind angle is", pinngg));
    add(SOG, entry(RecordKey::positionandspeed, "", "sog", "boat speed is", pinngg));
    add(STW, entry(RecordKey::vhw, "", "waterSpeed", "boat speed is", pinngg));
    add(WATER_TEMPERATURE,
        entry(RecordKey::mtw, "", "temperature", "water temperature is", pinngg));
    add(CROSS_TRACK, entry(RecordKey::xte, "", "xteMagnitude", "cross track error is", pinngg));
    add(CONNECTION, entry(std::nullopt, "connection", "con", "no connection", pinngg));
    ListenerKey::Options shift =
        entry(RecordKey::mwd, "", "windDirection", "wind direction shift is", pinngg);
    shift.isShift = true;
    add(WIND_SHIFT, std::move(shift));
    // The anchor key still looks up the lat field of its record, but the distance unit given here
    // replaces the unit of that field.
    ListenerKey::Options anchor = entry(RecordKey::positionandspeed, "", "lat", "anchor", pinngg);
    anchor.unit = std::make_shared<AnchorDistance>();
    add(ANCHOR, std::move(anchor));
    ListenerKey::Options ais = entry(std::nullopt, "ais", "cpa", "AIS Vessel will be in", pinngg);
    ais.unit = std::make_shared<Distance>();
    add(AIS, std::move(ais));
    add(WAYPOINT_DISTANCE,
        entry(RecordKey::bwc, "", "waypointDistance", "waypoint distance is", pinngg));
    // The off-course record holds an unsigned angle (0 to 180); the key is a
    // direction key, with the direction range and step rules.
    ListenerKey::Options offCourse =
        entry(RecordKey::offcourse, "", "offCourse", "off course is", pinngg);
    offCourse.unit = std::make_shared<Direction>();
    add(OFF_COURSE, std::move(offCourse));
    add(PERFORMANCE, entry(RecordKey::performance, "", "performance", "performance is", pinngg));

    // The handler captures this, so it is registered with this as its owner and the destructor
    // removes it by the same pointer.
    units_.addEventListener(
        UnitChangedEvent::CHANGE,
        [this](Event& e) {
            if (const auto* u = dynamic_cast<const UnitChangedEvent*>(&e))
                unitChanged(u->typeKlass);
        },
        this);
}

ListenerKeys::~ListenerKeys() {
    units_.removeEventListenersOf(this);
}

void ListenerKeys::add(const QString& name, ListenerKey::Options options) {
    auto key = std::make_unique<ListenerKey>(name, std::move(options));
    // Record key and field count together: sog and lat of positionandspeed are two different
    // pairs, so SOG and ANCHOR can both forward. Of two equal pairs, the one added first forwards.
    const QString pair = key->key() + key->parameter();
    if (unitChangedListeners_.contains(pair))
        key->foundOtherKey_ = true;
    else
        unitChangedListeners_ << pair;
    keys_.push_back(std::move(key));
}

const ListenerKey* ListenerKeys::find(const QString& name) const {
    for (const auto& key : keys_)
        if (key->name() == name) return key.get();
    return nullptr;
}

void ListenerKeys::unitChanged(UnitKind kind) {
    for (const auto& key : keys_) {
        // Each key refreshes whatever kind changed, and does so before it forwards, so the
        // forwarder finds this key's new range and steps. Entries further down the catalogue still
        // hold their previous values at that moment.
        key->refresh();
        if (key->listenerParameter().isKindOf(kind) && kind != UnitKind::Unit &&
            !key->foundOtherKey() && forward_)
            forward_(key->key(), kind);
    }
}

}  // namespace ulvar
