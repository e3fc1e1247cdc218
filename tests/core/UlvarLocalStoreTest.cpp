/*
 * Checks the key and value store that keeps its entries in one file, from the encoding of single
 * values up to several processes writing together. A write reads the file, changes the map and
 * writes it back, while a read takes its answer from the file, so the tests can place raw bytes on
 * disk and see what the next call makes of them. A read is also what triggers repair: a damaged
 * file is moved to a numbered copy, the entries that still check are written back, and a file in
 * the first format is converted. An absent key, a stored nothing and an empty value need care, as
 * the first two read alike and the third does not. The last part checks which serialised forms are
 * accepted.
 */
#include "base/SystemLogger.h"
#include "core/UlvarLocalStore.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

#include <QDataStream>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimeZone>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace ulvar;

namespace {

class UlvarLocalStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UlvarLocalStore::resetForTests();
        // Log lines are collected so that tests can count them, which is how a repair that runs
        // twice would be noticed.
        SystemLogger::setSink([this](const QString& line) { logLines << line; });
    }
    void TearDown() override {
        // The sink refers to this fixture and has to go before logLines is destroyed.
        SystemLogger::setSink({});
        UlvarLocalStore::resetForTests();
    }

    QString storePath() const { return QDir(folders.storage()).filePath("store.ulvar"); }
    // Copies are counted from 1, and 1 is the newest.
    QString badPath(int n) const {
        return QDir(folders.storage()).filePath(QStringLiteral("store.ulvar.bad.%1").arg(n));
    }
    // Replaces the whole store file behind the store's back. The file is closed when f goes out of
    // scope, so the bytes are on disk before the caller's next read.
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
    // An absent key reads as false and not as an error.
    EXPECT_FALSE(UlvarLocalStore::getBoolean("soundEnable"));
    EXPECT_EQ(UlvarLocalStore::filePath(), storePath());
}

TEST_F(UlvarLocalStoreTest, FirstWriteCreatesAnOwnerOnlyFileWithThatKey) {
    ASSERT_TRUE(UlvarLocalStore::setItem("speedToUse", UlvarLocalStore::fromInt(0)));
    ASSERT_TRUE(QFile::exists(storePath()));
    const auto perms = QFile::permissions(storePath());
    EXPECT_TRUE(perms.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    // The store must not be readable by other users of the machine, so every group and other bit
    // has to be clear.
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("speedToUse")), 0);
    EXPECT_FALSE(UlvarLocalStore::getItem("llnType").has_value());
}

// Every value form the owners use comes back as it was written.
TEST_F(UlvarLocalStoreTest, ValueFormsRoundTrip) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The bytes expected are spelled out separately from the encoder, so a change of the stored
    // form fails here even if encoder and decoder still agree with each other.
    struct Case {
        const char* key;
        QByteArray bytes;
        QByteArray expectedBytes;
    };
    // Numbers are stored with the high byte first, so -2 ends in FE. Where a length is given with
    // the bytes it is needed for zeros, which would otherwise end the text early.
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
    // All keys are written before the first is read, so this also shows that later writes keep the
    // earlier entries.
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
    // The four bytes of an integer are too few for a double and give no value, rather than one
    // padded out.
    EXPECT_FALSE(UlvarLocalStore::toDouble(UlvarLocalStore::fromInt(1)).has_value());

    ASSERT_TRUE(UlvarLocalStore::setItem("nan", UlvarLocalStore::fromDouble(nan)));
    // NaN is not equal to itself, so an ordinary comparison could not confirm it.
    EXPECT_TRUE(std::isnan(*UlvarLocalStore::toDouble(UlvarLocalStore::getItem("nan"))));
}

TEST_F(UlvarLocalStoreTest, SerialisedValuesRoundTrip) {
    QVariantMap record{
        {"host", "10.0.0.1"}, {"port", 10110}, {"logging", true}, {"interval", 3600000.0}};
    // One value of each serialised form tried here: a map, a text and a date with time in UTC.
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
    // Writing nothing succeeds, yet it reads back like a key that was never set.
    ASSERT_TRUE(UlvarLocalStore::setItem("nothing", std::nullopt));
    ASSERT_TRUE(UlvarLocalStore::setItem("empty", QByteArray("")));
    EXPECT_FALSE(UlvarLocalStore::getItem("nothing").has_value());
    // An empty value is present: it has a value, and that value has no bytes.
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
    // Changes only the caller's copy. The next read must still give "two".
    first->replace(0, 1, "X");
    EXPECT_EQ(UlvarLocalStore::toText(UlvarLocalStore::getItem("k")), "two");
}

