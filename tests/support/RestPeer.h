#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace ulvar::test {

// The stand-in cloud service (cloud_test_server.py, written without the
// client's code) run on 127.0.0.1 and an ephemeral port for one test. It
// records every request, method, path, ordered headers and body, and takes
// scripted answers.
class RestPeer {
  public:
    struct Request {
        QString method;
        // With the query.
        QString path;
        std::vector<std::pair<QString, QString>> headers;
        QByteArray body;
        // The first header of that name (any case); empty when absent.
        QString header(const QString& name) const;
        bool hasHeader(const QString& name) const;
        QStringList headerNames() const;
        // The path less "/api/v1/" and the query.
        QString call() const;
    };
    struct Tls {
        QString certFile;
        QString keyFile;
    };

    explicit RestPeer(const QJsonObject& fixture = {}, const Tls* tls = nullptr);
    ~RestPeer();
    RestPeer(const RestPeer&) = delete;
    RestPeer& operator=(const RestPeer&) = delete;

    // Empty once the server listens; else what went wrong.
    const QString& error() const { return error_; }
    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>" (or https).
    QString baseUrl() const;

    bool setFixture(const QJsonObject& fixture);
    // Answers the next `count` requests to /api/v1/<call> this way; status 0
    // closes the connection without an answer.
    bool respond(const QString& call, int status, const QByteArray& body = {},
                 const QList<std::pair<QString, QString>>& headers = {}, int count = 1);
    // Holds the answer to the next request to /api/v1/<call> until release().
    bool hold(const QString& call, int status = 200, const QByteArray& body = {},
              const QList<std::pair<QString, QString>>& headers = {});
    bool release();
    // Forgets the scripted answers not given yet.
    bool clearAnswers();
    // Sends the event to every open push channel.
    bool push(const QString& event);
    // The text messages the push channels received, in order.
    const QStringList& pushMessages() const { return pushed_; }

    const std::vector<Request>& requests() const { return requests_; }
    std::vector<Request> requestsTo(const QString& call) const;
    int count(const QString& call) const { return static_cast<int>(requestsTo(call).size()); }
    bool waitForRequests(size_t n);
    // Takes in every line the server has already written: it reports a request
    // before answering it, so once the client holds an answer its request is
    // in the pipe, though the event loop may not have read it yet.
    void drain();
    bool waitForCount(const QString& call, int n);

  private:
    bool command(const QJsonObject& command);
    void readLines();

    QProcess process_;
    QByteArray pending_;
    QString error_;
    quint16 port_ = 0;
    bool secure_ = false;
    int oks_ = 0;
    std::vector<Request> requests_;
    QStringList pushed_;
};

// A fixture with one account, "skipper@example.com" / "hunter2", user id 42,
// this device (whatever its name) with token "tok-this", another device, and
// the given polars of that user ({"id", "name", "filename", "content"}).
QJsonObject oneAccountFixture(const QJsonArray& polars = {});

}  // namespace ulvar::test
