// How a page builds its instruments from its layout file (the saved state
// over the layout's), what activation and deactivation do with the feed, and
// the page's button row.

#include "LayoutText.h"
#include "UiTestSupport.h"
#include "base/SystemLogger.h"
#include "ui/StageBottom.h"
#include "ui/StageContainer.h"
#include "ui/TopBar.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Pages built on a 320 x 480 screen from layout files written into the app folder.
class StagePageTest : public ::testing::Test, protected RootRig {
  protected:
    StagePageTest() : RootRig(ScreenModel::compute("iPhone3,1", 640, 960, 326), splashFiles()) {
        // The lines end up in logged, so a test can count what a page reported while it was built.
        SystemLogger::setSink([this](const QString& line) { logged << line; });
        assets->loadInstruments();  // the type registry the layouts make instruments from
    }
    // The sink writes into logged, which is destroyed before the RootRig base takes the root down,
    // so it has to be taken off first.
    ~StagePageTest() override { SystemLogger::setSink({}); }
    // Call this before root->initUI(): a page reads its layout in its constructor, so a file
    // written later has no effect on it. The folder is that of the 2_3 entry, which a 640 x 960
    // screen falls under.
    void writeLayout(const QString& name, const QString& width, const QString& instruments) {
        app.write("stages/2_3/" + name, layout(width, instruments));
    }
    UlvarStage& page(const QString& id) {
        for (const auto& p : root->stageContainer()->container())
            if (p->id() == id) return *p;
        throw std::runtime_error("no page");
    }
    // Searches all pages' instruments in the order they were made and returns the first with this
    // uid, or null when there is none.
    std::shared_ptr<FakeInstrument> madeAs(const QString& uid) {
        for (const auto& i : made)
            if (i->id() == uid) return i;
        return nullptr;
    }
    QStringList logged;
};

TEST_F(StagePageTest, APageTakesItsInstrumentsFromItsFileWithTheSavedStateBeforeTheLayouts) {
    writeLayout(
        "stage1.xml", "160",
        instrument("stage1_1", "10", "20", "30", "41", "components.instruments.Compass", "analog") +
            instrument("stage1_2", "0", "0", "80", "40", "components.instruments.digital.DigitalA",
                       "9") +
            instrument("stage1_3", "0", "0", "80", "40", "components.instruments.digital.DigitalA",
                       "") +
            instrument("stage1_4", "0", "0", "80", "40", "components.instruments.Nothing") +
            instrument("stage1_5", "0", "0", "80", "40", "components.instruments.PolarControl"));
    // The second file matters although it has no instruments. With stage1.xml alone in the folder
    // every page would read it, and the log counts below would find each rejected type once per
    // page.
    writeLayout("stage2.xml", "320", "");
    fakes.states.states["stage1_1"] = "digital";
    root->initUI();
    UlvarStage& p = page("stage1");
    // Five instruments are in the file. Nothing is no known type and PolarControl has no factory
    // in RootRig::fakeInstruments, so each of these costs one log line and the other three stay.
    ASSERT_EQ(p.instruments().size(), 3u);
    const auto compass = madeAs("stage1_1");
    ASSERT_TRUE(compass);
    EXPECT_EQ(compass->calls, (QStringList{"id stage1_1", "state digital"}))
        << "the saved state wins over the layout's, and comes after the id";
    EXPECT_EQ(madeAs("stage1_2")->calls, (QStringList{"id stage1_2", "state 9"}));
    EXPECT_EQ(madeAs("stage1_3")->calls, (QStringList{"id stage1_3"})) << "empty: the default";
    // Placed and sized at twice the design (160 wide on a 320-point screen).
    EXPECT_EQ(compass->x(), 20);
    EXPECT_EQ(compass->y(), 40);
    EXPECT_FLOAT_EQ(compass->width(), 60);
    EXPECT_FLOAT_EQ(compass->height(), 82);
    EXPECT_EQ(p.getChildIndex(compass.get()) + 1, p.getChildIndex(madeAs("stage1_2").get()))
        << "later instruments lie above";
    EXPECT_EQ(logged.filter("components.instruments.Nothing").size(), 1);
    EXPECT_EQ(logged.filter("PolarControl cannot be made").size(), 1);
    EXPECT_TRUE(page("stage2").instruments().empty());
}

