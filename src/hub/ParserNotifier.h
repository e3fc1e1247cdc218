#pragma once

#include "base/Timer.h"
#include "core/RecordKey.h"
#include "hub/HubServices.h"
#include "hub/IParserListener.h"
#include "hub/SailData.h"
#include "nmea/NmeaMessage.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace ulvar {

class BaseSailData;
class Statuses;
class TimestampCalculator;

// The data hub: every record, parsed or derived, enters the live aggregate
// here. A store stamps the record and the aggregate's data time with one clock
// reading, then tells, in this order: the derived-data engine (whose derived
// records come back through updateListeners, nested and depth first), the
// listeners MinMaxHandler, MessagesHandler and InstrumentHandler, the alarms,
// and for "truewindc", "positionandspeed" and "vhw" the live polar learning.
// A 1 s validity timer announces each record going stale (30 s) and invalid
// (60 s) once per arrival.
//
// The services are the composition root's: the hub keeps a reference to them,
// so a service built later is called from the moment the root puts it in.
class ParserNotifier {
  public:
    static constexpr std::int64_t VALIDITY_CHECK_MS = 1000;

    // The listener list has three fixed places, filled as their services start.
    enum class ListenerSlot { MinMaxHandler = 0, MessagesHandler = 1, InstrumentHandler = 2 };

    // Creation performs a reset (every key is announced invalid once).
    ParserNotifier(const HubServices& services, const Statuses& statuses);
    ~ParserNotifier();
    ParserNotifier(const ParserNotifier&) = delete;
    ParserNotifier& operator=(const ParserNotifier&) = delete;

    // Puts a listener in its place (nullptr empties it). The caller keeps
    // ownership. Layers above the hub subscribe through LiveData::listen.
    void setListener(ListenerSlot slot, IParserListener* listener);
    IParserListener* listener(ListenerSlot slot) const {
        return listeners_[static_cast<int>(slot)];
    }

    // A parsed sentence's pair. AIS pairs (no record key) and pairs without a
    // record are dropped. Time-bearing records first hand their NMEA time to
    // the polar learning.
    void updateSailDatas(const NmeaPair& pair);
    // Stores one record under key and fans it out; a null record is dropped.
    void updateListeners(RecordKey key, const std::shared_ptr<BaseSailData>& record);
    // The same by key text; a text that is none of the 56 is dropped.
    void updateListeners(const QString& key, const std::shared_ptr<BaseSailData>& record);

    // Fresh aggregate, fresh time converter, validity timer stopped, every key
    // announced invalid. The parsers' records are the source connection's to reset.
    void reset();
    // The same as reset().
    void stop() { reset(); }
    // Starts the validity timer; no effect while it runs.
    void start();
    bool isValidityTimerRunning() const { return validityTimer_.running(); }

    // Announces again every key that is not fresh.
    void checkValidations();
    // The replay after a page change.
    void activate();

    // The live aggregate; a reset replaces it, so fetch it at each use.
    const SailData& sailData() const { return *data_; }

    // The NMEA time last handed to the polar learning (epoch ms), NaN before any.
    double lastNmeaTime() const { return lastNmeaTime_; }

  private:
    void store(RecordKey key, const std::shared_ptr<BaseSailData>& record);
    void handOnNmeaTime(const NmeaPair& pair);
    void validityTick();
    template <class F>
    void forEachListener(F&& f) const {
        for (IParserListener* l : listeners_)
            if (l) f(*l);
    }

    const HubServices& services_;
    const Statuses& statuses_;
    std::array<IParserListener*, 3> listeners_{};
    std::unique_ptr<SailData> data_;
    Timer validityTimer_{VALIDITY_CHECK_MS};
    std::unique_ptr<TimestampCalculator> converter_;
    double lastNmeaTime_;
};

}  // namespace ulvar
