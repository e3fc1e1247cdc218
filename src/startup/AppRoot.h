#pragma once

#include "cloud/CloudClient.h"
#include "cloud/CloudEndpoints.h"
#include "startup/AlarmSide.h"
#include "startup/DataSide.h"

#include <QList>
#include <QSslCertificate>
#include <QString>

#include <optional>

namespace ulvar {

class Clock;
class PlatformServices;

// The composition root of the running app: the only place that reaches the
// services' single instances and installs services into the parts that call
// them. app/main.cpp makes one for the run; the end-to-end tests make the same.
//
// Start-up order, shaped for the app shell that joins here: the persisted
// settings, units and wind correction load first (the data side), then the
// polar opens (the splash's "Doing some maths..." step), then the services of
// the layers above go in as their subsystems are built (the alarms read their
// file in the units just loaded), and last the root names every service that
// is still missing.
class AppRoot {
  public:
    struct Options {
        Options(bool demo = false, Clock* clock = nullptr) : demo(demo), clock(clock) {}
        // Replays the demo log from the start instead of waiting for the menu.
        bool demo = false;
        // A clock to run on instead of the system clock (a scripted,
        // offscreen run); installed for the root's lifetime.
        Clock* clock = nullptr;
        // The cloud service to sign in to and keep the polars in step with;
        // without it the cloud client is built (the log upload has its
        // service) but sends nothing, as in tests that must not leave the
        // machine.
        std::optional<CloudEndpoints> cloud;
        // CAs trusted for the cloud beside the system's roots (a private CA of
        // a local test server).
        QList<QSslCertificate> cloudCaCertificates;
    };

    explicit AppRoot(const Options& options);
    ~AppRoot();
    AppRoot(const AppRoot&) = delete;
    AppRoot& operator=(const AppRoot&) = delete;

    DataSide& data() { return *data_; }
    CloudClient& cloud() { return *cloud_; }
    // The alarm registry; the shell writes its file when the app goes to the
    // background (exportAlarms).
    AlarmHandler& alarms() { return alarms_->alarms(); }
    // The names of the services not installed yet, of the data side and the alarms.
    QStringList missingServices() const;
    PlatformServices& platform();

    // Two lines on the data arriving, for the window until the shell shows the
    // data itself: the source and the records that are fresh, then a few readings.
    QString dataFlowLine() const;

  private:
    bool ownsClock_;
    std::unique_ptr<DataSide> data_;
    std::unique_ptr<NetworkMonitor> network_;
    std::unique_ptr<SecretStore> secrets_;
    std::unique_ptr<CloudClient> cloud_;
    std::unique_ptr<AlarmSide> alarms_;
};

}  // namespace ulvar
