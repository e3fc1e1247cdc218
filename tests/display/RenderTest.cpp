/*
 * Renders small in-memory scenes to a QImage and probes single pixels just inside and just outside
 * an expected edge, to pin down stretching, alpha, tint, smoothing and clipping. Objects are
 * placed in points while probes count output pixels, so the two agree only where stage and output
 * have the same size. The last tests draw into a RenderTexture or read an atlas, where a density
 * ratio converts between points and pixels.
 */
#include "DisplayTestUtil.h"

#include "display/Image.h"
#include "display/RenderTexture.h"
#include "display/TextureAtlas.h"

#include <cmath>
#include <numbers>

using namespace ulvar;
using namespace ulvar::test;

TEST(Render, StageStretchesEachAxisByItsOwnFactor) {
    // 800 x 1280 on the 320 x 533 entry: 2.5 across, 2.4015 down, no letterbox.
    Stage stage(320, 533);
    auto q = std::make_shared<Quad>(10, 10, 0xFF0000);
    q->setPosition(100, 100);
    stage.addChild(q);
    auto corner = std::make_shared<Quad>(4, 4, 0x00FF00);
    // The quad ends at point (320, 533), which lands on 800 x 1280 exactly; a single factor of
    // 2.4015 would end it near column 768.
    corner->setPosition(316, 529);
    stage.addChild(corner);
    const QImage img = renderStage(stage, 800, 1280);
    EXPECT_RGB_NEAR(px(img, 262, 252), 255, 0, 0, 2);  // inside 250..275 x 240.2..264.2
    EXPECT_RGB_NEAR(px(img, 262, 237), 0, 0, 0, 2);
    EXPECT_RGB_NEAR(px(img, 278, 252), 0, 0, 0, 2);
    EXPECT_RGB_NEAR(px(img, 262, 266), 0, 0, 0, 2);
    // The stage's last point reaches the last pixel on both axes.
    EXPECT_RGB_NEAR(px(img, 799, 1279), 0, 255, 0, 2);
}

TEST(Render, AlphaIsTheProductOfAncestors) {
    Stage stage(20, 20);
    auto outer = std::make_shared<Sprite>();
    outer->setAlpha(0.5f);
    auto inner = std::make_shared<Sprite>();
    inner->setAlpha(0.5f);
    auto q = std::make_shared<Quad>(20, 20, WHITE);
    inner->addChild(q);
    outer->addChild(inner);
    stage.addChild(outer);
    // The quad's own alpha is 1, so 0.5 x 0.5 leaves 0.25, and white over black becomes 255 x
    // 0.25, about 64.
    EXPECT_FLOAT_EQ(q->worldAlpha(), 0.25f);
    EXPECT_RGB_NEAR(px(renderStage(stage, 20, 20), 10, 10), 64, 64, 64, 2);
}

TEST(Render, TintMultipliesRgb) {
    Stage stage(10, 10);
    auto img = std::make_shared<Image>(solidTexture(10, 10, QColor(255, 128, 255)));
    img->setColor(0x80FF00);
    stage.addChild(img);
    EXPECT_RGB_NEAR(px(renderStage(stage, 10, 10), 5, 5), 128, 128, 0, 2);
}

TEST(Render, SmoothingOffKeepsHardPixelEdges) {
    QImage two(2, 1, QImage::Format_ARGB32_Premultiplied);
    two.setPixel(0, 0, qRgb(0, 0, 0));
    two.setPixel(1, 0, qRgb(255, 255, 255));
    for (bool smooth : {false, true}) {
        // The red stage exposes gaps: a column the image fails to cover reads (255, 0, 0), which
        // fits none of the expectations below.
        Stage stage(20, 10, 0xFF0000);
        auto img = std::make_shared<Image>(Texture::fromImage(two));
        img->setScaleX(10);
        img->setScaleY(10);
        img->setSmoothing(smooth);
        stage.addChild(img);
        const QImage out = renderStage(stage, 20, 10);
        if (!smooth) {
            EXPECT_RGB_NEAR(px(out, 9, 5), 0, 0, 0, 0);
            EXPECT_RGB_NEAR(px(out, 10, 5), 255, 255, 255, 0);
        } else {
            // The centre of column 9 is source position 0.95, between the pixel centres 0.5 and
            // 1.5, so a linear blend gives about 45% white, or 115.
            const int g = px(out, 9, 5).red();
            EXPECT_GT(g, 20) << "smoothing blends the two pixels";
            EXPECT_LT(g, 235);
        }
    }
}

