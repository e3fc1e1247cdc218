/*
 * Drives the display runtime by hand and checks what listeners, tweens, loaders and controls make
 * of it. Touch tests feed finger reports to processTouches and record what the listeners on quads,
 * sprites or the stage hear. Tween tests advance a Juggler themselves. Frame and asset tests hold
 * a manual clock, so timers and queued loading move only when the test moves time. The Host tests
 * go in one layer further out, through a shown window and Qt touch events. In nearly all of them
 * the listeners write into locals captured by reference, and the expectations read those
 * afterwards.
 */
#include "DisplayTestUtil.h"

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/Timer.h"
#include "display/AssetManager.h"
#include "display/Controls.h"
#include "display/DisplayWindow.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

using namespace ulvar;
using namespace ulvar::test;

namespace {
// A report with a single finger in it. Other fingers still down are not listed; the runtime
// carries them along itself as Stationary, which the two-finger test relies on.
std::vector<TouchInput> one(int id, TouchPhase p, float x, float y) {
    return {{id, p, x, y}};
}
}  // namespace

TEST(Touch, BubblesTargetAncestorsThenStageAndCaptures) {
    DisplayRuntime rt(100, 100, 100, 100);
    auto parent = std::make_shared<Sprite>();
    // The offsets -10 and +10 cancel out, so the child covers stage x 0 to 20, while the parent's
    // own x is the stage's x plus 10. Stage point (5, 5) is thus (15, 5) to the parent.
    parent->setPosition(-10, 0);
    auto child = std::make_shared<Quad>(20, 20);
    child->setX(10);
    parent->addChild(child);
    rt.stage().addChild(parent);
    QStringList order;
    std::vector<TouchPhase> phases;
    auto listen = [&](DisplayObject* o, const char* name) {
        // o and name are parameters of listen and are gone once it returns, so they are copied;
        // the rest outlives the listeners' calls and is taken by reference.
        o->addEventListener(TouchEvent::TOUCH, [&, o, name](Event& e) {
            auto& te = static_cast<TouchEvent&>(e);
            order << name;
            // The same event passes here three times on its way up, so the phase is noted at the
            // child only, once per report.
            if (o == child.get()) {
                const Touch* t = te.getTouch(child.get());
                phases.push_back(t->phase);
                if (t->phase == TouchPhase::Moved) {
                    // Where the finger was at the previous report, in any object's space.
                    EXPECT_EQ(t->getPreviousLocation(parent.get()), (Point{15, 5}));
                    // With no object given the location comes in stage coordinates.
                    EXPECT_EQ(t->getLocation(nullptr), (Point{80, 80}));
                    EXPECT_EQ(t->id, 1);
                    // The phase argument filters: this touch is in Moved, so asking for Began
                    // finds nothing.
                    EXPECT_EQ(te.getTouch(child.get(), TouchPhase::Began), nullptr);
                }
            }
            // Bubbling changes who listens, not the target: the parent and the stage see the child
            // here too.
            EXPECT_EQ(te.touches().front().target(), child.get());
        });
    };
    listen(child.get(), "child");
    listen(parent.get(), "parent");
    listen(&rt.stage(), "stage");
    rt.processTouches(one(1, TouchPhase::Began, 5, 5));
    // Checked after the first report only, as the later ones append further names.
    EXPECT_EQ(order, (QStringList{"child", "parent", "stage"}));
    // The finger leaves the child: the touch stays the child's.
    rt.processTouches(one(1, TouchPhase::Moved, 80, 80));
    rt.processTouches(one(1, TouchPhase::Ended, 80, 80));
    EXPECT_EQ(phases, (std::vector{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    // An ended touch is dropped once its event has gone out.
    EXPECT_EQ(rt.touchProcessor().numTouches(), 0);
}

TEST(Touch, HiddenAndClippedObjectsAreNotHit) {
    DisplayRuntime rt(100, 100, 100, 100);
    auto clipped = std::make_shared<Sprite>();
    clipped->setClipRect(Rect{0, 0, 10, 10});
    auto wide = std::make_shared<Quad>(50, 50);
    clipped->addChild(wide);
    auto hidden = std::make_shared<Quad>(100, 100);
    hidden->setVisible(false);
    rt.stage().addChild(clipped);
    rt.stage().addChild(hidden);
    DisplayObject* hit = nullptr;
    rt.stage().addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        hit = static_cast<TouchEvent&>(e).touches().front().target();
    });
    // (30, 30) lies inside both quads, but outside the 10 x 10 clip of the one and on the
    // invisible other. With neither hit, the stage itself is the target.
    rt.processTouches(one(1, TouchPhase::Began, 30, 30));
    EXPECT_EQ(hit, &rt.stage());
    // The first finger has to go before the second lands: a touch keeps its target, and front()
    // would otherwise still give the first finger.
    rt.processTouches(one(1, TouchPhase::Ended, 30, 30));
    rt.processTouches(one(2, TouchPhase::Began, 5, 5));
    EXPECT_EQ(hit, wide.get());
}

TEST(Touch, TwoFingersTravelInOneEvent) {
    DisplayRuntime rt(100, 100, 100, 100);
    auto left = std::make_shared<Quad>(50, 100);
    auto right = std::make_shared<Quad>(50, 100);
    right->setX(50);
    rt.stage().addChild(left);
    rt.stage().addChild(right);
    std::vector<size_t> counts;
    int leftHeard = 0;
    left->addEventListener(TouchEvent::TOUCH, [&](Event&) { ++leftHeard; });
    rt.stage().addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        const auto& te = static_cast<TouchEvent&>(e);
        counts.push_back(te.touches().size());
        // Only the second report yields an event with two touches; the first finger, not mentioned
        // in it, comes along as Stationary.
        if (te.touches().size() == 2) {
            EXPECT_EQ(te.getTouch(right.get())->phase, TouchPhase::Began);
            EXPECT_EQ(te.getTouch(left.get())->phase, TouchPhase::Stationary);
            EXPECT_EQ(te.getTouch(left.get())->getLocation(left.get()).x, 10);
        }
    });
    rt.processTouches(one(1, TouchPhase::Began, 10, 10));
    rt.processTouches(one(2, TouchPhase::Began, 60, 10));
    // One event per report reaches the stage, although the two fingers have different targets; two
    // separate events would make this {1, 1, 1} or longer.
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2}));
    EXPECT_EQ(leftHeard, 2) << "a stationary touch still reaches its target";
}

