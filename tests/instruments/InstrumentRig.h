#pragma once

// What every instrument is made with, on fakes: the app's fonts and the
// shipped instrument atlases (loaded on request), render textures, a tween
// clock advanced by hand, the blink clocks on the manual clock, and no swipe
// unless the test says so.

#include "InstrumentsTestSupport.h"
#include "core/UnitHandler.h"
#include "display/Juggler.h"
#include "instruments/Blinker.h"
#include "instruments/InstrumentContext.h"
#include "shell/ShellServices.h"
#include "ui/QuadBatcher.h"

#include <map>

namespace ulvar::test {

// The states an instrument saves, kept in memory.
struct MemoryStates final : IInstrumentStates {
    void load() override {}
    void save() override {}
    void start() override {}
    bool hasState(const QString& uid) const override { return states.count(uid) != 0; }
    std::optional<QString> getState(const QString& uid) const override {
        auto it = states.find(uid);
        if (it == states.end()) return std::nullopt;
        return it->second;
    }
    void setState(const QString& uid, const QString& state) override { states[uid] = state; }
    std::map<QString, QString> states;
};

struct InstrumentRig {
    explicit InstrumentRig(bool loadArtwork = false) {
        UnitHandler::instance().resetForTests();
        services.states = &states;
        if (loadArtwork) loaded.load();
    }
    ~InstrumentRig() { UnitHandler::instance().resetForTests(); }

    LoadedAssets loaded;
    RenderTextureContainer textures;
    Juggler juggler;
    Blinker blinker;
    MemoryStates states;
    ShellServices services;
    bool swiping = false;
    InstrumentContext context{*loaded.assets,
                              loaded.fonts.factory,
                              textures,
                              loaded.fonts.properties,
                              UnitHandler::instance(),
                              juggler,
                              blinker,
                              services,
                              [this] { return swiping; }};
};

}  // namespace ulvar::test
