/*
 * Runs the SQLite logger against real database files in temporary folders and reads the results
 * back through a second connection. The date and padding helpers are tried first, without a
 * database. The database tests share one logger instance, so their fixture closes its connection
 * after each test and gives each test fresh folders. Order matters when writing: startLogging must
 * succeed before timestamps and records go in, and a record's key names its table. The last tests
 * cover the names and existing files that the logger must refuse.
 */
#include "logs/DataLogger.h"

#include "base/SystemLogger.h"
#include "core/RecordRegistry.h"
#include "core/SentenceRecords.h"
#include "hub/SailData.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>

namespace ulvar {
namespace {

TEST(DataLoggerDates, SqlDateInLocalTime) {
    const QDateTime t(QDate(2014, 3, 5), QTime(9, 7, 3), Qt::LocalTime);
    // Each part below ten keeps its leading zero, so 9:07:03 reads 09:07:03 and the texts sort in
    // time order.
    EXPECT_EQ(QStringLiteral("2014-03-05 09:07:03"), DataLogger::toSqlDate(t));
    const QDateTime late(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::LocalTime);
    EXPECT_EQ(QStringLiteral("1999-12-31 23:59:59"), DataLogger::toSqlDate(late));
    // The same instant given in UTC reads in local time.
    EXPECT_EQ(DataLogger::toSqlDate(t), DataLogger::toSqlDate(t.toUTC()));
    // No date and an invalid QDateTime are treated alike: the result holds no value, rather than
    // an empty text.
    EXPECT_FALSE(DataLogger::toSqlDate(std::nullopt).has_value());
    EXPECT_FALSE(DataLogger::toSqlDate(QDateTime()).has_value());
}

// The pad goes in front whole, again and again, until the text has at least the wanted length, so
// a longer pad can overshoot: "7" with length 4 and pad "ab" goes from 1 to 3 to 5 characters.
// Text that is long enough stays uncut, a null value counts as empty text, and an empty pad must
// return the text as it is, since adding it could never reach the length.
TEST(DataLoggerDates, LeftPad) {
    struct Case {
        QVariant value;
        int length;
        QString pad;
        QString expected;
    } cases[] = {
        {5, 2, "0", "05"},           {12, 2, "0", "12"},      {"abc", 2, "0", "abc"},
        {QVariant(), 3, "x", "xxx"}, {"7", 4, "ab", "abab7"}, {"7", 4, "", "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DataLogger::lpad(c.value, c.length, c.pad)) << qPrintable(c.expected);
}

class DataLoggerDb : public ::testing::Test {
  protected:
    void SetUp() override {
        SystemLogger::setSink([](const QString&) {});
    }
    // Runs before folders_ is destroyed, so the database is closed by the time its folder goes.
    // The silent sink is then replaced by an empty one, so it does not stay set for later tests.
    void TearDown() override {
        DataLogger::instance().closeConnection();
        SystemLogger::setSink({});
    }
    // Matches startLogging with one argument, which writes below the storage folder. Tests that
    // pass the documents folder build their path themselves.
    QString fileOf(const QString& name) const {
        return folders_.storage() + "/sailing/" + name + ".ulvardb";
    }
    // Rows of one query as text, columns joined by "|".
    static QStringList query(const QString& path, const char* sql) {
        // The logger's own connection is usually still open while this one reads. SQLite shows a
        // second connection only committed rows, so a value found here is not waiting in an open
        // transaction.
        QStringList rows;
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        // A query that cannot be prepared gives an empty list, just like one without rows. The
        // statement then stays null, which sqlite3_finalize accepts.
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                QStringList cols;
                for (int i = 0; i < sqlite3_column_count(s); ++i) {
                    const auto* t = sqlite3_column_text(s, i);
                    // SQLite returns a null pointer for an SQL NULL, which becomes the word NULL
                    // here. Numbers arrive as SQLite's own text, so a REAL column gives 4917.0 and
                    // an INTEGER column gives 1.
                    cols << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : "NULL");
                }
                rows << cols.join('|');
            }
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        return rows;
    }

    test::TempFolders folders_;
    DataLogger& logger_ = DataLogger::instance();
};

TEST_F(DataLoggerDb, OpensAnEmptyDatabaseWithATablePerKey) {
    ASSERT_TRUE(logger_.startLogging("run-1_a"));
    EXPECT_EQ(fileOf("run-1_a"), logger_.databasePath());
    ASSERT_TRUE(QFile::exists(fileOf("run-1_a")));
    const QStringList tables =
        query(fileOf("run-1_a"),
              "SELECT name FROM sqlite_master WHERE type='table' AND name != 'sqlite_sequence'");
    // One table for each key plus the timestamps table. SQLite's internal sqlite_sequence is left
    // out of the query because it would upset the count.
    EXPECT_EQ(SailData::KEY_COUNT + 1, tables.size());
    EXPECT_TRUE(tables.contains("timestamps"));
    for (const QString& key : SailData::ownProperties())
        EXPECT_TRUE(tables.contains(key)) << qPrintable(key);

    // Columns follow the record's field list; types follow the field kinds.
    const QStringList rmc =
        query(fileOf("run-1_a"), "SELECT name, type FROM pragma_table_info('rmc')");
    // The two id columns come first, then the fields in the record's own order. No column has the
    // type "?", so a field of another kind in this record would fail the comparison.
    QStringList expected{"id|INTEGER", "timestamp_id|INTEGER"};
    for (const FieldDescriptor& f : RecordRegistry::create("rmc")->fields())
        expected << f.name +
                        (f.type == FieldType::Unit || f.type == FieldType::Double ? "|REAL" : "|?");
    EXPECT_EQ(expected, rmc);
    const QStringList zda =
        query(fileOf("run-1_a"), "SELECT name, type FROM pragma_table_info('zda')");
    // The rmc columns above are expected to be REAL throughout, so zda and bwc are looked at for
    // the date and text types.
    EXPECT_TRUE(zda.contains("utc|DATE"));
    const QStringList bwc =
        query(fileOf("run-1_a"), "SELECT name, type FROM pragma_table_info('bwc')");
    EXPECT_TRUE(bwc.contains("waypointId|VARCHAR"));
}

TEST_F(DataLoggerDb, RowsTakeEveryValueAsABoundParameter) {
    ASSERT_TRUE(logger_.startLogging("values", folders_.documents()));
    const QString path = folders_.documents() + "/sailing/values.ulvardb";
    const auto t1 = logger_.insertNewTimestamp(1000);
    // The first timestamp gets its row id from the database, here 1; this one brings its own, 40.
    // The rows below refer to both.
    const auto t2 = logger_.insertNewTimestampWithId(40, 2000);
    ASSERT_TRUE(t1 && t2);
    EXPECT_EQ(1, *t1);
    EXPECT_EQ(40, *t2);

    Bwc bwc;
    // The quote would end a text literal if the value were pasted into the statement. As a bound
    // parameter it has to come back character for character, with the timestamps table still
    // there.
    bwc.waypointId = QStringLiteral("X'); DROP TABLE timestamps; --");
    bwc.waypointLat = 46.25;
    bwc.waypointDistance->setValue(1.5);
    ASSERT_TRUE(logger_.insertMessageFromLogFileOneTable("bwc", bwc, double(*t1)));
    // The last argument sets the row id. The call before leaves it out and gets 1, so the ids read
    // back are 1 and 7.
    ASSERT_TRUE(logger_.insertMessageFromLogFileOneTable("bwc", bwc, double(*t2), 7));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(
        (QStringList{"1|1|X'); DROP TABLE timestamps; --|46.25|1.5",
                     "7|40|X'); DROP TABLE timestamps; --|46.25|1.5"}),
        query(path, "SELECT id, timestamp_id, waypointId, waypointLat, waypointDistance FROM bwc"));
    EXPECT_EQ((QStringList{"1|1000", "40|2000"}),
              query(path, "SELECT id, timestamp FROM timestamps"));

    // A date is stored as the Julian day number of its local text.
    Zda zda;
    zda.utc = QDateTime(QDate(2014, 3, 5), QTime(12, 0, 0), Qt::LocalTime);
    ASSERT_TRUE(logger_.insertMessageFromLogFileOneTable("zda", zda, 1));
    const QStringList day = query(path, "SELECT utc FROM zda");
    ASSERT_EQ(1, day.size());
    // Julian days begin at noon, so 12:00 on this date is a whole number; midnight would end in
    // .5. The tolerance of 1e-6 day is just under a tenth of a second.
    EXPECT_NEAR(2456722.0, day[0].toDouble(), 1e-6);

    // Not a number as timestamp id, or an unknown key: nothing.
    EXPECT_FALSE(logger_.insertMessageFromLogFileOneTable("bwc", bwc, NAN));
    EXPECT_FALSE(logger_.insertMessageFromLogFileOneTable("nosuchkey", bwc, 1));
    // A table name cannot be a bound parameter, so a key that is not known has to be refused
    // before it gets into a statement.
    EXPECT_FALSE(logger_.insertMessageFromLogFileOneTable("bwc; DROP TABLE bwc", bwc, 1));
    // A failing insert (a row id taken) is skipped.
    EXPECT_FALSE(logger_.insertMessageFromLogFileOneTable("bwc", bwc, 1, 7));
    // Still only rows 1 and 7: none of the refused inserts left anything behind.
    EXPECT_EQ(2, query(path, "SELECT id FROM bwc").size());
}

// A missing value (the unit kinds' marker, a NaN) is stored as NULL, so no
// query takes it as the smallest or largest value; readings stay as they are.
TEST_F(DataLoggerDb, MissingValuesAreNullAndNeverAMinimumOrMaximum) {
    ASSERT_TRUE(logger_.startLogging("missing", folders_.documents()));
    const QString path = folders_.documents() + "/sailing/missing.ulvardb";
    Rmb rmb;
    // The middle row lacks both values, each in its own form: 9999 for the unit field, NaN for the
    // plain number. Stored as it stands, 9999 would become the maximum range in place of 2.5.
    const struct {
        double range;
        double lat;
    } rows[] = {{2.5, 4916.45}, {9999, NAN}, {0.5, 4917.0}};
    for (const auto& r : rows) {
        rmb.rangeToDest->setValue(r.range);
        rmb.destWaypointLat = r.lat;
        ASSERT_TRUE(logger_.insertMessageFromLogFileOneTable("rmb", rmb, 1));
    }
    EXPECT_EQ((QStringList{"2.5|4916.45", "NULL|NULL", "0.5|4917.0"}),
              query(path, "SELECT rangeToDest, destWaypointLat FROM rmb ORDER BY id"));
    EXPECT_EQ((QStringList{"0.5|2.5|4916.45|4917.0"}),
              query(path,
                    "SELECT MIN(rangeToDest), MAX(rangeToDest), MIN(destWaypointLat), "
                    "MAX(destWaypointLat) FROM rmb"));
}

TEST_F(DataLoggerDb, BatchRunsInOneTransaction) {
    ASSERT_TRUE(logger_.startLogging("batch"));
    auto dbt = std::make_shared<Dbt>();
    dbt->waterDepth->setValue(4.2);
    std::vector<DataLogger::BatchRow> rows;
    // The three rows share one record object and differ only in their timestamp id.
    for (int i = 1; i <= 3; ++i) rows.push_back({"dbt", dbt, double(i), 0});
    EXPECT_TRUE(logger_.insertBatch(rows));
    EXPECT_EQ((QStringList{"1|4.2", "2|4.2", "3|4.2"}),
              query(fileOf("batch"), "SELECT timestamp_id, waterDepth FROM dbt"));
}

TEST_F(DataLoggerDb, ReopeningStartsEmpty) {
    ASSERT_TRUE(logger_.startLogging("again"));
    logger_.insertNewTimestamp(5);
    // Started again under the same name without closing first: the timestamp written before must
    // be gone.
    ASSERT_TRUE(logger_.startLogging("again"));
    EXPECT_TRUE(query(fileOf("again"), "SELECT * FROM timestamps").isEmpty());
    // Clearing the log that is in use also closes it, as isOpen shows below.
    EXPECT_TRUE(logger_.clearSegmentLogFile("again"));
    EXPECT_FALSE(QFile::exists(fileOf("again")));
    EXPECT_FALSE(logger_.isOpen());
}

TEST_F(DataLoggerDb, NamesThatCouldLeaveTheFolderAreRefused) {
    // Besides separators and dots, the list has a blank, a letter outside ASCII and the empty
    // name. The names ending in line breaks matter because a pattern's $ can also match just
    // before a final line break.
    for (const QString& name :
         {QString(), QStringLiteral("../escape"), QStringLiteral("a/b"), QStringLiteral("a b"),
          QStringLiteral("x.y"), QStringLiteral("é"), QStringLiteral(".."), QStringLiteral("run\n"),
          QStringLiteral("run\n\n")}) {
        EXPECT_FALSE(logger_.startLogging(name)) << qPrintable(name);
        EXPECT_FALSE(logger_.clearSegmentLogFile(name)) << qPrintable(name);
    }
    // From the sailing folder, "../escape" would end up here, one level higher.
    EXPECT_FALSE(QFile::exists(folders_.storage() + "/escape.ulvardb"));
}

TEST_F(DataLoggerDb, NeverDeletesAFileItDidNotMake) {
    // The files are planted before the logger has run, so the test makes the folder itself.
    QDir().mkpath(folders_.storage() + "/sailing");
    struct Case {
        const char* name;
        QByteArray content;
    } cases[] = {{"text", "my notes"}, {"empty", ""}};
    // The empty file is a case of its own because SQLite would open it as a new database without
    // complaint. Opening each file again for reading also shows that it still exists.
    for (const Case& c : cases) {
        QFile f(fileOf(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        EXPECT_FALSE(logger_.startLogging(c.name));
        EXPECT_FALSE(logger_.deleteSegmentLogFile(c.name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(c.content, f.readAll()) << c.name;
    }
    // Another program's SQLite database.
    sqlite3* other = nullptr;
    // This one is a valid database, so being readable by SQLite is not enough for the logger to
    // treat a file as its own.
    sqlite3_open(QFile::encodeName(fileOf("foreign")).constData(), &other);
    sqlite3_exec(other, "CREATE TABLE mine(x); INSERT INTO mine VALUES(1);", nullptr, nullptr,
                 nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(logger_.startLogging("foreign"));
    EXPECT_FALSE(logger_.clearSegmentLogFile("foreign"));
    EXPECT_EQ(QStringList{"1"}, query(fileOf("foreign"), "SELECT x FROM mine"));
    // A link in place of the file is not followed.
    ASSERT_TRUE(QFile::link(fileOf("foreign"), fileOf("link")));
    EXPECT_FALSE(logger_.startLogging("link"));
    EXPECT_FALSE(logger_.clearSegmentLogFile("link"));
    EXPECT_EQ(QStringList{"1"}, query(fileOf("foreign"), "SELECT x FROM mine"));
}

}  // namespace
}  // namespace ulvar
