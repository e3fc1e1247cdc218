#pragma once

#include "gauges/PolarServices.h"
#include "ui/Assets.h"

namespace ulvar {

struct InstrumentContext;

// Hands the polar plot and the polar chooser to the type registry. Both are
// given `context` and `services`, which outlive them.
void registerPolarInstruments(InstrumentFactories& factories, const InstrumentContext& context,
                              const PolarInstrumentServices& services);

}  // namespace ulvar
