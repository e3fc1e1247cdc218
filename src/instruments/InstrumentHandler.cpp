/*
 * Keeps an ordered list of raw instrument pointers and passes the hub's callbacks to them through
 * one guarded loop, forEach. Adding and removing change the list and the min/max tracker together,
 * so code that touches one must touch the other. The three sailData callbacks differ only in the
 * instrument method they call.
 */
#include "instruments/InstrumentHandler.h"

#include "base/SystemLogger.h"
#include "derived/MinMaxHandler.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "instruments/BaseInstrument.h"

#include <algorithm>
#include <exception>

namespace ulvar {

InstrumentHandler::InstrumentHandler(ParserNotifier& hub, const LiveData& live,
                                     MinMaxHandler& minMax)
    : hub_(hub), live_(live), minMax_(minMax) {
    // The largest shipped layout holds 24 instruments, two pages meet in a swipe.
    instruments_.reserve(48);
}

InstrumentHandler::~InstrumentHandler() {
    // The tracker outlives this object, so instruments still listed are taken out of it here.
    removeAll();
}

void InstrumentHandler::removeAll() {
    for (BaseInstrument* i : instruments_) minMax_.removeListener(i);
    instruments_.clear();
}

void InstrumentHandler::addInstrument(PageInstrument& instrument) {
    auto* base = dynamic_cast<BaseInstrument*>(&instrument);
    if (!base) return;
    instruments_.push_back(base);
    minMax_.addListener(base);
}

void InstrumentHandler::removeInstrument(PageInstrument& instrument) {
    auto* base = dynamic_cast<BaseInstrument*>(&instrument);
    // A failed cast gives null, which the search cannot find because addInstrument stores only
    // non-null pointers.
    auto it = std::find(instruments_.begin(), instruments_.end(), base);
    if (!base || it == instruments_.end()) return;
    instruments_.erase(it);
    minMax_.removeListener(base);
}

void InstrumentHandler::replayHub() {
    hub_.activate();
}

template <class F>
void InstrumentHandler::forEach(const char* what, F&& f) {
    // By index: an instrument's redraw may change the list (a page change it starts).
    for (std::size_t i = 0; i < instruments_.size(); ++i) {
        BaseInstrument* instrument = instruments_[i];
        try {
            f(*instrument);
        } catch (const std::exception& e) {
            // insert().second is true only the first time a pointer enters failed_. An instrument
            // that throws on every data change therefore logs one line, and a later failure of it
            // in another callback adds none.
            if (failed_.insert(instrument).second)
                SystemLogger::Error(QStringLiteral("instrument %1 (%2) failed in %3: %4")
                                        .arg(instrument->id(), instrument->typeName(),
                                             QLatin1String(what), QString::fromUtf8(e.what())));
        }
    }
}

void InstrumentHandler::sailDataChanged(std::optional<RecordKey>) {
    forEach("updateDatas", [this](BaseInstrument& i) { i.updateDatas(live_, true); });
}

void InstrumentHandler::sailDataPreInvalidated(RecordKey key) {
    forEach("dataPreInvalidated", [key](BaseInstrument& i) { i.dataPreInvalidated(key); });
}

void InstrumentHandler::sailDataInvalidated(RecordKey key) {
    forEach("dataInvalidated", [key](BaseInstrument& i) { i.dataInvalidated(key); });
}

}  // namespace ulvar
