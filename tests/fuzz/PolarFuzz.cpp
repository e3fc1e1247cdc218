// Feeds arbitrary text to both polar file readers, as a downloaded or damaged
// polar file would arrive, and builds the polar of every file that is taken:
// no cell of the grid may end up infinite or not a number.

#include "base/SystemLogger.h"
#include "polar/PolarFileReader.h"
#include "polar/PolarTable.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace ulvar;

namespace {

void buildAndCheck(PolarTable& table) {
    if (!table.hasUsableFilePoints()) return;
    table.polarLoadReadyForFile();
    for (int w = 0; w < PolarTable::MAX_WINDSPEED; ++w)
        for (int a = 0; a < PolarTable::ANGLES; ++a) {
            const PolarBoatSpeed& c = *table.getValueForWSpeedAndDirection(w, a);
            for (double v : {c.baseCalculated, c.combinedMeasured, c.verticalInterpolated,
                             c.combinedInterpolated, c.cardinalHardCalculated})
                if (!std::isfinite(v)) std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SystemLogger::setSink([](const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
            .split(u'\n');
    PolarTable csv;
    if (PolarFileReader::readCsv(lines, csv)) buildAndCheck(csv);
    PolarTable deckman;
    if (PolarFileReader::readDeckman(lines, deckman)) buildAndCheck(deckman);
    return 0;
}
