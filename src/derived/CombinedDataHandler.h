#pragma once

#include "derived/CombinedData.h"
#include "hub/NeighbourServices.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace ulvar {

// The derived-data engine. The hub calls it first for every record it stores;
// the engine hands the record to every calculator subscribed to its key, in
// registration order, and passes each derived record back to the hub under the
// calculator's own key. The hub stores it and calls the engine again, so the
// cascade runs nested and depth first: listeners hear of derived records before
// the record that caused them.
class CombinedDataHandler final : public IDerivedDataEngine {
  public:
    // Stores a derived record and fans it out (the hub's updateListeners).
    using Publisher =
        std::function<void(const QString& key, const std::shared_ptr<BaseSailData>& record)>;

    static CombinedDataHandler& instance();

    // Appends the calculator to the list of each of its keys. The engine owns it.
    void addListener(std::unique_ptr<CombinedData> calculator);

    // A record was just stored under `key` at data time `time` (ms since start).
    void sailDataChanged(const QString& key, BaseSailData* record, double time) override;
    // The dispatch of one stored record to the calculators of its key.
    void updateData(const QString& key, BaseSailData* record, double time);
    // Every calculator back to its state after construction.
    void resetHandlerDatas() override;

    // The registered calculator whose output key is `key`, or null.
    CombinedData* getCombindeData(const QString& key) const;
    // The calculators of `key`, in call order (empty for a key without a list).
    std::vector<CombinedData*> calculatorsOf(const QString& key) const;
    // Every registered calculator, in registration order.
    std::vector<CombinedData*> calculators() const;

    // Where derived records go. Until one is set they go to the data hub.
    void setPublisher(Publisher publisher);

    // The standard calculators only, freshly built, publishing to the hub again.
    void resetForTests();

  private:
    CombinedDataHandler();
    void registerStandardCalculators();
    void publish(CombinedData& calculator, const std::shared_ptr<BaseSailData>& record);

    std::vector<std::unique_ptr<CombinedData>> owned_;
    QHash<QString, std::vector<CombinedData*>> table_;
    QHash<QString, CombinedData*> producers_;
    Publisher publisher_;
};

}  // namespace ulvar
