/*
 * Keeps the program's settings and status flags in single shared objects and moves the lasting
 * ones to and from UlvarLocalStore. Values are checked on the way in, whether from a caller or
 * from the store, so damaged data mostly falls back to a default. SpeedToUse and LLNAngle read the
 * store in their constructors, so the storage directory must be set before their first instance()
 * call. SettingsConfigs and WindCorrection have explicit load calls. Where a setter both saves and
 * notifies, it saves first.
 */
#include "core/Settings.h"

#include "base/SystemLogger.h"
#include "core/UlvarLocalStore.h"

#include <QSysInfo>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ulvar {

namespace {

// A port number cut to its integer part, or `fallback` when it is not one.
std::int32_t validPort(double v, std::int32_t fallback) {
    // NaN and infinity must go before the cast below, which is defined only for values that fit
    // the integer type.
    if (!std::isfinite(v)) return fallback;
    const double cut = std::trunc(v);
    // The range is tested after cutting: 0.9 becomes 0 and falls back, while 65535.9 becomes 65535
    // and passes.
    if (cut < 1 || cut > 65535) return fallback;
    return static_cast<std::int32_t>(cut);
}

// Accepts whatever QVariant can convert, so the text "8080" gives 8080. The result may still be
// NaN or infinite, and callers must check for that.
std::optional<double> number(const QVariantMap& map, const char* key) {
    const auto it = map.constFind(QLatin1StringView(key));
    if (it == map.cend()) return std::nullopt;
    bool ok = false;
    const double v = it->toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// A stored choice of a closed set: the value when it is one of the set.
std::optional<std::int32_t> choice(std::optional<double> v, std::initializer_list<int> set) {
    if (!v) return std::nullopt;
    // Compares exactly, without rounding: 1.5 or NaN matches no member and gives nullopt.
    for (const int c : set)
        if (*v == c) return c;
    return std::nullopt;
}

std::optional<bool> boolean(const QVariantMap& map, const char* key) {
    const auto it = map.constFind(QLatin1StringView(key));
    // Stricter than number(): a stored 0 or "false" is not converted but counts as absent.
    if (it == map.cend() || it->typeId() != QMetaType::Bool) return std::nullopt;
    return it->toBool();
}

}  // namespace

// ---------------------------------------------------------------- SettingsConfigs

SettingsConfigs& SettingsConfigs::instance() {
    static SettingsConfigs settings;
    return settings;
}

// Separate from the instance's own listeners; a listener added to one does not hear events sent
// through the other.
EventDispatcher& SettingsConfigs::staticEventDispatcher() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

void SettingsConfigs::setPort(double v) {
    // A refused port becomes the default, not the previous one: after 5000, a call with 70000
    // leaves DEFAULT_PORT.
    port_ = validPort(v, DEFAULT_PORT);
}

void SettingsConfigs::setOwnUDPPort(double v) {
    ownUDPPort_ = validPort(v, DEFAULT_OWN_UDP_PORT);
}

void SettingsConfigs::setPort(const DataSourcePort& found) {
    // Any type other than exactly "TCP" counts as serial and leaves host and port untouched, so
    // they are still there on a return to TCP.
    if (found.type == u"TCP") {
        host_ = found.address;
        setPort(found.port);
        isSerialPort_ = false;
    } else {
        isSerialPort_ = true;
    }
    // Sent last, so listeners read the finished state. Nothing is saved here; call saveInstance()
    // to keep the change.
    dispatchEventWith(SET_CONNECTION);
}

void SettingsConfigs::saveInstance() {
    const SettingsConfigs& s = instance();
    // The keys must match those in loadBackInstance(). A key renamed on one side only reads as
    // missing, and its setting is silently not restored.
    QVariantMap record;
    record.insert(QStringLiteral("host"), s.host_);
    record.insert(QStringLiteral("port"), s.port_);
    record.insert(QStringLiteral("ownUDPPort"), s.ownUDPPort_);
    record.insert(QStringLiteral("logging"), s.logging_);
    record.insert(QStringLiteral("isSerialPort"), s.isSerialPort_);
    record.insert(QStringLiteral("connectionType"), s.connectionType_);
    record.insert(QStringLiteral("isLogBookOn"), s.isLogBookOn_);
    record.insert(QStringLiteral("logBookEventInterval"), s.logBookEventInterval_);
    record.insert(QStringLiteral("isEconomicMode"), s.isEconomicMode_);
    UlvarLocalStore::setItem(STORE_KEY, UlvarLocalStore::serialize(record));
}

void SettingsConfigs::loadBackInstance() {
    const UlvarLocalStore::Item bytes = UlvarLocalStore::getItem(STORE_KEY);
    // Nothing stored is the normal first run, so it gives no warning.
    if (!bytes) return;
    const std::optional<QVariant> decoded = UlvarLocalStore::deserialize(bytes);
    if (!decoded || decoded->typeId() != QMetaType::QVariantMap) {
        SystemLogger::Warn(QStringLiteral(
            "SettingsConfigs: stored settings do not decode; using the built-in settings"));
        return;
    }
    const QVariantMap record = decoded->toMap();
    SettingsConfigs& s = instance();
    // A field the record lacks, or holds in another form, keeps its value.
    const auto host = record.constFind(QStringLiteral("host"));
    if (host != record.cend() && host->typeId() == QMetaType::QString) s.host_ = host->toString();
    // A missing port keeps the current value, but a stored one outside the range becomes the
    // default through the setter. Loading sends no event.
    if (auto v = number(record, "port")) s.setPort(*v);
    if (auto v = number(record, "ownUDPPort")) s.setOwnUDPPort(*v);
    // A value outside its range or set, or not finite, is damage: the built-in
    // value stands in.
    if (auto v = number(record, "connectionType"))
        s.connectionType_ = choice(v, {TCP, UDP}).value_or(TCP);
    if (auto v = boolean(record, "logging")) s.logging_ = *v;
    if (auto v = boolean(record, "isSerialPort")) s.isSerialPort_ = *v;
    if (auto v = boolean(record, "isLogBookOn")) s.isLogBookOn_ = *v;
    // The upper limit itself is accepted; 0 is not. NaN fails both comparisons and so takes the
    // default.
    if (auto v = number(record, "logBookEventInterval"))
        s.logBookEventInterval_ =
            *v > 0 && *v <= MAX_LOG_BOOK_EVENT_INTERVAL ? *v : DEFAULT_LOG_BOOK_EVENT_INTERVAL;
    if (auto v = boolean(record, "isEconomicMode")) s.isEconomicMode_ = *v;
}

// Resets memory only; the stored record stays, and loadBackInstance() would bring it back.
void SettingsConfigs::resetForTests() {
    removeAllEventListeners();
    staticEventDispatcher().removeAllEventListeners();
    host_ = DEFAULT_HOST;
    port_ = DEFAULT_PORT;
    ownUDPPort_ = DEFAULT_OWN_UDP_PORT;
    logging_ = false;
    isSerialPort_ = false;
    connectionType_ = TCP;
    isLogBookOn_ = true;
    logBookEventInterval_ = DEFAULT_LOG_BOOK_EVENT_INTERVAL;
    isEconomicMode_ = false;
}

// ---------------------------------------------------------------- Statuses

Statuses& Statuses::instance() {
    static Statuses statuses;
    return statuses;
}

// Sets both flags together so that they stay opposite; change the status only through here.
void Statuses::setSocketStatus(bool v) {
    socketStatus_ = v;
    inverseSocketStatus_ = !v;
}

// The product type as well as the name: macOS calls itself "macOS ...",
// which holds no "Mac".
bool Statuses::isWindows() {
    return QSysInfo::productType() == u"windows" ||
           QSysInfo::prettyProductName().contains(u"Windows");
}
bool Statuses::isMac() {
    return QSysInfo::productType() == u"macos" || QSysInfo::prettyProductName().contains(u"Mac");
}

void Statuses::resetForTests() {
    setSocketStatus(false);
}

// ---------------------------------------------------------------- WindCorrection

WindCorrection& WindCorrection::instance() {
    static WindCorrection correction;
    return correction;
}

void WindCorrection::setWindCorrection(double v) {
    // Must precede the clamp: NaN would pass through it unchanged and be saved. A refused value
    // leaves the old correction in place.
    if (!std::isfinite(v)) {
        SystemLogger::Warn(QStringLiteral("WindCorrection: refused %1").arg(v));
        return;
    }
    windCorrection_ = std::clamp(v, MIN_CORRECTION, MAX_CORRECTION);
    save();
}

void WindCorrection::load(const std::optional<QString>& storageDirectory) {
    // Has to happen before the read below. The directory belongs to the store, not to this object,
    // so it also affects the other classes that use it.
    if (storageDirectory) UlvarLocalStore::setStorageDirectory(*storageDirectory);
    const std::optional<double> v = UlvarLocalStore::toDouble(UlvarLocalStore::getItem(STORE_KEY));
    // A missing or non-finite value gives 0; a finite one out of range moves to the nearest limit.
    // The corrected value is not written back.
    windCorrection_ = v && std::isfinite(*v) ? std::clamp(*v, MIN_CORRECTION, MAX_CORRECTION) : 0;
}

void WindCorrection::save() const {
    UlvarLocalStore::setItem(STORE_KEY, UlvarLocalStore::fromDouble(windCorrection_));
}

void WindCorrection::resetForTests() {
    windCorrection_ = 0;
}

// ---------------------------------------------------------------- SpeedToUse

SpeedToUse& SpeedToUse::instance() {
    static SpeedToUse speedToUse;
    return speedToUse;
}

SpeedToUse::SpeedToUse() {
    load();
}

// Pass SOG or STW: load() turns any other stored number into STW. The container is a bare pointer
// that is neither owned nor saved, so it is gone after a restart.
void SpeedToUse::setSelectedAndContainer(std::int32_t value, const void* container) {
    selected_ = value;
    container_ = container;
    save();
    dispatchEventWith(CHANGE);
}

void SpeedToUse::save() const {
    UlvarLocalStore::setItem(STORE_KEY, UlvarLocalStore::fromInt(selected_));
}

void SpeedToUse::load() {
    const auto stored = UlvarLocalStore::toInt(UlvarLocalStore::getItem(STORE_KEY));
    selected_ = stored && (*stored == SOG || *stored == STW) ? *stored : STW;
}

// Reloads from the store instead of setting a fixed value, so a test that expects STW needs a
// store without a saved SOG.
void SpeedToUse::resetForTests() {
    removeAllEventListeners();
    container_ = nullptr;
    load();
}

// ---------------------------------------------------------------- LLNAngle

LLNAngle& LLNAngle::instance() {
    static LLNAngle angle;
    return angle;
}

LLNAngle::LLNAngle() {
    load();
}

// A NaN angle would draw no lay lines at all; it takes the default instead.
double LLNAngle::clampUp(double v) {
    if (std::isnan(v)) return LLN_DEFAULT_ANGLE;
    // The casts give std::clamp three arguments of one type, which it needs to compile.
    return std::clamp(v, double(LLN_UP_MIN_LIMIT), double(LLN_MAX_LIMIT));
}

double LLNAngle::clampDown(double v) {
    if (std::isnan(v)) return LLN_DEFAULT_ANGLE;
    return std::clamp(v, double(LLN_DOWN_MIN_LIMIT), double(LLN_MAX_LIMIT));
}

void LLNAngle::setLlnUpAngle(double v) {
    llnUpAngle_ = clampUp(v);
    // Only manual angles are saved at once. In another mode the new angle stays in memory until a
    // later save() writes it.
    if (llnType_ == LLN_MANUAL) save();
    dispatchEventWith(UP_CHANGE);
}

void LLNAngle::setLlnDownAngle(double v) {
    llnDownAngle_ = clampDown(v);
    if (llnType_ == LLN_MANUAL) save();
    dispatchEventWith(DOWN_CHANGE);
}

void LLNAngle::setLlnType(std::int32_t t) {
    llnType_ = t;
    // Writes the angles along with the type, so switching to manual also stores an angle that was
    // set in automatic mode.
    save();
    dispatchEventWith(TYPE_CHANGE);
}

void LLNAngle::save() const {
    UlvarLocalStore::setItems({{UP_KEY, UlvarLocalStore::fromDouble(llnUpAngle_)},
                               {DOWN_KEY, UlvarLocalStore::fromDouble(llnDownAngle_)},
                               {TYPE_KEY, UlvarLocalStore::fromInt(llnType_)}});
}

// Assigns the fields directly, so loading neither saves nor notifies. A stored infinity takes the
// default here, whereas the setters clamp it to a limit.
void LLNAngle::load() {
    const auto up = UlvarLocalStore::toDouble(UlvarLocalStore::getItem(UP_KEY));
    const auto down = UlvarLocalStore::toDouble(UlvarLocalStore::getItem(DOWN_KEY));
    const auto type = UlvarLocalStore::toInt(UlvarLocalStore::getItem(TYPE_KEY));
    // Out of range is clamped, as every write does; not finite is damage.
    llnUpAngle_ = up && std::isfinite(*up) ? clampUp(*up) : LLN_DEFAULT_ANGLE;
    llnDownAngle_ = down && std::isfinite(*down) ? clampDown(*down) : LLN_DEFAULT_ANGLE;
    llnType_ = type && (*type == LLN_MANUAL || *type == LLN_AUTO) ? *type : LLN_MANUAL;
}

// Listeners go first; the angles and type then return to what the store holds, or to the defaults
// if it holds nothing usable.
void LLNAngle::resetForTests() {
    removeAllEventListeners();
    load();
}

}  // namespace ulvar
