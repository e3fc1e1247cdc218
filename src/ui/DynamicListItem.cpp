/*
 * Lets a list row grow and shrink by the height of its content block. The content's visible flag
 * is itself the open state, so the flag and the row height must change together. Taps arrive
 * through two listeners, one on the row and one on the icon; the row's listener ignores touches
 * inside the icon, so one tap cannot toggle twice. Both end in tapped, which either uses up the
 * list's fling flag or toggles the row.
 */
#include "ui/DynamicListItem.h"

#include "display/Image.h"
#include "display/Touch.h"

#include <cmath>

namespace ulvar {

namespace {

// Climbs the parents starting with `o` itself, so an object counts as inside itself; a null `o`
// gives false.
bool inside(const DisplayObject* o, const DisplayObject* container) {
    for (; o; o = o->parent())
        if (o == container) return true;
    return false;
}

}  // namespace

ListButton::ListButton(const TexturePtr& closedState, const TexturePtr& openState)
    : closed_(std::make_shared<Image>(closedState)), opened_(std::make_shared<Image>(openState)) {
    addChild(closed_);
    addChild(opened_);
    opened_->setVisible(false);
}

void ListButton::setOpen(bool open) {
    open_ = open;
    closed_->setVisible(!open);
    opened_->setVisible(open);
}

DynamicListItem::DynamicListItem(float width, float height, List& list,
                                 const TextureAtlasPtr& atlas, Color color, float alpha)
    : ListItem(width, height, color, alpha),
      list_(list),
      closedHeight_(height),
      content_(std::make_shared<Sprite>()) {
    content_->setPosition(0, height);
    content_->setVisible(false);
    addChild(content_);
    const auto texture = [&](const char* name) {
        return atlas ? atlas->getTexture(QString::fromLatin1(name)) : nullptr;
    };
    icon_ = std::make_shared<ListButton>(texture("closeState"), texture("openState"));
    icon_->setPosition(width - ICON_INSET, (height - icon_->height()) / 2);
    icon_->addEventListener(
        TouchEvent::TOUCH, [this](Event& e) { onIconTouch(static_cast<TouchEvent&>(e)); }, this);
    addEventListener(
        TouchEvent::TOUCH, [this](Event& e) { onRowTouch(static_cast<TouchEvent&>(e)); }, this);
}

DynamicListItem::~DynamicListItem() = default;

void DynamicListItem::addContentChild(const DisplayObjectPtr& child) {
    content_->addChild(child);
    if (!iconShown() && content_->height() > 0) addChild(icon_);
}

void DynamicListItem::changeState() {
    if (isOpen())
        close();
    else
        open();
    // The layout comes first, so that the scroll by 0 works with the new row height.
    list_.redraw();
    list_.scrollBox(0);
}

void DynamicListItem::open() {
    if (isOpen()) return;
    // A row of 40 with content of 100 becomes 140, and close takes the 100 off again. This relies
    // on the content having the same height at both calls.
    setItemHeight(itemHeight() + content_->height());
    content_->setVisible(true);
    icon_->setOpen(true);
}

void DynamicListItem::close() {
    if (!isOpen()) return;
    setItemHeight(itemHeight() - content_->height());
    content_->setVisible(false);
    icon_->setOpen(false);
}

void DynamicListItem::tapped() {
    if (list_.onFling()) {
        list_.setOnFling(false);
        return;
    }
    changeState();
}

void DynamicListItem::onRowTouch(const TouchEvent& event) {
    const Touch* tap = touchIsEnd(event);
    if (!tap) return;
    const DisplayObject* touched = tap->target();
    if (inside(touched, content_.get()) || inside(touched, icon_.get())) return;
    tapped();
}

void DynamicListItem::onIconTouch(const TouchEvent& event) {
    if (const Touch* began = event.getTouch(icon_.get(), TouchPhase::Began)) {
        iconTouch_ = began->id;
        iconBegin_ = {began->globalX, began->globalY};
        return;
    }
    // -1 means that no touch is being followed; otherwise only the end of the finger that began on
    // the icon counts.
    if (iconTouch_ < 0) return;
    const Touch* ended = event.getTouch(icon_.get(), TouchPhase::Ended, iconTouch_);
    if (!ended) return;
    iconTouch_ = -1;
    // With an icon 24 high the reach is 12: a finger lifted 12 points to the side still toggles
    // the row, one lifted 13 away does not.
    const float reach = icon_->height() / 2;
    if (std::abs(ended->globalX - iconBegin_.x) <= reach &&
        std::abs(ended->globalY - iconBegin_.y) <= reach)
        tapped();
}

}  // namespace ulvar
