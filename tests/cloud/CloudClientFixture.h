#pragma once

#include "CloudTestSupport.h"
#include "base/Clock.h"
#include "cloud/CloudClient.h"
#include "cloud/CloudEvent.h"
#include "cloud/PolarFile.h"
#include "core/UlvarLocalStore.h"
#include "support/RestPeer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <memory>

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace ulvar::test {

// A secret service held in memory: `available` false answers as a machine
// without one does; `deferred` keeps the answers until flush().
class FakeSecretStore final : public SecretStore {
  public:
    void read(const QString& key, ReadDone done) override {
        answer([this, key, done] {
            if (!available) return done(Result::Unavailable, {});
            auto it = values.find(key);
            it == values.end() ? done(Result::Absent, {}) : done(Result::Found, it->second);
        });
    }
    void write(const QString& key, const QString& value, WriteDone done) override {
        answer([this, key, value, done] {
            if (available) values[key] = value;
            done(available);
        });
    }
    void remove(const QString& key) override {
        answer([this, key] { values.erase(key); });
    }
    void flush() {
        auto waiting = std::move(waiting_);
        for (auto& f : waiting) f();
    }

    bool available = false;
    bool deferred = false;
    std::map<QString, QString> values;

  private:
    void answer(std::function<void()> f) {
        if (deferred)
            waiting_.push_back(std::move(f));
        else
            f();
    }
    std::vector<std::function<void()>> waiting_;
};

// Every event of the cloud client and its polar list as a line:
// "signInComplete", "signInError:<text>|<text>", "signOut", "getPolarsError",
// "status:<n>", "ready", "added".
class CloudEventLog {
  public:
    explicit CloudEventLog(CloudClient& client) {
        CloudHandler& c = client.cloud();
        for (const QString& type :
             {CloudEvent::SIGNIN_COMPLETE, CloudEvent::SIGNOUT, CloudEvent::GET_POLARS_ERROR})
            c.addEventListener(type, [this](Event& e) { lines << e.type(); });
        c.addEventListener(CloudEvent::SIGNIN_ERROR, [this](Event& e) {
            lines << e.type() + u':' + e.dataAs<QStringList>()->join(u'|');
        });
        PolarFileHandler& p = client.polarList();
        p.addEventListener(PolarHandlerEvent::POLAR_LIST_STATUS_CHANGE, [this, &p](Event&) {
            lines << QStringLiteral("status:%1").arg(p.status());
        });
        p.addEventListener(PolarHandlerEvent::POLAR_LIST_READY,
                           [this](Event&) { lines << QStringLiteral("ready"); });
        p.addEventListener(PolarHandlerEvent::POLAR_ELEMENT_ADDED,
                           [this](Event&) { lines << QStringLiteral("added"); });
    }
    bool has(const QString& line) const { return lines.contains(line); }
    int count(const QString& line) const { return static_cast<int>(lines.count(line)); }
    QStringList withPrefix(const QString& prefix) const {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith(prefix)) out << l;
        return out;
    }
    QStringList lines;
};

// A cloud client against the stand-in service on the loopback, in temporary
// storage folders, on a manual clock, with a fake secret service and network.
class CloudClientTest : public ::testing::Test {
  protected:
    static inline const QString EMAIL = QStringLiteral("skipper@example.com");
    static inline const QString PASSWORD = QStringLiteral("hunter2");
    static inline const QString DEVICE = QStringLiteral("Maker&Ulvar OS 1.0");

    void SetUp() override {
        UlvarLocalStore::resetForTests();
        ASSERT_TRUE(peer->error().isEmpty()) << peer->error().toStdString();
    }
    void TearDown() override {
        client.reset();
        UlvarLocalStore::resetForTests();
    }

