// Reading instrument atlas descriptions and building display objects from them,
// on small atlases over a picture of coloured blocks.

#include "InstrumentsTestSupport.h"
#include "base/SystemLogger.h"
#include "display/DisplayTestUtil.h"
#include "instruments/InstrumentAtlas.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// A 64 x 64 picture: four 32 x 32 blocks, red, green / blue, yellow.
TexturePtr blocks(float scale = 1) {
    // A QImage of a given size starts with undefined pixels, hence the fill before painting. The
    // painter must end before the image is handed to the texture, since Qt expects no active
    // painter on an image that is being copied or read.
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(0, 0, 32, 32, Qt::red);
    p.fillRect(32, 0, 32, 32, Qt::green);
    p.fillRect(0, 32, 32, 32, Qt::blue);
    p.fillRect(32, 32, 32, 32, Qt::yellow);
    p.end();
    return Texture::fromImage(img, scale);
}

// The sizes are chosen so that each rule shows in a number: boatc is 16 x 8 with an origin size of
// 32 x 4, giving scales of 2 and 0.5, and digi is 40 x 20 shown at 20 x 10, giving 0.5. The frames
// of anim, the digits of digi and its backdrops are deliberately not in their final order. A
// change to one attribute here usually moves expectations in several tests.
constexpr const char* GAUGE = R"(<?xml version="1.0" encoding="UTF-8"?>
<Whatever>
  <SubTexture name="analog" x="-1" y="-1" width="64" height="64" pivotX="0" pivotY="0"
              originX="0" originY="0" originWidth="64" originHeight="64" visible="true">
    <SubTexture name="boat" x="-1" y="-1" width="32" height="32" pivotX="16" pivotY="16"
                originX="32" originY="32" originWidth="32" originHeight="32" visible="true">
      <SubTexture name="boatc" x="32" y="0" width="16" height="8" pivotX="8" pivotY="4"
                  originX="16" originY="20" originWidth="32" originHeight="4" visible="True"/>
    </SubTexture>
    <TextField name="label" font="Amble Bold" x="4" y="6" width="40.7" height="12.9" pivotX="2"
               pivotY="1" size="10" bold="true" italic="true" color="13421772" defaultText="kts"/>
    <SubTexture name="twin" x="0" y="0" width="8" height="8" visible="true"/>
    <TextField name="twin" x="1" y="1" width="10" height="10" size="8" defaultText="text"/>
    <Animation name="mixed"/>
    <SubTexture name="mixed" x="0" y="0" width="8" height="8" visible="true"/>
    <SubTexture name="v_true" x="0" y="0" width="4" height="4" visible="true"/>
    <SubTexture name="v_True" x="0" y="0" width="4" height="4" visible="True"/>
    <SubTexture name="v_TRUE" x="0" y="0" width="4" height="4" visible=" TRUE "/>
    <SubTexture name="v_yes" x="0" y="0" width="4" height="4" visible="yes"/>
    <SubTexture name="v_false" x="0" y="0" width="4" height="4" visible="false"/>
    <SubTexture name="v_none" x="0" y="0" width="4" height="4"/>
    <Animation name="anim">
      <SubTexture name="anim_2" x="0" y="32" width="8" height="8" visible="false"/>
      <SubTexture name="anim_0" x="0" y="0" width="8" height="8" visible="true"/>
      <SubTexture name="anim_1" x="32" y="0" width="8" height="8" visible="false"/>
    </Animation>
    <SubTexture name="digi" x="-1" y="-1" width="40" height="20" pivotX="2" pivotY="3"
                originX="10" originY="30" originWidth="20" originHeight="10" visible="true">
      <SubTexture name="point" x="32" y="32" width="4" height="4" originX="20" originY="14"
                  visible="true"/>
      <SubTexture name="well" x="0" y="32" width="40" height="16" originX="0" originY="2"
                  visible="true"/>
      <TextField name="digi_b" font="DuvezazARURAvu" x="24" y="0" width="14.8" height="20"
                 size="20" color="16777215" defaultText="-"/>
      <TextField name="digi_a" font="DuvezazARURAvu" x="2" y="0" width="20" height="20"
                 pivotX="1" pivotY="1" size="20" color="16777215" defaultText="---"/>
      <SubTexture name="inner" x="-1" y="-1" width="4" height="4" visible="true">
        <TextField name="deep" x="0" y="0" width="4" height="4" size="4"/>
      </SubTexture>
    </SubTexture>
  </SubTexture>
