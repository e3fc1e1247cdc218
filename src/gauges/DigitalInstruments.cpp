/*
 * Registers one factory for each of the five digital read-out types under its qualified name. The
 * factories share one catalogue holder, so whichever read-out first asks for the catalogue has it
 * built for all of them.
 */
#include "gauges/Digital.h"
#include "gauges/Gauges.h"

namespace ulvar {

namespace {

// The context is captured by reference and must outlive the factory. The name and the holder are
// captured by value, since the factory runs after the registering call has returned.
template <class T>
InstrumentRegistry::Factory digitalFactory(const InstrumentContext& context,
                                           const QString& typeName,
                                           BaseDigital::CatalogueHolder catalogue) {
    return [&context, typeName, catalogue]() -> std::shared_ptr<DisplayObject> {
        return BaseInstrument::create<T>(context, typeName, catalogue);
    };
}

}  // namespace

// The digital read-outs (DigitalA to DigitalE), all sharing one catalogue.
void registerDigitalInstruments(InstrumentFactories& factories, const InstrumentContext& context) {
    // Makes only the holder, not the catalogue; it keeps references to the fonts and properties.
    auto catalogue =
        std::make_shared<DigitalDropdownList::Holder>(context.fonts, context.properties);
    const QString prefix = QStringLiteral("components.instruments.digital.");
    factories[prefix + "DigitalA"] =
        digitalFactory<DigitalA>(context, prefix + "DigitalA", catalogue);
    factories[prefix + "DigitalB"] =
        digitalFactory<DigitalB>(context, prefix + "DigitalB", catalogue);
    factories[prefix + "DigitalC"] =
        digitalFactory<DigitalC>(context, prefix + "DigitalC", catalogue);
    factories[prefix + "DigitalD"] =
        digitalFactory<DigitalD>(context, prefix + "DigitalD", catalogue);
    factories[prefix + "DigitalE"] =
        digitalFactory<DigitalE>(context, prefix + "DigitalE", catalogue);
}

}  // namespace ulvar
