/*
 * Lays out rows in a column, scrolls that column inside a clipped viewport and turns vertical
 * gestures into drags, flings and springs. The scroll state is the y of rowsBox_: a drag passes
 * through scrollTo and dragStep, a fling through driver_ and flingStep, and a spring writes it
 * directly. redraw then places the rows, records their total height in contentHeight_ and moves
 * the thumb. The bounds come from that recorded height, so a change of rows or heights counts once
 * a layout has run. Rows do their own tap test, and a container of weak references hides the
 * pop-up lists together.
 */
#include "ui/List.h"

#include "display/Image.h"
#include "display/Quad.h"
#include "display/Touch.h"
#include "shell/AppProperties.h"
#include "ui/QuadBatcher.h"

#include <algorithm>
#include <cmath>

namespace ulvar {

namespace {

// The easing shared by the fling and the spring.
const QString EASE_OUT = QStringLiteral("easeOut");

}  // namespace

// ---------------------------------------------------------------- ListItem

ListItem::ListItem(float width, float height, Color color, float alpha)
    : width_(width), height_(height), color_(color) {
    // color_ keeps NO_COLOR even though the quad is then white, so color() still tells that no
    // colour was given.
    auto bg = std::make_shared<Quad>(width, height, color == NO_COLOR ? WHITE : color);
    bg->setAlpha(alpha);
    setBackground(bg);
}

ListItem::~ListItem() = default;

std::shared_ptr<ListItem> ListItem::fromTexture(const TexturePtr& texture, float w, float h) {
    auto row = std::make_shared<ListItem>(w, h);
    row->addChild(std::make_shared<Image>(texture));
    return row;
}

void ListItem::setBackground(DisplayObjectPtr background) {
    if (background_) removeChild(background_.get(), true);
    background_ = std::move(background);
    // Index 0 keeps the background beneath labels and images added earlier, also when it is
    // replaced later.
    if (background_) addChildAt(background_, 0);
}

void ListItem::addLabel(const QString& text, const TextFieldPtr& field, float x, float y) {
    if (!field) return;
    field->setPosition(x, y);
    field->setText(text);
    addChild(field);
    labels_.push_back(field);
}

TextField* ListItem::getLabelByText(const QString& text) const {
    for (const TextFieldPtr& l : labels_)
        if (l->text() == text) return l.get();
    return nullptr;
}

// Leaving the parent may drop the last owner, so the caller must hold a shared pointer across this
// call, as removeItem does.
void ListItem::destroy() {
    removeFromParent(true);
    labels_.clear();
    background_.reset();
}

// touchId_ is -1 while no touch is remembered, so an end without a begin on this row gives null.
// For example, a touch from (100, 200) to (130, 240) moves 30 and 40, both below 44, and is a tap;
// a move of exactly 44 on either axis is not.
const Touch* ListItem::touchIsEnd(const TouchEvent& event) {
    if (event.touches().size() > 1) return nullptr;
    if (const Touch* began = event.getTouch(this, TouchPhase::Began)) {
        touchId_ = began->id;
        begin_ = {began->globalX, began->globalY};
        return nullptr;
    }
    if (touchId_ < 0) return nullptr;
    const Touch* ended = event.getTouch(this, TouchPhase::Ended, touchId_);
    if (!ended) return nullptr;
    // Forgotten before the distance test, so one begin yields at most one tap.
    touchId_ = -1;
    const bool near = std::abs(ended->globalX - begin_.x) < TAP_TOLERANCE &&
                      std::abs(ended->globalY - begin_.y) < TAP_TOLERANCE;
    return near ? ended : nullptr;
}

// ---------------------------------------------------------------- List

List::List(const Deps& deps, float x, float y, float width, float height, Color color, float alpha)
    : deps_(deps), width_(width), viewportHeight_(height), rowsBox_(std::make_shared<Sprite>()) {
    setPosition(x, y);
    setClipRect(Rect{0, 0, width, height});
    if (color != NO_COLOR) {
        auto bg = std::make_shared<Quad>(width, height, color);
        bg->setAlpha(alpha);
        addChild(bg);
    }
    addChild(rowsBox_);
    for (const QString& type : {VerticalTouchEvent::BEGIN, VerticalTouchEvent::PUSH,
                                VerticalTouchEvent::MOVE, VerticalTouchEvent::END})
        deps_.gestures.addEventListener(
            type, [this](Event& e) { onGesture(static_cast<VerticalTouchEvent&>(e)); }, this);
}

List::~List() {
    // The listeners and both tweens capture this, so they have to go before the members do.
    deps_.gestures.removeEventListenersOf(this);
    stopFling();
    stopSpring();
}

float List::scrollY() const {
    return rowsBox_->y();
}

float List::stretchLimit() const {
    return static_cast<float>(deps_.properties.screenHeight()) / 3;
}

void List::addScrollBar(const QString& name) {
    // A second call changes nothing. When no texture is obtained bar_ stays null, which drawThumb
    // and moveThumb test for.
    if (bar_) return;
    const QString textureName =
        name.isEmpty() ? QStringLiteral("sbar%1").arg(deps_.textures.counter()) : name;
    barTexture_ = deps_.textures.getRenderTexture(textureName, SCROLL_BAR_WIDTH, viewportHeight_);
    if (!barTexture_) return;
    bar_ = std::make_shared<Image>(barTexture_);
    bar_->setPosition(width_ - SCROLL_BAR_WIDTH, startOffset_);
    bar_->setTouchable(false);
    const auto part = [&](const char* n) {
        const TexturePtr t =
            deps_.atlas ? deps_.atlas->getTexture(QString::fromLatin1(n)) : nullptr;
        return t ? std::make_shared<Image>(t) : nullptr;
    };
    thumbTop_ = part("scrolltop");
    thumbBody_ = part("scrollbody");
    thumbBottom_ = part("scrollbottom");
    // thumb_ never joins the display tree here; it groups the three parts so that drawThumb can
    // draw them into the texture at once.
    thumb_ = std::make_shared<Sprite>();
    for (const auto& p : {thumbTop_, thumbBody_, thumbBottom_})
        if (p) thumb_->addChild(p);
    if (thumbBody_) thumbBody_->setSmoothing(false);
    addChild(bar_);
    drawThumb();
    moveThumb();
}

// Moves the rest position down and shrinks the viewport by the same amount, so their sum, the
// lower edge, stays put. Replacing a header of 40 by one of 60 takes 20 off the viewport and
// shifts the rows by 20, which keeps the scroll offset.
void List::addHeader(const std::shared_ptr<ListHeader>& header) {
    if (!header) return;
    if (header_) removeChild(header_.get());
    const float old = startOffset_;
    header_ = header;
    header_->setPosition(0, 0);
    // Just above the rows, so that they pass beneath it, yet below a scroll bar added later.
    addChildAt(header_, getChildIndex(rowsBox_.get()) + 1);
    startOffset_ = header_->itemHeight();
    viewportHeight_ -= startOffset_ - old;
    rowsBox_->setY(rowsBox_->y() + startOffset_ - old);
    if (bar_) bar_->setY(startOffset_);
    redraw();
}

void List::addItem(const ListItemPtr& row) {
    if (!row) return;
    row->setX(0);
    rows_.push_back(row);
    rowsBox_->addChild(row);
    sortRows();
    redraw();
}

void List::removeItem(ListItem* row) {
    const auto it = std::find_if(rows_.begin(), rows_.end(),
                                 [row](const ListItemPtr& r) { return r.get() == row; });
    if (it == rows_.end()) return;
    // Keeps the row alive after the erase, until destroy has finished.
    const ListItemPtr held = *it;
    rows_.erase(it);
    held->destroy();
    redraw();
}

void List::removeIndex(int index) {
    removeItem(getItem(index));
}

ListItem* List::getItem(int index) const {
    return index >= 0 && index < length() ? rows_[static_cast<size_t>(index)].get() : nullptr;
}

void List::sortRows() {
    if (!order_) return;
    // Stable, so rows that compare equal keep their present order.
    std::stable_sort(
        rows_.begin(), rows_.end(),
        [this](const ListItemPtr& a, const ListItemPtr& b) { return order_(*a, *b) < 0; });
}

void List::setOrder(Order order) {
    order_ = std::move(order);
    sortRows();
}

void List::setFilters(std::vector<Filter> filters) {
    filters_ = std::move(filters);
    redraw();
}

bool List::passes(const ListItem& row) const {
    for (const Filter& f : filters_)
        if (f && !f(row)) return false;
    return true;
}

void List::setViewportHeight(float h) {
    viewportHeight_ = h;
    setClipRect(Rect{0, 0, width_, h});
    // Clamps against the height of the last layout; the full redraw after it is still needed
    // because the thumb's length depends on the viewport height.
    scrollBox(0);
    redraw();
}

// Never changes the scroll position itself: after rows shrink or go, scrollBox(0) brings it back
// into bounds.
void List::redraw(bool scrollBar) {
    const float y = scrollY();
    const float top = startOffset_;
    float window = top - y;
    if (y > top)
        window = 0;
    else if (y < bottomBound())
        window = contentHeight_ - viewportHeight_;
    float offset = 0;
    for (const ListItemPtr& row : rows_) {
        if (!passes(*row)) {
            // A filtered row takes no space, so the next accepted one moves up to its offset.
            row->setVisible(false);
            continue;
        }
        const float h = row->itemHeight();
        row->setVisible(true);
        row->setY(offset);
        // Rows outside the window keep their place but turn transparent; any other alpha set on a
        // row is overwritten. In bounds, with the window at 120, a viewport of 200 and rows of 50,
        // offsets 100 to 300 show, while 50 and 350 do not.
        row->setAlpha(offset > window - h && offset < window + viewportHeight_ ? 1 : 0);
        offset += h;
    }
    contentHeight_ = offset;
    if (scrollBar) drawThumb();
    moveThumb();
}

float List::dragStep(float y, float target, float top, float bottom, float stretchLimit) {
    if (target > top) {
        target = std::min(target, top + stretchLimit);
        // From within the bounds the rows reach the end exactly; only the
        // part beyond it meets the resistance.
        if (y <= top) return top + std::min(target - top, STRETCH);
        const float d = target - y;
        // With y 15 past the top and the target 25 past it, k is 15 / 25 = 0.6, so the step of 10
        // moves the rows by 6.
        const float k = STRETCH / (target - top);
        // The signed test: a step back towards the bounds always lands.
        if (d < k || k >= 1) return target;
        return y + d * k;
    }
    if (target < bottom) {
        target = std::max(target, bottom - stretchLimit);
        if (y >= bottom) return bottom - std::min(bottom - target, STRETCH);
        const float d = target - y;
        // With y 15 below the bound and the target 30 below it, k is 0.5 and the step of -15 moves
        // the rows by -7.5.
        const float k = STRETCH / (bottom - target);
        if (std::abs(d) < k || k >= 1) return target;
        return y + d * k;
    }
    return target;
}

void List::scrollTo(float target) {
    // Rows that fit are put at rest whatever the target.
    const float y = scrollable()
                        ? dragStep(scrollY(), target, startOffset_, bottomBound(), stretchLimit())
                        : startOffset_;
    rowsBox_->setY(y);
    redraw(false);
}

void List::scrollBox(float dy) {
    const float target =
        std::clamp(scrollY() + dy, std::min(bottomBound(), startOffset_), startOffset_);
    scrollTo(target);
}

void List::scrollToStart() {
    scrollTo(startOffset_);
}

void List::scrollToPosition(float offset) {
    scrollTo(startOffset_ - offset);
}

bool List::isMine(const VerticalTouchEvent& e) const {
    return e.list() == static_cast<const DisplayObject*>(this);
}

void List::onGesture(const VerticalTouchEvent& e) {
    if (!isMine(e)) return;
    const QString& type = e.type();
    if (type == VerticalTouchEvent::BEGIN) {
        const float y = scrollY();
        // A touch halts a fling in bounds. Past an end the fling goes on, and its next step hands
        // over to the spring.
        if (y <= startOffset_ && y >= bottomBound()) stopFling();
        return;
    }
    if (!scrollable()) return;
    if (type == VerticalTouchEvent::PUSH) {
        springBack();
    } else if (type == VerticalTouchEvent::MOVE) {
        stopFling();
        stopSpring();
        scrollTo(scrollY() - static_cast<float>(e.dy()));
    } else if (type == VerticalTouchEvent::END) {
        if (std::abs(e.speed()) >= FLING_SPEED)
            fling(e.speed());
        else
            springBack();
    }
}

// Tweens driver_ rather than the rows, so that flingStep can check the bounds before it applies a
// value. A speed of 2 asks for 600 points upwards, limited to stretchLimit() past the end.
void List::fling(double speed) {
    stopFling();
    stopSpring();
    const float y = scrollY();
    driver_ = y;
    const float s = stretchLimit();
    const float target = std::clamp(y - static_cast<float>(speed * FLING_DISTANCE_FACTOR),
                                    bottomBound() - s, startOffset_ + s);
    onFling_ = true;
    fling_ = deps_.juggler.tween(
        &driver_, DYNAMIC_DURATION, EASE_OUT, [this] { return driver_; },
        [this](float v) { driver_ = v; }, target);
    // Identifies this tween, so a callback from one already stopped or replaced does nothing.
    const Tween* mine = fling_.get();
    fling_->onUpdate = [this, mine] {
        if (fling_.get() == mine) flingStep();
    };
    fling_->onComplete = [this, mine] {
        if (fling_.get() != mine) return;
        fling_.reset();
        onFling_ = false;
    };
}

void List::flingStep() {
    const float y = scrollY();
    // Tested before the move: the rows pass an end by one step at most.
    if (y > startOffset_ || y < bottomBound()) {
        stopFling();
        springBack();
    } else {
        rowsBox_->setY(driver_);
    }
    redraw(false);
}

void List::springBack() {
    const float y = scrollY();
    float to = y;
    if (y > startOffset_)
        to = startOffset_;
    else if (y < bottomBound())
        to = bottomBound();
    moveThumb();
    // In bounds there is nothing to animate, and onFling_ is left as it is.
    if (to == y) return;
    stopSpring();
    spring_ = deps_.juggler.tween(
        rowsBox_.get(), PUSH_DURATION, EASE_OUT, [this] { return rowsBox_->y(); },
        [this](float v) { rowsBox_->setY(v); }, to);
    const Tween* mine = spring_.get();
    spring_->onComplete = [this, mine] {
        if (spring_.get() != mine) return;
        spring_.reset();
        moveThumb();
        onFling_ = false;
    };
}

// Leaves onFling_ raised; the end of a fling, the end of a spring or setOnFling lowers it.
void List::stopFling() {
    if (!fling_) return;
    deps_.juggler.remove(fling_.get());
    fling_.reset();
}

void List::stopSpring() {
    if (!spring_) return;
    deps_.juggler.remove(spring_.get());
    spring_.reset();
}

void List::drawThumb() {
    if (!bar_ || !barTexture_) return;
    // Cleared before the early return, so the bar goes blank once the rows fit.
    barTexture_->clear();
    const float h = viewportHeight_;
    if (contentHeight_ <= h) {
        thumbLength_ = 0;
        return;
    }
    const float y = scrollY();
    float over = 0;
    if (y > startOffset_)
        over = y - startOffset_;
    else if (y < bottomBound())
        over = bottomBound() - y;
    // The thumb takes the viewport's share of the content: 400 of 1600 gives 100, and an overshoot
    // of 400 shortens it to 80. It never gets shorter than its two end pieces.
    const float length = h * h / (contentHeight_ + over);
    const float topH = thumbTop_ ? thumbTop_->height() : 0;
    const float bottomH = thumbBottom_ ? thumbBottom_->height() : 0;
    const float body = std::max(0.f, length - topH - bottomH);
    if (thumbTop_) thumbTop_->setY(0);
    if (thumbBody_) {
        thumbBody_->setY(topH);
        thumbBody_->setVisible(body > 0);
        if (body > 0) thumbBody_->setHeight(body);
    }
    if (thumbBottom_) thumbBottom_->setY(topH + body);
    thumbLength_ = topH + body + bottomH;
    barTexture_->draw(*thumb_);
}

// Moves the whole bar image, as the thumb is drawn at its top. The early return also avoids
// dividing by zero when content and viewport are equal. With a viewport of 400, content of 1600
// and a thumb of 100, rows 600 above rest give f = 0.5 and a shift of 150.
void List::moveThumb() {
    if (!bar_) return;
    const float y = scrollY();
    const float top = startOffset_;
    if (y >= top || contentHeight_ <= viewportHeight_) {
        bar_->setY(top);
        return;
    }
    const float f = std::abs(y - top) / (contentHeight_ - viewportHeight_);
    bar_->setY(top + f * (viewportHeight_ - thumbLength_));
}

// ---------------------------------------------------------------- ListContainer

void ListContainer::add(const ListPtr& list) {
    // Held weakly, so registering does not keep a list alive.
    lists_.push_back(list);
}

void ListContainer::close() {
    // Reset first, so a call that hides nothing leaves no list active from an earlier one.
    active_.reset();
    std::erase_if(lists_, [](const std::weak_ptr<List>& l) { return l.expired(); });
    for (const std::weak_ptr<List>& weak : lists_) {
        const ListPtr list = weak.lock();
        if (!list || !list->visible()) continue;
        active_ = list;
        list->setVisible(false);
    }
}

}  // namespace ulvar
