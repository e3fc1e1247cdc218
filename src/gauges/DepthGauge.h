#pragma once

#include "gauges/SpeedDialGauge.h"

namespace ulvar {

class InstrumentTextField;

// The water depth on a one-needle dial, straight near zero and a cube-root
// curve beyond, per depth unit; a label from where the depth is measured
// (transducer, keel or surface, by the sign of the depth offset). Its digital
// face shows the depth with its minimum and maximum, the offset and a drawing
// of the hull with the arrow of the chosen reference.
class DbtDepth final : public TwoFaceInstrument {
  public:
    static inline const QString MIN_MAX_KEY = QStringLiteral("waterdepth.waterDepthWithOffset");

    explicit DbtDepth(const InstrumentContext& context);
    ~DbtDepth() override;

    void updateDatas(const LiveData& datas, bool needTween = true) override;
    void dataInvalidated(RecordKey key) override;
    void dataPreInvalidated(RecordKey key) override;
    void unitChanged() override;
    void minMaxChanged() override;

    // The dial angle of a depth in the present unit, degrees from the zero mark.
    double angleOf(double depth) const;
    double xx() const { return xx_; }
    const ForgatHandler& needle() const { return *rotator_; }

  protected:
    void buildComponents() override;
    void constructed() override;

  private:
    void changeLabel(double offset);
    void showValue(double depth, double offset);
    void setInvalid();
    void removeBlinker();
    void uchange();

    FieldRef depthField_;
    FieldRef offsetField_;
    Splitter splitter_;
    double xx_ = 9;
    HeldValue lastDepth_, lastOffset_;
    DynamicSpritePtr analogBackground_, analog_, center_, analogi_, digitalBackground_, digital_;
    DisplayObjectPtr needle_, minMark_, maxMark_;
    DisplayObjectPtr faceM_, faceFeet_, faceFathom_;
    DisplayObjectPtr arrowDbt_, arrowDbk_, arrowDbs_;
    std::shared_ptr<InstrumentTextField> analogLabel_, digitalLabel_, unitText_, offsetUnitText_;
    GaugeReadout centre_, main_, min_, max_, offset_;
    std::unique_ptr<ForgatHandler> rotator_;
    std::unique_ptr<InstrumentQuadBatcher> analogBackgroundBatch_, centerBatch_,
        digitalBackgroundBatch_;
};

}  // namespace ulvar