TEST_F(UlvarLocalStoreTest, BatchedWriteAppliesEveryKeyInOrder) {
    // The same key appears twice in one batch, and the later value, 3, is the one that stays.
    ASSERT_TRUE(UlvarLocalStore::setItems({{"x", UlvarLocalStore::fromInt(1)},
                                           {"y", UlvarLocalStore::fromInt(2)},
                                           {"x", UlvarLocalStore::fromInt(3)}}));
    EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("x")), 3);
    EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("y")), 2);
}

// A file that cannot be opened gives the same empty result as one without bytes.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first format: the map alone, with no checksums.
QByteArray oldFormat(const QList<std::pair<QString, UlvarLocalStore::Item>>& entries) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // The stream version is fixed so that the layout does not shift with the Qt version used for
    // the build.
    s.setVersion(QDataStream::Qt_6_0);
    // Three 32-bit numbers head the file: the magic, the format version and the number of entries.
    s << quint32(0x554C5653) << quint32(1) << qint32(entries.size());
    for (const auto& [key, value] : entries) {
        // The flag tells whether a value follows. It keeps a stored nothing, flag 0 and no bytes,
        // apart from an empty value, flag 1 and a length of 0.
        s << key << quint8(value ? 1 : 0);
        if (value) s << *value;
    }
    return out;
}

// A damaged file keeps every entry that still checks: the file is kept aside,
// those entries are written back, and one line goes to the log.
TEST_F(UlvarLocalStoreTest, DamagedFilesKeepTheEntriesThatStillCheck) {
    ASSERT_TRUE(UlvarLocalStore::setItem("a", UlvarLocalStore::fromInt(1)));
    ASSERT_TRUE(UlvarLocalStore::setItem("b", UlvarLocalStore::fromText("second value")));
    const QByteArray good = fileBytes(storePath());
    ASSERT_FALSE(good.isEmpty());
    // Values lie in the file as plain bytes, so the text can be found and altered in place.
    const qsizetype inB = good.indexOf("second value");
    ASSERT_GT(inB, 0);
    QByteArray flippedB = good;
    // Changes one letter of b's value and leaves all lengths intact, so only a checksum can tell
    // that it is wrong.
    flippedB[inB] = 'S';
    QByteArray flippedCount = good;
    // The count fills bytes 8 to 11 with the high byte first, so byte 11 is its lowest and the
    // count goes from 2 to 3.
    flippedCount[11] = 3;  // the entry count
    // Two bytes are cut from the end, which lie within the four-byte integer of b. The entry a
    // comes before the cut and can still be read.
    const QByteArray oldTruncated =
        oldFormat({{"a", UlvarLocalStore::fromInt(1)}, {"b", UlvarLocalStore::fromInt(2)}})
            .chopped(2);
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList kept;
    };
    // Each row gives damaged bytes and the keys that must survive. Damage to the frame, such as a
    // wrong count, extra bytes or a lost file checksum, costs no entry. Damage inside an entry
    // costs that entry. With a wrong magic everything is given up, although the entries behind it
    // are whole.
    const Case cases[] = {
        {"zero bytes", QByteArray(), {}},
        {"garbage", QByteArray("not a store at all"), {}},
        {"wrong magic", QByteArray("XXXX") + good.mid(4), {}},
        {"file checksum cut off", good.chopped(3), {"a", "b"}},
        {"trailing bytes", good + QByteArray("\x00", 1), {"a", "b"}},
        {"a byte of one value changed", flippedB, {"a"}},
        {"wrong count", flippedCount, {"a", "b"}},
        {"last entry cut short", good.chopped(10), {"a"}},
        {"first format, cut short", oldTruncated, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old copies are removed so that copy 1 can only come from the present case.
        for (int n = 1; n <= UlvarLocalStore::BAD_COPIES; ++n) QFile::remove(badPath(n));
        logLines.clear();
        writeRawFile(c.bytes);

        // This first read does the repair. The checks after it look at what the repair left
        // behind.
        EXPECT_EQ(UlvarLocalStore::getItem("a").has_value(), c.kept.contains("a"));
        EXPECT_EQ(UlvarLocalStore::getItem("b").has_value(), c.kept.contains("b"));
        if (c.kept.contains("b")) {
            // Presence alone would not show that the value came through unharmed.
            EXPECT_EQ(UlvarLocalStore::toText(UlvarLocalStore::getItem("b")), "second value");
        }
        // The copy kept aside holds the damaged file byte for byte.
        EXPECT_EQ(fileBytes(badPath(1)), c.bytes);
        // The store file is written again only when there is an entry to save; otherwise none is
        // left.
        EXPECT_EQ(QFile::exists(storePath()), !c.kept.isEmpty());
        // Put right once: the next reads find a sound file and log nothing.
        EXPECT_EQ(logLines.size(), 1);
        UlvarLocalStore::getItem("a");
        EXPECT_EQ(logLines.size(), 1);

        // The store must accept writes again after the repair, without losing the entries it
        // saved.
        ASSERT_TRUE(UlvarLocalStore::setItem("c", UlvarLocalStore::fromInt(3)));
        EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("c")), 3);
        EXPECT_EQ(UlvarLocalStore::getItem("a").has_value(), c.kept.contains("a"));
        QFile::remove(storePath());
    }
    // The intact bytes decode, so the fixture itself is sound.
    writeRawFile(good);
    EXPECT_EQ(UlvarLocalStore::toText(UlvarLocalStore::getItem("b")), "second value");
}

