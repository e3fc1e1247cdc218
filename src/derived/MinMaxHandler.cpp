/*
 * Keeps running extremes for a fixed list of record fields and mirrors them into the instruments
 * that show them. The table built at construction maps a record key to its fields; each hub
 * notification reads those fields from the live record, widens the tracker's own entry and then
 * the copies found through each instrument's map. Instruments are held as plain pointers, so they
 * must be removed before they are destroyed. A unit change clears the matching extremes first and
 * is then passed on as an event.
 */
#include "derived/MinMaxHandler.h"

#include "core/RecordRegistry.h"
#include "core/UnitHandler.h"
#include "hub/LiveData.h"

#include <algorithm>
#include <array>

namespace ulvar {

namespace {

// Calls an instrument back; a failure in it must not stop the others.
void tell(IMinMaxOwner* instrument) {
    // The exception is dropped without a log entry.
    try {
        instrument->minMaxChanged();
    } catch (...) {
    }
}

// The reading of a tracked field in the user's unit, or nothing when the
// field holds no reading.
std::optional<double> readingOf(const BaseSailData& record, const MinMaxHandler::Entry& entry) {
    // A record of another class under the key has none of the field.
    if (!entry.descriptor || &record.fieldTable() != entry.table) return std::nullopt;
    // The table comparison above ensures that the descriptor is applied only to the record class
    // it was looked up in.
    const FieldValue v = entry.descriptor->get(record);
    if (!holdsReading(v)) return std::nullopt;
    if (const auto unit = unitOf(v)) return unit->value();
    if (const auto* d = std::get_if<double>(&v)) return *d;
    // Whole numbers widen to double without loss; a field of any other type gives no reading.
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    return std::nullopt;
}

}  // namespace

// Each entry must be a record key, one dot and a field name, because buildTable uses both parts
// unchecked. The position in this list is also the index in entries_.
const QStringList& MinMaxHandler::predefKeys() {
    static const QStringList keys = {
        QStringLiteral("waterdepth.waterDepth"),
        QStringLiteral("waterdepth.waterDepthWithOffset"),
        QStringLiteral("truewindc.windDirection"),
        QStringLiteral("apparentwind.windDirection"),
        QStringLiteral("truewindc.windSpeed"),
        QStringLiteral("apparentwind.windSpeed"),
        QStringLiteral("mda.windSpeed"),
        QStringLiteral("mda.barometricPressure"),
        QStringLiteral("mda.airTemp"),
        QStringLiteral("mtw.temperature"),
        QStringLiteral("mwd.windDirection"),
        QStringLiteral("mwd.windSpeed"),
        QStringLiteral("rsa.rudderSensorStarboard"),
        QStringLiteral("vhw.waterSpeed"),
        QStringLiteral("vmg.waypoint"),
        QStringLiteral("vmg.wind"),
        QStringLiteral("vmgwind.wind"),
        QStringLiteral("vmgwaypoint.waypoint"),
        QStringLiteral("vwr.windSpeed"),
        QStringLiteral("vwt.windSpeed"),
        QStringLiteral("setanddrift.angleset"),
        QStringLiteral("setanddrift.drift"),
        QStringLiteral("positionandspeed.sog"),
        QStringLiteral("performance.polarSpeed"),
    };
    return keys;
}

MinMaxHandler::MinMaxHandler(const LiveData& live, UnitHandler& units)
    : live_(live), units_(units) {
    buildTable();
    // The callback captures this, so it is registered with this as its owner and the destructor
    // can remove it; otherwise a later unit change would call into a destroyed tracker.
    units_.addEventListener(
        UnitChangedEvent::CHANGE,
        [this](Event& e) {
            if (const auto* changed = dynamic_cast<const UnitChangedEvent*>(&e)) {
                unitChanged(changed->typeKlass);
            }
        },
        this);
}

MinMaxHandler::~MinMaxHandler() {
    units_.removeEventListenersOf(this);
}

// Starts from empty lists, so it can run again. For example, the two truewindc fields are third
// and fifth in the key list, so that record's list becomes 2 and 4.
void MinMaxHandler::buildTable() {
    entries_.clear();
    for (auto& list : byRecord_) list.clear();
    for (const QString& minMaxKey : predefKeys()) {
        const QStringList parts = minMaxKey.split(QLatin1Char('.'));
        const RecordKey recordKey = *recordKeyOf(parts.at(0));
        const QString& field = parts.at(1);
        // The kind is that of the field in a record as the aggregate holds it.
        const auto record = RecordRegistry::create(parts.at(0));
        Entry entry{minMaxKey, field, MinMax(), {}, nullptr, nullptr};
        if (record) {
            // Without a record the entry stays in the table with no kind and no descriptor, and
            // readingOf then yields nothing for it.
            entry.minMax.setUnitClass(record->fieldUnitKind(field));
            entry.table = &record->fieldTable();
            entry.descriptor = record->fieldDescriptor(field);
        }
        byRecord_[indexOf(recordKey)].push_back(entries_.size());
        entries_.push_back(std::move(entry));
    }
}

// The returned pointer leads into entries_ and is valid until the table is rebuilt. A key without
// exactly one dot, such as "mda", finds nothing.
MinMaxHandler::Entry* MinMaxHandler::findEntry(const QString& minMaxKey) {
    const QStringList parts = minMaxKey.split(QLatin1Char('.'));
    if (parts.size() != 2) return nullptr;
    const auto key = recordKeyOf(parts.at(0));
    if (!key) return nullptr;
    for (std::size_t i : byRecord_[indexOf(*key)]) {
        if (entries_[i].field == parts.at(1)) return &entries_[i];
    }
    return nullptr;
}

const MinMaxHandler::Entry* MinMaxHandler::entry(const QString& minMaxKey) const {
    // The cast only lets the const method share the lookup, which changes nothing.
    return const_cast<MinMaxHandler*>(this)->findEntry(minMaxKey);
}

void MinMaxHandler::addListener(IMinMaxOwner* instrument) {
    if (!instrument) return;
    MinMaxVars* vars = instrument->minMaxVars();
    if (!vars) return;
    for (auto& [key, copy] : *vars) {
        Entry* entry = findEntry(key);
        if (!entry || !copy) continue;
        // A page that comes back starts from the whole run's values, not
        // from what its instruments saw before.
        copy->min = entry->minMax.min;
        copy->max = entry->minMax.max;
        copy->setUnitClass(entry->minMax.unitClass());
        // Registering twice seeds the copies again but adds the instrument once, so it is not
        // called twice per reading.
        if (std::find(entry->instruments.begin(), entry->instruments.end(), instrument) ==
            entry->instruments.end()) {
            entry->instruments.push_back(instrument);
        }
    }
}

void MinMaxHandler::removeListener(IMinMaxOwner* instrument) {
    if (!instrument) return;
    MinMaxVars* vars = instrument->minMaxVars();
    if (!vars) return;
    // Entries are found through the instrument's current map, so it must still hold the keys it
    // was registered with.
    for (const auto& [key, copy] : *vars) {
        (void)copy;
        Entry* entry = findEntry(key);
        if (!entry) continue;
        auto& list = entry->instruments;
        list.erase(std::remove(list.begin(), list.end(), instrument), list.end());
    }
}

void MinMaxHandler::sailDataChanged(std::optional<RecordKey> key) {
    // Keys without tracked fields leave here before the live record is fetched.
    if (!key || byRecord_[indexOf(*key)].empty()) return;
    updateMinMax(*key, &live_.record(*key));
}

void MinMaxHandler::updateMinMax(RecordKey key, const BaseSailData* record) {
    const std::vector<std::size_t>& fields = byRecord_[indexOf(key)];
    if (fields.empty() || !record) return;
    // A record that never arrived holds initial values, not readings.
    if (record->lastTimestamp() < 0) return;
    for (std::size_t i : fields) {
        Entry& entry = entries_[i];
        const std::optional<double> value = readingOf(*record, entry);
        if (!value) continue;
        // The first reading sets both ends: 5, then 7, then 3 leaves min 3 and max 7.
        entry.minMax.setMinMaxLimit(*value);
        if (entry.instruments.empty()) continue;
        // A copy: an instrument may leave its page from inside its callback.
        // On the stack for the page sizes there are (this runs for every
        // record stored), on the heap beyond.
        constexpr std::size_t ON_STACK = 64;
        std::array<IMinMaxOwner*, ON_STACK> few;
        std::vector<IMinMaxOwner*> many;
        const std::size_t n = entry.instruments.size();
        IMinMaxOwner* const* instruments = few.data();
        // Only the first n slots are filled and read; the rest of the array stays uninitialised.
        // With 65 instruments the vector is used instead.
        if (n <= ON_STACK) {
            std::copy(entry.instruments.begin(), entry.instruments.end(), few.begin());
        } else {
            many = entry.instruments;
            instruments = many.data();
        }
        for (std::size_t k = 0; k < n; ++k) {
            IMinMaxOwner* instrument = instruments[k];
            try {
                // The map is asked for again on each reading, so an instrument that has since
                // dropped the key or the whole map is skipped. One that fails does not keep the
                // reading from the others.
                MinMaxVars* vars = instrument->minMaxVars();
                if (!vars) continue;
                const auto copy = vars->find(entry.minMaxKey);
                if (copy == vars->end() || !copy->second) continue;
                if (copy->second->setMinMaxLimit(*value)) instrument->minMaxChanged();
            } catch (...) {
            }
        }
    }
}

void MinMaxHandler::unitChanged(UnitKind kind) {
    for (Entry& entry : entries_) {
        // Does nothing for an entry of another kind, yet the instruments of every entry are still
        // told below. One registered for three fields is therefore called at least three times per
        // change.
        entry.minMax.reset(kind);
        // Copied because a callback may remove an instrument from the list being walked.
        const std::vector<IMinMaxOwner*> instruments = entry.instruments;
        for (IMinMaxOwner* instrument : instruments) {
            try {
                if (MinMaxVars* vars = instrument->minMaxVars()) {
                    const auto copy = vars->find(entry.minMaxKey);
                    if (copy != vars->end() && copy->second) copy->second->reset(kind);
                }
            } catch (...) {
            }
            tell(instrument);
        }
    }
    // Sent last, so that listeners of the tracker find the old unit's extremes already cleared.
    UnitChangedEvent again(kind);
    dispatchEvent(again);
}

void MinMaxHandler::clear() {
    // Drops the tracker's extremes along with the registrations, so instruments must be added
    // again to receive readings. Entry pointers obtained earlier are no longer valid.
    buildTable();
}

void MinMaxHandler::datasourceChanged() {
    for (Entry& entry : entries_) {
        // An empty kind matches only entries without one, so extremes that have a unit survive a
        // change of source.
        if (!entry.minMax.unitClass()) entry.minMax.reset(std::nullopt);
    }
}

}  // namespace ulvar
