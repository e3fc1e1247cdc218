#pragma once

#include "display/Controls.h"
#include "display/DisplayObject.h"
#include "display/TextField.h"
#include "display/TextureAtlas.h"
#include "ui/GestureEvents.h"

#include <QString>

#include <functional>
#include <memory>

namespace ulvar {

class AppProperties;
class FontFactory;

// The top bar's menu button: two looks at one place, exactly one shown. The
// disconnected look ("menu_btn01", pressed "menu_btn02") shows at start; the
// connected look ("menu_connected_btn01" / "menu_connected_btn02") while a
// live data connection is up. The gesture router leaves its touches alone.
class MenuBtn : public Sprite, public GestureExempt {
  public:
    explicit MenuBtn(const TextureAtlasPtr& ui);

    void turnConnected();
    void turnDisconnected();
    bool connectedLook() const { return connected_->visible(); }

  private:
    std::shared_ptr<Button> disconnected_;
    std::shared_ptr<Button> connected_;
};

// The 30-point bar at the top of the screen: the menu button at its left end, a
// grey band from the button to the right edge, and the active page's title
// over the band. A touch that began on the menu button opens or closes the
// side menu when it ends, wherever it ends. The button lies above the title,
// so the title never takes its touches.
class TopBar : public Sprite {
  public:
    static constexpr float HEIGHT = 30;
    static constexpr Color BAND_COLOR = 0x7B7B7B;

    // `openCloseMenu`: what the menu button does.
    TopBar(const AppProperties& properties, const FontFactory& fonts, const TextureAtlasPtr& ui,
           std::function<void()> openCloseMenu);

    void setTitle(const QString& text);
    QString title() const { return title_->text(); }
    MenuBtn& menuBtn() { return *menuBtn_; }

  private:
    std::shared_ptr<MenuBtn> menuBtn_;
    TextFieldPtr title_;
    std::function<void()> openCloseMenu_;
};

}  // namespace ulvar
