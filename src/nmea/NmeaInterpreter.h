#pragma once

#include "nmea/NmeaMessage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace ulvar {

// Picks the parser of each accepted sentence by the three letters after the
// talker id, runs it and returns what the parser yields. The table and its
// parsers (each owning one record it reuses) live as long as the interpreter;
// the composition root keeps one for the run.
class NmeaInterpreter {
  public:
    static constexpr int PARSER_COUNT = 39;

    NmeaInterpreter();

    // `message`: one sentence as the framer hands it (no start character, "*" and
    // checksum still attached). Runs the parser of its id and returns it, so the
    // caller can ask for its pair; null for an unknown id.
    const NmeaMessage* interpret(std::string_view message);
    // The same, straight to the pair: nullopt for an unknown id or an unusable sentence.
    std::optional<NmeaPair> processWithMessageCode(std::string_view message);

    // Every parser's record back to its initial values (a new source).
    void resetRecords();

    // The id of a sentence: the text from its third character to its first ",";
    // empty when it has no ",".
    static std::string_view sentenceId(std::string_view message);

    // The parser for an id ("RMC", "VDO"), or null.
    NmeaMessage* parserFor(std::string_view id) const;
    // The ids of the table, in table order.
    std::array<std::string_view, PARSER_COUNT> ids() const;

    NmeaInterpreter(const NmeaInterpreter&) = delete;
    NmeaInterpreter& operator=(const NmeaInterpreter&) = delete;

  private:
    struct Entry {
        std::uint32_t code = 0;  // the three letters packed, for a cheap lookup
        std::string_view id;
        std::unique_ptr<NmeaMessage> parser;
    };
    std::array<Entry, PARSER_COUNT> table_;
};

}  // namespace ulvar
