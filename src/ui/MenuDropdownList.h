#pragma once

#include "base/EventDispatcher.h"
#include "display/DisplayObject.h"
#include "display/Renderer.h"
#include "ui/GestureEvents.h"
#include "ui/TapTest.h"

#include <QString>

#include <memory>

namespace ulvar {

class Image;
class MenuDropdownList;
class Quad;
class TextField;
class TouchEvent;
class UiKit;

// A choice was tapped: `data` is its number. Sent on the drop-down; does not bubble.
class MenuDropdownListEvent : public Event {
  public:
    static inline const QString SELECT = QStringLiteral("selectItem");
    struct Data {
        int data = 0;
    };

    explicit MenuDropdownListEvent(int data) : Event(SELECT, false, Data{data}) {}
    int itemData() const { return dataAs<Data>()->data; }
};

// One choice of a drop-down: a name and its number, on a 0xC9C9C9 row one
// finger (44 pixels) tall, the name in black from x = 3.
class MenuDropdownListItem : public Sprite {
  public:
    static constexpr Color COLOR = 0xC9C9C9;
    // The name is never drawn smaller than this, in points: at the large scale
    // ratios half the row less 4 points leaves nothing.
    static constexpr float MIN_FONT_SIZE = 10;
    static constexpr float NAME_INSET = 3;

    // 44 / the screen scale ratio, in points: a row is one finger tall on every screen.
    static float itemHeight(double screenScaleRatio);

    MenuDropdownListItem(const UiKit& kit, float width, const QString& name, int data);

    const QString& label() const { return name_; }
    int data() const { return data_; }
    const TextField& nameField() const { return *field_; }

  private:
    QString name_;
    int data_;
    std::shared_ptr<TextField> field_;
};

// The open part of a drop-down: its choices in a column exactly as tall as the
// number of choices it was made for, clipped to the box's width, on 0xC9C9C9.
// It never scrolls (the rows fit), but it is a list for the gesture router: a
// touch on it leaves the pop-up lists open.
class MenuDropdownChoices : public Sprite, public GestureListTarget {
  public:
    MenuDropdownChoices(float width, float height);
    void addRow(std::shared_ptr<MenuDropdownListItem> row);
    int length() const { return static_cast<int>(rows_.size()); }
    MenuDropdownListItem* getItem(int index) const;

  private:
    std::shared_ptr<Sprite> rowLayer_;
    std::vector<std::shared_ptr<MenuDropdownListItem>> rows_;
};

// The parent of drop-downs: asked, when one of them is tapped, to close every
// other (so that only one list is open at a time).
class MenuDropdownOwner {
  public:
    virtual ~MenuDropdownOwner() = default;
    virtual void hide(MenuDropdownList& tapped) = 0;
};

// The choice box of the side menu: the box ("dropdown") shows the current
// choice; a tap on it opens or closes the list of choices below it; a tap on
// a choice sends "selectItem" with its number and closes the list. A tap ends
// at most 22 points from its begin in x and in y, and not while a drag is under
// way. Each tap also asks the parent (when it is a MenuDropdownOwner) to close
// the other drop-downs, and brings this one to the front so its open list
// covers what lies below. A touch elsewhere leaves an open list open.
class MenuDropdownList : public Sprite {
  public:
    // `choices`: how many choices the list is made tall enough for.
    MenuDropdownList(const UiKit& kit, int choices);

    // Appends a choice, in call order.
    void addElement(const QString& name, int number);

    // The box's text, the name of the current choice.
    void setLabel(const QString& text);
    QString label() const;
    // The label's colour (white until set); nothing before the label is set.
    void setColor(Color color);

    // The list of choices; the owner hides it to close the drop-down.
    MenuDropdownChoices& list() const { return *list_; }
    bool isOpen() const { return list_->visible(); }
    const TextField* labelField() const { return label_.get(); }

  private:
    void onTouch(const TouchEvent& event);
    MenuDropdownListItem* choiceOf(DisplayObject* touched) const;

    const UiKit& kit_;
    std::shared_ptr<Image> box_;
    std::shared_ptr<MenuDropdownChoices> list_;
    std::shared_ptr<TextField> label_;
    float rowWidth_;
    TapTracker tap_{TapRule::DROPDOWN};
};

}  // namespace ulvar
