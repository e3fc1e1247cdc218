#include "ais/AisBits.h"

#include <algorithm>

namespace ulvar {

Bitarray::Bitarray(std::size_t length) : length_(std::min(length, MAX_BITS)) {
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
    for (int c = 96; c <= 119; ++c) armour_[c] = static_cast<std::int8_t>(c - 56);
    for (int v = 0; v < 64; ++v) sixBitChars_[v] = static_cast<char>(v < 32 ? v + 64 : v);
}

bool AisDecodeHelper::get_bits(Bitarray& bits, QStringView payload, int fillBits) const {
    const std::size_t chars = bits.size() / 6;
    if (static_cast<std::size_t>(payload.size()) > chars) return false;
    if (static_cast<std::size_t>(payload.size()) < chars) return false;
    std::uint64_t acc = 0;
    int accBits = 0;
    std::size_t word = 0;
    for (std::size_t i = 0; i < chars; ++i) {
        const int v = armourValue(payload[static_cast<qsizetype>(i)]);
        if (v < 0) return false;
        acc = (acc << 6) | static_cast<std::uint64_t>(v);
        accBits += 6;
        if (accBits >= 32) {
            accBits -= 32;
            bits.words_[word++] = static_cast<std::uint32_t>(acc >> accBits);
            acc &= (std::uint64_t{1} << accBits) - 1;
        }
    }
    if (accBits > 0) bits.words_[word] = static_cast<std::uint32_t>(acc << (32 - accBits));
    if (fillBits > 0 && fillBits < 6) {
        for (std::size_t i = bits.size() - static_cast<std::size_t>(fillBits); i < bits.size(); ++i)
            bits.set_at(i, false);
    }
    return true;
}

std::int32_t AisDecodeHelper::get_signed(const Bitarray& bits, std::size_t start,
                                         std::size_t len) const {
    const std::uint32_t u = bits.field(start, len);
    if (len == 0 || len >= 32) return static_cast<std::int32_t>(u);
    if (u & (1u << (len - 1))) return static_cast<std::int32_t>(u | ~((1u << len) - 1));
    return static_cast<std::int32_t>(u);
}

QString AisDecodeHelper::get_string(const Bitarray& bits, std::size_t start,
                                    std::size_t len) const {
    const std::size_t n = len / 6;
    QString out;
    out.reserve(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t v = bits.field(start + 6 * i, 6);
        if (v == 0) break;
        out.append(QLatin1Char(sixBitChars_[v]));
    }
    return out;
}

QString AisDecodeHelper::get_mmsi(const Bitarray& bits) const {
    return QString::number(bits.field(8, 30));
}

}  // namespace ulvar
