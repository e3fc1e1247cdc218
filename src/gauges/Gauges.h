#pragma once

#include "ui/Assets.h"

namespace ulvar {

struct InstrumentContext;

// Hands this library's instruments to the type registry: each puts the
// factory of every type it has built into `factories`, under its qualified
// type name, over whatever stood there (the start-up's placeholders). Every
// instrument made is given `context`, which outlives it.
void registerInstruments(InstrumentFactories& factories, const InstrumentContext& context);

// The parts of the above, one per family of instruments (the polar family,
// which needs more than the context, registers through PolarInstruments.h).
void registerDigitalInstruments(InstrumentFactories& factories, const InstrumentContext& context);
void registerDialInstruments(InstrumentFactories& factories, const InstrumentContext& context);
void registerGaugeInstruments(InstrumentFactories& factories, const InstrumentContext& context);

}  // namespace ulvar
