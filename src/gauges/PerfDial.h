#pragma once

#include "gauges/SpeedDialGauge.h"

namespace ulvar {

class ImageMaskHandler;

// The performance dial: the boat speed (through the water or over ground, as
// the performance speed choice says) on a needle, the polar target speed for
// the present true wind as an arc over the same scale, and in the centre the
// boat speed as a percentage of the target. Its digital face shows both
// speeds with their minima and maxima. It draws fresh records only.
class Perf1 final : public TwoFaceInstrument {
  public:
    static inline const QString STW_KEY = QStringLiteral("vhw.waterSpeed");
    static inline const QString SOG_KEY = QStringLiteral("positionandspeed.sog");
    static inline const QString TARGET_KEY = QStringLiteral("performance.polarSpeed");

    explicit Perf1(const InstrumentContext& context);
    ~Perf1() override;

    void updateDatas(const LiveData& datas, bool needTween = true) override;
    void dataInvalidated(RecordKey key) override;
    void dataPreInvalidated(RecordKey key) override;
    void unitChanged() override;
    void minMaxChanged() override;

    double oneUnit() const { return oneUnit_; }
    // The min/max key of the chosen boat speed.
    const QString& minMaxKey() const { return minmax_; }
    double currentSpeed() const { return currentSpeed_; }
    bool hasData() const { return hasData_; }
    bool hasPerformance() const { return hasPerformance_; }
    const ForgatHandler& needle() const { return *rotator_; }
    const ImageMaskHandler& arc() const { return *arc_; }

  protected:
    void buildComponents() override;
    void constructed() override;

  private:
    bool sog() const;
    RecordKey speedKey() const { return sog() ? RecordKey::positionandspeed : RecordKey::vhw; }
    void setData(bool needTween);
    void showBoatSpeed(double v);
    void setSpeedType();
    void setVhwInvalid();
    void setPerformanceInvalid();
    void removeVhwBlinker();
    void removePerformanceBlinker();
    void showPair(const QString& key, GaugeReadout& min, GaugeReadout& max,
                  const DisplayObjectPtr& minMark, const DisplayObjectPtr& maxMark);
    void uchange();

    FieldRef stw_, sogField_, polarSpeed_, percent_;
    Splitter splitter_;
    double oneUnit_ = 15;
    QString minmax_ = STW_KEY;
    double vhw_ = std::nan("");
    double sog_ = std::nan("");
    double currentSpeed_ = -1;
    HeldValue lastVhw_, lastPAS_, lastPerformance_;
    bool hasData_ = false;
    bool hasPerformance_ = false;
    DynamicSpritePtr analog_, center_, analogi_, digitalBackground_, digital_;
    DisplayObjectPtr needle_, min1_, max1_, min2_, max2_;
    std::shared_ptr<ImageMaskHandler> arc_;
    std::vector<std::pair<QString, DisplayObjectPtr>> faces_, unitPictures_;
    std::shared_ptr<InstrumentTextField> analogCaption_, digitalCaption_;
    GaugeReadout centre_, boat_, target_, boatMin_, boatMax_, targetMin_, targetMax_;
    std::unique_ptr<ForgatHandler> rotator_;
    std::unique_ptr<InstrumentQuadBatcher> centerBatch_, digitalBackgroundBatch_;
};

}  // namespace ulvar
