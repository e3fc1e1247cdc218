#pragma once

#include "base/Timer.h"
#include "hub/IParserListener.h"
#include "nmea/NmeaMessage.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace ulvar {

class BaseSailData;
class TimestampCalculator;

// The data hub: every record, parsed or derived, enters the live aggregate
// here. A store stamps the record and the aggregate's data time with one clock
// reading, then tells, in this order: the derived-data engine (whose derived
// records come back through updateListeners, nested and depth first), the
// listeners MinMaxHandler, MessagesHandler and InstrumentHandler, the alarms,
// and for "truewindc", "positionandspeed" and "vhw" the live polar learning.
// A 1 s validity timer announces each record going stale (30 s) and invalid
// (60 s) once per arrival.
class ParserNotifier {
  public:
    static constexpr std::int64_t VALIDITY_CHECK_MS = 1000;

    // The listener list has three fixed places, filled as their services start.
    enum class ListenerSlot { MinMaxHandler = 0, MessagesHandler = 1, InstrumentHandler = 2 };

    // Created on first use; creation performs a reset.
    static ParserNotifier& instance();
    // Drops the instance (and its timer); the next instance() starts afresh.
    static void resetForTests();

    // Puts a listener in its place (nullptr empties it). The caller keeps ownership.
    void setListener(ListenerSlot slot, IParserListener* listener);
    IParserListener* listener(ListenerSlot slot) const {
        return listeners_[static_cast<int>(slot)];
    }

    // A parsed sentence's pair. AIS ("vdm", "vdo") and pairs without a key or a
    // record are dropped. Time-bearing records first hand their NMEA time to
    // the polar learning.
    void updateSailDatas(const std::optional<NmeaPair>& pair);
    void updateSailDatas(const NmeaPair& pair);
    // Stores one record under key and fans it out. Keys that are none of the
    // 56 and null records are dropped.
    void updateListeners(const QString& key, const std::shared_ptr<BaseSailData>& record);

    // Fresh aggregate, fresh time converter, parser records back to their
    // initial values, validity timer stopped, every key announced invalid.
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

    // The NMEA time last handed to the polar learning (epoch ms), NaN before any.
    double lastNmeaTime() const { return lastNmeaTime_; }

    ~ParserNotifier();

  private:
    ParserNotifier();
    void store(int index, std::shared_ptr<BaseSailData> record);
    void handOnNmeaTime(const NmeaPair& pair);
    void validityTick();
    template <class F>
    void forEachListener(F&& f) const {
        for (IParserListener* l : listeners_)
            if (l) f(*l);
    }

    std::array<IParserListener*, 3> listeners_{};
    Timer validityTimer_{VALIDITY_CHECK_MS};
    std::unique_ptr<TimestampCalculator> converter_;
    double lastNmeaTime_;
};

}  // namespace ulvar
