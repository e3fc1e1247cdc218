#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace ulvar {

// A sentence split at its commas into views of the original text: field 0 is the
// address (talker and sentence id), data fields count from 1. Reading a field past
// the end gives the empty text, so a short sentence never reads out of bounds.
// The views point into the text given to split(); it must outlive the reads.
class NmeaFields {
  public:
    // More fields than any parser reads; a sentence that passed the framer has at
    // most 140 characters, so at most 140 parts. Parts past this bound read as empty.
    static constexpr int MAX_FIELDS = 160;

    NmeaFields() = default;
    explicit NmeaFields(std::string_view text) { split(text); }

    void split(std::string_view text);

    // Number of parts of the split text, the address included.
    int count() const { return count_; }
    bool has(int i) const { return i >= 0 && i < count_; }
    std::string_view operator[](int i) const {
        return (i >= 0 && i < count_ && i < MAX_FIELDS) ? fields_[i] : std::string_view{};
    }
    bool isEmpty(int i) const { return (*this)[i].empty(); }
    // True when at least one of the fields is not empty.
    bool anyFilled(std::initializer_list<int> indices) const {
        for (int i : indices)
            if (!isEmpty(i)) return true;
        return false;
    }
    // The field read as a decimal number (see nmeaNumber).
    double number(int i) const;

  private:
    std::array<std::string_view, MAX_FIELDS> fields_{};
    int count_ = 0;
};

// A field read as a decimal number: the empty text gives 0, blanks around the
// number are ignored, and anything that is not a plain decimal number (signs, digits
// and one point; no exponent, no "inf", "nan" or hex) gives NaN.
double nmeaNumber(std::string_view text);

// The whole number a text begins with (optional leading blanks; a sign only when
// allowSign). Sets `found` to whether there was one; gives 0 when there is none.
std::int64_t nmeaLeadingInt(std::string_view text, bool allowSign, bool* found = nullptr);

// hhmmss or hhmmss.ss: each pair gives the whole number it begins with, 0 when it
// begins with none; the fraction of the second is dropped.
struct NmeaTimeOfDay {
    int hour = 0;
    int min = 0;
    int sec = 0;
    // 1000 * (sec + 60 * (min + 60 * hour)).
    double milliseconds() const { return 1000.0 * (sec + 60.0 * (min + 60.0 * hour)); }
};
NmeaTimeOfDay nmeaTimeOfDay(std::string_view text);

// ddmm.mmmm / dddmm.mmmm into decimal degrees, negated only for exactly "S" / "W".
double nmeaLatitude(std::string_view value, std::string_view hemisphere);
double nmeaLongitude(std::string_view value, std::string_view hemisphere);
// The ddmm.mmmm arithmetic without the hemisphere.
double nmeaDegreesMinutes(double x);

// Whether a value field and the letter that signs it (a hemisphere, the E or W
// of a variation) go together: a letter must be exactly one of the two, and a
// value needs one. A letter without its value is harmless; both may be empty.
inline bool nmeaLetterFits(std::string_view value, std::string_view letter,
                           std::string_view positive, std::string_view negative) {
    if (letter.empty()) return value.empty();
    return letter == positive || letter == negative;
}

// Exact text comparison with either of two letters/words.
inline bool nmeaIsOneOf(std::string_view f, std::string_view a, std::string_view b) {
    return f == a || f == b;
}

}  // namespace ulvar
