// Reading one instrument atlas description, and building one instrument's
// display tree from it: the apparent wind dial, the largest description, with
// both faces, its frame animation and seven digit read-outs.

#include "base/AppPaths.h"
#include "instruments/InstrumentAtlas.h"
#include "logs/SaveLogSetting.h"
#include "shell/AppProperties.h"
#include "ui/FontFactory.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace ulvar;

namespace {

// Times four things: parsing an instrument description, the bare XML pass over the same text,
// building a sprite tree from a parsed atlas, and parsing plus building. The inputs are loaded
// before the timed loops, and a missing one ends the program. The pictures, the atlas and the app
// properties all take this one ratio, so change it here and not at a single use.
constexpr float RATIO = 2;

// Returns the whole text already decoded, which keeps file access and UTF-8 decoding out of the
// measured loops.
QString description(const char* atlas) {
    QFile f(AppPaths::appFile(QStringLiteral("assets/instruments/%1.xml").arg(atlas)));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no description %s in the app folder\n", atlas);
        std::exit(1);
    }
    return QString::fromUtf8(f.readAll());
}

// Exits on a null texture, so callers can pass the result on without checking it.
TexturePtr picture(const char* name) {
    auto t = Texture::fromFile(
        AppPaths::appFile(QStringLiteral("assets/instruments/%1.png").arg(name)), RATIO);
    if (!t) {
        std::fprintf(stderr, "no picture %s in the app folder\n", name);
        std::exit(1);
    }
    return t;
}

// Members are built in declaration order and each later one needs an earlier one: properties takes
// saveLog, factory takes properties. The constructor body runs after all of them, so the storage
// folder and the scale ratio are set once the factory already exists.
struct Fonts {
    Fonts() {
        AppPaths::setStorageFolder(storage.path());
        properties.setScreenScaleRatio(RATIO);
    }
    QTemporaryDir storage;
    SaveLogSetting saveLog;
    AppProperties properties{saveLog, QString()};
    FontFactory factory{properties};
};

// Built on the first call, which comes from inside a benchmark and so after main has created the
// QGuiApplication.
Fonts& fonts() {
    static Fonts f;
    return f;
}

void BM_ParseDescription(benchmark::State& state) {
    const QString xml = description("app_wind");
    for (auto _ : state) {
        InstrumentAtlas atlas(xml, RATIO, &fonts().factory, "app_wind");
        benchmark::DoNotOptimize(atlas.records().size());
    }
    // size() counts UTF-16 units of two bytes each: a text of 10,000 units is reported as 20,000
    // bytes per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * xml.size() * 2);
}
BENCHMARK(BM_ParseDescription)->Unit(benchmark::kMicrosecond);

// The XML reader alone over the same text, for what the reading itself costs.
void BM_XmlReaderAlone(benchmark::State& state) {
    const QString xml = description("app_wind");
    for (auto _ : state) {
        QXmlStreamReader r(xml);
        int attributes = 0;
        // atEnd() also turns true on a parse error, so malformed text ends the loop instead of
        // hanging it.
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement) attributes += r.attributes().size();
        benchmark::DoNotOptimize(attributes);
    }
}
BENCHMARK(BM_XmlReaderAlone)->Unit(benchmark::kMicrosecond);

