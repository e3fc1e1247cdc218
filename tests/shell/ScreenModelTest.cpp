// The screen model: which layout entry a screen takes, its scale ratio rounded
// up to a half, its diagonal and the platform flags.

#include "shell/ScreenModel.h"

#include <gtest/gtest.h>

using namespace ulvar;

namespace {

struct ScreenCase {
    const char* os;
    int w, h;
    const char* name;
    int screenWidth, screenHeight;
    double ratio;
    bool ios, junk;
};

// The first entry is only ever the fallback; a later entry that fits exactly or
// divides both sides wins at once, even over a nearer aspect after it.
const ScreenCase SCREENS[] = {
    {"iPhone3,1", 640, 960, "2_3", 320, 480, 2, true, false},
    // No entry divides it; 9_16 has the nearest aspect; 750 / 320 = 2.34 -> 2.5.
    {"iPhone7,2", 750, 1334, "9_16", 320, 568, 2.5, true, false},
    {"iPad3,4", 1536, 2048, "3_4", 768, 1024, 2, true, false},
    {"Linux 3.4.0 Android", 1080, 1920, "9_16", 360, 640, 3, false, false},
    {"Linux 3.4.0 Android", 800, 1280, "3_5", 320, 533, 2.5, false, false},
    // 2048 is no multiple of 682: nearest aspect, 1536 / 512 = 3.
    {"Linux 3.4.0 Android", 1536, 2048, "3_4", 512, 682, 3, false, false},
    // Divisible by 360 x 640 although 3_4 has the nearer aspect.
    {"Linux 3.4.0 Android", 1440, 1920, "9_16", 360, 640, 4, false, false},
    // The scale ratio rounds up to the next half: 2.1 -> 2.5, 2.5 stays, 2.52 -> 3.
    {"iPhone", 672, 1008, "2_3", 320, 480, 2.5, true, false},
    {"iPhone", 800, 1200, "2_3", 320, 480, 2.5, true, false},
    {"iPhone", 806, 1209, "2_3", 320, 480, 3, true, false},
    // Flags in any letter case; the tablet model only on iOS.
    {"IPAD2,5", 768, 1024, "3_4", 768, 1024, 1, true, true},
    {"iphone ipad2,5", 640, 960, "2_3", 320, 480, 2, true, true},
    // "ipad" is looked for first: the iOS table, where nothing divides 1080 x 1920.
    {"Linux ipad2,5 android", 1080, 1920, "9_16", 320, 568, 3.5, true, true},
    {"Debian GNU/Linux 12 (bookworm)", 1536, 2048, "3_4", 512, 682, 3, false, false},
    {"macOS 14", 640, 960, "2_3", 320, 480, 2, false, false},
};

TEST(ScreenModel, EveryScreenTakesItsEntryRatioAndFlags) {
    for (const ScreenCase& c : SCREENS) {
        SCOPED_TRACE(testing::Message() << c.os << " " << c.w << "x" << c.h);
        const ScreenModel m = ScreenModel::compute(QString::fromLatin1(c.os), c.w, c.h, 160);
        EXPECT_EQ(m.screenScaleRatioName, QString::fromLatin1(c.name));
        EXPECT_EQ(m.screenWidth, c.screenWidth);
        EXPECT_EQ(m.screenHeight, c.screenHeight);
        EXPECT_EQ(m.fullScreenWidth, c.w);
        EXPECT_EQ(m.fullScreenHeight, c.h);
        EXPECT_EQ(m.screenScaleRatio, c.ratio);
        EXPECT_EQ(m.isIOS, c.ios);
        EXPECT_EQ(m.isJunkIpad, c.junk);
    }
    // The rounding alone, on both sides of each half.
    const std::pair<double, double> ratios[] = {{2, 2},        {2.25, 2.5}, {2.5, 2.5}, {2.51, 3},
                                                {1.0001, 1.5}, {3.5, 3.5},  {3.75, 4}};
    for (const auto& [in, out] : ratios) EXPECT_EQ(ScreenModel::roundScaleRatio(in), out) << in;
}

TEST(ScreenModel, DiagonalIsInInchesToATenth) {
    EXPECT_EQ(ScreenModel::diagonalInches(1080, 1920, 441), 5.0);
    EXPECT_EQ(ScreenModel::diagonalInches(1536, 2048, 264), 9.7);
    EXPECT_EQ(ScreenModel::diagonalInches(640, 1136, 326), 4.0);
    EXPECT_EQ(ScreenModel::compute("iPad3,4", 1536, 2048, 264).screenDiagonalInInch, 9.7);
    EXPECT_EQ(ScreenModel::diagonalInches(640, 960, 0), 0) << "no density, no diagonal";
}

}  // namespace
