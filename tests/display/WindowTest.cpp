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

// A shown window on a 160 x 120 stage drawn at 320 x 240, painted once, with
// whatever exposes the platform sends at first behind it.
class WindowHost : public ::testing::Test {
  protected:
    void show(int width, int height) {
        // The repainted frame pixels, seen on their way to the window's own hook.
        rt.onRender = [this, host = rt.onRender](const QRegion& r) {
            repainted += r;
            host(r);
        };
        window.resize(width, height);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(waitForPaint(0)) << "the exposed window paints";
        scene.block->setY(scene.block->y() + 1);
        ASSERT_TRUE(frameAndPaint());
        window.takePaintedRegion();
    }
    bool waitForPaint(int before) {
        return QTest::qWaitFor([&] { return window.paintCount() > before; }, WAIT_MS);
    }
    // Runs a frame; true when a paint followed.
    bool frameAndPaint() {
        repainted = {};
        const int before = window.paintCount();
        rt.advanceFrame();
        return waitForPaint(before);
    }

    DisplayRuntime rt{160, 120, 320, 240};
    Scene scene{rt};
    DisplayWindow window{rt};
    QRegion repainted;
};

}  // namespace

TEST_F(WindowHost, PaintedFramesFollowRenderedFrames) {
    show(320, 240);
    for (int frame = 1; frame <= 12; ++frame) {
        scene.counter->setText(QStringLiteral("frame %1").arg(frame));
        if (frame % 3 == 0) scene.block->setX(10.f + frame * 4);
        ASSERT_TRUE(frameAndPaint()) << "frame " << frame << " reaches the window";
        ASSERT_FALSE(repainted.isEmpty()) << frame;
        const QRegion painted = window.takePaintedRegion();
        EXPECT_TRUE(repainted.subtracted(painted).isEmpty()) << "frame " << frame;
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
    repainted = {};
    rt.advanceFrame();
    EXPECT_TRUE(repainted.isEmpty());
    scene.block->setY(60);
    ASSERT_TRUE(frameAndPaint());
    EXPECT_EQ(window.takePaintedRegion(), repainted);
}

// A picture of the screen taken as soon as the frame loop rests must wait for
// the window: Qt paints an update a timer's tick after it is asked for, so the
// last frame's pixels (a label that changed, a slide's last step) are not yet
// on the screen when the frame has been rendered.
TEST_F(WindowHost, RenderedPixelsArePendingUntilTheWindowPaintsThem) {
    for (const QSize size : {QSize(320, 240), QSize(160, 120)}) {
        SCOPED_TRACE(size.width());
        show(size.width(), size.height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.paintPending(); }, WAIT_MS));
        rt.advanceFrame();
        EXPECT_FALSE(window.paintPending()) << "a frame that changed nothing asks for nothing";

        scene.counter->setText(QStringLiteral("connected"));
        const int before = window.paintCount();
        rt.advanceFrame();
        ASSERT_FALSE(repainted.isEmpty());
        EXPECT_TRUE(window.paintPending());
        EXPECT_EQ(window.paintCount(), before) << "the paint comes later, from the event loop";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.paintPending(); }, WAIT_MS));
        EXPECT_GT(window.paintCount(), before);
        if (size == rt.frameBuffer().size()) {
            const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
            ASSERT_EQ(shown.size(), rt.frameBuffer().size());
            EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
                      rt.frameBuffer().convertToFormat(QImage::Format_RGB32));
        }
        scene.counter->setText(QStringLiteral("frame 0"));
    }
}

// A window of another size than the frame buffer shows it stretched and flushes
// the window pixels that the repainted frame pixels land on.
TEST_F(WindowHost, ScaledWindowFlushesTheRepaintedArea) {
    show(160, 120);
    for (int frame = 1; frame <= 4; ++frame) {
        scene.block->setX(10.f + frame * 20);
        ASSERT_TRUE(frameAndPaint()) << frame;
        const QRegion painted = window.takePaintedRegion();
        EXPECT_TRUE(window.toWindow(repainted).subtracted(painted).isEmpty()) << frame;
        EXPECT_LT(painted.boundingRect().width(), 150) << frame;
    }
}

// Closing the window on the desktop takes the app through the background once
// (what is saved there is saved) before it quits.
TEST_F(WindowHost, ClosingTheWindowDeactivatesOnce) {
    show(320, 240);
    const bool quits = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    int deactivations = 0;
    rt.addEventListener(DisplayRuntime::DEACTIVATE, [&](Event&) {
        ++deactivations;
        EXPECT_TRUE(rt.rendering()) << "saved while the display still runs";
    });
    EXPECT_TRUE(window.close());
    QCoreApplication::processEvents();
    EXPECT_EQ(deactivations, 1);
    EXPECT_FALSE(rt.rendering());
    QGuiApplication::setQuitOnLastWindowClosed(quits);
}
