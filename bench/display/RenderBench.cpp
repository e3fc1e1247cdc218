#include "base/AppPaths.h"
#include "display/BitmapFont.h"
#include "display/DisplayRuntime.h"
#include "display/FontRegistry.h"
#include "display/Image.h"
#include "display/Quad.h"
#include "display/Renderer.h"
#include "display/TextField.h"
#include "display/TextureAtlas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace ulvar;

// Every frame runs through frame(), so a profiler can count them:
//   valgrind --tool=callgrind --toggle-collect='*frame*' display_bench --benchmark_filter=NAME
// gives the instructions of all frames; the count is printed at exit
// (ULVAR_BENCH_FRAMES=1).

namespace {

long framesRun = 0;

[[gnu::noinline]] void frame(DisplayRuntime& display) {
    ++framesRun;
    display.advanceFrame();
}

[[gnu::noinline]] void frame(const Stage& stage, QImage& target,
                             const StageRenderOptions& options) {
    ++framesRun;
    Renderer::renderStage(stage, target, options);
}

std::shared_ptr<TextureAtlas> uiAtlas() {
    return TextureAtlas::fromFiles(AppPaths::appFile("assets/textures/2/ui_elements.png"),
                                   AppPaths::appFile("assets/textures/2/ui_elements.xml"), 2);
}

// An instrument page on a 1024 x 768 stage drawn at 2048 x 1536: 40 pictures of the
// UI atlas (faces, scales, badges; most 1:1, some scaled or turned and kept as
// resampled pictures), 20 text fields (labels, and read-outs in the digital face),
// one of the pictures a needle that turns about its foot.
struct Page {
    DisplayRuntime display{1024, 768, 2048, 1536};
    std::shared_ptr<Image> needle;
    std::shared_ptr<TextField> readout;
};

std::unique_ptr<Page> buildPage(const TextureAtlas& atlas) {
    FontRegistry::ensureRegistered();
    if (!BitmapFont::registered("DuvezazARURAvu"))
        if (auto font =
                BitmapFont::fromFile(AppPaths::appFile("assets/fonts/DuvezazARURAvu.fnt"), 2))
            BitmapFont::registerFont(font);
    auto page = std::make_unique<Page>();
    Stage& stage = page->display.stage();
    stage.setColor(0x0B1F33);
    const QStringList names = atlas.names();
    for (int i = 0; i < 39; ++i) {
        auto img = std::make_shared<Image>(atlas.getTexture(names[(i * 7) % names.size()]));
        img->setPosition(static_cast<float>((i % 8) * 128), static_cast<float>((i / 8) * 150));
        if (i % 10 == 3) img->setScale(1.5f);
        if (i % 10 == 7) img->setRotation(0.3f);
        stage.addChild(img);
    }
    page->needle = std::make_shared<Image>(atlas.getTexture("alarmlist_tegla"));
    page->needle->setPivot(4, 44);
    page->needle->setScale(3);
    page->needle->setPosition(512, 420);
    stage.addChild(page->needle);
    for (int i = 0; i < 19; ++i) {
        auto label = std::make_shared<TextField>(160, 32, QString("Label %1").arg(i), "Amble", 18,
                                                 0xFFFFFF, true);
        label->setPosition(static_cast<float>((i % 6) * 170),
                           static_cast<float>(60 + (i / 6) * 180));
        stage.addChild(label);
    }
    page->readout = std::make_shared<TextField>(220, 90, "12.3", "DuvezazARURAvu", 64, 0xFFFFFF);
    page->readout->setPosition(760, 640);
    stage.addChild(page->readout);
    page->display.renderFrame();
    return page;
}

// (a) Nothing changes: nothing is repainted or flushed.
void BM_IdlePage(benchmark::State& state) {
    const auto atlas = uiAtlas();
    if (!atlas) return state.SkipWithError("UI atlas missing");
    const auto page = buildPage(*atlas);
    for (auto _ : state) frame(page->display);
    state.counters["repainted"] = page->display.renderFrame().isEmpty() ? 0 : 1;
}
BENCHMARK(BM_IdlePage)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// (b) The needle turns and the read-out's digits change every frame.
void BM_NeedleAndReadout(benchmark::State& state) {
    const auto atlas = uiAtlas();
    if (!atlas) return state.SkipWithError("UI atlas missing");
    const auto page = buildPage(*atlas);
    int n = 0;
    long long pixels = 0;
    page->display.onRender = [&](const QRegion& r) {
        for (const QRect& rect : r) pixels += static_cast<long long>(rect.width()) * rect.height();
    };
    for (auto _ : state) {
        ++n;
        page->needle->setRotation(n * 0.02f);
        page->readout->setText(QString::number((n % 1000) / 10.0, 'f', 1));
        frame(page->display);
    }
    state.counters["pixels/frame"] = static_cast<double>(pixels) / n;
}
BENCHMARK(BM_NeedleAndReadout)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// (c) The same page redrawn whole every frame, as without damage tracking.
void BM_PageFullRedraw(benchmark::State& state) {
    const auto atlas = uiAtlas();
    if (!atlas) return state.SkipWithError("UI atlas missing");
    const auto page = buildPage(*atlas);
    QImage target(2048, 1536, QImage::Format_ARGB32_Premultiplied);
    int n = 0;
    for (auto _ : state) {
        ++n;
        page->needle->setRotation(n * 0.02f);
        page->readout->setText(QString::number((n % 1000) / 10.0, 'f', 1));
        frame(page->display.stage(), target, {});
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PageFullRedraw)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// 200 rotated, scaled, half-transparent sub-images of the UI atlas and 20 text
// fields on a 1024 x 768 stage drawn at 2048 x 1536: one frame of a busy page,
// redrawn whole. Kept: what stands still is copied from its resampled picture.
// Fresh: every picture is resampled again, as when everything moves.
void renderBusyScene(benchmark::State& state, bool keepPictures) {
    const auto atlas = uiAtlas();
    if (!atlas) return state.SkipWithError("UI atlas missing");
    DisplayRuntime display(1024, 768, 2048, 1536);
    Stage& stage = display.stage();
    const QStringList names = atlas->names();
    for (int i = 0; i < 200; ++i) {
        auto img = std::make_shared<Image>(atlas->getTexture(names[i % names.size()]));
        img->setPosition(static_cast<float>((i * 37) % 1000), static_cast<float>((i * 53) % 740));
        img->setRotation(i * 0.1f);
        img->setScale(0.6f + (i % 5) * 0.2f);
        img->setAlpha(0.5f + (i % 2) * 0.3f);
        stage.addChild(img);
    }
    for (int i = 0; i < 20; ++i) {
        auto tf = std::make_shared<TextField>(200, 40, QString("Wind %1 kn").arg(i), "Amble", 20,
                                              0xFFFFFF, true);
        tf->setPosition(static_cast<float>((i % 5) * 200), static_cast<float>((i / 5) * 180));
        stage.addChild(tf);
    }
    QImage target(2048, 1536, QImage::Format_ARGB32_Premultiplied);
    StageRenderOptions options;
    options.reuseCaches = keepPictures;
    Renderer::renderStage(stage, target, options);  // the pictures are made once beforehand
    for (auto _ : state) {
        frame(stage, target, options);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_RenderFrame(benchmark::State& state) {
    renderBusyScene(state, true);
}
void BM_RenderFrameFresh(benchmark::State& state) {
    renderBusyScene(state, false);
}
// CPU time of the whole process: the raster engine can hand fills to worker
// threads, and their time is part of what a frame costs.
BENCHMARK(BM_RenderFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameFresh)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A learned polar plot: 6000 dots of 4 x 4 pixels at a quarter scale and a
// fifth of their alpha, as the polar instrument shows a long run's cloud, on a
// 1024 x 768 stage drawn at 2048 x 1536 and redrawn whole (a page change or a
// swipe). Pictures this small are made again on each draw rather than kept, so
// that a plot's memory does not grow with its cloud.
void BM_PlotOfSixThousandDotsRedrawn(benchmark::State& state) {
    QImage dot(4, 4, QImage::Format_ARGB32_Premultiplied);
    dot.fill(QColor(255, 160, 0));
    const TexturePtr texture = Texture::fromImage(dot, 4);
    Stage stage(1024, 768, 0x0B1F33);
    auto plot = std::make_shared<Sprite>();
    plot->setScale(1.37f);
    stage.addChild(plot);
    for (int i = 0; i < 6000; ++i) {
        auto img = std::make_shared<Image>(texture);
        img->setPosition(static_cast<float>((i * 37) % 700) + 0.3f,
                         static_cast<float>((i * 53) % 540) + 0.6f);
        img->setAlpha(0.2f);
        plot->addChild(img);
    }
    QImage target(2048, 1536, QImage::Format_ARGB32_Premultiplied);
    StageRenderOptions options;
    Renderer::renderStage(stage, target, options);
    for (auto _ : state) {
        frame(stage, target, options);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PlotOfSixThousandDotsRedrawn)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (qEnvironmentVariableIntValue("ULVAR_BENCH_FRAMES") == 1)
        std::fprintf(stderr, "frames run: %ld\n", framesRun);
    return 0;
}
