#pragma once

#include "ui/Assets.h"
#include "ui/Menu.h"
#include "ui/ShellParts.h"
#include "ui/UlvarStage.h"

#include <QString>

#include <functional>
#include <vector>

namespace ulvar {

class AppProperties;
class FontFactory;
class ParserNotifier;

// Until the instrument framework comes, every instrument type makes a
// placeholder: a framed box with the type's name and the instrument's uid and
// state, sized to its place in the layout, so a page shows where its
// instruments go. The framework's factories replace these.
InstrumentFactories placeholderInstruments(const FontFactory& fonts);

// Until the instrument framework's feed comes: the registered instruments
// only listed (they get no data), and the hub's replay after a page change.
class InstrumentFeedStandIn final : public InstrumentFeed {
  public:
    explicit InstrumentFeedStandIn(ParserNotifier& hub) : hub_(hub) {}
    void addInstrument(PageInstrument& instrument) override;
    void removeInstrument(PageInstrument& instrument) override;
    void replayHub() override;
    const std::vector<PageInstrument*>& registered() const { return registered_; }

  private:
    ParserNotifier& hub_;
    std::vector<PageInstrument*> registered_;
};

// The side menu and the pages as far as they are built: the side menu with
// placeholder sections, stand-ins of the messages and alarms pages, and the
// instrument pages built from their layout files. The messages stand-in shows the version and,
// once a second, the line on the data arriving.
class ShellPages final : public ShellParts, public PopupLists {
  public:
    ShellPages(std::function<QString()> dataLine, QString version)
        : dataLine_(std::move(dataLine)), version_(std::move(version)) {}

    std::shared_ptr<ShellMenu> makeMenu(UlvarDizeve& root) override;
    std::shared_ptr<UlvarStage> makeMessagesStage(UlvarDizeve& root) override;
    std::shared_ptr<UlvarStage> makeAlarmsStage(UlvarDizeve& root) override;
    std::shared_ptr<UlvarStage> makeInstrumentStage(UlvarDizeve& root, int number) override;
    void close() override {}

  private:
    // The side menu's nine sections, one line each. A section not built yet
    // is a framed box with its name, as tall as the section will be, so the
    // menu stacks and scrolls as it will then. `menu` is the menu being made:
    // a section may keep it to restack or scroll it.
    MenuSections makeMenuSections(UlvarDizeve& root, Menu& menu);

    std::function<QString()> dataLine_;
    QString version_;
};

}  // namespace ulvar
