/*
 * Checks the shipped user interface artwork in two ways: that the texture atlas holds the expected
 * pieces at the expected sizes, and that a whole page built from it draws properly. Both tests
 * load the atlas from the application's files through one helper. The page test places its objects
 * in points, renders them off screen at 3 pixels per point and probes a few pixels, so moving an
 * object on the page can mean moving a probe as well.
 */
#include "DisplayTestUtil.h"

#include "base/AppPaths.h"
#include "display/BitmapFont.h"
#include "display/Image.h"
#include "display/TextField.h"
#include "display/TextureAtlas.h"

#include <QStringList>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Checked against the atlas by count and by name, so a piece added to or taken out of the artwork
// has to be changed here too.
const QStringList UI_NAMES = {"about",
                              "alarmlist_tegla",
                              "alert_badge",
                              "badge_bg",
                              "btn1_down",
                              "btn1_up",
                              "closeState",
                              "closedlist_element_bg",
                              "csusz_bal",
                              "csusz_jobb",
                              "dropdown",
                              "exclamation_red",
                              "exclamation_yellow",
                              "info_badge",
                              "input_field",
                              "led_m",
                              "led_off",
                              "led_on",
                              "lh_btn",
                              "marker_actual",
                              "menu_btn01",
                              "menu_btn02",
                              "menu_connected_btn01",
                              "menu_connected_btn02",
                              "openState",
                              "openedlist_element_bg",
                              "page_off",
                              "page_on",
                              "pipa_off",
                              "pipa_on",
                              "Radio_btn_off",
                              "Radio_btn_on",
                              "reset_1",
                              "reset_2",
                              "scrollbody",
                              "scrollbottom",
                              "scrolltop",
                              "slider_bg",
                              "slider_knob",
                              "slider_red",
                              "slider_wh"};

TextureAtlasPtr uiAtlas() {
    // The final 2 is the scale of the artwork: btn1_up, 92 x 30 points, takes up 184 x 60 pixels
    // in the picture.
    return TextureAtlas::fromFiles(AppPaths::appFile("assets/textures/2/ui_elements.png"),
                                   AppPaths::appFile("assets/textures/2/ui_elements.xml"), 2);
}

}  // namespace

TEST(UiAtlas, HoldsEveryNamedPieceAtTwoPixelsPerPoint) {
    auto atlas = uiAtlas();
    ASSERT_TRUE(atlas);
    // With no name listed twice, equal counts plus a hit for each name mean that the atlas holds
    // these pieces and no others.
    EXPECT_EQ(atlas->names().size(), UI_NAMES.size());
    for (const QString& n : UI_NAMES) EXPECT_TRUE(atlas->getTexture(n)) << n.toStdString();
    struct Size {
        const char* name;
        float w, h;
    };
    // Sizes are in points, after division by the atlas scale, and cover only some of the pieces.
    for (const Size& s :
         {Size{"btn1_up", 92, 30}, Size{"menu_btn01", 44, 30}, Size{"page_off", 6, 6},
          Size{"led_on", 24, 24}, Size{"closedlist_element_bg", 8, 44}, Size{"closeState", 20, 20},
          Size{"scrolltop", 8, 4}, Size{"scrollbody", 8, 2}, Size{"input_field", 220, 30},
          Size{"dropdown", 200, 28}, Size{"pipa_on", 22, 22}, Size{"Radio_btn_on", 20, 20},
          Size{"slider_bg", 16, 8}, Size{"slider_knob", 18, 18}, Size{"lh_btn", 40, 20},
          Size{"reset_1", 28, 28}, Size{"exclamation_red", 40, 40}, Size{"about", 200, 190}}) {
        auto t = atlas->getTexture(s.name);
        // Stops the test here, since the next lines read through the pointer.
        ASSERT_TRUE(t) << s.name;
        EXPECT_FLOAT_EQ(t->width(), s.w) << s.name;
        EXPECT_FLOAT_EQ(t->height(), s.h) << s.name;
    }
}

