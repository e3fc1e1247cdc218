/*
 * Drives the NMEA log through writing, capping and uploading, with a fake upload service and a
 * manual clock in place of the real ones. Written bytes go to the log; an upload moves them to a
 * pending file and hands the service a compressed copy. deleteLogFile stands for the accepted
 * answer and drops what was sent, while uploadEnded lets a waiting upload start. Without
 * deleteLogFile the pending data stays for the next attempt. The closing test covers the stored
 * setting that turns saving on.
 */
#include "logs/NmeaLogger.h"

#include "base/Clock.h"
#include "core/UlvarLocalStore.h"
#include "logs/SaveLogSetting.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <random>

using namespace ulvar;

namespace {

struct FakeUpload : ILogUploadService {
    int calls = 0;
    // Starts with a text the logger does not send, so the empty name expected later proves that a
    // call set it.
    QString name = QStringLiteral("unset");
    QString path;
    QByteArray sent;
    // Reads the file during the call, because deleteLogFile removes it later and the tests still
    // need the bytes.
    void saveLogFile(const QString& n, const QString& p) override {
        ++calls;
        name = n;
        path = p;
        QFile f(p);
        if (f.open(QIODevice::ReadOnly)) sent = f.readAll();
    }
    bool uploadRunning() const override { return running; }
    // Set by hand: the fake returns at once, so a test that needs a request still under way has to
    // say so.
    bool running = false;
};

// An absent file reads as empty, so tests that care about the difference also ask whether it
// exists.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that. A failure leaves this helper only, not the calling
// test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray inflateRaw(const QByteArray& in) {
    z_stream zs{};
    // Negative window bits tell zlib to expect bare deflate data without header or checksum; 15 is
    // the largest window, 32 KB.
    EXPECT_EQ(inflateInit2(&zs, -15), Z_OK);
    // The cast is there only for zlib's non-const pointer type; inflate does not write to its
    // input.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    QByteArray out;
    char buf[4096];
    int rc = Z_OK;
    // Each round adds the used part of the buffer: with 1096 bytes still free, 3000 are appended.
    // Input that is cut short or damaged ends the loop with another code than Z_STREAM_END and
    // fails the check below.
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(buf, static_cast<qsizetype>(sizeof buf - zs.avail_out));
    }
    EXPECT_EQ(rc, Z_STREAM_END);
    inflateEnd(&zs);
    return out;
}

class NmeaLoggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store is emptied before the setting is made, because the setting reads it only in
        // its constructor.
        UlvarLocalStore::resetForTests();
        setting = std::make_unique<SaveLogSetting>();
        setting->setEnabled(true);
        services.logUpload = &upload;
    }
    void TearDown() override {
        // The logger was built from the setting and the services, so it goes first.
        log_.reset();
        UlvarLocalStore::resetForTests();
    }
    // The log of this run, made (with its run mark) on first use.
    NmeaLogger& log() {
        // Made late so that a test can first plant a log file or turn saving off; both affect what
        // the run mark does.
        if (!log_) log_ = std::make_unique<NmeaLogger>(*setting, services);
        return *log_;
    }
    QString logPath() const { return folders.storage() + "/ulvar_nmea.nmea"; }
    // Gives the same text as the logger's mark only while the manual clock stands still; no test
    // here moves it.
    QString mark() { return "-----------------" + QString::number(clock.clock().epochMs()); }

    test::TempFolders folders;
    ScopedManualClock clock{5000};
    std::unique_ptr<SaveLogSetting> setting;
    FakeUpload upload;
    LogServices services;
    std::unique_ptr<NmeaLogger> log_;
};

TEST_F(NmeaLoggerTest, RunMarkFollowsExistingLogAndPrecedesTheStreamWithoutLineBreaks) {
    const QByteArray earlier(2000, 'x');
    writeFile(logPath(), earlier);
    log().writeLog("$IIDBT,1*00\r\n");
    // The mark directly follows the old text and the new sentence directly follows the mark, with
    // no line break added at either point.
    EXPECT_EQ(readAll(logPath()), earlier + mark().toUtf8() + "$IIDBT,1*00\r\n");
}

TEST_F(NmeaLoggerTest, SavingOffWritesNothingUntilTurnedOnAndNoMarkThatRun) {
    setting->setEnabled(false);
    int sizeEvents = 0;
    // This call makes the logger while saving is off, which is why no mark appears after saving is
    // turned on.
    log().addEventListener(NmeaLogger::FILE_SIZE_CHANGED, [&](Event&) { ++sizeEvents; });
    log().writeLog("lost");
    EXPECT_FALSE(QFileInfo::exists(logPath()));
    EXPECT_EQ(sizeEvents, 0);

    setting->setEnabled(true);
    log().writeLog("kept\n");
    log().writeLog(QStringLiteral("°ü\n").toUtf8());
    EXPECT_EQ(readAll(logPath()), QStringLiteral("kept\n°ü\n").toUtf8());
    // One event for each stored write; the lost one raised none.
    EXPECT_EQ(sizeEvents, 2);
}

