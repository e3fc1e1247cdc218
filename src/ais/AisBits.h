#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>

namespace ulvar {

// A fixed-length bit array for one AIS payload (at most 168 armour characters,
// 1008 bits). Bit 0 is the most significant bit of the first payload character.
// Bits are kept most-significant-first inside 32-bit words so that a field of up
// to 32 bits is read with one 64-bit window instead of bit by bit.
class Bitarray {
  public:
    static constexpr std::size_t MAX_BITS = 168 * 6;

    // Every bit clear; lengths above MAX_BITS are cut to it.
    explicit Bitarray(std::size_t length);

    std::size_t size() const { return length_; }
    bool get_at(std::size_t i) const;
    void set_at(std::size_t i, bool value);
    // Inverts every bit of the array.
    void flip();
    // Bits 0-31 from v, bit 0 the least significant.
    void set_value(std::uint32_t v);
    // The first min(32, size) bits as an unsigned integer, bit 0 the least significant.
    std::uint32_t get_uint() const;

    // len (<= 32) bits from start, the bit at start the most significant; bits past
    // the end read as 0.
    std::uint32_t field(std::size_t start, std::size_t len) const {
        if (len == 0 || start >= length_) return 0;
        if (len > 32) len = 32;
        const std::size_t word = start >> 5;
        const std::uint64_t window =
            (static_cast<std::uint64_t>(words_[word]) << 32) | words_[word + 1];
        std::uint32_t v = static_cast<std::uint32_t>((window << (start & 31)) >> (64 - len));
        // Bits past the end of the array read as 0.
        if (start + len > length_) {
            const std::size_t missing = start + len - length_;
            v = missing >= 32 ? 0 : (v >> missing) << missing;
        }
        return v;
    }

  private:
    friend class AisDecodeHelper;
    // One spare word so a 64-bit window never reads past the end. Only the words
    // the length needs are cleared.
    std::array<std::uint32_t, MAX_BITS / 32 + 2> words_;
    std::size_t length_;
};

// De-armouring of AIS payload text (ITU-R M.1371 six-bit armour) and the
// reading of unsigned, signed and text fields from the resulting bits.
class AisDecodeHelper {
  public:
    AisDecodeHelper();

    // The 6-bit value of an armour character, or -1 when it is not valid armour.
    int armourValue(QChar c) const {
        const char16_t u = c.unicode();
        return u < 128 ? armour_[u] : -1;
    }

    // Fills bits from the payload, six bits per character. Refuses (false) a
    // payload longer than size()/6 characters, or one in which a character below
    // size()/6 is missing or not valid armour. The last fillBits bits (0-5) are
    // cleared: the transmitter only pads them.
    bool get_bits(Bitarray& bits, QStringView payload, int fillBits = 0) const;

    std::uint32_t get_unsigned(const Bitarray& bits, std::size_t start, std::size_t len) const {
        return bits.field(start, len);
    }
    std::int32_t get_signed(const Bitarray& bits, std::size_t start, std::size_t len) const {
        const std::uint32_t u = bits.field(start, len);
        if (len == 0 || len >= 32) return static_cast<std::int32_t>(u);
        if (u & (1u << (len - 1))) return static_cast<std::int32_t>(u | ~((1u << len) - 1));
        return static_cast<std::int32_t>(u);
    }
    // len/6 characters of the 6-bit character set; ends before the first "@"
    // (value 0); trailing blanks stay.
    QString get_string(const Bitarray& bits, std::size_t start, std::size_t len) const;
    // The 30-bit MMSI at bit 8 as decimal text.
    QString get_mmsi(const Bitarray& bits) const;

  private:
    std::array<std::int8_t, 128> armour_{};
    std::array<char, 64> sixBitChars_{};
};

}  // namespace ulvar
