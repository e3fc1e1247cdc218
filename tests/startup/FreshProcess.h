#pragma once

// The process-wide state the app's root reads and writes (statuses, settings
// configs, units, magnetic variation, the AIS tables, the sentence packeter,
// the local store) set back when a test's fixture is made and again when it
// goes. Declared after the temporary folders and before the root, so the root
// is gone before the state is set back.

#include "ais/AisContainer.h"
#include "ais/AisInterpreter.h"
#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "nmea/NmeaPacketer.h"

#include <functional>

namespace ulvar::test {

class FreshProcess {
  public:
    // Log lines go to `sink`; by default they are dropped.
    explicit FreshProcess(std::function<void(const QString&)> sink = [](const QString&) {}) {
        SystemLogger::setSink(std::move(sink));
        reset();
    }
    ~FreshProcess() {
        reset();
        SystemLogger::setSink({});
    }
    FreshProcess(const FreshProcess&) = delete;
    FreshProcess& operator=(const FreshProcess&) = delete;

  private:
    static void reset() {
        Statuses::instance().resetForTests();
        SettingsConfigs::instance().resetForTests();
        UnitHandler::instance().resetForTests();
        Direction::resetVariationForTests();
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
        NmeaPacketer::reset();
        UlvarLocalStore::resetForTests();
    }
};

}  // namespace ulvar::test
