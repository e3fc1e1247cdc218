// The menu drop-down: opening and closing by taps on the box, choosing, the
// 22-point tap rule with the root's drag flag, the owner's closing of sibling
// drop-downs, and the rows' size and type by screen scale ratio.

#include "KitTestSupport.h"
#include "display/TextField.h"
#include "ui/MenuDropdownList.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// A menu section holding drop-downs, the owner they ask to close the others.
class Section final : public Sprite, public MenuDropdownOwner {
  public:
    void hide(MenuDropdownList& tapped) override {
        ++hides;
        for (const auto& child : children())
            if (auto* d = dynamic_cast<MenuDropdownList*>(child.get()); d && d != &tapped)
                d->list().setVisible(false);
    }
    int hides = 0;
};

class MenuDropdownListTest : public ::testing::Test, protected KitRig {
  protected:
    explicit MenuDropdownListTest(const ScreenModel& model = ratio2()) : KitRig(model) {
        section = std::make_shared<Section>();
        section->setPosition(40, 40);
        layer->addChild(section);
        for (int i = 0; i < 2; ++i) {
            auto d = std::make_shared<MenuDropdownList>(kit, 3);
            d->setY(float(i) * 40);
            d->addElement("Knots", 0);
            d->addElement("km/h", 1);
            d->addElement("m/s", 2);
            d->setLabel("Knots");
            section->addChild(d);
            d->addEventListener(MenuDropdownListEvent::SELECT, [this](Event& e) {
                selections << static_cast<MenuDropdownListEvent&>(e).itemData();
                // The owner's answer: the choice's name becomes the box's text.
                auto* box = static_cast<MenuDropdownList*>(e.target());
                box->setLabel(box->list().getItem(selections.last())->label());
            });
            drops.push_back(d);
        }
    }

    Point box(int i) const { return {section->x() + 60, section->y() + drops[i]->y() + 14}; }
    Point choice(int i, int row) const {
        const float rowHeight = MenuDropdownListItem::itemHeight(properties.screenScaleRatio());
        return {section->x() + 60,
                section->y() + drops[i]->y() + drops[i]->list().y() + rowHeight * (row + 0.5f)};
    }
    void tap(Point p) { stroke(p, p); }

    std::shared_ptr<Section> section;
    std::vector<std::shared_ptr<MenuDropdownList>> drops;
    QList<int> selections;
};

TEST_F(MenuDropdownListTest, TheBoxOpensAndClosesItsListAndOpeningOneClosesTheOthers) {
    EXPECT_FALSE(drops[0]->isOpen()) << "closed when made";
    tap(box(0));
    EXPECT_TRUE(drops[0]->isOpen());
    EXPECT_EQ(section->getChildIndex(drops[0].get()), 1)
        << "brought to the front over the box below";
    // The open list covers the second box: a tap there chooses in the first list.
    tap(box(1));
    EXPECT_EQ(selections, QList<int>{1});
    EXPECT_FALSE(drops[0]->isOpen());
    EXPECT_FALSE(drops[1]->isOpen());
    tap(box(1));
    EXPECT_TRUE(drops[1]->isOpen());
    tap(box(0));
    EXPECT_TRUE(drops[0]->isOpen());
    EXPECT_FALSE(drops[1]->isOpen()) << "closed through the owner";
    tap(box(0));
    EXPECT_FALSE(drops[0]->isOpen()) << "a second tap closes";
    // A touch elsewhere leaves an open list open.
    tap(box(1));
    tap({300, 460});
    stroke({300, 300}, {300, 420});
    EXPECT_TRUE(drops[1]->isOpen());
}

TEST_F(MenuDropdownListTest, AChoiceSendsOneSelectItemWithItsNumberThenTheListIsClosed) {
    drops[1]->setY(200);  // clear of the first one's list
    tap(box(0));
    QList<bool> openWhenAnnounced;
    drops[0]->addEventListener(MenuDropdownListEvent::SELECT,
                               [&](Event&) { openWhenAnnounced << drops[0]->isOpen(); });
    tap(choice(0, 2));
    EXPECT_EQ(selections, QList<int>{2});
    EXPECT_EQ(openWhenAnnounced, QList<bool>{true}) << "announced first, then closed";
    EXPECT_FALSE(drops[0]->isOpen());
    EXPECT_EQ(drops[0]->label(), "m/s");
    // An owner that closes the list itself on the choice still finds it closed.
    drops[0]->addEventListener(MenuDropdownListEvent::SELECT,
                               [&](Event&) { drops[0]->list().setVisible(false); });
    tap(box(0));
    tap(choice(0, 0));
    EXPECT_EQ(selections, (QList<int>{2, 0}));
    EXPECT_FALSE(drops[0]->isOpen());
}