</Whatever>)";

// Members are built in the order they are declared, and atlas takes the address of fonts.factory,
// so fonts must stay above it. The atlas is also read before the constructor's body sets the sink:
// log therefore holds only what is written after the fixture's own description was parsed.
class InstrumentAtlasTest : public ::testing::Test {
  protected:
    InstrumentAtlasTest() {
        SystemLogger::setSink([this](const QString& l) { log << l; });
    }
    ~InstrumentAtlasTest() override { SystemLogger::setSink({}); }

    QStringList log;
    InstrumentFonts fonts;
    TexturePtr picture = blocks();
    InstrumentAtlas atlas{QString::fromUtf8(GAUGE), 1, &fonts.factory, "gauge"};
};

TEST_F(InstrumentAtlasTest, DottedPathsResolveStepByStepToTheKindAsked) {
    struct Case {
        const char* path;
        char kind;  // 'S' SubTexture, 'T' TextField, 'A' Animation, '-' nothing of any kind
    };
    const Case cases[] = {
        {"analog", 'S'},
        {"analog.boat.boatc", 'S'},
        {"analog.ghost.boatc", '-'},  // a middle step that is not there
        {"analog.label.boatc", '-'},  // a middle step that is a text field
        {"analog.label", 'T'},
        {"analog.twin", 'T'},         // the text field wins over the picture
        {"analog.mixed", 'A'},        // the animation wins over the picture
        {"analog.anim.anim_1", 'S'},  // through the animation's frames
        {"analog.digi.digi_a", 'T'},
        {"analog.digi.inner.deep", 'T'},  // any depth
        {"boat", '-'},                    // only from the top
        {"analog.", '-'},
        {".analog", '-'},
        {"", '-'},
    };
    // All three getters are asked for every path, so a row checks the kind that is found and also
    // that the other two find nothing. For analog.twin the text field is returned and the picture
    // of the same name must stay hidden; a '-' row needs three nulls.
    for (const Case& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(atlas.getTextureInfo(path) != nullptr, c.kind == 'S') << c.path;
        EXPECT_EQ(atlas.getTextFieldInfo(path) != nullptr, c.kind == 'T') << c.path;
        EXPECT_EQ(atlas.getAnimationInfo(path) != nullptr, c.kind == 'A') << c.path;
    }
    // A path that leads nowhere is an ordinary answer, not an error, so looking it up must leave
    // the log empty.
    EXPECT_TRUE(log.isEmpty()) << log.join("\n").toStdString();
}

// An image is built in every case and only its visible flag differs, so a caller can show the part
// later. The value " TRUE " also carries spaces, which must not matter, and an absent attribute
// counts as false.
TEST_F(InstrumentAtlasTest, OnlyTrueInAnyLetterCaseShowsAPart) {
    const std::pair<const char*, bool> cases[] = {{"v_true", true},   {"v_True", true},
                                                  {"v_TRUE", true},   {"v_yes", false},
                                                  {"v_false", false}, {"v_none", false}};
    for (const auto& [name, shown] : cases) {
        const ImagePtr image = atlas.getComponentAsImage(picture, QStringLiteral("analog.") + name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->visible(), shown) << name;
    }
}

