/*
 * Holds a view of the sentence undecoded; process gives it out under "vdm", or nothing before the
 * first parse.
 */
#include "nmea/VdmParser.h"

namespace ulvar {

void NmeaVdmMessage::parse(std::string_view text) {
    text_ = text;
    parsed_ = true;
}

std::optional<NmeaPair> NmeaVdmMessage::process() const {
    if (!parsed_) return std::nullopt;
    NmeaPair pair{"vdm", nullptr, false, std::nullopt, text_, std::nullopt};
    return pair;
}

}  // namespace ulvar
