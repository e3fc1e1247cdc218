/*
 * Builds the running app in the order its parts need each other: clock, data side, cloud client,
 * alarms and, when a device profile is given, the shell with its adapters. Later parts take
 * references to earlier ones, so the destructor releases the users before what they use. When all
 * is wired the constructor reports missing services, and only after that starts the demo if it was
 * asked for.
 */
#include "startup/AppRoot.h"

#include "base/Clock.h"
#include "cloud/NetworkMonitor.h"
#include "cloud/SignInStore.h"
#include "display/PlatformServices.h"

#include <QStringList>

#include <optional>

namespace ulvar {

AppRoot::AppRoot(const Options& options, std::optional<DeviceProfile> device)
    : ownsClock_(options.clock != nullptr) {
    // The clock is installed before any part is built, so none of them starts on a different one.
    if (options.clock) Clock::install(options.clock);
    data_ = std::make_unique<DataSide>();

    CloudClient::Options cloud;
    if (options.cloud) cloud.endpoints = *options.cloud;
    cloud.deviceName = cloudDeviceName();
    cloud.extraCaCertificates = options.cloudCaCertificates;
    network_ = std::make_unique<QtNetworkMonitor>();
    secrets_ = std::make_unique<KeychainSecretStore>();
    cloud_ = std::make_unique<CloudClient>(cloud, *secrets_, *network_,
                                           CloudHandler::Services{&data_->nmeaLog(), nullptr});
    // The cloud client takes the NMEA log and the log needs the cloud handler; building the data
    // side first and installing the handler afterwards closes that loop.
    data_->installLogUpload(&cloud_->cloud());
    alarms_ = std::make_unique<AlarmSide>(*data_);

    if (device) {
        shell_ = std::make_unique<ShellSide>(*data_, *device, options.moreInstruments);
        // Without options.cloud these are the endpoints a default CloudClient::Options holds, so
        // the properties are set in both cases.
        shell_->properties().setServerEndpoint(cloud.endpoints.server);
        shell_->properties().setWebsocketEndpoint(cloud.endpoints.websocket);
        // The shell's start-up restores the sign-in, then opens the push
        // channel and the polar list; coming back to the foreground asks again.
        if (options.cloud) {
            shellCloud_ = std::make_unique<ShellCloud>(*cloud_);
            shell_->installCloudSession(shellCloud_.get());
            shell_->installPushChannel(shellCloud_.get());
            shell_->installPolarList(shellCloud_.get());
        }
        polarChoices_ = std::make_unique<CloudPolarChoices>(cloud_->cloud(), cloud_->polarList());
        shell_->installPolarChoices(polarChoices_.get());
        shellAlarms_ = std::make_unique<ShellAlarms>(alarms_->alarms());
        shell_->installAlarmFiles(shellAlarms_.get());
        shell_->installAlarmsPage(&alarms_->alarms());
        shellSound_ = std::make_unique<ShellSound>(alarms_->sound());
        shell_->installSoundSetting(shellSound_.get());
        // The two lambdas keep a reference into alarms_, which the destructor releases only after
        // the shell.
        SoundHandler& sound = alarms_->sound();
        shell_->installDataSound({[&sound] { return sound.enable(); },
                                  [&sound](bool on) {
                                      sound.setEnable(on);
                                      sound.save();
                                  }});
        // Without a cloud service the account stays signed out: nothing is sent.
        cloudAccount_ = std::make_unique<ShellCloudAccount>(cloud_->cloud(), cloud_->polarList());
        shell_->installCloudAccount(cloudAccount_.get());
    } else {
        data_->loadPolar();
        // The stored sign-in, then the push channel, then the polar list.
        if (options.cloud) cloud_->start();
    }

    data_->checkServices();
    alarms_->checkServices();
    if (shell_) shell_->checkServices();
    // Comes last, so that the demo's first records meet every service installed above.
    if (options.demo) data_->link().connectDemo();
}

AppRoot::~AppRoot() {
    // The shell holds pointers to the adapters released below it, and those refer to the alarms
    // and the cloud client, which go later still.
    shell_.reset();
    polarChoices_.reset();
    cloudAccount_.reset();
    shellAlarms_.reset();
    shellSound_.reset();
    shellCloud_.reset();
    // The alarms write what they owe and leave the hub before it goes.
    alarms_.reset();
    // The log lives in the data side and outlasts the cloud client, so its pointer is cleared
    // before the client goes.
    data_->installLogUpload(nullptr);
    cloud_.reset();
    data_.reset();
    // If no clock came with the options, whatever clock is in place is left alone.
    if (ownsClock_) Clock::install(nullptr);
}

QStringList AppRoot::missingServices() const {
    return data_->missingServices() + alarms_->missingServices() +
           (shell_ ? shell_->standIns() : QStringList());
}

PlatformServices& AppRoot::platform() {
    return PlatformServices::instance();
}

}  // namespace ulvar
