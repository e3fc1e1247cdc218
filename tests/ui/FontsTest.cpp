// The text presets and the read-out face, judged by the pixels they draw.

#include "UiTestSupport.h"
#include "base/SystemLogger.h"
#include "display/BitmapFont.h"
#include "display/DisplayTestUtil.h"
#include "logs/SaveLogSetting.h"
#include "shell/AppProperties.h"
#include "support/TestSupport.h"
#include "ui/FontFactory.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// The columns and rows that hold ink (any pixel differing from the ground).
struct Ink {
    // All four edges stay at -1 when no ink is found. They are pixel indexes and inclusive: right
    // is the last inked column, not the one after it.
    int left = -1, right = -1, top = -1, bottom = -1;
    int brightest = 0;
};

// Ground and ink are told apart by the sum of the three channel differences, which must reach 60.
// On a ground of 128, a grey of 147 differs by 57 and is skipped, while 148 differs by 60 and
// counts, so faint edge pixels do not widen the result.
Ink inkOf(const QImage& img, QRgb ground) {
    Ink ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - qRed(ground)) + std::abs(qGreen(p) - qGreen(ground)) +
                    std::abs(qBlue(p) - qBlue(ground)) <
                60)
                continue;
            // The picture is scanned row by row, so the first inked row is the top and the last
            // one seen is the bottom. Left and right have to be compared on every row, because a
            // later row may reach further out.
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (x > ink.right) ink.right = x;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
            ink.brightest = std::max(ink.brightest, qGray(p));
        }
    return ink;
}

class FontsTest : public ::testing::Test {
  protected:
    // The ratio shows in the black preset, which turns a size of 8 into 16; the white presets keep
    // the size they are asked for.
    FontsTest() : properties(saveLog, QString()) { properties.setScreenScaleRatio(2); }

    // The field alone on a grey stage of its size, at 1 pixel per point.
    Ink draw(const TextFieldPtr& field) {
        // Points and pixels are the same size here, so ink columns can be compared directly with
        // field coordinates. The runtime lasts only for this call, while the caller's pointer
        // keeps the field, which may be changed and drawn again.
        DisplayRuntime rt(field->boxWidth(), field->boxHeight(), int(field->boxWidth()),
                          int(field->boxHeight()));
        // A middle grey lets one threshold find both kinds of ink: white differs from it by 127 in
        // each channel and black by 128.
        rt.stage().setColor(0x808080);
        rt.stage().addChild(field);
        return inkOf(renderStage(rt.stage(), int(field->boxWidth()), int(field->boxHeight())),
                     qRgb(0x80, 0x80, 0x80));
    }

    TempFolders folders;
    SaveLogSetting saveLog;
    AppProperties properties;
    // Must stay below properties, since it is initialised from them.
    FontFactory fonts{properties};
};

TEST_F(FontsTest, WhitePresetsAlignAndShrinkAsTheySay) {
    auto centre = fonts.getWhiteCenterFont(200, 40);
    centre->setText("MMM");
    EXPECT_EQ(centre->fontName(), "Amble");
    EXPECT_TRUE(centre->bold());
    EXPECT_EQ(centre->fontSize(), 20);
    const Ink c = draw(centre);
    EXPECT_GT(c.brightest, 230) << "white ink";
    EXPECT_NEAR((c.left + c.right) / 2.0, 100, 3) << "centred";
    EXPECT_NEAR((c.top + c.bottom) / 2.0, 20, 4) << "vertically centred";

    auto left = fonts.getWhiteLeftFont(200, 40);
    left->setText("MMM");
    EXPECT_LE(draw(left).left, 4);
    auto right = fonts.getWhiteRightFont(200, 40);
    right->setText("MMM");
    EXPECT_GE(draw(right).right, 195);
    auto top = fonts.getWhiteCenterFont(200, 80, 20, VAlign::Top);
    top->setText("MMM");
    // The box is 80 high, so centred text would begin well below 12.
    EXPECT_LT(draw(top).top, 12);

    // Too long for the box: the shrinking presets lower the size, the right one does not.
    const QString longText = "Building layouts with a long line of text";
    // Both fields get the same text, box and starting size, so the presets account for the
    // different results.
    auto shrinking = fonts.getWhiteLeftFont(120, 30);
    shrinking->setText(longText);
    draw(shrinking);
    EXPECT_LT(shrinking->effectiveFontSize(), 20);
    auto fixed = fonts.getWhiteRightFont(120, 30);
    fixed->setText(longText);
    draw(fixed);
    EXPECT_EQ(fixed->effectiveFontSize(), 20);
}

