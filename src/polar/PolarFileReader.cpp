/*
 * Turns the lines of a polar text file into samples and stores them through
 * PolarTable::addFileData. Both readers split a line into views, convert the cells with
 * readDecimal and readWhole, and give every sample of one call the same time. The grid is not
 * built here; that takes a later polarLoadReadyForFile. A true result means that some line had the
 * shape of a polar line, even if the table refused its samples.
 */
#include "polar/PolarFileReader.h"

#include "base/Clock.h"
#include "polar/PolarTable.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <limits>

namespace ulvar {

namespace {

// The cells of a Deckman line: every run of white space and every "|" ends a
// cell, so leading or trailing white space gives an empty first or last cell.
QList<QStringView> deckmanCells(QStringView line) {
    // The cells are views, valid only while the text behind line lives. "A | B" gives "A", "", "",
    // "B": the first space ends "A", then the bar and the space after it each end an empty cell.
    QList<QStringView> cells;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const QChar c = line[i];
        if (c == u'|') {
            cells.push_back(line.sliced(start, i - start));
            start = ++i;
        } else if (c.isSpace()) {
            cells.push_back(line.sliced(start, i - start));
            while (i < n && line[i].isSpace()) ++i;
            start = i;
        } else {
            ++i;
        }
    }
    cells.push_back(line.sliced(start));
    return cells;
}

}  // namespace

double PolarFileReader::readDecimal(QStringView cell) {
    cell = cell.trimmed();
    if (cell.isEmpty()) return 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A number is short and plain ASCII; anything else is not one.
    char text[64];
    if (cell.size() >= static_cast<qsizetype>(sizeof text)) return nan;
    qsizetype len = 0;
    for (const QChar c : cell) {
        if (c.unicode() > 0x7f) return nan;
        text[len++] = static_cast<char>(c.unicode());
    }
    const char* begin = text;
    const char* end = text + len;
    // from_chars accepts a leading minus but no plus, so the plus is stepped over.
    if (*begin == '+') ++begin;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v, std::chars_format::general);
    // Parsing must reach the end, so "12kn" is NaN and not 12. from_chars also parses "inf" and
    // "nan", which isfinite turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return nan;
    return v;
}

double PolarFileReader::readWhole(QStringView cell) {
    const double v = readDecimal(cell);
    return std::isnan(v) ? 0 : std::trunc(v);
}

bool PolarFileReader::readCsv(const QStringList& rawLines, PolarTable& table) {
    if (rawLines.isEmpty()) return false;
    const QString& firstLine = rawLines.first();
    if (!firstLine.contains(u',') && !firstLine.contains(u';')) return false;

    QStringList lines;
    lines.reserve(rawLines.size());
    for (const QString& raw : rawLines) {
        if (!raw.contains(u'\r')) {
            if (!raw.isEmpty()) lines.push_back(raw);
            continue;
        }
        QString line = raw;
        line.remove(u'\r');
        if (!line.isEmpty()) lines.push_back(line);
    }
    const QChar separator = firstLine.contains(u';') ? u';' : u',';
    // The first line holds a separator, so it is not empty and is still first in lines.
    const QList<QStringView> header = QStringView(lines.first()).split(separator);
    std::vector<double> winds;
    winds.reserve(static_cast<std::size_t>(header.size()));
    // Cell 0 is kept so that winds[k] matches column k. An unreadable wind reads as 0, which
    // addFileData drops.
    for (QStringView cell : header) winds.push_back(readWhole(cell));

    const double now = static_cast<double>(Clock::current().epochMs());
    bool polarLine = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QStringView> cells = QStringView(lines[i]).split(separator);
        // Equal cell counts also keep winds[k] in range below.
        if (cells.size() != header.size()) continue;
        polarLine = true;
        const double angle = readWhole(cells[0]);
        for (qsizetype k = 1; k < cells.size(); ++k)
            table.addFileData(
                PolarData(now, winds[static_cast<std::size_t>(k)], readDecimal(cells[k]), angle));
    }
    return polarLine;
}

bool PolarFileReader::readDeckman(const QStringList& lines, PolarTable& table) {
    const double now = static_cast<double>(Clock::current().epochMs());
    bool polarLine = false;
    bool header = true;
    for (const QString& line : lines) {
        if (line.isEmpty()) continue;
        // The first line that is not empty is a header.
        if (header) {
            header = false;
            continue;
        }
        const QList<QStringView> cells = deckmanCells(line);
        // A single cell or a label with a wind speed but no speeds gives nothing.
        if (cells.size() < 3) continue;
        polarLine = true;
        const double wind = readWhole(cells[1]);
        // "x 10 5.2 45 6.1 60" stores 5.2 at 45 degrees and 6.1 at 60, both for wind 10. A
        // trailing space adds an empty cell, read as speed 0 at angle 0, which means no value.
        for (qsizetype k = 2; k < cells.size(); k += 2) {
            const double speed = readDecimal(cells[k]);
            const double angle = k + 1 < cells.size() ? readWhole(cells[k + 1]) : 0;
            table.addFileData(PolarData(now, wind, speed, angle));
        }
    }
    return polarLine;
}

}  // namespace ulvar
