#include "CloudClientFixture.h"
#include "cloud/Multipart.h"

using namespace ulvar;
using namespace ulvar::test;

TEST(MultipartTest, AnEmptyFormIsTheClosingLineAndNZeroIsTheDigitZero) {
    const Multipart m(QUrl("http://127.0.0.1/x"), [] { return 0.0; });
    const Multipart::Request r = m.request();
    EXPECT_EQ(r.method, "POST");
    ASSERT_EQ(r.headers.size(), 1u);
    EXPECT_EQ(r.headers[0], HttpHeader("Content-Type", "multipart/form-data; boundary=----0"));
    // The closing line is "--", the boundary "----0" and "--" again, with no part before it.
    EXPECT_EQ(r.body, QByteArray("------0--\r\n"));
}

TEST(MultipartTest, FieldsComeBeforeFilesAndEachRequestHoldsThePartsOnce) {
    // 0.123456789 x 100,000,000 = 12,345,678.9, taken to the nearest: 12345679.
    Multipart m(QUrl("http://127.0.0.1/x"), [] { return 0.123456789; });
    // Added before the field but expected after it: the order in the body goes by kind, not by
    // call. The length is given because the content starts with a zero byte, which would otherwise
    // end the literal.
    m.addFile("file", QByteArray("\x00\x01\r\n", 4), "application/zip", "a.bin");
    m.addField("note", "hello");
    const QByteArray expected =
        "------12345679\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhello\r\n"
        "------12345679\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.bin\"\r\n"
        "Content-Type: application/zip\r\n\r\n" +
        QByteArray("\x00\x01\r\n", 4) + "\r\n------12345679--\r\n";
    EXPECT_EQ(m.request().body, expected);
    // Building the request does not use up the parts, so a second call gives the same bytes.
    EXPECT_EQ(m.request().body, expected);
    m.clear();
    EXPECT_EQ(m.request().body, QByteArray("------12345679--\r\n"));
}

TEST(CloudEndpointsTest, PlainHttpOnlyOnTheLoopback) {
    struct Row {
        QString base;
        // Empty where the base address has to be refused.
        std::optional<QString> websocket;
    };
    // An accepted base turns https into wss and http into ws, and a trailing slash is dropped. A
    // path, user info, another scheme, or plain http to a host off the loopback gives no
    // endpoints.
    const std::vector<Row> table = {
        {"https://cloud.example.com", QString("wss://cloud.example.com/websocket")},
        {"https://127.0.0.1:8443/", QString("wss://127.0.0.1:8443/websocket")},
        {"http://127.0.0.1:8080", QString("ws://127.0.0.1:8080/websocket")},
        {"http://localhost:8080", QString("ws://localhost:8080/websocket")},
        {"http://cloud.example.com", std::nullopt},
        {"http://192.0.2.1:80", std::nullopt},
        {"https://cloud.example.com/api", std::nullopt},
        {"ftp://127.0.0.1", std::nullopt},
        {"https://user:pw@cloud.example.com", std::nullopt},
        {"not a url", std::nullopt},
    };
    for (const Row& r : table) {
        const auto e = CloudEndpoints::forServer(r.base);
        // Ends the test on a mismatch, so the expected address below is only dereferenced when
        // there is one.
        ASSERT_EQ(e.has_value(), r.websocket.has_value()) << r.base.toStdString();
        if (e) {
            EXPECT_EQ(e->websocket, *r.websocket) << r.base.toStdString();
        }
    }
    const CloudEndpoints builtIn;
    EXPECT_EQ(builtIn.server, "https://cloud.example.com");
    EXPECT_EQ(builtIn.websocket, "wss://cloud.example.com/websocket");
}

// The service over https with a throw-away CA given through the trust seam;
// without that CA the same server is refused before anything is sent.
class CloudHttpsTest : public CloudClientTest {
  protected:
    void SetUp() override {
        certs = TestCertificates::get();
        if (!certs) GTEST_FAIL() << TestCertificates::error.toStdString();
        const RestPeer::Tls tls{certs->file("localhost.pem"), certs->file("localhost.key")};
        // Replaces the plain peer before the base SetUp() checks it for errors; options() later
        // takes the https address from this one.
        peer = std::make_unique<RestPeer>(oneAccountFixture(), &tls);
        CloudClientTest::SetUp();
    }
    const TestCertificates* certs = nullptr;
};

TEST_F(CloudHttpsTest, SignInOverTlsWithTheTestCa) {
    ASSERT_TRUE(peer->baseUrl().startsWith("https://127.0.0.1:"));
    CloudClient::Options o = options();
    // This is what lets the client accept the peer's certificate; the next test leaves it out.
    o.extraCaCertificates = {certs->ca};
    make(o);
    signIn();
    EXPECT_TRUE(events->has(CloudEvent::SIGNIN_COMPLETE));
    EXPECT_EQ(peer->count("sign_in"), 1);
}

TEST_F(CloudHttpsTest, AnUntrustedServerGetsNothing) {
    make(options());
    signIn();
    EXPECT_EQ(events->withPrefix(CloudEvent::SIGNIN_ERROR),
              QStringList{CloudEvent::SIGNIN_ERROR + u':' + CloudHandler::NO_CONNECTION_TEXT});
    // The failure comes before the request, so the sign-in data never reached the service.
    EXPECT_EQ(peer->count("sign_in"), 0);
}

// A request that moves nothing for the time-out (on the installed clock) is
// given up, so the download queue moves on.
TEST_F(CloudClientTest, ASilentServerIsGivenUpAfterTheTimeOut) {
    // The hold catches one request: p1 hangs, while p2 is answered as usual once its turn comes.
    ASSERT_TRUE(peer->hold("download_polar"));
    ASSERT_TRUE(peer->setFixture(oneAccountFixture(
        {polarEntry("p1", "1", "a", "1.csv"), polarEntry("p2", "2", "b", "2.csv")})));
    // The polars and the stored sign-in must be in place before start(), which sends the first
    // list request.
    storeSignIn();
    start();
    ASSERT_TRUE(peer->waitForCount("download_polar", 1));
    spinBriefly();
    clock.advance(CloudHttp::DEFAULT_TIMEOUT_MS);
    ASSERT_TRUE(peer->waitForCount("download_polar", 2));
    ASSERT_TRUE(settle());
    EXPECT_EQ(polarFiles(), QStringList{"p2.csv"});
    peer->release();
}
