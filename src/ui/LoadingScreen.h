#pragma once

#include "display/DisplayObject.h"
#include "display/Image.h"
#include "display/TextField.h"
#include "ui/FrameDriver.h"

#include <QString>

#include <memory>
#include <optional>

namespace ulvar {

class AppProperties;
class Assets;
class FontFactory;

// The splash shown while the assets load: the launch picture, a turning spinner
// under its name and a status line at two thirds of the height. From being put on
// the display until it is taken off it steps once per frame: the spinner turns,
// then the status moves on. Each of the two long start-up steps (the polar, the
// instruments) runs in a frame of its own after a frame that drew its status
// text, so the text is on screen while the step runs.
class LoadingScreen : public Sprite {
  public:
    enum class Status {
        STATUS_READY = -1,
        STATUS_BEGIN_POLAR = 0,
        STATUS_LOAD_POLAR = 1,
        STATUS_BEGIN_INSTRUMENTS = 2,
        STATUS_LOAD_INSTRUMENTS = 3,
    };
    static inline const QString LAUNCH_PICTURE = QStringLiteral("assets/textures/launch.png");
    static inline const QString SPINNER_PICTURE = QStringLiteral("assets/textures/spinner.png");
    static inline const QString POLAR_TEXT = QStringLiteral("Doing some maths...");
    static inline const QString INSTRUMENTS_TEXT = QStringLiteral("Building layouts...");
    static constexpr float SPIN_STEP = 0.08f;  // radians per frame
    static constexpr float STATUS_HEIGHT = 30;

    LoadingScreen(const AppProperties& properties, const FontFactory& fonts, FrameDriver& frames,
                  Assets& assets);
    ~LoadingScreen() override;

    Status status() const { return status_; }
    void setStatus(Status status) { status_ = status; }

    // Frees the pictures, the status text and the splash itself.
    void disposeSprite();

    const TextField& statusText() const { return *statusText_; }
    // Null when the picture could not be read.
    const Image* launch() const { return launch_.get(); }
    const Image* spinner() const { return spinner_.get(); }

  private:
    void frame();
    void startFrames();
    void stopFrames();

    FrameDriver& frames_;
    Assets& assets_;
    std::shared_ptr<Image> launch_;
    std::shared_ptr<Image> spinner_;
    TextFieldPtr statusText_;
    Status status_ = Status::STATUS_READY;
    std::optional<FrameDriver::CallId> frameCall_;
};

}  // namespace ulvar
