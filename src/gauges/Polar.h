#pragma once

#include "gauges/PolarLayer.h"
#include "gauges/PolarServices.h"
#include "instruments/BaseInstrument.h"
#include "instruments/InstrumentQuadBatcher.h"
#include "instruments/Splitter.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <memory>

namespace ulvar {

class PolarEvent;
class Quad;
class TextField;

// The polar plot: the loaded polar as one coloured curve per whole true wind
// speed, the layer of the wind the boat sails in with its best-VMG marks and
// measured dots, and a pointer from the centre along the true wind angle, as
// long as the boat speed. Ghost mode puts every wind on one common scale over a
// faint composite of all curves with common rings; auto mode shows the current
// wind alone on its own scale. A tap on the mode button switches (not saved).
// Polar file loads and live samples reach it whichever page is showing. All
// values are knots and degrees whatever the user's units.
class Polar : public BaseInstrument {
  public:
    static inline const QString TYPE = QStringLiteral("components.instruments.Polar");
    static inline const QString BACKGROUND = QStringLiteral("polarAnalogBackground");
    static constexpr int GHOST_MODE = PolarLayer::GHOST_MODE;
    static constexpr int AUTO_MODE = PolarLayer::AUTO_MODE;
    static constexpr int LAYERS = 30;
    static constexpr double PLOT_X = 36;
    static constexpr double PLOT_Y = 10;
    static constexpr std::uint32_t POINTER_COLOR = 0xFFD200;
    static constexpr std::array<std::uint32_t, LAYERS> COLOR_CODES = {
        0x0042FF, 0x0059FF, 0x0074FF, 0x0094FF, 0x00B1FF, 0x00CEFF, 0x00E7FF, 0x00FCFB,
        0x00FFCB, 0x00FFAF, 0x00FF8F, 0x00FF50, 0x00FF00, 0x70FF00, 0x91FF00, 0xB0FF00,
        0xCDFF00, 0xE6FF00, 0xFCFA00, 0xFFDC00, 0xFFB900, 0xFF9300, 0xFF6C00, 0xFF4600,
        0xFF2200, 0xFF0504, 0xFF0044, 0xFF0093, 0xFF00BB, 0xFF00DD};

    Polar(const InstrumentContext& context, const PolarInstrumentServices& services);
    ~Polar() override;

    void updateDatas(const LiveData& datas, bool needTween = true) override;
    void updateState(const QString&) override {}
    void dataInvalidated(RecordKey key) override;
    void dataPreInvalidated(RecordKey key) override;
    void unitChanged() override {}
    void minMaxChanged() override {}

    // Switches between ghost and auto mode, as a tap on the mode button does.
    void switchMode();

    int mode() const { return mode_; }
    int windSpeed() const { return windSpeed_; }
    bool hasData() const { return hasData_; }
    double maxBoatSpeed() const { return maxBoatSpeed_; }
    const PolarLayerPtr& layer(int wind) const { return layers_[static_cast<std::size_t>(wind)]; }
    // The plot: rim marker, layers, ring image, ghost composite, pointer.
    const DynamicSpritePtr& plot() const { return plot_; }
    const ImagePtr& ghostImage() const { return ghost_; }
    const ImagePtr& ghostCirclesImage() const { return ghostCircles_; }
    const QImage& ghostBitmap() const { return ghostBitmap_; }
    const QImage& ghostCirclesBitmap() const { return circlesBitmap_; }
    // Null until the first update.
    const std::shared_ptr<Sprite>& pointer() const { return pointer_; }
    // The seen length of the pointer, display points.
    float pointerLength() const;
    const ImagePtr& rimMarker() const { return marker_; }
    const std::shared_ptr<TextField>& nameField() const { return name_; }
    // How often the ghost images were rebuilt (construction, growth, loads).
    int ghostRebuilds() const { return ghostRebuilds_; }

  protected:
    void buildComponents() override;
    void constructed() override;

  private:
    void computeMaxBoatSpeed();
    void createLayers();
    void redrawGhostImages(bool fromFileLoad);
    void applyMode();
    void setPointer();
    void switchLayer(bool activationOnly = false);
    void showWind();
    void showPolarName();
    void onSample(const PolarEvent& event);
    void onFileLoaded();
    bool isSpeedKey(RecordKey key) const;
    void hidePointer();

    PolarInstrumentServices services_;
    PolarLayerEnv env_;
    int mode_ = GHOST_MODE;
    double maxBoatSpeed_ = 0;
    int windSpeed_ = -1;
    int prevWindSpeed_ = -1;
    bool hasData_ = false;
    double vhw_ = 0;
    double sog_ = 0;
    double speed_ = 0;
    double direction_ = 0;
    std::array<PolarLayerPtr, LAYERS> layers_{};
    std::unique_ptr<InstrumentQuadBatcher> background_;
    std::shared_ptr<Sprite> backgroundParts_;
    DynamicSpritePtr plot_;
    ImagePtr marker_;
    ImagePtr ghost_;
    ImagePtr ghostCircles_;
    QImage ghostBitmap_;
    QImage circlesBitmap_;
    std::shared_ptr<Sprite> pointer_;
    std::shared_ptr<Quad> bar_;
    std::shared_ptr<TextField> wind_;
    std::shared_ptr<TextField> name_;
    std::vector<DisplayObjectPtr> modeControls_;
    DisplayObjectPtr ghostIcon_;
    DisplayObjectPtr autoIcon_;
    bool tapOnControl_ = false;
    Splitter splitter_;
    int ghostRebuilds_ = 0;
};

}  // namespace ulvar
