#pragma once

#include "core/DerivedRecords.h"
#include "derived/CombinedData.h"
#include "polar/PolarTable.h"

#include <memory>
#include <optional>

namespace ulvar {

class PolarContainer;
class SpeedToUse;

// Measures the boat against the current polar: the boat speed as a whole
// percentage of the polar speed at the present true wind, the polar speed
// itself, and the best upwind and downwind angles with the VMG the polar
// promises there. Publishes "performance" on "truewindc", "vhw" and
// "positionandspeed", at most once per data time.
class PerformanceCalculator final : public CombinedData {
  public:
    static constexpr double NO_VALUE = 9999;

    // The best-VMG points of one wind row folded to 0..180 degrees.
    struct BeatAndRun {
        std::optional<double> beatAngle, beatVmg, runAngle, runVmg;
    };

    // Reads the current table of `polar` and the boat speed `speedToUse`
    // picks; both outlive the calculator. The engine must already hold the
    // calculators that make its inputs, so the composition root adds it last.
    PerformanceCalculator(const PolarContainer& polar, const SpeedToUse& speedToUse);

    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<Performance>& output() const { return out_; }

    // The beat entry is the first quadrant whose angle is at most 90 or above
    // 270, the run entry the first whose angle is above 90 and at most 270.
    static BeatAndRun beatAndRun(const PolarTable::BestVmgRow& row);

  private:
    const PolarContainer& polar_;
    const SpeedToUse& speedToUse_;
    std::shared_ptr<Performance> out_;
    double lastTime_ = 0;
};

}  // namespace ulvar
