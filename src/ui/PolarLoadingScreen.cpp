/*
 * Opens a picked polar behind a cover drawn in advance, holding the blocking open back until a
 * frame has passed. setPolarFile() stores the pick and registers one frame callback; frame() lets
 * the first call pass, then unregisters the callback and hands the file to the polar container.
 * Nothing here hides the cover afterwards.
 */
#include "ui/PolarLoadingScreen.h"

#include "display/Quad.h"
#include "polar/PolarContainer.h"
#include "shell/AppProperties.h"
#include "ui/FontFactory.h"

namespace ulvar {

PolarLoadingScreen::PolarLoadingScreen(const AppProperties& properties, const FontFactory& fonts,
                                       RenderTextureContainer& textures, FrameDriver& frames,
                                       PolarContainer& polar)
    : QuadBatcher(textures, static_cast<float>(properties.screenWidth()),
                  static_cast<float>(properties.screenHeight()), TEXTURE_NAME),
      frames_(frames),
      polar_(polar) {
    const auto w = static_cast<float>(properties.screenWidth());
    const auto h = static_cast<float>(properties.screenHeight());
    auto shade = std::make_shared<Quad>(w, h, BLACK);
    shade->setAlpha(0.5f);
    addDisplayObject(shade);
    auto text = fonts.getWhiteCenterFont(w, h);
    // Set before the text is added, because adding draws the texture and a later change would not
    // show by itself.
    text->setText(TEXT);
    addDisplayObject(text);
    quadBatch()->setVisible(false);
}

PolarLoadingScreen::~PolarLoadingScreen() {
    // The callback captures this, so it must not outlive the screen.
    if (frameCall_) frames_.removeFrameCall(*frameCall_);
}

bool PolarLoadingScreen::visible() const {
    return quadBatch()->visible();
}

void PolarLoadingScreen::setVisible(bool on) {
    quadBatch()->setVisible(on);
}

void PolarLoadingScreen::setPolarFile(const QString& name, const QString& filePath) {
    setVisible(true);
    pick_ = Pick{name, filePath};
    if (!frameCall_) frameCall_ = frames_.addFrameCall([this] { frame(); });
}

void PolarLoadingScreen::frame() {
    // The first frame draws the cover; the open blocks the second.
    if (!readyToLoad_) {
        readyToLoad_ = true;
        return;
    }
    // All waiting state is cleared before the open, so a pick made during it registers a fresh
    // callback.
    readyToLoad_ = false;
    frames_.removeFrameCall(*frameCall_);
    frameCall_.reset();
    const Pick pick = *pick_;
    pick_.reset();
    // Kept under the polar's name with its file's extension, as the next start
    // looks it up.
    const QString extension = pick.filePath.mid(pick.filePath.lastIndexOf(QLatin1Char('.')) + 1);
    // A pick named Alpha from a.csv is passed on as Alpha.csv.
    polar_.openPolarFromFile(pick.filePath, false, pick.name + QLatin1Char('.') + extension);
}

}  // namespace ulvar
