#pragma once

#include "ais/AisBits.h"
#include "base/RefusalLog.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ulvar {

// Turns VDM and VDO sentences into AIS messages: joins the fragments of
// multi-sentence messages, picks the decoder by message type and hands the
// result to the AIS target store (AisContainer) and its own ship.
class AisInterpreter {
  public:
    static constexpr int MAX_FRAGMENTS = 9;
    // Five slots of 168 bits: no AIS message is longer.
    static constexpr qsizetype MAX_PAYLOAD = 168;
    // Fragments of one message go out in consecutive slots; one still waiting
    // after this long lost a part on the way.
    static constexpr std::int64_t FRAGMENT_TIMEOUT_MS = 5000;
    // Unfinished messages kept at most; the oldest makes way.
    static constexpr std::size_t MAX_PENDING = 16;

    static AisInterpreter& getInstance();
    // Forgets every unfinished message (tests).
    static void resetForTests();

    // One VDM or VDO sentence as the framer passes it on: without its start
    // character and cut before the "*" of the checksum ("AIVDM,1,1,,A,<payload>,0").
    // Returns true when a complete message of a handled type was decoded.
    bool parseSentence(QStringView sentence);
    // The same for the sentence's bytes (ASCII), as the VDM/VDO parser holds them.
    bool parseSentence(std::string_view sentence);

    // One fragment: count and number (1-based), the sequential message id, the
    // armoured payload, whether it is the own station's (AIVDO), the radio
    // channel and the fill bits of the fragment.
    bool interpret(int numFragments, int fragmentIndex, int messageId, QStringView payLoad,
                   bool isVdo, QStringView channel = {}, int fillBits = 0);

    std::size_t pendingMessages() const { return fragments_.size(); }
    const AisDecodeHelper& helper() const { return helper_; }

  private:
    AisInterpreter() = default;
    bool decode(QStringView payload, bool isVdo, int fillBits);
    void dropStale();

    struct Pending {
        bool own;
        int id;
        QString channel;
        int count;
        int next;
        QString payload;
        std::int64_t startedMs;
    };

    AisDecodeHelper helper_;
    std::vector<Pending> fragments_;
    // Other types are common on a busy channel: logged once a second at most.
    RefusalLog otherTypes_{QStringLiteral("AIS messages of other types")};
};

}  // namespace ulvar
