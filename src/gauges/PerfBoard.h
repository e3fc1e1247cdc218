#pragma once

#include "gauges/SpeedDialGauge.h"

namespace ulvar {

// The performance board: the polar's best upwind angle and the VMG sailed at
// it (beat), and the same downwind (run), for the present true wind, each
// pair captioned with the boat speed the performance features use. One face,
// no min/max, no tap, no saved state.
class Perf3 final : public BaseInstrument {
  public:
    explicit Perf3(const InstrumentContext& context);
    ~Perf3() override;

    void updateDatas(const LiveData& datas, bool needTween = true) override;
    void updateState(const QString&) override {}
    void dataInvalidated(RecordKey key) override;
    void dataPreInvalidated(RecordKey key) override;
    void unitChanged() override;
    void minMaxChanged() override {}

  protected:
    void buildComponents() override;
    void constructed() override;

  private:
    void speedChange();
    void setInvalid();
    void removeBlinker();
    void showAngle(GaugeReadout& r, const std::optional<double>& v);
    void showVmg(GaugeReadout& r, double v);

    FieldRef beatAngle_, beatVmg_, runAngle_, runVmg_;
    Splitter splitter_;
    HeldValue beatVmgHeld_, runVmgHeld_;
    bool held_ = false;
    DynamicSpritePtr background_, digital_;
    std::shared_ptr<InstrumentTextField> captionUp_, captionDown_;
    GaugeReadout beatAngleOut_, beatVmgOut_, runAngleOut_, runVmgOut_;
    std::unique_ptr<InstrumentQuadBatcher> batch_;
};

}  // namespace ulvar
