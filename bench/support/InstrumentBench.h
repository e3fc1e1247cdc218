#pragma once

// What an instrument needs around it in a benchmark: a storage folder of its
// own, the properties, fonts, polar and assets, the render textures, the
// juggler, the blinker and the shell services, bundled as the instrument
// context. The benchmark points the app's storage at `storage` itself.

#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "derived/MinMaxHandler.h"
#include "display/Juggler.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "instruments/Blinker.h"
#include "instruments/InstrumentAtlas.h"
#include "instruments/InstrumentContext.h"
#include "instruments/InstrumentHandler.h"
#include "logs/SaveLogSetting.h"
#include "polar/PolarContainer.h"
#include "shell/AppProperties.h"
#include "shell/ShellServices.h"
#include "ui/Assets.h"
#include "ui/FontFactory.h"
#include "ui/QuadBatcher.h"

#include <QString>
#include <QTemporaryDir>

namespace ulvar::bench {

struct InstrumentBench {
    enum class Artwork { None, Shipped };

    // `artwork`: whether the assets build the shipped instrument atlases
    // (they are read once the benchmark loads them).
    explicit InstrumentBench(Artwork artwork = Artwork::None)
        : assets(properties, polar, InstrumentFactories{},
                 artwork == Artwork::Shipped ? instrumentAtlasReader(properties, fonts)
                                             : InstrumentAtlasReader{}) {}

    QTemporaryDir storage;
    SaveLogSetting saveLog;
    AppProperties properties{saveLog, QString()};
    FontFactory fonts{properties};
    PolarContainer polar{SpeedToUse::instance(), [] { return false; }};
    Assets assets;
    RenderTextureContainer textures;
    Juggler juggler;
    Blinker blinker;
    ShellServices services;
    InstrumentContext context{
        assets,  fonts,   textures, properties,          UnitHandler::instance(),
        juggler, blinker, services, [] { return false; }};
};

// The road from a stored record to the read-outs: the hub, its live-data
// view, the min/max tracker in its place and the instrument feed.
// Its owner takes its instruments out of the feed before they go.
struct FeedStack {
    // What the hub does for one stored record, after stamping it.
    void round(RecordKey key) {
        minMax.sailDataChanged(key);
        feed.sailDataChanged(key);
    }

    HubServices hubServices;
    ParserNotifier hub{hubServices, Statuses::instance()};
    LiveData live{hub};
    MinMaxHandler minMax{live, UnitHandler::instance()};
    Subscription minMaxPlace = live.listen(ParserNotifier::ListenerSlot::MinMaxHandler, minMax);
    InstrumentHandler feed{hub, live, minMax};
};

}  // namespace ulvar::bench
