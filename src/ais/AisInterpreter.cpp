/*
 * Splits a sentence into its comma-separated fields, joins the fragments of longer messages and
 * writes the decoded result to AisContainer. Control runs from parseSentence through interpret to
 * decode, and only the list of unfinished messages survives between calls. A false result covers
 * refused input as well as a fragment that was accepted and still waits for the rest.
 */
#include "ais/AisInterpreter.h"

#include "ais/AisContainer.h"
#include "ais/AisMessages.h"
#include "base/Clock.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>

namespace ulvar {

namespace {
// Held through a pointer so that resetForTests can swap the whole object; references taken before
// such a swap are no longer valid.
std::unique_ptr<AisInterpreter>& slot() {
    static std::unique_ptr<AisInterpreter> s;
    return s;
}

// A sentence field as a small non-negative integer; anything else reads as 0.
int fieldNumber(QStringView f) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the loop below cannot
    // overflow.
    if (f.isEmpty() || f.size() > 9) return 0;
    int v = 0;
    for (QChar c : f) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// The first comma at or after q, or end. The payload makes most of a sentence,
// so the search looks at four characters per step where the byte order allows.
const char16_t* nextComma(const char16_t* q, const char16_t* end) {
    // Only with the low byte first does the first character sit in the lowest 16 bits, which the
    // bit count below relies on.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t COMMAS = 0x002C002C002C002Cull;
        constexpr std::uint64_t LOW = 0x0001000100010001ull;
        constexpr std::uint64_t HIGH = 0x8000800080008000ull;
        // Reads four characters only while four remain, so never past end; the last one to three
        // go to the plain loop.
        while (end - q >= 4) {
            std::uint64_t w;
            // Copied rather than cast, because q need not be aligned for a 64-bit read.
            std::memcpy(&w, q, sizeof w);
            const std::uint64_t x = w ^ COMMAS;
            // A unit that was a comma is zero now; the lowest flag is exact.
            const std::uint64_t zero = (x - LOW) & ~x & HIGH;
            // A flag is the top bit of its 16-bit unit: a comma in the third unit sets bit 47, and
            // 47 >> 4 gives index 2.
            if (zero) return q + (std::countr_zero(zero) >> 4);
            q += 4;
        }
    }
    while (q != end && *q != u',') ++q;
    return q;
}

void setOwnShip(double heading, bool withHeading, double course, double lat, double lon,
                double speed) {
    AisContainer& store = AisContainer::instance();
    // A report without a fix says nothing about where we are; the GPS may stand in.
    if (!aisvalue::positionAvailable(lat, lon)) return;
    // Must follow the position check: this mark keeps GPS fixes from the own ship for the next 60
    // s.
    store.noteOwnStationReport();
    // One recalculation, also when a class B station at rest repeats its report
    // unchanged: the targets around it still move and their CPA must reach the alarm.
    store.updateOwnShip(withHeading ? std::optional<double>(heading) : std::nullopt, course,
                        Coordinate{lat, lon}, speed);
}
}  // namespace

AisInterpreter& AisInterpreter::getInstance() {
    auto& s = slot();
    if (!s) s.reset(new AisInterpreter());
    return *s;
}

void AisInterpreter::resetForTests() {
    slot().reset(new AisInterpreter());
}

