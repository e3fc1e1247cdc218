/*
 * Builds the bar from a menu button, a band and a title, and turns the end of a touch on the
 * button into a call of the callback given at construction. The button holds both of its looks as
 * children from the start, so changing the look only swaps their visibility.
 */
#include "ui/TopBar.h"

#include "display/Quad.h"
#include "display/Touch.h"
#include "shell/AppProperties.h"
#include "ui/FontFactory.h"

#include <algorithm>

namespace ulvar {

namespace {
TexturePtr texture(const TextureAtlasPtr& ui, const QString& name) {
    // Without an atlas every lookup gives null, so the buttons are made with null textures.
    return ui ? ui->getTexture(name) : nullptr;
}
}  // namespace

MenuBtn::MenuBtn(const TextureAtlasPtr& ui) {
    disconnected_ = std::make_shared<Button>(texture(ui, QStringLiteral("menu_btn01")), QString(),
                                             texture(ui, QStringLiteral("menu_btn02")));
    connected_ =
        std::make_shared<Button>(texture(ui, QStringLiteral("menu_connected_btn01")), QString(),
                                 texture(ui, QStringLiteral("menu_connected_btn02")));
    // Exactly one look may be visible; both turn methods set both flags, so repeating a call
    // changes nothing.
    connected_->setVisible(false);
    addChild(disconnected_);
    addChild(connected_);
}

void MenuBtn::turnConnected() {
    connected_->setVisible(true);
    disconnected_->setVisible(false);
}

void MenuBtn::turnDisconnected() {
    disconnected_->setVisible(true);
    connected_->setVisible(false);
}

TopBar::TopBar(const AppProperties& properties, const FontFactory& fonts, const TextureAtlasPtr& ui,
               std::function<void()> openCloseMenu)
    : openCloseMenu_(std::move(openCloseMenu)) {
    const auto w = static_cast<float>(properties.screenWidth());
    menuBtn_ = std::make_shared<MenuBtn>(ui);
    // From the button's right edge, overlapping it by one point, to the screen's edge.
    const float bandX = menuBtn_->width() - 1;
    // The width is held at zero or more, for a screen narrower than the button.
    auto band = std::make_shared<Quad>(std::max(0.f, w - bandX), HEIGHT, BAND_COLOR);
    band->setX(bandX);
    addChild(band);
    title_ = fonts.getWhiteCenterFont(w, HEIGHT);
    addChild(title_);
    // Added last to lie above the title, which spans the full width and so covers the button's
    // area.
    addChild(menuBtn_);
    menuBtn_->addEventListener(
        TouchEvent::TOUCH,
        [this](Event& e) {
            const auto& touch = static_cast<TouchEvent&>(e);
            if (touch.getTouch(menuBtn_.get(), TouchPhase::Ended) && openCloseMenu_)
                openCloseMenu_();
        },
        this);
}

void TopBar::setTitle(const QString& text) {
    title_->setText(text);
}

}  // namespace ulvar
