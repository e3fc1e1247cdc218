/*
 * Enters the two polar instruments in the factory table under their type names.
 */
#include "gauges/PolarInstruments.h"

#include "gauges/Polar.h"
#include "gauges/PolarControl.h"

namespace ulvar {

namespace {

template <class T>
InstrumentRegistry::Factory polarFactory(const InstrumentContext& context,
                                         const PolarInstrumentServices& services) {
    // Both arguments are held by reference, so they must outlive the factory. The container is
    // looked up at each build, and without one the factory gives null.
    return [&context, &services]() -> std::shared_ptr<DisplayObject> {
        if (!services.polar) return nullptr;
        return BaseInstrument::create<T>(context, T::TYPE, services);
    };
}

}  // namespace

void registerPolarInstruments(InstrumentFactories& factories, const InstrumentContext& context,
                              const PolarInstrumentServices& services) {
    factories[Polar::TYPE] = polarFactory<Polar>(context, services);
    factories[PolarControl::TYPE] = polarFactory<PolarControl>(context, services);
}

}  // namespace ulvar
