#pragma once

#include "core/RecordKey.h"
#include "derived/CombinedData.h"
#include "hub/HubServices.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace ulvar {

// The derived-data engine. The hub calls it first for every record it stores;
// the engine hands the record to every calculator subscribed to its key, in
// registration order, and passes each derived record to its publisher (the
// hub's store) under the calculator's own key. The hub stores it and calls the
// engine again, so the cascade runs nested and depth first: listeners hear of
// derived records before the record that caused them.
class CombinedDataHandler final : public IDerivedDataEngine {
  public:
    // Stores a derived record and fans it out (the hub's updateListeners).
    using Publisher =
        std::function<void(RecordKey key, const std::shared_ptr<BaseSailData>& record)>;

    // Registers the standard calculators; the performance calculator of the
    // polar service joins last, when the composition root adds it.
    CombinedDataHandler();

    // Appends the calculator to the list of each of its keys. The engine owns it.
    void addListener(std::unique_ptr<CombinedData> calculator);

    // A record was just stored under `key` at data time `time` (ms since start).
    void sailDataChanged(RecordKey key, BaseSailData& record, double time) override;
    // The dispatch of one stored record to the calculators of its key.
    void updateData(RecordKey key, BaseSailData* record, double time);
    // Every calculator back to its state after construction.
    void resetHandlerDatas() override;

    // The registered calculator whose output key is `key`, or null.
    CombinedData* getCombindeData(RecordKey key) const { return producers_[indexOf(key)]; }
    CombinedData* getCombindeData(const QString& key) const;
    // The calculators of `key`, in call order (empty for a key without a list).
    const std::vector<CombinedData*>& calculatorsOf(RecordKey key) const {
        return table_[indexOf(key)];
    }
    // Every registered calculator, in registration order.
    std::vector<CombinedData*> calculators() const;

    // Where derived records go; until one is set they are dropped. The
    // composition root points it at the hub.
    void setPublisher(Publisher publisher);

  private:
    void registerStandardCalculators();
    void publish(CombinedData& calculator, const std::shared_ptr<BaseSailData>& record);

    std::vector<std::unique_ptr<CombinedData>> owned_;
    std::array<std::vector<CombinedData*>, RECORD_KEY_COUNT> table_;
    std::array<CombinedData*, RECORD_KEY_COUNT> producers_{};
    Publisher publisher_;
};

}  // namespace ulvar