bool AisInterpreter::parseSentence(QStringView sentence) {
    // Fields 0-5, then the fill bits up to the next comma or the end.
    QStringView fields[7];
    int count = 0;
    const char16_t* const end = sentence.utf16() + sentence.size();
    const char16_t* from = sentence.utf16();
    while (count < 6) {
        const char16_t* comma = nextComma(from, end);
        if (comma == end) break;
        fields[count++] = QStringView(from, comma);
        from = comma + 1;
    }
    // Takes what follows the last comma found. "AIVDM,1,1,,A,x,0" has six commas and ends with
    // count 7; without the fill bits count is 6, which is still enough.
    fields[count++] = QStringView(from, nextComma(from, end));
    if (count < 6) return false;
    const QStringView address = fields[0];
    const bool isVdo = address.size() == 5 && address[0] == u'A' && address[1] == u'I' &&
                       address[2] == u'V' && address[3] == u'D' && address[4] == u'O';
    // If either field is empty both stay 0, and interpret refuses the sentence because fragment
    // numbers start at 1.
    int numFragments = 0;
    int fragmentIndex = 0;
    if (!fields[1].isEmpty() && !fields[2].isEmpty()) {
        numFragments = fieldNumber(fields[1]);
        fragmentIndex = fieldNumber(fields[2]);
    }
    const int messageId = fieldNumber(fields[3]);
    const int fillBits = count > 6 ? fieldNumber(fields[6]) : 0;
    return interpret(numFragments, fragmentIndex, messageId, fields[5], isVdo, fields[4], fillBits);
}

bool AisInterpreter::parseSentence(std::string_view sentence) {
    // Sentences are at most 82 characters; widening them on the stack spares
    // every report a heap copy.
    constexpr std::size_t ON_STACK = 256;
    if (sentence.size() <= ON_STACK) {
        char16_t wide[ON_STACK];
        // The cast to unsigned char keeps a byte such as 0xE9 at 0x00E9, as fromLatin1 does below,
        // where a signed char would widen to 0xFFE9.
        for (std::size_t i = 0; i < sentence.size(); ++i)
            wide[i] = static_cast<unsigned char>(sentence[i]);
        // The view points into this stack array, so anything kept beyond the call has to be
        // copied, as interpret does with toString and append.
        return parseSentence(QStringView(wide, static_cast<qsizetype>(sentence.size())));
    }
    const QString text =
        QString::fromLatin1(sentence.data(), static_cast<qsizetype>(sentence.size()));
    return parseSentence(QStringView(text));
}

void AisInterpreter::dropStale() {
    if (fragments_.empty()) return;
    const std::int64_t now = Clock::now();
    // A start time later than now means the clock was set back; without the second test such an
    // entry would outlive its timeout.
    std::erase_if(fragments_, [now](const Pending& p) {
        return now - p.startedMs > FRAGMENT_TIMEOUT_MS || now < p.startedMs;
    });
}

bool AisInterpreter::interpret(int numFragments, int fragmentIndex, int messageId,
                               QStringView payLoad, bool isVdo, QStringView channel, int fillBits) {
    // An armoured character carries six bits, so more than five fill bits make no sense and count
    // as none.
    if (fillBits < 0 || fillBits > 5) fillBits = 0;
    if (!(1 <= fragmentIndex && fragmentIndex <= numFragments && numFragments <= MAX_FRAGMENTS))
        return false;
    if (payLoad.size() > MAX_PAYLOAD) return false;
    if (numFragments == 1) return decode(payLoad, isVdo, fillBits);

    dropStale();
    // The same message id may be in use on both channels, or by the own station and another, so
    // all three values must match.
    const auto it = std::find_if(fragments_.begin(), fragments_.end(), [&](const Pending& p) {
        return p.own == isVdo && p.id == messageId && p.channel == channel;
    });
    if (fragmentIndex == 1) {
        // A repeated first fragment restarts its message. Erasing before the size check keeps the
        // restart from pushing out an unrelated one.
        if (it != fragments_.end()) fragments_.erase(it);
        if (fragments_.size() >= MAX_PENDING) fragments_.erase(fragments_.begin());
        Pending p{isVdo, messageId,          channel.toString(), numFragments,
                  2,     payLoad.toString(), Clock::now()};
        p.payload.reserve(MAX_PAYLOAD);
        // Appending keeps the list in order of arrival, which makes the front entry the oldest
        // when room is needed.
        fragments_.push_back(std::move(p));
        return false;
    }
    if (it == fragments_.end()) return false;
    // Anything but the next fragment of the same message spoils it.
    if (it->count != numFragments || it->next != fragmentIndex ||
        it->payload.size() + payLoad.size() > MAX_PAYLOAD) {
        // After fragment 1 of 3, fragment 3 arrives while next is 2: the entry goes, and a late
        // fragment 2 then finds nothing to join.
        fragments_.erase(it);
        return false;
    }
    it->payload.append(payLoad);
    ++it->next;
    if (fragmentIndex < numFragments) return false;
    // Moved out first, since erasing the entry destroys its payload.
    const QString joined = std::move(it->payload);
    fragments_.erase(it);
    // Only the last fragment's fill bits count; those of earlier ones are ignored.
    return decode(joined, isVdo, fillBits);
}

