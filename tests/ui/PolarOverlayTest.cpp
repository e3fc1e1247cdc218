// The polar overlay: shown at once when a polar is picked, the file opened two
// frames later (only the last pick, once), drawn half black over the screen.

#include "UiTestSupport.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "display/DisplayTestUtil.h"
#include "logs/SaveLogSetting.h"
#include "polar/PolarContainer.h"
#include "polar/PolarEvent.h"
#include "shell/AppProperties.h"
#include "support/TestSupport.h"
#include "ui/FontFactory.h"
#include "ui/PolarLoadingScreen.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Connects a PolarLoadingScreen to a real PolarContainer and counts what the container announces,
// so that a test can tell in which frame a picked file was opened. Time passes only through
// ManualFrames: a pick shows the cover and asks for frame calls, and each frame() moves the wait
// on by one. Files lie in a temporary storage folder, and the container's result also goes to
// UlvarLocalStore, which is shared by the tests and is therefore reset before and after each one.
// The drawing test skips the frames and renders the cover's quad batch on a white stage.
class PolarOverlayTest : public ::testing::Test {
  protected:
    PolarOverlayTest() : properties(saveLog, QString()) {
        properties.setScreenWidth(320);
        properties.setScreenHeight(480);
        UlvarLocalStore::resetForTests();
        polar.addEventListener(PolarEvent::POLAR_FILE_LOADED, [this](Event&) { ++loaded; });
        // Three different ways for a file to be refused end in one list, so an empty list means
        // that none of them was announced.
        for (const QString& bad :
             {PolarContainer::BAD_FILE, PolarContainer::BAD_EXTENSION, PolarContainer::TOO_LARGE})
            polar.addEventListener(bad, [this](Event& e) { warnings << e.type(); });
        // Made last, when the properties already hold the screen size and the listeners are in
        // place.
        cover = std::make_unique<PolarLoadingScreen>(properties, fonts, textures, frames, polar);
    }
    ~PolarOverlayTest() override { UlvarLocalStore::resetForTests(); }

    // A copy of the demo polar in the storage folder, as a downloaded file.
    QString downloaded(const QString& name) {
        const QString path = folders.storage() + "/" + name;
        QFile::copy(app.realFile("configs/demo_polar.csv"), path);
        return path;
    }

    TempFolders folders;
    AppFolderCopy app;
    SaveLogSetting saveLog;
    AppProperties properties;
    DisplayRuntime rt{320, 480, 320, 480};
    FontFactory fonts{properties};
    RenderTextureContainer textures;
    ManualFrames frames;
    PolarContainer polar{SpeedToUse::instance(), [] { return false; }};
    // Declared after the polar, frames, textures and fonts it is built from, so it is destroyed
    // before them.
    std::unique_ptr<PolarLoadingScreen> cover;
    PolarLoadingScreen& overlay() { return *cover; }
    int loaded = 0;
    QStringList warnings;
};

TEST_F(PolarOverlayTest, APickShowsAtOnceAndOpensTheFileInTheSecondFrame) {
    EXPECT_FALSE(overlay().visible()) << "hidden at start";
    EXPECT_EQ(overlay().name(), PolarLoadingScreen::TEXTURE_NAME);
    overlay().setPolarFile("Race polar", downloaded("a1b2.csv"));
    EXPECT_TRUE(overlay().visible());
    frames.frame();
    EXPECT_EQ(loaded, 0) << "the first frame draws the cover";
    frames.frame();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(frames.count(), 0) << "no more frame calls";
    frames.frame();
    EXPECT_EQ(loaded, 1);
    // Kept for the next start under the polar's name and its file's extension.
    EXPECT_EQ(UlvarLocalStore::deserialize(UlvarLocalStore::getItem(PolarContainer::POLAR_FILE_KEY))
                  .value_or(QVariant())
                  .toString(),
              "Race polar.csv");
    EXPECT_TRUE(overlay().visible()) << "the chooser hides it on the outcome";
    // Hiding the overlay has to reach its quad batch as well, since that is the object placed on
    // the display.
    overlay().setVisible(false);
    EXPECT_FALSE(overlay().quadBatch()->visible());
}

TEST_F(PolarOverlayTest, OnlyTheLastPickBeforeTheOpenIsOpenedOnce) {
    // No file lies at this path, so opening it would not count as a load.
    overlay().setPolarFile("First", folders.storage() + "/missing.csv");
    frames.frame();
    overlay().setPolarFile("Second", downloaded("second.csv"));
    EXPECT_EQ(frames.count(), 1) << "one frame call however many picks";
    // The first of these frames is the second since the first pick, the other the second since the
    // last pick. One load after both rules out an open for each pick.
    frames.frame();
    frames.frame();
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(warnings.isEmpty()) << "the first pick is never opened";
    EXPECT_EQ(polar.polarTableName(), "Second.csv");
}

TEST_F(PolarOverlayTest, TheCoverIsHalfBlackWithItsTextInTheMiddle) {
    rt.stage().setColor(WHITE);
    overlay().setVisible(true);
    rt.stage().addChild(overlay().quadBatch());
    const QImage shot = renderStage(rt.stage(), 320, 480);
    // White under half black gives 255 x 0.5 = 127.5, hence 128 with a little tolerance. The
    // corner is clear of the text.
    EXPECT_RGB_NEAR(px(shot, 5, 5), 128, 128, 128, 3);
    int white = 0;
    for (int x = 0; x < 320; ++x)
        for (int y = 230; y < 250; ++y) white += qGray(shot.pixel(x, y)) > 230;
    EXPECT_GT(white, 50) << "\"Doing some maths...\" across the middle";
}

}  // namespace
