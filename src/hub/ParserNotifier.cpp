#include "hub/ParserNotifier.h"

#include "core/BaseSailData.h"
#include "base/Clock.h"
#include "core/Settings.h"
#include "hub/NeighbourServices.h"
#include "nmea/NmeaInterpreter.h"
#include "hub/SailData.h"
#include "nmea/TimestampCalculator.h"

#include <cmath>
#include <limits>

namespace ulvar {

namespace {

std::unique_ptr<ParserNotifier>& slot() {
    static std::unique_ptr<ParserNotifier> hub;
    return hub;
}

const int TRUEWINDC = SailData::indexOf(std::string_view("truewindc"));
const int POSITIONANDSPEED = SailData::indexOf(std::string_view("positionandspeed"));
const int VHW = SailData::indexOf(std::string_view("vhw"));

}  // namespace

ParserNotifier& ParserNotifier::instance() {
    auto& hub = slot();
    if (!hub) {
        hub.reset(new ParserNotifier());
        hub->reset();
    }
    return *hub;
}

void ParserNotifier::resetForTests() {
    slot().reset();
}

ParserNotifier::ParserNotifier() : lastNmeaTime_(std::numeric_limits<double>::quiet_NaN()) {
    validityTimer_.onTick = [this] { validityTick(); };
}

ParserNotifier::~ParserNotifier() = default;

void ParserNotifier::setListener(ListenerSlot slot, IParserListener* listener) {
    listeners_[static_cast<int>(slot)] = listener;
}

void ParserNotifier::updateSailDatas(const std::optional<NmeaPair>& pair) {
    if (pair) updateSailDatas(*pair);
}

void ParserNotifier::updateSailDatas(const NmeaPair& pair) {
    if (pair.key.empty() || !pair.data) return;
    if (pair.key == "vdm" || pair.key == "vdo") return;
    const int index = SailData::indexOf(pair.key);
    if (index < 0) return;
    if (TimestampCalculator::isKeyHasTimestamp(pair.key)) handOnNmeaTime(pair);
    store(index, pair.data);
}

void ParserNotifier::handOnNmeaTime(const NmeaPair& pair) {
    double time = -1;
    if (pair.hasTimeOfDay) {
        const BaseSailData* r = pair.data.get();
        if (const auto* zda = dynamic_cast<const Zda*>(r)) {
            time = converter_->dateFromNmeaTimestamp(zda->hour, zda->min, zda->sec, zda->utc);
        } else if (const auto* rmc = dynamic_cast<const Rmc*>(r)) {
            time = converter_->dateFromNmeaTimestamp(rmc->hour, rmc->min, rmc->sec);
        } else if (const auto* gga = dynamic_cast<const Gga*>(r)) {
            time = converter_->dateFromNmeaTimestamp(gga->hour, gga->min, gga->sec);
        } else if (const auto* gll = dynamic_cast<const Gll*>(r)) {
            time = converter_->dateFromNmeaTimestamp(gll->hour, gll->min, gll->sec);
        } else if (const auto* zlz = dynamic_cast<const Zlz*>(r)) {
            time = converter_->dateFromNmeaTimestamp(zlz->hour, zlz->min, zlz->sec);
        }
    }
    if (time == -1) time = converter_->actualTimestamp();
    // Before the first accepted time there is no time to tell: a NaN would
    // only poison the learning's pairing of samples.
    if (std::isnan(time)) return;
    lastNmeaTime_ = time;
    NeighbourServices::polar().timestampChange(time);
}

void ParserNotifier::updateListeners(const QString& key,
                                     const std::shared_ptr<BaseSailData>& record) {
    if (!record) return;
    const int index = SailData::indexOf(key);
    if (index < 0) return;
    store(index, record);
}

void ParserNotifier::store(int index, std::shared_ptr<BaseSailData> record) {
    const QString& key = SailData::ownProperties()[index];
    const double now = static_cast<double>(Clock::now());
    record->setLastTimestamp(now);
    SailData& data = SailData::actualSailData();
    data.setSailDataTimestamp(now);
    data.setAt(index, record);

    // Derived records pass through this same function, nested, before the
    // listeners hear of the record that caused them.
    NeighbourServices::derivedData().sailDataChanged(key, record.get(), now);
    forEachListener([&](IParserListener& l) { l.sailDataChanged(key); });
    NeighbourServices::alarms().sailDataChanged(key, record.get());
    if (index == TRUEWINDC || index == POSITIONANDSPEED || index == VHW)
        NeighbourServices::polar().addLiveData(key, record.get());
}

void ParserNotifier::reset() {
    SailData::replaceActualSailData();
    converter_ = std::make_unique<TimestampCalculator>();
    // No value of one source may survive into the next: a parser's record
    // would otherwise come back with fields the new source never sent.
    NmeaInterpreter::resetRecords();
    validityTimer_.reset();
    for (const QString& key : SailData::ownProperties())
        forEachListener([&](IParserListener& l) { l.sailDataInvalidated(key); });
}

void ParserNotifier::start() {
    validityTimer_.start();
}

void ParserNotifier::validityTick() {
    const QStringList& keys = SailData::ownProperties();
    for (int i = 0; i < keys.size(); ++i) {
        // Fetched anew for every key: a listener may have reset the hub.
        BaseSailData& r = *SailData::actualSailData().at(i);
        if (r.isInPreValid() && !r.isPreValid()) {
            r.setIsInPreValid(false);
            forEachListener([&](IParserListener& l) { l.sailDataPreInvalidated(keys[i]); });
        }
        BaseSailData& v = *SailData::actualSailData().at(i);
        if (v.isInValid() && !v.isValid()) {
            v.setIsInValid(false);
            forEachListener([&](IParserListener& l) { l.sailDataInvalidated(keys[i]); });
        }
    }
}

void ParserNotifier::checkValidations() {
    const QStringList& keys = SailData::ownProperties();
    for (int i = 0; i < keys.size(); ++i) {
        if (!SailData::actualSailData().at(i)->isInPreValid())
            forEachListener([&](IParserListener& l) { l.sailDataPreInvalidated(keys[i]); });
        if (!SailData::actualSailData().at(i)->isInValid())
            forEachListener([&](IParserListener& l) { l.sailDataInvalidated(keys[i]); });
    }
}

void ParserNotifier::activate() {
    if (Statuses::instance().socketStatus() || validityTimer_.running()) {
        if (IParserListener* minMax = listener(ListenerSlot::MinMaxHandler))
            for (const QString& key : SailData::ownProperties()) minMax->sailDataChanged(key);
        if (IParserListener* instruments = listener(ListenerSlot::InstrumentHandler))
            instruments->sailDataChanged(QString());
    }
    checkValidations();
}

}  // namespace ulvar
