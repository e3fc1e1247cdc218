/*
 * Cuts a sentence at its commas and turns the pieces into numbers, times of day and positions.
 * Splitting only records views of the text; conversion happens when a value is asked for. Numbered
 * fields and both position functions go through one strict decimal parser, whose NaN for malformed
 * text carries through the arithmetic to the caller. Time pairs use a lenient integer reader
 * instead, which stops at the first character that is not a digit.
 */
#include "nmea/NmeaFields.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace ulvar {

// A comma at the end still opens a last, empty field: "A,,B," gives four parts, and the empty text
// gives one.
void NmeaFields::split(std::string_view text) {
    count_ = 0;
    std::size_t start = 0;
    while (true) {
        const void* hit = text.size() > start
                              ? std::memchr(text.data() + start, ',', text.size() - start)
                              : nullptr;
        const std::size_t end =
            hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data())
                : text.size();
        // Counting goes on past the array's end, so count() can exceed MAX_FIELDS while the extra
        // parts are not stored.
        if (count_ < MAX_FIELDS) fields_[count_] = text.substr(start, end - start);
        ++count_;
        if (!hit) break;
        start = end + 1;
    }
}

double NmeaFields::number(int i) const {
    return nmeaNumber((*this)[i]);
}

namespace {
inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

double nmeaNumber(std::string_view text) {
    if (text.empty()) return 0.0;
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    if (b == e) return NaN;
    bool negative = false;
    // from_chars takes no leading plus, so the sign comes off here and is applied at the end; a
    // second sign then fails the digit check.
    if (text[b] == '+' || text[b] == '-') {
        negative = text[b] == '-';
        ++b;
    }
    // Plain decimal only: digits, at most one point, at least one digit.
    std::size_t digits = 0;
    bool point = false;
    for (std::size_t i = b; i < e; ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return NaN;
        }
    }
    if (digits == 0) return NaN;
    double v = 0.0;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    if (*first == '.' || last[-1] == '.') {
        // from_chars wants a digit on both sides of the point; "26." and ".5" are
        // still plain decimals, so parse them through a small local copy.
        char buf[64];
        std::size_t n = 0;
        // Leaves room for the two zeros that may be added, so text of 62 characters or more is
        // refused.
        if (static_cast<std::size_t>(last - first) + 2 >= sizeof buf) return NaN;
        if (*first == '.') buf[n++] = '0';
        for (const char* p = first; p < last; ++p) buf[n++] = *p;
        if (buf[n - 1] == '.') buf[n++] = '0';
        if (std::from_chars(buf, buf + n, v, std::chars_format::fixed).ec != std::errc{})
            return NaN;
    } else {
        const auto r = std::from_chars(first, last, v, std::chars_format::fixed);
        if (r.ec == std::errc::result_out_of_range) return NaN;
        if (r.ec != std::errc{} || r.ptr != last) return NaN;
    }
    return negative ? -v : v;
}

std::int64_t nmeaLeadingInt(std::string_view text, bool allowSign, bool* found) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (allowSign && i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t v = 0;
    bool any = false;
    // Bounded so a long run of digits cannot overflow; no field needs more.
    for (int n = 0; i < text.size() && isDigit(text[i]) && n < 15; ++i, ++n) {
        v = v * 10 + (text[i] - '0');
        any = true;
    }
    if (found) *found = any;
    if (!any) return 0;
    return negative ? -v : v;
}

NmeaTimeOfDay nmeaTimeOfDay(std::string_view text) {
    // substr cuts the pair short at the end of the text, so "09075" gives 9, 7 and 5.
    auto pair = [&](std::size_t at) -> int {
        if (at >= text.size()) return 0;
        return static_cast<int>(nmeaLeadingInt(text.substr(at, 2), false));
    };
    NmeaTimeOfDay t;
    t.hour = pair(0);
    t.min = pair(2);
    t.sec = pair(4);
    return t;
}

// 4807.038 splits into 48 degrees and 7.038 minutes, giving 48.1173.
double nmeaDegreesMinutes(double x) {
    const double degrees = std::floor(x / 100.0);
    const double minutes = 100.0 * (x / 100.0 - degrees);
    return degrees + minutes / 60.0;
}

// An empty value gives 0 degrees, the same as the equator, while malformed text stays NaN.
double nmeaLatitude(std::string_view value, std::string_view hemisphere) {
    const double v = nmeaDegreesMinutes(nmeaNumber(value));
    return hemisphere == "S" ? -v : v;
}

double nmeaLongitude(std::string_view value, std::string_view hemisphere) {
    const double v = nmeaDegreesMinutes(nmeaNumber(value));
    return hemisphere == "W" ? -v : v;
}

}  // namespace ulvar
