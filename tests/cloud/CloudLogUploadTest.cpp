/*
 * Checks the upload of the recorded NMEA log: when a request is sent, which bytes it holds, what
 * is deleted after the answer, and what reaches the logs. The client and the logger are linked
 * both ways: the client gets the logger through services, and the logger gets the cloud handler
 * through logServices.logUpload once the client exists. writeLog() fills the log file, and
 * uploadToServer() sends its data as a zip upload. The peer can hold an answer back, so that a
 * test can act while the request is open.
 */
#include "CloudClientFixture.h"
#include "logs/NmeaLogger.h"
#include "logs/SaveLogSetting.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Ignores alerts and keeps each warning as "type:message", the form compared in the test of the
// 500 answer.
struct FakeNotifications final : INotificationService {
    void createAlert(int, const QString&, int, std::function<void()>,
                     std::function<void()>) override {}
    void createWarning(int type, const QString& msg, int) override {
        warnings << QStringLiteral("%1:").arg(type) + msg;
    }
    QStringList warnings;
};

// Everything that reaches a log: the system log, the WebSocket's lines and
// Qt's own messages.
class AllLogs {
  public:
    AllLogs() {
        // Set before the handler is installed, because from then on a Qt message may arrive and
        // goes through current().
        current() = this;
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                              const QString& m) { current()->qtLines << m; });
    }
    ~AllLogs() {
        // Qt gets its former handler back first; after that no message needs current().
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    // The system log's lines come first and Qt's after them, so the order between the two groups
    // is not the order in time.
    QStringList lines() const { return capture_.lines + qtLines; }
    QStringList qtLines;

  private:
    // A Qt message handler is a plain function pointer, so the lambda cannot capture this and
    // finds the object here. Only one AllLogs can therefore be in use at a time.
    static AllLogs*& current() {
        static AllLogs* c = nullptr;
        return c;
    }
    LogCapture capture_{};
    QtMessageHandler previous_;
};

class CloudLogUploadTest : public CloudClientTest {
  protected:
    void SetUp() override {
        CloudClientTest::SetUp();
        setting.setEnabled(true);
        nmeaLog = std::make_unique<NmeaLogger>(setting, logServices);
        // make() hands services to the client, so both pointers have to be set before a test calls
        // start().
        services.nmeaLog = nmeaLog.get();
        services.notifications = &notifications;
    }
    void TearDown() override {
        // The logger lets go of the cloud handler before the base class destroys the client. The
        // logger itself goes last, because the client was given a pointer to it.
        logServices.logUpload = nullptr;
        CloudClientTest::TearDown();
        nmeaLog.reset();
    }
    void startSignedIn() {
        storeSignIn();
        start();
        // Possible only after start(), which makes the client that owns the handler.
        logServices.logUpload = &cloud();
        ASSERT_TRUE(settle());
    }
    QString logPath() const { return folders.storage() + "/ulvar_nmea.nmea"; }
    QString uploadPath() const { return folders.storage() + "/ulvar_nmea.ulvarz"; }

    SaveLogSetting setting;
    LogServices logServices;
    std::unique_ptr<NmeaLogger> nmeaLog;
    FakeNotifications notifications;
};

}  // namespace

TEST_F(CloudLogUploadTest, SignedOutNothingIsSent) {
    start();
    // The handler is connected and there is data to send, so the missing sign-in is what keeps the
    // request back.
    logServices.logUpload = &cloud();
    nmeaLog->writeLog("$IIDBT,1*00\r\n");
    nmeaLog->uploadToServer();
    ASSERT_TRUE(settle());
    EXPECT_EQ(peer->count("save_log_file"), 0);
}