TEST(Render, FractionalSourceRegionIsKept) {
    // An instrument picture at ratio 2 with the region (191, 77.5, 6.5, 6.5) in points:
    // pixels 382..394 x 155..167 are green, everything around them red.
    QImage pic(400, 200, QImage::Format_ARGB32_Premultiplied);
    pic.fill(QColor(255, 0, 0));
    for (int y = 155; y < 168; ++y)
        for (int x = 382; x < 395; ++x) pic.setPixel(x, y, qRgb(0, 255, 0));
    auto atlas = Texture::fromImage(pic, 2);
    // The ratio turns 77.5 points into pixel row 155 and 6.5 points into 13 pixels; rounding the
    // start to a whole point would let a red row in.
    auto region = Texture::fromTexture(atlas, {191, 77.5f, 6.5f, 6.5f});
    EXPECT_FLOAT_EQ(region->width(), 6.5f);
    EXPECT_FLOAT_EQ(region->height(), 6.5f);

    Stage stage(65, 65);
    auto img = std::make_shared<Image>(region);
    img->setScale(10);
    // Each source pixel covers 5 x 5 output pixels. Without smoothing no red neighbour can bleed
    // into the edge, so the corners are checked with zero tolerance.
    img->setSmoothing(false);
    stage.addChild(img);
    const QImage out = renderStage(stage, 65, 65);
    for (auto [x, y] : {std::pair{0, 0}, {64, 0}, {0, 64}, {64, 64}, {32, 32}})
        EXPECT_RGB_NEAR(px(out, x, y), 0, 255, 0, 0) << x << "," << y;
}

TEST(Render, ClipRectFollowsARotatedParent) {
    Stage stage(100, 100);
    auto parent = std::make_shared<Sprite>();
    parent->setPosition(50, 50);
    parent->setRotation(std::numbers::pi_v<float> / 2);  // local x -> down, local y -> left
    auto box = std::make_shared<Sprite>();
    // The clip is in the box's own coordinates and turns with the parent: local (x, y) lands at
    // (50 - y, 50 + x), so (10, 5) is pixel (45, 60).
    box->setClipRect(Rect{0, 0, 20, 10});
    box->addChild(std::make_shared<Quad>(40, 40, WHITE));
    parent->addChild(box);
    stage.addChild(parent);
    QImage out = renderStage(stage, 100, 100);
    EXPECT_RGB_NEAR(px(out, 45, 60), 255, 255, 255, 0);  // local (10, 5)
    EXPECT_RGB_NEAR(px(out, 45, 75), 0, 0, 0, 0);        // local (25, 5): quad, but clipped
    EXPECT_RGB_NEAR(px(out, 35, 60), 0, 0, 0, 0);        // local (10, 15)

    // Moving the clip window (what the page strip tweens) moves the visible part.
    box->setClipX(20);
    // The window now covers local x 20..40 while the quad stays put, so the two probes swap
    // results.
    out = renderStage(stage, 100, 100);
    EXPECT_RGB_NEAR(px(out, 45, 60), 0, 0, 0, 0);
    EXPECT_RGB_NEAR(px(out, 45, 75), 255, 255, 255, 0);
}

TEST(Render, PolygonClippedImage) {
    Stage stage(20, 20);
    auto img = std::make_shared<Image>(solidTexture(20, 20, Qt::white));
    // The triangle keeps the half where x is at least y, so (15, 4) is drawn and (4, 15) is not.
    img->setMaskPolygon({{0, 0}, {20, 0}, {20, 20}});
    stage.addChild(img);
    const QImage out = renderStage(stage, 20, 20);
    EXPECT_RGB_NEAR(px(out, 15, 4), 255, 255, 255, 0);
    EXPECT_RGB_NEAR(px(out, 4, 15), 0, 0, 0, 0);
    // The hit area stays the rectangle.
    EXPECT_EQ(img->hitTest({4, 15}), img.get());
}

