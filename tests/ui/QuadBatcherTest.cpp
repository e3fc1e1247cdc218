// Render-texture batching: what a batcher shows, and how batchers of one name
// share one texture.

#include "display/DisplayTestUtil.h"
#include "ui/QuadBatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Shows coloured blocks through QuadBatcher and reads the pixels back to see when a batcher's
// texture is drawn and who shares it. A batcher draws its group into a texture from the
// RenderTextureContainer, and its quad batch shows that texture on the stage. Adding an object
// draws at once, while a later change to that object needs render(). The container finds textures
// by name, so two batchers of one name overwrite each other's picture.
std::shared_ptr<Quad> block(float w, float h, Color c) {
    return std::make_shared<Quad>(w, h, c);
}

// A 200 x 100 stage at 1 pixel per point on white.
class QuadBatcherTest : public ::testing::Test {
  protected:
    QuadBatcherTest() { rt.stage().setColor(WHITE); }
    // Draws the stage anew for each pixel asked for, so every check sees the current state.
    QColor at(int x, int y) { return px(renderStage(rt.stage(), 200, 100), x, y); }
    void show(QuadBatcher& b, float x) {
        b.quadBatch()->setX(x);
        rt.stage().addChild(b.quadBatch());
    }

    DisplayRuntime rt{200, 100, 200, 100};
    RenderTextureContainer textures;
};

TEST_F(QuadBatcherTest, OneNameOneTextureOfTheFirstSizeShowingTheLastRender) {
    QuadBatcher first(textures, 20, 20, "digitalBackgroundA");
    first.addDisplayObject(block(40, 40, 0xFF0000));
    QuadBatcher second(textures, 40, 40, "digitalBackgroundA");
    EXPECT_EQ(second.texture(), first.texture());
    EXPECT_EQ(second.texture()->width(), 20) << "the second size is ignored";
    // Adding already draws into the shared texture, so blue replaces the first batcher's red
    // without a call of render().
    second.addDisplayObject(block(40, 40, 0x0000FF));
    show(first, 0);
    show(second, 100);
    // Both show the second's picture, cut at the texture's 20 x 20.
    EXPECT_RGB_NEAR(at(10, 10), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(at(110, 10), 0, 0, 255, 2);
    // x = 130 is 30 points into the second batch: inside the 40 it asked for, but outside the 20
    // it got.
    EXPECT_RGB_NEAR(at(130, 10), 255, 255, 255, 2) << "beyond the texture: the stage";
    EXPECT_RGB_NEAR(at(110, 30), 255, 255, 255, 2);

    // The first renders again: both show red, and the next frame repaints both.
    rt.renderFrame();
    EXPECT_TRUE(rt.renderFrame().isEmpty()) << "nothing changed";
    first.render();
    const QRegion repainted = rt.renderFrame();
    EXPECT_TRUE(repainted.contains(QPoint(10, 10)));
    EXPECT_TRUE(repainted.contains(QPoint(110, 10)));
    // Read from the frame buffer itself, so this checks the partial repaint and not a fresh
    // drawing of the whole stage.
    EXPECT_RGB_NEAR(px(rt.frameBuffer(), 10, 10), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(px(rt.frameBuffer(), 110, 10), 255, 0, 0, 2);
}

TEST_F(QuadBatcherTest, AChangeInTheGroupShowsOnlyAfterRender) {
    QuadBatcher b(textures, 50, 50, "label");
    auto part = block(50, 50, 0x00FF00);
    b.addDisplayObject(part);
    show(b, 0);
    EXPECT_RGB_NEAR(at(25, 25), 0, 255, 0, 2);
    // The block lives in the batcher's group and the stage shows only the texture made from it, so
    // the new colour stays unseen until render().
    part->setColor(0xFF0000);
    EXPECT_RGB_NEAR(at(25, 25), 0, 255, 0, 2) << "the group is not on screen";
    b.render();
    EXPECT_RGB_NEAR(at(25, 25), 255, 0, 0, 2);
    part->setVisible(false);
    // The texture has to be cleared before drawing: with no visible part left, the red of the last
    // render would otherwise stay.
    b.render();
    EXPECT_RGB_NEAR(at(25, 25), 255, 255, 255, 2) << "an empty picture is fully transparent";
    EXPECT_EQ(qAlpha(b.texture()->image().pixel(10, 10)), 0);
}

TEST_F(QuadBatcherTest, EmptyNamesTakeFreshNumbersFromTheCounter) {
    QuadBatcher a(textures, 10, 10);
    QuadBatcher b(textures, 10, 10);
    EXPECT_EQ(a.name(), "0");
    EXPECT_EQ(b.name(), "1");
    // Reading the counter also advances it: 0 and 1 went to the batchers, this call takes 2, and
    // the next batcher gets 3.
    EXPECT_EQ(textures.counter(), 2u) << "another user of the counter";
    // An empty name given outright counts as no name, so such batchers do not share a texture.
    QuadBatcher c(textures, 10, 10, "");
    EXPECT_EQ(c.name(), "3");
    EXPECT_NE(a.texture(), b.texture());
}

TEST_F(QuadBatcherTest, SizesAreWholePointsZeroBecomesOneAndNoPixelsIsAnError) {
    // Fractions are cut off, not rounded: 20.9 becomes 20.
    QuadBatcher fraction(textures, 20.9f, 10.2f, "fraction");
    EXPECT_EQ(fraction.texture()->width(), 20);
    EXPECT_EQ(fraction.texture()->height(), 10);
    QuadBatcher empty(textures, 0, 0, "empty");
    EXPECT_EQ(empty.texture()->width(), 1);
    EXPECT_EQ(empty.texture()->height(), 1);
    // A batcher with nothing in its group can still be rendered and keeps the one child that shows
    // its texture.
    empty.render();
    EXPECT_EQ(empty.quadBatch()->numChildren(), 1);
    // A texture whose pixels cannot be had (far past what a picture may hold).
    try {
        // The constructor has to throw here; if it returns, FAIL() on the next line ends the test.
        QuadBatcher huge(textures, 100'000'000, 1, "huge");
        FAIL() << "no texture, no batcher";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "render texture can't be null");
    }
    // The failed name must not stay in the container, where a later batcher of that name would
    // find it.
    EXPECT_FALSE(textures.contains("huge")) << "nothing is kept for it";
}

}  // namespace
