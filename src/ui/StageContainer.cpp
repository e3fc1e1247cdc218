/*
 * Lays the pages out in one wide sprite and shows one at a time by moving the sprite and its clip
 * window in opposite directions. Move events from the root shift the strip and note the neighbour
 * in next_; the end event decides whether that neighbour becomes active_ and starts the settle
 * tweens. activateStage switches the instruments on, and the page left waits in previous_ until it
 * is deactivated, at once or when the settle ends. finishSettle has to run before a new drag or
 * page change, since the tweens would otherwise go on writing the same positions.
 */
#include "ui/StageContainer.h"

#include "base/SystemLogger.h"
#include "display/Quad.h"
#include "shell/AppProperties.h"
#include "ui/GestureEvents.h"
#include "ui/StageBottom.h"
#include "ui/UlvarDizeve.h"

#include <cmath>
#include <stdexcept>

namespace ulvar {

StageContainer::StageContainer(const Deps& deps)
    : deps_(deps),
      screenWidth_(static_cast<float>(deps.properties.screenWidth())),
      screenHeight_(static_cast<float>(deps.properties.screenHeight())) {
    background_ = std::make_shared<Quad>(screenWidth_, screenHeight_, BLACK);
    addChild(background_);
    setClipRect(Rect{0, 0, screenWidth_, screenHeight_});
    // Both listeners are registered with `this` as owner, which lets the destructor remove them in
    // one call.
    deps_.root.addEventListener(
        HorizontalTouchEvent::STAGE_MOVE,
        [this](Event& e) { onMove(static_cast<HorizontalTouchEvent&>(e).distance()); }, this);
    deps_.root.addEventListener(
        HorizontalTouchEvent::STAGE_END, [this](Event&) { onEnd(); }, this);

    messages_ = deps_.pages.makeMessagesStage(deps_.root);
    alarms_ = deps_.pages.makeAlarmsStage(deps_.root);
    addStage(messages_);
    addStage(alarms_);
    const bool junk = deps_.properties.isJunkIpad();
    for (int number = 1; number <= ShellParts::INSTRUMENT_PAGES; ++number) {
        // That tablet has the memory for four instrument pages only.
        if (junk && (number == 4 || number == 6)) continue;
        addStage(deps_.pages.makeInstrumentStage(deps_.root, number));
    }
    if (messages_) activateStage(messages_->id());
}

StageContainer::~StageContainer() {
    deps_.root.removeEventListenersOf(this);
    // The tweens' callbacks hold raw pointers to the strip or a page, so they must leave the
    // juggler before those are destroyed.
    for (const TweenPtr& t : {settle_.strip, settle_.clip, pushBack_.tween})
        if (t) deps_.juggler.remove(t.get());
}

double StageContainer::rubberBand(double distance) {
    double pull = 0;
    // A drag of 46 gives 25/46 + 25/45, about 1.1 points; one of 44 or less gives 0. Each further
    // point adds less than the one before, so the pull stiffens. The distance is expected
    // positive, whichever end is pulled.
    for (double k = distance; k > RUBBER_FREE; k -= 1) pull += 25 / k;
    return pull;
}

void StageContainer::addStage(const UlvarStagePtr& page) {
    if (!page) {
        SystemLogger::Error("the page strip was handed no page; left out");
        return;
    }
    for (const UlvarStagePtr& p : pages_)
        if (p->id() == page->id()) throw std::logic_error(DUPLICATE_ERROR.toStdString());
    // The place comes from the number of pages already held, not from the page's own number. With
    // the messages and alarms pages at 0 and 1, leaving out instrument page 4 puts page 5 at index
    // 5, right after page 3, without a gap.
    const auto index = static_cast<std::uint32_t>(pages_.size());
    page->setX(static_cast<float>(index) * screenWidth_);
    page->stageIndex = index;
    addChild(page);
    pages_.push_back(page);
    background_->setSize(screenWidth_ * static_cast<float>(pages_.size() + 1), screenHeight_);
    page->deactivate();
    if (StageBottom* bottom = deps_.root.stageBottom()) bottom->addStage();
}

float StageContainer::restX(const UlvarStage& page) const {
    return static_cast<float>(page.stageIndex) * screenWidth_;
}

int StageContainer::indexOf(const UlvarStage* page) const {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == page) return static_cast<int>(i);
    return -1;
}

