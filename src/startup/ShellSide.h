#pragma once

#include "gauges/PolarServices.h"
#include "hub/LiveData.h"
#include "instruments/Blinker.h"
#include "instruments/InstrumentContext.h"
#include "instruments/InstrumentHandler.h"
#include "shell/AppProperties.h"
#include "shell/MessagesHandler.h"
#include "shell/SaveHandler.h"
#include "shell/ShellServices.h"
#include "startup/ShellPages.h"
#include "ui/Assets.h"
#include "ui/FontFactory.h"
#include "ui/FrameDriver.h"
#include "ui/List.h"
#include "ui/NotificationHandler.h"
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
// instrument type registry, the instrument feed in the hub's instrument place
// with what every instrument is made with, and the root display object with
// its splash.
//
// The shell's own services go in at once: the instrument-state saver (also
// the data side's state saver), the notification windows (the data side's
// notifications), the keep-awake setting and the link's view of the menu's
// connection section. The services the shell calls that are not built yet
// (cloud account, push channel, polar list, data sound, alarm files) have
// stand-ins that do nothing until the install functions put the real ones in;
// checkServices() names each stand-in still in place. The parts not built yet
// are stand-ins too: the alarms page shows a line until it is given the
// alarm registry (installAlarmsPage), and the instrument types not built yet
// placeholders where their instruments go. The messages page
// takes the hub's messages listener place.
class ShellSide {
  public:
    // Puts instrument factories over those of the app's instruments (a
    // test's stand-in instruments).
    using MoreInstruments = std::function<void(InstrumentFactories&, const InstrumentContext&)>;

    ShellSide(DataSide& data, const DeviceProfile& device, MoreInstruments moreInstruments = {});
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
    SaveHandler& states() { return *saveHandler_; }
    NotificationHandler& notifications() { return *notifications_; }
    // The instrument feed: the active page's instruments.
    const InstrumentHandler& instrumentFeed() const { return *feed_; }
    // What every instrument is made with.
    const InstrumentContext& instrumentContext() const { return *instrumentContext_; }
    Blinker& blinker() { return blinker_; }
    // The hub's messages listener: it feeds the messages page while it is shown.
    MessagesHandler& messagesHandler() { return *messages_; }
    // The pop-up lists: a touch that begins outside every list closes them.
    ListContainer& popupLists() { return popups_; }

    // Puts the root on the display: the splash shows and the loading begins.
    void start();

    void installCloudSession(ICloudSession* service);
    void installPushChannel(IPushChannel* service);
    void installPolarList(IPolarList* service);
    void installSoundSetting(ISoundSetting* service);
    void installScreenSetting(IScreenSetting* service);
    // The menu's sign-in and log sections; until then they show signed out.
    void installCloudAccount(CloudAccount* account);
    // The menu's data sound section; until then it is a framed box.
    void installDataSound(SwitchSetting dataSound);
    // Null puts the shell's own saver back (for the data side too).
    void installInstrumentStates(IInstrumentStates* service);
    void installAlarmFiles(IAlarmFiles* service);
    // The cloud polars the polar chooser lists (none: it stays signed out);
    // before the polar page is built.
    void installPolarChoices(PolarChoices* choices) { polarServices_.choices = choices; }
    // The registry the alarms page lists, before start(); it must outlive the shell.
    void installAlarmsPage(AlarmHandler* alarms);

    // The services still served by a stand-in ("CloudHandler", ...).
    QStringList standIns() const;
    // Logs a warning naming each stand-in and what goes undone meanwhile.
    void checkServices() const;
    // The parts still shown by a stand-in: the instrument types that make
    // placeholders ("instrument type: DigitalA"), then, once the shell is
    // built, its stand-in pages and menu sections ("page: Alarms").
    QStringList standInParts() const;

  private:
    struct StandIns;
    // The placeholders, with the real instruments over them.
    InstrumentFactories instrumentFactories(const MoreInstruments& more);
    struct StoredSettings;

    DataSide& data_;
    std::unique_ptr<StandIns> standIns_;
    // The instrument types that make placeholders (set while the asset
    // loader's table is made, so before it).
    QStringList placeholderTypes_;
    std::unique_ptr<StoredSettings> storedSettings_;
    std::unique_ptr<SaveHandler> saveHandler_;
    std::unique_ptr<KeepScreenOn> keepScreenOn_;
    std::unique_ptr<InstrumentHandler> feed_;
    Subscription feedPlace_;
    std::unique_ptr<MessagesHandler> messages_;
    ShellServices services_;
    AppProperties properties_;
    UlvarStartup startup_;
    RuntimeFrameDriver frames_;
    FontFactory fonts_;
    RenderTextureContainer textures_;
    Blinker blinker_;
    std::unique_ptr<InstrumentContext> instrumentContext_;
    struct RootPolarOverlay;
    std::unique_ptr<RootPolarOverlay> polarOverlay_;
    PolarInstrumentServices polarServices_;
    Assets assets_;
    ListContainer popups_;
    std::unique_ptr<ShellPages> pages_;
    std::shared_ptr<UlvarDizeve> root_;
    std::unique_ptr<NotificationHandler> notifications_;
};

}  // namespace ulvar
