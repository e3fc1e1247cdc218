// A frame of the busiest page, page 3 of the 3:4 layouts (the tablet, 1536 x
// 2048), in the whole app while data flows: the real sailing log goes in
// through the source connection at its own pace (about 9 lines a second,
// 0.15 per 16 ms frame) and every frame advances the clock 16 ms, so the
// needles tween, the read-outs change and the frame loop repaints what moved.
// One iteration is one frame: the lines due, the derived data, the feed to
// the page's instruments and the repaint. The budget is 16.7 ms.
//
// "once/page3_frames" runs 600 frames (10 s of sailing) through
// framesOnce() for callgrind (scripts/frame-instructions.sh).

#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "link/SocketDispatcher.h"
#include "startup/AppRoot.h"
#include "support/TestSupport.h"
#include "ui/StageContainer.h"
#include "ui/UlvarDizeve.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ulvar;

namespace {

constexpr double LINES_PER_FRAME = 9.0 * 16 / 1000;
constexpr int ONCE_FRAMES = 600;

const QList<QByteArray>& sailingLines() {
    static const QList<QByteArray> lines = [] {
        QFile f(QStringLiteral(ULVAR_TESTDATA_DIR "/nmea/irene-geneva-race-2014-06-29.nmea"));
        QList<QByteArray> out;
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty()) out << l.trimmed() + "\r\n";
        return out;
    }();
    return lines;
}

// The app on the tablet on a manual clock, page 3 showing, a minute of the
// log already through so every instrument has its data.
struct Page3 {
    test::TempFolders folders;
    ManualClock clock{1000};
    std::unique_ptr<AppRoot> root;
    qsizetype next = 0;
    double owed = 0;

    Page3() {
        SystemLogger::setSink([](const QString&) {});
        root = std::make_unique<AppRoot>(AppRoot::Options{false, &clock},
                                         DeviceProfile::desktopDefault());
        ShellSide& shell = root->shell();
        shell.start();
        for (int i = 0; i < 1000 && !shell.root().shellBuilt(); ++i)
            shell.runtime().step(clock, 16);
        StageContainer& strip = *shell.root().stageContainer();
        for (const auto& page : strip.container())
            if (page->title() == QLatin1String("Page 3")) strip.activateStage(page->id());
        for (int i = 0; i < 60 * 60; ++i) frame();
    }
    ~Page3() {
        root.reset();
        SystemLogger::setSink({});
    }
    bool onPage3() const {
        const UlvarStage* active = root->shell().root().stageContainer()->active();
        return active && active->title() == QLatin1String("Page 3");
    }
    void frame() {
        const QList<QByteArray>& lines = sailingLines();
        for (owed += LINES_PER_FRAME; owed >= 1; owed -= 1)
            root->data().link().handleSocketData(lines[next++ % lines.size()]);
        root->shell().runtime().step(clock, 16);
    }
};

[[gnu::noinline]] void framesOnce(Page3& app, int frames) {
    for (int i = 0; i < frames; ++i) app.frame();
}

bool ready(benchmark::State& state, const Page3& app) {
    if (sailingLines().isEmpty()) {
        state.SkipWithError("missing test data nmea/irene-geneva-race-2014-06-29.nmea");
        return false;
    }
    if (!app.onPage3()) {
        state.SkipWithError("page 3 is not showing");
        return false;
    }
    return true;
}

void BM_Page3Frame(benchmark::State& state) {
    Page3 app;
    if (!ready(state, app)) return;
    const std::int64_t painted = app.root->shell().runtime().frameCount();
    for (auto _ : state) app.frame();
    state.counters["frames"] =
        static_cast<double>(app.root->shell().runtime().frameCount() - painted);
}

void BM_Page3FramesOnce(benchmark::State& state) {
    Page3 app;
    if (!ready(state, app)) return;
    for (auto _ : state) framesOnce(app, ONCE_FRAMES);
    state.counters["frames"] = ONCE_FRAMES;
}

}  // namespace

BENCHMARK(BM_Page3Frame)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Page3FramesOnce)->Name("once/page3_frames")->Iterations(1);
