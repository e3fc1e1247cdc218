#pragma once

#include "display/DisplayObject.h"
#include "shell/GestureRouter.h"
#include "ui/ShellParts.h"
#include "ui/UlvarStage.h"

#include <memory>

namespace ulvar {

class AppProperties;
class Assets;
class FontFactory;
class FrameDriver;
class InstrumentFeed;
class Juggler;
class LoadingScreen;
class PolarContainer;
class PolarLoadingScreen;
class RenderTextureContainer;
class StageBottom;
class StageContainer;
class Timer;
class TopBar;
class TouchGestures;
class UiKit;
struct ShellServices;

// The root display object of the app. It shows the splash while the assets
// load, then initialises the services in a fixed order and builds the shell
// (side menu, page strip, top and bottom bars, polar overlay, notification
// backdrop and layer) and the touch gesture router; it keeps the parts for the
// run and owns the fade of the two bars after horizontal drags.
//
// Children once built, bottom to top: menu, page strip, top bar, bottom bar,
// polar overlay, notification backdrop, notification layer.
class UlvarDizeve : public Sprite {
  public:
    static constexpr double FINGER_SIZE = GestureRouter::FINGER_SIZE;
    static constexpr int FADE_STEP_MS = 100;
    static constexpr int FADE_STEPS = 10;

    struct Deps {
        const AppProperties& properties;
        Assets& assets;
        const FontFactory& fonts;
        RenderTextureContainer& textures;
        FrameDriver& frames;
        // The tweens of the page strip.
        Juggler& juggler;
        PolarContainer& polar;
        const ShellServices& services;
        ShellParts& parts;
        PopupLists& popupLists;
        // Where the active page's instruments get their data.
        InstrumentFeed& feed;
    };

    // Makes the splash; the loading starts when the root is put on the display.
    explicit UlvarDizeve(const Deps& deps);
    ~UlvarDizeve() override;

    // Null once the splash has gone.
    LoadingScreen* loadingScreen() const { return loadingScreen_.get(); }
    // The parts; null until the shell is built.
    PolarLoadingScreen* polarLoadingScreen() const { return polarLoadingScreen_.get(); }
    ShellMenu* menu() const { return menu_.get(); }
    StageContainer* stageContainer() const { return stageContainer_.get(); }
    TopBar* topBar() const { return topBar_.get(); }
    StageBottom* stageBottom() const { return stageBottom_.get(); }
    DisplayObjectContainer* notifications() const { return notifications_.get(); }
    DisplayObject* notificationBackground() const { return notificationBackground_.get(); }
    bool shellBuilt() const { return shellBuilt_; }
    // The UI kit the menu sections, the pages and the alarm rows make their
    // controls with (the UI atlas, the text presets, this root's drag flag);
    // null until the shell is built.
    const UiKit* uiKit() const { return uiKit_.get(); }

    // What the pages are made with; the bars must be there (they are once the
    // root asks for the pages).
    UlvarStage::Context stageContext() const;
    // What the side menu is made with, before the bars and the strip exist:
    // the screen model, the text presets, the tweens' clock and the services
    // the shell calls (it stores its settings through them).
    const AppProperties& properties() const { return deps_.properties; }
    const FontFactory& fonts() const { return deps_.fonts; }
    Juggler& juggler() const { return deps_.juggler; }
    const ShellServices& services() const { return deps_.services; }

    // A one-finger drag is under way: taps are not taken meanwhile.
    bool onMove() const;

    // Shows the notification backdrop when hidden, hides it when shown.
    void notificationBackgroundChange();
    // Fades both bars out in ten steps of 100 ms (not while the active page
    // keeps them); a running fade goes on as it is.
    void startFadeTimer();
    // Stops the fade and shows both bars fully.
    void stopFadeTimer();

    // Takes the splash off the display and frees it.
    void removeProgress();
    // The services in their order, then the shell's parts and the router.
    void initUI();

  private:
    void fadeStep();

    const Deps deps_;
    std::unique_ptr<UiKit> uiKit_;
    std::shared_ptr<LoadingScreen> loadingScreen_;
    std::shared_ptr<PolarLoadingScreen> polarLoadingScreen_;
    std::shared_ptr<TopBar> topBar_;
    std::shared_ptr<ShellMenu> menu_;
    std::shared_ptr<StageBottom> stageBottom_;
    std::shared_ptr<StageContainer> stageContainer_;
    DisplayObjectPtr notificationBackground_;
    std::shared_ptr<Sprite> notifications_;
    std::unique_ptr<TouchGestures> gestures_;
    std::unique_ptr<Timer> fadeTimer_;
    bool loadingStarted_ = false;
    bool shellBuilt_ = false;
};

}  // namespace ulvar
