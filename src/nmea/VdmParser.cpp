#include "nmea/VdmParser.h"

namespace ulvar {

namespace {
NmeaVdmMessage::Decoder& decoder() {
    static NmeaVdmMessage::Decoder d;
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