TEST(Tween, StartValueZeroDurationOrderAndSelfStop) {
    Juggler j;
    float x = 0;
    auto get = [&] { return x; };
    auto set = [&](float v) { x = v; };
    auto t = std::make_shared<Tween>(&x, 1.0, "easeOut");
    t->animate(get, set, 100);
    j.add(t);
    x = 50;  // the start is read at the first advance
    // An advance of no length is enough to fix the start at 50, so the half second that follows
    // covers half of the way from 50 to 100 in time.
    j.advanceTime(0);
    j.advanceTime(0.5);
    EXPECT_NEAR(x, 50 + 50 * Tween::ease("easeOut", 0.5f), 1e-3);
    // The cube of 0.5.
    EXPECT_NEAR(Tween::ease("easeIn", 0.5f), 0.125f, 1e-6);

    // A 0 s tween sets the end and completes on the next advance; completions in add order.
    Juggler k;
    QStringList done;
    float y = 0;
    auto a = k.tween(
        &y, 0, "easeIn", [&] { return y; }, [&](float v) { y = v; }, 5);
    a->onComplete = [&] { done << "a"; };
    auto b = k.tween(
        &y, 0, "easeIn", [&] { return y; }, [&](float v) { y = v; }, 7);
    b->onComplete = [&] { done << "b"; };
    // Creating the tweens writes nothing, not even for a duration of 0.
    EXPECT_EQ(y, 0);
    k.advanceTime(0.016);
    EXPECT_EQ(done, (QStringList{"a", "b"}));
    // Both tweens run on the same property: the first writes 5, then the second 7.
    EXPECT_EQ(y, 7) << "the later tween writes last";
    EXPECT_EQ(k.size(), 0);

    // onUpdate stopping its own tween; onComplete starting the next one.
    Juggler m;
    float z = 0;
    TweenPtr self = m.tween(
        &z, 1, "linear", [&] { return z; }, [&](float v) { z = v; }, 10);
    // The tween leaves the juggler while that juggler is in the middle of advancing it.
    self->onUpdate = [&] { m.remove(self.get()); };
    m.advanceTime(0.1);
    m.advanceTime(0.1);
    // 0.1 s of 1 s towards 10 gives 1. Had the removal not held, the second advance would have
    // made it 2.
    EXPECT_NEAR(z, 1, 1e-4);
    TweenPtr first = m.tween(
        &z, 0.1, "linear", [&] { return z; }, [&](float v) { z = v; }, 20);
    // Adds to the juggler from within its own advance. The new tween must wait for the next one,
    // hence z is still 20 with one tween left; only then does it run from 20 to 0.
    first->onComplete = [&] {
        m.tween(
            &z, 0.1, "linear", [&] { return z; }, [&](float v) { z = v; }, 0);
    };
    m.advanceTime(0.1);
    EXPECT_EQ(z, 20);
    EXPECT_EQ(m.size(), 1);
    m.advanceTime(0.1);
    EXPECT_EQ(z, 0);
}