TEST_F(FontsTest, SizesAreWholeAndTheBlackPresetIsInScreenPixels) {
    auto black = fonts.getBlackLeftFont(100.7f, 30.9f, 8);
    EXPECT_EQ(black->boxWidth(), 100);
    EXPECT_EQ(black->boxHeight(), 30);
    EXPECT_EQ(black->fontSize(), 16) << "8 at a scale ratio of 2";
    // The fraction is dropped before the ratio is applied: 10.7 becomes 10 and then 20, whereas
    // multiplying first would give 21.
    EXPECT_EQ(fonts.getBlackLeftFont(100, 30, 10.7f)->fontSize(), 20) << "10 before the ratio";
    EXPECT_EQ(fonts.getWhiteCenterFont(100, 30, 13.9f)->fontSize(), 13);
    EXPECT_EQ(black->hAlign(), HAlign::Left);
    EXPECT_FALSE(black->autoScale());
    black->setText("MMM");
    const Ink ink = draw(black);
    EXPECT_LE(ink.left, 4);
    EXPECT_LT(ink.brightest, 0x80) << "black ink";
    EXPECT_EQ(fonts.getBlackLeftFont(100, 30, 8, VAlign::Bottom, HAlign::Right)->hAlign(),
              HAlign::Right);
}

TEST_F(FontsTest, InstrumentLabelsAreBoldBlackAmbleBoldByDefault) {
    auto label = std::make_shared<InstrumentTextField>(60.8f, 20.2f, "12.5");
    EXPECT_EQ(label->boxWidth(), 60);
    EXPECT_EQ(label->boxHeight(), 20);
    EXPECT_EQ(label->fontName(), "Amble Bold");
    EXPECT_EQ(label->fontSize(), 12);
    EXPECT_EQ(label->color(), 0x000000u);
    EXPECT_TRUE(label->bold());
    const Ink black = draw(label);
    EXPECT_LT(black.brightest, 0x80) << "every character black";
    // A new look applies to the whole text: the same ink, now all white and larger.
    label->setColor(WHITE);
    label->setFontSize(16);
    const Ink white = draw(label);
    EXPECT_GT(white.brightest, 230);
    // A change of colour leaves the width as it was, so the wider ink shows that the size of 16
    // was applied too.
    EXPECT_GT(white.right - white.left, black.right - black.left);
}

TEST_F(FontsTest, TheReadOutFaceIsRegisteredOnceAndDrawsDigits) {
    // Registration goes by name and outlives a single factory, so whatever an earlier test left is
    // removed first.
    BitmapFont::unregisterFont(FontFactory::DIGITAL_FONT);
    ASSERT_TRUE(fonts.registerDigitalFont());
    auto digits = std::make_shared<TextField>(120, 60, "88", FontFactory::DIGITAL_FONT, 48, WHITE);
    const Ink ink = draw(digits);
    EXPECT_GT(ink.brightest, 230);
    EXPECT_GT(ink.right - ink.left, 30) << "two digits wide";
    // Once registered it is not read again, even when its files are gone.
    AppFolderCopy empty;
    QStringList log;
    // The sink holds a reference to log, so it has to be taken out again before log goes out of
    // scope.
    SystemLogger::setSink([&](const QString& l) { log << l; });
    EXPECT_TRUE(fonts.registerDigitalFont());
    EXPECT_TRUE(log.isEmpty());
    SystemLogger::setSink({});
    // A factory whose files are missing says so and registers nothing.
    FontFactory other(properties);
    // The face is still registered from above and has to go first, or the last check would find
    // that earlier registration.
    BitmapFont::unregisterFont(FontFactory::DIGITAL_FONT);
    SystemLogger::setSink([&](const QString& l) { log << l; });
    EXPECT_FALSE(other.registerDigitalFont());
    SystemLogger::setSink({});
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(BitmapFont::registered(FontFactory::DIGITAL_FONT), nullptr);
}

}  // namespace
