/*
 * Builds a choice box whose list of rows hangs below it, and turns taps into a selection event or
 * into opening and closing. Touches on the box and on the rows arrive at one listener on the
 * drop-down, which lets the tap tracker decide what is a tap and then climbs from the touched
 * object to find a row. The list's visibility is the only open state, so an owner that hides the
 * list has closed the drop-down.
 */
#include "ui/MenuDropdownList.h"

#include "display/Image.h"
#include "display/Quad.h"
#include "display/TextField.h"
#include "display/Touch.h"
#include "shell/AppProperties.h"
#include "shell/GestureRouter.h"
#include "ui/FontFactory.h"
#include "ui/UiKit.h"

#include <algorithm>
#include <cmath>

namespace ulvar {

namespace {
constexpr float LABEL_SHARE_OF_BOX = 0.9f;
constexpr float LABEL_MARGIN = 2;
}  // namespace

float MenuDropdownListItem::itemHeight(double screenScaleRatio) {
    // Dividing pixels by the scale ratio gives points: 44 pixels at a ratio of 2 make a row of 22.
    return static_cast<float>(GestureRouter::FINGER_SIZE / screenScaleRatio);
}

MenuDropdownListItem::MenuDropdownListItem(const UiKit& kit, float width, const QString& name,
                                           int data)
    : name_(name), data_(data) {
    const double ratio = kit.properties().screenScaleRatio();
    const float height = itemHeight(ratio);
    addChild(std::make_shared<Quad>(width, height, COLOR));
    // The preset multiplies the size by the scale ratio.
    field_ = kit.fonts().getBlackLeftFont(width - NAME_INSET, height, std::trunc(height / 2 - 4));
    // At a ratio of 4 the row is 11 points high, and half of it less 4 truncates to 1. Even
    // multiplied by the ratio that is only 4, so the minimum applies.
    if (field_->fontSize() < MIN_FONT_SIZE) field_->setFontSize(MIN_FONT_SIZE);
    field_->setX(NAME_INSET);
    field_->setText(name);
    addChild(field_);
}

// ---------------------------------------------------------------------------

MenuDropdownChoices::MenuDropdownChoices(float width, float height) {
    setClipRect(Rect{0, 0, width, height});
    addChild(std::make_shared<Quad>(width, height, MenuDropdownListItem::COLOR));
    rowLayer_ = std::make_shared<Sprite>();
    addChild(rowLayer_);
}

void MenuDropdownChoices::addRow(std::shared_ptr<MenuDropdownListItem> row) {
    // The new row starts where the existing ones end: with rows of 22 the third begins at 44.
    float y = 0;
    for (const auto& r : rows_) y += r->height();
    row->setY(y);
    // The layer gets the row before the move below empties the pointer.
    rowLayer_->addChild(row);
    rows_.push_back(std::move(row));
}

MenuDropdownListItem* MenuDropdownChoices::getItem(int index) const {
    // An index outside the rows gives null, so callers can probe without checking the length.
    return index >= 0 && index < length() ? rows_[index].get() : nullptr;
}

// ---------------------------------------------------------------------------

MenuDropdownList::MenuDropdownList(const UiKit& kit, int choices)
    : kit_(kit), rowWidth_(kit.menuWidth()) {
    box_ = std::make_shared<Image>(kit.texture(QStringLiteral("dropdown")));
    addChild(box_);
    const Rect box = box_->localBounds();
    const float rowHeight = MenuDropdownListItem::itemHeight(kit.properties().screenScaleRatio());
    // The height is fixed here and does not grow with addElement(): 7 choices of 22 points give
    // 154, and rows past that are clipped away. A negative count gives an empty list. The rows are
    // as wide as the menu, and the clip cuts them to the box.
    list_ = std::make_shared<MenuDropdownChoices>(
        box.width, static_cast<float>(std::max(choices, 0)) * rowHeight);
    list_->setY(box.height);
    list_->setVisible(false);
    addChild(list_);
    addEventListener(
        TouchEvent::TOUCH, [this](Event& e) { onTouch(static_cast<const TouchEvent&>(e)); }, this);
}

void MenuDropdownList::addElement(const QString& name, int number) {
    list_->addRow(std::make_shared<MenuDropdownListItem>(kit_, rowWidth_, name, number));
}

void MenuDropdownList::setLabel(const QString& text) {
    // The label field is made on first use, so until then label() is empty and setColor() has no
    // effect.
    if (!label_) {
        const Rect box = box_->localBounds();
        label_ = kit_.fonts().getWhiteCenterFont(LABEL_SHARE_OF_BOX * box.width,
                                                 box.height - 2 * LABEL_MARGIN);
        label_->setY(LABEL_MARGIN);
        addChild(label_);
    }
    label_->setText(text);
}

QString MenuDropdownList::label() const {
    return label_ ? label_->text() : QString();
}

void MenuDropdownList::setColor(Color color) {
    if (label_) label_->setColor(color);
}

// The touch usually lands on a row's text or background, so the search climbs the parents until it
// meets a row. Reaching the drop-down itself means the box was tapped, and the result is null.
MenuDropdownListItem* MenuDropdownList::choiceOf(DisplayObject* touched) const {
    for (DisplayObject* o = touched; o && o != this; o = o->parent())
        if (auto* item = dynamic_cast<MenuDropdownListItem*>(o)) return item;
    return nullptr;
}

void MenuDropdownList::onTouch(const TouchEvent& event) {
    const Touch* tap = tap_.take(event, *this, kit_.onMove());
    if (!tap) return;
    const MenuDropdownListItem* choice = choiceOf(tap->target());
    if (choice) {
        MenuDropdownListEvent selected(choice->data());
        dispatchEvent(selected);
    }
    // A parent that is no owner is simply not asked, and other open lists then stay open.
    if (auto* owner = dynamic_cast<MenuDropdownOwner*>(parent())) owner->hide(*this);
    // The last child is drawn on top, hence the move to the end.
    if (DisplayObjectContainer* p = parent()) p->setChildIndex(this, p->numChildren() - 1);
    // Choosing always closes, also when the owner's answer to the choice
    // already closed the list (toggling would open it again).
    list_->setVisible(choice ? false : !list_->visible());
}

}  // namespace ulvar
