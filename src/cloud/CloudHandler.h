#pragma once

#include "base/EventDispatcher.h"
#include "cloud/CloudHttp.h"
#include "cloud/SignInStore.h"
#include "hub/LinkServices.h"
#include "hub/LogServices.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ulvar {

class NmeaLogger;
class PolarFile;
class PolarFileHandler;
class WebsocketHandler;

// The one client of the cloud service's REST interface: the sign-in state and
// the request headers made from it, sign-in and sign-out, the polar-list
// request, the log upload, and the queue of polar downloads.
//
// Events (CloudEvent): "signInComplete", "signInError" (a QStringList of texts
// to show), "signOut", "getPolarsError".
//
// A sign-in that does not end with this device's token (refused, unreachable,
// or answered without this device) changes nothing of the state before it: a
// typo or a dead network never signs out a signed-in user.
class CloudHandler : public EventDispatcher, public ILogUploadService {
  public:
    static inline const QString API_PATH = QStringLiteral("/api/v1/");
    static inline const QString NO_CONNECTION_TEXT =
        QStringLiteral("Unable to connect to the Internet");
    static inline const QString NO_DEVICE_TEXT =
        QStringLiteral("The service gave no access for this device. Please sign in again.");
    static inline const QString UPLOAD_FAILED_TEXT =
        QStringLiteral("The log file could not be uploaded. It is kept for the next upload.");
    // The notification kind of the failed-upload warning.
    static constexpr int UPLOAD_WARNING_KIND = 3;
    static constexpr qint64 MAX_POLAR_BYTES = 1'048'576;

    struct Services {
        // Deletes the uploaded log once the service took it.
        NmeaLogger* nmeaLog = nullptr;
        // Shows the warning of a failed upload.
        INotificationService* notifications = nullptr;
    };

    // `serverBase` is the service's HTTPS base URL without a trailing "/";
    // `deviceName` names this device to the service.
    CloudHandler(const QString& serverBase, QString deviceName, SignInStore& store, CloudHttp& http,
                 Services services);
    ~CloudHandler() override;

    // The polar list and the push channel this client drives; they call back
    // into it, so they are joined once all three exist.
    void attach(PolarFileHandler* polarList, WebsocketHandler* pushChannel);

    // Restores the stored sign-in and its headers; `done` runs once it is in.
    void load(std::function<void()> done = {});
    void save();
    // Forgets the sign-in and clears its stored keys; with sendEvent it also
    // closes the push channel without waiting and dispatches "signOut".
    void remove(bool sendEvent = false);

    const std::optional<QString>& email() const { return email_; }
    const std::optional<QString>& token() const { return token_; }
    const std::optional<QString>& userId() const { return userId_; }
    const std::optional<QString>& deviceName() const { return deviceName_; }
    bool signedIn() const { return email_ && token_; }
    const HttpHeaders& headers() const { return headers_; }
    // The base URL followed by "/api/v1/".
    const QString& serverEndpoint() const { return serverEndpoint_; }

    // The password is used for this one request and wiped as soon as the
    // request is built.
    void signIn(const QString& email, QString password);
    void getPolars();
    // Uploads the compressed log at `file` while signed in (`name` is unused).
    void saveLogFile(const QString& name, const QString& file) override;
    bool uploadRunning() const override { return uploading_; }

    // The download queue: at most one download at a time, the most recently
    // queued waiting polar next.
    void addPolarToDownloadQueue(const std::shared_ptr<PolarFile>& polar);
    void startDownload();
    void finishDownload();
    const std::vector<std::shared_ptr<PolarFile>>& polarDownloadQueue() const { return queue_; }
    bool isDownloading() const { return isDownloading_; }

    CloudHttp& http() { return http_; }
    // Changes with every sign-in and sign-out: answers to requests sent under
    // an earlier one are not taken.
    std::uint64_t session() const { return session_; }

  private:
    struct Attempt;
    void setAuthHeaders();
    void apply(const SignInState& state);
    void signInAnswered(const HttpAnswer& answer);
    void signInFailed(const QStringList& texts);
    void polarsAnswered(const HttpAnswer& answer, std::uint64_t session);
    void polarsFailed();
    void uploadAnswered(const HttpAnswer& answer);

    QString serverEndpoint_;
    QString deviceNameOfDevice_;
    SignInStore& store_;
    CloudHttp& http_;
    Services services_;
    PolarFileHandler* polarList_ = nullptr;
    WebsocketHandler* push_ = nullptr;

    std::optional<QString> email_;
    std::optional<QString> deviceName_;
    std::optional<QString> token_;
    std::optional<QString> userId_;
    HttpHeaders headers_;
    std::uint64_t session_ = 0;

    std::uint64_t attempts_ = 0;
    std::unique_ptr<Attempt> attempt_;

    bool uploading_ = false;

    std::vector<std::shared_ptr<PolarFile>> queue_;
    bool isDownloading_ = false;
    std::shared_ptr<bool> alive_;
};

// The device's name for the service: the maker's name, "&", then the
// operating system's description, with no blanks added.
QString cloudDeviceName();

}  // namespace ulvar