TEST_F(InstrumentAtlasTest, NumbersAreDividedByTheRatioAndScalingIsByTheOriginSize) {
    const QString twice = R"(<InstrumentAtlas>
      <SubTexture name="dot" x="382" y="155" width="13" height="13" pivotX="0" pivotY="0"
                  originX="210" originY="106" originWidth="12" originHeight="12" visible="true"/>
      <TextField name="label" x="10" y="20" width="41" height="25" pivotX="3" pivotY="5"
                 size="33" color="0"/>
      <SubTexture name="digi" x="-1" y="-1" width="40" height="20" originWidth="40"
                  originHeight="20" visible="true">
        <TextField name="digi_a" font="DuvezazARURAvu" x="0" y="0" width="40" height="20"
                   size="33"/>
      </SubTexture>
    </InstrumentAtlas>)";
    // With a ratio of 2 the dot's region of 382, 155, 13 x 13 becomes 191, 77.5, 6.5 x 6.5, and
    // its origin of 210, 106 becomes 105, 53. Fractions are kept for pictures.
    const InstrumentAtlas a(twice, 2, &fonts.factory);
    // At scale 2 these 400 x 200 pixels are 200 x 100 points, so the dot's region, which ends at
    // 197.5 and 84, lies wholly on the sheet. Its pixels are never drawn, only the geometry is
    // read.
    const TexturePtr sheet = Texture::fromImage(QImage(400, 200, QImage::Format_ARGB32), 2);

    const ImagePtr plain = a.getComponentAsImage(sheet, "dot");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->texture()->region(), (Rect{191, 77.5f, 6.5f, 6.5f}));
    EXPECT_FLOAT_EQ(plain->x(), 105);
    EXPECT_FLOAT_EQ(plain->y(), 53);
    EXPECT_FLOAT_EQ(plain->pivotX(), 0);
    EXPECT_FLOAT_EQ(plain->scaleX(), 1) << "no scaling unless asked";
    // The scale is origin size over region size, here 12 / 13. Both are halved by the ratio, so
    // the ratio cancels out.
    const ImagePtr scaled = a.getComponentAsImage(sheet, "dot", true);
    EXPECT_FLOAT_EQ(scaled->scaleX(), 12.f / 13);
    EXPECT_FLOAT_EQ(scaled->scaleY(), 12.f / 13);

    // A label takes the whole part of its size; a read-out keeps the fraction.
    const auto label = a.getComponentAsTextField("label");
    // The size of 33 becomes 16.5 and is cut to 16, and the box of 41 x 25 becomes 20.5 x 12.5 and
    // is cut to 20 x 12. The pivot of 3, 5 is not cut: it stays at 1.5, 2.5.
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->fontSize(), 16);
    EXPECT_FLOAT_EQ(label->x(), 5);
    EXPECT_FLOAT_EQ(label->y(), 10);
    EXPECT_FLOAT_EQ(label->pivotX(), 1.5f);
    EXPECT_FLOAT_EQ(label->pivotY(), 2.5f);
    EXPECT_FLOAT_EQ(label->boxWidth(), 20) << "whole points";
    EXPECT_FLOAT_EQ(label->boxHeight(), 12);
    // The last argument multiplies the font size: 33 / 2 * 0.9 = 14.85. Cutting to whole points
    // before multiplying would give 14.4 instead.
    const auto digits = a.getTextFieldComponent(sheet, "digi", VAlign::Center, HAlign::Right, 0.9f);
    ASSERT_NE(digits, nullptr);
    ASSERT_NE(digits->partAs<TextField>("digi_a"), nullptr);
    EXPECT_FLOAT_EQ(digits->partAs<TextField>("digi_a")->fontSize(), 14.85f);
}

// Every operation builds nothing and adds nothing for a path that does not lead to
// a record of its kind.
TEST_F(InstrumentAtlasTest, APathOfAnotherKindOrNoneBuildsNothing) {
    // These two are shared by every call below and looked at only at the end, so a single call
    // that adds a child or an entry before it gives up is enough to fail the test.
    DynamicSprite parent;
    Sprite backdrops;
    for (const char* p : {"analog.ghost", "analog.label", "analog.mixed", "analog.anim"}) {
        const QString path = QString::fromLatin1(p);
        EXPECT_EQ(atlas.getComponentAsImage(picture, path), nullptr) << p;
        EXPECT_EQ(atlas.getComponentAsImageWithParent(picture, path, parent), nullptr) << p;
        EXPECT_EQ(atlas.getComponentAsSpriteWithParent(picture, path, parent), nullptr) << p;
        EXPECT_EQ(atlas.getComponentAsDynamicSprite(picture, path), nullptr) << p;
        EXPECT_EQ(atlas.getTextFieldComponentWithParent(picture, path, parent, &backdrops), nullptr)
            << p;
        EXPECT_EQ(atlas.getTextFieldComponent(picture, path), nullptr) << p;
    }
    // The path analog.twin.x stops at twin: that name resolves to the text field, which has no
    // children to step into, although a picture of the same name stands beside it.
    for (const char* p : {"analog.ghost", "analog.boat", "analog.twin.x"}) {
        EXPECT_EQ(atlas.getComponentAsTextField(p), nullptr) << p;
        EXPECT_EQ(atlas.getComponentAsTextFieldWithParent(p, parent), nullptr) << p;
    }
    for (const char* p : {"analog.ghost", "analog.boat", "analog.label"})
        EXPECT_EQ(atlas.getComponentAsAnimatedSpriteWithParent(picture, p, parent), nullptr) << p;
    // Children and named parts are checked separately, because the functions with a parent change
    // both: the display list and the table that part() reads.
    EXPECT_EQ(parent.numChildren(), 0);
    EXPECT_TRUE(parent.parts().empty());
    EXPECT_EQ(backdrops.numChildren(), 0);
}

