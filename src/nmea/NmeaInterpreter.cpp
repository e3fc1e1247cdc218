/*
 * Turns one sentence into a record pair by looking up a parser from the three letters after the
 * talker id. The constructor creates the parsers and sorts them by packed id, the order that the
 * binary search in parserFor needs. interpret finds the parser and runs it, and
 * processWithMessageCode then asks that parser for its pair. Parsers stay owned by the table and
 * are reused, so the next sentence with the same id overwrites the last result.
 */
#include "nmea/NmeaInterpreter.h"

#include "nmea/ParsersEnvironment.h"
#include "nmea/ParsersPosition.h"
#include "nmea/VdmParser.h"

#include <algorithm>

namespace ulvar {

namespace {

// Reads three characters unchecked, so the caller must ensure the length. The first letter lands
// in the highest byte, which makes numeric order alphabetical: "RMC" becomes 0x524D43. The
// unsigned char casts keep a byte above 0x7F from sign-extending into its neighbours.
constexpr std::uint32_t pack(std::string_view id) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(id[0])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(id[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(id[2]));
}

template <class P>
std::unique_ptr<NmeaMessage> make() {
    return std::make_unique<P>();
}

}  // namespace

NmeaInterpreter::NmeaInterpreter() {
    struct Row {
        std::string_view id;
        std::unique_ptr<NmeaMessage> (*create)();
    };
    // A missing row would still compile but leave a null create pointer for the loop below to
    // call, so PARSER_COUNT must change with the list. VDM and VDO share a class but get separate
    // parser objects.
    const Row rows[PARSER_COUNT] = {
        {"APB", make<NmeaApbMessage>}, {"BWC", make<NmeaBwcMessage>}, {"DBT", make<NmeaDbtMessage>},
        {"DPT", make<NmeaDptMessage>}, {"GGA", make<NmeaGgaMessage>}, {"GLL", make<NmeaGllMessage>},
        {"HCC", make<NmeaHccMessage>}, {"HCD", make<NmeaHcdMessage>}, {"HDG", make<NmeaHdgMessage>},
        {"HDM", make<NmeaHdmMessage>}, {"HDT", make<NmeaHdtMessage>}, {"HSC", make<NmeaHscMessage>},
        {"HTC", make<NmeaHtcMessage>}, {"HVM", make<NmeaHvmMessage>}, {"MDA", make<NmeaMdaMessage>},
        {"MHU", make<NmeaMhuMessage>}, {"MMB", make<NmeaMmbMessage>}, {"MTA", make<NmeaMtaMessage>},
        {"MTW", make<NmeaMtwMessage>}, {"MWD", make<NmeaMwdMessage>}, {"MWV", make<NmeaMwvMessage>},
        {"RMB", make<NmeaRmbMessage>}, {"RMC", make<NmeaRmcMessage>}, {"ROT", make<NmeaRotMessage>},
        {"RSA", make<NmeaRsaMessage>}, {"VDM", make<NmeaVdmMessage>}, {"VDO", make<NmeaVdmMessage>},
        {"VDR", make<NmeaVdrMessage>}, {"VHW", make<NmeaVhwMessage>}, {"VLW", make<NmeaVlwMessage>},
        {"VPW", make<NmeaVpwMessage>}, {"VTG", make<NmeaVtgMessage>}, {"VWR", make<NmeaVwrMessage>},
        {"VWT", make<NmeaVwtMessage>}, {"WDC", make<NmeaWdcMessage>}, {"XTE", make<NmeaXteMessage>},
        {"ZDA", make<NmeaZdaMessage>}, {"ZLZ", make<NmeaZlzMessage>}, {"ZZU", make<NmeaZzuMessage>},
    };
    for (int i = 0; i < PARSER_COUNT; ++i)
        table_[i] = Entry{pack(rows[i].id), rows[i].id, rows[i].create()};
    std::sort(table_.begin(), table_.end(),
              [](const Entry& a, const Entry& b) { return a.code < b.code; });
}

std::string_view NmeaInterpreter::sentenceId(std::string_view message) {
    const std::size_t comma = message.find(',');
    // A comma before position 2 would make the length below wrap around. For "GPRMC,..." the comma
    // is at 5, so three characters from position 2 give "RMC".
    if (comma == std::string_view::npos || comma < 2) return {};
    return message.substr(2, comma - 2);
}

NmeaMessage* NmeaInterpreter::parserFor(std::string_view id) const {
    // This guards pack, and it also turns away the empty id of a sentence without a comma.
    if (id.size() != 3) return nullptr;
    const std::uint32_t code = pack(id);
    const auto it = std::lower_bound(table_.begin(), table_.end(), code,
                                     [](const Entry& e, std::uint32_t c) { return e.code < c; });
    // lower_bound stops at the first code not below the wanted one, which may belong to another
    // id, so equality is tested too.
    return (it != table_.end() && it->code == code) ? it->parser.get() : nullptr;
}

std::array<std::string_view, NmeaInterpreter::PARSER_COUNT> NmeaInterpreter::ids() const {
    std::array<std::string_view, PARSER_COUNT> out;
    for (int i = 0; i < PARSER_COUNT; ++i) out[i] = table_[i].id;
    return out;
}

const NmeaMessage* NmeaInterpreter::interpret(std::string_view message) {
    NmeaMessage* parser = parserFor(sentenceId(message));
    if (!parser) return nullptr;
    const std::size_t star = message.find('*');
    // The checksum is cut off so that it does not end up in the last field.
    parser->parse(star == std::string_view::npos ? message : message.substr(0, star));
    return parser;
}

std::optional<NmeaPair> NmeaInterpreter::processWithMessageCode(std::string_view message) {
    const NmeaMessage* parser = interpret(message);
    return parser ? parser->process() : std::nullopt;
}

void NmeaInterpreter::resetRecords() {
    for (Entry& e : table_) e.parser->resetRecord();
}

}  // namespace ulvar
