#include "base/AppPaths.h"
#include "display/DisplayRuntime.h"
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

using namespace ulvar;

namespace {

// 200 rotated, scaled, half-transparent sub-images of the UI atlas and 20 text
// fields on a 1024 x 768 stage drawn at 2048 x 1536: one frame of a busy page.
void BM_RenderFrame(benchmark::State& state) {
    auto atlas = TextureAtlas::fromFiles(AppPaths::appFile("assets/textures/2/ui_elements.png"),
                                         AppPaths::appFile("assets/textures/2/ui_elements.xml"), 2);
    if (!atlas) {
        state.SkipWithError("UI atlas missing");
        return;
    }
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
    std::vector<std::shared_ptr<TextField>> texts;
    for (int i = 0; i < 20; ++i) {
        auto tf = std::make_shared<TextField>(200, 40, QString("Wind %1 kn").arg(i), "Amble", 20,
                                              0xFFFFFF, true);
        tf->setPosition(static_cast<float>((i % 5) * 200), static_cast<float>((i / 5) * 180));
        stage.addChild(tf);
        texts.push_back(tf);
    }
    QImage target(2048, 1536, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    for (auto _ : state) {
        Renderer::renderStage(stage, painter, 2048, 1536);
        benchmark::DoNotOptimize(target.constBits());
    }
}
// CPU time of the whole process: the raster engine can hand fills to worker
// threads, and their time is part of what a frame costs.
BENCHMARK(BM_RenderFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
