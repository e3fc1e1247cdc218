#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace ulvar {

class PolarTable;

// The two text forms of a polar file. Each reader stores every sample of the
// file into the given table and reports whether it met a polar line.
class PolarFileReader {
  public:
    // A cell as a decimal number with a point as the decimal mark, white space
    // around it allowed: blank reads as 0 (no value), anything else that is not
    // a finite number as NaN.
    static double readDecimal(QStringView cell);
    // The same with the fraction dropped (38.7 reads as 38); not a number reads as 0.
    static double readWhole(QStringView cell);

    // A table separated by ";" (when the header has one) or ",": the header's
    // cells after the first are the wind speeds, each line of as many cells as
    // the header is one angle. False also when the header has no separator.
    static bool readCsv(const QStringList& lines, PolarTable& table);
    // The Deckman form: white-space separated; after a header line, each line
    // holds a label, the wind speed and pairs of boat speed and angle.
    static bool readDeckman(const QStringList& lines, PolarTable& table);

    PolarFileReader() = delete;
};

}  // namespace ulvar