TEST_F(InstrumentAtlasTest, WithParentStoresUnderTheLastStepOnTopAndAReplacedEntryStaysAChild) {
    DynamicSprite parent;
    // An unnamed child goes in first so that index 1 proves something: in an empty parent the top
    // and the bottom would be the same place.
    parent.addChild(std::make_shared<Sprite>());
    const ImagePtr first =
        atlas.getComponentAsImageWithParent(picture, "analog.boat.boatc", parent);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(parent.part("boatc"), first);
    EXPECT_EQ(parent.getChildIndex(first.get()), 1) << "topmost";
    EXPECT_FLOAT_EQ(first->x(), 16) << "its own origin, not added to the enclosing one";
    EXPECT_FLOAT_EQ(first->y(), 20);
    EXPECT_FLOAT_EQ(first->pivotX(), 8);
    EXPECT_EQ(first->texture()->region(), (Rect{32, 0, 16, 8}));

    // Storing under a name that is taken changes only what part() returns. The earlier image stays
    // on the display list, which gives three children: the unnamed sprite, first and again. Code
    // that builds a part twice has to remove the old one itself. The last argument turns on
    // scaling: 32 / 16 = 2 across and 4 / 8 = 0.5 down.
    const auto again =
        atlas.getComponentAsImageWithParent(picture, "analog.boat.boatc", parent, true);
    EXPECT_EQ(parent.part("boatc"), again);
    EXPECT_EQ(parent.numChildren(), 3);
    EXPECT_TRUE(parent.contains(first.get()));
    EXPECT_FLOAT_EQ(again->scaleX(), 2);
    EXPECT_FLOAT_EQ(again->scaleY(), 0.5f);

    // The description gives the colour in decimal, and 13421772 is 0xCCCCCC. Both alignments are
    // centred without being asked for.
    const auto label = atlas.getComponentAsTextFieldWithParent("analog.label", parent);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(parent.part("label"), label);
    EXPECT_TRUE(label->visible()) << "a text field has no visibility of its own";
    EXPECT_EQ(label->text(), "kts");
    EXPECT_EQ(label->fontName(), "Amble Bold");
    EXPECT_EQ(label->color(), 0xCCCCCCu);
    EXPECT_TRUE(label->bold());
    EXPECT_EQ(label->hAlign(), HAlign::Center);
    EXPECT_EQ(label->vAlign(), VAlign::Center);
}

