#pragma once

#include "core/RecordRegistry.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ulvar {

// The 56 record keys as a type, generated from the record list, in the
// aggregate's key order: a slot of the live aggregate is an array index, so the
// data road never hashes or compares key texts.
enum class RecordKey : std::uint8_t {
#define ULVAR_RECORD_KEY_ENUM(key, Class) key,
    ULVAR_SAIL_DATA_RECORDS(ULVAR_RECORD_KEY_ENUM)
#undef ULVAR_RECORD_KEY_ENUM
};

inline constexpr int RECORD_KEY_COUNT = 0
#define ULVAR_RECORD_KEY_COUNT(key, Class) +1
    ULVAR_SAIL_DATA_RECORDS(ULVAR_RECORD_KEY_COUNT)
#undef ULVAR_RECORD_KEY_COUNT
    ;

constexpr int indexOf(RecordKey key) {
    return static_cast<int>(key);
}

// Every key, in order, for walks over the aggregate.
inline constexpr std::array<RecordKey, RECORD_KEY_COUNT> ALL_RECORD_KEYS = [] {
    std::array<RecordKey, RECORD_KEY_COUNT> all{};
    for (int i = 0; i < RECORD_KEY_COUNT; ++i) all[i] = static_cast<RecordKey>(i);
    return all;
}();

// The key's text ("truewindc"); the same object for the whole run.
const QString& recordKeyName(RecordKey key);
std::string_view recordKeyView(RecordKey key);
// The key of a text; nullopt for a text that is none of the 56 ("vdm").
std::optional<RecordKey> recordKeyOf(std::string_view name);
std::optional<RecordKey> recordKeyOf(const QString& name);

}  // namespace ulvar
