/*
 * Fills the registry by running the three family registrations in turn on the same factories and
 * context.
 */
#include "gauges/Gauges.h"

#include "instruments/BaseInstrument.h"

namespace ulvar {

void registerInstruments(InstrumentFactories& factories, const InstrumentContext& context) {
    registerDigitalInstruments(factories, context);
    registerDialInstruments(factories, context);
    registerGaugeInstruments(factories, context);
}

}  // namespace ulvar
