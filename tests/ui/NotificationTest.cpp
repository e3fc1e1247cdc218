// The notification windows on a 320 x 480 screen: their stacking, the
// replacement or drop of a window of an open kind by priority, the backdrop
// while any window is open, and what the buttons do.

#include "UiTestSupport.h"
#include "base/SystemLogger.h"
#include "display/Image.h"
#include "ui/NotificationHandler.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Puts a NotificationHandler on a root whose shell is already up and works it as the app would:
// windows are opened through createWarning and createAlert and closed by touches on their own
// buttons. Each test compares two views of the same state, the handler's windows() list and the
// children of the root's notification layer, whose orders may differ after a replacement. The
// backdrop is read from the root and has to be visible exactly while the list holds a window.
// RootRig supplies the root, fonts, properties and assets that the handler works with, so the
// shell must be built before the handler is made.
class NotificationTest : public ::testing::Test, protected RootRig {
  protected:
    NotificationTest() : RootRig(ScreenModel::compute("iPhone3,1", 640, 960, 326), splashFiles()) {
        // The sink is silenced before the root goes on the stage, and the handler is made only
        // after runToShell() has brought up the shell it draws into.
        SystemLogger::setSink([](const QString&) {});
        rt.stage().addChild(root);
        runToShell();
        notes = std::make_unique<NotificationHandler>(*root, properties, fonts, *assets);
    }
    ~NotificationTest() override {
        // The handler goes first, while the rig it refers to still lives; then the sink is reset
        // so that the silent one does not carry over into later tests.
        notes.reset();
        SystemLogger::setSink({});
    }
    bool backdrop() const { return root->notificationBackground()->visible(); }
    // A tap on the window's button of that label.
    void press(NotificationWindow& w, const QString& label) {
        for (const StageBtnPtr& b : w.buttons())
            if (b->text() == label) {
                // Ten points inside the button's corner, turned into stage coordinates because
                // processTouches() takes those.
                const Point from = b->localToGlobal({10, 10});
                rt.processTouches({{1, TouchPhase::Began, from.x, from.y}});
                // Acts wherever the touch ends.
                rt.processTouches({{1, TouchPhase::Ended, from.x + 200, from.y + 200}});
                // Leaving at once matters: the press may have closed the window, so neither `w`
                // nor its button list may be read after it.
                return;
            }
        ADD_FAILURE() << "no button " << label.toStdString();
    }
    std::vector<float> ys() const {
        std::vector<float> out;
        for (const auto& w : notes->windows()) out.push_back(w->y());
        return out;
    }
    std::unique_ptr<NotificationHandler> notes;
};