TEST(Tween, RemoveTweensOfATarget) {
    Juggler j;
    float a = 0, b = 0;
    j.tween(
        &a, 1, "linear", [&] { return a; }, [&](float v) { a = v; }, 1);
    j.tween(
        &a, 1, "linear", [&] { return a; }, [&](float v) { a = v; }, 1);
    j.tween(
        &b, 1, "linear", [&] { return b; }, [&](float v) { b = v; }, 1);
    // The address given as target is the key, so both tweens of a go at once, while b's goes on to
    // half way.
    j.removeTweens(&a);
    EXPECT_FALSE(j.containsTweens(&a));
    j.advanceTime(0.5);
    EXPECT_EQ(a, 0);
    EXPECT_NEAR(b, 0.5, 1e-4);
}

// A reused tween: restarted mid-way it starts from where the property stands
// then, towards its new end, and once complete it must be added again.
TEST(Tween, RestartReadsTheStartAgainAndTakesTheNewEnd) {
    Juggler j;
    float x = 0;
    auto t = std::make_shared<Tween>(&x, 1.0, "linear");
    t->animate([&] { return x; }, [&](float v) { x = v; }, 10);
    j.add(t);
    j.advanceTime(0.5);
    EXPECT_NEAR(x, 5, 1e-4);
    // The first argument is the index of the animated property, counted from 0 in the order of the
    // animate calls.
    t->setEndValue(0, -5);
    t->setEndValue(3, 99);  // no such property: nothing
    // The tween is still in the juggler here, so no add is needed. With the new duration of 2 s, 1
    // s brings it half way from 5 to -5.
    t->restart(2);
    j.advanceTime(1);
    EXPECT_NEAR(x, 0, 1e-4) << "half way from 5 to -5";
    j.advanceTime(1);
    EXPECT_EQ(x, -5);
    EXPECT_FALSE(j.contains(t.get()));
    t->setEndValue(0, 1);
    t->restart(0);
    // Completion took the tween out of the juggler, so restart alone would not make it run. With a
    // duration of 0 the next advance writes the end value, however short it is.
    j.add(t);
    j.advanceTime(0.016);
    EXPECT_EQ(x, 1);
}

TEST(Frames, TimersThenEnterFrameThenJugglerAndRemovalInside) {
    // Declared first, so it is destroyed last and the runtime and the timer do not outlive the
    // manual clock.
    ScopedManualClock clock;
    DisplayRuntime rt(10, 10, 10, 10);
    QStringList log;
    Timer timer(16, 0);
    timer.onTick = [&] { log << "timer"; };
    timer.start();
    timer.start();  // starting a running timer changes nothing
    DisplayRuntime::FrameCallbackId self = 0;
    // The id is known only once addEnterFrame has returned, so the callback reads it through a
    // reference when it runs. It removes itself during the round of callbacks, and the one after
    // it must still be called in that same frame.
    self = rt.addEnterFrame([&](double s) {
        log << QString("frame %1").arg(s);
        rt.removeEnterFrame(self);
    });
    rt.addEnterFrame([&](double) { log << "second"; });
    // The tween moves a quad, so every frame has something to repaint.
    auto quad = std::make_shared<Quad>(2, 2);
    rt.stage().addChild(quad);
    float v = 0;
    rt.juggler().tween(
        &v, 1, "linear", [&] { return v; },
        [&](float x) {
            v = x;
            quad->setX(x * 8);
            log << "tween";
        },
        1);
    rt.onRender = [&](const QRegion&) { log << "render"; };
    rt.step(clock.clock(), 16);
    // The step is given in milliseconds, the callback gets seconds: 16 becomes 0.016.
    EXPECT_EQ(log, (QStringList{"timer", "frame 0.016", "second", "tween", "render"}));
    log.clear();
    rt.step(clock.clock(), 16);
    EXPECT_EQ(log, (QStringList{"timer", "second", "tween", "render"}));
    EXPECT_EQ(timer.currentCount(), 2);
    // Reset both stops the timer and sets its count back to 0.
    timer.reset();
    EXPECT_EQ(timer.currentCount(), 0);
    EXPECT_FALSE(timer.running());
    rt.deactivate();
    log.clear();
    rt.step(clock.clock(), 16);
    EXPECT_FALSE(log.contains("render")) << "no drawing in the background";
}

