#include "polar/PolarFileReader.h"

#include "core/Clock.h"
#include "polar/PolarTable.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

namespace ulvar {

double PolarFileReader::readDecimal(const QString& cell) {
    const QByteArray text = cell.trimmed().toUtf8();
    if (text.isEmpty()) return 0;
    const char* begin = text.constData();
    const char* end = begin + text.size();
    if (*begin == '+') ++begin;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return std::numeric_limits<double>::quiet_NaN();
    return v;
}

double PolarFileReader::readWhole(const QString& cell) {
    const double v = readDecimal(cell);
    return std::isnan(v) ? 0 : std::trunc(v);
}

bool PolarFileReader::readCsv(const QStringList& rawLines, PolarTable& table) {
    if (rawLines.isEmpty()) return false;
    const QString& firstLine = rawLines.first();
    if (!firstLine.contains(u',') && !firstLine.contains(u';')) return false;

    QStringList lines;
    lines.reserve(rawLines.size());
    for (QString line : rawLines) {
        line.remove(u'\r');
        if (!line.isEmpty()) lines.push_back(line);
    }
    const QChar separator = firstLine.contains(u';') ? u';' : u',';
    const QStringList header = lines.first().split(separator);
    std::vector<double> winds;
    winds.reserve(static_cast<std::size_t>(header.size()));
    for (const QString& cell : header) winds.push_back(readWhole(cell));

    const double now = static_cast<double>(Clock::current().epochMs());
    bool polarLine = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(separator);
        if (cells.size() != header.size()) continue;
        polarLine = true;
        const double angle = readWhole(cells[0]);
        for (qsizetype k = 1; k < cells.size(); ++k)
            table.addFileData(
                PolarData(now, winds[static_cast<std::size_t>(k)], readDecimal(cells[k]), angle));
    }
    return polarLine;
}

bool PolarFileReader::readDeckman(const QStringList& rawLines, PolarTable& table) {
    static const QRegularExpression whiteRun(QStringLiteral("\\s+"));
    QStringList lines;
    lines.reserve(rawLines.size());
    for (const QString& raw : rawLines) {
        QString line = raw;
        line.replace(whiteRun, QStringLiteral("|"));
        if (!line.isEmpty()) lines.push_back(line);
    }
    const double now = static_cast<double>(Clock::current().epochMs());
    bool polarLine = false;
    // The first line is a header.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(u'|');
        // A single cell or a label with a wind speed but no speeds gives nothing.
        if (cells.size() < 3) continue;
        polarLine = true;
        const double wind = readWhole(cells[1]);
        for (qsizetype k = 2; k < cells.size(); k += 2) {
            const double speed = readDecimal(cells[k]);
            const double angle = k + 1 < cells.size() ? readWhole(cells[k + 1]) : 0;
            table.addFileData(PolarData(now, wind, speed, angle));
        }
    }
    return polarLine;
}

}  // namespace ulvar
