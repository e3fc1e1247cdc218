#pragma once

#include <QLatin1String>
#include <QString>

#include <cstdint>
#include <ostream>

namespace ulvar {

// A short text of digits, signs and hyphens, made without the heap: the digit
// fields redraw on every data change, and comparing the new text with the one
// shown costs nothing when it did not change.
class DigitText {
  public:
    static constexpr int CAPACITY = 24;

    QLatin1String view() const { return QLatin1String(chars_, size_); }
    QString toString() const { return QString(view()); }
    int size() const { return size_; }
    bool isPlaceholder() const;

    bool operator==(const DigitText& other) const { return view() == other.view(); }
    bool operator==(const char* text) const { return view() == QLatin1String(text); }
    bool operator==(const QString& text) const { return text == view(); }

    friend std::ostream& operator<<(std::ostream& out, const DigitText& t) {
        return out.write(t.chars_, t.size_);
    }

  private:
    friend class Splitter;
    void push(char c) {
        if (size_ < CAPACITY) chars_[size_++] = c;
    }
    void hyphens(int n);
    void number(std::int64_t n, int width);

    char chars_[CAPACITY] = {};
    std::uint8_t size_ = 0;
};

// Cuts one number into the strings the segment-style digit fields show: an
// integer part of a fixed width, with or without leading zeros, and one to
// five fraction digits. A value that is not a number, or whose integer part
// does not fit, shows as hyphens of the field's width.
//
// The value is kept rounded to thousandths, signed unless it rounds to 0. An
// integer getter that finds the value too wide sets the error state, so every
// getter read after it gives hyphens until the next value: read the integer
// part first, then the fraction. The fraction never carries into the integer
// part (2.96 shows as 2 and 9).
//
// Each instrument keeps its own splitter: set it and read it in one go.
class Splitter {
  public:
    // Magnitudes from here on have no field wide enough to show them.
    static constexpr double TOO_LARGE = 1e15;

    // Sets the value and returns the splitter, for value-then-getters in one
    // line. Not a number (NaN, or infinite, or beyond TOO_LARGE) sets the error
    // state and keeps the previous value.
    Splitter& withValue(double value);

    // The integer part in at most 2 to 5 places, a minus sign taking one.
    DigitText a2() { return integer(2, false); }
    DigitText a3() { return integer(3, false); }
    DigitText a4() { return integer(4, false); }
    DigitText a5() { return integer(5, false); }
    // The same padded with leading zeros to the width (after a minus sign, to
    // one place less).
    DigitText a02() { return integer(2, true); }
    DigitText a03() { return integer(3, true); }
    DigitText a04() { return integer(4, true); }
    DigitText a05() { return integer(5, true); }
    // The first 1 to 5 fraction digits, rounded and never above all nines.
    DigitText b1() { return fraction(1); }
    DigitText b2() { return fraction(2); }
    DigitText b3() { return fraction(3); }
    DigitText b4() { return fraction(4); }
    DigitText b5() { return fraction(5); }
    // The whole value rounded, with its sign; "---" in the error state.
    DigitText x() const;

    // The value as kept (rounded to thousandths).
    double value() const;
    bool error() const { return error_; }

  private:
    DigitText integer(int width, bool zeroPadded);
    DigitText fraction(int digits) const;

    // The magnitude in whole thousandths: exact integer arithmetic, so no
    // digit is lost to a binary fraction (12.34 is 12340, not 12339.99...).
    std::int64_t thousandths_ = 0;
    bool negative_ = false;
    bool error_ = false;
};

}  // namespace ulvar
