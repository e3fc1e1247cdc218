#pragma once

#include "core/BaseSailData.h"
#include "core/DerivedRecords.h"
#include "core/RecordKey.h"
#include "core/RecordRegistry.h"
#include "core/SentenceRecords.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace ulvar {

// The live aggregate: the latest record under every one of the 56 record keys.
// A slot holds the very object the parser or calculator filled (shared, not
// copied); a fresh aggregate holds a new, never-arrived record in every slot.
// The hub owns the live one and replaces it at every reset, so readers ask the
// hub (or its live-data view) for it each time instead of keeping it.
class SailData {
  public:
    static constexpr int KEY_COUNT = RECORD_KEY_COUNT;

    SailData();

    // The 56 record keys as texts, in the fixed order of RecordKey.
    static const QStringList& ownProperties();
    // Position of a key text in ownProperties(), or -1 for a key that is none of the 56.
    static int indexOf(std::string_view key);
    static int indexOf(const QString& key);

    const std::shared_ptr<BaseSailData>& at(RecordKey key) const {
        return slots_[ulvar::indexOf(key)];
    }
    void setAt(RecordKey key, std::shared_ptr<BaseSailData> record) {
        slots_[ulvar::indexOf(key)] = std::move(record);
    }
    // The record under a key text; null for an unknown key.
    std::shared_ptr<BaseSailData> get(const QString& key) const;

    // The data time: the clock reading (ms since start) of the latest store; NaN
    // until the first one. Only the hub writes it.
    double sailDataTimestamp() const { return sailDataTimestamp_; }
    void setSailDataTimestamp(double ms) { sailDataTimestamp_ = ms; }

    // Typed access, one per key: sailData.rmc()->gpsSog. Null only when a record
    // of another class was stored under the key.
#define ULVAR_SAIL_DATA_ACCESSOR(key, Class) std::shared_ptr<Class> key() const;
    ULVAR_SAIL_DATA_RECORDS(ULVAR_SAIL_DATA_ACCESSOR)
#undef ULVAR_SAIL_DATA_ACCESSOR

  private:
    std::array<std::shared_ptr<BaseSailData>, KEY_COUNT> slots_;
    double sailDataTimestamp_;
};

}  // namespace ulvar
