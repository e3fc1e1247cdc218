// Ulvar: the desktop host. Shows the stage in a window sized to fit the desktop,
// or, with --screenshot, plays a scripted list of taps and drags offscreen and
// writes the picture of the full screen. The data side runs from the
// composition root; --demo replays the demo log through it.

#include "AppWindow.h"
#include "ScaledClock.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "base/Timer.h"
#include "display/DeviceProfile.h"
#include "display/DisplayRuntime.h"
#include "display/DisplayWindow.h"
#include "display/FontRegistry.h"
#include "display/Image.h"
#include "display/PlatformServices.h"
#include "display/TextField.h"
#include "startup/AppRoot.h"
#include "ui/StageContainer.h"
#include "ui/UlvarDizeve.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSslCertificate>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <vector>

using namespace ulvar;

namespace {

// A script runs at most this many frames in all: ten minutes at 60 a second.
constexpr int MAX_SCRIPT_FRAMES = 36'000;

// A wait lets the real event loop run at most this long (milliseconds).
constexpr int MAX_WAIT_MS = 60'000;
// While waiting, the manual clock moves by one frame per this much real time.
constexpr int WAIT_FRAME_MS = 16;

struct Step {
    enum class Kind { Tap, Drag, Frames, Wait, Type, Erase } kind;
    std::vector<float> at;  // stage points
    int frames = 0;         // the frames the step runs
    int count = 0;          // wait: milliseconds; erase: characters
    QString text;           // type: what is typed
};

const char* const STEPS_HELP =
    "the steps are \"tap X Y\", \"drag X1 Y1 X2 Y2\", \"frames N\", \"wait MS\", "
    "\"type TEXT\" and \"erase N\"";

// "tap X Y; drag X1 Y1 X2 Y2; frames N; wait MS; type TEXT; erase N" in stage
// points, checked whole before anything runs. "wait" lets the real event loop
// run (network answers arrive) while the manual clock follows, a frame per 16
// ms; "type" types into the focused input (a tap on an input focuses it) and
// "erase" takes N characters off its end. Nothing, and `error` says which step
// is wrong and why.
std::optional<std::vector<Step>> parseScript(const QString& script, QString& error) {
    std::vector<Step> steps;
    long long total = 0;
    int index = 0;
    for (const QString& raw : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString text = raw.simplified();
        if (text.isEmpty()) continue;
        ++index;
        auto fail = [&](const QString& why) {
            error = QStringLiteral("script step %1 \"%2\": %3").arg(index).arg(text, why);
            return std::nullopt;
        };
        const QStringList p = text.split(QLatin1Char(' '));
        const QString& name = p[0];
        Step step{Step::Kind::Frames, {}, 0, 0, {}};
        qsizetype numbers = 0;
        if (name == QLatin1String("type")) {
            step = {Step::Kind::Type, {}, 1, 0, text.mid(name.size() + 1)};
            if (step.text.isEmpty()) return fail(QStringLiteral("type takes a text"));
            total += step.frames;
            steps.push_back(std::move(step));
            continue;
        }
        if (name == QLatin1String("wait") || name == QLatin1String("erase")) {
            const bool wait = name == QLatin1String("wait");
            const int most = wait ? MAX_WAIT_MS : 1000;
            bool ok = false;
            const int n = p.size() == 2 ? p[1].toInt(&ok) : 0;
            if (!ok || n < 1 || n > most)
                return fail(
                    QStringLiteral("%1 takes one whole number from 1 to %2").arg(name).arg(most));
            step = {wait ? Step::Kind::Wait : Step::Kind::Erase, {}, wait ? 0 : 1, n, {}};
            steps.push_back(std::move(step));
            continue;
        }
        if (name == QLatin1String("tap")) {
            step = {Step::Kind::Tap, {}, 2, 0, {}};
            numbers = 2;
        } else if (name == QLatin1String("drag")) {
            step = {Step::Kind::Drag, {}, 11, 0, {}};
            numbers = 4;
        } else if (name == QLatin1String("frames")) {
            numbers = 1;
        } else {
            return fail(
                QStringLiteral("unknown step \"%1\"; %2").arg(name, QLatin1String(STEPS_HELP)));
        }
        if (p.size() - 1 != numbers)
            return fail(QStringLiteral("%1 takes %2 number%3, not %4")
                            .arg(name)
                            .arg(numbers)
                            .arg(numbers == 1 ? "" : "s")
                            .arg(p.size() - 1));
        if (step.kind == Step::Kind::Frames) {
            bool ok = false;
            const int n = p[1].toInt(&ok);
            if (!ok || n < 1 || n > MAX_SCRIPT_FRAMES)
                return fail(QStringLiteral("N must be a whole number from 1 to %1, not \"%2\"")
                                .arg(MAX_SCRIPT_FRAMES)
                                .arg(p[1]));
            step.frames = n;
        } else {
            for (qsizetype i = 1; i < p.size(); ++i) {
                bool ok = false;
                const float v = p[i].toFloat(&ok);
                if (!ok || !std::isfinite(v))
                    return fail(QStringLiteral("\"%1\" is not a number of stage points").arg(p[i]));
                step.at.push_back(v);
            }
        }
        total += step.frames;
        if (total > MAX_SCRIPT_FRAMES)
            return fail(QStringLiteral("the script would run more than %1 frames in all")
                            .arg(MAX_SCRIPT_FRAMES));
        steps.push_back(std::move(step));
    }
    return steps;
}

void playScript(DisplayRuntime& rt, ManualClock& clock, const std::vector<Step>& steps) {
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) rt.step(clock, 16);
    };
    for (const Step& s : steps) {
        const std::vector<float>& a = s.at;
        switch (s.kind) {
            case Step::Kind::Tap:
                rt.processTouches({{0, TouchPhase::Began, a[0], a[1]}});
                frames(1);
                rt.processTouches({{0, TouchPhase::Ended, a[0], a[1]}});
                frames(1);
                break;
            case Step::Kind::Drag:
                rt.processTouches({{0, TouchPhase::Began, a[0], a[1]}});
                for (int i = 1; i <= 10; ++i) {
                    frames(1);
                    rt.processTouches({{0, TouchPhase::Moved, a[0] + (a[2] - a[0]) * i / 10,
                                        a[1] + (a[3] - a[1]) * i / 10}});
                }
                rt.processTouches({{0, TouchPhase::Ended, a[2], a[3]}});
                frames(1);
                break;
            case Step::Kind::Frames:
                frames(s.frames);
                break;
            case Step::Kind::Wait: {
                // The event loop turns for a frame's time, then the manual
                // clock moves by a frame: timers and network answers both run.
                QElapsedTimer real;
                real.start();
                while (real.elapsed() < s.count) {
                    QEventLoop loop;
                    QTimer::singleShot(WAIT_FRAME_MS, &loop, &QEventLoop::quit);
                    loop.exec();
                    frames(1);
                }
                break;
            }
            case Step::Kind::Type:
                rt.commitText(s.text);
                frames(1);
                break;
            case Step::Kind::Erase:
                for (int i = 0; i < s.count; ++i) rt.keyPress(Qt::Key_Backspace, {});
                frames(1);
                break;
        }
    }
}