TEST_F(CloudLogUploadTest, TheMultipartBytesAreExactAndA200DeletesOnlyWhatWasSent) {
    startSignedIn();
    QByteArray stream;
    for (int i = 0; i < 2000; ++i) stream += "$IIMWV,123.0,R,10.5,N,A*00\r\n";
    nmeaLog->writeLog(stream);
    // Holding the answer leaves time to read the upload file, which a 200 deletes, and to write
    // more data meanwhile.
    ASSERT_TRUE(peer->hold("save_log_file", 200, "{}"));
    nmeaLog->uploadToServer();
    ASSERT_TRUE(peer->waitForCount("save_log_file", 1));
    const QByteArray sent = readFile(uploadPath());
    ASSERT_FALSE(sent.isEmpty());

    const RestPeer::Request r = peer->requestsTo("save_log_file")[0];
    EXPECT_EQ(r.method, "POST");
    // Allows 0 or up to nine digits without a leading zero. That alone would let 999,999,999
    // through, so the comparison below adds the upper bound.
    const QRegularExpression type("^multipart/form-data; boundary=----(0|[1-9][0-9]{0,8})$");
    const auto m = type.match(r.header("Content-Type"));
    ASSERT_TRUE(m.hasMatch()) << r.header("Content-Type").toStdString();
    const QByteArray n = m.captured(1).toLatin1();
    EXPECT_LE(n.toLongLong(), 100'000'000);
    // Keeps the four headers of interest in the order they arrived. The content type is shortened,
    // as its boundary was matched above.
    QStringList order;
    for (const auto& [name, value] : r.headers)
        if (QStringList{"Content-Type", "Accept", "email", "device-token"}.contains(
                name, Qt::CaseInsensitive))
            order << name + ": " + (name == "Content-Type" ? QString("multipart") : value);
    EXPECT_EQ(order, (QStringList{"Content-Type: multipart", "Accept: application/json",
                                  "email: skipper@example.com", "device-token: tok-this"}));
    // Each delimiter is "--" followed by the boundary "----" and n, hence the six hyphens.
    const QByteArray expected =
        "------" + n +
        "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"ulvar_nmea.ulvarz\"\r\n"
        "Content-Type: application/zip\r\n\r\n" +
        sent + "\r\n------" + n + "--\r\n";
    EXPECT_EQ(r.body, expected);

    // The stream goes on while the request runs; the answer deletes only the
    // data that went.
    nmeaLog->writeLog("after\n");
    ASSERT_TRUE(peer->release());
    ASSERT_TRUE(spinUntil([&] { return !QFileInfo::exists(uploadPath()); }));
    EXPECT_FALSE(QFileInfo::exists(nmeaLog->pendingPath()));
    // The line written during the request is in the log file, apart from the data being sent, and
    // so outlives the deletion.
    EXPECT_EQ(readFile(logPath()), QByteArray("after\n"));
    EXPECT_TRUE(notifications.warnings.isEmpty());
}

TEST_F(CloudLogUploadTest, A500DeletesNothingAndShowsAWarning) {
    startSignedIn();
    nmeaLog->writeLog("$IIDBT,1*00\r\n");
    ASSERT_TRUE(peer->respond("save_log_file", 500, "{}"));
    nmeaLog->uploadToServer();
    ASSERT_TRUE(peer->waitForCount("save_log_file", 1));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(QFileInfo::exists(uploadPath()));
    // The upload file and the pending data both stay, so a failed upload loses nothing that was
    // recorded.
    EXPECT_TRUE(QFileInfo::exists(nmeaLog->pendingPath()));
    EXPECT_EQ(notifications.warnings,
              QStringList{QStringLiteral("%1:").arg(CloudHandler::UPLOAD_WARNING_KIND) +
                          CloudHandler::UPLOAD_FAILED_TEXT});
}

TEST_F(CloudLogUploadTest, AnUploadAskedForWhileOneRunsGoesAfterItWithTheNewerDataOnly) {
    startSignedIn();
    nmeaLog->writeLog("first\n");
    ASSERT_TRUE(peer->hold("save_log_file", 200, "{}"));
    nmeaLog->uploadToServer();
    ASSERT_TRUE(peer->waitForCount("save_log_file", 1));
    nmeaLog->writeLog("second\n");
    nmeaLog->uploadToServer();
    // Gives a second request that started too early the time to show up before the count is read.
    spinBriefly();
    EXPECT_EQ(peer->count("save_log_file"), 1);

    // The answer to the first request sets off the second upload without another call.
    ASSERT_TRUE(peer->release());
    ASSERT_TRUE(peer->waitForCount("save_log_file", 2));
    const QByteArray body = peer->requestsTo("save_log_file")[1].body;
    ASSERT_TRUE(settle());
    EXPECT_FALSE(QFileInfo::exists(nmeaLog->pendingPath()));
    // Passes when the log file is gone as well as when it exists without the line: either way
    // "second" went with the second upload.
    EXPECT_FALSE(QFileInfo::exists(logPath()) && readFile(logPath()).contains("second"));
    EXPECT_TRUE(body.contains("filename=\"ulvar_nmea.ulvarz\""));
}

// Only the method, the path and the status of a request are logged: never the
// e-mail, the password, a token, the device name or a body.
TEST_F(CloudLogUploadTest, NoSecretReachesAnyLog) {
    // Created before start(), so the lines of the first list request are caught too.
    AllLogs logs;
    start();
    logServices.logUpload = &cloud();
    // No sign-in was stored, so the e-mail and the password really go through the client here and
    // could end up in a line.
    signIn();
    ASSERT_TRUE(settle());
    nmeaLog->writeLog("$IIDBT,1*00\r\n");
    nmeaLog->uploadToServer();
    ASSERT_TRUE(peer->waitForCount("save_log_file", 1));
    ASSERT_TRUE(settle());
    const QStringList lines = logs.lines();
    // Proves that the request lines were captured; on an empty list the search for secrets below
    // would pass without testing anything.
    EXPECT_EQ(lines.filter("POST /api/v1/sign_in 200").size(), 1);
    EXPECT_EQ(lines.filter("POST /api/v1/save_log_file 200").size(), 1);
    for (const QString& secret :
         {EMAIL, PASSWORD, QString("tok-this"), QString("tok-other"), DEVICE})
        EXPECT_TRUE(lines.filter(secret).isEmpty()) << secret.toStdString();
}
