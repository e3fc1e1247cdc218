/*
 * Splits sentences into one static buffer, which each call overwrites.
 */
#include "nmea/NmeaMessage.h"

namespace ulvar {

const NmeaFields& NmeaMessage::split(std::string_view text) {
    static NmeaFields fields;
    fields.split(text);
    return fields;
}

}  // namespace ulvar
