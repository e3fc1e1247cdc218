// The composition root with the cloud client against the stand-in service on
// the loopback: a stored sign-in is restored at start, the polar list is
// fetched and its files downloaded, and the NMEA log's upload reaches the
// service through the client.

#include "FreshProcess.h"
#include "ais/AisContainer.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "cloud/PolarFile.h"
#include "cloud/SignInStore.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "startup/AppRoot.h"
#include "support/RestPeer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace ulvar::test {
namespace {

class CloudRootTest : public ::testing::Test {
  protected:
    // The peer is built as a member before this runs. A fatal failure here makes GoogleTest skip
    // the test body, so no root starts against a service that did not come up.
    void SetUp() override { ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString(); }

    TempFolders folders;
    ManualClock clock{1000};
    FreshProcess fresh;
    RestPeer peer{oneAccountFixture(QJsonArray{QJsonObject{{"id", "p1"},
                                                           {"name", "Light air"},
                                                           {"filename", "light.csv"},
                                                           {"content", "TWA,6\n52,5.1\n"}}})};
    // Last, so destroyed first: the root holds a pointer to the clock, and the peer and folders
    // are still there while it shuts down.
    std::unique_ptr<AppRoot> root;
};

TEST_F(CloudRootTest, AStoredSignInFetchesThePolarsAndTheLogUploadReachesTheService) {
    // Has to come after the fixture's reset of the store and before the root is built, which picks
    // these values up at start.
    UlvarLocalStore::setItems(
        {{SignInStore::EMAIL_KEY, UlvarLocalStore::fromText("skipper@example.com")},
         {SignInStore::TOKEN_KEY, UlvarLocalStore::fromText("tok-this")},
         {SignInStore::USER_ID_KEY, UlvarLocalStore::fromText("42")},
         {"saveLogFileEnabled", UlvarLocalStore::fromBoolean(true)}});
    AppRoot::Options options{false, &clock};
    options.cloud = CloudEndpoints::forServer(peer.baseUrl());
    ASSERT_TRUE(options.cloud);
    root = std::make_unique<AppRoot>(options);
    CloudClient& cloud = root->cloud();
    EXPECT_TRUE(spinUntil([&] { return cloud.cloud().signedIn(); }));
    ASSERT_TRUE(spinUntil([&] {
        // The size is tested first, so element 0 is not touched while the list is empty.
        return cloud.polarList().container().size() == 1 &&
               cloud.polarList().container()[0]->hasFile();
    }));
    // Named by the polar's id, p1, not by its filename, light.csv.
    EXPECT_EQ(QDir(folders.storage() + "/polars").entryList(QDir::Files), QStringList{"p1.csv"});

    root->data().nmeaLog().writeLog("$IIDBT,1*00\r\n");
    root->data().nmeaLog().uploadToServer();
    ASSERT_TRUE(peer.waitForCount("save_log_file", 1));
    // The token stored above comes back here, so the upload ran under the restored sign-in.
    EXPECT_EQ(peer.requestsTo("save_log_file")[0].header("device-token"), "tok-this");
    EXPECT_TRUE(spinUntil([&] { return !cloud.cloud().uploadRunning(); }));
}

TEST_F(CloudRootTest, WithoutACloudServiceNothingIsSent) {
    root = std::make_unique<AppRoot>(AppRoot::Options{false, &clock});
    // The condition is never true, so the event loop runs for the whole limit and a stray request
    // has time to arrive.
    spinUntil([] { return false; }, 200);
    EXPECT_TRUE(peer.requests().empty());
    EXPECT_FALSE(QFileInfo::exists(folders.storage() + "/polar.db"));
}

}  // namespace
}  // namespace ulvar::test
