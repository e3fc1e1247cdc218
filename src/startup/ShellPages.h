#pragma once

#include "hub/LinkServices.h"
#include "shell/CloudAccount.h"
#include "ui/Assets.h"
#include "ui/Menu.h"
#include "ui/ShellParts.h"
#include "ui/SmallSettings.h"
#include "ui/UlvarStage.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace ulvar {

class AlarmHandler;
class AppProperties;
class EventDispatcher;
class FontFactory;
class Juggler;
class LiveData;
class MessagesHandler;
struct InstrumentContext;
class RenderTextureContainer;
class NmeaLogger;
class ParserNotifier;
class PlatformServices;
class SettingsConfigs;
class SignSettings;
class SocketDispatcher;
class SpeedToUse;
class UnitHandler;
class WindCorrection;

// What the side menu's sections write into and call: the composition root
// fills it in before the shell starts. A section whose services are missing
// stays a framed box of its height.
struct MenuServices {
    SocketDispatcher* link = nullptr;
    SettingsConfigs* settings = nullptr;
    CloudAccount* account = nullptr;
    SwitchSetting dataSound;
    KeepScreenOn* screen = nullptr;
    SwitchSetting saveLog;
    NmeaLogger* nmeaLog = nullptr;
    SpeedToUse* speed = nullptr;
    WindCorrection* windCorrection = nullptr;
    UnitHandler* units = nullptr;
    PlatformServices* platform = nullptr;
    // The app's version, on the about section.
    QString version;
};

// A part shown where one not built yet goes (a menu section, a page): the
// production-wiring check finds what is still on screen by this mark.
class StandInPart {
  public:
    virtual ~StandInPart() = default;
    // "menu section: Units", "page: Alarms".
    virtual QString standInName() const = 0;
};

// The names of the stand-in parts at or under `top`, each once, in tree order.
QStringList standInParts(const DisplayObject& top);

// Until its instrument is built, every instrument type makes a placeholder: a
// framed box with the type's name and the instrument's uid and state, sized to
// its place in the layout, so a page shows where its instruments go. The real
// instruments' factories replace these one type at a time.
InstrumentFactories placeholderInstruments(const InstrumentContext& context);

// The side menu and the pages as far as they are built: the side menu with
// The side menu and the pages as far as they are built: the side menu with
// its sections, the messages page, the alarms page, and the six
// instrument pages built from their layout files.
class ShellPages final : public ShellParts {
  public:
    // What the messages page reads and where it takes the hub's notifications.
    struct MessagesPage {
        const LiveData& live;
        // Where the user's unit choice announces its changes.
        EventDispatcher& unitChanges;
        MessagesHandler& handler;
        Juggler& juggler;
        RenderTextureContainer& textures;
    };

    explicit ShellPages(const MessagesPage& messages);
    ~ShellPages() override;

    // Before the menu is made (the shell's start).
    MenuServices& menuServices() { return menu_; }
    // The link's view of the connection section: it reaches the section once
    // the menu is made and does nothing before.
    IConnectionSection& connectionSection() { return connectionSection_; }
    // The registry the alarms page lists; until it is given the page is a
    // stand-in.
    void setAlarms(AlarmHandler* alarms) { alarms_ = alarms; }

    std::shared_ptr<ShellMenu> makeMenu(UlvarDizeve& root) override;
    std::shared_ptr<UlvarStage> makeMessagesStage(UlvarDizeve& root) override;
    std::shared_ptr<UlvarStage> makeAlarmsStage(UlvarDizeve& root) override;
    std::shared_ptr<UlvarStage> makeInstrumentStage(UlvarDizeve& root, int number) override;

  private:
    // The side menu's nine sections, one line each. A section without its
    // services is a framed box with its name, as tall as the section would
    // be. `menu` is the menu being made: a section may keep it to restack or
    // scroll it.
    MenuSections makeMenuSections(UlvarDizeve& root, Menu& menu);

    MessagesPage messages_;
    MenuServices menu_;
    struct ConnectionSectionLink final : IConnectionSection {
        void setEnableSimulation(bool enabled) override {
            if (section) section->setEnableSimulation(enabled);
        }
        IConnectionSection* section = nullptr;
    } connectionSection_;
    NoCloudAccount noAccount_;
    SignSettings* signIn_ = nullptr;
    AlarmHandler* alarms_ = nullptr;
};

}  // namespace ulvar
