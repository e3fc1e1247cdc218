// Whole scenes built through the atlas builder and drawn offscreen: a pie mask at
// three ends with an animation frame beside it, and a few shipped instruments at
// rest. With ULVAR_INSTRUMENT_SCENE_DIR set the pictures are also written there
// to be looked at.

#include "InstrumentsTestSupport.h"
#include "display/DisplayTestUtil.h"
#include "display/TextField.h"
#include "instruments/ImageMaskHandler.h"
#include "instruments/InstrumentAtlas.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Builds scenes from atlas descriptions, renders them offscreen and judges them by their pixels.
// The first test paints its own sheet, masks an arc to three sector lengths and samples points
// along it; the second assembles shipped instruments from lists of parts, poses them, and checks
// that enough of each face is drawn. The helpers form a chain: buildFace makes the sprite tree,
// drawFace renders it on a plain ground, and inked counts the samples that differ from that
// ground. Finished pictures pass through keep, which does nothing unless the output directory is
// set.
void keep(const QImage& img, const QString& file) {
    const QString dir = qEnvironmentVariable("ULVAR_INSTRUMENT_SCENE_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    img.save(QDir(dir).filePath(file));
}

// Angles run clockwise from the top and y grows downwards, hence the minus before the cosine:
// around (100, 100) with radius 95, 0 degrees gives (100, 5) and 90 degrees gives (195, 100).
QPointF onDial(QPointF c, double r, double degreesFromTop) {
    const double a = degreesFromTop * std::numbers::pi / 180;
    return {c.x() + r * std::sin(a), c.y() - r * std::cos(a)};
}

// A sheet with a target arc like the performance dial's (200 x 200 pixels, from
// 210 to 150 degrees clockwise, empty elsewhere) and four numbered frames.
QImage sceneSheet() {
    QImage img(400, 200, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(100, 100);
    // The arc crosses the top, so the angle runs past 360 and ends at 510, which is 150 after a
    // full turn; sine and cosine need no wrapping.
    for (double d = 210; d < 510; d += 1) {
        QPainterPath wedge;
        wedge.moveTo(onDial(c, 60, d));
        wedge.lineTo(onDial(c, 95, d));
        // Each wedge is 1.2 degrees wide on a step of 1, so neighbours overlap and their smoothed
        // edges leave no gaps.
        wedge.lineTo(onDial(c, 95, d + 1.2));
        wedge.lineTo(onDial(c, 60, d + 1.2));
        wedge.closeSubpath();
        // The hue goes from red at 210 to green at 150, about yellow at the top. Value 1 keeps the
        // strongest channel at full, which the brightness test for revealed points relies on.
        p.fillPath(wedge, QColor::fromHsvF((d - 210) / 300 * 0.33, 0.9, 1));
    }
    for (int i = 0; i < 4; ++i) {
        // The boxes start at x 210, 255, 300 and 345; the SCENE text repeats these numbers, so
        // change both together.
        const QRectF box(210 + i * 45, 10, 40, 40);
        p.fillRect(box, QColor(40, 90, 160));
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(28);
        f.setBold(true);
        p.setFont(f);
        p.drawText(box, Qt::AlignCenter, QString::number(i));
    }
    p.end();
    return img;
}

// The frames are listed as 3, 1, 0, 2, so list order differs from the numbers in their names. The
// arc's pivot of 100 and origin of 110 put the dial's centre at (110, 110) of a tile, where the
// pixel checks look for it.
constexpr const char* SCENE = R"(<InstrumentAtlas>
  <SubTexture name="arc" x="0" y="0" width="200" height="200" pivotX="100" pivotY="100"
              originX="110" originY="110" originWidth="200" originHeight="200" visible="true"/>
  <Animation name="count">
    <SubTexture name="count_3" x="345" y="10" width="40" height="40" originX="40" originY="60"
                visible="false"/>
    <SubTexture name="count_1" x="255" y="10" width="40" height="40" originX="40" originY="60"
                visible="false"/>
    <SubTexture name="count_0" x="210" y="10" width="40" height="40" originX="40" originY="60"
                visible="true"/>
    <SubTexture name="count_2" x="300" y="10" width="40" height="40" originX="40" originY="60"
                visible="false"/>
  </Animation>
</InstrumentAtlas>)";

TEST(InstrumentScenes, PieSectorsAtThreeEndsAndAnAnimationFrame) {
    ScopedManualClock clock;
    InstrumentFonts fonts;
    const TexturePtr sheet = Texture::fromImage(sceneSheet());
    const InstrumentAtlas atlas(QString::fromUtf8(SCENE), 1, &fonts.factory, "scene");
    const InstrumentTextureInfo* arc = atlas.getTextureInfo("arc");
    ASSERT_NE(arc, nullptr);

    // Four tiles of 220 in a row: three arcs, then the animation at x 660.
    DisplayRuntime rt(880, 250, 880, 250);
    rt.stage().setColor(0x16202A);
    // Sector lengths in degrees, counted from the arc's start at 210: nothing, up to 300, and the
    // whole arc round to 150.
    const double ends[] = {0, 90, 300};
    for (int i = 0; i < 3; ++i) {
        auto tile = std::make_shared<DynamicSprite>();
        tile->setX(i * 220.f);
        // The whole arc, faint, under what the mask reveals of it.
        auto ghost = atlas.getComponentAsImageWithParent(sheet, "arc", *tile);
        ghost->setAlpha(0.15f);
        auto mask = std::make_shared<ImageMaskHandler>(InstrumentAtlas::regionTexture(sheet, *arc),
                                                       *arc, ImageMaskOptions{210, 150, {}});
        // The clock is not advanced before the picture is taken, so the sector has to stand at its
        // end already.
        mask->forgat(ends[i], {false, 1});
        // Naming the part and adding it to the display list are separate steps; the mask needs the
        // second to be drawn.
        tile->setPart("masked", mask);
        tile->addChild(mask);
        auto label = std::make_shared<TextField>(220, 30, QStringLiteral("end %1").arg(ends[i]),
                                                 "Amble", 18, WHITE, true);
        label->setY(218);
        tile->addChild(label);
        rt.stage().addChild(tile);
    }
    auto frames = std::make_shared<DynamicSprite>();
    frames->setX(660);
    const auto count = atlas.getComponentAsAnimatedSpriteWithParent(sheet, "count", *frames);
    ASSERT_NE(count, nullptr);
    // Frames count from 0, so this is the third of the four.
    count->setCurrentFrame(2);
    count->setScale(2);
    auto label = std::make_shared<TextField>(220, 30, "frame 2 of 4", "Amble", 18, WHITE, true);
    label->setY(218);
    frames->addChild(label);
    rt.stage().addChild(frames);

    const QImage img = renderStage(rt.stage(), 880, 250);
    keep(img, "pie-mask-and-animation.png");
    // A point of the arc at a direction (degrees from the top) on tile i: revealed
    // when it is far brighter than the faint ghost.
    const auto revealed = [&](int i, double deg) {
        // Radius 77 lies near the middle of the painted ring, which runs from 60 to 95, well away
        // from its smoothed edges.
        const QPointF q = onDial(QPointF(i * 220 + 110, 110), 77, deg);
        const QColor c = px(img, static_cast<int>(q.x()), static_cast<int>(q.y()));
        // At alpha 0.15 over this dark ground the ghost's strongest channel reaches about 65,
        // while a revealed point is near 255, so 150 separates the two clearly.
        return std::max({c.red(), c.green(), c.blue()}) > 150;
    };
    for (double d : {215.0, 260.0, 0.0, 90.0, 145.0}) EXPECT_FALSE(revealed(0, d)) << d;
    // The 90 degree sector ends at 300. The samples at 295 here and 305 below stay 5 degrees clear
    // of that edge on either side.
    for (double d : {215.0, 260.0, 295.0}) EXPECT_TRUE(revealed(1, d)) << d;
    for (double d : {305.0, 0.0, 90.0}) EXPECT_FALSE(revealed(1, d)) << d;
    for (double d : {215.0, 300.0, 0.0, 90.0, 145.0}) EXPECT_TRUE(revealed(2, d)) << d;
    // 180 lies in the gap between 150 and 210, where the sheet is transparent, so even the full
    // sector shows just the ground.
    EXPECT_FALSE(revealed(2, 180)) << "outside the scale: nothing drawn there";
    // The frame shown is the third: its box, blue, where the frames lie.
    EXPECT_RGB_NEAR(px(img, 660 + 2 * 40 + 4, 2 * 60 + 4), 40, 90, 160, 12);
    EXPECT_EQ(count->currentFrame(), 2);
}

// One instrument face: parts by path, each built the way its instrument builds it.
struct Part {
    enum Kind { Image, Scaled, Animation, Digits, Label, Container };
    const char* path;
    const char* picture;  // none for labels and containers without pixels
    Kind kind;
    // Read for Label parts alone; Digits are aligned right whatever is given here.
    HAlign align = HAlign::Right;
};

// Creates the parts in list order under one sprite. Callers then reach a part by the last piece of
// its path, so "analog.zoom_btn" is found as "zoom_btn". The tint goes to Digits parts and leaves
// the other kinds as they are.
DynamicSpritePtr buildFace(const Assets& assets, const InstrumentAtlas& atlas,
                           const std::vector<Part>& parts, std::optional<Color> tint = {}) {
    auto face = std::make_shared<DynamicSprite>();
    for (const Part& p : parts) {
        // A part without a picture name gets a null texture, which is what Label and Container
        // entries in the lists below use.
        const TexturePtr picture = p.picture ? assets.getAtlas(p.picture) : nullptr;
        const QString path = QString::fromLatin1(p.path);
        DisplayObjectPtr built;
        switch (p.kind) {
            case Part::Image:
                built = atlas.getComponentAsImageWithParent(picture, path, *face);
                break;
            case Part::Scaled:
                built = atlas.getComponentAsImageWithParent(picture, path, *face, true);
                break;
            case Part::Animation:
                built = atlas.getComponentAsAnimatedSpriteWithParent(picture, path, *face);
                break;
            case Part::Digits:
                built = atlas.getTextFieldComponentWithParent(
                    picture, path, *face, face.get(), VAlign::Center, HAlign::Right, 1, tint);
                break;
            case Part::Label:
                built =
                    atlas.getComponentAsTextFieldWithParent(path, *face, VAlign::Center, p.align);
                break;
            case Part::Container:
                built = atlas.getComponentAsSpriteWithParent(picture, path, *face, false,
                                                             picture != nullptr);
                break;
        }
        // Reports the path of a part that could not be built and carries on with the rest. A fatal
        // assertion would not compile here, because the function returns a value.
        EXPECT_NE(built, nullptr) << p.path;
    }
    return face;
}

QImage drawFace(const DisplayObjectPtr& face, int w, int h) {
    DisplayRuntime rt(static_cast<float>(w), static_cast<float>(h), w, h);
    // This ground colour is repeated in inked as 0x2B, 0x31, 0x38; if the two differ, the whole
    // empty ground counts as drawn.
    rt.stage().setColor(0x2B3138);
    rt.stage().addChild(face);
    return renderStage(rt.stage(), w, h);
}

// How many of a picture's sampled pixels differ from the ground.
int inked(const QImage& img) {
    // Looks at each fourth pixel in both directions, so one in sixteen: a 256 x 256 face gives
    // 4096 samples.
    int n = 0;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            if (img.pixel(x, y) != qRgb(0x2B, 0x31, 0x38)) ++n;
    return n;
}

TEST(InstrumentScenes, ShippedInstrumentsBuildAtRestFromTheirAtlases) {
    LoadedAssets rig(2);
    ASSERT_TRUE(rig.load());
    const Assets& assets = *rig.assets;
    const char* B = "basic_common";
    const char* W = "wind_common";
    const char* CC = "compass_common";
    const char* DC = "digital_common";
    const char* PE = "perf_common";
    const char* TA = "durodovuv";

    // Lists the parts from the background up to the digits. Pictures come from several shared
    // atlases, while the instrument's own atlas gives the layout.
    const auto appWind = buildFace(assets, *assets.getInstrument("app_wind"),
                                   {{"analog.instance2", W, Part::Image},
                                    {"analog.instance11", B, Part::Image},
                                    {"analog.anim", W, Part::Animation},
                                    {"analog.zoom_btn", W, Part::Image},
                                    {"analog.ico_zoomin", W, Part::Image},
                                    {"analog.ico_zoomout", W, Part::Image},
                                    {"analog.mutato", B, Part::Image},
                                    {"analog.mutato1", W, Part::Image},
                                    {"analog.max", B, Part::Image},
                                    {"analog.min", B, Part::Image},
                                    {"analog.instance7", W, Part::Image},
                                    {"analog.ulabel", nullptr, Part::Label, HAlign::Center},
                                    {"analog.digi", B, Part::Digits}});
    appWind->partAs<AnimatedSprite>("anim")->setCurrentFrame(0);
    appWind->part("zoom_btn")->setScaleX(-1);  // drawn mirrored
    // Rotations are set in radians, so the degrees are converted: 48 becomes about 0.84.
    appWind->part("mutato1")->setRotation(static_cast<float>(48 * std::numbers::pi / 180));
    const auto compass = buildFace(assets, *assets.getInstrument("compass"),
                                   {{"analog.instance2", CC, Part::Image},
                                    {"analog.instance7", B, Part::Image},
                                    {"analog.mutato", B, Part::Image},
                                    {"analog.cogmutato", CC, Part::Image},
                                    {"analog.instance5", CC, Part::Image},
                                    {"analog.digi", B, Part::Digits}});
    compass->part("cogmutato")->setRotation(static_cast<float>(30 * std::numbers::pi / 180));
    // The black passed at the end colours the three Digits entries.
    const auto digitalA = buildFace(assets, *assets.getInstrument("digital_a"),
                                    {{"digital.instance2", DC, Part::Image},
                                     {"digital.instance14", DC, Part::Image},
                                     {"digital.selector", DC, Part::Image},
                                     {"digital.label1", nullptr, Part::Label, HAlign::Left},
                                     {"digital.digi1", B, Part::Digits},
                                     {"digital.digimin1", B, Part::Digits},
                                     {"digital.digimax1", B, Part::Digits},
                                     {"digital.degree", DC, Part::Image},
                                     {"digital.unit", nullptr, Part::Label}},
                                    0x000000);
    // The performance dial's face sprite holds its scale, needle and target arc.
    const InstrumentAtlas& perfAtlas = *assets.getInstrument("perf1");
    // Built by hand and not through buildFace, because some parts belong inside the face sprite
    // and others beside it. The scale, target arc and needle go into perfFace in that order, and
    // the later parts into perf after it.
    auto perf = std::make_shared<DynamicSprite>();
    const auto perfFace =
        perfAtlas.getComponentAsDynamicSprite(assets.getAtlas(PE), "analog.instance2");
    ASSERT_NE(perfFace, nullptr);
    perf->setPart("instance2", perfFace);
    perf->addChild(perfFace);
    perfAtlas.getComponentAsImageWithParent(assets.getAtlas(PE), "analog.szlap_kts", *perfFace);
    const InstrumentTextureInfo* arc = perfAtlas.getTextureInfo("analog.masked_mc");
    ASSERT_NE(arc, nullptr);
    auto target = std::make_shared<ImageMaskHandler>(
        InstrumentAtlas::regionTexture(assets.getAtlas(PE), *arc), *arc,
        ImageMaskOptions{210, 150, {}});
    // 15 degrees to a unit, so the 300 degree arc holds 20 units; 7.2 gives a sector of 108
    // degrees, from 210 to 318.
    target->forgat(7.2 * 15, {false, 1});
    perfFace->setPart("masked_mc", target);
    perfFace->addChild(target);
    // The needle's sprite is built without a picture of its own; its pixels come from the child
    // added next, and rotating the sprite turns that child with it.
    const auto needle = perfAtlas.getComponentAsSpriteWithParent(nullptr, "analog.mutato1",
                                                                 *perfFace, false, false);
    ASSERT_NE(needle, nullptr);
    needle->addChild(
        perfAtlas.getComponentAsImage(assets.getAtlas(PE), "analog.mutato1.instance8"));
    // 6.4 units give 96 degrees, plus 30 makes 126. The offset 30 is the arc's start at 210 less
    // half a turn.
    needle->setRotation(static_cast<float>((30 + 6.4 * 15) * std::numbers::pi / 180));
    perfAtlas.getComponentAsImageWithParent(assets.getAtlas(B), "analog.instance13", *perf);
    perfAtlas.getComponentAsImageWithParent(assets.getAtlas(PE), "analog.instance15", *perf);
    perfAtlas.getComponentAsTextFieldWithParent("analog.speed_type", *perf);
    perfAtlas.getTextFieldComponentWithParent(assets.getAtlas(PE), "analog.digi1", *perf, nullptr);

    const InstrumentAtlas& tactical = *assets.getInstrument("durodovuv");
    const TexturePtr ta = assets.getAtlas(TA);
    auto tacticomp = std::make_shared<DynamicSprite>();
    const InstrumentTextureInfo* disc = tactical.getTextureInfo("instance2");
    ASSERT_NE(disc, nullptr);
    for (const bool right : {true, false}) {
        // Each half of the disc holds its sector, clipped to its half.
        const auto half = tactical.getComponentAsDynamicSprite(ta, "instance2");
        // Both copies hold the complete disc, and the clip keeps one half of each, so a sector
        // that turns past the middle is cut at the dividing line.
        half->setClipRect(Rect{right ? disc->region.width / 2 : 0, 0, disc->region.width / 2,
                               disc->region.height});
        const auto sector =
            tactical.getComponentAsImageWithParent(ta, right ? "zold" : "piros", *half, true);
        if (!right) {
            // The left sector takes its x from the right one's layout entry, and its own vertical
            // pivot serves as the horizontal one too.
            sector->setX(tactical.getTextureInfo("zold")->origin.x);
            sector->setPivotX(sector->pivotY());
        }
        sector->setRotation(
            static_cast<float>((right ? 28 - 180 : 320 - 180) * std::numbers::pi / 180));
        // The left sector is built and turned as well, but stays hidden, so the picture shows the
        // right one.
        sector->setVisible(right);
        tacticomp->addChild(half);
    }
    // Added after the two halves, so these parts lie over the disc. LLN and cog start as empty
    // containers and are filled below.
    const auto rest = buildFace(assets, tactical,
                                {{"compass", TA, Part::Image},
                                 {"LLN", nullptr, Part::Container},
                                 {"twind", TA, Part::Image},
                                 {"cog", nullptr, Part::Container},
                                 {"instance9", TA, Part::Image},
                                 {"rudder_bar", TA, Part::Image},
                                 {"instance11", TA, Part::Image},
                                 {"instance12", TA, Part::Image},
                                 {"current", TA, Part::Scaled},
                                 {"minus_btn", TA, Part::Image},
                                 {"plus_btn", TA, Part::Image},
                                 {"btn_rec", TA, Part::Image},
                                 {"angle", nullptr, Part::Label, HAlign::Center},
                                 {"port", nullptr, Part::Label},
                                 {"starboard", nullptr, Part::Label},
                                 {"rudder", nullptr, Part::Label},
                                 {"instance18", TA, Part::Image},
                                 {"help_btn", TA, Part::Image}});
    tacticomp->addChild(rest);
    auto lln = rest->partAs<Sprite>("LLN");
    auto cog = rest->partAs<Sprite>("cog");
    // Stops the test here if either container is absent, since both are dereferenced next.
    ASSERT_TRUE(lln && cog);
    for (const char* p : {"LLN.LLN1", "LLN.LLN2"})
        lln->addChild(tactical.getComponentAsImage(ta, p));
    for (const char* p : {"cog.instance14", "cog.cog2"})
        cog->addChild(tactical.getComponentAsImage(ta, p));
    // Child 0 is LLN1 and child 1 is LLN2, which holds because the container was empty before the
    // loop. They turn 42 degrees either way, and the container's own 40 then brings them to -2 and
    // 82.
    lln->getChildAt(0)->setRotation(static_cast<float>(-42 * std::numbers::pi / 180));
    lln->getChildAt(1)->setRotation(static_cast<float>(42 * std::numbers::pi / 180));
    lln->setRotation(static_cast<float>(40 * std::numbers::pi / 180));
    const auto wpt = tactical.getTextFieldComponent(ta, "WPT", VAlign::Center, HAlign::Center);
    ASSERT_NE(wpt, nullptr);
    // The text belongs to a named field inside the component, while the rotation below is set on
    // the whole component.
    wpt->partAs<TextField>("waypointname")->setText("MARK 3");
    wpt->setRotation(static_cast<float>(-25 * std::numbers::pi / 180));
    tacticomp->addChild(wpt);

    struct Tile {
        const char* title;
        DynamicSpritePtr face;
        // Width and height are the face's own drawing size; x and y are its place on the combined
        // sheet.
        int w, h, x, y;
    };
    const Tile tiles[] = {{"app_wind", appWind, 256, 256, 0, 0},
                          {"compass", compass, 256, 256, 264, 0},
                          {"perf1", perf, 256, 256, 528, 0},
                          {"digital_a", digitalA, 256, 128, 132, 300},
                          {"tacticomp", tacticomp, 512, 512, 792, 0}};
    // 1304 is the last tile's x of 792 plus its width of 512, and that tile also sets the height.
    QImage sheet(1304, 512, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x1C, 0x20, 0x25));
    QPainter p(&sheet);
    for (const Tile& t : tiles) {
        const QImage img = drawFace(t.face, t.w, t.h);
        // The divisor 16 turns pixels into samples and 4 asks for a quarter of them: a 256 x 256
        // face needs more than 1024 samples off the ground colour, the 512 x 512 one more than
        // 4096.
        EXPECT_GT(inked(img), img.width() * img.height() / 16 / 4) << t.title;
        p.drawImage(t.x, t.y, img);
    }
    // Painting on the sheet is finished before keep saves it.
    p.end();
    keep(sheet, "shipped-instruments-at-rest.png");
}

}  // namespace
