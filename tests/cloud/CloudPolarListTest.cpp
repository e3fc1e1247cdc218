/*
 * Checks the polar list all the way from the service's answer to the files and database rows on
 * disk. An answer to get_polars is merged into the list, new polars are downloaded one at a time
 * into the polars folder, and their paths are kept in polar.db. startWith() sets the service's
 * polars, starts a signed-in client and returns when the downloads have ended; a second make() on
 * the same folders plays a restart. Results are also read from outside the client: from the peer's
 * requests, the folder, and the database through sqlite3.
 */
#include "CloudClientFixture.h"

#include <QFileInfo>

#include <sqlite3.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Rows of polar.db as "remote_id|path", newest first, read with sqlite3 itself.
QStringList rows(const QString& dbPath, QStringList* tables = nullptr) {
    sqlite3* db = nullptr;
    QStringList out;
    // Read-only mode does not create a missing file, so the check cannot bring about the database
    // it looks for; a failed open gives no rows.
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        // Captures nothing, so that it converts to the function pointer sqlite3_exec() takes; the
        // target list comes in through the void pointer. Returning 0 lets the query go on.
        auto collect = [](void* o, int n, char** values, char**) {
            QStringList parts;
            // SQLite passes NULL as a null pointer. It becomes an empty text here, so NULL and
            // empty columns look the same in the result.
            for (int i = 0; i < n; ++i) parts << QString::fromUtf8(values[i] ? values[i] : "");
            static_cast<QStringList*>(o)->append(parts.join(u'|'));
            return 0;
        };
        // Rows with the same created_at are ordered by id, the higher one first, which keeps the
        // result stable.
        sqlite3_exec(db, "SELECT remote_id, path FROM polars ORDER BY created_at DESC, id DESC",
                     collect, &out, nullptr);
        if (tables)
            sqlite3_exec(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                         collect, tables, nullptr);
    }
    // Also runs after a failed open, since SQLite usually hands out a handle then too; closing a
    // null one does nothing.
    sqlite3_close(db);
    return out;
}

const QString CSV = QStringLiteral("TWA,6,8\n52,5.1,6.0\n");

}  // namespace

TEST_F(CloudClientTest, AFirstStartCreatesTheDatabaseAndAsksForTheList) {
    start();
    QStringList tables;
    EXPECT_TRUE(rows(folders.storage() + "/polar.db", &tables).isEmpty());
    EXPECT_TRUE(tables.contains("polars"));
    EXPECT_TRUE(tables.contains("schema_versions"));
    EXPECT_TRUE(polars().dbReady());
    // Signed out: the list request goes without sign-in headers and is refused.
    ASSERT_TRUE(settle());
    EXPECT_FALSE(peer->requestsTo("get_polars")[0].hasHeader("device-token"));
    EXPECT_TRUE(events->has(CloudEvent::GET_POLARS_ERROR));
    EXPECT_EQ(polars().status(), PolarFileHandler::STATUS_NOT_SYNCED);
    // Every set of the status is announced, and while the push channel is
    // closed each stores 1.
    EXPECT_GE(events->count("status:1"), 3);
    // Equal counts mean that no other status was announced. The exact number is left open, with
    // only a lower bound above.
    EXPECT_EQ(events->withPrefix("status:").size(), static_cast<size_t>(events->count("status:1")));
}

TEST_F(CloudClientTest, AListAnswerMirrorsEveryPolarAndDownloadsItsFile) {
    startWith({polarEntry("p1", "Light air", CSV, "light.csv"),
               polarEntry("p2", "Heavy", "heavy polar", "heavy.d")});
    EXPECT_EQ(ids(), (QStringList{"p1", "p2"}));
    EXPECT_EQ(events->count("added"), 2);
    EXPECT_TRUE(events->has("ready"));
    EXPECT_EQ(polarFiles(), (QStringList{"p1.csv", "p2.d"}));
    EXPECT_EQ(readFile(polarsFolder() + "/p1.csv"), CSV.toUtf8());
    const auto& list = polars().container();
    EXPECT_TRUE(list[0]->hasFile());
    EXPECT_EQ(list[1]->getFile(), polarsFolder() + "/p2.d");
    // One report goes back to the service for each file that was stored.
    EXPECT_EQ(peer->count("polar_downloaded"), 2);
    for (const auto& r : peer->requestsTo("download_polar"))
        EXPECT_EQ(r.header("device-token"), "tok-this");
    // Newest first, so the reverse of the order in the list.
    EXPECT_EQ(rows(folders.storage() + "/polar.db"),
              (QStringList{"p2|" + polarsFolder() + "/p2.d", "p1|" + polarsFolder() + "/p1.csv"}));
}

