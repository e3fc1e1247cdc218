/*
 * Keeps the current and previous unit choice for eight kinds, checks them against one table of
 * allowed values, and moves them to and from the local store. Setters shift current to previous,
 * store the checked value and then announce the kind, so listeners already see the new pair.
 * Loading and the quiet setter change the fields without an announcement. Only current choices are
 * saved, so a load makes both halves of each pair equal.
 */
#include "core/UnitHandler.h"

#include "base/SystemLogger.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitKinds.h"

#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <initializer_list>

namespace ulvar {

namespace {

// An initializer_list does not own its values. The entries work because they live in static tables
// and are handed out by reference.
struct Allowed {
    UnitKind kind;
    std::initializer_list<double> values;  // the first is the default
};

// A kind outside the table, such as Humidity, gets an empty list: no value is allowed for it and
// its default is 0.
const Allowed& allowedFor(UnitKind kind) {
    static const Allowed table[] = {
        {UnitKind::Temperature,
         {Temperature::CELSIUS, Temperature::FAHRENHEIT, Temperature::KELVIN}},
        {UnitKind::Depth, {Depth::METER, Depth::FEET, Depth::FATHOM}},
        {UnitKind::Distance, {Distance::NM, Distance::MILE, Distance::KM, Distance::METER}},
        {UnitKind::SmallDistance, {SmallDistance::METER, SmallDistance::FEET}},
        {UnitKind::AnchorDistance, {AnchorDistance::FEET, AnchorDistance::METER}},
        {UnitKind::Speed, {Speed::KTS, Speed::MPH, Speed::KMH, Speed::MS}},
        {UnitKind::WindSpeed,
         {WindSpeed::KTS, WindSpeed::MPH, WindSpeed::KMH, WindSpeed::MS, WindSpeed::BF}},
        {UnitKind::Direction,
         {double(Direction::MAGNETIC), double(Direction::TRUE),
          double(Direction::FORCED_MAGNETIC)}},
    };
    for (const Allowed& a : table)
        if (a.kind == kind) return a;
    static const Allowed none{UnitKind::Unit, {}};
    return none;
}

// Store keys, in the order of the stored map's fields.
const char* const KEY_TEMPERATURE = "_temperature";
// saveUnits writes these keys and loadUnits looks them up. Changing one makes choices stored
// earlier count as missing, which resets that kind to its default.
const char* const KEY_DEPTH = "_depth";
const char* const KEY_DISTANCE = "_distance";
const char* const KEY_SMALL_DISTANCE = "_smallDistance";
const char* const KEY_ANCHOR_DISTANCE = "_anchorDistance";
const char* const KEY_SPEED = "_speed";
const char* const KEY_WIND_SPEED = "_windSpeed";
const char* const KEY_DIRECTION = "_direction";

}  // namespace

UnitHandler& UnitHandler::instance() {
    static UnitHandler handler;
    return handler;
}

// The Choice fields have no initialisers of their own, so this call gives them their first values.
UnitHandler::UnitHandler() {
    resetForTests();
}

// Clears the listeners and writes the fields directly, so nothing is announced.
void UnitHandler::resetForTests() {
    removeAllEventListeners();
    auto init = [](Choice& c, UnitKind k) { c.current = c.previous = defaultChoice(k); };
    init(temperature_, UnitKind::Temperature);
    init(depth_, UnitKind::Depth);
    init(distance_, UnitKind::Distance);
    init(smallDistance_, UnitKind::SmallDistance);
    init(anchorDistance_, UnitKind::AnchorDistance);
    init(speed_, UnitKind::Speed);
    init(windSpeed_, UnitKind::WindSpeed);
    init(direction_, UnitKind::Direction);
}

// The comparison is exact, which suits choices that are copies of the table's constants. NaN
// equals nothing and is therefore refused.
bool UnitHandler::isAllowedChoice(UnitKind kind, double v) {
    const auto& values = allowedFor(kind).values;
    return std::find(values.begin(), values.end(), v) != values.end();
}

double UnitHandler::defaultChoice(UnitKind kind) {
    const auto& values = allowedFor(kind).values;
    return values.size() ? *values.begin() : 0;
}

double UnitHandler::checked(UnitKind kind, double v) const {
    if (isAllowedChoice(kind, v)) return v;
    const double fallback = defaultChoice(kind);
    SystemLogger::Warn(QStringLiteral("UnitHandler: %1 is no %2 unit; using %3")
                           .arg(v)
                           .arg(unitKindName(kind))
                           .arg(fallback));
    return fallback;
}

// The event lives on the stack and is gone when this returns, so a listener must not keep a
// pointer to it.
void UnitHandler::announce(UnitKind kind) {
    UnitChangedEvent event(kind);
    dispatchEvent(event);
}

// The old choice has to be saved before it is overwritten. From CELSIUS, writing FAHRENHEIT leaves
// previous at CELSIUS; writing FAHRENHEIT again makes both FAHRENHEIT and still announces. A
// refused value also shifts the pair, with the default as the new current.
void UnitHandler::write(Choice& field, UnitKind kind, double v) {
    field.previous = field.current;
    field.current = checked(kind, v);
    announce(kind);
}

void UnitHandler::setTemperature(double v) {
    write(temperature_, UnitKind::Temperature, v);
}
void UnitHandler::setDepth(double v) {
    write(depth_, UnitKind::Depth, v);
}
void UnitHandler::setSmallDistance(double v) {
    write(smallDistance_, UnitKind::SmallDistance, v);
}
void UnitHandler::setAnchorDistance(double v) {
    write(anchorDistance_, UnitKind::AnchorDistance, v);
}
void UnitHandler::setSpeed(double v) {
    write(speed_, UnitKind::Speed, v);
}
void UnitHandler::setWindSpeed(double v) {
    write(windSpeed_, UnitKind::WindSpeed, v);
}
void UnitHandler::setDirection(double v) {
    write(direction_, UnitKind::Direction, v);
}

// Both distance fields are set before the first announcement, because setAnchorDistance runs
// listeners at once and they may read the distance. Going from NM to KM sets previous NM and
// current KM, moves the anchor unit to METER, and only then announces Distance. The anchor unit is
// overwritten on every call, even when the distance stays the same, so a separate anchor choice
// must be set afterwards.
void UnitHandler::setDistance(double v) {
    distance_.previous = distance_.current;
    distance_.current = checked(UnitKind::Distance, v);
    // Uses the checked value, not `v`: a refused input falls back to NM and so still pairs with
    // FEET.
    const double d = distance_.current;
    if (d == Distance::MILE || d == Distance::NM)
        setAnchorDistance(AnchorDistance::FEET);
    else if (d == Distance::KM || d == Distance::METER)
        setAnchorDistance(AnchorDistance::METER);
    announce(UnitKind::Distance);
    // The small-distance unit itself did not change: only the long-range reads
    // did. Listeners that carry limits across with convertFromOldToNew must see
    // the identity, not a second conversion.
    smallDistance_.previous = smallDistance_.current;
    announce(UnitKind::SmallDistance);
}

// The one mapping from kind to field, shared by the lookups and the quiet setter. It does not
// follow parent kinds, so WindDirection gives nullptr. A new kind with a choice needs a case here
// as well as a table entry.
UnitHandler::Choice* UnitHandler::choiceField(UnitKind kind) {
    switch (kind) {
        case UnitKind::Temperature:
            return &temperature_;
        case UnitKind::Depth:
            return &depth_;
        case UnitKind::Distance:
            return &distance_;
        case UnitKind::SmallDistance:
            return &smallDistance_;
        case UnitKind::AnchorDistance:
            return &anchorDistance_;
        case UnitKind::Speed:
            return &speed_;
        case UnitKind::WindSpeed:
            return &windSpeed_;
        case UnitKind::Direction:
            return &direction_;
        default:
            return nullptr;
    }
}

// The const_cast only lets the non-const lookup be reused; the result is held as a pointer to
// const and just read.
std::optional<double> UnitHandler::choiceOf(UnitKind kind) const {
    const Choice* c = const_cast<UnitHandler*>(this)->choiceField(kind);
    return c ? std::optional<double>(c->current) : std::nullopt;
}

std::optional<double> UnitHandler::previousChoiceOf(UnitKind kind) const {
    const Choice* c = const_cast<UnitHandler*>(this)->choiceField(kind);
    return c ? std::optional<double>(c->previous) : std::nullopt;
}

// All checks come before the first assignment, so a refused call leaves both values as they were.
// The null test must come first, as a kind without a field has nothing to write to.
bool UnitHandler::setChoiceQuietly(UnitKind kind, double current, double previous) {
    Choice* c = choiceField(kind);
    if (!c || !isAllowedChoice(kind, current) || !isAllowedChoice(kind, previous)) return false;
    c->current = current;
    c->previous = previous;
    return true;
}

void UnitHandler::saveUnits() const {
    QVariantMap map;
    map.insert(KEY_TEMPERATURE, temperature_.current);
    map.insert(KEY_DEPTH, depth_.current);
    map.insert(KEY_DISTANCE, distance_.current);
    map.insert(KEY_SMALL_DISTANCE, smallDistance_.current);
    map.insert(KEY_ANCHOR_DISTANCE, anchorDistance_.current);
    map.insert(KEY_SPEED, speed_.current);
    map.insert(KEY_WIND_SPEED, windSpeed_.current);
    map.insert(KEY_DIRECTION, direction_.current);
    UlvarLocalStore::setItem(STORE_KEY, UlvarLocalStore::serialize(map));
}

// With nothing stored, or bytes that do not decode to a map, the present choices stay. Once a map
// is read, all eight fields are replaced, each from its entry or by its default.
void UnitHandler::loadUnits() {
    const UlvarLocalStore::Item bytes = UlvarLocalStore::getItem(STORE_KEY);
    if (!bytes) return;
    const std::optional<QVariant> decoded = UlvarLocalStore::deserialize(bytes);
    // deserialize can also return a text or a date. toMap() would turn those into an empty map and
    // reset every choice, so the type is tested first.
    if (!decoded || decoded->typeId() != QMetaType::QVariantMap) {
        SystemLogger::Warn(
            QStringLiteral("UnitHandler: stored unit choices do not decode; keeping the current"));
        return;
    }
    const QVariantMap map = decoded->toMap();
    QStringList replaced;
    auto load = [&](Choice& c, UnitKind kind, const char* key) {
        const QVariant entry = map.value(key);
        bool ok = false;
        const double v = entry.toDouble(&ok);
        if (ok && isAllowedChoice(kind, v)) {
            c.current = v;
        } else {
            c.current = defaultChoice(kind);
            replaced << QString::fromLatin1(key);
        }
        // With both equal, a listener converting from old to new after a load has no stale unit to
        // start from.
        c.previous = c.current;
    };
    load(temperature_, UnitKind::Temperature, KEY_TEMPERATURE);
    load(depth_, UnitKind::Depth, KEY_DEPTH);
    // Assigned directly and not through setDistance, which would replace the stored anchor unit
    // with the one paired to the distance.
    load(distance_, UnitKind::Distance, KEY_DISTANCE);
    load(smallDistance_, UnitKind::SmallDistance, KEY_SMALL_DISTANCE);
    load(anchorDistance_, UnitKind::AnchorDistance, KEY_ANCHOR_DISTANCE);
    load(speed_, UnitKind::Speed, KEY_SPEED);
    load(windSpeed_, UnitKind::WindSpeed, KEY_WIND_SPEED);
    load(direction_, UnitKind::Direction, KEY_DIRECTION);
    // Collected into one warning for the whole load, listing for example "_depth, _speed".
    if (!replaced.isEmpty())
        SystemLogger::Warn(QStringLiteral("UnitHandler: stored unit choices missing or unknown, "
                                          "using the defaults: %1")
                               .arg(replaced.join(u", ")));
}

}  // namespace ulvar
