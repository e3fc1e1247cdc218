// The kit's tap rules, control by control, as one table of touch strokes: how
// far a finger may end from where it went down, whether a second finger on the
// screen or a drag under way spoils the tap. The strokes go through the
// display's touch API and the root's gesture router, which sets onMove.

#include "KitTestSupport.h"
#include "display/Quad.h"
#include "ui/MenuDropdownList.h"
#include "ui/RadioButtonBar.h"
#include "ui/StageBtn.h"
#include "ui/TapTest.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// A control that only counts its taps by one rule (for a rule whose control is
// still to come: the expandable row's icon).
class TapProbe final : public Sprite {
  public:
    TapProbe(TapRule rule, float w, float h) : tap_(rule) {
        addChild(std::make_shared<Quad>(w, h, 0x336699));
        addEventListener(TouchEvent::TOUCH, [this](Event& e) {
            if (tap_.take(static_cast<const TouchEvent&>(e), *this)) ++taps;
        });
    }
    int taps = 0;

  private:
    TapTracker tap_;
};

enum Control { RADIO, DROPDOWN_BOX, DROPDOWN_CHOICE, STAGE_BTN, ICON_RULE, CONTROLS };
const char* const CONTROL_NAMES[CONTROLS] = {"radio bar", "drop-down box", "drop-down choice",
                                             "StageBtn", "row icon rule (20 high)"};

struct Stroke {
    const char* name;
    float dx, dy;
    // Out this far to the right and back before it ends: a drag is under way.
    bool swipeOutAndBack = false;
    // A second finger rests elsewhere on the screen while this one lifts.
    bool secondFinger = false;
    // Goes down beside the control, not on it, and ends on it.
    bool beganBeside = false;
    bool tap[CONTROLS];
};

// T: a tap; the columns follow Control.
constexpr bool T = true, F = false;
const Stroke STROKES[] = {
    {"still", 0, 0, F, F, F, {T, T, T, T, T}},
    {"10 x 10", 10, 10, F, F, F, {T, T, T, T, T}},
    {"10.5 in x", 10.5f, 0, F, F, F, {T, T, T, T, F}},
    {"22 x 22", 22, 22, F, F, F, {T, T, T, T, F}},
    {"22.5 in x", 22.5f, 0, F, F, F, {T, F, F, T, F}},
    {"-22.5 in y", 0, -22.5f, F, F, F, {T, F, F, T, F}},
    {"43 x 43", 43, 43, F, F, F, {T, F, F, T, F}},
    {"44 in x", 44, 0, F, F, F, {F, F, F, F, F}},
    {"-44 in y", 0, -44, F, F, F, {F, F, F, F, F}},
    {"out 60 and back to 5", 5, 0, T, F, F, {T, F, F, T, T}},
    {"with a second finger", 0, 0, F, T, F, {T, T, T, F, T}},
    {"began beside it", 0, 0, F, F, T, {F, F, F, F, F}},
};

class TapRulesTest : public ::testing::Test, protected KitRig {
  protected:
    TapRulesTest() : KitRig(ratio1()) {
        bar = std::make_shared<RadioButtonBar>(kit, 40, 60, QStringList{"TCP", "UDP"});
        layer->addChild(bar);
        bar->addEventListener(DisplayEvents::CHANGE, [this](Event&) { ++changes; });
        dropDown = std::make_shared<MenuDropdownList>(kit, 2);
        dropDown->setPosition(40, 120);
        dropDown->addElement("Metres", 0);
        dropDown->addElement("Feet", 1);
        layer->addChild(dropDown);
        dropDown->addEventListener(MenuDropdownListEvent::SELECT, [this](Event&) { ++choices; });
        button = std::make_shared<StageBtn>(atlas, "All");
        button->setPosition(40, 300);
        layer->addChild(button);
        button->addEventListener(TouchEvent::TOUCH, [this](Event& e) {
            if (button->touchIsEnd(static_cast<const TouchEvent&>(e))) ++buttonTaps;
        });
        icon = std::make_shared<TapProbe>(TapRule::halfOf(20), 20, 20);
        icon->setPosition(200, 300);
        layer->addChild(icon);
    }