TEST_F(CloudClientTest, AnAnswer204EmptiesTheListAndA401KeepsIt) {
    startWith({polarEntry("p1", "Light air", CSV, "light.csv")});
    ASSERT_EQ(ids(), QStringList{"p1"});

    ASSERT_TRUE(peer->respond("get_polars", 401, R"({"errors":["no"]})"));
    // Drops the events of the start, so that the error awaited below can only come from this
    // request.
    events->lines.clear();
    cloud().getPolars();
    ASSERT_TRUE(spinUntil([&] { return events->has(CloudEvent::GET_POLARS_ERROR); }));
    EXPECT_EQ(ids(), QStringList{"p1"});
    EXPECT_EQ(polars().status(), PolarFileHandler::STATUS_NOT_SYNCED);

    // An account without polars is a valid answer, unlike the 401 above: entry, file and row all
    // go.
    ASSERT_TRUE(peer->setFixture(oneAccountFixture({})));
    cloud().getPolars();
    ASSERT_TRUE(spinUntil([&] { return events->has("ready"); }));
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_TRUE(polarFiles().isEmpty());
    EXPECT_TRUE(rows(folders.storage() + "/polar.db").isEmpty());
}

TEST_F(CloudClientTest, AMergeAddsNewPolarsAtTheEndAndRemovesMissingOnes) {
    startWith({polarEntry("p1", "One", CSV, "one.csv"), polarEntry("p2", "Two", CSV, "two.d")});
    ASSERT_EQ(polarFiles(), (QStringList{"p1.csv", "p2.d"}));

    // The next run reads the rows newest first, then the service lists p1 and p3.
    ASSERT_TRUE(peer->setFixture(oneAccountFixture(
        {polarEntry("p1", "One", CSV, "one.csv"), polarEntry("p3", "Three", CSV, "three.csv")})));
    // Makes a new client on the same folders and stored sign-in. It drops p2, keeps p1 and puts p3
    // at the end.
    make();
    client->start();
    ASSERT_TRUE(spinUntil([&] { return events->has("ready"); }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(ids(), (QStringList{"p1", "p3"}));
    // make() also made a new event log, so this counts the second run alone: p3 was added, while
    // p1 came from the database without the event.
    EXPECT_EQ(events->count("added"), 1);
    EXPECT_EQ(polarFiles(), (QStringList{"p1.csv", "p3.csv"}));
    EXPECT_EQ(
        rows(folders.storage() + "/polar.db"),
        (QStringList{"p3|" + polarsFolder() + "/p3.csv", "p1|" + polarsFolder() + "/p1.csv"}));
    // Kept polars keep their files: only the new one was fetched this run.
    EXPECT_EQ(downloadedIds(), (QStringList{"p1", "p2", "p3"}));
}

TEST_F(CloudClientTest, DownloadsGoOneAtATimeTheLatestQueuedNext) {
    startWith({polarEntry("p1", "1", CSV, "1.csv"), polarEntry("p2", "2", CSV, "2.csv"),
               polarEntry("p3", "3", CSV, "3.csv")});
    // p1 starts at once because nothing is running. p2 and p3 then wait, and the one queued last
    // is taken first.
    EXPECT_EQ(downloadedIds(), (QStringList{"p1", "p3", "p2"}));
}

TEST_F(CloudClientTest, ContentDispositionNamesTheExtension) {
    startWith({polarEntry("d1", "dot d", CSV, "race.d"), polarEntry("n1", "no header", CSV),
               polarEntry("t1", "two dots", CSV, "a.b.csv"),
               polarEntry("u1", "upper case", CSV, "RACE.D"),
               polarEntry("x1", "bad extension", CSV, "tool.exe")});
    // n1 has no file name and falls back on csv, a.b.csv counts from its last dot, and RACE.D is
    // stored in lower case. exe is not accepted, so x1 stays in the list without a file.
    EXPECT_EQ(polarFiles(), (QStringList{"d1.d", "n1.csv", "t1.csv", "u1.d"}));
    const auto& list = polars().container();
    EXPECT_FALSE(list[4]->hasFile());
}

TEST(PolarFileTest, ExtensionFromContentDisposition) {
    struct Row {
        // Empty stands for an answer without the header, which has to give the same result as a
        // header without a usable name.
        std::optional<QByteArray> header;
        std::optional<QString> extension;
    };
    const std::vector<Row> table = {
        {QByteArray("attachment; filename=\"polar.d\""), QString("d")},
        {QByteArray("attachment; filename=\"a.b.csv\""), QString("csv")},
        {QByteArray("attachment; filename=\"nodot\""), std::nullopt},
        {QByteArray("attachment"), std::nullopt},
        {std::nullopt, std::nullopt},
        {QByteArray("attachment; filename=x"), std::nullopt},
        {QByteArray("attachment; filename=\"\""), std::nullopt},
        {QByteArray("attachment; filename=\"p.d\"; size=3"), QString("d\"; siz")},
    };
    for (const Row& r : table)
        EXPECT_EQ(PolarFile::extensionFromDisposition(r.header), r.extension)
            << r.header.value_or("(none)").toStdString();
}

TEST_F(CloudClientTest, AnAnswer404LeavesThePolarWithoutFileAndTheNextStarts) {
    // Applies to one request: p1 gets the 404 and p2 the normal answer. It is set before
    // startWith(), which already runs the downloads.
    ASSERT_TRUE(peer->respond("download_polar", 404, "{}"));
    startWith({polarEntry("p1", "1", CSV, "1.csv"), polarEntry("p2", "2", CSV, "2.csv")});
    EXPECT_EQ(downloadedIds(), (QStringList{"p1", "p2"}));
    EXPECT_EQ(polarFiles(), QStringList{"p2.csv"});
    EXPECT_FALSE(polars().container()[0]->hasFile());
    // With the newest row first, index 1 is p1; its row exists but has no path.
    EXPECT_EQ(rows(folders.storage() + "/polar.db")[1], "p1|");
}

TEST_F(CloudClientTest, HostileIdsAndExtensionsWriteAndDeleteNothingOutsideThePolarsFolder) {
    // Lies next to the polars folder, where a "../" in an id or an extension could reach it.
    const QString victim = folders.storage() + "/victim.csv";
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    QJsonArray hostile;
    // Separators, an empty id, 25 characters, a zero character and "..": each is refused as an id,
    // so none of these entries appears in ids() below.
    for (const QString& id : {QString("../evil"), QString("a/b"), QString("x\\y"), QString(""),
                              QString(25, u'a'), QString("p") + QChar(u'\0'), QString("..")})
        hostile.append(polarEntry(id, "hostile", "bad", "evil.csv"));
    // The file name supplies no more than the extension. The text after its last dot is csv, and
    // the id gives the rest: good.csv.
    hostile.append(polarEntry("good", "fine", CSV, "x/../../../evil.csv"));
    // Here the last dot belongs to "../victim", which leaves "/victim" as the extension. That is
    // refused, so the polar is listed but gets no file.
    hostile.append(polarEntry("ext", "bad extension", CSV, "p.d/../../../victim"));
    // A number is accepted as an id and becomes the text "17".
    hostile.append(QJsonObject{{"id", 17}, {"name", "number id"}, {"content", CSV}});
    startWith(hostile);
    EXPECT_EQ(ids(), (QStringList{"good", "ext", "17"}));
    EXPECT_EQ(polarFiles(), (QStringList{"17.csv", "good.csv"}));
    EXPECT_EQ(QDir(folders.storage()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"polar.db", "polars", "store.ulvar", "victim.csv"}));

    // A row changed behind the app's back: its id is refused, and a stored path
    // never decides what is deleted.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QString(folders.storage() + "/polar.db").toUtf8(), &db), SQLITE_OK);
        // One arg() call fills both places of %1, so the changed row and the added one both point
        // at the victim file.
        const QString sql = QStringLiteral(
                                "UPDATE polars SET path = '%1' WHERE remote_id = 'good';"
                                "INSERT INTO polars (remote_id, name, path) VALUES "
                                "('../victim', 'x', '%1')")
                                .arg(victim);
        ASSERT_EQ(sqlite3_exec(db, sql.toUtf8(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // With an empty list the restarted client removes its polars, which is the moment a deletion
    // by stored path would hit the victim file.
    ASSERT_TRUE(peer->setFixture(oneAccountFixture({})));
    make();
    client->start();
    ASSERT_TRUE(spinUntil([&] { return events->has("ready"); }));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(ids().isEmpty());
    // good.csv is deleted too, although its row no longer named it.
    EXPECT_TRUE(polarFiles().isEmpty());
    EXPECT_EQ(readFile(victim), QByteArray("keep me"));
}

TEST_F(CloudClientTest, OversizeAnswersAreRefused) {
    // The two sizes sit on either side of the limit: one byte more is refused, the limit itself is
    // stored.
    const QString big(static_cast<qsizetype>(CloudHandler::MAX_POLAR_BYTES) + 1, u'x');
    const QString exact(static_cast<qsizetype>(CloudHandler::MAX_POLAR_BYTES), u'y');
    startWith({polarEntry("big", "1", big, "big.csv"), polarEntry("fit", "2", exact, "fit.csv")});
    EXPECT_EQ(polarFiles(), QStringList{"fit.csv"});
    EXPECT_EQ(QFileInfo(polarsFolder() + "/fit.csv").size(), CloudHandler::MAX_POLAR_BYTES);
    // Only the stored file is reported; the refused one is not.
    EXPECT_EQ(peer->count("polar_downloaded"), 1);

    // A list answer over 4 MiB is no list.
    QByteArray huge = R"({"polars":[{"id":"a","name":")";
    huge += QByteArray(CloudHttp::MAX_JSON_BYTES, 'n') + R"("}]})";
    ASSERT_TRUE(peer->respond("get_polars", 200, huge));
    events->lines.clear();
    cloud().getPolars();
    ASSERT_TRUE(spinUntil([&] { return events->has(CloudEvent::GET_POLARS_ERROR); }));
    // A refused list answer leaves the list as it was, with big still in it although it has no
    // file.
    EXPECT_EQ(ids(), (QStringList{"big", "fit"}));
}

