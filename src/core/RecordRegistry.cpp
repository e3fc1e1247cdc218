/*
 * Expands the record list into one entry of key and factory per record class, on first use; the
 * key list, the lookup and the creation all draw on those entries.
 */
#include "core/RecordRegistry.h"

#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"

namespace ulvar {

namespace {

template <class R>
RecordRegistry::Entry entry() {
    // The key text is asked of a throwaway record, so a class's key() has to match its name in the
    // record list, from which RecordKey takes its texts.
    return {R().key(), [] { return std::shared_ptr<BaseSailData>(std::make_shared<R>()); }};
}

}  // namespace

const std::vector<RecordRegistry::Entry>& RecordRegistry::entries() {
    static const std::vector<Entry> all = {
#define ULVAR_REGISTRY_ENTRY(key, Class) entry<Class>(),
        ULVAR_SAIL_DATA_RECORDS(ULVAR_REGISTRY_ENTRY)
#undef ULVAR_REGISTRY_ENTRY
    };
    return all;
}

const QStringList& RecordRegistry::keys() {
    static const QStringList list = [] {
        QStringList l;
        for (const Entry& e : entries()) l.append(e.key);
        return l;
    }();
    return list;
}

bool RecordRegistry::contains(const QString& key) {
    return keys().contains(key);
}

std::shared_ptr<BaseSailData> RecordRegistry::create(const QString& key) {
    for (const Entry& e : entries())
        if (e.key == key) return e.create();
    return nullptr;
}

}  // namespace ulvar
