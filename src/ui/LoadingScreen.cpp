#include "ui/LoadingScreen.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"
#include "display/Quad.h"
#include "shell/AppProperties.h"
#include "ui/Assets.h"
#include "ui/FontFactory.h"

#include <QImage>

#include <algorithm>

namespace ulvar {

LoadingScreen::LoadingScreen(const AppProperties& properties, const FontFactory& fonts,
                             FrameDriver& frames, Assets& assets)
    : frames_(frames), assets_(assets) {
    const float w = static_cast<float>(properties.screenWidth());
    const float h = static_cast<float>(properties.screenHeight());
    // The stage is stretched over the screen by its own factor on each axis;
    // the two pictures undo the difference, so they keep their shape on the
    // glass whatever the screen's shape.
    const float px =
        w > 0 && properties.fullScreenWidth() > 0 ? properties.fullScreenWidth() / w : 1;
    const float py =
        h > 0 && properties.fullScreenHeight() > 0 ? properties.fullScreenHeight() / h : 1;
    const QString launchPath = AppPaths::appFile(LAUNCH_PICTURE);
    if (auto picture = Texture::fromFile(launchPath)) {
        // Fitted whole in the middle, on its own ground colour over the rest of
        // the screen: stretched to a screen of another shape its logo and name
        // would come out squashed.
        auto ground = std::make_shared<Quad>(w, h, picture->image().pixel(0, 0) & 0xFFFFFF);
        addChild(ground);
        launch_ = std::make_shared<Image>(picture);
        const float fit = std::min(w * px / picture->width(), h * py / picture->height());
        launch_->setScaleX(fit / px);
        launch_->setScaleY(fit / py);
        launch_->setPosition((w - launch_->width()) / 2, (h - launch_->height()) / 2);
        addChild(launch_);
    } else {
        SystemLogger::Warn("launch picture missing or unreadable: " + launchPath);
    }
    const QString spinnerPath = AppPaths::appFile(SPINNER_PICTURE);
    const auto ratio = static_cast<float>(properties.screenScaleRatio());
    if (auto picture = Texture::fromFile(spinnerPath, ratio)) {
        // Turned inside a holder that evens out the stretch, so it turns round.
        auto holder = std::make_shared<Sprite>();
        holder->setScaleY(px / py);
        // Centred across, and halfway between the middle of the screen and the
        // status line down: the launch picture's name ends just above the middle.
        holder->setPosition(w / 2, (h / 2 + h * 2 / 3) / 2);
        spinner_ = std::make_shared<Image>(picture);
        spinner_->setPivot(picture->width() / 2, picture->height() / 2);
        holder->addChild(spinner_);
        addChild(holder);
    } else {
        SystemLogger::Warn("spinner picture missing or unreadable: " + spinnerPath);
    }
    statusText_ = fonts.getWhiteCenterFont(w, STATUS_HEIGHT);
    statusText_->setY(h * 2 / 3);
    addChild(statusText_);
    addEventListener(
        DisplayEvents::ADDED_TO_STAGE, [this](Event&) { startFrames(); }, this);
    addEventListener(
        DisplayEvents::REMOVED_FROM_STAGE, [this](Event&) { stopFrames(); }, this);
}

LoadingScreen::~LoadingScreen() {
    stopFrames();
}

void LoadingScreen::startFrames() {
    if (!frameCall_) frameCall_ = frames_.addFrameCall([this] { frame(); });
}

void LoadingScreen::stopFrames() {
    if (frameCall_) frames_.removeFrameCall(*frameCall_);
    frameCall_.reset();
}

void LoadingScreen::frame() {
    if (spinner_) spinner_->setRotation(spinner_->rotation() + SPIN_STEP);
    switch (status_) {
        case Status::STATUS_READY:
            break;
        case Status::STATUS_BEGIN_POLAR:
            statusText_->setText(POLAR_TEXT);
            status_ = Status::STATUS_LOAD_POLAR;
            break;
        case Status::STATUS_LOAD_POLAR:
            assets_.loadPolar();
            status_ = Status::STATUS_BEGIN_INSTRUMENTS;
            break;
        case Status::STATUS_BEGIN_INSTRUMENTS:
            statusText_->setText(INSTRUMENTS_TEXT);
            status_ = Status::STATUS_LOAD_INSTRUMENTS;
            break;
        case Status::STATUS_LOAD_INSTRUMENTS: {
            // Completion may take the splash off the display and free it from
            // inside this call: it stays alive until the call is over.
            const DisplayObjectPtr keep = parent() ? parent()->sharedChild(this) : nullptr;
            status_ = Status::STATUS_READY;
            assets_.loadInstruments();
            break;
        }
    }
}

void LoadingScreen::disposeSprite() {
    stopFrames();
    removeFromParent();
    launch_.reset();
    spinner_.reset();
    statusText_.reset();
    dispose();
}

}  // namespace ulvar