// A chunk too big for the room left is cut after its last line end that fits. With 12 bytes of
// room, two lines of 9 bytes give one line written and 3 bytes unused. After the cap has stopped a
// write, even a single byte that would fit is dropped, so the log has no gap in its middle.
TEST_F(NmeaLoggerTest, TheLogNeverGrowsPastItsCap) {
    const struct {
        const char* name;
        qint64 room;        // bytes left under the cap
        const char* chunk;  // the chunk that reaches the cap
        qint64 written;     // of it
    } cases[] = {
        {"fits exactly", 10, "012345678\n", 10},
        {"whole lines that fit", 12, "line one\nline two\n", 9},
        {"no line end in the room", 4, "line one\n", 0},
        {"at the cap", 0, "x\n", 0},
    };
    for (const auto& c : cases) {
        // A new logger for each case, so that a full log in one does not carry over into the next.
        log_.reset();
        QFile::remove(logPath());
        {
            QFile f(logPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Sets the length without writing all that content.
            ASSERT_TRUE(f.resize(NmeaLogger::LOG_SIZE_CAP - c.room));
        }
        setting->setEnabled(false);  // no run mark, so the sizes stay exact
        log();
        setting->setEnabled(true);
        log().writeLog(c.chunk);
        const qint64 size = NmeaLogger::LOG_SIZE_CAP - c.room + c.written;
        EXPECT_EQ(QFileInfo(logPath()).size(), size) << c.name;
        // Nothing after it, also a chunk small enough for what room is left.
        log().writeLog("\n");
        EXPECT_EQ(QFileInfo(logPath()).size(), size) << c.name;
        EXPECT_LE(size, NmeaLogger::LOG_SIZE_CAP) << c.name;
    }
    // A log set aside for upload makes room again.
    log().uploadToServer();
    // The last case left the log full, so this write shows that the upload also lifted the stop.
    log().writeLog("fresh\n");
    EXPECT_EQ(readAll(logPath()), QByteArray("fresh\n"));
}

TEST_F(NmeaLoggerTest, UploadSendsRawDeflateOfTheLogAndNewTextGoesToAFreshLog) {
    QByteArray body;
    // 20000 sentences of 28 bytes make 560000 bytes, far more than the 4096-byte buffer of
    // inflateRaw.
    for (int i = 0; i < 20000; ++i) body += "$IIMWV,123.0,R,10.5,N,A*00\r\n";  // several chunks
    log().writeLog(body);
    // Has to be read before the upload, which takes the log away. It includes the run mark.
    const QByteArray uploaded = readAll(logPath());

    log().uploadToServer();
    ASSERT_EQ(upload.calls, 1);
    EXPECT_EQ(upload.name, QString());
    EXPECT_EQ(upload.path, folders.storage() + "/ulvar_nmea.ulvarz");
    EXPECT_EQ(inflateRaw(upload.sent), uploaded);

    // The stream goes on while the request runs; the answer 200 deletes only
    // what was sent.
    log().writeLog("after\n");
    log().deleteLogFile();
    // A log begun after an upload gets no second run mark; it holds the new text alone.
    EXPECT_EQ(readAll(logPath()), QByteArray("after\n"));
    EXPECT_FALSE(QFileInfo::exists(folders.storage() + "/ulvar_nmea.ulvarz"));
    EXPECT_FALSE(QFileInfo::exists(log().pendingPath()));
}

TEST_F(NmeaLoggerTest, AnUnacceptedUploadIsSentAgainAheadOfNewerText) {
    log().writeLog("first\n");
    const QByteArray firstPart = readAll(logPath());
    log().uploadToServer();  // answered with an error: no deleteLogFile
    log().writeLog("second\n");
    log().uploadToServer();
    ASSERT_EQ(upload.calls, 2);
    // The unaccepted part comes first and the newer text is joined to its end, so the stream stays
    // in order in a single upload.
    EXPECT_EQ(inflateRaw(upload.sent), firstPart + "second\n");
    log().deleteLogFile();
    EXPECT_FALSE(QFileInfo::exists(log().pendingPath()));
}

// While a request runs, a second upload sets nothing aside: the answer 200 then
// deletes exactly what that request carried, and the second goes afterwards
// with only the newer text.
TEST_F(NmeaLoggerTest, AnUploadAskedForWhileOneRunsWaitsForItsAnswer) {
    log().writeLog("first\n");
    const QByteArray firstPart = readAll(logPath());
    log().uploadToServer();
    ASSERT_EQ(upload.calls, 1);
    upload.running = true;
    log().writeLog("second\n");
    log().uploadToServer();
    EXPECT_EQ(upload.calls, 1);
    EXPECT_EQ(readAll(log().pendingPath()), firstPart);
    // The newer text stays in the log and not in the pending file, which the answer will delete.
    EXPECT_EQ(readAll(logPath()), QByteArray("second\n"));

    log().deleteLogFile();
    upload.running = false;
    // The order matters: the sent data is deleted and the request marked as over before
    // uploadEnded, which then starts the waiting upload by itself.
    log().uploadEnded();
    ASSERT_EQ(upload.calls, 2);
    EXPECT_EQ(inflateRaw(upload.sent), QByteArray("second\n"));
    log().uploadEnded();  // nothing waits now
    EXPECT_EQ(upload.calls, 2);
}

TEST_F(NmeaLoggerTest, UnacceptedUploadsDoNotPileUpBeyondTheCap) {
    {
        // Leaves 4 bytes under the cap, less than the new log's mark and line need, so joining the
        // two would go past it.
        QFile f(log().pendingPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(NmeaLogger::LOG_SIZE_CAP - 4));
    }
    log().writeLog("newer\n");
    const QByteArray newer = readAll(logPath());
    log().uploadToServer();
    ASSERT_EQ(upload.calls, 1);
    // The pending data goes alone; the log stays for the next upload.
    EXPECT_EQ(QFileInfo(log().pendingPath()).size(), NmeaLogger::LOG_SIZE_CAP - 4);
    EXPECT_EQ(readAll(logPath()), newer);
    log().deleteLogFile();
    log().uploadToServer();
    ASSERT_EQ(upload.calls, 2);
    // Once the old pending data is accepted, the next upload carries the log that was held back,
    // complete with its mark.
    EXPECT_EQ(inflateRaw(upload.sent), newer);
}

// The log keeps what the source sent, not a decoding of it: a Latin-1 degree
// sign and bytes that are no text at all come back byte for byte.
TEST_F(NmeaLoggerTest, TheLogKeepsTheBytesAsReceived) {
    setting->setEnabled(false);  // no run mark
    log();
    setting->setEnabled(true);
    QByteArray bytes("$IIXDR,C,21.5,\xB0,AIR*00\r\n");
    std::mt19937 rng(3);
    // The fixed seed gives the same bytes on every run. Zero bytes are possible among them, so the
    // log must not treat the data as a C string.
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(rng() & 0xFF);
    log().writeLog(bytes);
    EXPECT_EQ(readAll(logPath()), bytes);
}

TEST_F(NmeaLoggerTest, WithoutACloudClientNothingIsSetAsideForUpload) {
    log().writeLog("kept\n");
    const QByteArray before = readAll(logPath());
    // The logger already exists here, so it must look at the services when the upload is asked
    // for, not only when it is made.
    services.logUpload = nullptr;
    log().uploadToServer();
    EXPECT_EQ(readAll(logPath()), before);
    EXPECT_FALSE(QFileInfo::exists(log().pendingPath()));
    EXPECT_FALSE(QFileInfo::exists(log().uploadPath()));
}

TEST_F(NmeaLoggerTest, UploadWithoutAnyLogSendsNothing) {
    // With saving on, the run mark alone would create a log and there would be something to send.
    setting->setEnabled(false);
    log().uploadToServer();
    EXPECT_EQ(upload.calls, 0);
    EXPECT_FALSE(QFileInfo::exists(folders.storage() + "/ulvar_nmea.ulvarz"));
}

TEST_F(NmeaLoggerTest, SizeQueryAfterASuccessfulUploadRecreatesAnEmptyLog) {
    log().uploadToServer();
    log().deleteLogFile();
    EXPECT_FALSE(QFileInfo::exists(logPath()));
    // Asking for the log file has a side effect: it creates the file when absent, so the returned
    // path can be opened.
    EXPECT_EQ(log().getLogFile(), logPath());
    EXPECT_TRUE(QFileInfo::exists(logPath()));
    EXPECT_EQ(QFileInfo(logPath()).size(), 0);
}

}  // namespace

namespace {

TEST(SaveLogSettingTest, IsReadFromTheStoreOnceAndWrittenAtOnce) {
    test::TempFolders folders;
    UlvarLocalStore::resetForTests();
    SaveLogSetting first;
    EXPECT_FALSE(first.enabled()) << "off while the key is absent";
    first.setEnabled(true);
    EXPECT_TRUE(UlvarLocalStore::getBoolean(SaveLogSetting::STORE_KEY));
    // Made after the write above, so it sees the new value although the first object still exists.
    SaveLogSetting next;  // the next start
    EXPECT_TRUE(next.enabled());
    // Changes the store behind the object's back; the value it already holds does not follow.
    UlvarLocalStore::setItem(SaveLogSetting::STORE_KEY, UlvarLocalStore::fromBoolean(false));
    EXPECT_TRUE(next.enabled()) << "read once, when it is made";
    UlvarLocalStore::resetForTests();
}

}  // namespace
