#pragma once

#include "cloud/CloudClient.h"
#include "cloud/CloudEndpoints.h"
#include "display/DeviceProfile.h"
#include "startup/AlarmSide.h"
#include "startup/DataSide.h"
#include "startup/ShellAlarms.h"
#include "startup/ShellCloud.h"
#include "startup/ShellSide.h"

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
// Start-up order: the persisted settings, units and wind correction load first
// (the data side), then, with a screen, the shell: its screen model and display,
// and the root display object whose splash loads the assets and opens the polar
// ("Doing some maths...") once start() puts it on the display, and whose
// start-up restores the cloud sign-in; without a screen (the data side's own
// tests) the polar opens and the cloud client starts at once. The services of
// the layers above go in as their subsystems are built (the alarms read their
// file in the units just loaded). Last the root names every service that is
// still missing or served by a stand-in.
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
        // Instrument types over the app's own (a test's stand-in instruments).
        ShellSide::MoreInstruments moreInstruments;
    };

    // `device`: the screen to run the shell on; none runs the data side alone.
    explicit AppRoot(const Options& options, std::optional<DeviceProfile> device = std::nullopt);
    ~AppRoot();
    AppRoot(const AppRoot&) = delete;
    AppRoot& operator=(const AppRoot&) = delete;

    DataSide& data() { return *data_; }
    CloudClient& cloud() { return *cloud_; }
    // The alarm registry; the shell writes its file when the app goes to the
    // background (exportAlarms).
    AlarmHandler& alarms() { return alarms_->alarms(); }
    // The data chime and its setting, for the menu's sound section.
    SoundHandler& sound() { return alarms_->sound(); }
    // The names of the services not installed yet, of the data side and the
    // alarms, and those the shell's stand-ins serve.
    QStringList missingServices() const;
    bool hasShell() const { return shell_ != nullptr; }
    ShellSide& shell() { return *shell_; }
    PlatformServices& platform();

  private:
    bool ownsClock_;
    std::unique_ptr<DataSide> data_;
    std::unique_ptr<NetworkMonitor> network_;
    std::unique_ptr<SecretStore> secrets_;
    std::unique_ptr<CloudClient> cloud_;
    std::unique_ptr<AlarmSide> alarms_;
    std::unique_ptr<ShellCloud> shellCloud_;
    std::unique_ptr<ShellCloudAccount> cloudAccount_;
    std::unique_ptr<ShellAlarms> shellAlarms_;
    std::unique_ptr<ShellSound> shellSound_;
    std::unique_ptr<CloudPolarChoices> polarChoices_;
    std::unique_ptr<ShellSide> shell_;
};

}  // namespace ulvar