TEST(RenderTexture, ClearDrawCutOffAndSharing) {
    auto rt = RenderTexture::create(10, 10, 2);
    EXPECT_EQ(rt->image().width(), 20);
    // A group that is on no stage, with an offset of its own that the draw ignores.
    Sprite group;
    group.setPosition(100, 100);
    auto q = std::make_shared<Quad>(10, 10, 0xFF0000);
    // The quad covers points 5..15 of a 10-point texture: at ratio 2 it starts at pixel 10 and is
    // cut off after pixel 19. Were the group's offset counted, it would start at point 105 and
    // miss the picture.
    q->setPosition(5, 5);
    group.addChild(q);
    rt->clear();
    rt->draw(group);
    EXPECT_EQ(qAlpha(rt->image().pixel(4, 4)), 0);
    EXPECT_RGB_NEAR(QColor::fromRgba(rt->image().pixel(15, 15)), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(QColor::fromRgba(rt->image().pixel(19, 19)), 255, 0, 0, 0);

    // Two images of one texture both show every redraw.
    Stage stage(20, 10);
    auto a = std::make_shared<Image>(rt);
    auto b = std::make_shared<Image>(rt);
    b->setX(10);
    stage.addChild(a);
    stage.addChild(b);
    QImage out = renderStage(stage, 20, 10);
    EXPECT_RGB_NEAR(px(out, 8, 8), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(px(out, 18, 8), 255, 0, 0, 0);
    // The images themselves are not touched, so the new colour can reach them only through the
    // texture they share.
    q->setColor(0x0000FF);
    rt->clear();
    rt->draw(group);
    out = renderStage(stage, 20, 10);
    EXPECT_RGB_NEAR(px(out, 8, 8), 0, 0, 255, 0);
    EXPECT_RGB_NEAR(px(out, 18, 8), 0, 0, 255, 0);
    // Clearing leaves a fully transparent picture on screen.
    rt->clear();
    out = renderStage(stage, 20, 10);
    EXPECT_RGB_NEAR(px(out, 8, 8), 0, 0, 0, 0);
}

TEST(RenderTexture, DensityDefaultsToTheContentScaleFactor) {
    DisplayRuntime display(320, 533, 800, 1280);
    // No density is passed, so the runtime above has to exist first. Its factor is 800 / 320 =
    // 2.5; the vertical 2.4015 would give about 240 rows, not 250.
    auto rt = RenderTexture::create(8, 100);
    EXPECT_FLOAT_EQ(rt->scale(), 2.5f);
    EXPECT_EQ(rt->image().width(), 20);
    EXPECT_EQ(rt->image().height(), 250);
}

TEST(TextureAtlas, ReadsRegionsAndTrimFrames) {
    const QString xml = R"(<TextureAtlas imagePath="a.png">
        <SubTexture name="btn" x="10" y="20" width="184" height="60"/>
        <SubTexture name="trim" x="0" y="0" width="10" height="10" frameX="-2" frameY="-4" frameWidth="16" frameHeight="20"/>
      </TextureAtlas>)";
    TextureAtlas atlas(solidTexture(256, 256, Qt::white, 2), xml);
    ASSERT_TRUE(atlas.isValid());
    auto btn = atlas.getTexture("btn");
    ASSERT_TRUE(btn);
    EXPECT_EQ(btn->region(), (Rect{5, 10, 92, 30}));
    EXPECT_FLOAT_EQ(btn->width(), 92);
    auto trim = atlas.getTexture("trim");
    // A trimmed entry reports its frame, 16 x 20 pixels or 8 x 10 points, not the 5 x 5 points of
    // its stored region.
    EXPECT_FLOAT_EQ(trim->width(), 8);
    EXPECT_FLOAT_EQ(trim->height(), 10);
    // An unknown name yields null, while XML with another root element still constructs an atlas
    // that reports itself invalid.
    EXPECT_EQ(atlas.getTexture("nope"), nullptr);
    EXPECT_FALSE(TextureAtlas(solidTexture(4, 4, Qt::white), "<font/>").isValid());
}
