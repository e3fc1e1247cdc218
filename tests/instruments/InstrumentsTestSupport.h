#pragma once

// Shared pieces of the instrument framework tests: the app's fonts on app
// properties of their own, and the asset loader with the app's atlas reader.

#include "base/Clock.h"
#include "core/Settings.h"
#include "instruments/InstrumentAtlas.h"
#include "logs/SaveLogSetting.h"
#include "polar/PolarContainer.h"
#include "shell/AppProperties.h"
#include "support/TestSupport.h"
#include "ui/Assets.h"
#include "ui/FontFactory.h"

#include <memory>

namespace ulvar::test {

// The fonts of the app folder (the read-out face included) on properties of
// their own, with the local store in temporary folders.
struct InstrumentFonts {
    TempFolders folders;
    SaveLogSetting saveLog;
    AppProperties properties{saveLog, QString()};
    FontFactory factory{properties};
};

// The asset loader of the app folder as it is set now, at a screen scale ratio,
// building the instrument atlases with the app's reader; the loaders run on a
// clock of their own.
class LoadedAssets {
  public:
    explicit LoadedAssets(double screenScaleRatio = 1) {
        fonts.properties.setScreenScaleRatio(screenScaleRatio);
        assets = std::make_unique<Assets>(fonts.properties, polar, InstrumentFactories{},
                                          instrumentAtlasReader(fonts.properties, fonts.factory));
    }

    // Loads every queued file and builds the instruments; false when the loaders
    // never finish.
    bool load() {
        assets->loadAssets({}, [] {});
        for (int i = 0; i < 100000; ++i) {
            if (!assets->assets().isLoading() && !assets->uiAssets().isLoading()) {
                assets->loadInstruments();
                return true;
            }
            clock.advance(1);
        }
        return false;
    }

    ScopedManualClock clock;
    InstrumentFonts fonts;
    PolarContainer polar{SpeedToUse::instance(), [] { return false; }};
    std::unique_ptr<Assets> assets;
};

}  // namespace ulvar::test