TEST(Assets, ProgressForEmptyAndFullQueues) {
    ScopedManualClock clock;
    AssetManager empty;
    std::vector<double> reports;
    empty.loadQueue([&](double r) { reports.push_back(r); });
    EXPECT_TRUE(reports.empty()) << "reports come from the main loop";
    clock.advance(5);
    // An empty queue still reports once, and straight away as complete, so a caller waiting for
    // 1.0 is not left hanging.
    EXPECT_EQ(reports, (std::vector<double>{1.0}));

    QTemporaryDir dir;
    QImage pic(8, 8, QImage::Format_ARGB32);
    pic.fill(Qt::white);
    pic.save(dir.filePath("sheet.png"));
    QFile xml(dir.filePath("sheet.xml"));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write(
        R"(<TextureAtlas imagePath="sheet.png"><SubTexture name="dot" x="0" y="0" width="4" height="4"/></TextureAtlas>)");
    xml.close();
    QFile plain(dir.filePath("compass.xml"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("<InstrumentAtlas/>");
    plain.close();
    // Opening for writing creates the file, and the temporary closes it at the end of the
    // statement. It may stay empty, as only its path is asked for below.
    QFile(dir.filePath("beep.mp3")).open(QIODevice::WriteOnly);
    AssetManager full(2);
    full.enqueue(dir.path());
    EXPECT_EQ(full.numQueuedAssets(), 4);
    reports.clear();
    full.loadQueue([&](double r) { reports.push_back(r); });
    clock.advance(10);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 1.0);
    // Four files make four reports, strictly rising and ending at exactly 1.
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i], reports[i - 1]);
    EXPECT_EQ(reports.size(), 4u);
    ASSERT_TRUE(full.getTextureAtlas("sheet"));
    // The manager was made with scale 2, so the 4 pixel wide region measures 2 points.
    EXPECT_FLOAT_EQ(full.getTextureAtlas("sheet")->getTexture("dot")->width(), 2);
    // XML that is not a texture atlas is kept as text under its file name without the extension.
    EXPECT_EQ(full.getXml("compass"), "<InstrumentAtlas/>");
    EXPECT_TRUE(full.getSound("beep").endsWith("beep.mp3"));
    EXPECT_EQ(AssetManager::listFolder(dir.path()),
              (QStringList{"beep.mp3", "compass.xml", "sheet.png", "sheet.xml"}));
}

// A glyph description whose page picture was loaded too becomes a bitmap font that
// text fields find by its face; the description leaves the XML texts.
TEST(Assets, FontDescriptionWithItsPageBecomesARegisteredFont) {
    ScopedManualClock clock;
    AssetManager assets(2);
    assets.enqueue(AppPaths::appFile("assets/fonts"));
    assets.loadQueue(nullptr);
    while (assets.isLoading()) clock.advance(1);
    const BitmapFontPtr font = assets.getBitmapFont("DuvezazARURAvu");
    ASSERT_TRUE(font);
    EXPECT_EQ(BitmapFont::registered(font->face()), font);
    EXPECT_TRUE(font->glyph(U'7') && font->glyph(U'7')->texture);
    EXPECT_TRUE(assets.getXml("DuvezazARURAvu").isEmpty());
    // The registry is shared by the whole process and would keep the font for the tests that
    // follow.
    BitmapFont::unregisterFont(font->face());
}

