#pragma once

#include "display/DisplayObject.h"
#include "display/Image.h"
#include "display/TextureAtlas.h"

#include <memory>
#include <vector>

namespace ulvar {

class AppProperties;

// The page indicator: a 16-point grey band along the bottom of the screen with
// one dot per page of the strip and a marker on the active page. The marker is
// the picture "page_off", drawn under the dots ("page_on"); the active page's
// dot is hidden so that the marker shows in its place.
class StageBottom : public Sprite {
  public:
    static constexpr float HEIGHT = 16;
    static constexpr Color BAND_COLOR = 0x7B7B7B;
    static inline const QString MARKER_TEXTURE = QStringLiteral("page_off");
    static inline const QString DOT_TEXTURE = QStringLiteral("page_on");

    StageBottom(const AppProperties& properties, const TextureAtlasPtr& ui);

    // One more page: a dot is added and the row is centred again (n slots of
    // twice the marker's width, starting at half the screen width minus n
    // times that width).
    void addStage();
    // Marks the page of that place in the strip as the active one.
    void setActualIndex(int index);

    int actualIndex() const { return index_; }
    int dotCount() const { return static_cast<int>(dots_.size()); }
    const Image& dot(int i) const { return *dots_.at(static_cast<size_t>(i)); }
    const Image& marker() const { return *marker_; }

  private:
    float rowStart() const;
    float markerWidth() const;

    const float screenWidth_;
    TexturePtr dotTexture_;
    std::shared_ptr<Image> marker_;
    std::vector<std::shared_ptr<Image>> dots_;
    int index_ = 0;
};

}  // namespace ulvar