// With the address space used up, Qt's shared thread pool may hold workers
// that never started; tearing the application down would wait for them for
// ever, so a run that ran out of memory leaves at once.
[[noreturn]] void exitOutOfMemory() {
    std::fflush(nullptr);
    std::_Exit(3);
}

// Renders offscreen after the script and writes the picture as PNG; the exit
// code and a line on stderr say what went wrong.
int takeScreenshot(DisplayRuntime& runtime, AppRoot& root, ManualClock& clock, const QString& file,
                   const QString& script) {
    QString error;
    const auto steps = parseScript(script, error);
    if (!steps) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    root.shell().start();
    playScript(runtime, clock, *steps);
    runtime.step(clock, 16);
    const QImage shot = runtime.renderToImage();
    if (shot.isNull()) {
        const double mib =
            double(runtime.pixelWidth()) * runtime.pixelHeight() * 4 / (1024.0 * 1024.0);
        std::fprintf(stderr, "cannot make a %dx%d picture (%.0f MiB): out of memory\n",
                     runtime.pixelWidth(), runtime.pixelHeight(), mib);
        exitOutOfMemory();
    }
    const QFileInfo target(file);
    if (!target.absoluteDir().exists()) {
        std::fprintf(stderr, "cannot write %s: the folder %s does not exist\n",
                     qPrintable(target.absoluteFilePath()), qPrintable(target.absolutePath()));
        return 1;
    }
    if (!shot.save(target.absoluteFilePath(), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(target.absoluteFilePath()));
        return 1;
    }
    std::printf("screenshot %dx%d written to %s\n", shot.width(), shot.height(),
                qPrintable(target.absoluteFilePath()));
    return 0;
}