TEST(Controls, TextInputRestrictPasswordAndChange) {
    DisplayRuntime rt(300, 100, 300, 100);
    auto input = std::make_shared<TextInput>(solidTexture(440, 60, Qt::white, 2), 198, 30);
    rt.stage().addChild(input);
    int changes = 0, focusIns = 0;
    input->addEventListener(DisplayEvents::CHANGE, [&](Event&) { ++changes; });
    input->addEventListener(ControlEvents::FOCUS_IN, [&](Event&) { ++focusIns; });
    input->setRestrict("0-9");
    rt.processTouches(one(1, TouchPhase::Began, 20, 10));
    rt.processTouches(one(1, TouchPhase::Ended, 20, 10));
    EXPECT_TRUE(input->hasFocus());
    EXPECT_EQ(focusIns, 1);
    rt.keyPress(Qt::Key_3, "3");
    rt.keyPress(Qt::Key_A, "a");
    rt.commitText("3x1");
    // Committed text is filtered character by character, not refused as a whole: "3x1" adds 3 and
    // 1 to the 3 already there.
    EXPECT_EQ(input->text(), "331");
    rt.keyPress(Qt::Key_Backspace, {});
    EXPECT_EQ(input->text(), "33");
    // The key 3, the committed text and the backspace count one each; the commit is one change
    // although it added two characters.
    EXPECT_EQ(changes, 3);  // a rejected key changes nothing
    input->setRestrict({});
    input->setDisplayAsPassword(true);
    input->setText("secret");
    // The field shows one bullet per character, while text() goes on giving the real text.
    EXPECT_EQ(input->textField().text(), QString(6, QChar(0x2022)));
    EXPECT_EQ(input->text(), "secret");
    // One line only: a text wider than the box is not wrapped and shows its end.
    input->setDisplayAsPassword(false);
    input->setText("nmea.gateway.on.the.boat.network and more");
    const Rect line = input->textField().textBounds();
    EXPECT_LT(line.height, 25) << "a single line";
    EXPECT_GT(line.width, input->textField().boxWidth());
    // As the line is wider than the box, its x must be negative: it is pushed left until its right
    // end meets the box's edge.
    EXPECT_NEAR(line.x + line.width, input->textField().boxWidth(), 1) << "the end is in view";
    input->setText("short");
    EXPECT_NEAR(input->textField().textBounds().x, 0, 1);
    // A touch elsewhere takes the focus away.
    rt.processTouches(one(2, TouchPhase::Began, 250, 80));
    EXPECT_FALSE(input->hasFocus());
}

TEST(Controls, CheckBoxAndButton) {
    DisplayRuntime rt(200, 100, 200, 100);
    auto box = std::make_shared<CheckBox>(solidTexture(44, 44, Qt::green, 2),
                                          solidTexture(44, 44, Qt::gray, 2));
    rt.stage().addChild(box);
    int changes = 0;
    box->addEventListener(DisplayEvents::CHANGE, [&](Event&) { ++changes; });
    // 44 pixels at scale 2 make a box of 22 points, so (5, 5) is on it.
    rt.processTouches(one(1, TouchPhase::Began, 5, 5));
    rt.processTouches(one(1, TouchPhase::Ended, 5, 5));
    EXPECT_TRUE(box->isSelected());
    box->setIsSelected(true);
    EXPECT_EQ(changes, 1) << "only a change of the flag is announced";
    box->setIsSelected(false);
    // A change made by code is announced just like one made by a finger.
    EXPECT_EQ(changes, 2);

    auto button = std::make_shared<Button>(solidTexture(184, 60, Qt::blue, 2), "Connect",
                                           solidTexture(184, 60, Qt::red, 2));
    // 184 x 60 pixels at scale 2 are 92 x 30 points, so the button spans x 100 to 192, clear of
    // the check box, and (110, 10) is on it.
    button->setX(100);
    rt.stage().addChild(button);
    int triggered = 0;
    button->addEventListener(DisplayEvents::TRIGGERED, [&](Event&) { ++triggered; });
    rt.processTouches(one(3, TouchPhase::Began, 110, 10));
    EXPECT_TRUE(button->isDown());
    rt.processTouches(one(3, TouchPhase::Ended, 110, 10));
    // Pressing only puts the button down; the release over it is what triggers.
    EXPECT_EQ(triggered, 1);
    button->setEnabled(false);
    EXPECT_FLOAT_EQ(button->alpha(), 0.5f);
    rt.processTouches(one(4, TouchPhase::Began, 110, 10));
    rt.processTouches(one(4, TouchPhase::Ended, 110, 10));
    EXPECT_EQ(triggered, 1);
}

