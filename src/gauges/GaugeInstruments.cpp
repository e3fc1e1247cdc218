/*
 * Registers the factories of seven gauge types, each under a fixed qualified name. A small
 * template ties a class to its name, so adding a gauge takes one more line.
 */
#include "gauges/DepthGauge.h"
#include "gauges/Gauges.h"
#include "gauges/PerfBoard.h"
#include "gauges/PerfDial.h"
#include "gauges/SpeedDialGauge.h"
#include "gauges/TemperatureGauge.h"
#include "gauges/WaypointHU.h"

namespace ulvar {

namespace {

// Uses one string both as the registry key and as the type name given to the factory, so the two
// can't differ. Assigning replaces an entry already under that name.
template <class T>
void enter(InstrumentFactories& factories, const InstrumentContext& context, const char* name) {
    const QString typeName = QLatin1String(name);
    factories[typeName] = instrumentFactory<T>(context, typeName);
}

}  // namespace

// Speed, depth, temperature, performance and waypoint.
void registerGaugeInstruments(InstrumentFactories& factories, const InstrumentContext& context) {
    enter<SpeedVessel>(factories, context, "components.instruments.SpeedVessel");
    enter<VmgSpeed>(factories, context, "components.instruments.VmgSpeed");
    enter<MtwTemperature>(factories, context, "components.instruments.MtwTemperature");
    enter<DbtDepth>(factories, context, "components.instruments.DbtDepth");
    enter<Perf1>(factories, context, "components.instruments.Perf1");
    enter<Perf3>(factories, context, "components.instruments.Perf3");
    enter<WaypointHU>(factories, context, "components.instruments.WaypointHU");
}

}  // namespace ulvar
