#include "logs/NmeaLogger.h"

#include "base/Clock.h"
#include "hub/NeighbourServices.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace ulvar;

namespace {

struct SaveLogSetting : IAppProperties {
    bool enabled = true;
    bool saveLogFileEnabled() const override { return enabled; }
};

struct FakeUpload : ILogUploadService {
    int calls = 0;
    QString name = QStringLiteral("unset");
    QString path;
    QByteArray sent;
    void saveLogFile(const QString& n, const QString& p) override {
        ++calls;
        name = n;
        path = p;
        QFile f(p);
        if (f.open(QIODevice::ReadOnly)) sent = f.readAll();
    }
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray inflateRaw(const QByteArray& in) {
    z_stream zs{};
    EXPECT_EQ(inflateInit2(&zs, -15), Z_OK);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    QByteArray out;
    char buf[4096];
    int rc = Z_OK;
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
        NmeaLogger::resetForTests();
        NeighbourServices::installAppProperties(&setting);
        NeighbourServices::installLogUpload(&upload);
    }
    void TearDown() override {
        NmeaLogger::resetForTests();
        NeighbourServices::resetForTests();
    }
    QString logPath() const { return folders.storage() + "/ulvar_nmea.nmea"; }
    QString mark() { return "-----------------" + QString::number(clock.clock().epochMs()); }

    test::TempFolders folders;
    ScopedManualClock clock{5000};
    SaveLogSetting setting;
    FakeUpload upload;
};

TEST_F(NmeaLoggerTest, RunMarkFollowsExistingLogAndPrecedesTheStreamWithoutLineBreaks) {
    const QByteArray earlier(2000, 'x');
    writeFile(logPath(), earlier);
    NmeaLogger::instance().writeLog(QStringLiteral("$IIDBT,1*00\r\n"));
    EXPECT_EQ(readAll(logPath()), earlier + mark().toUtf8() + "$IIDBT,1*00\r\n");
}

TEST_F(NmeaLoggerTest, SavingOffWritesNothingUntilTurnedOnAndNoMarkThatRun) {
    setting.enabled = false;
    NmeaLogger& log = NmeaLogger::instance();
    int sizeEvents = 0;
    log.addEventListener(NmeaLogger::FILE_SIZE_CHANGED, [&](Event&) { ++sizeEvents; });
    log.writeLog(QStringLiteral("lost"));
    EXPECT_FALSE(QFileInfo::exists(logPath()));
    EXPECT_EQ(sizeEvents, 0);

    setting.enabled = true;
    log.writeLog(QStringLiteral("kept\n"));
    log.writeLog(QStringLiteral("°ü\n"));
    EXPECT_EQ(readAll(logPath()), QStringLiteral("kept\n°ü\n").toUtf8());
    EXPECT_EQ(sizeEvents, 2);
}

TEST_F(NmeaLoggerTest, TheChunkCrossingTheCapGoesInWholeAndNothingAfterIt) {
    {
        QFile f(logPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(NmeaLogger::LOG_SIZE_CAP - 1));
    }
    setting.enabled = false;  // no run mark, so the sizes stay exact
    NmeaLogger& log = NmeaLogger::instance();
    setting.enabled = true;
    int sizeEvents = 0;
    log.addEventListener(NmeaLogger::FILE_SIZE_CHANGED, [&](Event&) { ++sizeEvents; });
    log.writeLog(QStringLiteral("0123456789"));
    EXPECT_EQ(QFileInfo(logPath()).size(), NmeaLogger::LOG_SIZE_CAP + 9);
    log.writeLog(QStringLiteral("more"));
    EXPECT_EQ(QFileInfo(logPath()).size(), NmeaLogger::LOG_SIZE_CAP + 9);
    EXPECT_EQ(sizeEvents, 1);
}

TEST_F(NmeaLoggerTest, UploadSendsRawDeflateOfTheLogAndNewTextGoesToAFreshLog) {
    NmeaLogger& log = NmeaLogger::instance();
    QByteArray body;
    for (int i = 0; i < 20000; ++i) body += "$IIMWV,123.0,R,10.5,N,A*00\r\n";  // several chunks
    log.writeLog(QString::fromUtf8(body));
    const QByteArray uploaded = readAll(logPath());

    log.uploadToServer();
    ASSERT_EQ(upload.calls, 1);
    EXPECT_EQ(upload.name, QString());
    EXPECT_EQ(upload.path, folders.storage() + "/ulvar_nmea.ulvarz");
    EXPECT_EQ(inflateRaw(upload.sent), uploaded);

    // The stream goes on while the request runs; the answer 200 deletes only
    // what was sent.
    log.writeLog(QStringLiteral("after\n"));
    log.deleteLogFile();
    EXPECT_EQ(readAll(logPath()), QByteArray("after\n"));
    EXPECT_FALSE(QFileInfo::exists(folders.storage() + "/ulvar_nmea.ulvarz"));
    EXPECT_FALSE(QFileInfo::exists(log.pendingPath()));
}

TEST_F(NmeaLoggerTest, AnUnacceptedUploadIsSentAgainAheadOfNewerText) {
    NmeaLogger& log = NmeaLogger::instance();
    log.writeLog(QStringLiteral("first\n"));
    const QByteArray firstPart = readAll(logPath());
    log.uploadToServer();  // answered with an error: no deleteLogFile
    log.writeLog(QStringLiteral("second\n"));
    log.uploadToServer();
    ASSERT_EQ(upload.calls, 2);
    EXPECT_EQ(inflateRaw(upload.sent), firstPart + "second\n");
    log.deleteLogFile();
    EXPECT_FALSE(QFileInfo::exists(log.pendingPath()));
}

TEST_F(NmeaLoggerTest, UnacceptedUploadsDoNotPileUpBeyondTheCap) {
    NmeaLogger& log = NmeaLogger::instance();
    {
        QFile f(log.pendingPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(NmeaLogger::LOG_SIZE_CAP - 4));
    }
    log.writeLog(QStringLiteral("newer\n"));
    const QByteArray newer = readAll(logPath());
    log.uploadToServer();
    ASSERT_EQ(upload.calls, 1);
    // The pending data goes alone; the log stays for the next upload.
    EXPECT_EQ(QFileInfo(log.pendingPath()).size(), NmeaLogger::LOG_SIZE_CAP - 4);
    EXPECT_EQ(readAll(logPath()), newer);
    log.deleteLogFile();
    log.uploadToServer();
    ASSERT_EQ(upload.calls, 2);
    EXPECT_EQ(inflateRaw(upload.sent), newer);
}

TEST_F(NmeaLoggerTest, UploadWithoutAnyLogSendsNothing) {
    setting.enabled = false;
    NmeaLogger::instance().uploadToServer();
    EXPECT_EQ(upload.calls, 0);
    EXPECT_FALSE(QFileInfo::exists(folders.storage() + "/ulvar_nmea.ulvarz"));
}

TEST_F(NmeaLoggerTest, SizeQueryAfterASuccessfulUploadRecreatesAnEmptyLog) {
    NmeaLogger& log = NmeaLogger::instance();
    log.uploadToServer();
    log.deleteLogFile();
    EXPECT_FALSE(QFileInfo::exists(logPath()));
    EXPECT_EQ(log.getLogFile(), logPath());
    EXPECT_TRUE(QFileInfo::exists(logPath()));
    EXPECT_EQ(QFileInfo(logPath()).size(), 0);
}

}  // namespace
