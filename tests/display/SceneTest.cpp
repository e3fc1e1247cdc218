/*
 * Checks the display tree without rendering it: bounds, hit tests, coordinate conversion, child
 * order and event delivery. Children are owned through shared_ptr while calls such as removeChild
 * and setChildIndex take raw pointers, so a test can go on using a child after its parent has let
 * it go. Joining or leaving the stage drives the notices: a subtree is assembled off stage and
 * hears of the change when its root is added or removed.
 */
#include "DisplayTestUtil.h"

#include "display/Image.h"
#include "display/TextField.h"

#include <QStringList>

#include <limits>
#include <numbers>

using namespace ulvar;
using namespace ulvar::test;

TEST(Bounds, HiddenChildrenCountAndTransformsApply) {
    Sprite s;
    auto a = std::make_shared<Quad>(10, 10);
    auto b = std::make_shared<Quad>(10, 20);
    b->setPosition(30, 5);
    // Although hidden, b still counts: it spans 30..40 by 5..25 and stretches the union with a to
    // 40 x 25.
    b->setVisible(false);
    s.addChild(a);
    s.addChild(b);
    EXPECT_EQ(s.bounds(), (Rect{0, 0, 40, 25}));
    s.setPosition(5, 5);
    s.setScale(2);
    EXPECT_EQ(s.bounds(), (Rect{5, 5, 80, 50}));
    // Pivot and rotation: a 10x20 quad pivoted at its centre and turned a quarter.
    Quad q(10, 20);
    q.setPivot(5, 10);
    q.setRotation(std::numbers::pi_v<float> / 2);
    // Around the pivot the quad spans -5..5 by -10..10, and the quarter turn swaps the two ranges.
    // Half pi is inexact as a float, hence the tolerance.
    const Rect r = q.bounds();
    EXPECT_NEAR(r.x, -10, 1e-4);
    EXPECT_NEAR(r.y, -5, 1e-4);
    EXPECT_NEAR(r.width, 20, 1e-4);
    EXPECT_NEAR(r.height, 10, 1e-4);
}

TEST(Bounds, WidthAndHeightSettersScaleAContainer) {
    Sprite s;
    auto q = std::make_shared<Quad>(8, 44);
    s.addChild(q);
    s.setWidth(320);
    s.setHeight(22);
    EXPECT_FLOAT_EQ(s.scaleX(), 40);
    EXPECT_FLOAT_EQ(s.scaleY(), 0.5f);
    EXPECT_FLOAT_EQ(s.width(), 320);
    // An image is stretched the same way (a list row background).
    Image img(solidTexture(16, 88, Qt::white, 2));
    // The picture is 16 pixels at ratio 2, so 8 points wide, and 360 / 8 = 45.
    img.setWidth(360);
    EXPECT_FLOAT_EQ(img.scaleX(), 45);
    // Nothing to scale: an empty container keeps its scale.
    Sprite empty;
    // The unscaled width is 0 here, so working out a factor would mean dividing by zero.
    empty.setWidth(50);
    EXPECT_FLOAT_EQ(empty.scaleX(), 1);
    // A container scaled to nothing comes back at the size asked for; a size that
    // is not a number changes nothing.
    s.setScale(0);
    // The scaled width reads 0, so the factor has to come from the unscaled 8 x 44 content: 16 / 8
    // = 2 and, below, 88 / 44 = 2.
    s.setWidth(16);
    s.setHeight(88);
    EXPECT_FLOAT_EQ(s.scaleX(), 2);
    EXPECT_FLOAT_EQ(s.scaleY(), 2);
    s.setWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(s.scaleX(), 2);
}

