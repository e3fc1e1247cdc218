#pragma once

#include "display/DisplayObject.h"

#include <memory>

namespace ulvar {

class UlvarDizeve;
class UlvarStage;

// The side menu as the root, the top bar and the gesture router see it.
class ShellMenu : public Sprite {
  public:
    // While open, every drag belongs to the menu.
    virtual bool open() const = 0;
    // The top bar's menu button: opens a closed menu, closes an open one.
    virtual void openClose() = 0;
};

// The pop-up lists (value choosers, the polar chooser): a touch that begins
// outside every list closes the open ones.
class PopupLists {
  public:
    virtual ~PopupLists() = default;
    virtual void close() = 0;
};

// Makes the parts of the shell that live above the UI kit: the side menu, and
// the pages of the page strip. The root builds the top bar first, then asks
// for the menu, builds the bottom bar and the page strip; the strip asks for
// its pages one at a time, right before it adds each, in strip order: the
// messages page, the alarms page, then instrument pages 1 to 6 (4 and 6 left
// out on the tablet flagged junk). Each page is made with the root's
// stageContext(), so it reaches the bars and the instrument feed.
class ShellParts {
  public:
    static constexpr int INSTRUMENT_PAGES = 6;

    virtual ~ShellParts() = default;
    virtual std::shared_ptr<ShellMenu> makeMenu(UlvarDizeve& root) = 0;
    // "messages_stage", titled "NMEA messages list".
    virtual std::shared_ptr<UlvarStage> makeMessagesStage(UlvarDizeve& root) = 0;
    // "alarms_stage", titled "Alarms".
    virtual std::shared_ptr<UlvarStage> makeAlarmsStage(UlvarDizeve& root) = 0;
    // "stage1" ... "stage6" (`number` 1 to 6), built from its layout file.
    virtual std::shared_ptr<UlvarStage> makeInstrumentStage(UlvarDizeve& root, int number) = 0;
};

}  // namespace ulvar
