/*
 * Builds the grey band, the marker and a row of dots, and keeps the row centred as pages are
 * added. The constructor adds the band first and the marker next, so dots added later are drawn
 * over both. addStage moves the dots but not the marker, so setActualIndex has to be called after
 * the last addStage for the two to line up.
 */
#include "ui/StageBottom.h"

#include "display/Quad.h"
#include "shell/AppProperties.h"

namespace ulvar {

StageBottom::StageBottom(const AppProperties& properties, const TextureAtlasPtr& ui)
    : screenWidth_(static_cast<float>(properties.screenWidth())) {
    setY(static_cast<float>(properties.screenHeight()) - HEIGHT);
    addChild(std::make_shared<Quad>(screenWidth_, HEIGHT, BAND_COLOR));
    marker_ = std::make_shared<Image>(ui ? ui->getTexture(MARKER_TEXTURE) : nullptr);
    marker_->setY((HEIGHT - marker_->height()) / 2);
    addChild(marker_);
    dotTexture_ = ui ? ui->getTexture(DOT_TEXTURE) : nullptr;
}

float StageBottom::markerWidth() const {
    return marker_->width();
}

// With a screen 320 wide, a marker 8 wide and 6 dots, the row starts at 160 - 48 = 112 and its
// slots of 16 end at 208, equally far from both edges.
float StageBottom::rowStart() const {
    return screenWidth_ / 2 - static_cast<float>(dots_.size()) * markerWidth();
}

void StageBottom::addStage() {
    auto dot = std::make_shared<Image>(dotTexture_);
    dot->setY((HEIGHT - dot->height()) / 2);
    addChild(dot);
    dots_.push_back(dot);
    const float start = rowStart();
    for (size_t i = 0; i < dots_.size(); ++i)
        dots_[i]->setX(start + static_cast<float>(i) * 2 * markerWidth());
}

void StageBottom::setActualIndex(int index) {
    const int n = dotCount();
    // The old dot is shown before the new one is hidden, so marking the same page again leaves its
    // dot hidden.
    if (index_ >= 0 && index_ < n) dots_[static_cast<size_t>(index_)]->setVisible(true);
    if (index >= 0 && index < n) dots_[static_cast<size_t>(index)]->setVisible(false);
    marker_->setX(rowStart() + static_cast<float>(index) * 2 * markerWidth());
    index_ = index;
}

}  // namespace ulvar
