// The polar plot's heavy steps on the demo polar: a file load, which rebuilds
// every wind's two drawings and the ghost composite with its rings, and one
// drawing of the measured dots of a wind that has 1,000 measured cells. The
// folder's one main() (with the application the fonts need) runs them.

#include "base/AppPaths.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "display/Juggler.h"
#include "gauges/Polar.h"
#include "gauges/PolarLayer.h"
#include "instruments/Blinker.h"
#include "instruments/InstrumentContext.h"
#include "logs/SaveLogSetting.h"
#include "polar/PolarContainer.h"
#include "polar/PolarEvent.h"
#include "shell/AppProperties.h"
#include "shell/ShellServices.h"
#include "ui/Assets.h"
#include "ui/FontFactory.h"
#include "ui/QuadBatcher.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace ulvar;

namespace {

// An instrument context without artwork: the plot builds its layers all the same.
struct Rig {
    Rig() {
        AppPaths::setStorageFolder(storage.path());
        properties.setScreenScaleRatio(2);
        polar.openPolarFromFile(AppPaths::appFile(PolarContainer::DEFAULT_POLAR), true);
        if (polar.polarTableFromFile().getAbsoluteMax() <= 0) {
            std::fprintf(stderr, "no demo polar in the app folder\n");
            std::exit(1);
        }
    }
    QTemporaryDir storage;
    SaveLogSetting saveLog;
    AppProperties properties{saveLog, QString()};
    FontFactory fonts{properties};
    PolarContainer polar{SpeedToUse::instance(), [] { return false; }};
    Assets assets{properties, polar};
    RenderTextureContainer textures;
    Juggler juggler;
    Blinker blinker;
    ShellServices services;
    InstrumentContext context{
        assets,  fonts,   textures, properties,          UnitHandler::instance(),
        juggler, blinker, services, [] { return false; }};
    PolarInstrumentServices polarServices{&polar, &SpeedToUse::instance(), nullptr, nullptr};
};

Rig& rig() {
    static Rig r;
    return r;
}

void BM_FileLoadRebuildsEveryLayerAndTheGhostComposite(benchmark::State& state) {
    Rig& r = rig();
    auto plot = BaseInstrument::create<Polar>(r.context, Polar::TYPE, r.polarServices);
    for (auto _ : state) {
        PolarEvent loaded(PolarEvent::POLAR_FILE_LOADED);
        r.polar.dispatchEvent(loaded);
        benchmark::DoNotOptimize(plot->ghostBitmap().constBits());
    }
}
BENCHMARK(BM_FileLoadRebuildsEveryLayerAndTheGhostComposite)->Unit(benchmark::kMillisecond);

void BM_DrawAllDotsOfAThousandCells(benchmark::State& state) {
    Rig& r = rig();
    // 1,000 distinct cells of wind 12, all within the polar's scale.
    int cells = 0;
    for (int angle = 30; angle < 330 && cells < 1000; angle += 3)
        for (int step = 20; step < 70 && cells < 1000; step += 5, ++cells)
            r.polar.dataContainer().addPolarData(PolarData(1, 12, step / 10.0, angle));
    PolarLayerEnv env{r.polar, 2, false};
    auto layer = std::make_shared<PolarLayer>(
        env, 12, r.polar.polarTableFromFile().getAbsoluteMax(), 0x00FF00);
    for (auto _ : state) {
        layer->drawAllDots();
        benchmark::DoNotOptimize(layer->ghostLayer().dots().data());
    }
    state.counters["dots"] = static_cast<double>(layer->ghostLayer().dots().size());
}
BENCHMARK(BM_DrawAllDotsOfAThousandCells)->Unit(benchmark::kMicrosecond);

}  // namespace
