/*
 * Hands each AIS sentence to the decoder and the position, speed and course of a GPS fix to the
 * AIS store.
 */
#include "startup/AisRouting.h"

#include "ais/AisContainer.h"
#include "ais/AisInterpreter.h"
#include "nmea/NmeaMessage.h"

namespace ulvar {

void AisRouting::aisSentence(std::string_view sentence) {
    decoder_.parseSentence(sentence);
}

void AisRouting::gpsFix(const GpsFix& fix) {
    store_.updateOwnShipFromGps(fix.lat, fix.lon, fix.sog, fix.cog);
}

}  // namespace ulvar