TEST_F(NotificationTest, WindowsStack25PointsApartAndNeverBelowTheBottom) {
    ASSERT_TRUE(root->shellBuilt());
    EXPECT_FALSE(backdrop());
    // Ten different kinds, so that no call replaces or drops a window of an earlier one.
    for (int kind = 0; kind < 10; ++kind) notes->createWarning(kind, "Text", 0);
    ASSERT_EQ(notes->windows().size(), 10u);
    const NotificationWindow& first = *notes->windows()[0];
    // On the 320 x 480 screen the width is 0.9 x 320 = 288 and the height 0.33 x 480 = 158.4; x is
    // (320 - 288) / 2 = 16, which centres the window.
    EXPECT_FLOAT_EQ(first.windowWidth(), 288);
    EXPECT_FLOAT_EQ(first.windowHeight(), 158.4f);
    EXPECT_EQ(first.x(), 16);
    // The seventh window lies at 158.4 + 6 x 25 = 308.4. The eighth would come to 333.4 and stick
    // out at the bottom, so it and the later ones stop at 480 - 158.4 = 321.6.
    const std::vector<float> expected{158.4f, 183.4f, 208.4f, 233.4f, 258.4f,
                                      283.4f, 308.4f, 321.6f, 321.6f, 321.6f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(ys()[i], expected[i], 1e-3) << i;
    EXPECT_TRUE(backdrop());
    EXPECT_EQ(root->notifications()->numChildren(), 10);
    EXPECT_EQ(root->notifications()->getChildAt(9), notes->windows()[9].get()) << "newest on top";
}

TEST_F(NotificationTest, ANewWindowOfAnOpenKindReplacesItOrIsDroppedByPriority) {
    notes->createWarning(NotificationTypes::SYSTEM_CONNECTION_CLOSE_WARNING,
                         NotificationTypes::SYSTEM_CONNECTION_CLOSE_WARNING_TEXT, 0);
    notes->createWarning(5, "other", 0);
    // Same kind and same priority 0 as the first window, so this replaces it, and the count stays
    // at two.
    notes->createWarning(NotificationTypes::SYSTEM_CONNECTION_CLOSE_WARNING, "again", 0);
    ASSERT_EQ(notes->windows().size(), 2u);
    EXPECT_EQ(notes->windows()[0]->message().text(), "again") << "in the first one's place";
    EXPECT_NEAR(notes->windows()[0]->y(), 158.4, 1e-3);
    EXPECT_EQ(root->notifications()->numChildren(), 2) << "the replaced one left the screen";
    // The replacement went on top of the layer, over the other window.
    EXPECT_EQ(root->notifications()->getChildAt(1), notes->windows()[0].get());
    // This closes the replacement, after which index 0 holds the other window. The same line below
    // therefore presses a different button, and only that second press empties the list.
    press(*notes->windows()[0], "OK");
    EXPECT_TRUE(backdrop());
    press(*notes->windows()[0], "OK");
    EXPECT_TRUE(notes->windows().empty());
    EXPECT_FALSE(backdrop());

    // The connection alert: a greater priority number loses, an equal or smaller one replaces.
    int yes = 0;
    // The three actions add 1, 100 and 10, so the final sum tells which of them ran and whether
    // one ran twice.
    notes->createAlert(
        0, NotificationTypes::USER_CONNECTION_CLOSE_ALERT_TEXT, 1, [&] { ++yes; }, nullptr);
    // Kept to show that the dropped request leaves the very same window open. It must not be used
    // after the next replacement.
    NotificationWindow* open = notes->windows()[0].get();
    // Priority 2 against the open window's 1: the greater number loses, and neither a window nor a
    // layer child is added.
    notes->createAlert(
        0, "dropped", 2, [&] { yes += 100; }, nullptr);
    ASSERT_EQ(notes->windows().size(), 1u);
    EXPECT_EQ(notes->windows()[0].get(), open);
    EXPECT_EQ(root->notifications()->numChildren(), 1);
    // Priority 0 is smaller than 1, so this one takes the open window's place and its action takes
    // over too.
    notes->createAlert(
        0, "replaces", 0, [&] { yes += 10; }, nullptr);
    ASSERT_EQ(notes->windows().size(), 1u);
    EXPECT_EQ(notes->windows()[0]->message().text(), "replaces");
    press(*notes->windows()[0], "Yes");
    EXPECT_EQ(yes, 10) << "only the window shown ran its action";
    EXPECT_FALSE(backdrop());
}

TEST_F(NotificationTest, YesRunsTheActionThenClosesAndTheLastWindowHidesTheBackdrop) {
    QStringList journal;
    notes->createWarning(1, "lost", 0);
    notes->createAlert(
        0, "end it?", 1,
        [&] { journal << QStringLiteral("yes with %1 open").arg(notes->windows().size()); },
        [&] { journal << "no"; }, NotificationOptions{QStringLiteral("Close the link")});
    // A reference into the handler's list, good only until the press on Yes closes the window.
    NotificationWindow& alert = *notes->windows()[1];
    // The title given in the options wins. Without one a warning is titled "Warning" and an alert
    // "Confirmation".
    EXPECT_EQ(alert.titleText(), "Close the link");
    EXPECT_EQ(notes->windows()[0]->titleText(), "Warning");
    press(alert, "Yes");
    EXPECT_EQ(journal, QStringList{"yes with 2 open"}) << "the action runs first";
    EXPECT_EQ(notes->windows().size(), 1u);
    EXPECT_EQ(root->notifications()->numChildren(), 1);
    EXPECT_TRUE(backdrop()) << "one window is still open";
    press(*notes->windows()[0], "OK");
    EXPECT_FALSE(backdrop());

    notes->createAlert(
        0, "end it?", 1, [&] { journal << "yes"; }, [&] { journal << "no"; });
    EXPECT_EQ(notes->windows()[0]->titleText(), "Confirmation");
    press(*notes->windows()[0], "No");
    EXPECT_EQ(journal.last(), "no");
    // A null action for No is allowed. The journal then keeps its two entries, the first Yes and
    // the one No.
    notes->createAlert(
        0, "end it?", 1, [&] { journal << "yes"; }, nullptr);
    press(*notes->windows()[0], "No");
    EXPECT_EQ(journal.size(), 2) << "No without an action only closes";
    EXPECT_TRUE(notes->windows().empty());
}

TEST_F(NotificationTest, ButtonsFillTheRightSlotsAndTheMessageFitsItsBox) {
    notes->createWarning(3, NotificationTypes::LARGE_FILE_WARNING_TEXT, 0);
    notes->createAlert(
        10, NotificationTypes::RESET_EVERYTHING_TEXT, 0, [] {}, nullptr);
    const NotificationWindow& warning = *notes->windows()[0];
    const NotificationWindow& alert = *notes->windows()[1];
    auto centre = [](const StageBtnPtr& b) { return b->x() + b->width() / 2; };
    // The width is split into three slots of 96 points. Centres fall at 1.5 x 96 = 144 and 2.5 x
    // 96 = 240, so a single button sits where the second of two would.
    const float slot = 288.f / 3;
    ASSERT_EQ(warning.buttons().size(), 1u);
    EXPECT_NEAR(centre(warning.buttons()[0]), 2.5 * slot, 0.01) << "one button: the right slot";
    ASSERT_EQ(alert.buttons().size(), 2u);
    EXPECT_NEAR(centre(alert.buttons()[0]), 1.5 * slot, 0.01);
    EXPECT_NEAR(centre(alert.buttons()[1]), 2.5 * slot, 0.01);
    EXPECT_GT(alert.buttons()[0]->width(), 0);
    // The icon centred at an eighth of the width in the white area.
    EXPECT_FLOAT_EQ(alert.icon().x(), 36);
    // 30 + 72.4 / 2 = 66.2 points below the window's top.
    EXPECT_FLOAT_EQ(alert.icon().y(), 30 + (158.4f - 86) / 2);
    // The longest text, wrapped and shrunk, stays inside its box.
    const TextField& m = alert.message();
    EXPECT_EQ(m.x(), 72);
    EXPECT_EQ(m.y(), 34);
    // 72 + 212 = 284, which leaves 4 points to the window's right edge at 288.
    EXPECT_FLOAT_EQ(m.boxWidth(), 212);
    EXPECT_LT(m.effectiveFontSize(), m.fontSize()) << "the preset alone would overflow";
    const Rect text = m.textBounds();
    EXPECT_GE(text.x, 0);
    EXPECT_GE(text.y, 0);
    // Half a point is allowed for the rounding of glyph sizes at the right and bottom edges.
    EXPECT_LE(text.x + text.width, m.boxWidth() + 0.5f);
    EXPECT_LE(text.y + text.height, m.boxHeight() + 0.5f);
}

}  // namespace
