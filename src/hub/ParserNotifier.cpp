/*
 * Takes in parsed and derived records, stores them in one aggregate and passes each on to the
 * services and listeners. Both entry paths meet in store(), which the derived-data engine can
 * re-enter through updateListeners before the outer call has finished. Apart from that flow, the
 * timer's tick, checkValidations() and activate() tell listeners about records already held.
 * Listeners may call back into the hub, even to reset it, so references into the aggregate must
 * not be kept across an announcement.
 */
#include "hub/ParserNotifier.h"

#include "base/Clock.h"
#include "core/BaseSailData.h"
#include "core/Settings.h"
#include "nmea/TimestampCalculator.h"

#include <cmath>
#include <limits>

namespace ulvar {

namespace {

// The records whose sentences carry a time of day.
bool carriesTime(RecordKey key) {
    switch (key) {
        case RecordKey::gga:
        case RecordKey::gll:
        case RecordKey::rmc:
        case RecordKey::zda:
        case RecordKey::zlz:
            return true;
        default:
            return false;
    }
}

}  // namespace

ParserNotifier::ParserNotifier(const HubServices& services, const Statuses& statuses)
    : services_(services),
      statuses_(statuses),
      data_(std::make_unique<SailData>()),
      lastNmeaTime_(std::numeric_limits<double>::quiet_NaN()) {
    validityTimer_.onTick = [this] { validityTick(); };
    // Gives converter_ its first object. The listener places are still empty here, so these
    // announcements reach nobody.
    reset();
}

ParserNotifier::~ParserNotifier() = default;

void ParserNotifier::setListener(ListenerSlot slot, IParserListener* listener) {
    listeners_[static_cast<int>(slot)] = listener;
}

void ParserNotifier::updateSailDatas(const NmeaPair& pair) {
    if (!pair.recordKey || !pair.data) return;
    // The time goes out before the store, so the polar learning has it before any addLiveData call
    // this record causes.
    if (carriesTime(*pair.recordKey)) handOnNmeaTime(pair);
    store(*pair.recordKey, pair.data);
}

void ParserNotifier::handOnNmeaTime(const NmeaPair& pair) {
    // -1 means no time found: it stays when the sentence has no time of day or the record is not
    // of the class its key suggests.
    double time = -1;
    if (pair.hasTimeOfDay) {
        const BaseSailData* r = pair.data.get();
        auto timeOf = [this](const auto* record) {
            return record
                       ? converter_->dateFromNmeaTimestamp(record->hour, record->min, record->sec)
                       : -1.0;
        };
        switch (*pair.recordKey) {
            case RecordKey::zda:
                // Zda also passes its utc field to the converter; the other records give only
                // hour, minute and second.
                if (const auto* zda = dynamic_cast<const Zda*>(r))
                    time =
                        converter_->dateFromNmeaTimestamp(zda->hour, zda->min, zda->sec, zda->utc);
                break;
            case RecordKey::rmc:
                time = timeOf(dynamic_cast<const Rmc*>(r));
                break;
            case RecordKey::gga:
                time = timeOf(dynamic_cast<const Gga*>(r));
                break;
            case RecordKey::gll:
                time = timeOf(dynamic_cast<const Gll*>(r));
                break;
            case RecordKey::zlz:
                time = timeOf(dynamic_cast<const Zlz*>(r));
                break;
            default:
                break;
        }
    }
    // For example, a gga without a time of day arrives here with -1 and takes the converter's
    // current time instead.
    if (time == -1) time = converter_->actualTimestamp();
    // Before the first accepted time there is no time to tell: a NaN would
    // only poison the learning's pairing of samples.
    if (std::isnan(time)) return;
    lastNmeaTime_ = time;
    if (services_.polar) services_.polar->timestampChange(time);
}

void ParserNotifier::updateListeners(RecordKey key, const std::shared_ptr<BaseSailData>& record) {
    if (record) store(key, record);
}

void ParserNotifier::updateListeners(const QString& key,
                                     const std::shared_ptr<BaseSailData>& record) {
    // Converts the text once; the null check is left to the overload it calls.
    if (const auto k = recordKeyOf(key)) updateListeners(*k, record);
}

// The record must not be null; both callers check that first.
void ParserNotifier::store(RecordKey key, const std::shared_ptr<BaseSailData>& record) {
    const double now = static_cast<double>(Clock::now());
    record->setLastTimestamp(now);
    data_->setSailDataTimestamp(now);
    // Stored before anyone is told, so that whoever is called below already finds the record in
    // the aggregate.
    data_->setAt(key, record);

    // Derived records pass through this same function, nested, before the
    // listeners hear of the record that caused them.
    if (services_.derivedData) services_.derivedData->sailDataChanged(key, *record, now);
    forEachListener([&](IParserListener& l) { l.sailDataChanged(key); });
    if (services_.alarms) services_.alarms->sailDataChanged(key, *record);
    // The data time is read again instead of using now, because a nested store may have moved it
    // on: with now at 1000 and a derived record stored at 1002, 1002 is passed.
    if (services_.polar && (key == RecordKey::truewindc || key == RecordKey::positionandspeed ||
                            key == RecordKey::vhw))
        services_.polar->addLiveData(key, *record, data_->sailDataTimestamp());
}

void ParserNotifier::reset() {
    // The new aggregate is in place before the announcements, so a listener that reads the hub on
    // being told sees the emptied state. The listener places and lastNmeaTime_ are kept.
    data_ = std::make_unique<SailData>();
    converter_ = std::make_unique<TimestampCalculator>();
    validityTimer_.reset();
    for (RecordKey key : ALL_RECORD_KEYS)
        forEachListener([&](IParserListener& l) { l.sailDataInvalidated(key); });
}

void ParserNotifier::start() {
    validityTimer_.start();
}

void ParserNotifier::validityTick() {
    for (RecordKey key : ALL_RECORD_KEYS) {
        // Fetched anew for every announcement: a listener may have reset the hub.
        BaseSailData& r = *data_->at(key);
        if (r.isInPreValid() && !r.isPreValid()) {
            // The flag is cleared before the call, which makes the announcement happen once per
            // arrival; afterwards r may be gone if a listener reset the hub.
            r.setIsInPreValid(false);
            forEachListener([&](IParserListener& l) { l.sailDataPreInvalidated(key); });
        }
        BaseSailData& v = *data_->at(key);
        // Tested apart from the first limit, so a record found past both is announced stale and
        // then invalid in the same tick.
        if (v.isInValid() && !v.isValid()) {
            v.setIsInValid(false);
            forEachListener([&](IParserListener& l) { l.sailDataInvalidated(key); });
        }
    }
}

void ParserNotifier::checkValidations() {
    for (RecordKey key : ALL_RECORD_KEYS) {
        // Goes by the flags and not by age, and changes none of them, so the call can be repeated
        // with the same result.
        if (!data_->at(key)->isInPreValid())
            forEachListener([&](IParserListener& l) { l.sailDataPreInvalidated(key); });
        if (!data_->at(key)->isInValid())
            forEachListener([&](IParserListener& l) { l.sailDataInvalidated(key); });
    }
}

void ParserNotifier::activate() {
    // Records are replayed only while the socket status is set or the validity timer runs.
    if (statuses_.socketStatus() || validityTimer_.running()) {
        // Min/max gets one call per key, even for records that never arrived, while the
        // instruments get a single call without a key. The messages listener is not replayed to.
        if (IParserListener* minMax = listener(ListenerSlot::MinMaxHandler))
            for (RecordKey key : ALL_RECORD_KEYS) minMax->sailDataChanged(key);
        if (IParserListener* instruments = listener(ListenerSlot::InstrumentHandler))
            instruments->sailDataChanged(std::nullopt);
    }
    // Runs in either case, and last, so that keys just replayed as changed are then corrected to
    // stale or invalid.
    checkValidations();
}

}  // namespace ulvar
