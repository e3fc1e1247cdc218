/*
 * Turns AIS payload text into bits and reads text and numbers back out of them. The helper's
 * constructor builds two lookup tables; get_bits then writes straight into the words of a Bitarray
 * that the caller has sized at six bits per character, and the text and MMSI readers take their
 * values from it through field(). The tables do not change after construction, so nothing carries
 * over from one payload to the next.
 */
#include "ais/AisBits.h"

#include <algorithm>

namespace ulvar {

Bitarray::Bitarray(std::size_t length) : length_(std::min(length, MAX_BITS)) {
    // 168 bits give 168 / 32 + 2 = 7 words: six that hold bits and the spare one that field() may
    // read in its window.
    std::fill_n(words_.begin(), length_ / 32 + 2, 0u);
}

bool Bitarray::get_at(std::size_t i) const {
    if (i >= length_) return false;
    return (words_[i >> 5] >> (31 - (i & 31))) & 1u;
}

void Bitarray::set_at(std::size_t i, bool value) {
    if (i >= length_) return;
    const std::uint32_t mask = 1u << (31 - (i & 31));
    if (value)
        words_[i >> 5] |= mask;
    else
        words_[i >> 5] &= ~mask;
}

void Bitarray::flip() {
    for (std::size_t i = 0; i < length_; ++i) set_at(i, !get_at(i));
}

void Bitarray::set_value(std::uint32_t v) {
    // The reverse of field()'s order: the value 1 sets bit 0, which field(0, 32) reads as
    // 0x80000000.
    for (std::size_t i = 0; i < 32; ++i) set_at(i, (v >> i) & 1u);
}

std::uint32_t Bitarray::get_uint() const {
    std::uint32_t v = 0;
    const std::size_t n = std::min<std::size_t>(32, length_);
    for (std::size_t i = 0; i < n; ++i)
        if (get_at(i)) v |= 1u << i;
    return v;
}

AisDecodeHelper::AisDecodeHelper() {
    armour_.fill(-1);
    for (int c = 48; c <= 87; ++c) armour_[c] = static_cast<std::int8_t>(c - 48);
    // Codes 88 to 95 stay -1: code 87 gives 39 and the next valid one, 96, gives 40.
    for (int c = 96; c <= 119; ++c) armour_[c] = static_cast<std::int8_t>(c - 56);
    for (int v = 0; v < 64; ++v) sixBitChars_[v] = static_cast<char>(v < 32 ? v + 64 : v);
}

bool AisDecodeHelper::get_bits(Bitarray& bits, QStringView payload, int fillBits) const {
    const std::size_t chars = bits.size() / 6;
    if (static_cast<std::size_t>(payload.size()) != chars) return false;
    const char16_t* p = payload.utf16();
    // Invalid armour leaves the sign bit in `bad`; one test at the end instead
    // of a branch per character.
    std::uint32_t bad = 0;
    const auto value = [&](char16_t c) -> std::uint64_t {
        const std::int32_t v = c < 128 ? armour_[c] : -1;
        bad |= static_cast<std::uint32_t>(v);
        return static_cast<std::uint64_t>(v) & 63u;
    };
    // Bits are gathered at the low end of `acc`; whole words leave from its top.
    // Bits above the `accBits` valid ones are never read.
    std::uint64_t acc = 0;
    unsigned accBits = 0;
    std::size_t word = 0;
    std::size_t i = 0;
    // At most 31 bits are waiting here, so 24 more fit in acc.
    for (; i + 4 <= chars; i += 4) {
        acc = (acc << 24) | (value(p[i]) << 18) | (value(p[i + 1]) << 12) | (value(p[i + 2]) << 6) |
              value(p[i + 3]);
        accBits += 24;
        if (accBits >= 32) {
            accBits -= 32;
            bits.words_[word++] = static_cast<std::uint32_t>(acc >> accBits);
        }
    }
    for (; i < chars; ++i) {
        acc = (acc << 6) | value(p[i]);
        accBits += 6;
        if (accBits >= 32) {
            accBits -= 32;
            bits.words_[word++] = static_cast<std::uint32_t>(acc >> accBits);
        }
    }
    // Whole words may already be written, so after a refusal the contents of bits are not usable.
    if (bad & 0x80000000u) return false;
    // 28 characters fill five words and leave 8 bits, which move up by 24 because a word's first
    // bit is its most significant.
    if (accBits > 0) bits.words_[word] = static_cast<std::uint32_t>(acc << (32 - accBits));
    if (fillBits > 0 && fillBits < 6) {
        for (std::size_t k = bits.size() - static_cast<std::size_t>(fillBits); k < bits.size(); ++k)
            bits.set_at(k, false);
    }
    return true;
}

QString AisDecodeHelper::get_string(const Bitarray& bits, std::size_t start,
                                    std::size_t len) const {
    // At most a whole payload of characters; the text is made once, not grown.
    std::array<char16_t, Bitarray::MAX_BITS / 6> out;
    const std::size_t n = std::min(len / 6, out.size());
    std::size_t count = 0;
    for (; count < n; ++count) {
        // Past the end of the array field() gives 0, which also ends the text.
        const std::uint32_t v = bits.field(start + 6 * count, 6);
        if (v == 0) break;
        out[count] = static_cast<unsigned char>(sixBitChars_[v]);
    }
    return QString(reinterpret_cast<const QChar*>(out.data()), static_cast<qsizetype>(count));
}

QString AisDecodeHelper::get_mmsi(const Bitarray& bits) const {
    // Leading zeros are lost: 002320001 becomes "2320001".
    return QString::number(bits.field(8, 30));
}

}  // namespace ulvar
