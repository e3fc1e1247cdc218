#pragma once

#include "display/TextureAtlas.h"
#include "ui/List.h"

#include <memory>

namespace ulvar {

class Image;

// The open/closed mark at the right of an expandable row: "openState" while
// open, "closeState" while closed (and when new).
class ListButton : public Sprite {
  public:
    ListButton(const TexturePtr& closedState, const TexturePtr& openState);

    bool open() const { return open_; }
    void setOpen(bool open);

  private:
    std::shared_ptr<Image> closed_, opened_;
    bool open_ = false;
};

// A list row with a head line and a content block below it that a tap opens
// and closes. While open, its layout height includes the content, so the rows
// below move down; the list is laid out again after every toggle. The state
// icon joins the head line with the first content of some height.
//
// A tap on the head line (anything but the content and the icon) toggles the
// row by the row's tap test; a tap on the icon by the icon's own rule (ending
// at most half the icon's height from its begin, in x and in y). A tap that
// only stopped the list's fling lowers the list's fling flag and toggles
// nothing. Touches on the content toggle nothing.
class DynamicListItem : public ListItem {
  public:
    static constexpr float ICON_INSET = 30;

    // `atlas`: the UI atlas with "closeState" and "openState".
    DynamicListItem(float width, float height, List& list, const TextureAtlasPtr& atlas,
                    Color color = NO_COLOR, float alpha = 1);
    ~DynamicListItem() override;

    // Adds to the content; the icon joins the row once the content has a height.
    virtual void addContentChild(const DisplayObjectPtr& child);
    // Opens a closed row or closes an open one, then lays the list out and
    // keeps it within its bounds.
    virtual void changeState();
    // The content's current height joins the row's height; nothing on an open row.
    virtual void open();
    // The content's current height leaves the row's height; nothing on a closed row.
    virtual void close();

    bool isOpen() const { return content_->visible(); }
    Sprite& content() const { return *content_; }
    ListButton& stateIcon() const { return *icon_; }
    bool iconShown() const { return icon_->parent() == this; }
    float closedHeight() const { return closedHeight_; }
    List& list() const { return list_; }

  private:
    void onRowTouch(const TouchEvent& event);
    void onIconTouch(const TouchEvent& event);
    // A tap that stopped a fling only lowers the flag.
    void tapped();

    List& list_;
    float closedHeight_;
    std::shared_ptr<Sprite> content_;
    std::shared_ptr<ListButton> icon_;
    int iconTouch_ = -1;
    Point iconBegin_;
};

}  // namespace ulvar