bool AisInterpreter::decode(QStringView payload, bool isVdo, int fillBits) {
    if (payload.isEmpty()) return false;
    // The first six bits of a message are its type, so one character is enough to choose the
    // decoder.
    const int type = helper_.armourValue(payload[0]);
    if (type < 0) return false;
    AisContainer& store = AisContainer::instance();
    switch (type) {
        case 1:
        case 2:
        case 3: {
            AisMessage123 m;
            if (!m.read(helper_, payload, fillBits)) return false;
            // Stamped only once the message has been read, and before the lookup, because the
            // stamp can age silent targets out of the store.
            store.stampReport();
            if (isVdo) {
                setOwnShip(aisvalue::heading(static_cast<std::uint32_t>(m.trueHeading)), true,
                           aisvalue::courseTenths(m.courseRaw), m.lat, m.lon,
                           aisvalue::speedTenths(m.speedRaw));
            } else {
                // Not null here: an unknown MMSI gives a new Vessel, which enters the store only
                // through addShip.
                m.ship = store.vesselByNumber(m.mmsiNumber);
                m.fill(*m.ship);
                store.addShip(m.ship);
            }
            return true;
        }
        case 4: {
            AisMessage4 m;
            if (!m.read(helper_, payload, fillBits)) return false;
            store.stampReport();
            m.ship = store.vesselByNumber(m.mmsiNumber);
            m.fill(*m.ship);
            store.addShip(m.ship);
            return true;
        }
        case 5: {
            AisMessage5 m;
            if (!m.read(helper_, payload, fillBits)) return false;
            store.stampReport();
            m.ship = store.vesselByNumber(m.mmsiNumber, true);
            // Static data alone creates no target. The result is still true, as the message itself
            // was decoded.
            if (!m.ship) return true;
            m.fill(*m.ship);
            store.updateShipDetails(m.ship->mmsi);
            return true;
        }
        case 9: {
            AisMessage9 m;
            if (!m.read(helper_, payload, fillBits)) return false;
            store.stampReport();
            m.ship = store.sarAircraftByNumber(m.mmsiNumber);
            // Null when the MMSI is already stored as something other than an aircraft; the report
            // is then dropped but counts as decoded.
            if (!m.ship) return true;
            m.fill(*m.ship);
            store.addShip(m.ship);
            return true;
        }
        case 18: {
            AisMessage18 m;
            if (!m.read(helper_, payload, fillBits)) return false;
            store.stampReport();
            if (isVdo) {
                // The 0 is a placeholder: with false the own ship's heading is left as it was.
                setOwnShip(0, false, aisvalue::courseTenths(m.courseRaw), m.lat, m.lon,
                           aisvalue::speedTenths(m.speedRaw));
            } else {
                auto ship = store.vesselByNumber(m.mmsiNumber);
                m.fill(*ship);
                store.addShip(ship);
            }
            return true;
        }
        // Refused without the log entry that other unhandled types get.
        case 20:
            return false;
        default: {
            const std::string id = std::to_string(type);
            otherTypes_.refuse("AIS message id not handled ", id);
            return false;
        }
    }
}

}  // namespace ulvar
