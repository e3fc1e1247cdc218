// Start-up to the first frame of the shell on the 3:4 tablet (1536 x 2048,
// the default device): the composition root with the data side, the screen
// model and display, the asset loading (the UI atlas and every instrument sheet
// and description), the polar step, the instrument types, the shell's parts
// and their first frame drawn. The loaders and frames are stepped on a manual
// clock, so the time is the work alone, without the loaders' waits between
// files. The fonts are registered once per process, in the first run.

#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "startup/AppRoot.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace ulvar;

namespace {

void BM_StartUpToFirstShellFrame(benchmark::State& state) {
    test::TempFolders folders;
    SystemLogger::setSink([](const QString&) {});
    int frames = 0;
    for (auto _ : state) {
        ManualClock clock(1000);
        auto root = std::make_unique<AppRoot>(AppRoot::Options{false, &clock},
                                              DeviceProfile::desktopDefault());
        ShellSide& shell = root->shell();
        shell.start();
        frames = 0;
        while (!shell.root().shellBuilt() && frames < 1000) {
            shell.runtime().step(clock, 16);
            ++frames;
        }
        // The first frame of the shell itself.
        shell.runtime().step(clock, 16);
        benchmark::DoNotOptimize(shell.runtime().frameBuffer().constBits());
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames + 1;
    SystemLogger::setSink({});
}

}  // namespace

BENCHMARK(BM_StartUpToFirstShellFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
