#include "DisplayTestUtil.h"

#include "display/DisplayWindow.h"
#include "display/FontRegistry.h"
#include "display/TextField.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

using namespace ulvar;
using namespace ulvar::test;

// These run on whatever platform the test runs on; the build also runs them under
// a real X server (xvfb-run, QT_QPA_PLATFORM=xcb), where a paint that is asked for
// but never marked dirty does not reach the screen.

namespace {

constexpr int WAIT_MS = 5000;

// A frame counter and a moving block, as on the splash screen.
struct Scene {
    explicit Scene(DisplayRuntime& rt) {
        FontRegistry::ensureRegistered();
        rt.stage().setColor(0x0B1F33);
        counter = std::make_shared<TextField>(120, 20, "frame 0", "Amble", 12, WHITE, true);
        counter->setPosition(20, 90);
        block = std::make_shared<Quad>(20, 20, 0xE0A030);
        block->setPosition(10, 10);
        rt.stage().addChild(block);
        rt.stage().addChild(counter);
    }
    std::shared_ptr<TextField> counter;
    std::shared_ptr<Quad> block;
};

// The repainted frame pixels, seen on their way to the window's own hook.
std::shared_ptr<QRegion> watchRepaints(DisplayRuntime& rt) {
    auto seen = std::make_shared<QRegion>();
    rt.onRender = [seen, host = rt.onRender](const QRegion& r) {
        *seen += r;
        host(r);
    };
    return seen;
}

bool waitForPaint(DisplayWindow& window, int before) {
    return QTest::qWaitFor([&] { return window.paintCount() > before; }, WAIT_MS);
}

// Shown and painted once, with whatever exposes the platform sends at first behind it.
bool showAndSettle(DisplayWindow& window, Scene& scene) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !waitForPaint(window, 0)) return false;
    scene.block->setY(scene.block->y() + 1);
    const int before = window.paintCount();
    window.runtime().advanceFrame();
    if (!waitForPaint(window, before)) return false;
    window.takePaintedRegion();
    return true;
}

}  // namespace

TEST(WindowHost, PaintedFramesFollowRenderedFrames) {
    DisplayRuntime rt(160, 120, 320, 240);
    Scene scene(rt);
    DisplayWindow window(rt);
    const auto repainted = watchRepaints(rt);
    window.resize(320, 240);
    ASSERT_TRUE(showAndSettle(window, scene)) << "the exposed window paints";

    for (int frame = 1; frame <= 12; ++frame) {
        scene.counter->setText(QStringLiteral("frame %1").arg(frame));
        if (frame % 3 == 0) scene.block->setX(10.f + frame * 4);
        *repainted = {};
        const int before = window.paintCount();
        rt.advanceFrame();
        ASSERT_FALSE(repainted->isEmpty()) << frame;
        ASSERT_TRUE(waitForPaint(window, before)) << "frame " << frame << " reaches the window";
        const QRegion painted = window.takePaintedRegion();
        EXPECT_TRUE(repainted->subtracted(painted).isEmpty()) << "frame " << frame;
        EXPECT_FALSE(painted.contains(QPoint(300, 10))) << "only the repainted pixels are flushed";
    }
    // What the screen shows is the frame buffer, frame counter included.
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    ASSERT_EQ(shown.size(), rt.frameBuffer().size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differing +=
                (shown.pixel(x, y) & 0xFFFFFF) != (rt.frameBuffer().pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);

    // A frame that changed nothing adds nothing to the next paint.
    *repainted = {};
    rt.advanceFrame();
    EXPECT_TRUE(repainted->isEmpty());
    scene.block->setY(60);
    const int before = window.paintCount();
    rt.advanceFrame();
    ASSERT_TRUE(waitForPaint(window, before));
    EXPECT_EQ(window.takePaintedRegion(), *repainted);
}

// A window of another size than the frame buffer shows it stretched and flushes
// the window pixels that the repainted frame pixels land on.
TEST(WindowHost, ScaledWindowFlushesTheRepaintedArea) {
    DisplayRuntime rt(160, 120, 320, 240);
    Scene scene(rt);
    DisplayWindow window(rt);
    const auto repainted = watchRepaints(rt);
    window.resize(160, 120);
    ASSERT_TRUE(showAndSettle(window, scene));
    for (int frame = 1; frame <= 4; ++frame) {
        scene.block->setX(10.f + frame * 20);
        *repainted = {};
        const int before = window.paintCount();
        rt.advanceFrame();
        ASSERT_TRUE(waitForPaint(window, before)) << frame;
        const QRegion painted = window.takePaintedRegion();
        EXPECT_TRUE(window.toWindow(*repainted).subtracted(painted).isEmpty()) << frame;
        EXPECT_LT(painted.boundingRect().width(), 150) << frame;
    }
}