    CloudClient::Options options() const {
        CloudClient::Options o;
        o.endpoints = *CloudEndpoints::forServer(peer->baseUrl());
        o.deviceName = DEVICE;
        return o;
    }
    // Makes the client (and its event log) without starting it.
    void make(const CloudClient::Options& o) {
        events.reset();
        client.reset();
        client = std::make_unique<CloudClient>(o, secrets, network, services);
        events = std::make_unique<CloudEventLog>(*client);
    }
    void make() { make(options()); }
    // Makes and starts the client, and waits for its first list request.
    void start() {
        make();
        const int before = peer->count(QStringLiteral("get_polars"));
        client->start();
        ASSERT_TRUE(peer->waitForCount(QStringLiteral("get_polars"), before + 1));
    }
    // The sign-in of the fixture's account as the previous run left it.
    static void storeSignIn() {
        UlvarLocalStore::setItems(
            {{SignInStore::EMAIL_KEY, UlvarLocalStore::fromText(EMAIL)},
             {SignInStore::TOKEN_KEY, UlvarLocalStore::fromText(QStringLiteral("tok-this"))},
             {SignInStore::DEVICE_NAME_KEY, UlvarLocalStore::fromText(DEVICE)},
             {SignInStore::USER_ID_KEY, UlvarLocalStore::fromText(QStringLiteral("42"))}});
    }
    // Starts signed in with these polars on the service and waits until the
    // list is merged and every download has ended.
    void startWith(const QJsonArray& polarList) {
        ASSERT_TRUE(peer->setFixture(oneAccountFixture(polarList)));
        storeSignIn();
        start();
        ASSERT_TRUE(settle());
    }
    QStringList ids() const {
        QStringList out;
        for (const auto& p : client->polarList().container()) out << p->id();
        return out;
    }
    QStringList downloadedIds() const {
        QStringList out;
        for (const auto& r : peer->requestsTo(QStringLiteral("download_polar")))
            out << r.path.section(QStringLiteral("id="), 1);
        return out;
    }
    CloudHandler& cloud() { return client->cloud(); }
    PolarFileHandler& polars() { return client->polarList(); }

    // Signs in and waits for the outcome's event.
    void signIn(const QString& email = EMAIL, const QString& password = PASSWORD) {
        const int before = static_cast<int>(events->lines.size());
        cloud().signIn(email, password);
        ASSERT_TRUE(spinUntil([&] {
            for (int i = before; i < events->lines.size(); ++i)
                if (events->lines[i] == CloudEvent::SIGNIN_COMPLETE ||
                    events->lines[i].startsWith(CloudEvent::SIGNIN_ERROR))
                    return true;
            return false;
        }));
    }
    // Waits until no request of the client is running and the queue is idle.
    bool settle() {
        spinBriefly();
        // A push channel still opening asks for the list once it is open, so
        // it must have opened (or given up) before anything is counted.
        const bool idle = spinUntil([&] {
            return cloud().http().running() == 0 && !cloud().isDownloading() &&
                   cloud().polarDownloadQueue().empty() &&
                   client->pushChannel().websocket().readyState() != WebSocketState::CONNECTING;
        });
        peer->drain();
        return idle;
    }
    QStringList headerNames(const RestPeer::Request& r, const QStringList& of) const {
        QStringList names;
        for (const QString& n : r.headerNames())
            if (of.contains(n, Qt::CaseInsensitive)) names << n;
        return names;
    }
    QString polarsFolder() const { return folders.storage() + QStringLiteral("/polars"); }
    QStringList polarFiles() const {
        return QDir(polarsFolder()).entryList(QDir::Files, QDir::Name);
    }

    TempFolders folders;
    ScopedManualClock clock{1000};
    FakeNetworkMonitor network;
    FakeSecretStore secrets;
    CloudHandler::Services services;
    std::unique_ptr<RestPeer> peer = std::make_unique<RestPeer>(oneAccountFixture());
    std::unique_ptr<CloudClient> client;
    std::unique_ptr<CloudEventLog> events;
};

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A polar of the fixture.
inline QJsonObject polarEntry(const QString& id, const QString& name, const QString& content,
                              const QJsonValue& fileName = QJsonValue()) {
    QJsonObject o{{"id", id}, {"name", name}, {"content", content}};
    if (!fileName.isNull()) o.insert("filename", fileName);
    return o;
}

}  // namespace ulvar::test
