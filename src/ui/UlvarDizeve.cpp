/*
 * Runs the app's display from splash to finished shell and then fades the two bars on request.
 * Being put on the stage starts the asset loading, whose completion removes the splash and calls
 * initUI. That step loads the services first and builds the parts after them, because the parts
 * read what the services hold. Until it has run the part pointers are null, which the drag, fade
 * and backdrop methods allow for.
 */
#include "ui/UlvarDizeve.h"

#include "base/Timer.h"
#include "display/Quad.h"
#include "shell/AppProperties.h"
#include "shell/ShellServices.h"
#include "ui/Assets.h"
#include "ui/LoadingScreen.h"
#include "ui/PolarLoadingScreen.h"
#include "ui/StageBottom.h"
#include "ui/StageContainer.h"
#include "ui/TopBar.h"
#include "ui/TouchGestures.h"
#include "ui/UiKit.h"

#include <algorithm>

namespace ulvar {

// The copy holds references only, so everything named in it must outlive the root.
UlvarDizeve::UlvarDizeve(const Deps& deps) : deps_(deps) {
    loadingScreen_ =
        std::make_shared<LoadingScreen>(deps.properties, deps.fonts, deps.frames, deps.assets);
    addChild(loadingScreen_);
    addEventListener(
        DisplayEvents::ADDED_TO_STAGE,
        [this](Event&) {
            // The root may be added to a stage more than once; the flag keeps the loading to a
            // single start.
            if (loadingStarted_) return;
            loadingStarted_ = true;
            deps_.assets.loadAssets(loadingScreen_, [this] {
                removeProgress();
                initUI();
            });
        },
        this);
}

UlvarDizeve::~UlvarDizeve() = default;

bool UlvarDizeve::onMove() const {
    return gestures_ && gestures_->onMove();
}

void UlvarDizeve::removeProgress() {
    if (!loadingScreen_) return;
    // Moved to a local first: loadingScreen() already answers null while the splash is taken down,
    // and the local keeps it alive until disposeSprite has run.
    const auto splash = std::move(loadingScreen_);
    loadingScreen_.reset();
    removeChild(splash.get());
    splash->disposeSprite();
}

void UlvarDizeve::initUI() {
    // A second call would load the services again and add a second set of parts.
    if (shellBuilt_) return;
    const ShellServices& s = deps_.services;
    s.settings->loadConnectionSettings();
    s.settings->loadUnits();
    s.cloud->load();
    s.settings->loadWindCorrection();
    s.push->connect();
    s.polarList->open();
    s.sound->load();
    s.screen->load();
    // Before the page strip: its pages read the states as they build their instruments.
    s.states->load();
    s.alarms->importAlarms();

    // The page strip activates its first page while it is made, which sets the
    // bars' title and page mark: the bars and the menu come first.
    polarLoadingScreen_ = std::make_shared<PolarLoadingScreen>(
        deps_.properties, deps_.fonts, deps_.textures, deps_.frames, deps_.polar);
    // Fetched only now because the UI atlas comes with the assets, which are loaded by this time.
    const TextureAtlasPtr ui = deps_.assets.uiAssets().getTextureAtlas(Assets::UI_ATLAS);
    uiKit_ =
        std::make_unique<UiKit>(ui, deps_.fonts, deps_.properties, [this] { return onMove(); });
    // The menu is made after the bar, so the callback looks at menu_ when the button is used, not
    // when the bar is built.
    topBar_ = std::make_shared<TopBar>(deps_.properties, deps_.fonts, ui, [this] {
        if (menu_) menu_->openClose();
    });
    menu_ = deps_.parts.makeMenu(*this);
    stageBottom_ = std::make_shared<StageBottom>(deps_.properties, ui);
    // Pages are made from stageContext(), which dereferences both bars, so neither may be created
    // after this.
    stageContainer_ = std::make_shared<StageContainer>(
        StageContainer::Deps{*this, deps_.properties, deps_.juggler, deps_.parts});

    addChild(menu_);
    addChild(stageContainer_);
    addChild(topBar_);
    addChild(stageBottom_);
    addChild(polarLoadingScreen_->quadBatch());

    const auto w = static_cast<float>(deps_.properties.screenWidth());
    const auto h = static_cast<float>(deps_.properties.screenHeight());
    // A half-transparent black sheet over the whole screen, hidden until
    // notificationBackgroundChange() toggles it.
    notificationBackground_ = std::make_shared<Quad>(w, h, BLACK);
    notificationBackground_->setAlpha(0.5f);
    notificationBackground_->setVisible(false);
    addChild(notificationBackground_);
    notifications_ = std::make_shared<Sprite>();
    addChild(notifications_);

    // The router needs a stage to listen on; without one gestures_ stays null and onMove() answers
    // false.
    if (Stage* display = stage())
        gestures_ = std::make_unique<TouchGestures>(
            *this, *display, deps_.properties.screenScaleRatio(), deps_.popupLists);
    shellBuilt_ = true;
}

UlvarStage::Context UlvarDizeve::stageContext() const {
    // The bars are dereferenced without a check, so this may be called only once both exist.
    return {deps_.properties,
            deps_.fonts,
            deps_.assets,
            *topBar_,
            *stageBottom_,
            deps_.feed,
            deps_.assets.instrumentTypes(),
            *deps_.services.states};
}

void UlvarDizeve::notificationBackgroundChange() {
    if (notificationBackground_)
        notificationBackground_->setVisible(!notificationBackground_->visible());
}

void UlvarDizeve::startFadeTimer() {
    // Before the strip exists there is no page to ask, and the fade may start.
    if (stageContainer_ && stageContainer_->activePageKeepsBars()) return;
    if (!fadeTimer_) {
        fadeTimer_ = std::make_unique<Timer>(FADE_STEP_MS, FADE_STEPS);
        fadeTimer_->onTick = [this] { fadeStep(); };
    }
    fadeTimer_->start();
}

void UlvarDizeve::stopFadeTimer() {
    // Resetting also sets the count back, so the next fade begins from full opacity.
    if (fadeTimer_) fadeTimer_->reset();
    for (DisplayObject* bar : {static_cast<DisplayObject*>(topBar_.get()),
                               static_cast<DisplayObject*>(stageBottom_.get())}) {
        if (!bar) continue;
        bar->setAlpha(1);
        bar->setVisible(true);
    }
}

void UlvarDizeve::fadeStep() {
    const int step = std::min(fadeTimer_->currentCount(), FADE_STEPS);
    // The third tick gives (10 - 3) / 10 = 0.7; the tenth gives 0, and the bars are then hidden as
    // well.
    const float alpha = static_cast<float>(FADE_STEPS - step) / FADE_STEPS;
    for (DisplayObject* bar : {static_cast<DisplayObject*>(topBar_.get()),
                               static_cast<DisplayObject*>(stageBottom_.get())}) {
        if (!bar) continue;
        bar->setAlpha(alpha);
        if (alpha <= 0) bar->setVisible(false);
    }
}

}  // namespace ulvar
