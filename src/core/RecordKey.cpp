/*
 * Translates between record keys and their texts in both directions. The texts are expanded from
 * the record list, so position i in the arrays here belongs to the key with value i.
 */
#include "core/RecordKey.h"

#include <QHash>

#include <unordered_map>

namespace ulvar {

namespace {

constexpr std::string_view NAMES[RECORD_KEY_COUNT] = {
#define ULVAR_RECORD_KEY_NAME(key, Class) #key,
    ULVAR_SAIL_DATA_RECORDS(ULVAR_RECORD_KEY_NAME)
#undef ULVAR_RECORD_KEY_NAME
};

struct Names {
    std::array<QString, RECORD_KEY_COUNT> texts;
    QHash<QString, RecordKey> byText;
    // The views point at the string literals behind NAMES, so the map's keys last for the whole
    // run.
    std::unordered_map<std::string_view, RecordKey> byView;
    Names() {
        for (int i = 0; i < RECORD_KEY_COUNT; ++i) {
            texts[i] =
                QString::fromLatin1(NAMES[i].data(), static_cast<qsizetype>(NAMES[i].size()));
            byText.insert(texts[i], static_cast<RecordKey>(i));
            byView.emplace(NAMES[i], static_cast<RecordKey>(i));
        }
    }
};

const Names& names() {
    // Built once, on the first call, even if several threads ask together.
    static const Names n;
    return n;
}

}  // namespace

const QString& recordKeyName(RecordKey key) {
    return names().texts[indexOf(key)];
}

std::string_view recordKeyView(RecordKey key) {
    return NAMES[indexOf(key)];
}

std::optional<RecordKey> recordKeyOf(std::string_view name) {
    // The match is exact: "bwc" gives the key with value 1, "BWC" gives nullopt.
    const auto& map = names().byView;
    const auto it = map.find(name);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

std::optional<RecordKey> recordKeyOf(const QString& name) {
    const auto& map = names().byText;
    const auto it = map.constFind(name);
    if (it == map.constEnd()) return std::nullopt;
    return it.value();
}

}  // namespace ulvar
