// The pie mask: which quarters show for an end, what the drawn sector covers on
// screen, and how a change of the end sweeps on the clock.

#include "base/Clock.h"
#include "display/DisplayTestUtil.h"
#include "instruments/ImageMaskHandler.h"
#include "instruments/InstrumentAtlas.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace ulvar;
using namespace ulvar::test;

namespace {

InstrumentTextureInfo placedAt(float x, float y, float pivotX, float pivotY) {
    InstrumentTextureInfo info;
    info.origin = {x, y, 0, 0};
    info.pivot = {pivotX, pivotY};
    return info;
}

// What a quarter shows: 'h' hidden, 'w' the whole quarter, or cut at an angle.
struct Shown {
    char state;
    double cut = 0;
};

// The angle of the ray through a working corner that moved off the quarter's
// own corners, seen from the centre (screen degrees).
bool cutAt(const ImageMask& q, double angle) {
    const double r = angle * std::numbers::pi / 180;
    for (const Point& c : q.workingCorners()) {
        const double dx = c.x - 0.5, dy = c.y - 0.5;
        if (std::hypot(dx, dy) < 1e-6) continue;
        // On the ray: along its direction and not across it.
        if (std::fabs(dx * std::sin(r) - dy * std::cos(r)) < 1e-4 &&
            dx * std::cos(r) + dy * std::sin(r) > 0)
            return true;
    }
    return false;
}

// Twice the area the working corners cover, in texture units (0.25 for a whole quarter).
double area(const ImageMask& q) {
    const auto& c = q.workingCorners();
    const Point ring[] = {c[0], c[1], c[3], c[2]};
    double a = 0;
    for (int i = 0; i < 4; ++i) {
        const Point& p = ring[i];
        const Point& n = ring[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    return std::fabs(a) / 2;
}

class ImageMaskHandlerTest : public ::testing::Test {
  protected:
    ImageMaskHandler make(ImageMaskOptions options, int w = 100, int h = 100) {
        return ImageMaskHandler(solidTexture(w, h, Qt::red), placedAt(0, 0, 0, 0), options);
    }
    void expectQuarters(const ImageMaskHandler& m, const std::array<Shown, 4>& want,
                        const std::string& what) {
        for (int i = 0; i < 4; ++i) {
            const ImageMask& q = m.quarter(i);
            const Shown& s = want[static_cast<size_t>(i)];
            const std::string where = what + ", quarter " + std::to_string(i);
            if (s.state == 'h') {
                EXPECT_FALSE(q.visible()) << where;
                continue;
            }
            EXPECT_TRUE(q.visible()) << where;
            if (s.state == 'w')
                EXPECT_NEAR(area(q), 0.25, 1e-6) << where;
            else
                EXPECT_TRUE(cutAt(q, s.cut)) << where << " not cut at " << s.cut;
        }
    }

    ScopedManualClock clock;
};

TEST_F(ImageMaskHandlerTest, AnEndShowsTheQuartersFromTheStartsQuarterOn) {
    ImageMaskHandler m = make({210, 150, std::nullopt});
    EXPECT_DOUBLE_EQ(m.length(), 300);
    EXPECT_EQ(m.startQuadrant(), 1) << "the start's screen angle is 120";
    struct Case {
        double end;
        std::array<Shown, 4> quarters;
        double drawn;
    };
    const Case cases[] = {
        {0, {{{'h'}, {'h'}, {'h'}, {'h'}}}, 0},
        {90, {{{'h'}, {'w'}, {'c', 210}, {'h'}}}, 90},
        {300, {{{'c', 60}, {'w'}, {'w'}, {'w'}}}, 300},
        {400, {{{'c', 60}, {'w'}, {'w'}, {'w'}}}, 300},
        {60, {{{'h'}, {'w'}, {'h'}, {'h'}}}, 60},  // 180: quarter 1 up to its last ray
        {270, {{{'c', 30}, {'w'}, {'w'}, {'w'}}}, 270},
        {-5, {{{'h'}, {'h'}, {'h'}, {'h'}}}, 0},
        {std::nan(""), {{{'h'}, {'h'}, {'h'}, {'h'}}}, 0},
    };
    for (const Case& c : cases) {
        m.forgat(c.end, {false, 1});
        expectQuarters(m, c.quarters, "end " + std::to_string(c.end));
        EXPECT_DOUBLE_EQ(m.drawnEnd(), c.drawn) << c.end;
    }
}

TEST_F(ImageMaskHandlerTest, AQuarterCutsAlongTheRayAndFoldsTheRest) {
    // The lower right quarter.
    ImageMask q(solidTexture(10, 10, Qt::red), {{{0.5f, 0.5f}, {1, 0.5f}, {0.5f, 1}, {1, 1}}}, 3, 2,
                1, 3);
    q.mask(45);
    const auto& c = q.workingCorners();
    EXPECT_EQ(c[0], (Point{0.5f, 0.5f}));
    EXPECT_EQ(c[1], (Point{1, 0.5f}));
    EXPECT_NEAR(c[2].x, 1, 1e-6);
    EXPECT_NEAR(c[2].y, 1, 1e-6);
    EXPECT_NEAR(c[3].x, 1, 1e-6);
    EXPECT_NEAR(c[3].y, 1, 1e-6);
    EXPECT_NEAR(area(q), 0.125, 1e-6) << "the triangle of the centre, (1, 0.5) and (1, 1)";
    EXPECT_EQ(q.status(), ImageMask::STATUS_MASKED);
    q.mask(90);
    EXPECT_NEAR(area(q), 0.25, 1e-6) << "its last ray: the whole quarter";
    q.mask(30);
    EXPECT_TRUE(cutAt(q, 30));
    q.all();
    EXPECT_EQ(q.status(), ImageMask::STATUS_ALL);
    EXPECT_TRUE(q.visible());
    EXPECT_NEAR(area(q), 0.25, 1e-6);
}

// On screen: every direction from the centre shows the picture exactly when it
// lies on the drawn sector (the start's quarter from its own first ray).
TEST_F(ImageMaskHandlerTest, TheDrawnSectorCoversItsDirectionsOnScreen) {
    struct Case {
        double min, max, end;
        double from, span;  // covered screen angles: from `from` clockwise over `span`
    };
    const Case cases[] = {
        {210, 150, 90, 90, 120}, {210, 150, 300, 90, 330}, {210, 150, 0, 0, 0},
        {0, 360, 360, 0, 360},   {0, 360, 135, 270, 135},  {90, 360, 30, 0, 30},
    };
    for (const Case& c : cases) {
        DisplayRuntime rt(100, 100, 100, 100);
        rt.stage().setColor(0x000000);
        auto m = std::make_shared<ImageMaskHandler>(solidTexture(100, 100, Qt::red),
                                                    placedAt(0, 0, 0, 0),
                                                    ImageMaskOptions{c.min, c.max, std::nullopt});
        m->forgat(c.end, {false, 1});
        rt.stage().addChild(m);
        const QImage img = renderStage(rt.stage(), 100, 100);
        for (double a = 2.5; a < 360; a += 5) {
            const double into = std::fmod(a - c.from + 360, 360);
            // Keep off the borders of the sector.
            if (c.span > 0 && c.span < 360 && (into < 3 || std::fabs(into - c.span) < 3)) continue;
            const bool covered = into < c.span;
            const double r = a * std::numbers::pi / 180;
            const int x = static_cast<int>(50 + 35 * std::cos(r));
            const int y = static_cast<int>(50 + 35 * std::sin(r));
            EXPECT_EQ(px(img, x, y).red() > 128, covered)
                << "min " << c.min << " end " << c.end << " at " << a << " degrees";
        }
    }
}

// On a texture that is not square the square is centred on it: the sector
// turns about the texture's centre, and only the texture's own region shows.
TEST_F(ImageMaskHandlerTest, ANonSquareSubTextureTurnsAboutItsCentreAndShowsOnlyItsRegion) {
    QImage sheet(200, 60, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::blue);
    QPainter(&sheet).fillRect(100, 0, 100, 60, Qt::red);
    const TexturePtr region =
        Texture::fromTexture(Texture::fromImage(sheet), Rect{100, 0, 100, 60});
    DisplayRuntime rt(100, 60, 100, 60);
    rt.stage().setColor(0x000000);
    auto m = std::make_shared<ImageMaskHandler>(region, placedAt(0, 0, 0, 0),
                                                ImageMaskOptions{0, 360, std::nullopt});
    rt.stage().addChild(m);
    m->forgat(90, {false, 1});  // from 12 to 3 o'clock about (50, 30)
    QImage img = renderStage(rt.stage(), 100, 60);
    EXPECT_GT(px(img, 70, 20).red(), 128);
    EXPECT_LT(px(img, 70, 40).red(), 128) << "below the centre's height: not in the sector";
    EXPECT_LT(px(img, 30, 20).red(), 128);
    m->forgat(360, {false, 1});
    img = renderStage(rt.stage(), 100, 60);
    for (int y = 1; y < 60; y += 4)
        for (int x = 1; x < 100; x += 4) {
            ASSERT_GT(px(img, x, y).red(), 128) << x << "," << y;
            ASSERT_LT(px(img, x, y).blue(), 64) << "nothing of the sheet beside the region";
        }
}

TEST_F(ImageMaskHandlerTest, AChangeSweepsInThirtyStepsASecondAlongTheScale) {
    ImageMaskHandler m = make({210, 150, std::nullopt});
    m.forgat(90);
    EXPECT_TRUE(m.sweeping());
    EXPECT_DOUBLE_EQ(m.drawnEnd(), 0);
    clock.advance(33);
    EXPECT_DOUBLE_EQ(m.drawnEnd(), 6) << "1 of 15 steps";
    clock.advance(167);  // 200 ms: 6 steps
    EXPECT_DOUBLE_EQ(m.drawnEnd(), 36);
    m.forgat(90);  // the end it is heading for: undisturbed
    clock.advance(300);
    EXPECT_DOUBLE_EQ(m.drawnEnd(), 90);
    EXPECT_FALSE(m.sweeping()) << "done after its 15th step, at 500 ms";

    // A new end sweeps from where the drawing is.
    m.forgat(240);
    clock.advance(100);  // 3 steps of (240 - 90) / 15
    EXPECT_DOUBLE_EQ(m.drawnEnd(), 120);
    m.forgat(60);
    clock.advance(34);
    EXPECT_DOUBLE_EQ(m.drawnEnd(), 116) << "from 120 towards 60 in 15 steps";
    clock.advance(500);
    EXPECT_DOUBLE_EQ(m.drawnEnd(), 60);

    // Twice the speed: 7 steps.
    m.forgat(200, {true, 2});
    clock.advance(234);
    EXPECT_DOUBLE_EQ(m.drawnEnd(), 200);
    EXPECT_FALSE(m.sweeping());
    EXPECT_EQ(clock.clock().activeTimers(), 0);
}

TEST_F(ImageMaskHandlerTest, AfterClearingTheNextEndSweepsFromTheStart) {
    ImageMaskHandler m = make({210, 150, std::nullopt});
    m.forgat(150, {false, 1});
    m.forgat(30);
    clock.advance(100);
    m.clear();
    EXPECT_FALSE(m.sweeping());
    EXPECT_DOUBLE_EQ(m.drawnEnd(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(m.quarter(i).visible());
    m.forgat(150);
    clock.advance(34);
    EXPECT_DOUBLE_EQ(m.drawnEnd(), 10);
    m.forgat(0, {false, 1});
    EXPECT_FALSE(m.sweeping());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(m.quarter(i).visible());
    m.forgat(0);
    EXPECT_FALSE(m.sweeping()) << "already there";
}

TEST_F(ImageMaskHandlerTest, OptionsAreHeldWithinACircleAndPlacedByTheRecord) {
    ImageMaskHandler wide(solidTexture(10, 10, Qt::red), placedAt(40, 30, 5, 6), {-20, 500, 0.01});
    EXPECT_DOUBLE_EQ(wide.min(), 0);
    EXPECT_DOUBLE_EQ(wide.max(), 360);
    EXPECT_DOUBLE_EQ(wide.length(), 360);
    EXPECT_FLOAT_EQ(wide.x(), 40);
    EXPECT_FLOAT_EQ(wide.y(), 30);
    EXPECT_FLOAT_EQ(wide.pivotX(), 5);
    EXPECT_FLOAT_EQ(wide.pivotY(), 6);
    wide.forgat(100);  // a sweep shorter than one step: a jump
    EXPECT_FALSE(wide.sweeping());
    EXPECT_DOUBLE_EQ(wide.drawnEnd(), 100);
    ImageMaskHandler defaults = make({});
    EXPECT_DOUBLE_EQ(defaults.duration(), 0.5);
    EXPECT_DOUBLE_EQ(defaults.length(), 360);
}

}  // namespace
