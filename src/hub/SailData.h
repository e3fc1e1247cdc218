#pragma once

#include "core/BaseSailData.h"
#include "core/DerivedRecords.h"
#include "core/RecordRegistry.h"
#include "core/SentenceRecords.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <string_view>

namespace ulvar {

// The live aggregate: the latest record under every one of the 56 record keys.
// A slot holds the very object the parser or calculator filled (shared, not
// copied); a fresh aggregate holds a new, never-arrived record in every slot.
// Readers fetch actualSailData() anew each time: a reset replaces it.
class SailData {
  public:
    static constexpr int KEY_COUNT = 56;

    SailData();

    // The live aggregate, created on first read.
    static SailData& actualSailData();
    // Makes a fresh aggregate the live one (the hub's reset).
    static void replaceActualSailData();

    // The 56 record keys in their fixed order.
    static const QStringList& ownProperties();
    // Position of a key in ownProperties(), or -1 for a key that is none of the 56.
    static int indexOf(std::string_view key);
    static int indexOf(const QString& key);

    // The record under a key; null for an unknown key.
    std::shared_ptr<BaseSailData> get(const QString& key) const;
    const std::shared_ptr<BaseSailData>& at(int index) const { return slots_[index]; }
    // Stores a record under a key; false (nothing stored) for an unknown key.
    bool set(const QString& key, std::shared_ptr<BaseSailData> record);
    void setAt(int index, std::shared_ptr<BaseSailData> record) {
        slots_[index] = std::move(record);
    }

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
