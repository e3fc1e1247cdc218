#include "hub/SailData.h"

#include <QHash>

#include <limits>
#include <unordered_map>

namespace ulvar {

namespace {

enum KeyIndex {
#define ULVAR_SAIL_DATA_INDEX(key, Class) INDEX_##key,
    ULVAR_SAIL_DATA_RECORDS(ULVAR_SAIL_DATA_INDEX)
#undef ULVAR_SAIL_DATA_INDEX
        INDEX_COUNT
};
static_assert(INDEX_COUNT == SailData::KEY_COUNT);

struct Keys {
    QStringList list;
    QHash<QString, int> byName;
    std::unordered_map<std::string_view, int> byView;
    Keys() {
        static constexpr const char* NAMES[] = {
#define ULVAR_SAIL_DATA_KEY(key, Class) #key,
            ULVAR_SAIL_DATA_RECORDS(ULVAR_SAIL_DATA_KEY)
#undef ULVAR_SAIL_DATA_KEY
        };
        for (int i = 0; i < INDEX_COUNT; ++i) {
            list.append(QString::fromLatin1(NAMES[i]));
            byName.insert(list.last(), i);
            byView.emplace(std::string_view(NAMES[i]), i);
        }
    }
};

const Keys& keys() {
    static const Keys k;
    return k;
}

std::unique_ptr<SailData>& live() {
    static std::unique_ptr<SailData> data;
    return data;
}

}  // namespace

SailData::SailData() : sailDataTimestamp_(std::numeric_limits<double>::quiet_NaN()) {
#define ULVAR_SAIL_DATA_FILL(key, Class) slots_[INDEX_##key] = std::make_shared<Class>();
    ULVAR_SAIL_DATA_RECORDS(ULVAR_SAIL_DATA_FILL)
#undef ULVAR_SAIL_DATA_FILL
}

SailData& SailData::actualSailData() {
    auto& data = live();
    if (!data) data = std::make_unique<SailData>();
    return *data;
}

void SailData::replaceActualSailData() {
    live() = std::make_unique<SailData>();
}

const QStringList& SailData::ownProperties() {
    return keys().list;
}

int SailData::indexOf(std::string_view key) {
    const auto& map = keys().byView;
    const auto it = map.find(key);
    return it == map.end() ? -1 : it->second;
}

int SailData::indexOf(const QString& key) {
    return keys().byName.value(key, -1);
}

std::shared_ptr<BaseSailData> SailData::get(const QString& key) const {
    const int i = indexOf(key);
    return i < 0 ? nullptr : slots_[i];
}

bool SailData::set(const QString& key, std::shared_ptr<BaseSailData> record) {
    const int i = indexOf(key);
    if (i < 0) return false;
    slots_[i] = std::move(record);
    return true;
}

#define ULVAR_SAIL_DATA_ACCESSOR_DEF(key, Class)                      \
    std::shared_ptr<Class> SailData::key() const {                    \
        return std::dynamic_pointer_cast<Class>(slots_[INDEX_##key]); \
    }
ULVAR_SAIL_DATA_RECORDS(ULVAR_SAIL_DATA_ACCESSOR_DEF)
#undef ULVAR_SAIL_DATA_ACCESSOR_DEF

}  // namespace ulvar
