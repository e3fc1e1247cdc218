/*
 * Keeps the setting in memory for cheap reads and mirrors every change to the local store.
 */
#include "logs/SaveLogSetting.h"

#include "core/UlvarLocalStore.h"

namespace ulvar {

SaveLogSetting::SaveLogSetting() : enabled_(UlvarLocalStore::getBoolean(STORE_KEY)) {}

void SaveLogSetting::setEnabled(bool on) {
    enabled_ = on;
    UlvarLocalStore::setItem(STORE_KEY, UlvarLocalStore::fromBoolean(on));
}

}  // namespace ulvar