TEST(CloudJsonTest, NestingBeyondTheLimitIsRefused) {
    auto nested = [](int depth) {
        // The innermost value is a string that contains brackets. They must not count as nesting,
        // or the text with exactly MAX_JSON_DEPTH arrays would be refused.
        return QByteArray(depth, '[') + QByteArray("\"[{\"") + QByteArray(depth, ']');
    };
    EXPECT_TRUE(readCloudJson(nested(MAX_JSON_DEPTH)).has_value());
    EXPECT_FALSE(readCloudJson(nested(MAX_JSON_DEPTH + 1)).has_value());
    EXPECT_FALSE(readCloudJson("{\"a\":").has_value());
}

TEST_F(CloudClientTest, ARestartKeepsTheDownloadedFile) {
    startWith({polarEntry("p2", "Heavy", "heavy polar", "heavy.d")});
    make();
    client->start();
    ASSERT_TRUE(spinUntil([&] { return events->has("ready"); }));
    ASSERT_TRUE(settle());
    ASSERT_EQ(ids(), QStringList{"p2"});
    const auto& polar = *polars().container()[0];
    EXPECT_TRUE(polar.hasFile());
    EXPECT_EQ(polar.getFile(), polarsFolder() + "/p2.d");
    EXPECT_EQ(readFile(polar.getFile()), QByteArray("heavy polar"));
    // The peer's request list covers both runs, so a single p2 means that the second run used the
    // file on disk.
    EXPECT_EQ(downloadedIds(), QStringList{"p2"});
}

