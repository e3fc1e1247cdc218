#pragma once

#include "core/RecordKey.h"

namespace ulvar {

class BaseSailData;

// What the data hub calls besides its three listeners. The composition root
// hands the hub one HubServices at construction and keeps it; a null member is
// a service not built yet, which the hub skips and the root names at start-up.

// The derived-data engine. It hands every record it derives back to
// ParserNotifier::updateListeners, nested, before the hub goes on.
class IDerivedDataEngine {
  public:
    virtual ~IDerivedDataEngine() = default;
    // `record` was just stored under `key` at data time `time` (ms since start).
    virtual void sailDataChanged(RecordKey key, BaseSailData& record, double time) = 0;
    // Every calculator forgets its inputs, its chosen sources and its history.
    virtual void resetHandlerDatas() = 0;
};

// The alarms: one call per stored record, after the listeners.
class IAlarmService {
  public:
    virtual ~IAlarmService() = default;
    virtual void sailDataChanged(RecordKey key, BaseSailData& newData) = 0;
};

// The live polar learning's inputs.
class IPolarLiveSink {
  public:
    virtual ~IPolarLiveSink() = default;
    // A "truewindc", "positionandspeed" or "vhw" record was stored; `dataTime`
    // is the aggregate's data time (ms since start) once its cascade is done.
    virtual void addLiveData(RecordKey key, BaseSailData& record, double dataTime) = 0;
    // The NMEA time of a time-bearing sentence, in epoch milliseconds.
    virtual void timestampChange(double epochMs) = 0;
};

struct HubServices {
    IDerivedDataEngine* derivedData = nullptr;
    IAlarmService* alarms = nullptr;  // AlarmHandler
    IPolarLiveSink* polar = nullptr;
};

}  // namespace ulvar
