/*
 * Uncovers a side panel by sliding the page strip and both bars off it, and scrolls the panel's
 * stacked sections. Gesture events from the root and openClose() drive two independent motions:
 * horizontal moves end in slideTo(), vertical ones in fling() or pushBack(). Each motion keeps its
 * tween in a member, and a callback acts only while that member still holds its own tween, so a
 * replaced tween has no say. The open flag changes when a slide starts, not when it ends. The menu
 * itself stays at x 0; the strip and bars are what move.
 */
#include "ui/Menu.h"

#include "display/Quad.h"
#include "shell/AppProperties.h"
#include "shell/ShellServices.h"
#include "ui/GestureEvents.h"
#include "ui/StageBottom.h"
#include "ui/StageContainer.h"
#include "ui/TopBar.h"
#include "ui/UlvarDizeve.h"

#include <algorithm>
#include <cmath>

namespace ulvar {

namespace {

// The gaps of the stack, in points.
constexpr float SIGN_IN_GAP = 5;
constexpr float AFTER_SIGN_IN = 20;
constexpr float AFTER_LOG = 30;
constexpr float AFTER_SPEED = 30;
constexpr float AFTER_WIND = 20;
constexpr float AFTER_UNITS = 20;

const QString EASE_IN = QStringLiteral("easeIn");
const QString EASE_OUT = QStringLiteral("easeOut");

// A null section counts as zero height, so the gaps around it still apply.
float heightOf(const DisplayObjectPtr& section) {
    return section ? section->height() : 0;
}

}  // namespace

float Menu::widthFor(const AppProperties& properties) {
    return WIDTH_SHARE * static_cast<float>(properties.screenWidth());
}

Menu::Menu(const Deps& deps, const MenuSectionFactory& makeSections)
    : deps_(deps),
      fixedWidth_(widthFor(deps.properties)),
      screenHeight_(static_cast<float>(deps.properties.screenHeight())) {
    setPosition(0, 0);
    setVisible(false);
    background_ = std::make_shared<Quad>(fixedWidth_, screenHeight_, BACKGROUND_COLOR);
    addChild(background_);
    content_ = std::make_shared<Sprite>();
    addChild(content_);
    if (makeSections) sections_ = makeSections(*this);
    // Null entries become empty sprites here, which lets the stacking and measuring code call
    // setY() and y() on each section without a check. The loop order is also the child order in
    // the content.
    for (DisplayObjectPtr* s :
         {&sections_.connection, &sections_.signIn, &sections_.sound, &sections_.screen,
          &sections_.log, &sections_.speed, &sections_.wind, &sections_.units, &sections_.about}) {
        if (!*s) *s = std::make_shared<Sprite>();
        content_->addChild(*s);
    }
    // contentHeight() and lowestOffset() read the sections' positions, so the first stacking comes
    // before the scroll listeners exist.
    repositionElements();

    // The last argument names this menu as the listeners' owner; the destructor removes them by
    // that same pointer. The handlers capture the menu, so they must not outlive it.
    UlvarDizeve& root = deps_.root;
    root.addEventListener(
        HorizontalTouchEvent::MENU_MOVE,
        [this](Event& e) { onHorizontalMove(static_cast<HorizontalTouchEvent&>(e).distance()); },
        this);
    root.addEventListener(
        HorizontalTouchEvent::MENU_END, [this](Event&) { onHorizontalEnd(); }, this);
    root.addEventListener(
        VerticalTouchEvent::MENU_BEGIN, [this](Event&) { stopScroll(); }, this);
    root.addEventListener(
        VerticalTouchEvent::MENU_MOVE,
        [this](Event& e) { onVerticalMove(static_cast<VerticalTouchEvent&>(e).distance()); }, this);
    root.addEventListener(
        VerticalTouchEvent::MENU_END,
        [this](Event& e) { onVerticalEnd(static_cast<VerticalTouchEvent&>(e).speed()); }, this);
}

// The tweens' callbacks hold a raw pointer to the menu, so whatever still runs leaves the juggler
// before the members go.
Menu::~Menu() {
    deps_.root.removeEventListenersOf(this);
    for (const TweenPtr& t : {slide_, fling_, pushBack_})
        if (t) deps_.juggler.remove(t.get());
}

// Each top is the one above plus that section's height and a gap. With a connection section 100
// high and a sign-in section 60 high, sign-in lands at 15 + 100 + 5 = 120, sound at 120 + 60 + 20
// = 200, screen at 240 and log at 280. The scroll offset is left as it was.
void Menu::repositionElements(float signSettingsHeight) {
    MenuSections& s = sections_;
    const float signHeight = signSettingsHeight < 0 ? heightOf(s.signIn) : signSettingsHeight;
    float top = TOP;
    s.connection->setY(top);
    s.signIn->setY(top += heightOf(s.connection) + SIGN_IN_GAP);
    s.sound->setY(top += signHeight + AFTER_SIGN_IN);
    s.screen->setY(top += CHECK_ROW);
    s.log->setY(top += CHECK_ROW);
    s.speed->setY(top += heightOf(s.log) + AFTER_LOG);
    s.wind->setY(top += heightOf(s.speed) + AFTER_SPEED);
    s.units->setY(top += heightOf(s.wind) + AFTER_WIND);
    s.about->setY(top + heightOf(s.units) + AFTER_UNITS);
}

float Menu::signY() const {
    return sections_.signIn->y();
}

float Menu::contentOffset() const {
    return content_->y();
}

// A running fling or push-back would overwrite the new offset at its next step, so it stops first.
void Menu::to(float value) {
    stopScroll();
    content_->setY(value);
}

float Menu::menuWidth() const {
    return width();
}

float Menu::contentHeight() const {
    return sections_.about->y() + heightOf(sections_.about) - sections_.connection->y();
}

float Menu::lowestOffset() const {
    // A menu shorter than the screen has one place to rest: its top.
    return std::min(0.f, screenHeight_ - contentHeight());
}

void Menu::openClose() {
    // The scroll goes back to the top on opening only; a closing menu keeps its offset while it is
    // still in view.
    if (!isOpen_) to(0);
    stopSlides();
    // Flipped before slideTo(), because the slide's completion reads the flag to decide whether to
    // hide the menu.
    isOpen_ = !isOpen_;
    if (isOpen_) {
        setX(0);
        setVisible(true);
        slideTo(menuWidth(), SLIDE_SECONDS);
    } else {
        saveSettings();
        slideTo(0, SLIDE_SECONDS);
    }
}

void Menu::onHorizontalMove(double distance) {
    // The finger moves the strip and the bars now; nothing else may.
    stopSlides();
    if (!isOpen_) to(0);
    setVisible(true);
    const float width = menuWidth();
    const auto d = static_cast<float>(distance);
    // The distance counts from where the drag began, not from the last move. With a width of 224,
    // a drag of 100 on a closed menu puts the bars at 100, and one of -60 on an open menu puts
    // them at 164; the clamp keeps them between 0 and 224.
    place(std::clamp(isOpen_ ? width + d : d, 0.f, width));
}

void Menu::onHorizontalEnd() {
    // The top bar's x tells how far the menu is uncovered. Without the bar there is nothing to
    // judge by, and neither the state nor the settings change.
    const TopBar* bar = deps_.root.topBar();
    if (!bar) return;
    const float width = menuWidth();
    const float x = bar->x();
    const double seconds = width > 0 ? std::abs(x - width) / width * SLIDE_SECONDS : 0;
    stopSlides();
    // Exactly half counts as closed: with a width of 224, 113 opens and 112 closes. The closing
    // branch stores the settings even if the menu was closed before the drag.
    if (x > width / 2) {
        isOpen_ = true;
        slideTo(width, seconds);
    } else {
        isOpen_ = false;
        saveSettings();
        slideTo(0, seconds);
    }
}

// Minus the active page's x brings that page to the left edge, and the offset then shifts it. A
// page at 640 with an offset of 224 puts the strip at -416.
void Menu::place(float offset) {
    UlvarDizeve& root = deps_.root;
    if (StageContainer* strip = root.stageContainer(); strip && strip->active())
        strip->setX(-strip->active()->x() + offset);
    if (TopBar* bar = root.topBar()) bar->setX(offset);
    if (StageBottom* bottom = root.stageBottom()) bottom->setX(offset);
}

// The strip's resting place is worked out once, at the start, from the page active then. A missing
// strip or bar is left out, and the tween still runs and completes for the others.
void Menu::slideTo(float offset, double seconds) {
    UlvarDizeve& root = deps_.root;
    auto tween = std::make_shared<Tween>(this, seconds, EASE_IN);
    if (StageContainer* strip = root.stageContainer(); strip && strip->active()) {
        const float rest = -strip->active()->x();
        tween->animate([strip] { return strip->x(); }, [strip](float v) { strip->setX(v); },
                       rest + offset);
    }
    for (DisplayObject* bar : {static_cast<DisplayObject*>(root.topBar()),
                               static_cast<DisplayObject*>(root.stageBottom())})
        if (bar)
            tween->animate([bar] { return bar->x(); }, [bar](float v) { bar->setX(v); }, offset);
    // The callback keeps a raw pointer for comparison only. A shared pointer to the tween inside
    // its own callback would form a cycle and keep it alive.
    Tween* self = tween.get();
    tween->onComplete = [this, self] {
        if (slide_.get() != self) return;
        slide_.reset();
        // A menu opened again meanwhile stays shown.
        if (!isOpen_) setVisible(false);
    };
    slide_ = tween;
    deps_.juggler.add(tween);
}

void Menu::stopSlides() {
    if (slide_) {
        deps_.juggler.remove(slide_.get());
        slide_.reset();
    }
    // Runs even when no menu slide was under way, since the strip can be settling on its own and
    // would compete for the same x.
    if (StageContainer* strip = deps_.root.stageContainer()) strip->finishSettle();
}

void Menu::saveSettings() {
    deps_.settings.saveConnectionSettings();
    deps_.settings.saveUnits();
}

// Three cases with bounds 0 and -100. From -5 a step of 30 would reach 25, so it stops at 15. From
// 10 a step of 20 would reach 30 and is held to 20 * 15 / 30 = 10, giving 20. From 10 a step of 2
// would be held to 2.5, more than the finger moved, so the plain 12 is taken.
float Menu::dragStep(float y, float d, float top, float bottom) {
    const float t = y + d;
    if (t > top) {
        // From within the bounds the content reaches the end exactly; only the
        // part beyond it meets the resistance.
        if (y <= top) return top + std::min(t - top, STRETCH);
        const float held = d * STRETCH / (t - top);
        return std::abs(held) < std::abs(d) ? y + held : t;
    }
    // The mirror case at the lower end: from -110 a step of -20 would reach -130, is held to -10
    // and gives -120. The divisor is above zero here because t lies strictly below the bound.
    if (t < bottom) {
        if (y >= bottom) return bottom - std::min(bottom - t, STRETCH);
        const float held = d * STRETCH / (bottom - t);
        return std::abs(held) < std::abs(d) ? y + held : t;
    }
    return t;
}

void Menu::onVerticalMove(double d) {
    content_->setY(dragStep(content_->y(), static_cast<float>(d), 0, lowestOffset()));
}

void Menu::onVerticalEnd(double speed) {
    if (std::abs(speed) >= FLING_SPEED)
        fling(speed);
    else
        pushBack();
}

// A positive speed lowers the offset, moving the content up: 0.5 from -20 aims at -20 - 150 =
// -170. The target may lie up to a quarter of the screen beyond either end, so a strong fling can
// run past the end and spring back.
void Menu::fling(double speed) {
    stopScroll();
    const float y = content_->y();
    const float quarter = screenHeight_ / 4;
    float target = y - static_cast<float>(FLING_DISTANCE_FACTOR * speed);
    if (target > quarter)
        target = quarter;
    else if (target < lowestOffset() - quarter)
        target = lowestOffset() - quarter;
    // The tween moves this stand-by value instead of the content, so flingStep() can look at the
    // content's offset before passing the new one on.
    flingValue_ = y;
    auto tween = std::make_shared<Tween>(&flingValue_, FLING_SECONDS, EASE_OUT);
    tween->animate([this] { return flingValue_; }, [this](float v) { flingValue_ = v; }, target);
    Tween* self = tween.get();
    tween->onUpdate = [this, self] {
        if (fling_.get() == self) flingStep();
    };
    tween->onComplete = [this, self] {
        if (fling_.get() == self) fling_.reset();
    };
    fling_ = tween;
    deps_.juggler.add(tween);
}

void Menu::flingStep() {
    // The offset is tested before it moves: the content passes an end by one
    // step at most before it springs back.
    const float y = content_->y();
    if (y > 0 || y < lowestOffset()) {
        // Clearing the member also silences the tween's remaining callbacks, which compare against
        // it, before the push-back takes over the offset.
        deps_.juggler.remove(fling_.get());
        fling_.reset();
        pushBack();
        return;
    }
    content_->setY(flingValue_);
}

// Within the bounds this does nothing, so a slow release leaves the content where the finger left
// it. Beyond an end it eases back to that end, replacing a push-back already running.
void Menu::pushBack() {
    const float y = content_->y();
    float target = y;
    if (y > 0)
        target = 0;
    else if (y < lowestOffset())
        target = lowestOffset();
    else
        return;
    if (pushBack_) deps_.juggler.remove(pushBack_.get());
    pushBack_ = deps_.juggler.tween(
        content_.get(), PUSH_BACK_SECONDS, EASE_OUT, [this] { return content_->y(); },
        [this](float v) { content_->setY(v); }, target);
    Tween* self = pushBack_.get();
    pushBack_->onComplete = [this, self] {
        if (pushBack_.get() == self) pushBack_.reset();
    };
}

// Both vertical tweens write the content's offset, so a new touch, a fling and to() clear them
// here first. Horizontal slides are not affected.
void Menu::stopScroll() {
    for (TweenPtr* t : {&fling_, &pushBack_})
        if (*t) {
            deps_.juggler.remove(t->get());
            t->reset();
        }
}

}  // namespace ulvar