// A new sign-in drops what waited for the previous account, and a download
// answered after its polar left the list writes nothing.
TEST_F(CloudClientTest, ANewSignInDropsTheWaitingAndTheRunningDownloads) {
    // Keeps back the answer to the first download, so that p1 is running while p2 and p3 wait in
    // the queue.
    ASSERT_TRUE(peer->hold("download_polar", 200, "held",
                           {{"Content-Disposition", "attachment; filename=\"p.csv\""}}));
    ASSERT_TRUE(peer->setFixture(
        oneAccountFixture({polarEntry("p1", "1", CSV, "1.csv"), polarEntry("p2", "2", CSV, "2.csv"),
                           polarEntry("p3", "3", CSV, "3.csv")})));
    storeSignIn();
    start();
    ASSERT_TRUE(peer->waitForCount("download_polar", 1));
    ASSERT_EQ(cloud().polarDownloadQueue().size(), 2u);

    // Changed before signIn(), so that a list requested for the new sign-in is empty.
    ASSERT_TRUE(peer->setFixture(oneAccountFixture({})));
    signIn();
    EXPECT_TRUE(cloud().polarDownloadQueue().empty());
    EXPECT_TRUE(ids().isEmpty());
    // The answer for p1 arrives only now, when p1 is no longer in the list: no file is written and
    // no polar_downloaded is sent.
    ASSERT_TRUE(peer->release());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(polarFiles().isEmpty());
    EXPECT_EQ(downloadedIds(), QStringList{"p1"});
    EXPECT_EQ(peer->count("polar_downloaded"), 0);
}
