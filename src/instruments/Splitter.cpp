/*
 * Turns a number into digit texts for a read-out. withValue stores the magnitude in whole
 * thousandths with a sign and an error flag, and the other methods format from these. integer can
 * set the flag itself when the whole part does not fit, so call it before fraction if both are to
 * show hyphens together.
 */
#include "instruments/Splitter.h"

#include <cmath>

namespace ulvar {

namespace {

// Indexed by a count of places, which must stay within 0 to 6.
constexpr std::int64_t POWERS[] = {1, 10, 100, 1000, 10'000, 100'000, 1'000'000};

}  // namespace

bool DigitText::isPlaceholder() const {
    if (size_ == 0) return false;
    for (int i = 0; i < size_; ++i)
        if (chars_[i] != '-') return false;
    return true;
}

void DigitText::hyphens(int n) {
    for (int i = 0; i < n; ++i) push('-');
}

void DigitText::number(std::int64_t n, int width) {
    char digits[20];
    int count = 0;
    // Digits are collected lowest first and pushed in reverse. The body runs once even for 0,
    // which gives "0".
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && count < 20);
    for (int i = count; i < width; ++i) push('0');
    while (count > 0) push(digits[--count]);
}

Splitter& Splitter::withValue(double value) {
    // The range is checked before the cast below, as converting NaN or an oversized double to an
    // integer is undefined.
    if (!std::isfinite(value) || std::fabs(value) >= TOO_LARGE) {
        error_ = true;
        return *this;
    }
    error_ = false;
    // Half up: floor(y + 0.5).
    thousandths_ = static_cast<std::int64_t>(std::floor(std::fabs(value) * 1000 + 0.5));
    // -0.0004 rounds to 0 and counts as not negative.
    negative_ = value < 0 && thousandths_ != 0;
    return *this;
}

double Splitter::value() const {
    const double r = static_cast<double>(thousandths_) / 1000;
    return negative_ ? -r : r;
}

DigitText Splitter::integer(int width, bool zeroPadded) {
    DigitText out;
    const std::int64_t whole = thousandths_ / 1000;
    // A minus sign takes one of the places.
    const int places = negative_ ? width - 1 : width;
    // In width 3, -12 gives "-12", but -123 has only two places left and gives "---".
    if (!error_ && whole >= POWERS[places]) error_ = true;
    if (error_) {
        out.hyphens(width);
        return out;
    }
    if (negative_) out.push('-');
    out.number(whole, zeroPadded ? places : 1);
    return out;
}

DigitText Splitter::fraction(int digits) const {
    DigitText out;
    if (error_) {
        out.hyphens(digits);
        return out;
    }
    const std::int64_t millis = thousandths_ % 1000;
    // round(F x 10^N) with F = millis / 1000, half up, in whole numbers.
    const std::int64_t d = (millis * POWERS[digits] + 500) / 1000;
    // Rounding may reach the next whole number, which integer does not show. For 12.996 with two
    // digits, d is 100, so the text is "99" beside "12" and not "00".
    if (d >= POWERS[digits]) {
        for (int i = 0; i < digits; ++i) out.push('9');
        return out;
    }
    out.number(d, digits);
    return out;
}

DigitText Splitter::x() const {
    DigitText out;
    if (error_) {
        out.hyphens(3);
        return out;
    }
    const std::int64_t rounded = (thousandths_ + 500) / 1000;
    // -0.4 rounds to 0 and is shown without a minus sign.
    if (negative_ && rounded != 0) out.push('-');
    out.number(rounded, 1);
    return out;
}

}  // namespace ulvar