// An unknown id changes nothing, not even a running settle. Asking for the page that is already
// active still ends the settle and, with `withPosition`, puts the strip back at rest, but does not
// activate the page again.
void StageContainer::activateStage(const QString& stageId, bool withPosition) {
    UlvarStage* page = nullptr;
    for (const UlvarStagePtr& p : pages_)
        if (p->id() == stageId) {
            page = p.get();
            break;
        }
    if (!page) return;
    // This must come before active_ changes: it brings the strip to rest at the current active
    // page and deactivates the page still waiting in previous_, which is overwritten below.
    finishSettle();
    if (active_ != page) {
        if (active_) {
            previous_ = active_;
            if (withPosition) previous_->deactivate();
        }
        active_ = page;
        // The active page is never activated twice: its instruments would be fed twice.
        page->activate();
    }
    next_ = nullptr;
    if (withPosition) {
        setX(-restX(*page));
        setClipX(restX(*page));
    }
    if (activePageKeepsBars())
        deps_.root.stopFadeTimer();
    else
        deps_.root.startFadeTimer();
}

void StageContainer::deactivatePrevStage() {
    if (previous_) previous_->deactivate();
}

bool StageContainer::activePageKeepsBars() const {
    return active_ && (active_ == messages_.get() || active_ == alarms_.get());
}

void StageContainer::onMove(double distance) {
    if (!active_) return;
    // Only the first move of a drag ends a running settle or push-back; the flag is cleared when
    // the drag ends.
    if (!dragging_) {
        dragging_ = true;
        finishSettle();
    }
    const auto d = static_cast<float>(distance);
    const int index = indexOf(active_);
    const int last = static_cast<int>(pages_.size()) - 1;
    const int neighbour = d < 0 ? index + 1 : index - 1;
    if (neighbour >= 0 && neighbour <= last) {
        next_ = pages_[static_cast<size_t>(neighbour)].get();
        next_->setVisible(true);
        // Pulled by the rubber band earlier in this drag: back to its place.
        active_->setX(restX(*active_));
        // The strip and its clip window move by opposite amounts, so the window stays still on the
        // screen while the pages slide through it. On page 2 of a 320-point screen, d = -70 gives
        // x = -710 and clip x = 710.
        setX(-restX(*active_) + d);
        setClipX(restX(*active_) - d);
        return;
    }
    if (next_) return;  // back past the starting point: the strip stays where it was
    if (index == 0 && d > 0)
        active_->setX(static_cast<float>(rubberBand(d)));
    else if (index == last && d < 0)
        active_->setX(restX(*active_) - static_cast<float>(rubberBand(-d)));
}

void StageContainer::onEnd() {
    dragging_ = false;
    if (!active_) return;
    if (next_) {
        // The distance is measured from the active page's resting place. On a 320-point screen the
        // limit is 64, so a strip moved by 70 changes page and one moved by exactly 64 slides
        // back.
        const float moved = std::abs(x() + restX(*active_));
        if (moved > CHANGE_SHARE * screenWidth_)
            activateStage(next_->id(), false);
        else
            next_ = nullptr;
        // Read after activateStage, so the strip settles on the new page if there was a change and
        // on the old one if not. Both tweens share the same time and easing to keep the window
        // still on the screen.
        const float rest = restX(*active_);
        settle_.strip = deps_.juggler.tween(
            this, SETTLE_SECONDS, QStringLiteral("easeIn"), [this] { return x(); },
            [this](float v) { setX(v); }, -rest);
        settle_.clip = deps_.juggler.tween(
            this, SETTLE_SECONDS, QStringLiteral("easeIn"), [this] { return clipX(); },
            [this](float v) { setClipX(v); }, rest);
        settle_.strip->onComplete = [this] {
            settle_ = {};
            deactivatePrevStage();
        };
        return;
    }
    const int index = indexOf(active_);
    const int last = static_cast<int>(pages_.size()) - 1;
    if (index != 0 && index != last) return;
    UlvarStage* page = active_;
    // Without a neighbour only the end page itself was pulled, not the strip, so just that page's
    // x is brought back.
    const float rest = index == 0 ? 0.f : restX(*page);
    pushBack_.page = page;
    pushBack_.tween = deps_.juggler.tween(
        this, PUSH_BACK_SECONDS, QStringLiteral("easeOut"), [page] { return page->x(); },
        [page](float v) { page->setX(v); }, rest);
    pushBack_.tween->onComplete = [this] { pushBack_ = {}; };
}

// Does by hand what the tweens' completion would have done: removes them, sets the final positions
// and deactivates the page left. With nothing running it does nothing, so it can be called at any
// time.
void StageContainer::finishSettle() {
    if (settle_.strip) {
        deps_.juggler.remove(settle_.strip.get());
        if (settle_.clip) deps_.juggler.remove(settle_.clip.get());
        settle_ = {};
        if (active_) {
            setX(-restX(*active_));
            setClipX(restX(*active_));
        }
        deactivatePrevStage();
    }
    if (pushBack_.tween) {
        deps_.juggler.remove(pushBack_.tween.get());
        if (pushBack_.page) pushBack_.page->setX(restX(*pushBack_.page));
        pushBack_ = {};
    }
}

}  // namespace ulvar
