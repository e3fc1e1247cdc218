#pragma once

#include "gauges/SpeedDialGauge.h"

namespace ulvar {

// The air (MDA) and the water (MTW) temperature on the two-needle dial.
class MtwTemperature final : public DialGauge {
  public:
    explicit MtwTemperature(const InstrumentContext& context);
};

}  // namespace ulvar