// The parts of the wind dial, in drawing order, each from its own picture.
DynamicSpritePtr buildWindDial(const InstrumentAtlas& a, const TexturePtr& wind,
                               const TexturePtr& basic) {
    // The dial gets six direct children, and the order of the addChild calls sets the stacking:
    // the analog background first, the digital parts last and on top.
    auto dial = std::make_shared<DynamicSprite>();
    auto analogBackground = std::make_shared<DynamicSprite>();
    a.getComponentAsImageWithParent(wind, "analog.instance2", *analogBackground);
    a.getComponentAsImageWithParent(basic, "analog.instance11", *analogBackground);
    dial->addChild(analogBackground);
    auto analog = std::make_shared<DynamicSprite>();
    a.getComponentAsAnimatedSpriteWithParent(wind, "analog.anim", *analog);
    for (const char* p :
         {"analog.zoom_btn", "analog.ico_zoomin", "analog.ico_zoomout", "analog.mutato1"})
        a.getComponentAsImageWithParent(wind, p, *analog);
    for (const char* p : {"analog.mutato", "analog.max", "analog.min"})
        a.getComponentAsImageWithParent(basic, p, *analog);
    dial->addChild(analog);
    auto center = std::make_shared<DynamicSprite>();
    a.getComponentAsImageWithParent(wind, "analog.instance7", *center);
    a.getComponentAsTextFieldWithParent("analog.ulabel", *center);
    auto analogDigits = std::make_shared<DynamicSprite>();
    // The digits go into analogDigits, but center is lent to the call as a second sprite, so it
    // has to be created first.
    a.getTextFieldComponentWithParent(basic, "analog.digi", *analogDigits, center.get(),
                                      VAlign::Top, HAlign::Right, 0.9f);
    dial->addChild(center);
    dial->addChild(analogDigits);
    auto digitalBackground = std::make_shared<DynamicSprite>();
    a.getComponentAsImageWithParent(wind, "digital.instance12", *digitalBackground);
    a.getComponentAsTextFieldWithParent("digital.sidelabel", *digitalBackground, VAlign::Bottom,
                                        HAlign::Center, 0.85f);
    a.getComponentAsTextFieldWithParent("digital.ulabel", *digitalBackground);
    auto digital = std::make_shared<DynamicSprite>();
    for (const char* p : {"digital.digi1", "digital.digi2"})
        a.getTextFieldComponentWithParent(basic, p, *digital, digitalBackground.get());
    for (const char* p :
         {"digital.digimin1", "digital.digimax1", "digital.digimin2", "digital.digimax2"})
        a.getTextFieldComponentWithParent(basic, p, *digital, digitalBackground.get(),
                                          VAlign::Center, HAlign::Right, 1, 0xFFEEA3);
    dial->addChild(digitalBackground);
    dial->addChild(digital);
    return dial;
}

void BM_BuildInstrumentTree(benchmark::State& state) {
    const InstrumentAtlas atlas(description("app_wind"), RATIO, &fonts().factory, "app_wind");
    const TexturePtr wind = picture("wind_common"), basic = picture("basic_common");
    int parts = 0;
    for (auto _ : state) {
        // The tree is released at the end of each iteration, so tearing it down is part of the
        // measured time.
        DynamicSpritePtr dial = buildWindDial(atlas, wind, basic);
        parts = dial->numChildren();
        benchmark::DoNotOptimize(dial);
    }
    // Six is the number of addChild calls on dial in buildWindDial; adding or removing a layer
    // there means changing it here too. The check stands after the loop so that it is not timed.
    if (parts != 6) state.SkipWithError("the dial was not built whole");
}
BENCHMARK(BM_BuildInstrumentTree)->Unit(benchmark::kMicrosecond);

// Both: what the splash's step costs for this instrument type and one instrument.
void BM_ParseAndBuild(benchmark::State& state) {
    const QString xml = description("app_wind");
    const TexturePtr wind = picture("wind_common"), basic = picture("basic_common");
    for (auto _ : state) {
        // Unlike in BM_BuildInstrumentTree, the atlas is made anew in each iteration; only the
        // text and the pictures are reused.
        InstrumentAtlas atlas(xml, RATIO, &fonts().factory, "app_wind");
        benchmark::DoNotOptimize(buildWindDial(atlas, wind, basic));
    }
}
BENCHMARK(BM_ParseAndBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QGuiApplication is constructed, so this must come first
    // for the program to run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Removes the benchmark flags it recognises from argv, after Qt has taken its own.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