TEST_F(MenuDropdownListTest, TwentyTwoPointsCountAndTwentyTwoAndAHalfDoNot) {
    drops[1]->setY(200);
    // At a scale ratio of 2 the router takes a drag from 22 points on; these
    // strokes end there without passing it on the way.
    auto jump = [&](Point from, float dx, float dy) {
        touch(1, TouchPhase::Began, from.x, from.y);
        touch(1, TouchPhase::Ended, from.x + dx, from.y + dy);
    };
    jump(box(0), 22, 22);
    EXPECT_TRUE(drops[0]->isOpen());
    jump(box(0), -22.5f, 0);
    EXPECT_TRUE(drops[0]->isOpen());
    jump(box(0), 0, 22.5f);
    EXPECT_TRUE(drops[0]->isOpen());
    jump(choice(0, 1), -22, -22);
    EXPECT_EQ(selections, QList<int>{1});
    EXPECT_FALSE(drops[0]->isOpen());
}

TEST_F(MenuDropdownListTest, ASwipeEndingOnAChoiceNeitherSelectsNorToggles) {
    drops[1]->setY(200);
    tap(box(0));
    // Down over the other choices and back: a drag was under way when it ended.
    stroke(choice(0, 0), choice(0, 0), choice(0, 2));
    // From the box down onto a choice.
    stroke(box(0), choice(0, 1));
    EXPECT_TRUE(selections.isEmpty());
    EXPECT_TRUE(drops[0]->isOpen());
    EXPECT_EQ(section->hides, 1) << "only the opening tap asked the owner";
}

TEST_F(MenuDropdownListTest, RowsAreOneFingerTallWithTheBoxLabelAboveThem) {
    const MenuDropdownList& d = *drops[0];
    EXPECT_EQ(MenuDropdownListItem::itemHeight(2), 22);
    EXPECT_EQ(d.list().y(), 28) << "right under the box";
    EXPECT_EQ(d.list().clipRect()->width, 200) << "as wide as the box";
    EXPECT_EQ(d.list().clipRect()->height, 3 * 22);
    const MenuDropdownListItem& row = *d.list().getItem(1);
    EXPECT_EQ(row.y(), 22);
    EXPECT_EQ(row.label(), "km/h");
    EXPECT_EQ(row.data(), 1);
    EXPECT_EQ(row.nameField().fontSize(), 14) << "(22 / 2 - 4) x 2";
    EXPECT_EQ(row.nameField().x(), 3);
    // The box's label: white, over the left nine tenths, shrunk to fit.
    const TextField& label = *d.labelField();
    EXPECT_EQ(label.boxWidth(), 180);
    EXPECT_EQ(label.boxHeight(), 24);
    EXPECT_EQ(label.y(), 2);
    EXPECT_TRUE(label.autoScale());
    EXPECT_EQ(label.color(), 0xFFFFFFu);
    drops[0]->setColor(0xFF0000);
    EXPECT_EQ(label.color(), 0xFF0000u);
    MenuDropdownList fresh(kit, 2);
    fresh.setColor(0xFF0000);
    fresh.setLabel("True");
    EXPECT_EQ(fresh.labelField()->color(), 0xFFFFFFu) << "a colour before the label is lost";
}

// The rows' type never drops below 10 points, where half the row less 4
// leaves next to nothing (a font engine refuses a size of 0).
TEST(MenuDropdownListItem, TheNameSizeIsHalfTheRowLessFourTimesTheRatioButAtLeastTen) {
    const struct {
        ScreenModel model;
        float rowHeight, fontSize;
    } cases[] = {
        {KitRig::ratio1(), 44, 18},
        {KitRig::ratio2(), 22, 14},
        {ScreenModel::compute("Linux", 800, 1280, 216), 17.6f, 10},       // 2.5: 4 x 2.5
        {ScreenModel::compute("Linux", 1080, 1920, 441), 44 / 3.f, 10},   // 3: 3 x 3 = 9
        {ScreenModel::compute("Linux", 1440, 2160, 500), 44 / 4.5f, 10},  // 4.5: 0 x 4.5
    };
    for (const auto& c : cases) {
        KitRig rig(c.model);
        const double ratio = rig.properties.screenScaleRatio();
        MenuDropdownListItem row(rig.kit, 224, "Nautical miles", 0);
        EXPECT_FLOAT_EQ(row.height(), c.rowHeight) << "ratio " << ratio;
        EXPECT_EQ(row.nameField().fontSize(), c.fontSize) << "ratio " << ratio;
    }
}

}  // namespace
