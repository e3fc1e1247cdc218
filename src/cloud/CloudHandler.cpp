/*
 * Holds the sign-in state, makes the request headers from it and runs the service's REST calls
 * over the shared CloudHttp. Answers arrive later in callbacks that first test a weak pointer to
 * alive_, so one that comes after destruction touches nothing. A session number and an attempt
 * number tell stale answers from current ones. Results are passed to the polar list and the push
 * channel, and sign-in and list outcomes also go out as events.
 */
#include "cloud/CloudHandler.h"

#include "base/SystemLogger.h"
#include "cloud/CloudEvent.h"
#include "cloud/Multipart.h"
#include "cloud/PolarFile.h"
#include "cloud/PolarFileHandler.h"
#include "cloud/WebsocketHandler.h"
#include "logs/NmeaLogger.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSysInfo>
#include <QUrl>

#include <algorithm>

namespace ulvar {

namespace {

const QByteArray ACCEPT = "Accept";
const QByteArray CONTENT_TYPE = "Content-Type";
const QByteArray JSON_TYPE = "application/json";
const QByteArray EMAIL_HEADER = "email";
const QByteArray TOKEN_HEADER = "device-token";

// A form value: everything but the unreserved characters percent-encoded.
QByteArray formValue(const QString& text) {
    // Encoding keeps a value from breaking the form apart: a password "a&b" is sent as "a%26b",
    // not as the start of another field.
    return QUrl::toPercentEncoding(text);
}

void wipe(QString& s) {
    std::fill(s.begin(), s.end(), QChar(u'\0'));
    s.clear();
}

void wipe(QByteArray& b) {
    b.fill('\0');
    b.clear();
}

// A JSON value that the service may send as a number or as a text, as text.
std::optional<QString> textOf(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    // A user id sent as the number 42 becomes the text "42"; null, booleans, arrays and objects
    // give nothing.
    if (v.isDouble()) return v.toVariant().toString();
    return std::nullopt;
}

}  // namespace

// What one sign-in was sent with, kept until its answer: the email is not in the state until the
// service accepts it, and the device name picks this device's entry from the answer.
struct CloudHandler::Attempt {
    std::uint64_t id = 0;
    QString email;
    QString deviceName;
};

CloudHandler::CloudHandler(const QString& serverBase, QString deviceName, SignInStore& store,
                           CloudHttp& http, Services services)
    : serverEndpoint_(serverBase + API_PATH),
      deviceNameOfDevice_(std::move(deviceName)),
      store_(store),
      http_(http),
      services_(services),
      alive_(std::make_shared<bool>(true)) {
    // Requests sent before load() has finished still carry the two JSON headers.
    setAuthHeaders();
}

CloudHandler::~CloudHandler() {
    *alive_ = false;
}

// Neither pointer is owned, and both may stay null, so the code tests them before use.
void CloudHandler::attach(PolarFileHandler* polarList, WebsocketHandler* pushChannel) {
    polarList_ = polarList;
    push_ = pushChannel;
}

void CloudHandler::setAuthHeaders() {
    // The list is rebuilt from scratch, so the email and token of an earlier sign-in cannot linger
    // in it.
    headers_ = {{ACCEPT, JSON_TYPE}, {CONTENT_TYPE, JSON_TYPE}};
    if (email_) headers_.emplace_back(EMAIL_HEADER, email_->toUtf8());
    if (token_) headers_.emplace_back(TOKEN_HEADER, token_->toUtf8());
}

void CloudHandler::apply(const SignInState& state) {
    email_ = state.email;
    deviceName_ = state.deviceName;
    token_ = state.token;
    userId_ = state.userId;
    // The new number makes polarsAnswered() drop answers to requests sent under the previous
    // state.
    ++session_;
    setAuthHeaders();
}

void CloudHandler::load(std::function<void()> done) {
    std::weak_ptr<bool> alive = alive_;
    store_.load([this, alive, done = std::move(done)](const SignInState& state) {
        if (alive.expired()) return;
        apply(state);
        if (done) done();
    });
}

void CloudHandler::save() {
    store_.save({email_, deviceName_, token_, userId_});
    setAuthHeaders();
}

void CloudHandler::remove(bool sendEvent) {
    // The state is emptied before the event goes out, so listeners of "signOut" already find
    // signedIn() false.
    apply({});
    store_.clear();
    if (!sendEvent) return;
    if (push_) push_->disconnect(false);
    dispatchEventWith(CloudEvent::SIGNOUT);
}

// ---- sign-in ----

void CloudHandler::signIn(const QString& email, QString password) {
    // A newer attempt replaces one still running: only its answer counts.
    attempt_ = std::make_unique<Attempt>();
    attempt_->id = ++attempts_;
    attempt_->email = email;
    attempt_->deviceName = deviceNameOfDevice_;

    QByteArray encodedPassword = formValue(password);
    wipe(password);
    QByteArray body = "email=" + formValue(email) + "&password=" + encodedPassword +
                      "&device_name=" + formValue(attempt_->deviceName);
    wipe(encodedPassword);

    const std::uint64_t id = attempt_->id;
    std::weak_ptr<bool> alive = alive_;
    http_.send("POST", QUrl(serverEndpoint_ + QStringLiteral("sign_in")),
               {{CONTENT_TYPE, "application/x-www-form-urlencoded"}}, std::move(body),
               CloudHttp::MAX_JSON_BYTES, [this, alive, id](HttpAnswer answer) {
                   // While attempt 2 waits, the answer to attempt 1 fails the id test; once 2 has
                   // been answered, attempt_ is null and a late answer to 1 stops there.
                   if (alive.expired() || !attempt_ || attempt_->id != id) return;
                   signInAnswered(answer);
                   // The other devices' tokens go with the answer.
                   wipe(answer.body);
               });
}

// Only a 200 answer with a token for this device replaces the state. A 200 without one resumes the
// channel and the list under the old state and reports an error; other answers only report an
// error.
void CloudHandler::signInAnswered(const HttpAnswer& answer) {
    // Taking the attempt out first ends it before an event is dispatched, so a listener may call
    // signIn() again and its new attempt is not lost.
    const std::unique_ptr<Attempt> attempt = std::move(attempt_);
    if (answer.answered && answer.status == 200) {
        std::optional<QString> token;
        std::optional<QString> userId;
        if (const auto doc = readCloudJson(answer.body); doc && doc->isObject()) {
            const QJsonObject root = doc->object();
            for (const QJsonValue& device : root.value(QStringLiteral("devices")).toArray()) {
                const QJsonObject d = device.toObject();
                const QJsonValue name = d.value(QStringLiteral("name"));
                if (!name.isString() || name.toString() != attempt->deviceName) continue;
                const QJsonValue t = d.value(QStringLiteral("token"));
                // The search ends at the first entry with this device's name. If its token is
                // missing, empty or not a string, the sign-in counts as failed, even if a later
                // entry has the same name.
                if (t.isString() && !t.toString().isEmpty()) token = t.toString();
                break;
            }
            userId = textOf(root.value(QStringLiteral("user_id")));
        }
        if (token) {
            // Read before apply(), which sets email and token and so makes signedIn() true.
            const bool wasSignedIn = signedIn();
            // This comes before the channel connects and the list is requested, because
            // getPolars() takes the headers and the session number as they are when it is called.
            apply({attempt->email, attempt->deviceName, token, userId});
            save();
            // Nothing of the previous account stays: its list, its files and
            // its waiting downloads.
            queue_.clear();
            if (polarList_) polarList_->deleteAll();
            if (push_) {
                // An open channel is subscribed to the previous user.
                if (wasSignedIn) push_->disconnect(false);
                push_->connect();
            }
            getPolars();
            dispatchEventWith(CloudEvent::SIGNIN_COMPLETE);
            return;
        }
        if (push_) push_->connect();
        getPolars();
        signInFailed({NO_DEVICE_TEXT});
        return;
    }
    // A body over the cap also arrives empty, so tooLarge keeps it out of this case; it gets the
    // status text below instead.
    if (!answer.answered || (answer.body.isEmpty() && !answer.tooLarge)) {
        signInFailed({NO_CONNECTION_TEXT});
        return;
    }
    QStringList texts;
    if (const auto doc = readCloudJson(answer.body); doc && doc->isObject())
        for (const QJsonValue& e : doc->object().value(QStringLiteral("errors")).toArray())
            if (e.isString()) texts << e.toString();
    // Reached when the body is not JSON or lists no error strings: status 503 then shows "(HTTP
    // status 503)".
    if (texts.isEmpty())
        texts << QStringLiteral("The service refused the sign-in (HTTP status %1).")
                     .arg(answer.status);
    signInFailed(texts);
}

void CloudHandler::signInFailed(const QStringList& texts) {
    dispatchEventWith(CloudEvent::SIGNIN_ERROR, false, texts);
}

// ---- polar list ----

void CloudHandler::getPolars() {
    // Captured at sending, so that the answer can be matched with the sign-in it was asked under.
    const std::uint64_t session = session_;
    std::weak_ptr<bool> alive = alive_;
    http_.send("GET", QUrl(serverEndpoint_ + QStringLiteral("get_polars")), headers_, {},
               CloudHttp::MAX_JSON_BYTES, [this, alive, session](HttpAnswer answer) {
                   if (!alive.expired()) polarsAnswered(answer, session);
               });
    // send() calls back only from the event loop, so this status cannot overwrite the one set by
    // the answer.
    if (polarList_) polarList_->setStatus(PolarFileHandler::STATUS_SYNCING);
}

void CloudHandler::polarsAnswered(const HttpAnswer& answer, std::uint64_t session) {
    // Asked for under an account that is gone: not this user's list.
    if (session != session_) return;
    // 204 is a valid empty list, not a failure, so the list is still told.
    if (answer.answered && answer.status == 204) {
        if (polarList_) polarList_->addRemotes({});
        return;
    }
    if (answer.answered && answer.status == 200) {
        if (const auto doc = readCloudJson(answer.body); doc && doc->isObject()) {
            const QJsonValue list = doc->object().value(QStringLiteral("polars"));
            // A 200 whose body is not an object with a "polars" array falls through to
            // polarsFailed().
            if (list.isArray()) {
                if (polarList_) polarList_->addRemotes(list.toArray());
                return;
            }
        }
    }
    polarsFailed();
}

void CloudHandler::polarsFailed() {
    if (polarList_) polarList_->setStatus(PolarFileHandler::STATUS_NOT_SYNCED);
    dispatchEventWith(CloudEvent::GET_POLARS_ERROR);
}

// ---- log upload ----

void CloudHandler::saveLogFile(const QString& name, const QString& file) {
    (void)name;
    // uploading_ stays set until uploadAnswered(), so a call in the meantime does nothing, as does
    // one while signed out.
    if (!signedIn() || uploading_) return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        SystemLogger::Error(QStringLiteral("cloud: the log to upload could not be read"));
        if (services_.notifications)
            services_.notifications->createWarning(UPLOAD_WARNING_KIND, UPLOAD_FAILED_TEXT, 0);
        return;
    }
    Multipart multipart(QUrl(serverEndpoint_ + QStringLiteral("save_log_file")));
    multipart.addFile(QStringLiteral("file"), f.readAll(), QStringLiteral("application/zip"),
                      QStringLiteral("ulvar_nmea.ulvarz"));
    Multipart::Request request = multipart.request();
    // The JSON content type does not fit a multipart body, so it is left out while the email and
    // token headers are copied.
    for (const HttpHeader& h : headers_)
        if (h.first.compare(CONTENT_TYPE, Qt::CaseInsensitive) != 0) request.headers.push_back(h);
    uploading_ = true;
    std::weak_ptr<bool> alive = alive_;
    http_.send(request.method, request.url, request.headers, std::move(request.body),
               CloudHttp::MAX_JSON_BYTES, [this, alive](HttpAnswer answer) {
                   if (!alive.expired()) uploadAnswered(answer);
               });
}

