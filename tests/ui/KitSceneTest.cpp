// Every control of the kit in its states, drawn as the app draws them: the
// picture is checked at a few places, and written to the file named by
// ULVAR_KIT_SCENE (when set) so that it can be looked at.

#include "KitTestSupport.h"
#include "display/Controls.h"
#include "display/DisplayTestUtil.h"
#include "display/Quad.h"
#include "display/TextField.h"
#include "ui/AlarmRowButtons.h"
#include "ui/Badge.h"
#include "ui/FontFactory.h"
#include "ui/MenuDropdownList.h"
#include "ui/RadioButtonBar.h"
#include "ui/Slider.h"
#include "ui/StageBtn.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// It differs from the slider track's colour by at least 63 in each channel, against a tolerance of
// 30, so bare ground cannot pass for the track.
constexpr Color MENU_GROUND = 0x1B2838;

// Controls are placed on the rig's layer above a quad that covers the whole 320 by 480 screen, so
// the picture holds this ground and the controls, not the shell beneath. The quad has to be added
// first, because children are drawn in the order they are added.
class KitSceneTest : public ::testing::Test, protected KitRig {
  protected:
    KitSceneTest() : KitRig(ratio2()) {
        layer->addChild(std::make_shared<Quad>(320, 480, MENU_GROUND));
    }
    // Handing back the control's own type, not a base class, lets a caller place it and set its
    // state in one expression. The position given here replaces the one passed to the constructor.
    template <class T>
    std::shared_ptr<T> put(std::shared_ptr<T> control, float x, float y) {
        control->setPosition(x, y);
        layer->addChild(control);
        return control;
    }
    void caption(const QString& text, float y) {
        TextFieldPtr field = fonts.getWhiteLeftFont(300, 14, 11);
        field->setText(text);
        field->setAlpha(0.7f);
        put(field, 10, y);
    }
    // Whether any pixel of a point rectangle is near the colour.
    bool shows(const QImage& img, Rect r, QColor c, int tol = 40) const {
        // Rectangles are in points and the picture is in pixels. At 640 pixels wide the factor is
        // 2, so {21, 27, 10, 10} covers columns 42 to 61 and rows 54 to 73. One matching pixel is
        // enough for true; false means that none in the rectangle matched.
        const float s = float(img.width()) / 320;
        for (int y = int(r.y * s); y < int((r.y + r.height) * s); ++y)
            for (int x = int(r.x * s); x < int((r.x + r.width) * s); ++x)
                if (rgbNear(px(img, x, y), c.red(), c.green(), c.blue(), tol)) return true;
        return false;
    }
};

