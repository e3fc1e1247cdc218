/*
 * Runs the cloud client against a local peer that records HTTP requests, and checks what a
 * sign-in, a sign-out or a load leaves in the client's state, its headers, its events and its
 * stored keys. Most tests share one pattern: script the peer or seed a store, call start(), then
 * signIn(), and compare. The fixture's secrets object decides whether the credentials land in the
 * secret service or in the local store. List requests arrive through the event loop, so tests wait
 * for them by count or with settle() before they compare. The last test does without the fixture
 * and puts a SignInStore on a real keychain.
 */
#include "CloudClientFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTcpServer>
#include <QUrlQuery>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Limits a comparison to the headers the client sets itself. The HTTP stack adds others, such as
// Host, whose value changes with the peer's port.
const QStringList AUTH = {"Accept", "Content-Type", "email", "device-token"};

std::optional<QString> local(const QString& key) {
    return UlvarLocalStore::toText(UlvarLocalStore::getItem(key));
}

// Header name and value, in order, of the names given.
QStringList headerLines(const RestPeer::Request& r, const QStringList& of) {
    QStringList out;
    // Walks the request rather than the wanted names, so the result keeps the order of arrival,
    // and a header sent twice is listed twice and fails the comparison.
    for (const auto& [n, v] : r.headers)
        if (of.contains(n, Qt::CaseInsensitive)) out << n + QStringLiteral(": ") + v;
    return out;
}

// Gives the client's own headers the same "Name: value" form as those the peer received, so one
// expected list serves for both. Nothing is filtered here: an unexpected extra header fails the
// test.
QStringList headerLines(const HttpHeaders& headers) {
    QStringList out;
    for (const auto& [n, v] : headers)
        out << QString::fromLatin1(n) + QStringLiteral(": ") + QString::fromUtf8(v);
    return out;
}

// List equality goes position by position, so the order counts as well as the values.
const QStringList SIGNED_IN_HEADERS = {"Accept: application/json", "Content-Type: application/json",
                                       "email: skipper@example.com", "device-token: tok-this"};
const QStringList SIGNED_OUT_HEADERS = {"Accept: application/json",
                                        "Content-Type: application/json"};

}  // namespace

TEST_F(CloudClientTest, SignInWithThisDeviceKeepsItsTokenAndAsksForTheList) {
    start();
    // Read after start(), which already asks for the list once; the request caused by the sign-in
    // is then number lists + 1.
    const int lists = peer->count("get_polars");
    signIn();
    EXPECT_TRUE(events->has(CloudEvent::SIGNIN_COMPLETE));
    EXPECT_TRUE(cloud().signedIn());
    EXPECT_EQ(cloud().email(), EMAIL);
    EXPECT_EQ(cloud().token(), QStringLiteral("tok-this"));
    EXPECT_EQ(cloud().userId(), QStringLiteral("42"));
    EXPECT_EQ(cloud().deviceName(), DEVICE);
    EXPECT_EQ(headerLines(cloud().headers()), SIGNED_IN_HEADERS);

    const auto signIns = peer->requestsTo("sign_in");
    // ASSERT, not EXPECT: the test has to stop here if there is no request, as signIns[0] would
    // read past the end.
    ASSERT_EQ(signIns.size(), 1u);
    const RestPeer::Request& r = signIns[0];
    EXPECT_EQ(r.method, "POST");
    // The body is split at & and = before its values are decoded, so a value that holds one of
    // these compares equal only if the client escaped it.
    const QUrlQuery form(QString::fromUtf8(r.body));
    EXPECT_EQ(form.queryItemValue("email", QUrl::FullyDecoded), EMAIL);
    EXPECT_EQ(form.queryItemValue("password", QUrl::FullyDecoded), PASSWORD);
    EXPECT_EQ(form.queryItemValue("device_name", QUrl::FullyDecoded), DEVICE);
    // The sign-in carries none of the list's headers, only its form's type.
    EXPECT_EQ(headerLines(r, AUTH), QStringList{"Content-Type: application/x-www-form-urlencoded"});

    // Without this wait, back() could still be the request made by start(), which carries no
    // credentials.
    ASSERT_TRUE(peer->waitForCount("get_polars", lists + 1));
    EXPECT_EQ(headerLines(peer->requestsTo("get_polars").back(), AUTH), SIGNED_IN_HEADERS);

    // No secret service here: the local store holds the sign-in.
    EXPECT_EQ(local(SignInStore::EMAIL_KEY), EMAIL);
    EXPECT_EQ(local(SignInStore::TOKEN_KEY), QStringLiteral("tok-this"));
    EXPECT_EQ(local(SignInStore::DEVICE_NAME_KEY), DEVICE);
    EXPECT_EQ(local(SignInStore::USER_ID_KEY), QStringLiteral("42"));
}

