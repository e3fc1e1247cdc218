#include "gauges/Gauges.h"

#include "instruments/BaseInstrument.h"

namespace ulvar {

void registerInstruments(InstrumentFactories& factories, const InstrumentContext& context) {
    registerDigitalInstruments(factories, context);
    registerDialInstruments(factories, context);
    registerGaugeInstruments(factories, context);
    registerPolarInstruments(factories, context);
}

// The polar and its chooser.
void registerPolarInstruments(InstrumentFactories& factories, const InstrumentContext& context) {
    (void)factories, (void)context;
}

}  // namespace ulvar
