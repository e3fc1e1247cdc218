// A frame of the wind and compass page at 2048 x 1536: the apparent wind dial
// (unzoomed and zoomed), the ground wind dial, the compass and the heading
// dial, fed ten times a second with moving wind and heading so that every
// needle is tweening, and redrawn at 60 frames a second. A second case draws
// the tactical compass the same way.
//
// Every frame runs through frame(), so a profiler can count them:
//   valgrind --tool=callgrind --toggle-collect='*frame*' gauges_bench
// gives the instructions of all frames; ULVAR_BENCH_FRAMES=1 prints their
// number at exit. ULVAR_BENCH_SHOT=DIR writes the last frame of each case there.

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "display/DisplayRuntime.h"
#include "display/Renderer.h"
#include "gauges/CompassDial.h"
#include "gauges/GroundWind.h"
#include "gauges/TacticalCompass.h"
#include "gauges/WindAngleDial.h"
#include "hub/HubServices.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "instruments/Blinker.h"
#include "instruments/InstrumentAtlas.h"
#include "logs/SaveLogSetting.h"
#include "polar/PolarContainer.h"
#include "shell/AppProperties.h"
#include "shell/ShellServices.h"
#include "ui/Assets.h"
#include "ui/FontFactory.h"
#include "ui/QuadBatcher.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ulvar;

namespace {

long framesRun = 0;

[[gnu::noinline]] void frame(DisplayRuntime& display) {
    ++framesRun;
    display.advanceFrame();
}

// The app's assets, fonts and instrument context on a clock of its own, the
// screen at a scale ratio of 2 (2048 x 1536 pixels for 1024 x 768 points).
struct Scene {
    Scene() {
        assets->loadAssets({}, [] {});
        for (int i = 0;
             i < 100000 && (assets->assets().isLoading() || assets->uiAssets().isLoading()); ++i)
            clock.advance(1);
        assets->loadInstruments();
        clock.advance(1000);
        display.stage().setColor(0x0B1F33);
    }
    ~Scene() {
        dials.clear();
        display.stage().removeChildren();
        Clock::install(nullptr);
    }

    template <class T>
    std::shared_ptr<T> place(float x, float y) {
        auto i = BaseInstrument::create<T>(context, QStringLiteral("bench"));
        i->setPosition(x, y);
        display.stage().addChild(i);
        dials.push_back(i);
        return i;
    }
    void feed(int n) {
        const double t = n * 0.1;
        auto aw = std::make_shared<ApparentWind>();
        aw->windAngle->setValue(35 * std::sin(t) + 5);
        aw->windDirection->setValue(std::fmod(360 + 35 * std::sin(t) + 5, 360));
        aw->windSpeed->setValue(14 + 3 * std::sin(t * 0.7));
        hub.updateListeners(RecordKey::apparentwind, aw);
        auto tw = std::make_shared<TrueWindC>();
        tw->windAngle->setValue(50 * std::sin(t) + 10);
        tw->windDirection->setValue(std::fmod(360 + 50 * std::sin(t) + 10, 360));
        tw->windSpeed->setValue(12);
        hub.updateListeners(RecordKey::truewindc, tw);
        auto mwd = std::make_shared<Mwd>();
        mwd->windDirection->setValue(std::fmod(360 + 40 * std::sin(t * 0.5), 360));
        mwd->windSpeed->setValue(11 + std::sin(t));
        hub.updateListeners(RecordKey::mwd, mwd);
        auto hdg = std::make_shared<Heading>();
        hdg->heading->setValue(std::fmod(360 + 200 + 30 * std::sin(t * 0.3), 360));
        hub.updateListeners(RecordKey::heading, hdg);
        auto pos = std::make_shared<PositionAndSpeed>();
        pos->cog->setValue(std::fmod(360 + 205 + 30 * std::sin(t * 0.3), 360));
        hub.updateListeners(RecordKey::positionandspeed, pos);
        auto rsa = std::make_shared<Rsa>();
        rsa->rudderSensorStarboard = 12 * std::sin(t);
        hub.updateListeners(RecordKey::rsa, rsa);
        for (const auto& d : dials) d->updateDatas(live, n > 0);
    }
    // Six frames of 1/60 s per data update: ten updates a second.
    void run(benchmark::State& state) {
        int n = 0;
        feed(n++);
        display.renderFrame();
        for (auto _ : state) {
            if (n % 6 == 0) feed(n / 6);
            ++n;
            clock.advance(16);
            frame(display);
        }
    }
    void keep(const char* name) {
        const QString dir = qEnvironmentVariable("ULVAR_BENCH_SHOT");
        if (dir.isEmpty()) return;
        QImage img(display.pixelWidth(), display.pixelHeight(),
                   QImage::Format_ARGB32_Premultiplied);
        Renderer::renderStage(display.stage(), img, {});
        QDir().mkpath(dir);
        img.save(QDir(dir).filePath(QString::fromLatin1(name)));
    }

    ManualClock clock;
    bool clockInstalled = (Clock::install(&clock), true);
    QTemporaryDir storage;
    bool stored = (AppPaths::setStorageFolder(storage.path()), true);
    SaveLogSetting saveLog;
    AppProperties properties{saveLog, QString()};
    FontFactory fonts{properties};
    PolarContainer polar{SpeedToUse::instance(), [] { return false; }};
    std::unique_ptr<Assets> assets = [this] {
        properties.setScreenScaleRatio(2);
        return std::make_unique<Assets>(properties, polar, InstrumentFactories{},
                                        instrumentAtlasReader(properties, fonts));
    }();
    DisplayRuntime display{1024, 768, 2048, 1536};
    RenderTextureContainer textures;
    Blinker blinker;
    ShellServices services;
    InstrumentContext context{*assets,
                              fonts,
                              textures,
                              properties,
                              UnitHandler::instance(),
                              display.juggler(),
                              blinker,
                              services,
                              [] { return false; },
                              &LLNAngle::instance(),
                              &polar};
    HubServices hubServices;
    ParserNotifier hub{hubServices, Statuses::instance()};
    LiveData live{hub};
    std::vector<std::shared_ptr<BaseInstrument>> dials;
};

void BM_WindPageFrame(benchmark::State& state) {
    Scene scene;
    scene.place<ApparentWindAngle>(0, 0);
    scene.place<ApparentWindAngle>(256, 0)->zoomBtnHandler();
    scene.place<GroundWind>(512, 0);
    scene.place<Compass>(768, 0);
    scene.place<HeadingDial>(0, 256);
    scene.place<TrueWindAngle>(256, 256)->digitalis();
    scene.place<GroundWind>(512, 256)->digitalis();
    scene.place<Compass>(768, 256)->digitalis();
    scene.run(state);
    scene.keep("wind-page.png");
}
BENCHMARK(BM_WindPageFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_TacticalFrame(benchmark::State& state) {
    Scene scene;
    auto t = scene.place<Durodovuv>(0, 0);
    t->setScale(768 / t->width());
    scene.run(state);
    scene.keep("tactical.png");
}
BENCHMARK(BM_TacticalFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (qEnvironmentVariableIsSet("ULVAR_BENCH_FRAMES")) std::printf("frames %ld\n", framesRun);
    return 0;
}
