/*
 * Sends requests through Qt's network access and hands the caller one HttpAnswer for each. send()
 * puts what must outlive the call into a Pending, which pending_ owns until finish() takes it out.
 * Time-outs and bodies over the cap abort the reply, so they end in finish() too, with a flag
 * telling why. readCloudJson() is the separate step that checks and parses a received body.
 */
#include "cloud/CloudHttp.h"

#include "base/SystemLogger.h"
#include "cloud/CloudTls.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace ulvar {

std::optional<QByteArray> HttpAnswer::header(const QByteArray& name) const {
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
}

// The signal handlers hold a raw pointer to this object. It lives behind a unique_ptr, so its
// address stays the same when pending_ grows or loses other entries.
struct CloudHttp::Pending {
    QNetworkReply* reply = nullptr;
    std::unique_ptr<QBuffer> upload;
    QByteArray uploadBytes;
    QByteArray method;
    QString path;
    qint64 maxBody = 0;
    QByteArray body;
    bool tooLarge = false;
    bool timedOut = false;
    Done done;
    std::unique_ptr<Timer> idle;
};

CloudHttp::CloudHttp(QList<QSslCertificate> extraCaCertificates, std::int64_t timeoutMs)
    : extraCas_(std::move(extraCaCertificates)),
      timeoutMs_(timeoutMs),
      manager_(std::make_unique<QNetworkAccessManager>()) {
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

CloudHttp::~CloudHttp() {
    // Answers that come after the owner is gone reach nobody.
    for (auto& p : pending_) {
        // Disconnected first, because abort() emits finished(), and finish() would then erase from
        // pending_ while this loop walks it.
        QObject::disconnect(p->reply, nullptr, nullptr, nullptr);
        p->reply->abort();
        delete p->reply;
    }
    pending_.clear();
}

void CloudHttp::send(const QByteArray& method, const QUrl& url, const HttpHeaders& headers,
                     QByteArray body, qint64 maxBodyBytes, Done done) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // No cookie is kept between requests: nothing the service needs, and
    // nothing to leak.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (url.scheme() == u"https") request.setSslConfiguration(cloudTlsConfiguration(extraCas_));
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);

    auto p = std::make_unique<Pending>();
    Pending* raw = p.get();
    p->method = method;
    p->path = url.path();
    p->maxBody = maxBodyBytes;
    p->done = std::move(done);
    // A null body, as the polar-list GET passes with {}, sends no upload device; an empty body
    // that is not null still gets one.
    if (!body.isNull()) {
        // The request reads the body from this buffer, so the caller's copy
        // can be wiped as soon as the request has been sent.
        p->uploadBytes = std::move(body);
        p->upload = std::make_unique<QBuffer>(&p->uploadBytes);
        p->upload->open(QIODevice::ReadOnly);
    }
    p->reply = manager_->sendCustomRequest(request, method, p->upload.get());

    p->idle = std::make_unique<Timer>(timeoutMs_, 1);
    p->idle->onTick = [raw] {
        // Set now although the abort comes later: finish() reads it to report the request as
        // unanswered.
        raw->timedOut = true;
        // Not from inside the timer's own tick: the abort ends the request and
        // with it this timer.
        QMetaObject::invokeMethod(raw->reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    p->idle->start();
    // Progress in either direction starts the idle time again, so with a limit of 60000 ms a long
    // transfer goes on as long as data moves at least once a minute.
    auto alive = [raw] {
        raw->idle->reset();
        raw->idle->start();
    };
    QObject::connect(p->reply, &QNetworkReply::uploadProgress, p->reply, alive);
    QObject::connect(p->reply, &QNetworkReply::downloadProgress, p->reply, alive);
    QObject::connect(p->reply, &QNetworkReply::readyRead, p->reply, [raw] {
        const QByteArray chunk = raw->reply->readAll();
        if (raw->tooLarge) return;
        // Tested before appending, so the stored body never exceeds the cap: with a cap of 10 and
        // 8 bytes held, a chunk of 2 is kept and one of 3 ends the request.
        if (raw->body.size() + chunk.size() > raw->maxBody) {
            raw->tooLarge = true;
            raw->body.clear();
            // abort() can emit finished() at once, and finish() then frees raw. The flag has to be
            // set before this call, and raw must not be used after it.
            raw->reply->abort();
            return;
        }
        raw->body += chunk;
    });
    QObject::connect(p->reply, &QNetworkReply::finished, p->reply, [this, raw] { finish(raw); });
    pending_.push_back(std::move(p));
}

void CloudHttp::finish(Pending* p) {
    auto it =
        std::find_if(pending_.begin(), pending_.end(), [p](const auto& e) { return e.get() == p; });
    if (it == pending_.end()) return;
    // Removed from pending_ before done runs, so the callback may send another request and
    // running() no longer counts this one.
    std::unique_ptr<Pending> owned = std::move(*it);
    pending_.erase(it);
    owned->idle->stop();

    QNetworkReply* reply = owned->reply;
    // Bytes that no readyRead handler has taken are still in the reply, so the cap is tested once
    // more after reading them.
    if (!owned->tooLarge) owned->body += reply->readAll();
    if (!owned->tooLarge && owned->body.size() > owned->maxBody) {
        owned->tooLarge = true;
        owned->body.clear();
    }
    HttpAnswer answer;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A time-out counts as unanswered even if the status line had arrived, so a partial body is
    // not passed on.
    answer.answered = status.isValid() && !owned->timedOut;
    answer.status = answer.answered ? status.toInt() : 0;
    answer.tooLarge = owned->tooLarge;
    if (answer.answered) {
        answer.body = owned->body;
        for (const auto& pair : reply->rawHeaderPairs()) answer.headers.push_back(pair);
    }
    SystemLogger::Debug(
        QStringLiteral("cloud: ") + QString::fromLatin1(owned->method) + u' ' + owned->path + u' ' +
        (answer.answered   ? QString::number(answer.status)
         : owned->timedOut ? QStringLiteral("timed out")
                           : QStringLiteral("no answer")) +
        (answer.tooLarge ? QStringLiteral(" (body over the cap, dropped)") : QString()));
    // finish() runs inside a signal of this reply, so the reply cannot be deleted directly here.
    reply->deleteLater();
    // The caller's buffers and the sent body go as soon as they are done with.
    owned->uploadBytes.fill('\0');
    owned->body.fill('\0');
    if (owned->done) owned->done(std::move(answer));
}

namespace {

// The deepest nesting of arrays and objects, strings skipped; -1 past the limit.
int nestingDepth(const QByteArray& text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets behind it stay uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // {"a":[[1]]} reaches depth 3; with a limit of 32, the 33rd open bracket ends the
            // scan.
            if (++depth > limit) return -1;
            deepest = std::max(deepest, depth);
        } else if (c == ']' || c == '}') {
            // Surplus closing brackets can take this below zero; such text is left for the parser
            // to refuse.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<QJsonDocument> readCloudJson(const QByteArray& body) {
    if (body.size() > CloudHttp::MAX_JSON_BYTES) return std::nullopt;
    // Runs before the parser, so text nested too deeply never reaches it.
    if (nestingDepth(body, MAX_JSON_DEPTH) < 0) return std::nullopt;
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull()) return std::nullopt;
    return doc;
}

}  // namespace ulvar
