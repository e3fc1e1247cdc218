#pragma once

#include "core/BaseSailData.h"
#include "core/RecordKey.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace ulvar {

// Base of every calculator of the derived-data engine. A calculator is
// subscribed to a few record keys; the engine hands it every record stored
// under one of them, and it answers with its own output record when it has
// something to publish under `dataKey()`.
//
// Each calculator owns one output record, changes it in place and hands out the
// same object on every publication until the next reset, which replaces it.
class CombinedData {
  public:
    explicit CombinedData(QString dataKey);
    virtual ~CombinedData();
    CombinedData(const CombinedData&) = delete;
    CombinedData& operator=(const CombinedData&) = delete;

    // The key under which the results are published ("truewindc").
    const QString& dataKey() const { return dataKey_; }
    // The same as the aggregate's slot; none for a key outside the aggregate.
    std::optional<RecordKey> outputKey() const { return outputKey_; }

    // Remembers `record` as the latest one of `key` and computes.
    virtual std::shared_ptr<BaseSailData> dataChanged(RecordKey key, BaseSailData* record,
                                                      double time);
    // The output record when the calculator publishes, null when it does not.
    // `time` is the aggregate's data time in ms, `key` the key that arrived.
    virtual std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) = 0;
    // The subscribed keys, in the order the constructor added them.
    virtual const std::vector<RecordKey>& listenerKeys() const { return listenerKeys_; }
    // Forgets every delivered record and the calculator's own history, and
    // takes a fresh output record. Overrides must call the base.
    virtual void reset();

    // The hub has just stored `record` under this calculator's key, before its
    // listeners hear of it. Lets a calculator announce what must follow the store.
    virtual void outputStored(BaseSailData* record) { (void)record; }
    // The hub is done with a publication (stored and told everyone).
    virtual void published() {}

  protected:
    void addListenerKey(RecordKey key) { listenerKeys_.push_back(key); }

    // The latest record delivered under `key` since the last reset, or null.
    BaseSailData* lastData(RecordKey key) const { return lastDatas_[indexOf(key)]; }
    template <class R>
    R* lastDataAs(RecordKey key) const {
        return dynamic_cast<R*>(lastData(key));
    }

    // The records are owned by the parsers and calculators that fill them; they
    // outlive every entry here, since the engine resets all calculators at once.
    std::array<BaseSailData*, RECORD_KEY_COUNT> lastDatas_{};

  private:
    QString dataKey_;
    std::optional<RecordKey> outputKey_;
    std::vector<RecordKey> listenerKeys_;
};

// Helpers shared by the calculators.
namespace derived {

// A record that arrived less than 60 s before the data time `time`. The data
// time is the clock reading of the store being dispatched, so this is the
// record's validity without reading the clock again for every test.
inline bool fresh(const BaseSailData* r, double time) {
    if (!r) return false;
    const double at = r->lastTimestamp();
    return at > 0 && time - at < BaseSailData::VALID_THRESHOLD;
}

// A unit that holds a real reading: not the kind's missing marker, not NaN.
bool hasValue(const Unit* u);
template <class U>
bool hasValue(const std::shared_ptr<U>& u) {
    return hasValue(static_cast<const Unit*>(u.get()));
}

// The raw value of a unit, 0 for a missing object.
template <class U>
double raw(const std::shared_ptr<U>& u) {
    return u ? u->getPureData() : 0.0;
}

// The wind angle of a direction: the direction minus 360 above 180, so above
// -180 and up to 180, port negative.
inline double windAngleOf(double direction) {
    return direction > 180 ? direction - 360 : direction;
}

}  // namespace derived

}  // namespace ulvar