TEST_F(InstrumentAtlasTest, ContainersHoldTheirPictureAtTheirOwnOriginUnlessToldNot) {
    DynamicSprite parent;
    const auto with =
        atlas.getComponentAsSpriteWithParent(picture, "analog.boat.boatc", parent, true);
    ASSERT_NE(with, nullptr);
    ASSERT_EQ(with->numChildren(), 1);
    // The container takes the origin, pivot and scale of the record, so the picture inside has to
    // stay at zero. If both carried them, the offset and the scaling would be applied twice.
    const auto* image = dynamic_cast<const Image*>(with->getChildAt(0));
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->x(), 0);
    EXPECT_FLOAT_EQ(image->pivotX(), 0);
    EXPECT_FLOAT_EQ(with->pivotX(), 8);
    EXPECT_FLOAT_EQ(with->scaleX(), 2);
    EXPECT_FLOAT_EQ(with->x(), 16);
    EXPECT_EQ(parent.part("boatc"), with);

    // With both flags off no picture is put inside, yet the container still gets the record's
    // pivot of 16 and origin of 32, ready for a caller to fill.
    const auto without = atlas.getComponentAsDynamicSprite(picture, "analog.boat", false, false);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->numChildren(), 0);
    EXPECT_FLOAT_EQ(without->pivotX(), 16);
    EXPECT_FLOAT_EQ(without->x(), 32);
    EXPECT_EQ(parent.part("boat"), nullptr) << "stored nowhere";
}

