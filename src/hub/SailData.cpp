/*
 * Fills one slot per record key and finds records by key text. The key table is expanded twice,
 * once to create a fresh record of each key's class and once to define the typed accessors, so the
 * two cannot drift apart. A key text is resolved through recordKeyOf() before a slot is touched,
 * and an unknown one ends as -1 or null.
 */
#include "hub/SailData.h"

#include <limits>

namespace ulvar {

SailData::SailData() : sailDataTimestamp_(std::numeric_limits<double>::quiet_NaN()) {
#define ULVAR_SAIL_DATA_FILL(key, Class) \
    slots_[ulvar::indexOf(RecordKey::key)] = std::make_shared<Class>();
    ULVAR_SAIL_DATA_RECORDS(ULVAR_SAIL_DATA_FILL)
#undef ULVAR_SAIL_DATA_FILL
}

const QStringList& SailData::ownProperties() {
    // Built once, on the first call; later calls return the same list.
    static const QStringList keys = [] {
        QStringList list;
        for (RecordKey k : ALL_RECORD_KEYS) list.append(recordKeyName(k));
        return list;
    }();
    return keys;
}

int SailData::indexOf(std::string_view key) {
    const auto k = recordKeyOf(key);
    return k ? ulvar::indexOf(*k) : -1;
}

int SailData::indexOf(const QString& key) {
    const auto k = recordKeyOf(key);
    return k ? ulvar::indexOf(*k) : -1;
}

std::shared_ptr<BaseSailData> SailData::get(const QString& key) const {
    const auto k = recordKeyOf(key);
    return k ? at(*k) : nullptr;
}

#define ULVAR_SAIL_DATA_ACCESSOR_DEF(key, Class)                                         \
    std::shared_ptr<Class> SailData::key() const {                                       \
        return std::dynamic_pointer_cast<Class>(slots_[ulvar::indexOf(RecordKey::key)]); \
    }
ULVAR_SAIL_DATA_RECORDS(ULVAR_SAIL_DATA_ACCESSOR_DEF)
#undef ULVAR_SAIL_DATA_ACCESSOR_DEF

}  // namespace ulvar
