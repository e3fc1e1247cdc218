/*
 * Joins the display to the shared services: the constructor fills in the screen model and creates
 * the runtime, and the runtime's activate and deactivate events then become service calls.
 */
#include "ui/UlvarStartup.h"

#include "shell/AppProperties.h"
#include "shell/ShellServices.h"
#include "ui/UlvarDizeve.h"

namespace ulvar {

// Keeps a reference to `services`, not a copy, so the caller must keep it alive as long as this
// object.
UlvarStartup::UlvarStartup(const DeviceProfile& device, AppProperties& properties,
                           const ShellServices& services)
    : services_(services),
      screen_(ScreenModel::compute(device.osName, device.width, device.height, device.dpi)) {
    properties.applyScreenModel(screen_);
    runtime_ = std::make_unique<DisplayRuntime>(static_cast<float>(screen_.screenWidth),
                                                static_cast<float>(screen_.screenHeight),
                                                screen_.fullScreenWidth, screen_.fullScreenHeight);
    runtime_->addEventListener(
        DisplayRuntime::ACTIVATE, [this](Event&) { activated(); }, this);
    runtime_->addEventListener(
        DisplayRuntime::DEACTIVATE, [this](Event&) { deactivated(); }, this);
}

UlvarStartup::~UlvarStartup() {
    // Both listeners capture `this`, which was also given as their owner, so they are taken off
    // before the object goes.
    runtime_->removeEventListenersOf(this);
}

void UlvarStartup::start(const std::shared_ptr<UlvarDizeve>& root) {
    runtime_->stage().addChild(root);
}

void UlvarStartup::activated() {
    services_.cloud->getPolars();
    services_.push->connect();
}

void UlvarStartup::deactivated() {
    services_.alarms->exportAlarms();
    services_.states->save();
}

}  // namespace ulvar
