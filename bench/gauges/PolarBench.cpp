// The polar plot's heavy steps on the demo polar: a file load, which rebuilds
// every wind's two drawings and the ghost composite with its rings, and one
// drawing of the measured dots of a wind that has 1,000 measured cells. The
// folder's one main() (with the application the fonts need) runs them.

#include "base/AppPaths.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "gauges/Polar.h"
#include "gauges/PolarLayer.h"
#include "instruments/InstrumentContext.h"
#include "polar/PolarContainer.h"
#include "polar/PolarEvent.h"
#include "ui/Assets.h"

#include "InstrumentBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace ulvar;

namespace {

// An instrument context without artwork: the plot builds its layers all the same.
struct Rig {
    Rig() {
        AppPaths::setStorageFolder(app.storage.path());
        app.properties.setScreenScaleRatio(2);
        app.polar.openPolarFromFile(AppPaths::appFile(PolarContainer::DEFAULT_POLAR), true);
        if (app.polar.polarTableFromFile().getAbsoluteMax() <= 0) {
            std::fprintf(stderr, "no demo polar in the app folder\n");
            std::exit(1);
        }
    }
    bench::InstrumentBench app;
    PolarInstrumentServices polarServices{&app.polar, &SpeedToUse::instance(), nullptr, nullptr};
};

Rig& rig() {
    static Rig r;
    return r;
}

void BM_FileLoadRebuildsEveryLayerAndTheGhostComposite(benchmark::State& state) {
    Rig& r = rig();
    auto plot = BaseInstrument::create<Polar>(r.app.context, Polar::TYPE, r.polarServices);
    for (auto _ : state) {
        PolarEvent loaded(PolarEvent::POLAR_FILE_LOADED);
        r.app.polar.dispatchEvent(loaded);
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
            r.app.polar.dataContainer().addPolarData(PolarData(1, 12, step / 10.0, angle));
    PolarLayerEnv env{r.app.polar, 2, false};
    auto layer = std::make_shared<PolarLayer>(
        env, 12, r.app.polar.polarTableFromFile().getAbsoluteMax(), 0x00FF00);
    for (auto _ : state) {
        layer->drawAllDots();
        benchmark::DoNotOptimize(layer->ghostLayer().dots().data());
    }
    state.counters["dots"] = static_cast<double>(layer->ghostLayer().dots().size());
}
BENCHMARK(BM_DrawAllDotsOfAThousandCells)->Unit(benchmark::kMicrosecond);

}  // namespace
