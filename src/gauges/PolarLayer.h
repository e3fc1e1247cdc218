#pragma once

#include "display/DisplayObject.h"
#include "display/Image.h"
#include "display/Texture.h"

#include <QImage>
#include <QPointF>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ulvar {

class PolarContainer;
class PolarLayer;

// What a polar layer draws with: the polar service (the table of the loaded
// file and the measured cloud), the screen scale ratio (plot bitmaps and marks
// show at 1 / ratio) and whether the device is the low-memory tablet, which
// keeps bitmaps only while they are needed.
struct PolarLayerEnv {
    PolarContainer& polar;
    double screenScaleRatio = 1;
    bool lowMemory = false;
};

// One drawing of one wind's polar, in ghost mode's common scale: the curve, the
// speed rings with their labels, the four best-VMG marks and the measured dots.
// Plot geometry: a 328 x 328 pixel bitmap with the centre at (164, 164), 0 deg
// up and clockwise; a display point is a plot pixel divided by the scale ratio.
class GhostPolarLayer : public Sprite {
  public:
    static constexpr int SIZE = 328;
    static constexpr double CENTRE = 164;
    static constexpr std::uint32_t RING_COLOR = 0x333333;
    static constexpr std::uint32_t LABEL_COLOR = 0xE0E0E0;
    static constexpr int LABEL_SIZE = 12;

    GhostPolarLayer(PolarLayer& owner, const PolarLayerEnv& env);
    ~GhostPolarLayer() override;

    // Shows the curve on top of the marks and dots (making its bitmap first
    // when it has none) and shows the sublayer.
    void activate();
    // Drops the curve image and its texture (on the low-memory model both
    // bitmaps too) and hides the sublayer.
    void deactivate();
    // Empties the sublayer: curve image, both bitmaps, the path and every dot
    // image; the mark images stay for the next draw to move.
    void reset();
    // Works out the scale and the rings, builds the curve path and places the
    // best-VMG marks; the bitmap too unless the device is the low-memory one
    // and `withBitmap` is false. Nothing while the layer has no valid polar.
    void draw(bool withBitmap = false);
    // Places dot `index` at (speed, direction) with that alpha, unless the
    // speed lies beyond the ring maximum (the number stays used).
    void addWind(int index, double speed, double direction, double alpha);

    // Display position of a point of the plot.
    float getX(double speed, double direction) const;
    float getY(double speed, double direction) const;

    double pixelPerSpeed() const { return pixelPerSpeed_; }
    const QImage* polarBitmapData() const { return polarBitmap_.get(); }
    const QImage* circlesBitmap() const { return circlesBitmap_.get(); }
    const std::vector<int>& rings() const { return rings_; }
    // The mark images, by quadrant (fewer than four before the first draw).
    const std::vector<ImagePtr>& marks() const { return marks_; }
    // The dot images by dot number; an image may stand hidden for a dot that
    // was left out or is gone.
    const std::vector<ImagePtr>& dots() const { return dots_; }
    const ImagePtr& curveImage() const { return curve_; }
    bool active() const { return active_; }

    // The rings for a ring maximum: every ceil(max / 6) knots up to it.
    static std::vector<int> ringsFor(double ringMax);

  protected:
    virtual void calculatePixelDimensions();
    virtual double getMaxForCircles() const;
    // The curve bitmap (once; the auto variant draws its rings onto it).
    virtual void createPolarBitmapData();
    void drawCircles();
    void createPolarShape(QImage& into) const;

    PolarLayer& owner_;
    const PolarLayerEnv& env_;
    double pixelPerSpeed_ = 0;
    std::unique_ptr<QImage> polarBitmap_;
    std::unique_ptr<QImage> circlesBitmap_;

  private:
    void disposePolars();
    void placeMarks();
    ImagePtr makeImage(const TexturePtr& texture) const;

    ImagePtr curve_;
    std::vector<ImagePtr> marks_;
    std::vector<ImagePtr> dots_;
    // The curve: a move to the centre, then a line to each cell that has a value.
    std::vector<QPointF> path_;
    std::vector<int> rings_;
    bool active_ = false;
};

// The same drawing scaled to the wind's own largest polar speed, which lies
// MARGIN plot pixels inside the rim; its rings are drawn into its curve image.
class AutoPolarLayer final : public GhostPolarLayer {
  public:
    using GhostPolarLayer::GhostPolarLayer;

  protected:
    void calculatePixelDimensions() override;
    double getMaxForCircles() const override;
    void createPolarBitmapData() override;
};

// The polar of one whole true wind speed (0 to 29 knots) in both view modes.
// Hidden when made; at most one of its sublayers shows at a time.
class PolarLayer : public Sprite {
  public:
    static constexpr double MARGIN = 18;
    static constexpr double DIAMETER = 164;
    static constexpr double ALPHA = 0.2;
    static constexpr int GHOST_MODE = 0;
    static constexpr int AUTO_MODE = 1;

    // Also works out whether the loaded table has a polar at that wind and,
    // when it has, draws both sublayers and (but on the low-memory model) the
    // measured dots.
    PolarLayer(const PolarLayerEnv& env, int windSpeed, double maxBoatSpeed, std::uint32_t color);
    ~PolarLayer() override;

    // Shows the sublayer of `mode` (0 ghost, 1 auto) when `active`, else hides
    // the layer; nothing for a layer that does not exist.
    void activate(int mode, bool active = true);
    // The existence test again, both sublayers drawn and the dots.
    void reInit();
    // Hands every measured cell of this wind to both sublayers, numbered in
    // the order of angle, then speed.
    void drawAllDots();
    // A new file: the new common maximum, the existence test again, both
    // sublayers emptied.
    void reset(double maxBoatSpeed);
    // Rebuilds the ghost sublayer alone at the new common maximum, with its bitmap.
    void redrawGhost(double maxBoatSpeed);
    // On the low-memory model frees the ghost bitmaps once copied.
    void emptyGhost();
    bool isPolarValid() const { return exists_ && windSpeed_ >= 0 && windSpeed_ < 30; }

    bool exists() const { return exists_; }
    double maxPolarSpeed() const { return maxPolarSpeed_; }
    int windSpeed() const { return windSpeed_; }
    double maxBoatSpeed() const { return maxBoatSpeed_; }
    std::uint32_t color() const { return color_; }
    int mode() const { return mode_; }
    const QImage* ghostBitmap() const { return ghost_->polarBitmapData(); }
    GhostPolarLayer& ghostLayer() { return *ghost_; }
    const GhostPolarLayer& ghostLayer() const { return *ghost_; }
    AutoPolarLayer& autoLayer() { return *auto_; }
    const AutoPolarLayer& autoLayer() const { return *auto_; }
    const TexturePtr& vmgTexture() const { return vmgTexture_; }
    const TexturePtr& windDotTexture() const { return windDotTexture_; }
    const PolarLayerEnv& env() const { return env_; }

  private:
    void testExistence();

    const PolarLayerEnv& env_;
    int windSpeed_;
    double maxBoatSpeed_;
    std::uint32_t color_;
    double maxPolarSpeed_ = 0;
    bool exists_ = false;
    int mode_ = GHOST_MODE;
    TexturePtr vmgTexture_;
    TexturePtr windDotTexture_;
    std::shared_ptr<GhostPolarLayer> ghost_;
    std::shared_ptr<AutoPolarLayer> auto_;
};

using PolarLayerPtr = std::shared_ptr<PolarLayer>;

}  // namespace ulvar
