#pragma once

#include "shell/AppProperties.h"
#include "shell/ShellServices.h"
#include "ui/Assets.h"
#include "ui/FontFactory.h"
#include "ui/FrameDriver.h"
#include "ui/QuadBatcher.h"
#include "ui/ShellParts.h"
#include "ui/UlvarDizeve.h"
#include "ui/UlvarStartup.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace ulvar {

class DataSide;
struct DeviceProfile;

// The shell wired as it runs: the screen model and app properties for the
// device, the display, fonts, render textures, the asset loader with the
// instrument type registry, and the root display object with its splash.
//
// The services the shell calls that are not built yet (cloud account, push
// channel, polar list, data sound, screen setting, instrument states, alarm
// files) have stand-ins that do nothing until the install functions put the
// real ones in; checkServices() names each stand-in still in place. The parts
// of the shell that are not built yet are empty: the page strip's place shows
// the version and a line on the data until the pages come.
class ShellSide {
  public:
    // `dataLine`: the line on the data arriving, shown while there are no pages.
    ShellSide(DataSide& data, const DeviceProfile& device, std::function<QString()> dataLine);
    ~ShellSide();
    ShellSide(const ShellSide&) = delete;
    ShellSide& operator=(const ShellSide&) = delete;

    AppProperties& properties() { return properties_; }
    DisplayRuntime& runtime() { return startup_.runtime(); }
    UlvarDizeve& root() { return *root_; }
    Assets& assets() { return assets_; }
    FontFactory& fonts() { return fonts_; }
    RenderTextureContainer& renderTextures() { return textures_; }
    const ShellServices& services() const { return services_; }

    // Puts the root on the display: the splash shows and the loading begins.
    void start();

    void installCloudSession(ICloudSession* service);
    void installPushChannel(IPushChannel* service);
    void installPolarList(IPolarList* service);
    void installSoundSetting(ISoundSetting* service);
    void installScreenSetting(IScreenSetting* service);
    void installInstrumentStates(IInstrumentStates* service);
    void installAlarmFiles(IAlarmFiles* service);

    // The services still served by a stand-in ("CloudHandler", ...).
    QStringList standIns() const;
    // Logs a warning naming each stand-in and what goes undone meanwhile.
    void checkServices() const;

  private:
    struct StandIns;
    struct StoredSettings;
    class Placeholders;

    std::unique_ptr<StandIns> standIns_;
    std::unique_ptr<StoredSettings> storedSettings_;
    ShellServices services_;
    AppProperties properties_;
    UlvarStartup startup_;
    RuntimeFrameDriver frames_;
    FontFactory fonts_;
    RenderTextureContainer textures_;
    Assets assets_;
    std::unique_ptr<Placeholders> placeholders_;
    std::shared_ptr<UlvarDizeve> root_;
};

}  // namespace ulvar
