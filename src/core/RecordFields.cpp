/*
 * Turns a record class's descriptors into a name list and a sorted display list, once, at
 * construction, so that later reads only hand out references.
 */
#include "core/RecordFields.h"

#include <algorithm>
#include <cmath>

namespace ulvar {

bool holdsReading(const FieldValue& v) {
    // Both tests must hold: a value the unit calls valid still counts as missing when it is NaN.
    if (const auto unit = unitOf(v)) return unit->isValidValue() && !std::isnan(unit->value());
    if (const auto* d = std::get_if<double>(&v)) return !std::isnan(*d);
    return !std::holds_alternative<std::monostate>(v);
}

FieldTable::FieldTable(std::vector<FieldDescriptor> fields) : fields_(std::move(fields)) {
    names_.reserve(static_cast<qsizetype>(fields_.size()));
    for (const FieldDescriptor& f : fields_) {
        names_.append(f.name);
        if (f.displayName)
            displayItems_.push_back({f.name, *f.displayName, f.order.value_or(NO_DISPLAY_ORDER)});
    }
    // Stable, so entries of equal order keep their declaration order.
    std::stable_sort(displayItems_.begin(), displayItems_.end(),
                     [](const DisplayItem& a, const DisplayItem& b) { return a.order < b.order; });
}

// A linear, case-sensitive search. The pointer leads into this table and lives as long as it.
const FieldDescriptor* FieldTable::find(const QString& name) const {
    for (const FieldDescriptor& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace ulvar
