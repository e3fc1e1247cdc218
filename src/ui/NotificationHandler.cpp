/*
 * Lays out the pop-up windows and manages which of them are open. createWarning() and
 * createAlert() build a window, and open() then places it, lets it replace an open one of the same
 * type, or drops it. A closing button runs its action, has the manager forget the window and takes
 * the window off its layer. The manager's list decides stacking and the backdrop, while the layer
 * holds what is on screen, so both must be updated when a window goes.
 */
#include "ui/NotificationHandler.h"

#include "base/SystemLogger.h"
#include "display/Image.h"
#include "display/Quad.h"
#include "display/Touch.h"
#include "shell/AppProperties.h"
#include "ui/Assets.h"
#include "ui/FontFactory.h"
#include "ui/UlvarDizeve.h"

#include <algorithm>
#include <cmath>

namespace ulvar {

namespace {
TextureAtlasPtr uiAtlas(Assets& assets) {
    return assets.uiAssets().getTextureAtlas(Assets::UI_ATLAS);
}
}  // namespace

NotificationWindow::NotificationWindow(NotificationHandler& manager, int type, int priority,
                                       const QString& msg, const Look& look,
                                       const NotificationOptions& options)
    : manager_(manager), type_(type), priority_(priority) {
    const AppProperties& p = manager.properties();
    const FontFactory& fonts = manager.fonts();
    // On a 320 by 480 screen the window is 288 wide and 158.4 high, which leaves 72.4 for the
    // white area between title band and button strip.
    width_ = static_cast<float>(p.screenWidth()) - 2 * MARGIN;
    height_ = HEIGHT_SHARE * static_cast<float>(p.screenHeight());
    const float areaHeight = height_ - TITLE_HEIGHT - STRIP_HEIGHT;

    addChild(std::make_shared<Quad>(width_, TITLE_HEIGHT, GREY));
    // Stacked 25 points apart, the windows' title bands would run into one.
    addChild(std::make_shared<Quad>(width_, 1, EDGE));
    title_ = fonts.getWhiteCenterFont(width_, TITLE_HEIGHT);
    // A title that is present but empty still replaces the type's own; only an absent one falls
    // back.
    title_->setText(options.title.value_or(look.title));
    addChild(title_);

    auto area = std::make_shared<Quad>(width_, areaHeight, WHITE);
    area->setY(TITLE_HEIGHT);
    addChild(area);
    const TextureAtlasPtr ui = uiAtlas(manager.assets());
    auto icon = std::make_shared<Image>(ui ? ui->getTexture(look.icon) : nullptr);
    // With the pivot in its middle, the icon is placed by its centre: at an eighth of the width it
    // sits midway across the quarter left of the message.
    icon->setPivot(icon->width() / 2, icon->height() / 2);
    icon->setPosition(width_ / 8, TITLE_HEIGHT + areaHeight / 2);
    icon_ = icon;
    addChild(icon_);

    // The preset alone keeps its size, which at a quarter of the area's height
    // times the scale ratio would overflow the box: the message shrinks and wraps.
    message_ = fonts.getBlackLeftFont(width_ * 3 / 4 - 4, areaHeight - 8,
                                      std::trunc(areaHeight / 4), VAlign::Top, HAlign::Left);
    message_->setAutoScale(true);
    message_->setWordWrap(true);
    message_->setPosition(width_ / 4, TITLE_HEIGHT + 4);
    message_->setText(msg);
    addChild(message_);
}

NotificationWindow::~NotificationWindow() = default;

void NotificationWindow::addButton(const StageBtnPtr& button) {
    if (!button) return;
    // The strip is made with the first button, so a window without buttons has none.
    if (!strip_) {
        strip_ = std::make_shared<Sprite>();
        strip_->setY(height_ - STRIP_HEIGHT);
        strip_->addChild(std::make_shared<Quad>(width_, STRIP_HEIGHT, GREY));
        addChild(strip_);
    }
    strip_->addChild(button);
    buttons_.push_back(button);
    const float slot = width_ / 3;
    const size_t n = buttons_.size();
    // Each new button moves the earlier ones one slot to the left, so all are placed again. With
    // slots 96 wide, a single button is centred at 240, and two are centred at 144 and 240 in the
    // order they were added.
    for (size_t i = 0; i < n; ++i) {
        StageBtn& b = *buttons_[i];
        const float at = static_cast<float>(3 - std::min<size_t>(n, 3) + i);
        b.setPosition(at * slot + slot / 2 - b.width() / 2, (STRIP_HEIGHT - b.height()) / 2);
    }
}

void NotificationWindow::addClosingButton(const QString& label, std::function<void()> action) {
    auto button = std::make_shared<StageBtn>(uiAtlas(manager_.assets()), label);
    StageBtn* b = button.get();
    // The listener holds a plain pointer to its button; a shared one would make the button keep
    // itself alive.
    b->addEventListener(
        TouchEvent::TOUCH,
        [this, b, action = std::move(action)](Event& e) {
            if (!static_cast<TouchEvent&>(e).getTouch(b, TouchPhase::Ended)) return;
            // The window is still listed while its action runs, so a notification of another type
            // opened by the action is stacked below it and the backdrop stays up.
            if (action) action();
            // The manager lets go of the window first; the layer still has it until close()
            // removes it.
            manager_.close(*this);
            close();
        },
        this);
    addButton(button);
}

void NotificationWindow::close() {
    removeFromParent(true);
}

AlertWindow::AlertWindow(NotificationHandler& manager, int type, int priority, const QString& msg,
                         std::function<void()> yes, std::function<void()> no,
                         const NotificationOptions& options)
    : NotificationWindow(manager, type, priority, msg,
                         {QStringLiteral("Confirmation"), QStringLiteral("exclamation_red")},
                         options) {
    // Added first, "Yes" ends up to the left of "No".
    addClosingButton(QStringLiteral("Yes"), std::move(yes));
    addClosingButton(QStringLiteral("No"), std::move(no));
}

WarningWindow::WarningWindow(NotificationHandler& manager, int type, int priority,
                             const QString& msg, const NotificationOptions& options)
    : NotificationWindow(manager, type, priority, msg,
                         {QStringLiteral("Warning"), QStringLiteral("exclamation_yellow")},
                         options) {
    addClosingButton(QStringLiteral("OK"), nullptr);
}

NotificationHandler::NotificationHandler(UlvarDizeve& root, const AppProperties& properties,
                                         const FontFactory& fonts, Assets& assets)
    : root_(root), properties_(properties), fonts_(fonts), assets_(assets) {}

NotificationHandler::~NotificationHandler() = default;

void NotificationHandler::createWarning(int type, const QString& msg, int priority) {
    createWarning(type, msg, priority, {});
}

void NotificationHandler::createWarning(int type, const QString& msg, int priority,
                                        const NotificationOptions& options) {
    open(std::make_shared<WarningWindow>(*this, type, priority, msg, options));
}

void NotificationHandler::createAlert(int type, const QString& msg, int priority,
                                      std::function<void()> yesCallback,
                                      std::function<void()> noCallback) {
    createAlert(type, msg, priority, std::move(yesCallback), std::move(noCallback), {});
}

void NotificationHandler::createAlert(int type, const QString& msg, int priority,
                                      std::function<void()> yesCallback,
                                      std::function<void()> noCallback,
                                      const NotificationOptions& options) {
    open(std::make_shared<AlertWindow>(*this, type, priority, msg, std::move(yesCallback),
                                       std::move(noCallback), options));
}

void NotificationHandler::open(const std::shared_ptr<NotificationWindow>& window) {
    DisplayObjectContainer* layer = root_.notifications();
    // The window is released on return, so neither callback of an alert runs in this case.
    if (!layer) {
        // Before the shell is built there is nowhere to ask or warn.
        SystemLogger::Warn("notification before the shell is up, not shown: " +
                           window->message().text());
        return;
    }
    const auto screenHeight = static_cast<float>(properties_.screenHeight());
    window->setX(NotificationWindow::MARGIN);
    if (open_.empty()) {
        // Called once when the list stops being empty and once in close() when it is empty again,
        // so the calls must stay paired.
        root_.notificationBackgroundChange();
        window->setY(NotificationWindow::HEIGHT_SHARE * screenHeight);
    } else {
        float y = open_.back()->y() + NotificationWindow::STACK_STEP;
        // At a screen height of 480 the first window has y 158.4 and the next 183.4. From the
        // eighth on, 333.4 would cross the bottom edge, so y stays at 321.6.
        if (y + window->windowHeight() > screenHeight) y = screenHeight - window->windowHeight();
        window->setY(y);
    }
    auto same = std::find_if(open_.begin(), open_.end(),
                             [&](const auto& w) { return w->getType() == window->getType(); });
    if (same != open_.end()) {
        // Against an open window of priority 1, a new 2 is dropped, while a new 1 or 0 takes over.
        // Dropping here leaves the backdrop alone, because a window of the same type means the
        // list was not empty.
        if (window->getPriority() > (*same)->getPriority()) {
            window->dispose();
            return;
        }
        // This copy keeps the old window alive after its place in the list is overwritten, until
        // it is off the screen.
        const std::shared_ptr<NotificationWindow> replaced = *same;
        window->setPosition(replaced->x(), replaced->y());
        *same = window;
        // Only takes the old window off the layer: its button actions do not run, and the backdrop
        // stays for the new one.
        replaced->close();
    } else {
        open_.push_back(window);
    }
    layer->addChild(window);
}

void NotificationHandler::close(NotificationWindow& window) {
    const auto it =
        std::find_if(open_.begin(), open_.end(), [&](const auto& w) { return w.get() == &window; });
    // A window that is not listed changes nothing, so closing one twice cannot upset the backdrop.
    if (it == open_.end()) return;
    open_.erase(it);
    if (open_.empty()) root_.notificationBackgroundChange();
}

}  // namespace ulvar
