// Ulvar: the desktop host. Shows the stage in a window sized to fit the desktop,
// or, with --screenshot, plays a scripted list of taps and drags offscreen and
// writes the picture of the full screen. The data side runs from the
// composition root; --demo replays the demo log through it.

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "display/DeviceProfile.h"
#include "display/DisplayRuntime.h"
#include "display/DisplayWindow.h"
#include "display/FontRegistry.h"
#include "display/Image.h"
#include "display/PlatformServices.h"
#include "display/TextField.h"
#include "startup/AppRoot.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace ulvar;

namespace {

struct Scene {
    std::shared_ptr<Image> spinner;
    std::shared_ptr<TextField> frames;
    std::shared_ptr<TextField> data;
};

// For now the stage shows the splash: launch picture, turning spinner, the
// version, and a frame counter with a line on the data arriving.
Scene buildScene(DisplayRuntime& rt, const QString& version, const AppRoot& root) {
    Stage& stage = rt.stage();
    stage.setColor(0x0B1F33);
    Scene s;
    const float w = stage.stageWidth(), h = stage.stageHeight();
    if (auto launch = Texture::fromFile(AppPaths::appFile("assets/textures/launch.png"))) {
        auto img = std::make_shared<Image>(launch);
        img->setWidth(w);
        img->setHeight(h);
        stage.addChild(img);
    }
    if (auto spin = Texture::fromFile(AppPaths::appFile("assets/textures/spinner.png"),
                                      rt.contentScaleFactor())) {
        s.spinner = std::make_shared<Image>(spin);
        s.spinner->setPivot(spin->width() / 2, spin->height() / 2);
        s.spinner->setPosition(w / 2, h * 0.62f);
        stage.addChild(s.spinner);
    }
    auto versionText =
        std::make_shared<TextField>(w, 24, "version " + version, "Amble", 14, 0xEEF2F6, true);
    versionText->setY(h - 100);
    stage.addChild(versionText);
    s.frames = std::make_shared<TextField>(w, 24, "frame 0", "Amble", 12, 0x8A99A8, false);
    s.frames->setY(h - 76);
    stage.addChild(s.frames);
    s.data = std::make_shared<TextField>(w, 44, "", "Amble", 12, 0xB8C4D0, false);
    s.data->setY(h - 52);
    stage.addChild(s.data);
    Scene copy = s;
    rt.addEnterFrame([copy, &rt, &root](double) {
        if (copy.spinner) copy.spinner->setRotation(copy.spinner->rotation() + 0.08f);
        copy.frames->setText(QStringLiteral("frame %1").arg(rt.frameCount()));
        copy.data->setText(root.dataFlowLine());
    });
    return s;
}

// "tap X Y; drag X1 Y1 X2 Y2; frames N" in stage points.
bool playScript(DisplayRuntime& rt, ManualClock& clock, const QString& script) {
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) rt.step(clock, 16);
    };
    for (const QString& raw : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = raw.simplified().split(QLatin1Char(' '));
        auto num = [&](int i) { return i < p.size() ? p[i].toFloat() : 0.f; };
        if (p[0] == QLatin1String("tap") && p.size() == 3) {
            rt.processTouches({{0, TouchPhase::Began, num(1), num(2)}});
            frames(1);
            rt.processTouches({{0, TouchPhase::Ended, num(1), num(2)}});
            frames(1);
        } else if (p[0] == QLatin1String("drag") && p.size() == 5) {
            rt.processTouches({{0, TouchPhase::Began, num(1), num(2)}});
            for (int i = 1; i <= 10; ++i) {
                frames(1);
                rt.processTouches({{0, TouchPhase::Moved, num(1) + (num(3) - num(1)) * i / 10,
                                    num(2) + (num(4) - num(2)) * i / 10}});
            }
            rt.processTouches({{0, TouchPhase::Ended, num(3), num(4)}});
            frames(1);
        } else if (p[0] == QLatin1String("frames") && p.size() == 2) {
            frames(p[1].toInt());
        } else {
            std::fprintf(stderr, "unknown script step: %s\n", qPrintable(raw));
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Ulvar");
    QCoreApplication::setApplicationName("ulvar");
    QCoreApplication::setApplicationVersion(QStringLiteral(ULVAR_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription("Ulvar sailing instrument display");
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption deviceOpt(
        "device", "Screen to pose as: " + DeviceProfile::names().join(", ") + ", or WxH@dpi.",
        "name", "tablet");
    QCommandLineOption shotOpt("screenshot", "Render offscreen, write a PNG and exit.", "file");
    QCommandLineOption scriptOpt(
        "script", "Steps before the screenshot: \"tap X Y; drag X1 Y1 X2 Y2; frames N\".", "steps");
    QCommandLineOption demoOpt("demo", "Replay the demo log from the start.");
    parser.addOptions({deviceOpt, shotOpt, scriptOpt, demoOpt});
    parser.process(app);

    const auto profile = DeviceProfile::byName(parser.value(deviceOpt));
    if (!profile) {
        std::fprintf(stderr, "unknown device %s\n", qPrintable(parser.value(deviceOpt)));
        return 2;
    }
    FontRegistry::ensureRegistered();
    // A placeholder stage 360 points wide until the screen model of the shell arrives.
    const float stageW = 360, stageH = std::round(360.f * profile->height / profile->width);
    DisplayRuntime runtime(stageW, stageH, profile->width, profile->height);
    // A scripted offscreen run moves time only by its own frames.
    ManualClock scriptClock;
    AppRoot root({parser.isSet(demoOpt), parser.isSet(shotOpt) ? &scriptClock : nullptr});
    const QString version = root.platform().applicationVersion();

    if (parser.isSet(shotOpt)) {
        ManualClock& clock = scriptClock;
        buildScene(runtime, version, root);
        const bool ok = playScript(runtime, clock, parser.value(scriptOpt));
        runtime.step(clock, 16);
        const QImage shot = runtime.renderToImage();
        if (!ok || !shot.save(parser.value(shotOpt))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(parser.value(shotOpt)));
            return 1;
        }
        std::printf("screenshot %dx%d written to %s\n", shot.width(), shot.height(),
                    qPrintable(parser.value(shotOpt)));
        return 0;
    }

    buildScene(runtime, version, root);
    DisplayWindow window(runtime);
    window.setTitle("Ulvar " + version + " - " + profile->name);
    // Shown scaled to fit the desktop, keeping the device's proportions.
    QSize size(profile->width, profile->height);
    if (QScreen* screen = app.primaryScreen()) {
        const QSize avail = screen->availableSize() * 0.9;
        size.scale(size.boundedTo(avail).expandedTo(QSize(200, 200)), Qt::KeepAspectRatio);
        size = size.boundedTo(avail);
    }
    window.resize(size);
    window.show();
    if (auto* desktop = dynamic_cast<DesktopServices*>(&root.platform()))
        desktop->setWindowId(window.winId());
    runtime.start();
    return app.exec();
}