TEST_F(KitSceneTest, EveryControlInItsStates) {
    caption("Radio bar: TCP selected / none selected", 6);
    auto tcp = put(std::make_shared<RadioButtonBar>(kit, 0, 0, QStringList{"TCP", "UDP"}), 16, 22);
    tcp->setSelected(0);
    auto none = put(std::make_shared<RadioButtonBar>(kit, 0, 0, QStringList{"SOG", "STW"}), 16, 48);
    // The bar has two buttons, so index 5 matches neither and both must stay unselected.
    none->setSelected(5);

    caption("Check box on / off, reset, low-high", 76);
    auto on = put(kit.checkBox(), 16, 92);
    on->setIsSelected(true);
    put(kit.checkBox(), 48, 92);
    put(std::make_shared<ResetBtn>(kit), 86, 89);
    auto high = put(std::make_shared<LowHighButton>(kit, 0, 0), 126, 93);
    high->setSelectedIndex(0);
    auto low = put(std::make_shared<LowHighButton>(kit, 0, 0), 174, 93);
    low->setSelectedIndex(2);

    caption("Badges: count, alert, info; text buttons: plain, selected", 124);
    put(std::make_shared<Badge>(kit, 0, 0), 16, 140)->setText("0");
    put(std::make_shared<Badge>(kit, 0, 0), 46, 140)->setText("12");
    put(std::make_shared<AlertBadge>(kit, 0, 0), 76, 140)->setText("25.5");
    auto info = put(std::make_shared<InfoBadge>(kit, 0, 0), 106, 140);
    info->setText("10");
    info->setTextColor(BLACK);
    put(std::make_shared<StageBtn>(atlas, "All"), 132, 137);
    put(std::make_shared<StageBtn>(atlas, "Active"), 227, 137)->setSelected(true);

    caption("Slider -45 .. 45, 179 wide: 5 and -45", 172);
    put(std::make_shared<Slider>(kit, -45, 45, 1, 179), 30, 220)->setActualValue(5);
    put(std::make_shared<Slider>(kit, -45, 45, 1, 179), 30, 270)->setActualValue(-45);

    caption("Drop-downs: closed (red label), open", 306);
    auto closed = put(std::make_shared<MenuDropdownList>(kit, 2), 16, 322);
    closed->setLabel("Magnetic");
    closed->setColor(0xFF0000);
    auto open = put(std::make_shared<MenuDropdownList>(kit, 4), 16, 356);
    // Each name goes in with the list's length at that moment, so its number follows from the
    // names added before it.
    for (const char* unit : {"Metres", "Feet", "Fathoms", "Nautical miles"})
        open->addElement(unit, open->list().length());
    open->setLabel("Metres");
    // The list is opened by showing it directly, with no tap. It stands last and lowest, so its
    // rows cover no other control.
    open->list().setVisible(true);

    // Every state has to be set before this call, because the picture checked below is the frame
    // rendered here.
    rt.renderFrame();
    const QImage img = rt.frameBuffer();
    // An unset variable and an empty one both mean that no picture is written. Saving comes before
    // the checks, so a failing run still leaves its picture to look at.
    if (const QByteArray out = qgetenv("ULVAR_KIT_SCENE"); !out.isEmpty())
        img.save(QString::fromLocal8Bit(out));

    // The grey needs its narrow tolerance of 8: white is only 54 away from it in each channel and
    // would pass within the 80 allowed for the cyan.
    const QColor cyan(0x2E, 0xC4, 0xE8), white(255, 255, 255), grey(0xC9, 0xC9, 0xC9);
    EXPECT_TRUE(shows(img, {21, 27, 10, 10}, cyan, 80)) << "TCP shows the selected dot";
    // The dot is looked for at the same place in each button. The bar at (16, 22) gives (21, 27),
    // its second button lies 100 further right, and the bar placed at 48 gives a y of 53.
    EXPECT_FALSE(shows(img, {121, 27, 10, 10}, cyan, 80)) << "UDP shows none";
    EXPECT_FALSE(shows(img, {21, 53, 10, 10}, cyan, 80)) << "SOG: an index no button has";
    EXPECT_TRUE(shows(img, {40, 24, 30, 16}, white)) << "the radio label is drawn";
    EXPECT_TRUE(shows(img, {18, 94, 18, 18}, cyan, 80)) << "the check box's on skin";
    EXPECT_TRUE(shows(img, {130, 95, 32, 16}, white)) << "\"high\" is written";
    EXPECT_TRUE(shows(img, {30, 228, 179, 4}, QColor(0x5A, 0x6B, 0x7C), 30)) << "the track";
    EXPECT_TRUE(shows(img, {30, 238, 179, 4}, white)) << "the ticks";
    EXPECT_TRUE(shows(img, {16, 384, 200, 88}, grey, 8)) << "the open list's rows";
    EXPECT_TRUE(shows(img, {19, 386, 60, 22}, QColor(0, 0, 0), 60)) << "a choice's name";
    EXPECT_TRUE(shows(img, {16, 324, 180, 24}, QColor(255, 0, 0), 60)) << "the red label";
}

TEST_F(KitSceneTest, BadgesAndTheLowHighButtonShowWhatTheyAreGiven) {
    // These controls are never put on the layer, so the test reads their state and draws nothing.
    Badge badge(kit, 12, 34);
    EXPECT_EQ(badge.x(), 12);
    EXPECT_EQ(badge.y(), 34);
    badge.setText("1234");
    EXPECT_EQ(badge.text(), "1234");
    InfoBadge info(kit, 0, 0);
    // One badge holds four characters and the other none, so equal widths show that the text does
    // not stretch them.
    EXPECT_EQ(info.width(), badge.width());
    LowHighButton button(kit, 5, 6);
    EXPECT_EQ(button.text(), "") << "empty until the index is set";
    button.setSelectedIndex(2);
    EXPECT_EQ(button.text(), "low");
    EXPECT_EQ(button.selectedIndex(), 2);
    // Setting a second index on the same button shows that the new word replaces the old one.
    button.setSelectedIndex(0);
    EXPECT_EQ(button.text(), "high");
    EXPECT_EQ(button.textField().fontSize(), 10);
}

}  // namespace