// A sign-in that does not end with this device's token leaves everything as it
// was: signed out stays signed out, and a signed-in user stays signed in.
TEST_F(CloudClientTest, EveryFailedSignInKeepsTheStateBeforeIt) {
    // One way to fail: script sets the peer's answer, expected is the text after the error event's
    // name and colon, and asksForList tells whether the client requests the list although the
    // sign-in failed.
    struct Case {
        const char* what;
        std::function<void(RestPeer&)> script;
        QString expected;
        bool asksForList;
    };
    const QJsonObject otherDeviceOnly{
        {"accounts",
         QJsonArray{QJsonObject{
             {"email", "skipper@example.com"},
             {"password", "hunter2"},
             {"user_id", 42},
             {"devices", QJsonArray{QJsonObject{{"name", "Other&Phone"}, {"token", "t2"}}}}}}}};
    // Only the two 200 answers are followed by a list request. An empty 401 body reads as no
    // connection, while a 500 body that is not JSON yields a text with the status. Several errors
    // are joined by "|" in one event.
    const std::vector<Case> cases = {
        {"200 without this device",
         [&](RestPeer& p) {
             p.respond("sign_in", 200,
                       R"({"devices":[{"name":"Other&Phone","token":"t2"}],"user_id":7})");
         },
         CloudHandler::NO_DEVICE_TEXT, true},
        {"200 that is not JSON", [](RestPeer& p) { p.respond("sign_in", 200, "<html>"); },
         CloudHandler::NO_DEVICE_TEXT, true},
        {"401 with two errors",
         [](RestPeer& p) {
             p.respond("sign_in", 401, R"({"errors":["Wrong e-mail.","Wrong password."]})");
         },
         "Wrong e-mail.|Wrong password.", false},
        {"401 with an empty body", [](RestPeer& p) { p.respond("sign_in", 401, ""); },
         CloudHandler::NO_CONNECTION_TEXT, false},
        {"500 without an errors list", [](RestPeer& p) { p.respond("sign_in", 500, "oops"); },
         "The service refused the sign-in (HTTP status 500).", false},
        {"no answer at all",
         [](RestPeer& p) {
             // Qt sends a request again once when a kept-alive connection drops.
             p.respond("sign_in", 0, {}, {}, 3);
         },
         CloudHandler::NO_CONNECTION_TEXT, false},
    };
    // Six cases from two starting states make twelve rounds, each named in the trace when a check
    // fails.
    for (const bool signedInBefore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (signedInBefore ? ", signed in" : ", signed out"));
            // Each round needs an empty store and the default answers. Otherwise start() would
            // load the sign-in of an earlier round, and the previous case's failure would meet the
            // preparing sign-in below.
            UlvarLocalStore::reset();
            ASSERT_TRUE(peer->clearAnswers());
            start();
            if (signedInBefore) {
                signIn();
                ASSERT_TRUE(cloud().signedIn());
                // Lets the list request of this first sign-in finish before the count is read, so
                // it is not charged to the failing one.
                ASSERT_TRUE(settle());
            }
            const QStringList headersBefore = headerLines(cloud().headers());
            const auto tokenBefore = local(SignInStore::TOKEN_KEY);
            const int lists = peer->count("get_polars");
            // Installed only now, since the preparing sign-in above has to succeed.
            c.script(*peer);
            // The preparing sign-in logged its own SIGNIN_COMPLETE, which would fail the check
            // below that there is none.
            events->lines.clear();
            signIn();
            // Compares the whole list, so a second error event fails the test too.
            EXPECT_EQ(events->withPrefix(CloudEvent::SIGNIN_ERROR),
                      QStringList{CloudEvent::SIGNIN_ERROR + u':' + c.expected});
            EXPECT_FALSE(events->has(CloudEvent::SIGNIN_COMPLETE));
            EXPECT_EQ(cloud().signedIn(), signedInBefore);
            EXPECT_EQ(headerLines(cloud().headers()), headersBefore);
            EXPECT_EQ(local(SignInStore::TOKEN_KEY), tokenBefore);
            // Gives a list request time to arrive; only then does an unchanged count show that
            // none was sent.
            ASSERT_TRUE(settle());
            EXPECT_EQ(peer->count("get_polars"), lists + (c.asksForList ? 1 : 0));
            if (c.asksForList) {
                EXPECT_EQ(headerLines(peer->requestsTo("get_polars").back(), AUTH),
                          signedInBefore ? SIGNED_IN_HEADERS : SIGNED_OUT_HEADERS);
            }
        }
    }
}

