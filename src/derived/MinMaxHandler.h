#pragma once

#include "base/EventDispatcher.h"
#include "core/BaseSailData.h"
#include "core/RecordKey.h"
#include "derived/MinMax.h"
#include "hub/IParserListener.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace ulvar {

class LiveData;
class UnitHandler;

// The minimum and maximum of 24 record fields, in the user's units: the
// tracker's own set, which lasts for the whole run, and the copy of every
// registered instrument that shows the field. A change of a unit clears every
// minimum and maximum of that kind. Readings that are missing (the kind's
// marker, NaN) and records that never arrived are not taken.
class MinMaxHandler final : public EventDispatcher, public IParserListener {
  public:
    struct Entry {
        QString minMaxKey;  // "waterdepth.waterDepth"
        QString field;      // "waterDepth"
        MinMax minMax;      // the tracker's own, no owner
        std::vector<IMinMaxOwner*> instruments;
        // The field of the key's record class, looked up once.
        const FieldTable* table = nullptr;
        const FieldDescriptor* descriptor = nullptr;
    };

    // Reads the records the hub stores through `live`, and clears by unit kind
    // as `units` announces changes. Both are the composition root's and
    // outlive the tracker.
    MinMaxHandler(const LiveData& live, UnitHandler& units);
    ~MinMaxHandler() override;

    // The 24 tracked min/max keys, in order.
    static const QStringList& predefKeys();

    // Registers the instrument for the tracked keys of its min/max map and
    // seeds its copies from the tracker's own values.
    void addListener(IMinMaxOwner* instrument);
    void removeListener(IMinMaxOwner* instrument);

    // IParserListener: takes the record the live aggregate holds under key.
    void sailDataChanged(std::optional<RecordKey> key) override;
    void sailDataInvalidated(RecordKey key) override { (void)key; }
    void sailDataPreInvalidated(RecordKey key) override { (void)key; }
    void updateMinMax(RecordKey key, const BaseSailData* record);

    // The 24 entries, in the order of predefKeys().
    const std::vector<Entry>& listeners() const { return entries_; }
    // The entry of a min/max key, or null for a key that is not tracked.
    const Entry* entry(const QString& minMaxKey) const;

    // Rebuilds the table with no registrations.
    void clear();
    // Clears the entries whose field has no unit kind.
    void datasourceChanged();

  private:
    void buildTable();
    void unitChanged(UnitKind kind);
    Entry* findEntry(const QString& minMaxKey);

    const LiveData& live_;
    UnitHandler& units_;
    std::vector<Entry> entries_;
    // Record key -> positions of its fields in entries_.
    std::array<std::vector<std::size_t>, RECORD_KEY_COUNT> byRecord_;
};

}  // namespace ulvar