TEST_F(InstrumentAtlasTest, AReadOutPutsItsDigitsOverItsBackdropsAndTintsBoth) {
    DynamicSprite parent;
    // This layer lies outside parent, so a caller can keep the backdrops of several read-outs
    // below other content while their digits go elsewhere.
    Sprite backdropLayer;
    const auto digits = atlas.getTextFieldComponentWithParent(
        picture, "analog.digi", parent, &backdropLayer, VAlign::Top, HAlign::Left, 1.5f, 0xFFEEA3);
    // The scale comes from 20 / 40 and 10 / 20, and the digits' font size from 20 * 1.5 = 30.
    // Nothing in the call asks for scaling, unlike the picture functions, where it is off unless
    // requested.
    ASSERT_NE(digits, nullptr);
    EXPECT_TRUE(fonts.factory.digitalFontRegistered());
    EXPECT_EQ(parent.part("digi"), digits);
    EXPECT_EQ(parent.numChildren(), 1);
    EXPECT_FLOAT_EQ(digits->scaleX(), 0.5f) << "a read-out is always scaled";
    EXPECT_FLOAT_EQ(digits->x(), 10);
    EXPECT_FLOAT_EQ(digits->pivotY(), 3);

    const auto a = digits->partAs<TextField>("digi_a");
    const auto b = digits->partAs<TextField>("digi_b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(dynamic_cast<InstrumentTextField*>(a.get()), nullptr) << "a plain text field";
    // The two children are digi_a and digi_b. Their names in the description become the part
    // names, which is how an instrument finds the field it has to write to.
    EXPECT_EQ(digits->numChildren(), 2) << "the backdrops are not among the digits";
    EXPECT_EQ(a->text(), "---");
    EXPECT_FLOAT_EQ(a->fontSize(), 30);
    EXPECT_EQ(a->color(), 0xFFEEA3u);
    EXPECT_EQ(a->hAlign(), HAlign::Left);
    EXPECT_EQ(a->vAlign(), VAlign::Top);
    EXPECT_FLOAT_EQ(a->pivotX(), 1);
    EXPECT_FLOAT_EQ(a->x(), 2);
    EXPECT_FLOAT_EQ(b->boxWidth(), 14) << "whole points";
    // The picture inner does serve as a backdrop, but the text field deep inside it is not picked
    // up: a read-out is made of the direct children of its record.
    EXPECT_EQ(digits->part("inner"), nullptr) << "grandchildren are not used";

    ASSERT_EQ(backdropLayer.numChildren(), 1);
    const auto* backdrops = dynamic_cast<const Sprite*>(backdropLayer.getChildAt(0));
    // The backdrops get a container of their own with the same scale, origin and pivot as the
    // digits. The two lie in different parents, and they cover each other only as long as these
    // values agree.
    ASSERT_NE(backdrops, nullptr);
    EXPECT_FLOAT_EQ(backdrops->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(backdrops->x(), 10);
    EXPECT_FLOAT_EQ(backdrops->pivotY(), 3);
    ASSERT_EQ(backdrops->numChildren(), 3) << "well, point and the empty inner part";
    // The description names point before well. Drawn in that order, the 40 x 16 well, which starts
    // at 0, 2, would cover the 4 x 4 point at 20, 14, so the larger picture has to come first.
    const auto* well = dynamic_cast<const Image*>(backdrops->getChildAt(0));
    ASSERT_NE(well, nullptr);
    EXPECT_FLOAT_EQ(well->width(), 40) << "the largest first: the point lies on it";
    EXPECT_FLOAT_EQ(well->y(), 2);
    EXPECT_FLOAT_EQ(well->scaleX(), 1) << "backdrops are never scaled themselves";
    EXPECT_EQ(well->color(), 0xFFEEA3u);

    // Without a backdrop layer the backdrops go into the parent, under the digits.
    DynamicSprite alone;
    // The arguments left out here show the defaults: right alignment and no tint, so the text
    // keeps the colour 16777215 of its record, which is 0xFFFFFF.
    atlas.getTextFieldComponentWithParent(picture, "analog.digi", alone, nullptr);
    ASSERT_EQ(alone.numChildren(), 2);
    EXPECT_EQ(alone.getChildAt(1), alone.part("digi").get());
    const auto untinted = alone.partAs<DynamicSprite>("digi")->partAs<TextField>("digi_a");
    EXPECT_EQ(untinted->color(), 0xFFFFFFu) << "the record's colour";
    EXPECT_EQ(untinted->hAlign(), HAlign::Right);

    // Unparented: everything in one container, the backdrops first.
    const auto one = atlas.getTextFieldComponent(picture, "analog.digi");
    // Three backdrops and two digits make five. The first digit, at index 3, is digi_a, although
    // the description lists digi_b before it.
    ASSERT_EQ(one->numChildren(), 5);
    EXPECT_NE(dynamic_cast<const Image*>(one->getChildAt(0)), nullptr);
    EXPECT_EQ(one->getChildAt(3), one->part("digi_a").get());
}

TEST_F(InstrumentAtlasTest, AnAnimationHasItsFramesAtTheirIndexesWhateverTheDocumentOrder) {
    // The description lists the frames as 2, 0, 1. The number at the end of the name decides the
    // index, so the regions must come out as 0, 0, then 32, 0, then 0, 32.
    DynamicSprite parent;
    const auto anim = atlas.getComponentAsAnimatedSpriteWithParent(picture, "analog.anim", parent);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(parent.part("anim"), anim);
    ASSERT_EQ(anim->totalFrames(), 3);
    const Rect expected[] = {{0, 0, 8, 8}, {32, 0, 8, 8}, {0, 32, 8, 8}};
    for (int i = 0; i < 3; ++i) {
        const auto* frame = dynamic_cast<const Image*>(anim->getChildAt(i));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->texture()->region(), expected[i]) << i;
    }
    // The prefix is the animation's own name with an underscore, and it is what the frame names
    // have to begin with.
    EXPECT_EQ(atlas.getAnimationInfo("analog.anim")->prefix, "anim_");
}

// What a broken description leaves out, and what it keeps.
TEST_F(InstrumentAtlasTest, DescriptionsAreReadDefensively) {
    struct Case {
        const char* title;
        const char* body;  // inside the root element
        const char* path;  // of the element looked at
        char kind;         // 'S', 'T', 'A' or '-' (left out)
        const char* logged;
    };
    // Each row holds a single fault, or none, so that one log line can be tied to it. In the row
    // where a refused element does not replace, a valid text field would win over the picture of
    // the same name; its bad size drops it before that happens. In the row with a gap, two frames
    // must be n_0 and n_1, so n_2 spoils the whole animation and not just one frame.
    const Case cases[] = {
        {"a word for a number", R"(<SubTexture name="a" x="abc"/>)", "a", '-', "x \"abc\""},
        {"beyond any picture", R"(<SubTexture name="a" width="1e999"/>)", "a", '-', "width"},
        {"an overflowing size", R"(<TextField name="t" size="99999"/>)", "t", '-', "size"},
        {"a colour by name", R"(<TextField name="t" color="red"/>)", "t", '-', "color"},
        {"a negative colour", R"(<TextField name="t" color="-1"/>)", "t", '-', "color"},
        {"its children go with it",
         R"(<SubTexture name="a" y="?"><SubTexture name="b"/></SubTexture>)", "a.b", '-', "y"},
        {"a sibling stays", R"(<SubTexture name="a" x="?"/><SubTexture name="b"/>)", "b", 'S',
         "a left out"},
        {"a refused one does not replace",
         R"(<SubTexture name="a"/><TextField name="a" size="x"/>)", "a", 'S', "TextField a"},
        {"a gap in the frames", R"(<Animation name="n"><SubTexture name="n_0"/>
           <SubTexture name="n_2"/></Animation>)",
         "n", '-', "frames are not n_0 to n_1"},
        {"a frame that is a text field",
         R"(<Animation name="n"><SubTexture name="n_0"/><TextField name="n_1"/></Animation>)", "n",
         '-', "Animation n"},
        {"no frames at all", R"(<Animation name="n"/>)", "n", 'A', nullptr},
        {"whitespace around a number", R"(<SubTexture name="a" x=" 12 "/>)", "a", 'S', nullptr},
        {"an empty number", R"(<SubTexture name="a" x=""/>)", "a", 'S', nullptr},
        {"other elements", R"(<Other name="a"><SubTexture name="a"/></Other>)", "a", '-', nullptr},
    };
    for (const Case& c : cases) {
        log.clear();
        // Reading needs no font factory, so a null one will do here. The last argument is the name
        // that the log lines must carry to tell a maintainer which atlas is affected.
        const InstrumentAtlas a(QStringLiteral("<InstrumentAtlas>%1</InstrumentAtlas>").arg(c.body),
                                1, nullptr, "broken");
        // A refused element does not make the atlas invalid: only text that cannot be parsed at
        // all does, as the last loop shows.
        EXPECT_TRUE(a.isValid()) << c.title;
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(a.getTextureInfo(path) != nullptr, c.kind == 'S') << c.title;
        EXPECT_EQ(a.getTextFieldInfo(path) != nullptr, c.kind == 'T') << c.title;
        EXPECT_EQ(a.getAnimationInfo(path) != nullptr, c.kind == 'A') << c.title;
        if (c.logged) {
            // Exactly one line is wanted, even where a refused element takes children with it. The
            // rows with a null here must stay silent: an empty number, spaces around a number and
            // unknown elements are accepted or passed over without a word.
            ASSERT_EQ(log.size(), 1) << c.title << ": " << log.join("\n").toStdString();
            EXPECT_TRUE(log[0].contains("instrument atlas broken")) << log[0].toStdString();
            EXPECT_TRUE(log[0].contains(QString::fromLatin1(c.logged))) << log[0].toStdString();
        } else {
            EXPECT_TRUE(log.isEmpty()) << c.title << ": " << log.join("\n").toStdString();
        }
    }

    // Not XML, or no root: no atlas at all.
    for (const char* text : {"", "<InstrumentAtlas><SubTexture name=\"a\"", "plain words"}) {
        log.clear();
        EXPECT_FALSE(InstrumentAtlas(QString::fromLatin1(text), 1).isValid()) << text;
        EXPECT_EQ(log.size(), 1) << text;
    }
}

