#pragma once

#include "base/Timer.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QSslCertificate>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace ulvar {

// One ordered request or response header.
using HttpHeader = std::pair<QByteArray, QByteArray>;
using HttpHeaders = std::vector<HttpHeader>;

// What came back for one request.
struct HttpAnswer {
    // A status line arrived; false for a connection, TLS or time-out failure.
    bool answered = false;
    int status = 0;
    // Empty when the body was over the request's cap (tooLarge).
    QByteArray body;
    bool tooLarge = false;
    HttpHeaders headers;

    // The first response header of that name (any case), or nothing.
    std::optional<QByteArray> header(const QByteArray& name) const;
};

// The cloud client's HTTP/1.1 requests over Qt's network access, with the one
// TLS policy of the cloud (verified chain and host name, TLS 1.2 at least; the
// extra CAs are a trust seam for private test CAs). Redirects are not followed
// (a redirect could carry the sign-in headers to another host) and no cookies
// are kept. A body over the request's cap is dropped as soon as it grows past
// it; a request that moves no data for timeoutMs (on the installed clock) is
// given up. Only the method, the path and the status are logged: headers,
// bodies and query values never reach the log.
class CloudHttp {
  public:
    static constexpr std::int64_t DEFAULT_TIMEOUT_MS = 60000;
    // JSON answers of the service are small; anything larger is refused.
    static constexpr qint64 MAX_JSON_BYTES = 4 * 1024 * 1024;
    using Done = std::function<void(HttpAnswer)>;

    explicit CloudHttp(QList<QSslCertificate> extraCaCertificates = {},
                       std::int64_t timeoutMs = DEFAULT_TIMEOUT_MS);
    ~CloudHttp();
    CloudHttp(const CloudHttp&) = delete;
    CloudHttp& operator=(const CloudHttp&) = delete;

    // Sends the request with exactly these headers in this order (Qt adds its
    // transport headers such as Host and Content-Length). `done` runs once, from
    // the event loop, unless this object is destroyed first.
    void send(const QByteArray& method, const QUrl& url, const HttpHeaders& headers,
              QByteArray body, qint64 maxBodyBytes, Done done);

    // Requests still waiting for their answer.
    int running() const { return static_cast<int>(pending_.size()); }

  private:
    struct Pending;
    void finish(Pending* p);

    QList<QSslCertificate> extraCas_;
    std::int64_t timeoutMs_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::vector<std::unique_ptr<Pending>> pending_;
};

// A JSON document of the service's answers: refused (nothing) above
// CloudHttp::MAX_JSON_BYTES, nested deeper than MAX_JSON_DEPTH, or not JSON.
constexpr int MAX_JSON_DEPTH = 32;
std::optional<QJsonDocument> readCloudJson(const QByteArray& body);

}  // namespace ulvar
