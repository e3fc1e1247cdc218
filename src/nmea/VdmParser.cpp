#include "nmea/VdmParser.h"

#include "ais/AisInterpreter.h"

namespace ulvar {

namespace {
// AIS sentences never reach the hub as records: they are decoded straight into
// the target store. Tests may replace the decoder.
NmeaVdmMessage::Decoder& decoder() {
    static NmeaVdmMessage::Decoder d = [](std::string_view text, const NmeaFields&) {
        AisInterpreter::getInstance().parseSentence(text);
    };
    return d;
}
}  // namespace

void NmeaVdmMessage::setDecoder(Decoder d) {
    decoder() = std::move(d);
}

void NmeaVdmMessage::parse(std::string_view text) {
    const NmeaFields& fields = split(text);
    if (const Decoder& d = decoder()) d(text, fields);
    parsed_ = true;
}

std::optional<NmeaPair> NmeaVdmMessage::process() const {
    if (!parsed_) return std::nullopt;
    return NmeaPair{"vdm", nullptr, false};
}

}  // namespace ulvar