TEST_F(UlvarLocalStoreTest, DamagedCopiesAreNumberedAndAFewAtMost) {
    // Causes two damages more than there are copies to keep, so the oldest two have to be dropped.
    for (int damage = 1; damage <= UlvarLocalStore::BAD_COPIES + 2; ++damage) {
        writeRawFile(QByteArray("damage ") + QByteArray::number(damage));
        // Without a read between the writes the next raw file would simply replace this one, and
        // no copy would be made.
        EXPECT_FALSE(UlvarLocalStore::getItem("a").has_value());
    }
    // The newest is copy 1; the oldest ones are gone.
    for (int n = 1; n <= UlvarLocalStore::BAD_COPIES; ++n)
        EXPECT_EQ(fileBytes(badPath(n)),
                  QByteArray("damage ") + QByteArray::number(UlvarLocalStore::BAD_COPIES + 3 - n));
    EXPECT_FALSE(QFile::exists(badPath(UlvarLocalStore::BAD_COPIES + 1)));
}

TEST_F(UlvarLocalStoreTest, TheFirstFormatIsReadOnceAndWrittenInTheCurrentOne) {
    // Holds a number, a nothing, an empty value and a text, to show that the conversion keeps all
    // of them apart.
    const QByteArray old = oldFormat({{"speedToUse", UlvarLocalStore::fromInt(0)},
                                      {"nothing", std::nullopt},
                                      {"empty", QByteArray("")},
                                      {"signInEmail", UlvarLocalStore::fromText("a@b.c")}});
    writeRawFile(old);
    EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("speedToUse")), 0);
    const QByteArray converted = fileBytes(storePath());
    EXPECT_NE(converted, old);
    // Bytes 4 to 7 are the format version, now 2.
    EXPECT_EQ(converted.mid(4, 4), QByteArray("\x00\x00\x00\x02", 4));
    // An older format is not damage, so no copy is set aside.
    EXPECT_FALSE(QFile::exists(badPath(1)));
    EXPECT_FALSE(UlvarLocalStore::getItem("nothing").has_value());
    ASSERT_TRUE(UlvarLocalStore::getItem("empty").has_value());
    EXPECT_TRUE(UlvarLocalStore::getItem("empty")->isEmpty());
    EXPECT_EQ(UlvarLocalStore::toText(UlvarLocalStore::getItem("signInEmail")), "a@b.c");
    // Once converted, reads leave the file alone.
    EXPECT_EQ(fileBytes(storePath()), converted);
}

TEST_F(UlvarLocalStoreTest, AFileLargerThanTheLimitIsDamageAndNotReadWhole) {
    ASSERT_TRUE(UlvarLocalStore::setItem("a", UlvarLocalStore::fromInt(1)));
    {
        // The inner block closes the file before the store looks at it.
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Grows the file to one byte above the limit. The entry at its start is still whole, yet
        // it is not recovered, because the size alone decides.
        ASSERT_TRUE(f.resize(UlvarLocalStore::MAX_FILE_SIZE + 1));
    }
    EXPECT_FALSE(UlvarLocalStore::getItem("a").has_value());
    EXPECT_FALSE(QFile::exists(storePath()));
    // The oversized file is set aside at its full length.
    EXPECT_EQ(QFileInfo(badPath(1)).size(), UlvarLocalStore::MAX_FILE_SIZE + 1);
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_TRUE(logLines[0].contains("too large"));
}