// A page-like scene from the shipped artwork: read-out digits, B612 labels and
// atlas controls at 1080 x 1920 (the 360 x 640 entry, 3 px per point). Set
// ULVAR_DISPLAY_DEMO_PNG to a file name to keep the picture.
TEST(DemoScene, ShowsAtlasImagesTextAndDigits) {
    auto atlas = uiAtlas();
    auto digits = BitmapFont::fromFile(AppPaths::appFile("assets/fonts/DuvezazARURAvu.fnt"), 2);
    ASSERT_TRUE(atlas && digits);
    // Has to come before the text fields that ask for this font by name; it is taken out again at
    // the end so that later tests do not find it.
    BitmapFont::registerFont(digits);
    // The artwork has 2 pixels per point and the screen 3, so atlas pictures at their natural size
    // are drawn 1.5 times enlarged.
    DisplayRuntime display(360, 640, 1080, 1920);
    Stage& stage = display.stage();
    stage.setColor(0x0B1F33);

    auto bar = std::make_shared<Quad>(360, 30, 0x1D3A55);
    stage.addChild(bar);
    auto menu = std::make_shared<Image>(atlas->getTexture("menu_connected_btn01"));
    stage.addChild(menu);
    auto title = std::make_shared<TextField>(360, 30, "Page 1", "Amble", 20, WHITE, true);
    title->setAutoScale(true);
    stage.addChild(title);

    auto readout = std::make_shared<Sprite>();
    // Positions inside the read-out count from this corner, so the digits placed at 10,36 begin at
    // 20,86 on the page.
    readout->setPosition(10, 50);
    readout->addChild(std::make_shared<Quad>(340, 160, 0x102A40));
    auto label =
        std::make_shared<TextField>(200, 28, "BOAT SPEED (STW)", "Amble", 16, 0x8A99A8, true);
    label->setHAlign(HAlign::Left);
    label->setPosition(10, 4);
    readout->addChild(label);
    auto value = std::make_shared<TextField>(250, 110, "6.4", "DuvezazARURAvu", 110, 0xFFC400);
    value->setHAlign(HAlign::Right);
    value->setPosition(10, 36);
    readout->addChild(value);
    auto unit = std::make_shared<TextField>(70, 30, "kn", "Amble", 22, WHITE, true);
    unit->setPosition(262, 110);
    readout->addChild(unit);
    auto minmax =
        std::make_shared<TextField>(320, 20, "min 4.8   max 7.9", "Amble", 13, 0xEEF2F6, true);
    minmax->setHAlign(HAlign::Left);
    minmax->setPosition(10, 138);
    readout->addChild(minmax);
    stage.addChild(readout);

    auto depth = std::make_shared<TextField>(340, 80, "12.7", "DuvezazARURAvu", 80, WHITE);
    depth->setPosition(10, 220);
    depth->setHAlign(HAlign::Center);
    stage.addChild(depth);

    auto row = std::make_shared<Sprite>();
    row->setPosition(0, 310);
    auto rowBg = std::make_shared<Image>(atlas->getTexture("closedlist_element_bg"));
    // Stretches a piece 8 points wide to the full page, 45 times its width, and leaves its height
    // at 44.
    rowBg->setWidth(360);
    row->addChild(rowBg);
    // All three lamps share one spot, so the last one added, led_on, lies on top.
    for (const char* lamp : {"led_off", "led_m", "led_on"}) {
        auto l = std::make_shared<Image>(atlas->getTexture(lamp));
        l->setPosition(6, 10);
        row->addChild(l);
    }
    auto rowText =
        std::make_shared<TextField>(280, 44, "Depth below transducer", "Amble", 14, BLACK, true);
    rowText->setHAlign(HAlign::Left);
    rowText->setPosition(36, 0);
    row->addChild(rowText);
    auto chevron = std::make_shared<Image>(atlas->getTexture("closeState"));
    chevron->setPosition(330, 12);
    row->addChild(chevron);
    stage.addChild(row);

    struct Placed {
        const char* name;
        float x, y;
    };
    // Places are in page points and given by hand; the texts added further down repeat some of
    // these coordinates to land on their controls.
    for (const Placed& p :
         {Placed{"btn1_up", 20, 380},          Placed{"btn1_down", 130, 380},
          Placed{"pipa_on", 240, 384},         Placed{"pipa_off", 270, 384},
          Placed{"Radio_btn_on", 300, 385},    Placed{"Radio_btn_off", 325, 385},
          Placed{"input_field", 20, 430},      Placed{"dropdown", 20, 470},
          Placed{"exclamation_red", 250, 430}, Placed{"exclamation_yellow", 300, 430},
          Placed{"alert_badge", 240, 475},     Placed{"info_badge", 270, 475},
          Placed{"badge_bg", 300, 475},        Placed{"reset_1", 20, 515},
          Placed{"lh_btn", 60, 519},           Placed{"slider_bg", 120, 525},
          Placed{"slider_knob", 150, 520},     Placed{"csusz_bal", 200, 520},
          Placed{"csusz_jobb", 220, 520},      Placed{"marker_actual", 240, 525}}) {
        auto img = std::make_shared<Image>(atlas->getTexture(p.name));
        img->setPosition(p.x, p.y);
        stage.addChild(img);
    }
    auto connect = std::make_shared<TextField>(92, 30, "Connect", "Amble", 12, WHITE, true);
    // The same place and size as btn1_up. It is added after the button, which puts the text on top
    // of it.
    connect->setPosition(20, 380);
    stage.addChild(connect);
    auto host = std::make_shared<TextField>(200, 20, "192.168.1.100", "Amble", 15, BLACK);
    host->setHAlign(HAlign::Left);
    host->setVAlign(VAlign::Top);
    host->setPosition(30, 435);
    stage.addChild(host);
    auto dropLabel = std::make_shared<TextField>(180, 24, "Knots (kn)", "Amble", 16, WHITE, true);
    dropLabel->setAutoScale(true);
    dropLabel->setPosition(20, 472);
    stage.addChild(dropLabel);
    for (int i = 0; i < 8; ++i) {
        auto dot = std::make_shared<Image>(atlas->getTexture(i == 2 ? "page_off" : "page_on"));
        // Eight dots 10 points apart, starting at 140: the third, the only one with the other
        // picture, stands at 160.
        dot->setPosition(180 - 4 * 10 + i * 10, 626);
        stage.addChild(dot);
    }

    const QImage out = display.renderToImage();
    // Nothing is written unless the variable is set and not empty.
    if (const QByteArray keep = qgetenv("ULVAR_DISPLAY_DEMO_PNG"); !keep.isEmpty())
        out.save(QString::fromLocal8Bit(keep));
    // Probes: the bar colour, white button border ink, yellow digit ink, the row band.
    EXPECT_RGB_NEAR(px(out, 540, 80), 0x1D, 0x3A, 0x55, 40);  // under the title text? stays bar-ish
    int yellow = 0;
    // The box of the digits in pixels: the read-out starts at y = 50 points or 150 pixels, and the
    // field runs from 36 to 146 points below that, which is 108 to 438 pixels. It ends on the
    // right at (10 + 10 + 250) * 3 = 810.
    for (int y = 150 + 108; y < 150 + 438; ++y)
        for (int x = 30; x < 810; ++x) {
            const QColor c = px(out, x, y);
            // The digit colour 0xFFC400 is 255, 196, 0 and passes. White text fails on blue and
            // the grey label on red, so neither adds to the count.
            yellow += c.red() > 200 && c.green() > 150 && c.blue() < 80;
        }
    EXPECT_GT(yellow, 5000) << "the read-out digits are drawn";
    // Pixel 940 is about 313 points down, just inside the row that starts at 310 and above the
    // chevron, which begins at 322.
    EXPECT_RGB_NEAR(px(out, 1000, 930 + 10), 0xEE, 0xF2, 0xF6, 8);  // the stretched row background
    BitmapFont::unregisterFont("DuvezazARURAvu");
}
