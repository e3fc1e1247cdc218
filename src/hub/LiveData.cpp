/*
 * Gives the layers above the hub listener places that free themselves, and field values read
 * without a name lookup per update. A field is resolved once into a FieldRef, which reading() then
 * applies to whatever record the hub holds at that moment.
 */
#include "hub/LiveData.h"

#include "base/SystemLogger.h"
#include "core/BaseSailData.h"
#include "core/Unit.h"

#include <cmath>

namespace ulvar {

LiveData::LiveData(ParserNotifier& hub) : hub_(hub), alive_(std::make_shared<bool>(true)) {}

LiveData::~LiveData() {
    *alive_ = false;
}

Subscription LiveData::listen(ParserNotifier::ListenerSlot slot, IParserListener& listener) {
    IParserListener* taken = hub_.listener(slot);
    // The listener already in the place may take it again; only a different one is refused.
    if (taken && taken != &listener) {
        SystemLogger::Error(QStringLiteral("hub listener place %1 is taken; subscription refused")
                                .arg(static_cast<int>(slot)));
        return {};
    }
    hub_.setListener(slot, &listener);
    // The cancel function holds the flag weakly, so a subscription that outlives this object finds
    // it gone and leaves the hub pointer unused.
    std::weak_ptr<bool> alive = alive_;
    ParserNotifier* hub = &hub_;
    IParserListener* mine = &listener;
    return Subscription([alive, hub, slot, mine] {
        const auto a = alive.lock();
        // The place is emptied only if it still holds this listener, so a later occupant stays.
        if (a && *a && hub->listener(slot) == mine) hub->setListener(slot, nullptr);
    });
}

std::optional<FieldRef> LiveData::field(RecordKey key, const QString& name) {
    // The sample record serves only to reach its class's field table and is dropped on return.
    const std::shared_ptr<BaseSailData> sample = RecordRegistry::create(recordKeyName(key));
    if (!sample) return std::nullopt;
    const FieldDescriptor* d = sample->fieldDescriptor(name);
    if (!d) return std::nullopt;
    switch (d->type) {
        case FieldType::Unit:
        case FieldType::Double:
        case FieldType::Int:
            break;
        default:
            return std::nullopt;
    }
    // The descriptor table is the class's own and lasts for the run.
    return FieldRef(key, &sample->fieldTable(), d);
}

std::optional<double> LiveData::reading(const FieldRef& field) const {
    const BaseSailData& r = record(field.key_);
    // A record of another class under the key has none of this field.
    if (&r.fieldTable() != field.table_ || !r.isValid()) return std::nullopt;
    const FieldValue v = field.field_->get(r);
    double value = std::nan("");
    if (const auto unit = unitOf(v)) {
        // The missing marker is tested on the raw data, since conversion to the user's unit could
        // turn it into an ordinary number.
        if (!unit->isValidValue() || unit->getPureData() == Unit::INVALID_VALUE)
            return std::nullopt;
        value = unit->value();
    } else if (const auto* d = std::get_if<double>(&v)) {
        value = *d;
    } else if (const auto* i = std::get_if<std::int32_t>(&v)) {
        value = *i;
    }
    // Also catches a value of no handled kind, which is still NaN here.
    if (!std::isfinite(value) || value == Unit::INVALID_VALUE) return std::nullopt;
    return value;
}

Freshness LiveData::freshness(RecordKey key) const {
    const BaseSailData& r = record(key);
    // The shorter limit is asked first: a record 45 s old fails it, passes the next and is Stale.
    if (r.isPreValid()) return Freshness::Fresh;
    if (r.isValid()) return Freshness::Stale;
    return Freshness::Invalid;
}

}  // namespace ulvar
