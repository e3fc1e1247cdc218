/*
 * Fills the caller's factory map with one entry per dial, so that a dial can be made later from
 * its type name. Each name is written twice, as the map key and as an argument to
 * instrumentFactory, and the two texts must stay the same.
 */
#include "gauges/CompassDial.h"
#include "gauges/Gauges.h"
#include "gauges/GroundWind.h"
#include "gauges/TacticalCompass.h"
#include "gauges/WindAngleDial.h"

namespace ulvar {

// The wind angle, ground wind, compass, heading and tactical dials.
void registerDialInstruments(InstrumentFactories& factories, const InstrumentContext& context) {
    const auto add = [&](const char* typeName, auto factory) {
        // Assigning through the index replaces an entry already held under that name.
        factories[QString::fromLatin1(typeName)] = factory;
    };
    add("components.instruments.ApparentWindAngle",
        instrumentFactory<ApparentWindAngle>(context, "components.instruments.ApparentWindAngle"));
    add("components.instruments.TrueWindAngle",
        instrumentFactory<TrueWindAngle>(context, "components.instruments.TrueWindAngle"));
    add("components.instruments.GroundWind",
        instrumentFactory<GroundWind>(context, "components.instruments.GroundWind"));
    add("components.instruments.Compass",
        instrumentFactory<Compass>(context, "components.instruments.Compass"));
    // Here the class name, HeadingDial, differs from the type name's last part.
    add("components.instruments.Heading",
        instrumentFactory<HeadingDial>(context, "components.instruments.Heading"));
    add("components.instruments.Durodovuv",
        instrumentFactory<Durodovuv>(context, "components.instruments.Durodovuv"));
}

}  // namespace ulvar