TEST_F(StagePageTest, ABrokenFileLeavesItsPageEmptyWithOneLogLine) {
    // Two ways to fail: a width of 0 gives no scale factor, and the unclosed tag in stage3.xml is
    // not well-formed XML. The good stage2.xml between them shows that a failure stays with its
    // own page.
    writeLayout("stage1.xml", "0", instrument("stage1_1", "0"));
    writeLayout("stage2.xml", "320", instrument("stage2_1", "0"));
    writeLayout("stage3.xml", "320", "<instrument>");
    root->initUI();
    EXPECT_TRUE(page("stage1").instruments().empty());
    EXPECT_TRUE(page("stage3").instruments().empty());
    EXPECT_EQ(page("stage2").instruments().size(), 1u);
    EXPECT_EQ(logged.filter("stage1.xml").size(), 1);
    EXPECT_EQ(logged.filter("stage3.xml").size(), 1);
}

TEST_F(StagePageTest, AFolderWithOneFileGivesEveryPageThatLayout) {
    writeLayout("stage1.xml", "320", instrument("stage1_1", "0"));
    root->initUI();
    for (int n = 1; n <= 6; ++n) {
        const UlvarStage& p = page(QStringLiteral("stage%1").arg(n));
        ASSERT_EQ(p.instruments().size(), 1u) << n;
        // The uid comes from the file and not from the page, so all six pages hold a stage1_1.
        EXPECT_EQ(p.instruments()[0]->id(), "stage1_1");
    }
}

TEST_F(StagePageTest, ActivationFeedsThePageAndDeactivationDropsEveryKeyFirst) {
    writeLayout("stage1.xml", "320",
                instrument("stage1_1", "0") + instrument("stage1_2", "0", "10") +
                    instrument("stage1_3", "0", "20"));
    writeLayout("stage2.xml", "320", "");
    root->initUI();
    UlvarStage& p = page("stage1");
    EXPECT_FALSE(p.visible()) << "every page is deactivated as it is added";
    // That first deactivation has already sent each key once to each instrument. The counts and
    // the feed's journal are emptied next, so that the checks below see only the calls made here.
    for (const auto& i : made) EXPECT_EQ(i->invalidated.size(), size_t(RECORD_KEY_COUNT));
    for (const auto& i : made) i->invalidated.clear();
    feed.take();
    p.activate();
    EXPECT_TRUE(p.visible());
    EXPECT_EQ(root->topBar()->title(), "Page 1");
    EXPECT_EQ(root->stageBottom()->actualIndex(), 2);
    EXPECT_EQ(feed.take(), (QStringList{"add stage1_1", "add stage1_2", "add stage1_3", "replay"}));
    p.deactivate();
    EXPECT_FALSE(p.visible());
    EXPECT_EQ(feed.take(), (QStringList{"remove stage1_1", "remove stage1_2", "remove stage1_3"}));
    for (const auto& i : made) {
        // This has to be an ASSERT: std::equal below takes its length from invalidated alone and
        // would read past the end of ALL_RECORD_KEYS if that list were longer.
        ASSERT_EQ(i->invalidated.size(), size_t(RECORD_KEY_COUNT)) << "every key, shown or not";
        EXPECT_TRUE(
            std::equal(i->invalidated.begin(), i->invalidated.end(), ALL_RECORD_KEYS.begin()))
            << "in the aggregate's order";
    }
}

TEST_F(StagePageTest, ButtonsSpreadOverEqualSlotsOfTheScreenWidth) {
    root->initUI();
    UlvarStage& p = page("alarms_stage");
    // The row is made when the first button is added; until then the page has none.
    EXPECT_EQ(p.bottom(), nullptr);
    const auto ui = assets->uiAssets().getTextureAtlas(Assets::UI_ATLAS);
    std::vector<StageBtnPtr> made;
    // Button i of n at i * slot + slot / 2 - its width / 2, slot = 320 / n.
    const std::vector<std::vector<float>> centres{{160}, {80, 240}, {53.333f, 160, 266.667f}};
    for (size_t n = 1; n <= 3; ++n) {
        made.push_back(std::make_shared<StageBtn>(ui, QStringLiteral("B%1").arg(n)));
        p.addButton(made.back());
        // Each new button moves the earlier ones: the first is centred at 160 alone, at 80 once
        // there are two and at 53.333 with three. So all buttons are checked again after each add.
        for (size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(made[i]->x() + made[i]->width() / 2, centres[n - 1][i], 0.01) << n << i;
            EXPECT_EQ(made[i]->y(), 4);
        }
    }
    ASSERT_NE(p.bottom(), nullptr);
    EXPECT_EQ(p.bottom()->y(), 480 - 56);
    EXPECT_EQ(p.bottom()->getChildAt(0)->width(), 320) << "the grey row";
    EXPECT_EQ(p.bottom()->getChildAt(0)->height(), 40);
}

}  // namespace
