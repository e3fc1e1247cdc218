// Feeds arbitrary bytes to the framer (in chunks whose sizes come from the input
// itself), every accepted sentence to the dispatcher, the AIS sentences and GPS
// fixes to the AIS decoder and store as the app routes them, the time-bearing
// records to the NMEA time, and the raw input straight to the dispatcher as well.
// Every line of the input is also fed behind a tag block with a right checksum,
// so the tag block path and the sentence after it are reached on every run, not
// only when the fuzzer happens to hit a tag block's checksum.

#include "ais/AisContainer.h"
#include "ais/AisInterpreter.h"
#include "base/SystemLogger.h"
#include "core/SentenceRecords.h"
#include "nmea/NmeaInterpreter.h"
#include "nmea/NmeaPacketer.h"
#include "nmea/TimestampCalculator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

using namespace ulvar;

namespace {

TimestampCalculator& converter() {
    static TimestampCalculator calc(1'404'000'000'000);
    return calc;
}

NmeaInterpreter& parsers() {
    static NmeaInterpreter interpreter;
    return interpreter;
}

void handle(std::string_view sentence) {
    const auto pair = parsers().processWithMessageCode(sentence);
    if (!pair) return;
    if (!pair->aisSentence.empty()) AisInterpreter::getInstance().parseSentence(pair->aisSentence);
    if (const auto& fix = pair->gpsFix)
        AisContainer::instance().updateOwnShipFromGps(fix->lat, fix->lon, fix->sog, fix->cog);
    if (!pair->data || !pair->hasTimeOfDay) return;
    if (const auto zda = std::dynamic_pointer_cast<Zda>(pair->data)) {
        converter().dateFromNmeaTimestamp(zda->hour, zda->min, zda->sec, zda->utc);
    } else if (const auto gga = std::dynamic_pointer_cast<Gga>(pair->data)) {
        converter().dateFromNmeaTimestamp(gga->hour, gga->min, gga->sec);
    } else if (const auto rmc = std::dynamic_pointer_cast<Rmc>(pair->data)) {
        converter().dateFromNmeaTimestamp(rmc->hour, rmc->min, rmc->sec);
    }
}

void frame(std::string_view input, unsigned step) {
    // The framer keeps state between reads: start each input from an empty buffer.
    NmeaPacketer::reset();
    std::size_t pos = 0;
    while (pos < input.size()) {
        const std::size_t n = 1 + step % 97;
        NmeaPacketer::readPacket(input.substr(pos, n), handle);
        pos += n;
        step = step * 31 + (pos < input.size() ? static_cast<unsigned char>(input[pos]) : 0);
    }
    NmeaPacketer::readPacket("\n", handle);
}

// Each line behind a tag block made of the line's first bytes (up to the
// first "*" or backslash), with its checksum.
std::string tagged(std::string_view input) {
    std::string out;
    std::size_t pos = 0;
    while (pos <= input.size()) {
        std::size_t end = input.find('\n', pos);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(pos, end - pos);
        const std::string_view content =
            line.substr(0, std::min<std::size_t>(line.find_first_of("*\\"), 40));
        unsigned char sum = 0;
        for (char c : content) sum ^= static_cast<unsigned char>(c);
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", sum);
        out += '\\';
        out += content;
        out += '*';
        out += hex;
        out += '\\';
        out += line;
        out += '\n';
        pos = end + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SystemLogger::setSink([](const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const unsigned step = size ? data[0] : 1;
    frame(input, step);
    frame(tagged(input), step);
    // The dispatcher on its own, past the framer's length and character rules.
    handle(input);
    return 0;
}