void CloudHandler::uploadAnswered(const HttpAnswer& answer) {
    // Cleared before uploadEnded(), so an upload requested from there would not be turned away by
    // saveLogFile().
    uploading_ = false;
    if (answer.answered && answer.status == 200) {
        if (services_.nmeaLog) services_.nmeaLog->deleteLogFile();
    } else {
        SystemLogger::Warn(QStringLiteral("cloud: the log upload failed; the log is kept"));
        if (services_.notifications)
            services_.notifications->createWarning(UPLOAD_WARNING_KIND, UPLOAD_FAILED_TEXT, 0);
    }
    if (services_.nmeaLog) services_.nmeaLog->uploadEnded();
}

// ---- download queue ----

void CloudHandler::addPolarToDownloadQueue(const std::shared_ptr<PolarFile>& polar) {
    if (!polar) return;
    // Compares waiting polars only: the one being downloaded has already left queue_, so it can be
    // queued again.
    const bool waiting = std::any_of(queue_.begin(), queue_.end(),
                                     [&](const auto& p) { return p->id() == polar->id(); });
    if (waiting) return;
    queue_.push_back(polar);
    startDownload();
}

void CloudHandler::startDownload() {
    if (isDownloading_) return;
    while (!queue_.empty()) {
        // Taken from the back: if A, B and C are queued during a download, C runs next, then B,
        // then A.
        std::shared_ptr<PolarFile> next = queue_.back();
        queue_.pop_back();
        // A polar taken off the list while it waited is not fetched.
        if (polarList_ && !polarList_->contains(*next)) continue;
        // Set before the call, because a download that ended inside it would have its cleared flag
        // set again and block the queue.
        isDownloading_ = true;
        next->downloadPolar();
        return;
    }
}

// Has to follow each started download, failed ones included, since the queue stands still while
// isDownloading_ is set.
void CloudHandler::finishDownload() {
    isDownloading_ = false;
    startDownload();
}

// ---- device name ----

QString cloudDeviceName() {
    QString maker;
    QFile vendor(QStringLiteral("/sys/class/dmi/id/sys_vendor"));
    if (vendor.open(QIODevice::ReadOnly)) maker = QString::fromUtf8(vendor.readAll()).trimmed();
    // A missing, unreadable or blank vendor file ends up here, so the part before the "&" is never
    // empty.
    if (maker.isEmpty()) maker = QStringLiteral("Unknown");
    return maker + u'&' + QSysInfo::prettyProductName();
}

}  // namespace ulvar
