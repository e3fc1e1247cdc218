/*
 * Turns raw readings, held in one fixed unit per kind, into the unit the user has chosen, and
 * gives the names, ranges and alarm step rules that go with that unit. Kinds with a unit choice
 * read it from UnitHandler at the call and look it up in a table, so a changed choice shows at the
 * next read and no converted value is stored. convertFromOldToNew() also reads the previous
 * choice, so the handler must already hold both. All objects share one cache of rule texts and one
 * magnetic variation, whose validity can move the direction choice. Scaling ignores the missing
 * marker, so check isValidValue() before using value().
 */
#include "core/UnitKinds.h"

#include "core/SystemConfig.h"
#include "core/UnitHandler.h"

#include <QHash>

#include <cmath>

namespace ulvar {

namespace {

// Marker for a missing reading. The validity checks compare raw() with it by !=, so it must be a
// number that equals itself; a NaN here would make every reading pass as valid.
constexpr double INVALID = Unit::INVALID_VALUE;

const QString DEGREE_SIGN = QStringLiteral("\u00B0");

// One user unit of a factor or code kind, as the kind shows and bounds it.
struct Choice {
    // The constant UnitHandler holds for this unit. For most kinds it is the factor that raw is
    // multiplied by, but for temperature it is only a code and for Beaufort only a marker.
    double choice;
    const char* abbreviation;
    const char* alarmWord;
    std::int32_t possibleMin, possibleMax;
    std::int32_t alarmMin, alarmMax;
};

// Looks `current` up among `choices`; `other` when it is none of them.
template <std::size_t N>
const Choice& choiceFor(const Choice (&choices)[N], const Choice& other, double current) {
    // Exact comparison of doubles works because the tables use the same constants as the stored
    // choice; a factor off in its last digit would fall through to `other`. The result refers to
    // an argument, so pass tables that outlive the call, never a temporary.
    for (const Choice& c : choices)
        if (c.choice == current) return c;
    return other;
}

// A rule text from configs/sys.xml, or the built-in one. Read once per run.
QHash<QString, QString>& ruleCache() {
    // Built at first use, so a call made while other static objects are still being set up finds
    // it ready.
    static QHash<QString, QString> cache;
    return cache;
}

// Returns the text by value, so a text already handed out stays intact when the cache is cleared.
// The first caller of a key decides which built-in text is cached, so callers that share a key
// must pass the same one.
QString ruleText(const QString& key, const char* builtIn) {
    auto& cache = ruleCache();
    auto it = cache.constFind(key);
    if (it != cache.cend()) return *it;
    // getString() takes no key: it relies on the isNull(key) call just before it, so nothing that
    // queries SysConfig may come between the two.
    const QString text =
        SysConfig::isNull(key) ? QString::fromUtf8(builtIn) : SysConfig::getString();
    // The built-in text is cached too, so a key added to the configuration later is not noticed
    // until the cache is cleared.
    cache.insert(key, text);
    return text;
}

// Appends the level to the stem, so "alarmThresholds.speed.kts" reads the keys ending in .high,
// .medium and .low. Each level falls back on its own, so the configuration may replace just one of
// them. A text is a list of condition:step pairs separated by semicolons.
ThresholdString rules(const char* stem, const char* high, const char* medium, const char* low) {
    const QString s = QString::fromLatin1(stem);
    return ThresholdString(ruleText(s + ".high", high), ruleText(s + ".medium", medium),
                           ruleText(s + ".low", low));
}

// Distances have no medium key: the medium level uses the high text.
ThresholdString rulesWithoutMedium(const char* stem, const char* high, const char* low) {
    const QString s = QString::fromLatin1(stem);
    // Looked up once and passed for both levels, so a configured .high text changes medium as
    // well, and a .medium key under these stems is not read.
    const QString h = ruleText(s + ".high", high);
    return ThresholdString(h, h, ruleText(s + ".low", low));
}

UnitHandler& units() {
    return UnitHandler::instance();
}

// The value and its flag are set separately: a variation of 0 may be a real one, so only `valid`
// tells whether it is known.
struct VariationState {
    double variation = 0;
    bool valid = false;
};

VariationState& variationState() {
    static VariationState s;
    return s;
}

}  // namespace

void resetUnitStepRulesForTests() {
    ruleCache().clear();
}

// ---------------------------------------------------------------- Angle

QString Angle::getUnitStringForAlarm() const {
    return QStringLiteral("degree");
}
QString Angle::getUnitShortString() const {
    return DEGREE_SIGN;
}
// The digits argument is ignored and 2 is passed on whatever the caller asks for.
QString Angle::getValueWithShortUnitInString(unsigned) const {
    return isValidValue() ? formatWithUnit(value(), 2) : INVALID_STRING;
}
// The medium rule changes its step at 90 degrees: 20 from 90 up and 15 below.
ThresholdString Angle::getThreshold() const {
    return rules("alarmThresholds.angle.degree", ">0:15", ">=90:20;<90:15", ">0:30");
}
std::int32_t Angle::getPossibleMax() const {
    return 360;
}
std::int32_t Angle::getPossibleMin() const {
    return 0;
}
std::int32_t Angle::getAlarmMax() const {
    return 180;
}
std::int32_t Angle::getAlarmMin() const {
    return 0;
}
bool Angle::isValidValue() const {
    return raw() != INVALID;
}

// An empty result means that this kind has no special bound for the key; it does not mean a bound
// of 0. Keep the keys here in step with alarmMinFor(), which must answer the same ones for a
// complete range.
std::optional<std::int32_t> Angle::alarmMaxFor(const QString& alarmKey) const {
    if (alarmKey == u"mwvt" || alarmKey == u"mwvr" || alarmKey == u"truewindc" ||
        alarmKey == u"apparentwind")
        return 180;
    return std::nullopt;
}

// These minimums differ by key: "mwvt" and "truewindc" start at 20, while "mwvr" and
// "apparentwind" start at 0.
std::optional<std::int32_t> Angle::alarmMinFor(const QString& alarmKey) const {
    if (alarmKey == u"mwvt" || alarmKey == u"truewindc") return 20;
    if (alarmKey == u"mwvr" || alarmKey == u"apparentwind") return 0;
    return std::nullopt;
}

// ---------------------------------------------------------------- Direction

double Direction::variation() {
    return variationState().variation;
}
// Changes the number only. It neither marks the variation as known nor runs checkVariation(), so
// call setIsVariationValid() as well when the validity changes.
void Direction::setVariation(double v) {
    variationState().variation = v;
}
bool Direction::isVariationValid() {
    return variationState().valid;
}

void Direction::setIsVariationValid(bool valid) {
    // Must be stored first, because checkVariation() reads the flag back to decide which way to
    // move.
    variationState().valid = valid;
    checkVariation();
}

// FORCED_MAGNETIC remembers that true was wanted while no variation was known. When one becomes
// known the choice goes from 3 to 2, and when it is lost it goes from 2 back to 3. A plain
// MAGNETIC choice matches neither branch and is left alone.
void Direction::checkVariation() {
    const double choice = units().direction();
    if (isVariationValid() && choice == FORCED_MAGNETIC)
        units().setDirection(TRUE);
    else if (!isVariationValid() && choice == TRUE)
        units().setDirection(FORCED_MAGNETIC);
}

void Direction::resetVariationForTests() {
    variationState() = VariationState{};
}

double Direction::value() const {
    // All three conditions are needed. Without a known variation the stored number means nothing,
    // and adding it to the missing marker would give a value that no longer looks missing. With
    // raw 350 and variation 15, 365 goes to toInterval().
    if (isVariationValid() && units().direction() == TRUE && raw() != INVALID)
        return toInterval(raw() + variation());
    return raw();
}

QString Direction::getUnitStringForAlarm() const {
    return QStringLiteral("degree");
}
QString Direction::getUnitShortString() const {
    return DEGREE_SIGN;
}
QString Direction::getValueWithShortUnitInString(unsigned) const {
    return isValidValue() ? formatWithUnit(value(), 2) : INVALID_STRING;
}
ThresholdString Direction::getThreshold() const {
    return rules("alarmThresholds.direction.degree", ">=0:10", ">=0:10", ">=0:30");
}
std::int32_t Direction::getPossibleMax() const {
    return 360;
}
std::int32_t Direction::getPossibleMin() const {
    return 0;
}
std::int32_t Direction::getAlarmMax() const {
    return 360;
}
std::int32_t Direction::getAlarmMin() const {
    return 0;
}
bool Direction::isValidValue() const {
    return raw() != INVALID;
}

// Both keys are bounded to 0 to 180 here, half of the general alarm range of 0 to 360.
std::optional<std::int32_t> Direction::alarmMaxFor(const QString& alarmKey) const {
    if (alarmKey == u"mwvt" || alarmKey == u"mwd_shift") return 180;
    return std::nullopt;
}

std::optional<std::int32_t> Direction::alarmMinFor(const QString& alarmKey) const {
    if (alarmKey == u"mwvt" || alarmKey == u"mwd_shift") return 0;
    return std::nullopt;
}

// ---------------------------------------------------------------- Speed

namespace {
// The upper limits all stand for about 20 knots, cut to whole numbers: 20 * 1.852 = 37.04 gives
// 37, and 20 * 0.514444 = 10.29 gives 10.
const Choice SPEED_CHOICES[] = {
    {Speed::KTS, "kts", "knots", 0, 20, 0, 20},
    {Speed::MPH, "mph", "milesperhour", 0, 23, 0, 23},
    {Speed::KMH, "km/h", "kilometerperhour", 0, 37, 0, 37},
    {Speed::MS, "m/s", "meterpersecundum", 0, 10, 0, 10},
};
// Used when the current factor has no row: the names are empty and the range is a general one. Its
// own `choice` is never compared.
const Choice SPEED_OTHER = {0, "", "", 0, 100, 0, 100};
const Choice& speedChoice() {
    return choiceFor(SPEED_CHOICES, SPEED_OTHER, units().speed());
}
}  // namespace

std::shared_ptr<Speed> Speed::getInvalidSpeed() {
    return std::make_shared<Speed>(INVALID);
}

double Speed::value() const {
    return convertNumber(raw());
}
// Factors are units per knot, so 10 knots in km/h is 10 * 1.852 = 18.52. The rounding happens
// here, and value() gets it through this method.
double Speed::convertNumber(double n) const {
    return roundHundredth(n * units().speed());
}
// Dividing by the previous factor gives knots again, and the current factor then scales them: 20
// kts becomes 23.01558 mph. The result is not rounded, unlike that of convertNumber().
double Speed::convertFromOldToNew(double n) const {
    return n / units().prevSpeed() * units().speed();
}
QString Speed::getUnitStringForAlarm() const {
    return QString::fromLatin1(speedChoice().alarmWord);
}
QString Speed::getUnitShortString() const {
    return QString::fromLatin1(speedChoice().abbreviation);
}
// Choices other than mph, km/h and m/s end at the knots rules, so an unlisted factor still gets a
// usable text.
ThresholdString Speed::getThreshold() const {
    const double c = units().speed();
    if (c == MPH)
        return rules("alarmThresholds.speed.mph", "<=10:0.5 ; >10:1", ">=0:0.5", "<=5:1    ; >5:2");
    if (c == KMH)
        return rules("alarmThresholds.speed.kmh", "<=20:1 ; >20:2", ">=0:0.5", "<=10:2 ; >10:5");
    if (c == MS) return rules("alarmThresholds.speed.ms", ">=5:0.5", ">=0:0.5", ">=5:1");
    return rules("alarmThresholds.speed.kts", "<=10:0.5 ; >10:1", ">=0:0.5", "<=5:1    ; >5:2");
}
std::int32_t Speed::getPossibleMax() const {
    return speedChoice().possibleMax;
}
std::int32_t Speed::getPossibleMin() const {
    return speedChoice().possibleMin;
}
std::int32_t Speed::getAlarmMax() const {
    return speedChoice().alarmMax;
}
std::int32_t Speed::getAlarmMin() const {
    return speedChoice().alarmMin;
}
// Tests raw(), not value(): value() scales and rounds the marker like any number, so the converted
// result cannot be compared with it.
bool Speed::isValidValue() const {
    return raw() != INVALID;
}
QString Speed::getValueWithShortUnitInString(unsigned digits) const {
    return isValidValue() ? formatWithUnit(value(), digits) : INVALID_STRING;
}

// ---------------------------------------------------------------- WindSpeed

namespace {
const Choice WIND_CHOICES[] = {
    {WindSpeed::KTS, "kts", "knots", 0, 50, 0, 50},
    {WindSpeed::MPH, "mph", "milesperhour", 0, 50, 0, 50},
    {WindSpeed::KMH, "km/h", "kilometerperhour", 0, 100, 0, 100},
    {WindSpeed::MS, "m/s", "meterpersecundum", 0, 25, 0, 25},
    {WindSpeed::BF, "bf", "beaufort", 0, 12, 0, 12},
};
const Choice WIND_OTHER = {0, "", "", 0, 100, 0, 100};
const Choice& windChoice() {
    return choiceFor(WIND_CHOICES, WIND_OTHER, units().windSpeed());
}

// Upper bound (inclusive, knots) of Beaufort bands 1 to 11; band 0 is below 1.
constexpr double BEAUFORT_UPPER[] = {3, 6, 10.3, 15.1, 21, 27, 33, 40, 47, 55, 63};
// Indexed by band, 0 to 12. Each entry must lie inside its own band in BEAUFORT_UPPER, so that a
// band turned into knots and back stays the same: band 4 gives 11, which is above 10.3 and at most
// 15.1.
constexpr double BEAUFORT_LOWER_KNOTS[] = {0, 1, 4, 7, 11, 17, 22, 28, 34, 41, 48, 56, 64};
}  // namespace

// Divides because the constants are units per knot: 10 m/s / 0.514444 is about 19.44 knots.
double WindSpeed::knotsFromMeterPerSec(double x) {
    return x / MS;
}
double WindSpeed::knotsFromMile(double x) {
    return x / MPH;
}
double WindSpeed::knotsFromKm(double x) {
    return x / KMH;
}

double WindSpeed::beaufortBand(double knots) {
    // Comparisons with NaN are false, so without this line a NaN would pass through the whole loop
    // and come out as band 12.
    if (std::isnan(knots)) return knots;
    // Negative speeds end here too and count as band 0.
    if (knots < 1) return 0;
    int band = 1;
    // The first bound not exceeded decides. For 12 knots the bounds 3, 6 and 10.3 fail and 15.1
    // holds, so the band is 4; exactly 10.3 is still band 3.
    for (double upper : BEAUFORT_UPPER) {
        if (knots <= upper) return band;
        ++band;
    }
    return 12;
}

double WindSpeed::beaufortLowerKnots(double band) {
    // Only whole bands match: 4 gives 11 knots, while 4.5 or 13 matches nothing and gives 0.
    for (int b = 0; b <= 12; ++b)
        if (band == b) return BEAUFORT_LOWER_KNOTS[b];
    return 0;
}

std::shared_ptr<WindSpeed> WindSpeed::getInvalidSpeed() {
    return std::make_shared<WindSpeed>(INVALID);
}

// With Beaufort chosen the answer is the bottom of the band, so precision is lost: 15 knots is
// shown as band 4 and comes back as 11.
double WindSpeed::toKnots(double n) {
    const double c = UnitHandler::instance().windSpeed();
    return c == BF ? beaufortLowerKnots(n) : n / c;
}

double WindSpeed::value() const {
    return convertNumber(raw());
}

double WindSpeed::convertNumber(double n) const {
    const double c = units().windSpeed();
    // BF is -1 and not a factor, so it has to be caught before the multiplication, which would
    // only flip the sign. On this scale a missing raw value also comes out as an ordinary band, so
    // validity must be checked on raw().
    return c == BF ? beaufortBand(n) : n * c;
}

double WindSpeed::convertFromOldToNew(double n) const {
    const double prev = units().prevWindSpeed();
    const double cur = units().windSpeed();
    // Must come before the division, as the previous choice is a marker here. convertNumber() then
    // applies the current choice, Beaufort included: band 4 to km/h is 11 * 1.852 = 20.372.
    if (prev == BF) return convertNumber(beaufortLowerKnots(n));
    // Here the previous choice is a real factor: 10 m/s is about 19.44 knots, which is band 5.
    if (cur == BF) return beaufortBand(n / prev);
    return n / prev * cur;
}

QString WindSpeed::getUnitStringForAlarm() const {
    return QString::fromLatin1(windChoice().alarmWord);
}
QString WindSpeed::getUnitShortString() const {
    return QString::fromLatin1(windChoice().abbreviation);
}
ThresholdString WindSpeed::getThreshold() const {
    const double c = units().windSpeed();
    if (c == MPH)
        return rules("alarmThresholds.windSpeed.mph", "<=10:2;<=30:5 ;>30:10", ">=0:0.5",
                     "<=10:5;<=30:10;>30:10");
    if (c == KMH)
        return rules("alarmThresholds.windSpeed.kmh", "<=20:5 ;<=50:10;>50:20", ">=0:0.5",
                     "<=20:10;<=50:20;>50:20");
    if (c == MS)
        return rules("alarmThresholds.windSpeed.ms", "<=5:1;<=15:2;>15:5", "<10:2;<30:5;>=30:10",
                     "<=5:3;<=15:5;>15:5");
    // Bands are whole numbers, so the steps are 1 at every level.
    if (c == BF) return rules("alarmThresholds.windSpeed.bf", ">=1:1", ">=0:1", ">=1:1");
    return rules("alarmThresholds.windSpeed.kts", "<=10:2;<=30:5 ;>30:10", ">=0:0.5",
                 "<=10:5;<=30:10;>30:10");
}
std::int32_t WindSpeed::getPossibleMax() const {
    return windChoice().possibleMax;
}
std::int32_t WindSpeed::getPossibleMin() const {
    return windChoice().possibleMin;
}
std::int32_t WindSpeed::getAlarmMax() const {
    return windChoice().alarmMax;
}
std::int32_t WindSpeed::getAlarmMin() const {
    return windChoice().alarmMin;
}
bool WindSpeed::isValidValue() const {
    return raw() != INVALID;
}
QString WindSpeed::getValueWithShortUnitInString(unsigned digits) const {
    return isValidValue() ? formatWithUnit(value(), digits) : INVALID_STRING;
}

// ---------------------------------------------------------------- Distance

namespace {
// distanceColumn() returns the position of a row in this table, so the order must stay that of the
// columns in KeyRange.
const Choice DISTANCE_CHOICES[] = {
    {Distance::NM, "nm", "nauticalmile", 0, 10000000, 0, 20},
    {Distance::MILE, "mi", "mile", 0, 10000000, 0, 20},
    {Distance::KM, "km", "kilometer", 0, 10000000, 0, 30},
    {Distance::METER, "m", "meter", 0, 10000000, 0, 30000},
};
const Choice DISTANCE_OTHER = {0, "", "", 0, 100000, 0, 100000};
const Choice& distanceChoice() {
    return choiceFor(DISTANCE_CHOICES, DISTANCE_OTHER, units().distance());
}

// Alarm bounds that one alarm key sets in place of the general ones, with one column per distance
// unit.
struct KeyRange {
    const char* key;
    std::int32_t min[5];  // NM, MILE, KM, METER, other
    std::int32_t max[5];
};
const KeyRange DISTANCE_KEY_RANGES[] = {
    {"rmc", {0, 0, 0, 0, 100000}, {1, 1, 1, 1000, 100000}},
    {"bwc", {0, 0, 0, 0, 100000}, {2, 2, 4, 4000, 100000}},
    {"ais", {0, 0, 0, 0, 0}, {5, 5, 10, 10000, 4000}},
};

int distanceColumn() {
    const double c = units().distance();
    // The 4 is the number of rows in DISTANCE_CHOICES and also the index of the last column,
    // "other". A new unit needs a new row, a new column in both KeyRange arrays and a higher
    // number here.
    for (int i = 0; i < 4; ++i)
        if (DISTANCE_CHOICES[i].choice == c) return i;
    return 4;
}

// Returns a pointer into the static table, which the caller does not own, or null when the key has
// no range of its own.
const KeyRange* distanceKeyRange(const QString& alarmKey) {
    for (const KeyRange& r : DISTANCE_KEY_RANGES)
        if (alarmKey == QLatin1StringView(r.key)) return &r;
    return nullptr;
}
}  // namespace

std::shared_ptr<Distance> Distance::getInvalidDistance() {
    return std::make_shared<Distance>(INVALID);
}
// Undoes the scaling of convertNumber() but not its rounding: 18.52 km gives 10 nautical miles.
double Distance::getNumberInNm(double n) {
    return n / UnitHandler::instance().distance();
}
// Takes the choice as an argument instead of reading it, so that SmallDistance can name the
// long-range unit through the same table.
QString Distance::shortStringFor(double choice) {
    return QString::fromLatin1(choiceFor(DISTANCE_CHOICES, DISTANCE_OTHER, choice).abbreviation);
}

double Distance::value() const {
    return convertNumber(raw());
}
double Distance::convertNumber(double n) const {
    return roundHundredth(n * units().distance());
}
// Goes through nautical miles: 1852 m / 1852 * 1.852 gives 1.852 km. The result is not rounded.
double Distance::convertFromOldToNew(double n) const {
    return n / units().prevDistance() * units().distance();
}
QString Distance::getUnitStringForAlarm() const {
    return QString::fromLatin1(distanceChoice().alarmWord);
}
QString Distance::getUnitShortString() const {
    return QString::fromLatin1(distanceChoice().abbreviation);
}
ThresholdString Distance::getThreshold() const {
    const double c = units().distance();
    if (c == NM) return rulesWithoutMedium("alarmThresholds.distance.nm", ">=5:1", ">=5:1");
    if (c == MILE) return rulesWithoutMedium("alarmThresholds.distance.mile", ">=5:1", ">=5:1");
    if (c == KM) return rulesWithoutMedium("alarmThresholds.distance.km", ">=5:1", ">=5:1");
    if (c == METER) return rulesWithoutMedium("alarmThresholds.distance.m", ">=5:1", ">=5:1");
    // An unlisted unit gets an empty ThresholdString here, whereas the speed kinds fall back to
    // their knots rules.
    return {};
}
std::int32_t Distance::getPossibleMax() const {
    return distanceChoice().possibleMax;
}
std::int32_t Distance::getPossibleMin() const {
    return distanceChoice().possibleMin;
}
std::int32_t Distance::getAlarmMax() const {
    return distanceChoice().alarmMax;
}
std::int32_t Distance::getAlarmMin() const {
    return distanceChoice().alarmMin;
}
bool Distance::isValidValue() const {
    return raw() != INVALID;
}
QString Distance::getValueWithShortUnitInString(unsigned digits) const {
    return isValidValue() ? formatWithUnit(value(), digits) : INVALID_STRING;
}
std::optional<std::int32_t> Distance::alarmMaxFor(const QString& alarmKey) const {
    const KeyRange* r = distanceKeyRange(alarmKey);
    if (!r) return std::nullopt;
    // The unit picks the column: for "ais" with metres chosen the index is 3 and the maximum
    // 10000, with nautical miles it is 0 and the maximum 5.
    return r->max[distanceColumn()];
}
std::optional<std::int32_t> Distance::alarmMinFor(const QString& alarmKey) const {
    const KeyRange* r = distanceKeyRange(alarmKey);
    if (!r) return std::nullopt;
    return r->min[distanceColumn()];
}

// ---------------------------------------------------------------- SmallDistance

namespace {
const Choice SMALL_CHOICES[] = {
    {SmallDistance::METER, "m", "meter", 0, 1000, 0, 1000},
    {SmallDistance::FEET, "f", "feet", 0, 3000, 0, 3200},
};
const Choice SMALL_OTHER = {0, "", "", 0, 1000, 0, 1000};
const Choice& smallChoice() {
    return choiceFor(SMALL_CHOICES, SMALL_OTHER, units().smallDistance());
}
}  // namespace

double SmallDistance::getDynamicValue() const {
    return raw() >= 1 ? raw() * units().distance() : value();
}
QString SmallDistance::getDynamicShortString() const {
    // Must use the same test as getDynamicValue(), otherwise a number would be shown with the unit
    // of the other range.
    return raw() >= 1 ? Distance::shortStringFor(units().distance()) : getUnitShortString();
}
double SmallDistance::value() const {
    return convertNumber(raw());
}
double SmallDistance::convertNumber(double n) const {
    return n * units().smallDistance();
}
// Uses the small-distance choices on both sides; the long-range switch plays no part here.
double SmallDistance::convertFromOldToNew(double n) const {
    return n / units().prevSmallDistance() * units().smallDistance();
}
QString SmallDistance::getUnitStringForAlarm() const {
    return QString::fromLatin1(smallChoice().alarmWord);
}
QString SmallDistance::getUnitShortString() const {
    return QString::fromLatin1(smallChoice().abbreviation);
}
QString SmallDistance::getValueWithShortUnitInString(unsigned) const {
    return isValidValue() ? formatWithUnit(value(), 2) : INVALID_STRING;
}
ThresholdString SmallDistance::getThreshold() const {
    const double c = units().smallDistance();
    // Distance reads this same key for metres, so one configured text serves both kinds. Keep the
    // built-in texts equal, since whichever kind asks first fills the cache.
    if (c == METER) return rulesWithoutMedium("alarmThresholds.distance.m", ">=5:1", ">=5:1");
    if (c == FEET) return rulesWithoutMedium("alarmThresholds.distance.feet", ">=5:1", ">=5:1");
    return {};
}
std::int32_t SmallDistance::getPossibleMax() const {
    return smallChoice().possibleMax;
}
std::int32_t SmallDistance::getPossibleMin() const {
    return smallChoice().possibleMin;
}
std::int32_t SmallDistance::getAlarmMax() const {
    return smallChoice().alarmMax;
}
std::int32_t SmallDistance::getAlarmMin() const {
    return smallChoice().alarmMin;
}
bool SmallDistance::isValidValue() const {
    return raw() != INVALID;
}

// ---------------------------------------------------------------- AnchorDistance

namespace {
// Both rows describe the same reach: 200 m is about 656 feet.
const Choice ANCHOR_CHOICES[] = {
    {AnchorDistance::METER, "m", "meter", 0, 200, 0, 200},
    {AnchorDistance::FEET, "f", "feet", 0, 656, 0, 656},
};
const Choice ANCHOR_OTHER = {0, "", "", 0, 100000, 0, 200};
const Choice& anchorChoice() {
    return choiceFor(ANCHOR_CHOICES, ANCHOR_OTHER, units().anchorDistance());
}
}  // namespace

double AnchorDistance::value() const {
    return convertNumber(raw());
}
// Raw is in nautical miles, so 0.01 in metres is 0.01 * 1852 = 18.52.
double AnchorDistance::convertNumber(double n) const {
    return n * units().anchorDistance();
}
double AnchorDistance::convertFromOldToNew(double n) const {
    return n / units().prevAnchorDistance() * units().anchorDistance();
}
QString AnchorDistance::getUnitStringForAlarm() const {
    return QString::fromLatin1(anchorChoice().alarmWord);
}
QString AnchorDistance::getUnitShortString() const {
    return QString::fromLatin1(anchorChoice().abbreviation);
}
// Only feet has its own branch; any other choice gets the metre rules.
ThresholdString AnchorDistance::getThreshold() const {
    if (units().anchorDistance() == FEET)
        return rules("alarmThresholds.anchorDistance.feet", ">=0:10", ">=0:10", ">=0:10");
    return rules("alarmThresholds.anchorDistance.meter", ">=0:5", ">=0:5", ">=0:5");
}
std::int32_t AnchorDistance::getPossibleMax() const {
    return anchorChoice().possibleMax;
}
std::int32_t AnchorDistance::getPossibleMin() const {
    return anchorChoice().possibleMin;
}
std::int32_t AnchorDistance::getAlarmMax() const {
    return anchorChoice().alarmMax;
}
std::int32_t AnchorDistance::getAlarmMin() const {
    return anchorChoice().alarmMin;
}

// ---------------------------------------------------------------- Depth

namespace {
// The alarm limits follow one depth, 100 m, which is about 328 feet or 54.7 fathoms, rounded to
// 55. The possible range is 1000 in each unit and is not converted.
const Choice DEPTH_CHOICES[] = {
    {Depth::METER, "m", "meter", 0, 1000, 0, 100},
    {Depth::FEET, "f", "feet", 0, 1000, 0, 328},
    {Depth::FATHOM, "fa", "fathom", 0, 1000, 0, 55},
};
const Choice DEPTH_OTHER = {0, "", "", 0, 1000, 0, 1000};
const Choice& depthChoice() {
    return choiceFor(DEPTH_CHOICES, DEPTH_OTHER, units().depth());
}
}  // namespace

// Gives metres, the raw unit of this kind, whatever unit is chosen: 32.808399 feet is 10.
double Depth::convertFromFeet(double x) {
    return x / FEET;
}
std::shared_ptr<Depth> Depth::getInvalidDepth() {
    return std::make_shared<Depth>(INVALID);
}

double Depth::value() const {
    return convertNumber(raw());
}
double Depth::convertNumber(double n) const {
    return n * units().depth();
}
// Goes through metres: 60 feet is about 18.288 m, which is about 10 fathoms.
double Depth::convertFromOldToNew(double n) const {
    return n / units().prevDepth() * units().depth();
}
QString Depth::getUnitStringForAlarm() const {
    return QString::fromLatin1(depthChoice().alarmWord);
}
QString Depth::getUnitShortString() const {
    return QString::fromLatin1(depthChoice().abbreviation);
}
// High and low steps grow with depth, so shallow limits can be set finely: in metres the high rule
// steps by 0.2 up to 2 and by 10 above 40.
ThresholdString Depth::getThreshold() const {
    const double c = units().depth();
    if (c == FEET)
        return rules("alarmThresholds.depth.feet", "<=6:0.5;<=30:1;<=60:3;<=120:15;>120:30",
                     "<20:1;<40:5;>=40:10", "<=15:3;<=30:5;<=60:15;<=120:30;>120:60");
    if (c == FATHOM)
        return rules("alarmThresholds.depth.fathom", "<=1:0.1;<=5:0.2;<=10:0.5;<=20:2;>20:5",
                     "<20:1;<40:5;>=40:10", "<=3:0.5;<=5:1;<=10:2;<=20:5;>20:10");
    return rules("alarmThresholds.depth.meter", "<=2:0.2 ; <=10:0.5 ; <=20:1 ; <=40:5  ; >40:10",
                 "<20:3;<40:6;>=40:10", "<=5:1   ; <=10:2   ; <=20:5 ; <=40:10 ; >40:20");
}
std::int32_t Depth::getPossibleMax() const {
    return depthChoice().possibleMax;
}
std::int32_t Depth::getPossibleMin() const {
    return depthChoice().possibleMin;
}
std::int32_t Depth::getAlarmMax() const {
    return depthChoice().alarmMax;
}
std::int32_t Depth::getAlarmMin() const {
    return depthChoice().alarmMin;
}
bool Depth::isValidValue() const {
    return raw() != INVALID;
}
QString Depth::getValueWithShortUnitInString(unsigned digits) const {
    return isValidValue() ? formatWithUnit(value(), digits) : INVALID_STRING;
}

// ---------------------------------------------------------------- Temperature

namespace {
// The limits are signed, since Celsius and Fahrenheit go below zero; Kelvin starts at 0.
const Choice TEMPERATURE_CHOICES[] = {
    {Temperature::CELSIUS, "C", "celsius", -273, 1000, -20, 50},
    {Temperature::FAHRENHEIT, "F", "fahrenheit", -459, 10000, -60, 125},
    {Temperature::KELVIN, "K", "kelvin", 0, 1000, 0, 325},
};
const Choice TEMPERATURE_OTHER = {0, "", "", 0, 10000, 0, 10000};
const Choice& temperatureChoice() {
    return choiceFor(TEMPERATURE_CHOICES, TEMPERATURE_OTHER, units().temperature());
}

// The choice is a code that selects a formula, because these scales differ in their zero point and
// one factor cannot convert them. 20 degrees Celsius gives 68 Fahrenheit or 293.15 Kelvin; an
// unlisted code gives the number back unchanged.
double fromCelsius(double code, double n) {
    if (code == Temperature::FAHRENHEIT) return n * 1.8 + 32;
    if (code == Temperature::KELVIN) return n + 273.15;
    return n;
}
}  // namespace

std::shared_ptr<Temperature> Temperature::getInvalidTemp() {
    return std::make_shared<Temperature>(INVALID);
}

double Temperature::value() const {
    return convertNumber(raw());
}
double Temperature::convertNumber(double n) const {
    return fromCelsius(units().temperature(), n);
}
// Brings the number back to Celsius by the previous code and then applies the current one. 68
// Fahrenheit becomes (68 - 32) * 0.5555555555555556 = 20, which is 293.15 in Kelvin. When the
// previous code is unknown, the number comes back unchanged.
double Temperature::convertFromOldToNew(double n) const {
    const double prev = units().prevTemperature();
    double celsius;
    if (prev == CELSIUS)
        celsius = n;
    else if (prev == FAHRENHEIT)
        celsius = (n - 32) * 0.5555555555555556;
    else if (prev == KELVIN)
        celsius = n - 273.15;
    else
        return n;
    return convertNumber(celsius);
}
QString Temperature::getUnitStringForAlarm() const {
    return QString::fromLatin1(temperatureChoice().alarmWord);
}
QString Temperature::getUnitShortString() const {
    return QString::fromLatin1(temperatureChoice().abbreviation);
}
QString Temperature::getValueWithShortUnitInString(unsigned) const {
    return isValidValue() ? formatWithUnit(value(), 2) : INVALID_STRING;
}
ThresholdString Temperature::getThreshold() const {
    const double c = units().temperature();
    if (c == FAHRENHEIT)
        return rules("alarmThresholds.temperature.fahrenheit", ">=0:1", ">=0:0.5", ">=0:1");
    if (c == KELVIN)
        return rules("alarmThresholds.temperature.kelvin", ">=0:1", ">=0:0.5", ">=0:1");
    // Celsius steps by 0.5 at each level, finer than the 1 used for high and low in the other two
    // units.
    return rules("alarmThresholds.temperature.celsius", ">=0:0.5", ">=0:0.5", ">=0:0.5");
}
std::int32_t Temperature::getPossibleMax() const {
    return temperatureChoice().possibleMax;
}
std::int32_t Temperature::getPossibleMin() const {
    return temperatureChoice().possibleMin;
}
std::int32_t Temperature::getAlarmMax() const {
    return temperatureChoice().alarmMax;
}
std::int32_t Temperature::getAlarmMin() const {
    return temperatureChoice().alarmMin;
}
bool Temperature::isValidValue() const {
    return raw() != INVALID;
}

// Only "mtw" has its own bounds. For the three known units they lie inside the alarm range of the
// table: in Celsius -5 to 45 instead of -20 to 50.
std::optional<std::int32_t> Temperature::alarmMaxFor(const QString& alarmKey) const {
    if (alarmKey != u"mtw") return std::nullopt;
    const double c = units().temperature();
    if (c == CELSIUS) return 45;
    if (c == FAHRENHEIT) return 100;
    if (c == KELVIN) return 308;
    return 10000;
}

std::optional<std::int32_t> Temperature::alarmMinFor(const QString& alarmKey) const {
    if (alarmKey != u"mtw") return std::nullopt;
    const double c = units().temperature();
    if (c == CELSIUS) return -5;
    if (c == FAHRENHEIT) return 20;
    if (c == KELVIN) return 268;
    return 10000;
}

// ---------------------------------------------------------------- Humidity

QString Humidity::getUnitShortString() const {
    return QStringLiteral("%");
}
// Humidity has no unit choice and overrides neither value() nor the ranges and step rules, so
// those come from Unit.
QString Humidity::getValueWithShortUnitInString(unsigned) const {
    return isValidValue() ? formatWithUnit(value(), 2) : INVALID_STRING;
}
bool Humidity::isValidValue() const {
    return raw() != INVALID;
}

// ---------------------------------------------------------------- Percent

double Percent::value() const {
    return convertNumber(raw());
}
// Rounds to a whole number and does not scale; value() passes raw through here.
double Percent::convertNumber(double n) const {
    return roundHalfUp(n);
}
QString Percent::getUnitStringForAlarm() const {
    return QStringLiteral("percent");
}
QString Percent::getUnitShortString() const {
    return QStringLiteral("%");
}
QString Percent::getValueWithShortUnitInString(unsigned) const {
    return isValidValue() ? formatWithUnit(value(), 2) : INVALID_STRING;
}
std::int32_t Percent::getPossibleMax() const {
    return 200;
}
std::int32_t Percent::getPossibleMin() const {
    return 0;
}
std::int32_t Percent::getAlarmMax() const {
    return 200;
}
std::int32_t Percent::getAlarmMin() const {
    return 0;
}
bool Percent::isValidValue() const {
    // This kind marks a missing reading with -1 and not with the marker the other kinds use, so
    // store INVALID_PERCENT when there is no reading.
    return raw() != INVALID_PERCENT;
}

// ---------------------------------------------------------------- Pressure

QString Pressure::getUnitShortString() const {
    return QStringLiteral("hpa");
}
QString Pressure::getValueWithShortUnitInString(unsigned) const {
    // Passes 5 digits where the other fixed formats pass 2, and ignores the caller's number as
    // they do.
    return isValidValue() ? formatWithUnit(value(), 5) : INVALID_STRING;
}
bool Pressure::isValidValue() const {
    return raw() != INVALID;
}

}  // namespace ulvar