TEST(Bounds, ClipRectLimitsBoundsAndHits) {
    Sprite list;
    list.setClipRect(Rect{0, 0, 100, 50});
    auto rows = std::make_shared<Quad>(100, 500);
    list.addChild(rows);
    EXPECT_EQ(list.bounds(), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(list.hitTest({50, 40}), rows.get());
    // The quad reaches down to 500, but y 60 lies below the clip's 50, so the cut-off part takes
    // no hits.
    EXPECT_EQ(list.hitTest({50, 60}), nullptr);
}

TEST(HitTest, TopmostVisibleTouchableIgnoringAlpha) {
    Stage stage(100, 100);
    auto bottom = std::make_shared<Quad>(50, 50);
    auto top = std::make_shared<Quad>(50, 50);
    stage.addChild(bottom);
    stage.addChild(top);
    EXPECT_EQ(stage.hitTest({10, 10}), top.get());
    top->setAlpha(0);
    EXPECT_EQ(stage.hitTest({10, 10}), top.get());
    // Scaled to nothing on one axis: nothing of it is under any point.
    top->setScaleX(0);
    // A zero scale leaves a matrix with no inverse to map the point back through. The point (0, 0)
    // lies on the collapsed line itself, so it is the strictest probe.
    EXPECT_EQ(stage.hitTest({0, 0}), bottom.get());
    EXPECT_EQ(stage.hitTest({10, 10}), bottom.get());
    top->setScaleX(1);
    top->setVisible(false);
    EXPECT_EQ(stage.hitTest({10, 10}), bottom.get());
    bottom->setTouchable(false);
    EXPECT_EQ(stage.hitTest({10, 10}), &stage);  // nothing else: the stage itself
    EXPECT_EQ(stage.hitTest({150, 10}), nullptr);

    auto group = std::make_shared<Sprite>();
    group->addChild(std::make_shared<Quad>(20, 20));
    // A touch group answers for its children: the point is on the inner quad, yet the group is
    // returned.
    group->setTouchGroup(true);
    stage.addChild(group);
    EXPECT_EQ(stage.hitTest({5, 5}), group.get());
}

TEST(Coordinates, LocalAndGlobalRoundTrip) {
    Stage stage(100, 100);
    auto outer = std::make_shared<Sprite>();
    outer->setPosition(40, 10);
    outer->setRotation(std::numbers::pi_v<float> / 2);
    auto inner = std::make_shared<Sprite>();
    inner->setScale(2);
    // Scale applies before the offset, giving 1 x 2 + 5 = 7; the other order would give 12 and end
    // at y 22.
    inner->setPosition(5, 0);
    outer->addChild(inner);
    stage.addChild(outer);
    const Point g = inner->localToGlobal({1, 0});  // inner x=7 -> outer (7,0) -> down 7
    EXPECT_NEAR(g.x, 40, 1e-4);
    EXPECT_NEAR(g.y, 17, 1e-4);
    const Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST(Children, OrderIndexAndRemoval) {
    Sprite s;
    auto a = std::make_shared<Quad>(1, 1), b = std::make_shared<Quad>(1, 1),
         c = std::make_shared<Quad>(1, 1);
    s.addChild(a);
    s.addChild(b);
    s.addChildAt(c, 0);
    EXPECT_EQ(s.getChildAt(0), c.get());
    EXPECT_EQ(s.getChildAt(2), b.get());
    s.setChildIndex(c.get(), 2);
    EXPECT_EQ(s.getChildIndex(c.get()), 2);
    bool disposedListener = true;
    b->addEventListener("x", [&](Event&) { disposedListener = false; });
    // Passing true also disposes of the child, which drops its listeners. The test's own
    // shared_ptr keeps b alive for the dispatch below, and the flag turns false only if the
    // listener still runs.
    s.removeChild(b.get(), true);
    b->dispatchEventWith("x");
    EXPECT_TRUE(disposedListener) << "a disposed object keeps no listeners";
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(s.numChildren(), 2);
    // Adding to another parent takes the object away from the first.
    Sprite other;
    other.addChild(a);
    EXPECT_EQ(s.numChildren(), 1);
    EXPECT_EQ(a->parent(), &other);
}

TEST(StageNotices, ParentFirstAndRobustToHandlersAddingChildren) {
    Stage stage(10, 10);
    QStringList log;
    auto root = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    auto grandchild = std::make_shared<Quad>(1, 1);
    child->addChild(grandchild);
    root->addChild(child);
    auto late = std::make_shared<Quad>(1, 1);
    root->addEventListener(DisplayEvents::ADDED_TO_STAGE, [&](Event&) {
        log << "root";
        // The root is already on the stage, so late hears its notice inside this call, ahead of
        // child. The walk down the children must then not notify it a second time.
        root->addChild(late);  // the splash adds its parts when it joins the stage
    });
    child->addEventListener(DisplayEvents::ADDED_TO_STAGE, [&](Event&) { log << "child"; });
    grandchild->addEventListener(DisplayEvents::ADDED_TO_STAGE,
                                 [&](Event&) { log << "grandchild"; });
    late->addEventListener(DisplayEvents::ADDED_TO_STAGE, [&](Event&) { log << "late"; });
    stage.addChild(root);
    EXPECT_EQ(log, (QStringList{"root", "late", "child", "grandchild"}));

    log.clear();
    child->addEventListener(DisplayEvents::REMOVED_FROM_STAGE, [&](Event&) { log << "child off"; });
    grandchild->addEventListener(DisplayEvents::REMOVED_FROM_STAGE, [&](Event&) {
        log << "grandchild off";
        // The notice goes out before the links are cut, so a handler can still use the stage;
        // stage() is null once removeChild has returned.
        EXPECT_NE(grandchild->stage(), nullptr) << "still reachable while it hears the notice";
    });
    stage.removeChild(root.get());
    EXPECT_EQ(log, (QStringList{"child off", "grandchild off"}));
    EXPECT_EQ(grandchild->stage(), nullptr);
}

TEST(Events, BubbleThroughAncestorsToTheStage) {
    Stage stage(10, 10);
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Quad>(1, 1);
    parent->addChild(child);
    stage.addChild(parent);
    QStringList order;
    // The listeners capture o by value, because the loop variable is gone by the time the event is
    // sent.
    for (DisplayObject* o :
         {static_cast<DisplayObject*>(child.get()), static_cast<DisplayObject*>(parent.get()),
          static_cast<DisplayObject*>(&stage)})
        o->addEventListener("ping", [&order, o, &stage, &child](Event& e) {
            EXPECT_EQ(e.target(), child.get());
            order << (o == &stage ? "stage" : o == child.get() ? "child" : "parent");
        });
    // The true argument asks for bubbling; the target stays the child while the event climbs.
    child->dispatchEventWith("ping", true);
    EXPECT_EQ(order, (QStringList{"child", "parent", "stage"}));
}
