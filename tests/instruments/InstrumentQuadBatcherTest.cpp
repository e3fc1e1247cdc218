// The instruments' batchers: sized ones share a texture by name, unsized ones
// measure their content once and keep that texture.

#include "display/DisplayTestUtil.h"
#include "instruments/InstrumentQuadBatcher.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Checks how a batcher chooses the size of its texture, when it keeps or shares it, and in what
// order it draws its parts. The tests add coloured blocks, which renders the batch at once, then
// look at the texture's size or put the batch on a white stage and read single pixels. The texture
// container supplies both shared textures and the running number used as a name, so a test that
// counts numbers depends on the order of its calls.
std::shared_ptr<Quad> block(float w, float h, Color c) {
    return std::make_shared<Quad>(w, h, c);
}

class InstrumentQuadBatcherTest : public ::testing::Test {
  protected:
    InstrumentQuadBatcherTest() { rt.stage().setColor(WHITE); }
    // Draws the stage afresh at each call, so a pixel read after a change to the batch shows the
    // new content.
    QColor at(int x, int y) { return px(renderStage(rt.stage(), 100, 100), x, y); }

    DisplayRuntime rt{100, 100, 100, 100};
    RenderTextureContainer textures;
};

TEST_F(InstrumentQuadBatcherTest, UnsizedTakesItsContentsSizeAtTheFirstRenderAndKeepsIt) {
    InstrumentQuadBatcher batcher(textures);
    EXPECT_EQ(batcher.texture(), nullptr) << "no texture until the first render";
    batcher.addDisplayObject(block(30, 20, 0xFF0000));
    ASSERT_NE(batcher.texture(), nullptr);
    EXPECT_FLOAT_EQ(batcher.texture()->width(), 30);
    EXPECT_FLOAT_EQ(batcher.texture()->height(), 20);
    EXPECT_FLOAT_EQ(batcher.width(), 30);
    const auto first = batcher.texture();
    rt.stage().addChild(batcher.quadBatch());
    EXPECT_RGB_NEAR(at(25, 15), 255, 0, 0, 2);

    // The new block covers the red one, but the texture stays 30 x 20: x 45 and y 45 fall outside
    // it and show the white stage.
    batcher.addDisplayObject(block(60, 60, 0x0000FF));
    EXPECT_EQ(batcher.texture(), first) << "the same texture when the content grows";
    EXPECT_RGB_NEAR(at(25, 15), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(at(45, 15), 255, 255, 255, 2) << "cut at the first size";
    EXPECT_RGB_NEAR(at(25, 45), 255, 255, 255, 2);
}

TEST_F(InstrumentQuadBatcherTest, EmptyContentShowsAPointAndTheNextRenderMeasuresAgain) {
    InstrumentQuadBatcher batcher(textures);
    batcher.render();
    ASSERT_NE(batcher.texture(), nullptr);
    EXPECT_GE(batcher.texture()->image().width(), 1);
    EXPECT_GE(batcher.texture()->image().height(), 1);
    // The negative width marks the side as still unmeasured, which is why the block added next can
    // set the size to 40 x 10.
    EXPECT_LT(batcher.width(), 0) << "nothing measured yet";
    batcher.addDisplayObject(block(40, 10, 0x00FF00));
    EXPECT_FLOAT_EQ(batcher.texture()->width(), 40);
    EXPECT_FLOAT_EQ(batcher.texture()->height(), 10);
}

TEST_F(InstrumentQuadBatcherTest, UnsizedOwnsItsTextureAndANamelessOneStillTakesANumber) {
    textures.counter();  // 0 used elsewhere
    InstrumentQuadBatcher nameless(textures);
    EXPECT_EQ(nameless.name(), "1");
    InstrumentQuadBatcher named(textures, -1, -1, "windAnalogCenter");
    named.addDisplayObject(block(10, 10, 0xFF0000));
    EXPECT_FALSE(textures.contains("1"));
    EXPECT_FALSE(textures.contains("windAnalogCenter")) << "not taken from the container";
    // Counting: 0 was taken above, the nameless batcher took 1, and the named one took none, so
    // the next number is 2.
    EXPECT_EQ(textures.counter(), 2u);

    // Sized ones share one texture of the first size by name.
    InstrumentQuadBatcher a(textures, 20, 20, "digitalBackgroundA");
    // Asks for 50 x 50 but gets the 20 x 20 texture already made under this name; its own size has
    // no effect on it.
    InstrumentQuadBatcher b(textures, 50, 50, "digitalBackgroundA");
    EXPECT_TRUE(textures.contains("digitalBackgroundA"));
    EXPECT_EQ(a.texture(), b.texture());
    b.addDisplayObject(block(50, 50, 0x0000FF));
    EXPECT_FLOAT_EQ(b.texture()->width(), 20);

    // Only one side given: that side is kept, the other measured.
    InstrumentQuadBatcher half(textures, 40, -1);
    half.addDisplayObject(block(10, 15, 0x0000FF));
    EXPECT_FLOAT_EQ(half.texture()->width(), 40);
    EXPECT_FLOAT_EQ(half.texture()->height(), 15);
}

TEST_F(InstrumentQuadBatcherTest, APartTakenOutOfTheGroupIsPutBackInOrderAtTheNextRender) {
    InstrumentQuadBatcher batcher(textures, 40, 40, "parts");
    auto red = block(40, 40, 0xFF0000), green = block(20, 20, 0x00FF00);
    batcher.addDisplayObject(red);
    batcher.addDisplayObject(green);
    Sprite elsewhere;
    // Adding red to another sprite takes it away from the batcher's group, though the batcher
    // still counts it among its parts.
    elsewhere.addChild(red);
    batcher.render();
    EXPECT_EQ(red->parent(), green->parent());
    rt.stage().addChild(batcher.quadBatch());
    // Red covers the full 40 x 40, so if it were put back at the end it would hide green and this
    // pixel would be red.
    EXPECT_RGB_NEAR(at(10, 10), 0, 255, 0, 2) << "green still on top";
    EXPECT_RGB_NEAR(at(30, 30), 255, 0, 0, 2);
}

}  // namespace
