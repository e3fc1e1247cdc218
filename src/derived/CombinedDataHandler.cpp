#include "derived/CombinedDataHandler.h"

#include "base/SystemLogger.h"
#include "derived/NavigationCalculators.h"
#include "derived/SourceChoiceCalculators.h"

#include <exception>

namespace ulvar {

// Defined beside the hub's entry point: the hub's store-and-notify.
void publishToHub(const QString& key, const std::shared_ptr<BaseSailData>& record);

CombinedDataHandler& CombinedDataHandler::instance() {
    static CombinedDataHandler engine;
    return engine;
}

CombinedDataHandler::CombinedDataHandler() {
    registerStandardCalculators();
}

void CombinedDataHandler::registerStandardCalculators() {
    // The order decides who hears a key first; the performance calculator of
    // the polar service joins last, when that service registers it.
    addListener(std::make_unique<VmgCalculator>());
    addListener(std::make_unique<VmgWindCalculator>());
    auto vmgWaypoint = std::make_unique<VmgWaypointCalculator>();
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
    for (const QString& key : c->listenerKeys()) table_[key].push_back(c);
    if (!producers_.contains(c->dataKey())) producers_.insert(c->dataKey(), c);
}

void CombinedDataHandler::sailDataChanged(const QString& key, BaseSailData* record, double time) {
    if (CombinedData* producer = producers_.value(key, nullptr)) producer->outputStored(record);
    updateData(key, record, time);
}

void CombinedDataHandler::updateData(const QString& key, BaseSailData* record, double time) {
    const auto it = table_.constFind(key);
    if (it == table_.constEnd() || !record) return;
    // The lists never change once built, and nothing registers during a
    // dispatch, so walking them while the cascade re-enters is safe.
    for (CombinedData* calculator : it.value()) {
        std::shared_ptr<BaseSailData> result;
        try {
            result = calculator->dataChanged(key, record, time);
        } catch (const std::exception& e) {
            SystemLogger::Error(QStringLiteral("derived data %1 from %2 failed: %3")
                                    .arg(calculator->dataKey(), key, QString::fromUtf8(e.what())));
            continue;
        }
        if (result) publish(*calculator, result);
    }
}

void CombinedDataHandler::publish(CombinedData& calculator,
                                  const std::shared_ptr<BaseSailData>& record) {
    if (publisher_) {
        publisher_(calculator.dataKey(), record);
    } else {
        publishToHub(calculator.dataKey(), record);
    }
    calculator.published();
}

void CombinedDataHandler::resetHandlerDatas() {
    for (const auto& c : owned_) c->reset();
}

CombinedData* CombinedDataHandler::getCombindeData(const QString& key) const {
    return producers_.value(key, nullptr);
}

std::vector<CombinedData*> CombinedDataHandler::calculatorsOf(const QString& key) const {
    return table_.value(key);
}

std::vector<CombinedData*> CombinedDataHandler::calculators() const {
    std::vector<CombinedData*> all;
    all.reserve(owned_.size());
    for (const auto& c : owned_) all.push_back(c.get());
    return all;
}

void CombinedDataHandler::setPublisher(Publisher publisher) {
    publisher_ = std::move(publisher);
}

void CombinedDataHandler::resetForTests() {
    table_.clear();
    producers_.clear();
    owned_.clear();
    publisher_ = nullptr;
    registerStandardCalculators();
}

}  // namespace ulvar
