#pragma once

#include "core/RecordKey.h"

#include <optional>

namespace ulvar {

// A listener of the data hub.
class IParserListener {
  public:
    virtual ~IParserListener() = default;
    // A record was stored under key. No key: anything may have changed (the
    // page replay tells the instruments so).
    virtual void sailDataChanged(std::optional<RecordKey> key) = 0;
    // The record under key has gone invalid (60 s without an update), or the
    // aggregate was reset.
    virtual void sailDataInvalidated(RecordKey key) = 0;
    // The record under key has gone stale (30 s without an update).
    virtual void sailDataPreInvalidated(RecordKey key) = 0;
};

}  // namespace ulvar