struct RunOptions {
    QString host;
    quint16 port = 0;
    int timeScale = 1;
    double cycleSeconds = 0;
    double quitSeconds = 0;
};

// The long-run options, checked; false after saying on stderr what is wrong.
bool readRunOptions(const QCommandLineParser& parser, const std::array<QCommandLineOption, 4>& opt,
                    RunOptions& run) {
    auto fail = [](const QString& why) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return false;
    };
    if (parser.isSet(opt[0])) {
        const QString v = parser.value(opt[0]);
        const qsizetype colon = v.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const uint port = colon > 0 ? v.mid(colon + 1).toUInt(&ok) : 0;
        if (!ok || port < 1 || port > 65535)
            return fail(
                QStringLiteral("--connect takes HOST:PORT with a port of 1 to 65535, not %1")
                    .arg(v));
        run.host = v.left(colon);
        run.port = static_cast<quint16>(port);
    }
    auto number = [&](const QCommandLineOption& o, double low, double high, double& out) {
        if (!parser.isSet(o)) return true;
        bool ok = false;
        const double v = parser.value(o).toDouble(&ok);
        if (!ok || !(v >= low && v <= high))
            return fail(QStringLiteral("--%1 takes a number from %2 to %3, not %4")
                            .arg(o.names().first())
                            .arg(low)
                            .arg(high)
                            .arg(parser.value(o)));
        out = v;
        return true;
    };
    double scale = 1;
    if (!number(opt[1], 1, 100, scale) || !number(opt[2], 0.1, 3600, run.cycleSeconds) ||
        !number(opt[3], 1, 7 * 24 * 3600, run.quitSeconds))
        return false;
    run.timeScale = static_cast<int>(scale);
    return true;
}

// Connects, cycles the pages and arms the quit, as the options ask.
void startRun(const RunOptions& run, AppRoot& root, Timer& pageCycle) {
    if (run.port != 0) root.data().connectTcp(run.host, run.port);
    if (run.cycleSeconds > 0) {
        pageCycle.onTick = [&root] {
            UlvarDizeve& shell = root.shell().root();
            StageContainer* strip = shell.shellBuilt() ? shell.stageContainer() : nullptr;
            if (!strip || strip->container().empty()) return;
            const auto& pages = strip->container();
            size_t next = 0;
            for (size_t i = 0; i < pages.size(); ++i)
                if (pages[i].get() == strip->active()) next = (i + 1) % pages.size();
            strip->activateStage(pages[next]->id());
        };
        pageCycle.start();
    }
    if (run.quitSeconds > 0)
        QTimer::singleShot(static_cast<int>(run.quitSeconds * 1000), qApp, &QCoreApplication::quit);
}

}  // namespace