TEST_F(CloudClientTest, NoServerListeningIsUnableToConnect) {
    // Port 0 lets the system pick a free port. Closing the server again leaves a port number on
    // which nothing listens, so the connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    CloudClient::Options o = options();
    o.endpoints = *CloudEndpoints::forServer(QStringLiteral("http://127.0.0.1:%1").arg(port));
    make(o);
    signIn();
    EXPECT_EQ(events->withPrefix(CloudEvent::SIGNIN_ERROR),
              QStringList{CloudEvent::SIGNIN_ERROR + u':' + CloudHandler::NO_CONNECTION_TEXT});
    EXPECT_FALSE(cloud().signedIn());
}

TEST_F(CloudClientTest, OfTwoEntriesWithThisDevicesNameTheFirstTokenCounts) {
    QJsonObject fixture = oneAccountFixture();
    QJsonArray accounts = fixture["accounts"].toArray();
    QJsonObject account = accounts[0].toObject();
    account["devices"] = QJsonArray{QJsonObject{{"name", "$device"}, {"token", "tok-first"}},
                                    QJsonObject{{"name", "$device"}, {"token", "tok-second"}}};
    // Qt's JSON arrays and objects are values, so account and accounts are copies. Each must be
    // written back into its parent, or the peer would get the fixture unchanged.
    accounts[0] = account;
    fixture["accounts"] = accounts;
    ASSERT_TRUE(peer->setFixture(fixture));
    start();
    signIn();
    EXPECT_EQ(cloud().token(), QStringLiteral("tok-first"));
}

TEST_F(CloudClientTest, HeadersAfterLoadSignOutAndSignInAgainAreNeverDoubled) {
    // Seeded before start(), which is what loads the stored sign-in.
    UlvarLocalStore::setItems({{SignInStore::EMAIL_KEY, UlvarLocalStore::fromText(EMAIL)},
                               {SignInStore::TOKEN_KEY, UlvarLocalStore::fromText("tok-this")},
                               {SignInStore::DEVICE_NAME_KEY, UlvarLocalStore::fromText(DEVICE)},
                               {SignInStore::USER_ID_KEY, UlvarLocalStore::fromText("42")}});
    start();
    EXPECT_TRUE(cloud().signedIn());
    EXPECT_EQ(headerLines(cloud().headers()), SIGNED_IN_HEADERS);
    // The first list request already carries the stored sign-in.
    EXPECT_EQ(headerLines(peer->requestsTo("get_polars").front(), AUTH), SIGNED_IN_HEADERS);

    cloud().remove(true);
    EXPECT_TRUE(events->has(CloudEvent::SIGNOUT));
    EXPECT_FALSE(cloud().signedIn());
    EXPECT_FALSE(cloud().userId());
    EXPECT_EQ(headerLines(cloud().headers()), SIGNED_OUT_HEADERS);
    for (const QString& key : {SignInStore::EMAIL_KEY, SignInStore::TOKEN_KEY,
                               SignInStore::DEVICE_NAME_KEY, SignInStore::USER_ID_KEY})
        EXPECT_FALSE(local(key)) << key.toStdString();

    signIn();
    EXPECT_EQ(headerLines(cloud().headers()), SIGNED_IN_HEADERS);
    // Signs in while already signed in: the old email and device-token headers have to be
    // replaced, not joined by a second pair.
    signIn();
    EXPECT_EQ(headerLines(cloud().headers()), SIGNED_IN_HEADERS);
}

// The e-mail and the token live in the secret service when one answers.
TEST_F(CloudClientTest, TheSecretServiceKeepsTheCredentialsOutOfTheLocalStore) {
    secrets.available = true;
    start();
    signIn();
    EXPECT_EQ(secrets.values[SignInStore::EMAIL_KEY], EMAIL);
    EXPECT_EQ(secrets.values[SignInStore::TOKEN_KEY], QStringLiteral("tok-this"));
    EXPECT_FALSE(local(SignInStore::EMAIL_KEY));
    EXPECT_FALSE(local(SignInStore::TOKEN_KEY));
    // Only the e-mail and the token move to the secret service; the device name and the user id
    // stay in the local store even when it answers.
    EXPECT_EQ(local(SignInStore::DEVICE_NAME_KEY), DEVICE);
    EXPECT_EQ(local(SignInStore::USER_ID_KEY), QStringLiteral("42"));

    ASSERT_TRUE(settle());
    start();  // the next run
    EXPECT_TRUE(cloud().signedIn());
    // The local store holds no token at this point, so this value can only have come from the
    // secret service.
    EXPECT_EQ(cloud().token(), QStringLiteral("tok-this"));

    cloud().remove(true);
    EXPECT_TRUE(secrets.values.empty());
}

