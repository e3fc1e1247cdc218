/*
 * Builds the record list, its sortable header, the three filter buttons and the count badge, then
 * keeps them in step with the model. Touches go down to the model: a header tap flips its sort
 * direction and a button sets its filter, after which the list gets the matching order or
 * predicate. Changes come back through the MessagesView calls, which refresh one row, the whole
 * list or the badge. The model is registered with the messages handler from activate() to
 * deactivate().
 */
#include "ui/MessagesStage.h"

#include "display/TextField.h"
#include "display/Touch.h"
#include "shell/AppProperties.h"
#include "shell/MessagesHandler.h"
#include "ui/Badge.h"
#include "ui/FontFactory.h"
#include "ui/MessagesListItem.h"

#include <cmath>

namespace ulvar {

namespace {

// The cast is unchecked, so the page's list may hold MessagesListItem objects only.
const MessageRow& rowOf(const ListItem& item) {
    return static_cast<const MessagesListItem&>(item).row();
}

}  // namespace

// ---------------------------------------------------------------- MessagesStage

MessagesStage::MessagesStage(const Deps& deps)
    : UlvarStage(deps.context, ID, TITLE),
      handler_(deps.handler),
      model_(deps.live, deps.unitChanges) {
    const AppProperties& properties = deps.context.properties;
    const FontFactory& fonts = deps.context.fonts;
    const TextureAtlasPtr& atlas = deps.list.atlas;
    const auto width = static_cast<float>(properties.screenWidth());
    const auto height = static_cast<float>(properties.screenHeight());
    // The ratio divides the header's font size below, so a zero or negative one becomes 1; with a
    // ratio of 2 the header's 16 points become 8.
    const double ratio = properties.screenScaleRatio() > 0 ? properties.screenScaleRatio() : 1;

    list_ = std::make_shared<List>(deps.list, 0, LIST_TOP, width, height - LIST_TOP - BOTTOM_HEIGHT,
                                   List::PAGE_COLOR, 1);
    auto header = std::make_shared<ListHeader>(width, HEADER_HEIGHT);
    header->addLabel(HEADER_TEXT,
                     fonts.getBlackLeftFont(width - 2 * HEADER_TEXT_X, HEADER_HEIGHT,
                                            static_cast<float>(HEADER_FONT_SIZE / ratio)),
                     HEADER_TEXT_X, 0);
    header->addEventListener(
        TouchEvent::TOUCH, [this](Event& e) { onHeaderTouch(static_cast<TouchEvent&>(e)); }, this);
    list_->addHeader(header);
    list_->addScrollBar();
    applyOrder();
    for (const MessageRow* row : model_.rows()) {
        auto item =
            std::make_shared<MessagesListItem>(*row, model_, *list_, width, atlas, fonts, ratio);
        // A raw pointer, good only as long as the list keeps the item. Keys without a row keep a
        // null entry.
        items_[indexOf(row->key())] = item.get();
        list_->addItem(item);
    }
    addChild(list_);
    setList(list_);

    // The names must follow the order of the MessagesFilter values, because the loop index is cast
    // to the filter.
    const QString names[] = {QStringLiteral("All"), QStringLiteral("Opened"),
                             QStringLiteral("Valid")};
    for (size_t i = 0; i < filterButtons_.size(); ++i) {
        const auto filter = static_cast<MessagesFilter>(i);
        auto b = std::make_shared<StageBtn>(atlas, names[i]);
        b->addEventListener(
            TouchEvent::TOUCH,
            [this, filter](Event& e) { onButtonTouch(filter, static_cast<TouchEvent&>(e)); }, this);
        filterButtons_[i] = b;
        addButton(b);
    }
    filterButtons_[0]->setSelected(true);
    const StageBtn& valid = *filterButtons_[static_cast<size_t>(MessagesFilter::Valid)];
    // For a button at x 200 that is 100 wide, the badge gets x 280.
    badge_ = std::make_shared<Badge>(deps.kit, valid.x() + valid.width() - BADGE_INSET,
                                     valid.y() - BADGE_LIFT);
    badge_->setText(QStringLiteral("0"));
    // A touch on the corner the badge covers still chooses the button.
    badge_->setTouchable(false);
    bottom()->addChild(badge_);

    // Comes last, since the view calls use list_, items_ and badge_.
    model_.setView(this);
}

MessagesStage::~MessagesStage() {
    model_.setView(nullptr);
    // Another model may be registered by now, and that one must stay.
    if (handler_.stage() == &model_) handler_.removeStage();
}

void MessagesStage::activate() {
    UlvarStage::activate();
    handler_.addStage(model_);
}

void MessagesStage::deactivate() {
    UlvarStage::deactivate();
    handler_.removeStage();
    model_.stopLampClock();
}

void MessagesStage::rowChanged(const MessageRow& row) {
    item(row.key()).show();
}

void MessagesStage::shownRowsChanged() {
    list_->redraw();
    list_->scrollBox(0);
}

void MessagesStage::validCountChanged(int count) {
    badge_->setText(QString::number(count));
}

void MessagesStage::applyOrder() {
    // The comparator asks the model for the direction at each comparison instead of capturing it.
    list_->setOrder([this](const ListItem& a, const ListItem& b) {
        return MessagesModel::compare(rowOf(a), rowOf(b), model_.sortDirection());
    });
}

void MessagesStage::onHeaderTouch(const TouchEvent& event) {
    const ListHeader* header = list_->header();
    if (const Touch* began = event.getTouch(header, TouchPhase::Began)) {
        headerBegin_ = Point{began->globalX, began->globalY};
        return;
    }
    const Touch* ended = event.getTouch(header, TouchPhase::Ended);
    if (!ended || !headerBegin_) return;
    const Point from = *headerBegin_;
    // Forgotten before the distance check, so a drag cannot lend its begin to a later tap.
    headerBegin_.reset();
    // From x 100, an end at 103 still counts as a tap and one at 104 does not.
    if (std::abs(ended->globalX - from.x) > SORT_TAP_TOLERANCE ||
        std::abs(ended->globalY - from.y) > SORT_TAP_TOLERANCE)
        return;
    model_.toggleSort();
    applyOrder();
    list_->redraw();
}

void MessagesStage::onButtonTouch(MessagesFilter filter, const TouchEvent& event) {
    const auto i = static_cast<size_t>(filter);
    if (filterButtons_[i]->takeTouchBegunHere(event, buttonTouched_[i])) select(filter);
}

void MessagesStage::select(MessagesFilter filter) {
    for (size_t i = 0; i < filterButtons_.size(); ++i)
        filterButtons_[i]->setSelected(static_cast<MessagesFilter>(i) == filter);
    // The predicate below asks the model about each row, so the model has to know the new filter
    // before the list can run it.
    model_.setFilter(filter);
    if (filter == MessagesFilter::All)
        list_->setFilters({});
    else
        list_->setFilters({[this](const ListItem& item) { return model_.passes(rowOf(item)); }});
    list_->scrollToStart();
}

}  // namespace ulvar
