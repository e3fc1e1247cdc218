#pragma once

#include <QString>

namespace ulvar {

// The number rules the alarms share with their file, their messages and
// their page.

// `v` to `decimals` decimals, a half going up (towards positive infinity):
// -2.25 to one decimal gives -2.2, 2.25 gives 2.3. NaN stays NaN.
double roundToDecimals(double v, int decimals);

// `v` rounded as a limit carried into another unit: to a whole multiple of the
// slider step `step` from 1 on (whole numbers for 1), and to the decimals of
// the step, but at least two, below 1. A step that is not a positive number
// counts as 1.
double roundToSliderStep(double v, double step);

// `v` rounded down (up) to a whole multiple of `step`, exact where the
// quotient only misses a whole number by binary noise (0.3 on a step of 0.1).
double roundDownToStep(double v, double step);
double roundUpToStep(double v, double step);

// The fewest digits that read back to the same number, in plain notation
// ("15", "12.5", "0.3", "-5"); "NaN" for not a number, 0 for negative zero.
QString shortestDecimal(double v);

// A number of the definitions file: the empty text (a missing element) and a
// text that is not a finite number read as 0. `ok` tells whether the text was
// a finite number.
double readNumber(const QString& text, bool* ok = nullptr);

}  // namespace ulvar
