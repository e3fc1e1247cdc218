#pragma once

#include "ui/Assets.h"
#include "ui/Menu.h"
#include "ui/ShellParts.h"
#include "ui/UlvarStage.h"

#include <QString>

#include <memory>

namespace ulvar {

class AppProperties;
class EventDispatcher;
class FontFactory;
class Juggler;
class LiveData;
class MessagesHandler;
struct InstrumentContext;
class RenderTextureContainer;

// Until its instrument is built, every instrument type makes a placeholder: a
// framed box with the type's name and the instrument's uid and state, sized to
// its place in the layout, so a page shows where its instruments go. The real
// instruments' factories replace these one type at a time.
InstrumentFactories placeholderInstruments(const InstrumentContext& context);

// The side menu and the pages as far as they are built: the side menu with
// placeholder sections, the messages page, a stand-in of the alarms page, and
// the six instrument pages built from their layout files.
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

    std::shared_ptr<ShellMenu> makeMenu(UlvarDizeve& root) override;
    std::shared_ptr<UlvarStage> makeMessagesStage(UlvarDizeve& root) override;
    std::shared_ptr<UlvarStage> makeAlarmsStage(UlvarDizeve& root) override;
    std::shared_ptr<UlvarStage> makeInstrumentStage(UlvarDizeve& root, int number) override;

  private:
    // The side menu's nine sections, one line each. A section not built yet
    // is a framed box with its name, as tall as the section will be, so the
    // menu stacks and scrolls as it will then. `menu` is the menu being made:
    // a section may keep it to restack or scroll it.
    MenuSections makeMenuSections(UlvarDizeve& root, Menu& menu);

    MessagesPage messages_;
};

}  // namespace ulvar