TEST(Host, QtTouchEventsArriveAsTouches) {
    DisplayRuntime rt(100, 200, 100, 200);
    DisplayWindow window(rt);
    window.resize(200, 400);  // the stage is shown at twice its size
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<std::pair<TouchPhase, Point>> seen;
    rt.stage().addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        for (const Touch& t : static_cast<TouchEvent&>(e).touches())
            if (t.phase != TouchPhase::Stationary)
                seen.push_back({t.phase, {t.globalX, t.globalY}});
    });
    QPointingDevice* device = QTest::createTouchDevice();
    // The sequence returned by touchEvent is a temporary that sends its points when destroyed, so
    // each statement here is one event.
    QTest::touchEvent(&window, device).press(0, QPoint(40, 100));
    QTest::touchEvent(&window, device).move(0, QPoint(60, 120));
    QTest::touchEvent(&window, device).release(0, QPoint(60, 120));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, TouchPhase::Began);
    // Window positions are halved on the way to the stage: (40, 100) arrives as (20, 50), and (60,
    // 120) below as (30, 60).
    EXPECT_EQ(seen[0].second, (Point{20, 50}));
    EXPECT_EQ(seen[1].first, TouchPhase::Moved);
    EXPECT_EQ(seen[2].first, TouchPhase::Ended);
    EXPECT_EQ(seen[2].second, (Point{30, 60}));
}

TEST(Touch, GoingToTheBackgroundEndsEveryTouch) {
    DisplayRuntime rt(100, 100, 100, 100);
    auto button = std::make_shared<Quad>(50, 50);
    rt.stage().addChild(button);
    std::vector<TouchPhase> heard;
    button->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        for (const Touch* t : static_cast<TouchEvent&>(e).getTouches(button.get()))
            heard.push_back(t->phase);
    });
    rt.processTouches(one(1, TouchPhase::Began, 10, 10));
    rt.processTouches(one(1, TouchPhase::Moved, 20, 20));
    rt.deactivate();
    // No finger was reported as lifted: deactivate itself sends the Ended to the touch's target.
    EXPECT_EQ(heard, (std::vector{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_EQ(rt.touchProcessor().numTouches(), 0);
    // The next finger is alone on the screen again.
    rt.activate();
    std::vector<size_t> counts;
    rt.stage().addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        counts.push_back(static_cast<TouchEvent&>(e).touches().size());
    });
    rt.processTouches(one(2, TouchPhase::Began, 10, 10));
    // Had finger 1 been kept, it would travel along as Stationary and the count would be 2.
    EXPECT_EQ(counts, (std::vector<size_t>{1}));
}

TEST(Host, PlatformCancelEndsTheTouches) {
    DisplayRuntime rt(100, 200, 100, 200);
    DisplayWindow window(rt);
    window.resize(100, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<TouchPhase> seen;
    rt.stage().addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        for (const Touch& t : static_cast<TouchEvent&>(e).touches())
            if (t.phase != TouchPhase::Stationary) seen.push_back(t.phase);
    });
    QPointingDevice* device = QTest::createTouchDevice();
    // Both presses are in one statement and so arrive in one event.
    QTest::touchEvent(&window, device).press(0, QPoint(40, 100)).press(1, QPoint(60, 100));
    // A cancel as the platform sends it: no points of its own.
    QTouchEvent cancel(QEvent::TouchCancel, device);
    QCoreApplication::sendEvent(&window, &cancel);
    // The cancel names no fingers, so the two Ended phases can only come from the touches the
    // runtime still holds.
    EXPECT_EQ(seen, (std::vector{TouchPhase::Began, TouchPhase::Began, TouchPhase::Ended,
                                 TouchPhase::Ended}));
    EXPECT_EQ(rt.touchProcessor().numTouches(), 0);
}

TEST(Runtime, OutOfOrderEndsLeaveNoDanglingRuntimeOrFocus) {
    auto first = std::make_unique<DisplayRuntime>(100, 100, 200, 200);
    auto input = std::make_shared<TextInput>(nullptr, 80, 30);
    first->stage().addChild(input);
    input->setFocus();
    ASSERT_EQ(first->focus(), input.get());
    auto second = std::make_unique<DisplayRuntime>(100, 100, 300, 300);
    EXPECT_EQ(DisplayRuntime::current(), second.get());
    // The focused input goes while another runtime is the current one.
    first->stage().removeChildren();
    // The stage has let go of the input already, so this drops the last reference and destroys it.
    // The first runtime must forget its focus even though current() is the second one by now.
    input.reset();
    EXPECT_EQ(first->focus(), nullptr);
    // With no focus left a key press must simply go nowhere.
    first->keyPress(Qt::Key_1, "1");
    // The older runtime ends first: the newer stays current, then none is left.
    first.reset();
    EXPECT_EQ(DisplayRuntime::current(), second.get());
    second.reset();
    EXPECT_EQ(DisplayRuntime::current(), nullptr);
}