TEST_F(InstrumentAtlasTest, MissingAttributesTakeTheirDefaults) {
    const InstrumentAtlas a(R"(<InstrumentAtlas>
        <SubTexture name="bare"/>
        <SubTexture name="sized" width="30" height="10"/>
        <TextField name="t"/>
        <TextField name="hex" color="0xFF8800"/>
      </InstrumentAtlas>)",
                            2);
    // With no attributes at all the region and origin are zero and the part is hidden. It still
    // counts as having pixels, because x and y default to 0 and not to the -1 that marks a part
    // without a picture.
    const InstrumentTextureInfo* bare = a.getTextureInfo("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->region, Rect{});
    EXPECT_EQ(bare->origin, Rect{});
    EXPECT_FALSE(bare->visible);
    EXPECT_EQ(bare->children, nullptr);
    EXPECT_TRUE(bare->hasPixels);
    // No origin size is given, so the region's own size stands in for it: 30 x 10 at a ratio of 2
    // is 15 x 5. That makes the scale exactly 1 and avoids a zero size.
    const InstrumentTextureInfo* sized = a.getTextureInfo("sized");
    EXPECT_EQ(sized->origin, (Rect{0, 0, 15, 5})) << "placed at its own size";
    EXPECT_FLOAT_EQ(sized->scaleX(), 1);
    const InstrumentTextFieldInfo* t = a.getTextFieldInfo("t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->font, "Amble Bold");
    EXPECT_FLOAT_EQ(t->size, 6) << "12 pixels at a ratio of 2";
    EXPECT_EQ(t->color, 0u);
    EXPECT_FALSE(t->bold);
    EXPECT_TRUE(t->defaultText.isEmpty());
    // This is read in base 16, while the plain digits of the label below are read as decimal. A
    // value such as FF8800 without the prefix is not covered here.
    EXPECT_EQ(a.getTextFieldInfo("hex")->color, 0xFF8800u) << "a \"0x\" prefix is hexadecimal";
    EXPECT_EQ(atlas.getTextFieldInfo("analog.label")->color, 13421772u);
    EXPECT_TRUE(atlas.getTextFieldInfo("analog.label")->italic) << "kept";
}

// A region that reaches off its picture shows what lies on it, at the region's
// size; one without pixels, or without a picture, shows nothing at its size.
TEST_F(InstrumentAtlasTest, NothingIsDrawnFromOutsideThePicture) {
    // The region edge runs from 48 to 80 across and from -8 to 8 down on a 64 x 64 picture. Only
    // 48 to 64 by 0 to 8 lies on it, which has to appear 8 points below the top of the 32 x 16
    // image. The region none is 20 x 20 at -1, -1: taken as a real place, it would show part of
    // the red block.
    const InstrumentAtlas a(R"(<InstrumentAtlas>
        <SubTexture name="edge" x="48" y="-8" width="32" height="16" visible="true"/>
        <SubTexture name="off" x="100" y="100" width="10" height="10" visible="true"/>
        <SubTexture name="none" x="-1" y="-1" width="20" height="20" visible="true"/>
        <SubTexture name="inverted" x="8" y="8" width="-5" height="4" visible="true"/>
      </InstrumentAtlas>)",
                            1);
    DisplayRuntime rt(80, 40, 80, 40);
    rt.stage().setColor(0x000000);
    const ImagePtr edge = a.getComponentAsImage(picture, "edge");
    ASSERT_NE(edge, nullptr);
    EXPECT_FLOAT_EQ(edge->width(), 32);
    EXPECT_FLOAT_EQ(edge->height(), 16);
    rt.stage().addChild(edge);
    // The point 4, 12 maps to 52, 4 on the picture, which is green. The point 4, 4 maps to a
    // height of -4 and 24, 12 to a column of 72, both off the picture, so the black stage shows
    // through.
    const QImage img = renderStage(rt.stage(), 80, 40);
    EXPECT_RGB_NEAR(px(img, 4, 12), 0, 255, 0, 8) << "the green block's corner";
    EXPECT_RGB_NEAR(px(img, 4, 4), 0, 0, 0, 8) << "above the picture: nothing";
    EXPECT_RGB_NEAR(px(img, 24, 12), 0, 0, 0, 8) << "right of the picture: nothing";

    for (const char* name : {"off", "none", "inverted"}) {
        const ImagePtr image = a.getComponentAsImage(picture, name);
        ASSERT_NE(image, nullptr) << name;
        // Each image gets a stage of its own, so a coloured point can come only from the image
        // under test. Black everywhere means that nothing was drawn.
        DisplayRuntime one(40, 40, 40, 40);
        one.stage().setColor(0x000000);
        one.stage().addChild(image);
        const QImage shown = renderStage(one.stage(), 40, 40);
        for (int y = 0; y < 40; y += 3)
            for (int x = 0; x < 40; x += 3)
                ASSERT_TRUE(rgbNear(px(shown, x, y), 0, 0, 0, 8)) << name << " " << x << "," << y;
    }
    // The size comes from the record, not from what could be drawn, so the layout stays the same
    // when a picture has no pixels or is null.
    EXPECT_FLOAT_EQ(a.getComponentAsImage(picture, "none")->width(), 20);
    EXPECT_FLOAT_EQ(a.getComponentAsImage(nullptr, "edge")->width(), 32) << "no picture";
}

}  // namespace