// Several app instances writing at once (each a child process running the
// writer below): the lock around each read-modify-write loses no one's keys.
TEST_F(UlvarLocalStoreTest, InstancesWritingAtOnceKeepEveryKey) {
    constexpr int INSTANCES = 4;
    constexpr int KEYS = 30;
    // A QProcess can be neither copied nor moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < INSTANCES; ++i) {
        auto p = std::make_unique<QProcess>();
        // The child gets the parent's environment plus three variables that tell it where to
        // write, under which name and how many keys.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ULVAR_STORE_WRITER_DIR", folders.storage());
        env.insert("ULVAR_STORE_WRITER_NAME", QString::number(i));
        env.insert("ULVAR_STORE_WRITER_KEYS", QString::number(KEYS));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        // Starts this same test program again, limited by the filter to the writer test. All
        // children are started before any is waited for, so that their writes overlap.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=UlvarLocalStoreWriter.*")});
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    // Counts keys that are absent as well as keys with a wrong value, over 4 times 30 keys such as
    // "2-17" with the value 17.
    int missing = 0;
    for (int i = 0; i < INSTANCES; ++i)
        for (int k = 0; k < KEYS; ++k)
            if (UlvarLocalStore::toInt(
                    UlvarLocalStore::getItem(QStringLiteral("%1-%2").arg(i).arg(k))) != k)
                ++missing;
    EXPECT_EQ(missing, 0);
    // The lock file must not be left behind once the writers have finished.
    EXPECT_FALSE(QFile::exists(QDir(folders.storage()).filePath("store.ulvar.lock")));
}

TEST(UlvarLocalStoreWriter, WritesItsKeys) {
    const QString dir = qEnvironmentVariable("ULVAR_STORE_WRITER_DIR");
    // In an ordinary run the variable is not set and there is nothing to do. Only a child started
    // by the test above goes on.
    if (dir.isEmpty()) GTEST_SKIP() << "a child of InstancesWritingAtOnceKeepEveryKey";
    // The child would otherwise use its own folder, so it is pointed at the parent's.
    UlvarLocalStore::setStorageDirectory(dir);
    const QString name = qEnvironmentVariable("ULVAR_STORE_WRITER_NAME");
    const int keys = qEnvironmentVariableIntValue("ULVAR_STORE_WRITER_KEYS");
    for (int k = 0; k < keys; ++k)
        ASSERT_TRUE(UlvarLocalStore::setItem(QStringLiteral("%1-%2").arg(name).arg(k),
                                             UlvarLocalStore::fromInt(k)));
}

// Serialised bytes as the stream writes them: big-endian numbers, UTF-16 texts.
struct Bytes {
    QByteArray data;
    // Appends the highest byte first, so 7 becomes 00 00 00 07. Like the other writers it returns
    // the object itself, which lets a whole value be written as one chain.
    Bytes& u32(quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8) data.append(char(v >> shift));
        return *this;
    }
    Bytes& u8(quint8 v) {
        data.append(char(v));
        return *this;
    }
    Bytes& raw(const QByteArray& b) {
        data.append(b);
        return *this;
    }
    Bytes& text(const QString& t) {
        // The length is counted in bytes and not in characters, two for each UTF-16 unit. The text
        // "k" is therefore a 2 followed by 00 6B.
        u32(quint32(t.size() * 2));
        for (QChar c : t) u8(quint8(c.unicode() >> 8)).u8(quint8(c.unicode()));
        return *this;
    }
    // A serialised variant begins with its type number and a null flag, where 0 means that a value
    // follows.
    Bytes& variant(int type) { return u32(quint32(type)).u8(0); }
};

