// The app against the stand-in cloud service on the loopback: once the user
// signs in, the polar page's chooser lists the account's polars and opening
// one puts its table in use under its name.

#include "FreshProcess.h"
#include "ais/AisContainer.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "cloud/PolarFile.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitKinds.h"
#include "display/TextField.h"
#include "gauges/PolarControl.h"
#include "instruments/InstrumentProbe.h"
#include "startup/AppRoot.h"
#include "support/RestPeer.h"
#include "support/TestSupport.h"
#include "ui/PolarLoadingScreen.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace ulvar::test {
namespace {

// Plays a user's path from sign-in to a polar in use, with a local REST peer serving an account
// that holds two small tables. The shell is stepped by hand on a manual clock, while the replies
// from the peer are awaited with spinUntil. The test then works the chooser directly and checks
// the result in both the chooser and the data side. Sign-in has to come before the list, and the
// list before the choice.
class PolarChooserCloudTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) root->shell().runtime().step(clock, 16);
    }

    TempFolders folders;
    ManualClock clock{1000};
    FreshProcess fresh;
    RestPeer peer{oneAccountFixture(
        QJsonArray{QJsonObject{{"id", "p1"},
                               {"name", "Light air"},
                               {"filename", "light.csv"},
                               {"content", "TWA,6,10\n52,5.1,6.0\n90,5.8,6.9\n150,4.4,6.1\n"}},
                   QJsonObject{{"id", "p2"},
                               {"name", "Heavy air"},
                               {"filename", "heavy.csv"},
                               {"content", "TWA,16,20\n45,7.1,7.4\n90,8.6,9.1\n150,8.2,9.4\n"}}})};
    // Declared last and so destroyed first, while the peer, clock and folders it was given still
    // exist.
    std::unique_ptr<AppRoot> root;
};

TEST_F(PolarChooserCloudTest, TheSignedInUsersPolarsAreListedAndOneOpens) {
    AppRoot::Options options{false, &clock};
    options.cloud = CloudEndpoints::forServer(peer.baseUrl());
    ASSERT_TRUE(options.cloud);
    root = std::make_unique<AppRoot>(options, DeviceProfile::byName("tablet"));
    ShellSide& shell = root->shell();
    shell.start();
    for (int i = 0; i < 300 && !shell.root().shellBuilt(); ++i) frames(1);
    ASSERT_TRUE(shell.root().shellBuilt());
    auto* chooser = dynamic_cast<PolarControl*>(findInstrument(shell.root(), "stage5_2"));
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->hintShown());

    CloudClient& cloud = root->cloud();
    cloud.cloud().signIn("skipper@example.com", "hunter2");
    // The list can be filled before the files have arrived, so both are waited for. The size test
    // comes first and keeps the indexing in range.
    ASSERT_TRUE(spinUntil([&] {
        const auto& polars = cloud.polarList().container();
        return polars.size() == 2 && polars[0]->hasFile() && polars[1]->hasFile();
    }));
    EXPECT_FALSE(chooser->hintShown());
    ASSERT_TRUE(chooser->list());
    ASSERT_EQ(chooser->list()->length(), 2);
    QStringList names;
    for (int i = 0; i < 2; ++i) names << chooser->list()->getItem(i)->label()->text();
    // Sorted because the check is on which names are listed, not on the order of the rows.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Heavy air", "Light air"}));

    const Rect s = chooser->selectorLocal();
    // Taps the centre of the selector: with x 10 and width 100 that would be 60.
    chooser->tapAt({s.x + s.width / 2, s.y + s.height / 2});
    EXPECT_TRUE(chooser->listOpen());
    PolarListItem* heavy = chooser->list()->getItem(0);
    // With exactly two rows, if the first is not p2 the second must be.
    if (heavy->id() != "p2") heavy = chooser->list()->getItem(1);
    chooser->rowChosen(*heavy);
    EXPECT_FALSE(chooser->listOpen());
    // The overlay is drawn first; the file opens on the second frame after it.
    EXPECT_TRUE(shell.root().polarLoadingScreen()->visible());
    // One frame more than the two the opening needs.
    frames(3);
    EXPECT_FALSE(shell.root().polarLoadingScreen()->visible());
    // The name comes from the polar's title plus .csv, not from its stored filename, heavy.csv.
    EXPECT_EQ(root->data().polar().polarTableName(), "Heavy air.csv");
    EXPECT_EQ(chooser->label()->text(), "Heavy air");
    EXPECT_TRUE(heavy->active());
    // The table in use is the server's: its rows are the heavy ones.
    EXPECT_TRUE(root->data().polar().polarTableFromFile().findMaxForWind(20).has_value());
}

}  // namespace
}  // namespace ulvar::test
