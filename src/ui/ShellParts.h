#pragma once

#include "display/DisplayObject.h"

#include <memory>

namespace ulvar {

class UlvarDizeve;

// The side menu as the root and the gesture router see it.
class ShellMenu : public Sprite {
  public:
    // While open, every drag belongs to the menu.
    virtual bool open() const = 0;
};

// The page strip as the root sees it.
class ShellPageStrip : public Sprite {
  public:
    // The active page keeps the bars shown (the messages and alarms pages).
    virtual bool activePageKeepsBars() const = 0;
};

// The pop-up lists (value choosers, the polar chooser): a touch that begins
// outside every list closes the open ones.
class PopupLists {
  public:
    virtual ~PopupLists() = default;
    virtual void close() = 0;
};

// Makes the shell's parts, one at a time, in the order the root asks for them:
// top bar, menu, bottom bar, page strip. The root keeps each before it asks for
// the next, so a later part (the page strip, whose first page activation sets
// the bars) reaches the earlier ones through the root.
class ShellParts {
  public:
    virtual ~ShellParts() = default;
    virtual DisplayObjectPtr makeTopBar(UlvarDizeve& root) = 0;
    virtual std::shared_ptr<ShellMenu> makeMenu(UlvarDizeve& root) = 0;
    virtual DisplayObjectPtr makeBottomBar(UlvarDizeve& root) = 0;
    virtual std::shared_ptr<ShellPageStrip> makePageStrip(UlvarDizeve& root) = 0;
};

}  // namespace ulvar
