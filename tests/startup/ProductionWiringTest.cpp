// The app wired as app/main.cpp wires it for a run on a screen (offscreen
// here): every service that the data side, the alarms and the shell call is
// the real one, and once the shell is built no page, menu section or
// instrument type shows a stand-in.

#include "FreshProcess.h"
#include "ais/AisContainer.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitKinds.h"
#include "startup/AppRoot.h"
#include "support/RestPeer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>

namespace ulvar::test {
namespace {

// Stand-ins whose real parts are still being built; each one left is named
// in the test's output. Once the last lands this list is empty.
const QStringList STILL_COMING{};

class ProductionWiring : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString(); }

    TempFolders folders;
    ManualClock clock{1000};
    QStringList logged;
    FreshProcess fresh{[this](const QString& line) { logged << line; }};
    RestPeer peer{oneAccountFixture({})};
    std::unique_ptr<AppRoot> root;
};

TEST_F(ProductionWiring, EveryServiceAndPartIsTheRealOne) {
    // As main.cpp: a cloud service (here the loopback's) and the shell on a screen.
    AppRoot::Options options{false, &clock};
    options.cloud = CloudEndpoints::forServer(peer.baseUrl());
    ASSERT_TRUE(options.cloud);
    root = std::make_unique<AppRoot>(options, DeviceProfile::byName("tablet"));
    ShellSide& shell = root->shell();
    shell.start();
    for (int i = 0; i < 300 && !shell.root().shellBuilt(); ++i) shell.runtime().step(clock, 16);
    ASSERT_TRUE(shell.root().shellBuilt());

    const QStringList standIns = root->missingServices() + shell.standInParts();
    QStringList coming;
    for (const QString& name : standIns) {
        if (STILL_COMING.contains(name))
            coming << name;
        else
            ADD_FAILURE() << "a stand-in is still installed: " << name.toStdString();
    }
    if (!coming.isEmpty())
        std::cout << "still stand-ins until their parts land: " << coming.join(", ").toStdString()
                  << '\n';

    // Start-up names each missing service in an error line: none but those.
    for (const QString& line : logged.filter(QStringLiteral("[ERROR]"))) {
        const bool named = std::any_of(coming.begin(), coming.end(), [&](const QString& n) {
            return line.contains(QStringLiteral(": ") + n + QStringLiteral(" ("));
        });
        EXPECT_TRUE(named) << line.toStdString();
    }
}

}  // namespace
}  // namespace ulvar::test
