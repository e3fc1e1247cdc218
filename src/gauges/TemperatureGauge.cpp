#include "gauges/TemperatureGauge.h"

namespace ulvar {

namespace {

// No cached batch names: each temperature gauge keeps textures of its own.
const DialGauge::Spec TEMPERATURE_SPEC{
    "temperature",
    "temperature",
    DialGauge::Scale::Temperature,
    {{{RecordKey::mda, "airTemp", "mda.airTemp", "mutato1"},
      {RecordKey::mtw, "temperature", "mtw.temperature", "mutato2"}}},
    45,
    225,
    135,
    "instance19",
    "instance9",
    "instance20",
    3,
    0.9f,
    nullptr,
    nullptr};

}  // namespace

MtwTemperature::MtwTemperature(const InstrumentContext& context)
    : DialGauge(context, TEMPERATURE_SPEC) {}

}  // namespace ulvar
