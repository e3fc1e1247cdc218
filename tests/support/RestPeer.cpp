/*
 * Runs a python3 test server as a child process and steers it over its pipes: commands go in as
 * one JSON object per line, and lines starting with LISTENING, OK, REQUEST or PUSH come back.
 * readLines turns that output into the port, a count of acknowledgements, the requests received
 * and the pushed events. The commands and wait methods spin until this state changes, and return
 * false if it does not in time. The constructor reports a failed start through error_, so a test
 * should look there before it uses the peer.
 */
#include "RestPeer.h"

#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>

namespace ulvar::test {

// Header names compare without regard to case and the first match wins. A missing header and an
// empty one both give an empty string; hasHeader tells them apart.
QString RestPeer::Request::header(const QString& name) const {
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

bool RestPeer::Request::hasHeader(const QString& name) const {
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList RestPeer::Request::headerNames() const {
    QStringList names;
    for (const auto& h : headers) names << h.first;
    return names;
}

// "/api/v1/login?x=1" becomes "login". A path outside that prefix comes back whole, less its
// query.
QString RestPeer::Request::call() const {
    QString p = path.section(u'?', 0, 0);
    const QString api = QStringLiteral("/api/v1/");
    return p.startsWith(api) ? p.mid(api.size()) : p;
}

RestPeer::RestPeer(const QJsonObject& fixture, const Tls* tls) : secure_(tls != nullptr) {
    // Port 0 lets the system choose a free port, so peers running side by side do not collide; the
    // real number arrives in the LISTENING line.
    QStringList args{QStringLiteral(ULVAR_CLOUD_TEST_SERVER), QStringLiteral("--port"),
                     QStringLiteral("0")};
    if (tls)
        args << QStringLiteral("--cert") << tls->certFile << QStringLiteral("--key")
             << tls->keyFile;
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_,
                     [this] { readLines(); });
    // The server's error output goes straight to the test's own, which leaves standard output for
    // the protocol lines.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("python3"), args);
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("python3 could not be started");
        return;
    }
    // The wait also ends when the process stops, so a server that dies at once does not use up the
    // whole timeout. That is why the port is checked again: the wait may have succeeded with port_
    // still 0.
    if (!spinUntil([&] { return port_ != 0 || process_.state() != QProcess::Running; }) ||
        port_ == 0) {
        error_ = QStringLiteral("the test server did not start listening");
        return;
    }
    // An empty fixture sends no command, and the server keeps the state it started with.
    if (!fixture.isEmpty() && !setFixture(fixture))
        error_ = QStringLiteral("the test server took no fixture");
}

RestPeer::~RestPeer() {
    if (process_.state() == QProcess::Running) {
        // Closing the input first gives the server a chance to leave by itself; it is killed only
        // if it still runs after 5 seconds.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

QString RestPeer::baseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(secure_ ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port_);
}

// Takes in output that is already waiting, without blocking for more: a timeout of 0 makes the
// loop end as soon as nothing new is there.
void RestPeer::drain() {
    while (process_.waitForReadyRead(0)) {
    }
    readLines();
}

// Output arrives in arbitrary pieces, so an unfinished line stays in pending_ until its newline
// comes. Lines with an unknown start are dropped.
void RestPeer::readLines() {
    pending_ += process_.readAllStandardOutput();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        if (line.startsWith("LISTENING ")) {
            // The offset is the length of the prefix with its space: in "LISTENING 8080" the
            // number starts at 10.
            port_ = static_cast<quint16>(line.mid(10).toUInt());
        } else if (line.startsWith("PUSH ")) {
            pushed_ << QString::fromUtf8(line.mid(5));
        } else if (line == "OK") {
            ++oks_;
        } else if (line.startsWith("REQUEST ")) {
            const QJsonObject o = QJsonDocument::fromJson(line.mid(8)).object();
            Request r;
            r.method = o.value("method").toString();
            r.path = o.value("path").toString();
            // Headers travel as an array of pairs and not as an object, which keeps their order
            // and any repeated names.
            for (const QJsonValue& h : o.value("headers").toArray())
                r.headers.emplace_back(h.toArray().at(0).toString(), h.toArray().at(1).toString());
            // The body is base64 in the JSON, so bytes that are not valid text come through
            // unchanged.
            r.body = QByteArray::fromBase64(o.value("body").toString().toLatin1());
            requests_.push_back(std::move(r));
        }
    }
}

// The count is taken before writing, so success means an OK that came after this call began. An OK
// does not say which command it answers, so commands have to be sent one after another. The
// compact form matters: indented JSON would hold newlines and break the one-line framing.
bool RestPeer::command(const QJsonObject& command) {
    const int before = oks_;
    process_.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    return spinUntil([&] { return oks_ > before; });
}

bool RestPeer::setFixture(const QJsonObject& fixture) {
    return command({{"fixture", fixture}});
}

// The call is given without its prefix, "login" and not "/api/v1/login". The body is sent as a
// JSON string, so it has to be UTF-8 text; other bytes would not arrive as given.
bool RestPeer::respond(const QString& call, int status, const QByteArray& body,
                       const QList<std::pair<QString, QString>>& headers, int count) {
    QJsonArray h;
    for (const auto& [n, v] : headers) h.append(QJsonArray{n, v});
    return command({{"respond", QJsonObject{{"path", "/api/v1/" + call},
                                            {"status", status},
                                            {"body", QString::fromUtf8(body)},
                                            {"headers", h},
                                            {"count", count}}}});
}

// Sends the same command as respond with a hold flag and no count; release() is its counterpart.
bool RestPeer::hold(const QString& call, int status, const QByteArray& body,
                    const QList<std::pair<QString, QString>>& headers) {
    QJsonArray h;
    for (const auto& [n, v] : headers) h.append(QJsonArray{n, v});
    return command({{"respond", QJsonObject{{"path", "/api/v1/" + call},
                                            {"hold", true},
                                            {"status", status},
                                            {"body", QString::fromUtf8(body)},
                                            {"headers", h}}}});
}

bool RestPeer::release() {
    return command({{"release", true}});
}

bool RestPeer::push(const QString& event) {
    return command({{"push", event}});
}

bool RestPeer::clearAnswers() {
    return command({{"clear", true}});
}

// Returns copies in order of arrival, matched on call(), so requests that differ only in their
// query are found together.
std::vector<RestPeer::Request> RestPeer::requestsTo(const QString& call) const {
    std::vector<Request> out;
    for (const Request& r : requests_)
        if (r.call() == call) out.push_back(r);
    return out;
}

// n is the total held, not a number of new requests: with 3 already there, waiting for one more
// takes 4.
bool RestPeer::waitForRequests(size_t n) {
    return spinUntil([&] { return requests_.size() >= n; });
}

bool RestPeer::waitForCount(const QString& call, int n) {
    return spinUntil([&] { return count(call) >= n; });
}

// The polars are filed under "42", the account's user_id as text, because JSON object keys are
// strings; change both together.
QJsonObject oneAccountFixture(const QJsonArray& polars) {
    const QJsonObject account{
        {"email", "skipper@example.com"},
        {"password", "hunter2"},
        {"user_id", 42},
        {"devices", QJsonArray{QJsonObject{{"name", "Other&Phone OS 1"}, {"token", "tok-other"}},
                               QJsonObject{{"name", "$device"}, {"token", "tok-this"}}}}};
    return {{"accounts", QJsonArray{account}}, {"polars", QJsonObject{{"42", polars}}}};
}

}  // namespace ulvar::test
