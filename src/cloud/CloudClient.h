#pragma once

#include "cloud/CloudEndpoints.h"
#include "cloud/CloudHandler.h"
#include "cloud/CloudHttp.h"
#include "cloud/PolarFileHandler.h"
#include "cloud/SignInStore.h"
#include "cloud/WebsocketHandler.h"

#include <QList>
#include <QSslCertificate>

namespace ulvar {

class NetworkMonitor;

// The cloud client as one service: the REST client with the sign-in, the
// polar list with its database and downloads, and the push channel, joined to
// one another. The composition root makes one for the run and passes in what
// it needs from outside.
class CloudClient {
  public:
    struct Options {
        CloudEndpoints endpoints;
        // The name this device signs in under (cloudDeviceName() in the app).
        QString deviceName;
        // CAs trusted beside the system's roots (a private test CA).
        QList<QSslCertificate> extraCaCertificates;
        std::int64_t requestTimeoutMs = CloudHttp::DEFAULT_TIMEOUT_MS;
    };

    CloudClient(const Options& options, SecretStore& secrets, NetworkMonitor& network,
                CloudHandler::Services services);
    ~CloudClient();
    CloudClient(const CloudClient&) = delete;
    CloudClient& operator=(const CloudClient&) = delete;

    // The start-up's cloud steps: the stored sign-in, then (once it is in) the
    // push channel and the polar list, which reads its database and asks for
    // the service's list.
    void start();
    // The app came back to the foreground.
    void activated();

    CloudHandler& cloud() { return cloud_; }
    PolarFileHandler& polarList() { return polarList_; }
    WebsocketHandler& pushChannel() { return push_; }

  private:
    CloudHttp http_;
    SignInStore store_;
    CloudHandler cloud_;
    PolarFileHandler polarList_;
    WebsocketHandler push_;
};

}  // namespace ulvar