TEST_F(CloudClientTest, WithoutASecretServiceTheCredentialsGoToAnOwnerOnlyLocalStore) {
    start();
    signIn();
    EXPECT_TRUE(secrets.values.empty());
    EXPECT_EQ(local(SignInStore::TOKEN_KEY), QStringLiteral("tok-this"));
    // The expected modes are 0600 for the file and 0700 for the folder, which needs the execute
    // bit to be entered.
    const auto ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto ownerOnlyFolder = ownerOnlyFile | QFileDevice::ExeOwner;
    // Masks the result down to the owner, group and other bits, because QFileDevice also has flags
    // for the current user that could upset the equality.
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                     QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                     QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(UlvarLocalStore::filePath()).permissions() & all, ownerOnlyFile);
    EXPECT_EQ(QFileInfo(UlvarLocalStore::storageDirectory()).permissions() & all, ownerOnlyFolder);
}

TEST_F(CloudClientTest, LoadTakesTheLocalValueOfAKeyTheSecretServiceDoesNotHold) {
    secrets.available = true;
    // The choice is made key by key: the token is in both places and the service's value wins,
    // while the e-mail is only in the local store and is taken from there.
    secrets.values[SignInStore::TOKEN_KEY] = QStringLiteral("tok-secret");
    UlvarLocalStore::setItems({{SignInStore::EMAIL_KEY, UlvarLocalStore::fromText(EMAIL)},
                               {SignInStore::TOKEN_KEY, UlvarLocalStore::fromText("tok-local")}});
    start();
    EXPECT_EQ(cloud().email(), EMAIL);
    EXPECT_EQ(cloud().token(), QStringLiteral("tok-secret"));
}

// A secret service that answers late: the start waits for it, and a sign-out
// made before its answers to the sign-in is never undone by them.
TEST_F(CloudClientTest, LateSecretServiceAnswersNeitherStallNorUndoASignOut) {
    secrets.deferred = true;
    make();
    client->start();
    // Runs the event loop for a moment, so that a list request sent too early would reach the peer
    // and be counted.
    spinBriefly();
    EXPECT_EQ(peer->count("get_polars"), 0);  // the stored sign-in is not in yet
    secrets.flush();
    ASSERT_TRUE(peer->waitForCount("get_polars", 1));

    signIn();
    ASSERT_TRUE(cloud().signedIn());
    cloud().remove(true);
    // A failed write to the service normally ends in the local store. The flush moves that moment
    // behind the sign-out, when the keys must stay gone.
    secrets.flush();  // the writes fail (no service) after the sign-out
    EXPECT_FALSE(local(SignInStore::EMAIL_KEY));
    EXPECT_FALSE(local(SignInStore::TOKEN_KEY));
}

// QtKeychain itself: where no secret service answers (as in CI) it says so,
// and the sign-in goes to the local store.
TEST(KeychainSecretStoreTest, AnswersAndFallsBackToTheLocalStoreWithoutAService) {
    TempFolders folders;
    UlvarLocalStore::resetForTests();
    // The process id in the service name keeps runs on one machine apart, so the read below should
    // find nothing stored.
    KeychainSecretStore keychain(
        QStringLiteral("Ulvar cloud test %1").arg(QCoreApplication::applicationPid()));
    std::optional<SecretStore::Result> result;
    keychain.read(SignInStore::TOKEN_KEY,
                  [&](SecretStore::Result r, const QString&) { result = r; });
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
    EXPECT_NE(*result, SecretStore::Result::Found);
    // Any other result means that a service did answer, and then the fallback cannot be tested.
    if (*result != SecretStore::Result::Unavailable)
        GTEST_SKIP() << "a secret service answers here";

    SignInStore store(keychain);
    store.save({QStringLiteral("a@b.c"), QStringLiteral("Dev"), QStringLiteral("tok"),
                QStringLiteral("1")});
    // The test waits for the token alone and reads the e-mail straight after, so the e-mail must
    // be stored no later than the token.
    ASSERT_TRUE(spinUntil([] { return local(SignInStore::TOKEN_KEY).has_value(); }));
    EXPECT_EQ(local(SignInStore::EMAIL_KEY), QStringLiteral("a@b.c"));
    UlvarLocalStore::resetForTests();
}
