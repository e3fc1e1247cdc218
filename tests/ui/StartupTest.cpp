// The entry on the screen: every posed device lands on an entry of the screen
// tables, the display is the logical stage over the device's pixels, and the
// trips to the background and back call the services in their order.

#include "UiTestSupport.h"
#include "display/DeviceProfile.h"
#include "logs/SaveLogSetting.h"
#include "shell/AppProperties.h"
#include "support/TestSupport.h"
#include "ui/UlvarStartup.h"

#include <gtest/gtest.h>

#include <set>

using namespace ulvar;
using namespace ulvar::test;

namespace {

TEST(Startup, EveryEntryOfBothScreenTablesHasADeviceToPoseAs) {
    std::set<QString> reached;
    for (const DeviceProfile& d : DeviceProfile::all()) {
        const ScreenModel m = ScreenModel::compute(d.osName, d.width, d.height, d.dpi);
        // Both tables use names such as 2_3, so the prefix keeps their entries apart; without it
        // the seven would fall together into four. Comparing whole sets fails on a missing entry
        // as well as on an unexpected one.
        reached.insert((m.isIOS ? "ios " : "other ") + m.screenScaleRatioName);
    }
    EXPECT_EQ(reached, (std::set<QString>{"ios 2_3", "ios 9_16", "ios 3_4", "other 2_3",
                                          "other 3_4", "other 9_16", "other 3_5"}));
}

class StartupTest : public ::testing::Test {
  protected:
    TempFolders folders;
    SaveLogSetting saveLog;
    // Declared after saveLog, which its constructor takes: members are built in the order they are
    // declared.
    AppProperties properties{saveLog, QString()};
    FakeShellServices fakes;
};

TEST_F(StartupTest, TheDefaultTabletIsTheThreeByFourEntryStretchedOverItsPixels) {
    UlvarStartup startup(DeviceProfile::desktopDefault(), properties, fakes.services);
    EXPECT_EQ(properties.screenScaleRatioName(), "3_4");
    EXPECT_EQ(properties.screenWidth(), 512);
    EXPECT_EQ(properties.screenHeight(), 682);
    EXPECT_EQ(properties.screenScaleRatio(), 3);
    EXPECT_EQ(properties.screenDiagonalInInch(), 9.7);
    EXPECT_EQ(properties.fullScreenWidth(), 1536);
    DisplayRuntime& rt = startup.runtime();
    EXPECT_EQ(rt.stage().stageWidth(), 512);
    EXPECT_EQ(rt.stage().stageHeight(), 682);
    EXPECT_EQ(rt.pixelWidth(), 1536);
    EXPECT_EQ(rt.pixelHeight(), 2048);
    // Across, 1536 / 512 is exactly 3. Down, 682 * 3 is 2046, two pixels short of 2048, so the
    // vertical factor is about 3.003 and differs from screenScaleRatio.
    EXPECT_FLOAT_EQ(rt.scaleY(), 2048.f / 682) << "no letterbox: each axis its own factor";
    EXPECT_TRUE(fakes.take().isEmpty()) << "nothing is called at the start";
}

TEST_F(StartupTest, TheBackgroundSavesBeforeRenderingStopsAndTheForegroundReconnects) {
    UlvarStartup startup(*DeviceProfile::byName("iphone6"), properties, fakes.services);
    DisplayRuntime& rt = startup.runtime();
    // The fakes run these hooks right after writing their own line, so the journal shows behind
    // each call whether the display was still rendering at that moment. Rendering stopped too
    // early would put "stopped" in the list.
    fakes.alarms.onExport = [&] { fakes.journal << (rt.rendering() ? "rendering" : "stopped"); };
    fakes.states.onSave = [&] { fakes.journal << (rt.rendering() ? "rendering" : "stopped"); };
    rt.deactivate();
    EXPECT_EQ(fakes.take(),
              (QStringList{"alarms.export", "rendering", "states.save", "rendering"}));
    EXPECT_FALSE(rt.rendering());
    rt.activate();
    // The take() above emptied the journal, so this list holds only the calls of the way back.
    EXPECT_EQ(fakes.take(), (QStringList{"cloud.getPolars", "push.connect"}));
    EXPECT_TRUE(rt.rendering());
}

}  // namespace
