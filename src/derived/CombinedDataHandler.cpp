/*
 * Routes stored records to the calculators that use them and feeds their results back into the
 * same path. A record enters through sailDataChanged, updateData runs the calculators listed for
 * its key, and publish gives each non-null result to the publisher, which may call back in before
 * the loop goes on. The lookup tables hold plain pointers into the owning list, which only grows,
 * so they stay valid as long as the engine does.
 */
#include "derived/CombinedDataHandler.h"

#include "base/SystemLogger.h"
#include "derived/NavigationCalculators.h"
#include "derived/SourceChoiceCalculators.h"

#include <exception>

namespace ulvar {

CombinedDataHandler::CombinedDataHandler() {
    registerStandardCalculators();
}

void CombinedDataHandler::registerStandardCalculators() {
    // The order decides who hears a key first; the performance calculator of
    // the polar service joins last, when that service registers it.
    addListener(std::make_unique<VmgCalculator>());
    addListener(std::make_unique<VmgWindCalculator>());
    auto vmgWaypoint = std::make_unique<VmgWaypointCalculator>();
    // Taken before the move empties the unique_ptr; the calculator itself stays at the same
    // address.
    const VmgWaypointCalculator* vmgWaypointRef = vmgWaypoint.get();
    addListener(std::move(vmgWaypoint));
    addListener(std::make_unique<MwvTHandler>());
    addListener(std::make_unique<MwvRHandler>());
    addListener(std::make_unique<WindSmoothCaclulator>());
    addListener(std::make_unique<WindSmoothAppCaclulator>());
    addListener(std::make_unique<SetAndDriftCalculator>());
    auto eta = std::make_unique<EtaCalculator>();
    eta->setCourseKnown(
        [vmgWaypointRef](double time) { return vmgWaypointRef->courseKnown(time); });
    addListener(std::move(eta));
    addListener(std::make_unique<PositionAndSpeedCalculator>());
    addListener(std::make_unique<CrosstrackCalculator>());
    addListener(std::make_unique<HeadingCalculator>());
    addListener(std::make_unique<TrueWindCalculator>());
    addListener(std::make_unique<ApparentWindCalculator>());
    addListener(std::make_unique<WaterDepthCalculator>());
    addListener(std::make_unique<OffCourseCalculator>());
}

void CombinedDataHandler::addListener(std::unique_ptr<CombinedData> calculator) {
    if (!calculator) return;
    CombinedData* c = calculator.get();
    owned_.push_back(std::move(calculator));
    // The keys are read only here, so a calculator must have added them all before it is
    // registered.
    for (RecordKey key : c->listenerKeys()) table_[indexOf(key)].push_back(c);
    // The first calculator registered for an output key stays its producer; a later one with the
    // same key still runs and publishes.
    if (const auto out = c->outputKey(); out && !producers_[indexOf(*out)])
        producers_[indexOf(*out)] = c;
}

void CombinedDataHandler::sailDataChanged(RecordKey key, BaseSailData& record, double time) {
    // Runs for whatever record was stored under the key, whether or not the producer made it.
    if (CombinedData* producer = producers_[indexOf(key)]) producer->outputStored(&record);
    updateData(key, &record, time);
}

void CombinedDataHandler::updateData(RecordKey key, BaseSailData* record, double time) {
    const std::vector<CombinedData*>& list = table_[indexOf(key)];
    if (list.empty() || !record) return;
    // The lists never change once built, and nothing registers during a
    // dispatch, so walking them while the cascade re-enters is safe.
    for (CombinedData* calculator : list) {
        // One calculator's exception is logged and the rest of the list still runs.
        std::shared_ptr<BaseSailData> result;
        try {
            result = calculator->dataChanged(key, record, time);
        } catch (const std::exception& e) {
            SystemLogger::Error(
                QStringLiteral("derived data %1 from %2 failed: %3")
                    .arg(calculator->dataKey(), recordKeyName(key), QString::fromUtf8(e.what())));
            continue;
        }
        if (result) publish(*calculator, result);
    }
}

void CombinedDataHandler::publish(CombinedData& calculator,
                                  const std::shared_ptr<BaseSailData>& record) {
    // A calculator whose key is outside the aggregate has nowhere to go.
    const auto key = calculator.outputKey();
    if (!key || !publisher_) return;
    // The publisher returns before published() is called; a dropped result gets no such call.
    publisher_(*key, record);
    calculator.published();
}

void CombinedDataHandler::resetHandlerDatas() {
    // Resetting may release an output record that another calculator still points to, so none may
    // compute until the loop has finished.
    for (const auto& c : owned_) c->reset();
}

CombinedData* CombinedDataHandler::getCombindeData(const QString& key) const {
    const auto k = recordKeyOf(key);
    return k ? getCombindeData(*k) : nullptr;
}

std::vector<CombinedData*> CombinedDataHandler::calculators() const {
    std::vector<CombinedData*> all;
    all.reserve(owned_.size());
    for (const auto& c : owned_) all.push_back(c.get());
    return all;
}

// An empty function turns publishing off again.
void CombinedDataHandler::setPublisher(Publisher publisher) {
    publisher_ = std::move(publisher);
}

}  // namespace ulvar
