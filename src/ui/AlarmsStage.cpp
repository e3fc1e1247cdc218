/*
 * Puts together the alarms page: a list with one row per registered alarm, two filter buttons and
 * a count badge. A tap on a button sets the model's filter, which decides by each row's enabled()
 * whether it is listed. The model reports a changed count through countChanged(), which rewrites
 * the badge and filters again if needed. The rows share one marker clock, which must outlive them.
 */
#include "ui/AlarmsStage.h"

#include "alarms/AlarmHandler.h"
#include "display/Touch.h"
#include "shell/AppProperties.h"
#include "ui/AlarmsListItem.h"
#include "ui/Badge.h"

namespace ulvar {

AlarmsStage::AlarmsStage(const Deps& deps)
    : UlvarStage(deps.context, ID, TITLE),
      model_(deps.alarms, [this](int count) { countChanged(count); }) {
    const AppProperties& properties = deps.context.properties;
    const auto width = static_cast<float>(properties.screenWidth());
    const auto height = static_cast<float>(properties.screenHeight());

    list_ =
        std::make_shared<List>(deps.list, 0, List::PAGE_TOP, width,
                               height - List::PAGE_TOP - List::PAGE_BOTTOM, List::PAGE_COLOR, 1);
    addChild(list_);
    setList(list_);

    const QString names[] = {QStringLiteral("All"), QStringLiteral("Active")};
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // The index is cast to AlarmsFilter, so the names and both button arrays must keep that
        // enum's order.
        const auto filter = static_cast<AlarmsFilter>(i);
        auto b = std::make_shared<StageBtn>(deps.list.atlas, names[i]);
        b->addEventListener(
            TouchEvent::TOUCH,
            [this, filter](Event& e) { onButtonTouch(filter, static_cast<TouchEvent&>(e)); }, this);
        buttons_[i] = b;
        addButton(b);
    }
    buttons_[0]->setSelected(true);
    const StageBtn& active = *buttons_[static_cast<size_t>(AlarmsFilter::Active)];
    // Placed from the "Active" button's position, hence after the loop that adds the buttons.
    badge_ = std::make_shared<Badge>(deps.kit, active.x() + active.width() - BADGE_INSET,
                                     active.y() - BADGE_LIFT);
    badge_->setText(QStringLiteral("0"));
    // A touch on the corner the badge covers still chooses the button.
    badge_->setTouchable(false);
    bottom()->addChild(badge_);

    AlarmHandler& alarms = deps.alarms;
    const QStringList& ids = alarms.orderedAlarms();
    for (int i = 0; i < alarms.alarmsSize() && i < ids.size(); ++i) {
        // The registry lists only the alarms it took; an id it does not know
        // would be a row without an alarm.
        if (!alarms.alarm(ids[i])) continue;
        auto row = std::make_shared<AlarmsListItem>(ids[i], alarms, deps.kit, markers_, width);
        // A plain pointer for look-up; the shared pointer goes to the list.
        rows_.push_back(row.get());
        list_->addItem(row);
    }
    badge_->setText(QString::number(model_.activeCount()));
}

// The base class was handed the list by addChild() and is destroyed after markers_, so rows left
// in the list could call a clock that is gone.
AlarmsStage::~AlarmsStage() {
    // The rows go first, while the marker clock they stop is still there.
    while (list_->length() > 0) list_->removeIndex(0);
    rows_.clear();
}

void AlarmsStage::onButtonTouch(AlarmsFilter filter, const TouchEvent& event) {
    const auto i = static_cast<size_t>(filter);
    if (buttons_[i]->takeTouchBegunHere(event, buttonTouched_[i])) select(filter);
}

// The model takes the filter first, because applyFilter() reads it from there.
void AlarmsStage::select(AlarmsFilter filter) {
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setSelected(static_cast<AlarmsFilter>(i) == filter);
    model_.setFilter(filter);
    applyFilter();
    list_->scrollToStart();
}

void AlarmsStage::applyFilter() {
    if (model_.filter() == AlarmsFilter::All) {
        list_->setFilters({});
        return;
    }
    // The cast holds because this page adds nothing but AlarmsListItem rows to the list.
    list_->setFilters({[this](const ListItem& item) {
        return model_.passes(static_cast<const AlarmsListItem&>(item).enabled());
    }});
}

void AlarmsStage::countChanged(int count) {
    badge_->setText(QString::number(count));
    // Under "All" the count has no bearing on which rows show. Under "Active", switching off one
    // of three alarms sets the badge to 2 and drops that row.
    if (model_.filter() != AlarmsFilter::Active) return;
    applyFilter();
    list_->scrollBox(0);
}

}  // namespace ulvar
