#pragma once

#include "display/DeviceProfile.h"
#include "display/DisplayRuntime.h"
#include "shell/ScreenModel.h"

#include <memory>

namespace ulvar {

class AppProperties;
class UlvarDizeve;
struct ShellServices;

// The app's entry on the screen: works out the screen model from the device
// and writes it into the app properties, then makes the display with the chosen
// logical stage stretched over the whole physical screen (each axis by its own
// factor, no letterbox), so the model is complete before any view exists. It
// also follows the app into the background and back: going to the background
// writes the alarm file and the instrument states before rendering stops;
// coming back asks for the polar list and reconnects the push channel. The data
// connection and the timers keep running in the background.
class UlvarStartup {
  public:
    UlvarStartup(const DeviceProfile& device, AppProperties& properties,
                 const ShellServices& services);
    ~UlvarStartup();
    UlvarStartup(const UlvarStartup&) = delete;
    UlvarStartup& operator=(const UlvarStartup&) = delete;

    const ScreenModel& screen() const { return screen_; }
    DisplayRuntime& runtime() { return *runtime_; }

    // Puts the root on the display; its splash and the loading start there.
    void start(const std::shared_ptr<UlvarDizeve>& root);

  private:
    void activated();
    void deactivated();

    const ShellServices& services_;
    ScreenModel screen_;
    std::unique_ptr<DisplayRuntime> runtime_;
};

}  // namespace ulvar