    // Where each control is touched, and how a tap on it shows.
    Point spot(Control c) const {
        switch (c) {
            case RADIO:  // the second button's picture
                return {bar->x() + bar->button(1).x() + 10, bar->y() + 10};
            case DROPDOWN_BOX:
                return {dropDown->x() + 50, dropDown->y() + 14};
            case DROPDOWN_CHOICE:  // the middle of the second row
                return {dropDown->x() + 50, dropDown->y() + dropDown->list().y() + 44 + 22};
            case STAGE_BTN:
                return {button->x() + 46, button->y() + 15};
            default:
                return {icon->x() + 10, icon->y() + 10};
        }
    }
    int count(Control c) const {
        switch (c) {
            case RADIO:
                return changes;
            case DROPDOWN_BOX:
                return boxToggles;
            case DROPDOWN_CHOICE:
                return choices;
            case STAGE_BTN:
                return buttonTaps;
            default:
                return icon->taps;
        }
    }

    void play(const Stroke& s, Control c) {
        Point from = spot(c);
        if (s.beganBeside) from.x = 310;  // right of every control
        const Point to = s.beganBeside ? spot(c) : Point{from.x + s.dx, from.y + s.dy};
        if (s.secondFinger) {
            touch(1, TouchPhase::Began, from.x, from.y);
            touch(2, TouchPhase::Began, 300, 400);
            touch(1, TouchPhase::Ended, to.x, to.y);
            touch(2, TouchPhase::Ended, 300, 400);
        } else if (s.swipeOutAndBack) {
            stroke(from, to, Point{from.x + 60, from.y});
        } else {
            stroke(from, to);
        }
    }

    std::shared_ptr<RadioButtonBar> bar;
    std::shared_ptr<MenuDropdownList> dropDown;
    std::shared_ptr<StageBtn> button;
    std::shared_ptr<TapProbe> icon;
    int changes = 0, choices = 0, boxToggles = 0, buttonTaps = 0;
};

TEST_F(TapRulesTest, EveryControlTakesTapsByItsOwnRule) {
    for (const Stroke& s : STROKES)
        for (int c = 0; c < CONTROLS; ++c) {
            const auto control = static_cast<Control>(c);
            // A choice can only be touched on an open list; the box's taps toggle it.
            dropDown->list().setVisible(control == DROPDOWN_CHOICE);
            const bool wasOpen = dropDown->isOpen();
            const int before = count(control);
            play(s, control);
            if (control == DROPDOWN_BOX && dropDown->isOpen() != wasOpen) ++boxToggles;
            EXPECT_EQ(count(control) - before, s.tap[c] ? 1 : 0)
                << CONTROL_NAMES[c] << ", stroke " << s.name;
            EXPECT_FALSE(root->onMove()) << "the router cleared the drag at the end";
        }
}

TEST_F(TapRulesTest, ARadioTapSelectsItsButtonAndReTappingResendsChange) {
    EXPECT_EQ(bar->selected(), 0) << "nothing set yet answers 0";
    EXPECT_FALSE(bar->button(0).selected());
    EXPECT_FALSE(bar->button(1).selected());
    QList<int> seen;
    bar->addEventListener(DisplayEvents::CHANGE, [&](Event&) { seen << bar->selected(); });
    stroke(spot(RADIO), spot(RADIO));
    stroke(spot(RADIO), spot(RADIO));
    EXPECT_EQ(seen, (QList<int>{1, 1})) << "selected before it is announced, each time";
    EXPECT_TRUE(bar->button(1).selected());
    EXPECT_FALSE(bar->button(0).selected());
    // The first button's label belongs to it as well.
    const Point label{bar->x() + 40, bar->y() + 10};
    stroke(label, label);
    EXPECT_EQ(seen.last(), 0);
}

TEST_F(TapRulesTest, ARadioSelectionNoButtonHasShowsNone) {
    bar->setSelected(1);
    bar->setSelected(5);
    EXPECT_EQ(bar->selected(), 5);
    EXPECT_FALSE(bar->button(0).selected());
    EXPECT_FALSE(bar->button(1).selected());
    bar->setSelected(-1);
    EXPECT_FALSE(bar->button(0).selected());
    EXPECT_FALSE(bar->button(1).selected());
}

}  // namespace
