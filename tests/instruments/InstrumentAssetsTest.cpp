// The instrument side of the asset loading: the atlases built from the shipped
// descriptions (the tactical compass under both of its names), the pictures of
// the instrument folder by name, and what a missing or broken file leaves out.

#include "InstrumentsTestSupport.h"
#include "base/AppPaths.h"
#include "base/SystemLogger.h"
#include "shell/InstrumentTypes.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Each name must come back from getAtlas with a texture scale of 2. The name durodovuv is also
// asked of getInstrument below: pictures and atlases are looked up separately, so one name can
// lead to both.
const QStringList SHIPPED_PICTURES = {
    "basic_common",    "compass_common", "depth",         "digital_common", "ground_wind",
    "perf_common",     "polar",          "speed_common",  "durodovuv",      "temperature",
    "waypoint_common", "wind_common",    "closeState_lg", "openState_lg"};

TEST(InstrumentAssets, EveryShippedAtlasIsBuiltAndTheTacticalCompassByBothNames) {
    LoadedAssets rig(2);
    ASSERT_TRUE(rig.load());
    Assets& assets = *rig.assets;
    EXPECT_TRUE(assets.instrumentsReady());
    // The names come from the type table itself, so a type added there is checked here too. A type
    // with an empty atlas name has nothing to look up and is skipped.
    for (const InstrumentType& type : INSTRUMENT_TYPES) {
        const QString name = QString::fromLatin1(type.atlas);
        if (name.isEmpty()) continue;
        ASSERT_NE(assets.getInstrument(name), nullptr) << type.atlas;
        EXPECT_TRUE(assets.assets().getXml(name).isEmpty()) << type.atlas << " dropped once built";
    }
    const InstrumentAtlasPtr tacticomp = assets.getInstrument("tacticomp");
    const InstrumentAtlasPtr durodovuv = assets.getInstrument("durodovuv");
    ASSERT_NE(durodovuv, nullptr);
    EXPECT_EQ(durodovuv, tacticomp) << "one atlas from one description";
    // Both names are asked for a picture, a nested text field and a top level one, so an atlas
    // that was built but came out empty would not pass.
    for (const InstrumentAtlasPtr& a : {tacticomp, durodovuv}) {
        EXPECT_NE(a->getTextureInfo("LLN.LLN1"), nullptr);
        EXPECT_NE(a->getTextFieldInfo("WPT.waypointname"), nullptr);
        EXPECT_NE(a->getTextFieldInfo("angle"), nullptr);
    }
    // Read at the screen scale ratio: the disc is 1024 picture pixels wide.
    EXPECT_FLOAT_EQ(durodovuv->getTextureInfo("instance2")->region.width, 512);
    EXPECT_EQ(assets.getInstrument("digital_a")->getAnimationInfo("digital"), nullptr);
    EXPECT_NE(assets.getInstrument("app_wind")->getAnimationInfo("analog.anim"), nullptr);
    EXPECT_EQ(assets.getInstrument("nothing"), nullptr);

    for (const QString& p : SHIPPED_PICTURES) {
        const TexturePtr t = assets.getAtlas(p);
        ASSERT_NE(t, nullptr) << p.toStdString();
        EXPECT_FLOAT_EQ(t->scale(), 2) << "instrument pictures at the screen scale ratio";
    }
    EXPECT_EQ(assets.getAtlas("tacticomp"), nullptr) << "a description is no picture";
    EXPECT_EQ(assets.instrumentTypes().names().size(), 20);

    // A second pass keeps every atlas it has.
    assets.loadInstruments();
    // This compares pointers, not contents: an atlas built again from the same description would
    // be equal in every record and still fail here.
    EXPECT_EQ(assets.getInstrument("durodovuv"), durodovuv);
}

// The sink is global and its lambda writes into this object's log. The destructor has to take it
// away again, or a line logged after the test would reach a destroyed list.
class InstrumentAssetsFolder : public ::testing::Test {
  protected:
    InstrumentAssetsFolder() {
        SystemLogger::setSink([this](const QString& l) { log << l; });
    }
    ~InstrumentAssetsFolder() override { SystemLogger::setSink({}); }

    QStringList log;
};

TEST_F(InstrumentAssetsFolder, OnlyPngAndAtfPicturesAreNamedAndABrokenAtlasIsLeftOut) {
    // The folder has to be filled before load() reads it. What the test leaves out counts as much
    // as what it writes: nothing is put there for app_wind, which gives the "no description" line
    // checked below.
    AppFolderCopy app;
    app.copy("assets/instruments/tacticomp.xml");
    app.copy("assets/instruments/durodovuv.png");
    app.copy("assets/instruments/durodovuv.png", "assets/instruments/photo.jpg");
    // This text breaks off inside a tag and cannot be parsed, while heading below is well formed
    // and merely empty. Only the first may cost the type its atlas.
    app.write("assets/instruments/compass.xml", "<InstrumentAtlas><SubTexture name=\"a\"");
    app.write("assets/instruments/heading.xml", "<InstrumentAtlas/>");
    LoadedAssets rig(1);
    ASSERT_TRUE(rig.load());
    Assets& assets = *rig.assets;

    EXPECT_NE(assets.getAtlas("durodovuv"), nullptr);
    EXPECT_NE(assets.assets().getTexture("photo"), nullptr) << "loaded with the folder";
    EXPECT_EQ(assets.getAtlas("photo"), nullptr) << "but not an instrument picture";

    EXPECT_NE(assets.getInstrument("tacticomp"), nullptr);
    EXPECT_EQ(assets.getInstrument("durodovuv"), assets.getInstrument("tacticomp"));
    EXPECT_EQ(assets.getInstrument("compass"), nullptr) << "unreadable";
    EXPECT_EQ(log.filter("instrument atlas compass: unreadable").size(), 1)
        << log.join("\n").toStdString();
    EXPECT_NE(assets.getInstrument("heading"), nullptr) << "empty, but an atlas";
    EXPECT_EQ(assets.getInstrument("app_wind"), nullptr);
    EXPECT_EQ(log.filter("instrument atlas app_wind: no description").size(), 1);
    EXPECT_EQ(assets.instrumentTypes().names().size(), 20) << "every type entered all the same";
    EXPECT_TRUE(assets.instrumentsReady());
}

TEST_F(InstrumentAssetsFolder, WithoutAReaderThereAreNoAtlasesAndTheLoaderSaysSo) {
    AppFolderCopy app;
    app.copy("assets/instruments/tacticomp.xml");
    ScopedManualClock clock;
    InstrumentFonts fonts;
    PolarContainer polar{SpeedToUse::instance(), [] { return false; }};
    Assets assets(fonts.properties, polar);
    assets.loadAssets({}, [] {});
    // Loading moves on only when the manual clock is advanced. The limit of 1000 steps ends the
    // wait even if the loader never reports that it is done.
    for (int i = 0; i < 1000 && assets.assets().isLoading(); ++i) clock.advance(1);
    assets.loadInstruments();
    EXPECT_EQ(assets.getInstrument("tacticomp"), nullptr);
    EXPECT_EQ(log.filter("nothing builds instrument atlases").size(), 1);
    // Ready means that the pass over the types has ended, not that it produced atlases, so code
    // waiting for it is not held up here.
    EXPECT_TRUE(assets.instrumentsReady());
}

}  // namespace
