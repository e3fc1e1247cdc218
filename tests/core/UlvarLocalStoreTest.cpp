#include "base/SystemLogger.h"
#include "core/UlvarLocalStore.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ulvar;

namespace {

class UlvarLocalStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UlvarLocalStore::resetForTests();
        SystemLogger::setSink([this](const QString& line) { logLines << line; });
    }
    void TearDown() override {
        SystemLogger::setSink({});
        UlvarLocalStore::resetForTests();
    }

    QString storePath() const { return QDir(folders.storage()).filePath("store.ulvar"); }
    QString badPath() const { return QDir(folders.storage()).filePath("store.ulvar.bad"); }
    void writeRawFile(const QByteArray& bytes) const {
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    test::TempFolders folders;
    QStringList logLines;
};

TEST_F(UlvarLocalStoreTest, NoFileReadsEveryKeyAsAbsent) {
    EXPECT_FALSE(QFile::exists(storePath()));
    EXPECT_FALSE(UlvarLocalStore::getItem("settings").has_value());
    EXPECT_FALSE(UlvarLocalStore::getBoolean("soundEnable"));
    EXPECT_EQ(UlvarLocalStore::filePath(), storePath());
}

TEST_F(UlvarLocalStoreTest, FirstWriteCreatesAnOwnerOnlyFileWithThatKey) {
    ASSERT_TRUE(UlvarLocalStore::setItem("speedToUse", UlvarLocalStore::fromInt(0)));
    ASSERT_TRUE(QFile::exists(storePath()));
    const auto perms = QFile::permissions(storePath());
    EXPECT_TRUE(perms.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("speedToUse")), 0);
    EXPECT_FALSE(UlvarLocalStore::getItem("llnType").has_value());
}

// Every value form the owners use comes back as it was written.
TEST_F(UlvarLocalStoreTest, ValueFormsRoundTrip) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* key;
        QByteArray bytes;
        QByteArray expectedBytes;
    };
    const Case cases[] = {
        {"boolTrue", UlvarLocalStore::fromBoolean(true), QByteArray("\x01", 1)},
        {"boolFalse", UlvarLocalStore::fromBoolean(false), QByteArray("\x00", 1)},
        {"int", UlvarLocalStore::fromInt(-2), QByteArray("\xFF\xFF\xFF\xFE", 4)},
        {"double", UlvarLocalStore::fromDouble(1.5),
         QByteArray("\x3F\xF8\x00\x00\x00\x00\x00\x00", 8)},
        {"text", UlvarLocalStore::fromText(QString::fromUtf8("B\xC3\xA5t")),
         QByteArray("B\xC3\xA5t")},
        {"binary", QByteArray("\x00\xFF\x00", 3), QByteArray("\x00\xFF\x00", 3)},
        {"empty", QByteArray(""), QByteArray("")},
    };
    for (const Case& c : cases) ASSERT_TRUE(UlvarLocalStore::setItem(c.key, c.bytes));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const UlvarLocalStore::Item item = UlvarLocalStore::getItem(c.key);
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(*item, c.expectedBytes);
    }
    EXPECT_TRUE(UlvarLocalStore::getBoolean("boolTrue"));
    EXPECT_FALSE(UlvarLocalStore::getBoolean("boolFalse"));
    EXPECT_FALSE(UlvarLocalStore::getBoolean("empty"));
    EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("int")), -2);
    EXPECT_EQ(UlvarLocalStore::toDouble(UlvarLocalStore::getItem("double")), 1.5);
    EXPECT_EQ(UlvarLocalStore::toText(UlvarLocalStore::getItem("text")),
              QString::fromUtf8("B\xC3\xA5t"));
    // A short buffer is no number.
    EXPECT_FALSE(UlvarLocalStore::toInt(QByteArray("\x01", 1)).has_value());
    EXPECT_FALSE(UlvarLocalStore::toDouble(UlvarLocalStore::fromInt(1)).has_value());

    ASSERT_TRUE(UlvarLocalStore::setItem("nan", UlvarLocalStore::fromDouble(nan)));
    EXPECT_TRUE(std::isnan(*UlvarLocalStore::toDouble(UlvarLocalStore::getItem("nan"))));
}

TEST_F(UlvarLocalStoreTest, SerialisedValuesRoundTrip) {
    QVariantMap record{
        {"host", "10.0.0.1"}, {"port", 10110}, {"logging", true}, {"interval", 3600000.0}};
    const QVariant values[] = {
        QVariant(record), QVariant(QStringLiteral("polar.csv")),
        QVariant(QDateTime(QDate(2024, 6, 1), QTime(12, 30), QTimeZone::utc()))};
    int i = 0;
    for (const QVariant& v : values) {
        const QString key = QStringLiteral("v%1").arg(i++);
        ASSERT_TRUE(UlvarLocalStore::setItem(key, UlvarLocalStore::serialize(v)));
        const auto back = UlvarLocalStore::deserialize(UlvarLocalStore::getItem(key));
        ASSERT_TRUE(back.has_value()) << key.toStdString();
        EXPECT_EQ(*back, v) << key.toStdString();
    }
    EXPECT_FALSE(UlvarLocalStore::deserialize(QByteArray("\x01\x02", 2)).has_value());
    EXPECT_FALSE(UlvarLocalStore::deserialize(std::nullopt).has_value());
}

