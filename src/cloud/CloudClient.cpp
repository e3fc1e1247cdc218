/*
 * Builds the cloud parts, joins them by pointer, and opens the push channel and the polar list
 * once the stored sign-in is loaded.
 */
#include "cloud/CloudClient.h"

namespace ulvar {

CloudClient::CloudClient(const Options& options, SecretStore& secrets, NetworkMonitor& network,
                         CloudHandler::Services services)
    : http_(options.extraCaCertificates, options.requestTimeoutMs),
      store_(secrets),
      cloud_(options.endpoints.server, options.deviceName, store_, http_, services),
      polarList_(cloud_),
      push_(network, options.endpoints, cloud_, polarList_, options.extraCaCertificates) {
    // The handler is built before the two objects made from it, so it gets their addresses only
    // here.
    cloud_.attach(&polarList_, &push_);
    polarList_.attach(&push_);
}

CloudClient::~CloudClient() = default;

void CloudClient::start() {
    cloud_.load([this] {
        push_.connect();
        polarList_.open();
    });
}

void CloudClient::activated() {
    cloud_.getPolars();
    push_.connect();
}

}  // namespace ulvar