int run(int argc, char** argv) {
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
        "script",
        "Steps before the screenshot: \"tap X Y; drag X1 Y1 X2 Y2; frames N; wait MS; "
        "type TEXT; erase N\".",
        "steps");
    QCommandLineOption demoOpt("demo", "Replay the demo log from the start.");
    QCommandLineOption cloudOpt(
        "cloud-server",
        "Cloud service base URL instead of the built-in one (plain http only on the loopback).",
        "url");
    QCommandLineOption cloudCaOpt("cloud-ca", "PEM file of a CA to trust for the cloud service.",
                                  "file");
    // For long unattended runs (scripts/soak.sh).
    QCommandLineOption connectOpt("connect", "Connect over TCP to HOST:PORT at start.",
                                  "host:port");
    QCommandLineOption timeScaleOpt("time-scale",
                                    "Run the clock N times faster (1 to 100; long runs).", "n");
    QCommandLineOption cycleOpt("cycle-pages", "Show the next page every N seconds of app time.",
                                "seconds");
    QCommandLineOption quitOpt("quit-after", "Quit after N seconds of real time.", "seconds");
    parser.addOptions({deviceOpt, shotOpt, scriptOpt, demoOpt, cloudOpt, cloudCaOpt, connectOpt,
                       timeScaleOpt, cycleOpt, quitOpt});
    parser.process(app);
    RunOptions longRun;
    if (!readRunOptions(parser, {connectOpt, timeScaleOpt, cycleOpt, quitOpt}, longRun)) return 2;

    const auto profile = DeviceProfile::byName(parser.value(deviceOpt));
    if (!profile) {
        std::fprintf(stderr, "unknown device %s\n", qPrintable(parser.value(deviceOpt)));
        return 2;
    }
    FontRegistry::ensureRegistered();
    // A scripted offscreen run moves time only by its own frames.
    ManualClock scriptClock;
    AppRoot::Options rootOptions;
    rootOptions.demo = parser.isSet(demoOpt);
    ScaledClock scaledClock(longRun.timeScale);
    rootOptions.clock = parser.isSet(shotOpt)
                            ? &scriptClock
                            : (longRun.timeScale > 1 ? static_cast<Clock*>(&scaledClock) : nullptr);
    rootOptions.cloud = CloudEndpoints{};
    if (parser.isSet(cloudOpt)) {
        rootOptions.cloud = CloudEndpoints::forServer(parser.value(cloudOpt));
        if (!rootOptions.cloud) {
            std::fprintf(stderr, "not a cloud server URL (https, or http on the loopback): %s\n",
                         qPrintable(parser.value(cloudOpt)));
            return 2;
        }
    }
    if (parser.isSet(cloudCaOpt)) {
        QFile pem(parser.value(cloudCaOpt));
        rootOptions.cloudCaCertificates = pem.open(QIODevice::ReadOnly)
                                              ? QSslCertificate::fromData(pem.readAll())
                                              : QList<QSslCertificate>();
        if (rootOptions.cloudCaCertificates.isEmpty()) {
            std::fprintf(stderr, "no CA certificate in %s\n", qPrintable(parser.value(cloudCaOpt)));
            return 2;
        }
    }
    AppRoot root(rootOptions, profile);
    // The stage is the screen model's logical screen over the device's pixels.
    DisplayRuntime& runtime = root.shell().runtime();

    if (parser.isSet(shotOpt)) {
        // A relative path is the user's: taken from the folder the command ran in.
        return takeScreenshot(runtime, root, scriptClock,
                              QDir::current().absoluteFilePath(parser.value(shotOpt)),
                              parser.value(scriptOpt));
    }

    DisplayWindow window(runtime);
    showAppWindow(window, root, *profile);
    Timer pageCycle(std::max<std::int64_t>(1, std::int64_t(longRun.cycleSeconds * 1000)));
    startRun(longRun, root, pageCycle);
    return app.exec();
}

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Frame-sized pictures come and go all day (render textures, scratch
    // frames). Once the first of them is freed, glibc would raise its mmap
    // threshold and carve the later ones from the heap, whose freed space it
    // seldom gives back: the resident memory would creep up in frame-sized
    // steps. A fixed threshold keeps them mapped and returned when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // A screen size or script too large for this machine says so rather
        // than leaving a bare abort.
        std::fputs("out of memory\n", stderr);
        exitOutOfMemory();
    }
}