TEST_F(UlvarLocalStoreTest, NothingAndEmptyStayDistinct) {
    ASSERT_TRUE(UlvarLocalStore::setItem("a", UlvarLocalStore::fromInt(7)));
    ASSERT_TRUE(UlvarLocalStore::setItem("nothing", std::nullopt));
    ASSERT_TRUE(UlvarLocalStore::setItem("empty", QByteArray("")));
    EXPECT_FALSE(UlvarLocalStore::getItem("nothing").has_value());
    ASSERT_TRUE(UlvarLocalStore::getItem("empty").has_value());
    EXPECT_TRUE(UlvarLocalStore::getItem("empty")->isEmpty());
    EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("a")), 7);

    // Writing nothing over a value removes the value, not the other keys.
    ASSERT_TRUE(UlvarLocalStore::setItem("a", std::nullopt));
    EXPECT_FALSE(UlvarLocalStore::getItem("a").has_value());
    EXPECT_TRUE(UlvarLocalStore::getItem("empty").has_value());
}

TEST_F(UlvarLocalStoreTest, SecondWriteWinsAndOtherKeysStay) {
    ASSERT_TRUE(UlvarLocalStore::setItem("k", UlvarLocalStore::fromText("one")));
    ASSERT_TRUE(UlvarLocalStore::setItem("other", UlvarLocalStore::fromText("keep")));
    ASSERT_TRUE(UlvarLocalStore::setItem("k", UlvarLocalStore::fromText("two")));
    EXPECT_EQ(UlvarLocalStore::toText(UlvarLocalStore::getItem("k")), "two");
    EXPECT_EQ(UlvarLocalStore::toText(UlvarLocalStore::getItem("other")), "keep");
    // Every read is a fresh copy from the first byte.
    UlvarLocalStore::Item first = UlvarLocalStore::getItem("k");
    first->replace(0, 1, "X");
    EXPECT_EQ(UlvarLocalStore::toText(UlvarLocalStore::getItem("k")), "two");
}

TEST_F(UlvarLocalStoreTest, BatchedWriteAppliesEveryKeyInOrder) {
    ASSERT_TRUE(UlvarLocalStore::setItems({{"x", UlvarLocalStore::fromInt(1)},
                                           {"y", UlvarLocalStore::fromInt(2)},
                                           {"x", UlvarLocalStore::fromInt(3)}}));
    EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("x")), 3);
    EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("y")), 2);
}

// Damaged files read as an empty store, are kept aside for inspection, and the
// next write starts a fresh store.
TEST_F(UlvarLocalStoreTest, UndecodableFilesAreMovedAsideAndReadAsEmpty) {
    ASSERT_TRUE(UlvarLocalStore::setItem("a", UlvarLocalStore::fromInt(1)));
    ASSERT_TRUE(UlvarLocalStore::setItem("b", UlvarLocalStore::fromInt(2)));
    QByteArray good;
    {
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        good = f.readAll();
    }
    ASSERT_FALSE(good.isEmpty());
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"zero bytes", QByteArray()},
        {"garbage", QByteArray("not a store at all")},
        {"truncated", good.left(good.size() - 3)},
        {"trailing bytes", good + QByteArray("\x00", 1)},
        {"wrong magic", QByteArray("XXXX") + good.mid(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(badPath());
        logLines.clear();
        writeRawFile(c.bytes);

        EXPECT_FALSE(UlvarLocalStore::getItem("a").has_value());
        EXPECT_FALSE(QFile::exists(storePath()));
        ASSERT_TRUE(QFile::exists(badPath()));
        QFile bad(badPath());
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        EXPECT_EQ(bad.readAll(), c.bytes);
        EXPECT_EQ(logLines.size(), 1);

        ASSERT_TRUE(UlvarLocalStore::setItem("c", UlvarLocalStore::fromInt(3)));
        EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("c")), 3);
        EXPECT_FALSE(UlvarLocalStore::getItem("b").has_value());
        QFile::remove(storePath());
    }
    // The intact bytes decode, so the fixture itself is sound.
    writeRawFile(good);
    EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("b")), 2);
}

TEST_F(UlvarLocalStoreTest, ResetDeletesTheFile) {
    ASSERT_TRUE(UlvarLocalStore::setItem("k", UlvarLocalStore::fromBoolean(true)));
    UlvarLocalStore::reset();
    EXPECT_FALSE(QFile::exists(storePath()));
    EXPECT_FALSE(UlvarLocalStore::getBoolean("k"));
    UlvarLocalStore::reset();  // no file: nothing to do
}

TEST_F(UlvarLocalStoreTest, ChosenStorageDirectoryHoldsTheFileUntilReset) {
    QTemporaryDir other;
    UlvarLocalStore::setStorageDirectory(other.path());
    ASSERT_TRUE(UlvarLocalStore::setItem("k", UlvarLocalStore::fromInt(5)));
    EXPECT_TRUE(QFile::exists(QDir(other.path()).filePath("store.ulvar")));
    EXPECT_FALSE(QFile::exists(storePath()));
    UlvarLocalStore::resetForTests();
    EXPECT_FALSE(UlvarLocalStore::getItem("k").has_value());
}

// A store file that exists but cannot be read is never replaced by a map that
// would lose every other setting.
TEST_F(UlvarLocalStoreTest, UnreadableFileIsNotOverwritten) {
    ASSERT_TRUE(UlvarLocalStore::setItem("k", UlvarLocalStore::fromInt(5)));
    ASSERT_TRUE(QFile::setPermissions(storePath(), QFileDevice::Permissions()));
    QFile probe(storePath());
    if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "running with rights to read any file";
    EXPECT_FALSE(UlvarLocalStore::setItem("other", UlvarLocalStore::fromInt(1)));
    ASSERT_TRUE(
        QFile::setPermissions(storePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("k")), 5);
    EXPECT_FALSE(UlvarLocalStore::getItem("other").has_value());
}

}  // namespace