TEST_F(UlvarLocalStoreTest, DeserializeTakesOnlyTheFormsTheAppWrites) {
    // A map with two entries: the variant header, the count, and then for each entry its key
    // followed by a complete variant.
    const QByteArray goodMap = Bytes()
                                   .variant(QMetaType::QVariantMap)
                                   .u32(2)
                                   .text("k")
                                   .variant(QMetaType::Int)
                                   .u32(7)
                                   .text("t")
                                   .variant(QMetaType::QString)
                                   .text("v")
                                   .data;
    // The sound form has to be accepted first. Otherwise the refusals below could come from a
    // mistake in the byte builder.
    ASSERT_EQ(UlvarLocalStore::deserialize(goodMap),
              QVariant(QVariantMap{{"k", 7}, {"t", QStringLiteral("v")}}));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Some rows use types outside the accepted forms, such as lists, byte arrays, nested maps and
    // types given by name. Others announce a size that the bytes behind it cannot hold, which has
    // to be refused and not trusted as a size to reserve. A text of 3 bytes cannot be UTF-16, and
    // a sound map fails when it lacks one byte or has one too many.
    const Case refused[] = {
        // A list that announces two billion entries in nine bytes.
        {"list", Bytes().variant(QMetaType::QVariantList).u32(0x7FFFFFFF).data},
        {"string list", Bytes().variant(QMetaType::QStringList).u32(0x7FFFFFFF).data},
        {"byte array", Bytes().variant(QMetaType::QByteArray).u32(0x7FFFFFF0).data},
        {"text longer than the bytes", Bytes().variant(QMetaType::QString).u32(0x7FFFFFF0).data},
        {"text of an odd length", Bytes().variant(QMetaType::QString).u32(3).raw("abc").data},
        {"map that announces more than it holds",
         Bytes().variant(QMetaType::QVariantMap).u32(0x10000000).text("k").data},
        {"map inside a map", Bytes()
                                 .variant(QMetaType::QVariantMap)
                                 .u32(1)
                                 .text("k")
                                 .variant(QMetaType::QVariantMap)
                                 .u32(0)
                                 .data},
        {"map of byte arrays", Bytes()
                                   .variant(QMetaType::QVariantMap)
                                   .u32(1)
                                   .text("k")
                                   .variant(QMetaType::QByteArray)
                                   .u32(1)
                                   .raw("x")
                                   .data},
        {"type by name", Bytes().variant(QMetaType::User).u32(5).raw("Evil").u8(0).data},
        {"null flag neither 0 nor 1", Bytes().u32(QMetaType::QString).u8(7).text("x").data},
        {"date with an unknown spec",
         Bytes().variant(QMetaType::QDateTime).raw(QByteArray(12, 0)).u8(9).data},
        {"cut short", goodMap.chopped(1)},
        {"trailing bytes", goodMap + QByteArray(1, 0)},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(UlvarLocalStore::deserialize(c.bytes).has_value()) << c.name;
}

TEST_F(UlvarLocalStoreTest, ResetDeletesTheFile) {
    ASSERT_TRUE(UlvarLocalStore::setItem("k", UlvarLocalStore::fromBoolean(true)));
    UlvarLocalStore::reset();
    EXPECT_FALSE(QFile::exists(storePath()));
    // With the file gone the key is absent, which reads as false.
    EXPECT_FALSE(UlvarLocalStore::getBoolean("k"));
    UlvarLocalStore::reset();  // no file: nothing to do
}

TEST_F(UlvarLocalStoreTest, ChosenStorageDirectoryHoldsTheFileUntilReset) {
    QTemporaryDir other;
    UlvarLocalStore::setStorageDirectory(other.path());
    ASSERT_TRUE(UlvarLocalStore::setItem("k", UlvarLocalStore::fromInt(5)));
    EXPECT_TRUE(QFile::exists(QDir(other.path()).filePath("store.ulvar")));
    // Nothing may be written to the usual folder while another one is chosen.
    EXPECT_FALSE(QFile::exists(storePath()));
    UlvarLocalStore::resetForTests();
    // The reset returns to the fixture's folder, where this key was never written. The 5 stays
    // behind in the other folder.
    EXPECT_FALSE(UlvarLocalStore::getItem("k").has_value());
}

// A store file that exists but cannot be read is never replaced by a map that
// would lose every other setting.
TEST_F(UlvarLocalStoreTest, UnreadableFileIsNotOverwritten) {
    ASSERT_TRUE(UlvarLocalStore::setItem("k", UlvarLocalStore::fromInt(5)));
    // Takes away every permission, so the file is there but cannot be opened.
    ASSERT_TRUE(QFile::setPermissions(storePath(), QFileDevice::Permissions()));
    QFile probe(storePath());
    // Some accounts may read a file whatever its permission bits say. The situation cannot be
    // produced for them, so the test is skipped.
    if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "running with rights to read any file";
    // The write has to report failure. Treating the unreadable file as empty would leave a store
    // with "other" alone and lose "k".
    EXPECT_FALSE(UlvarLocalStore::setItem("other", UlvarLocalStore::fromInt(1)));
    ASSERT_TRUE(
        QFile::setPermissions(storePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // With the permissions restored, the old value is still there and the refused write has left
    // no trace.
    EXPECT_EQ(UlvarLocalStore::toInt(UlvarLocalStore::getItem("k")), 5);
    EXPECT_FALSE(UlvarLocalStore::getItem("other").has_value());
}

}  // namespace
