/*
 * Picks the logical stage for a physical screen and derives the scale, diagonal and platform flags
 * from it. compute() chooses the table by system name, chooseEntry() the entry, and the scale
 * follows from that entry's width.
 */
#include "shell/ScreenModel.h"

#include <cmath>

namespace ulvar {

const std::vector<ScreenRatio>& ScreenModel::iosTable() {
    static const std::vector<ScreenRatio> table = {
        {320, 480, QStringLiteral("2_3")},
        {320, 568, QStringLiteral("9_16")},
        {768, 1024, QStringLiteral("3_4")},
    };
    return table;
}

const std::vector<ScreenRatio>& ScreenModel::otherTable() {
    static const std::vector<ScreenRatio> table = {
        {320, 480, QStringLiteral("2_3")},
        {512, 682, QStringLiteral("3_4")},
        {360, 640, QStringLiteral("9_16")},
        {320, 533, QStringLiteral("3_5")},
    };
    return table;
}

// The table must not be empty, and its order matters. The result refers into the table, so the
// table has to outlive it.
const ScreenRatio& ScreenModel::chooseEntry(const std::vector<ScreenRatio>& table, int w, int h) {
    const double aspect = h > 0 ? static_cast<double>(w) / h : 0;
    const ScreenRatio* best = &table.front();
    double bestDistance = std::abs(aspect - static_cast<double>(best->w) / best->h);
    // The first entry is judged by aspect alone. In otherTable() a 1080 x 1920 screen is three
    // times 360 x 640, so it takes "9_16" before "3_5" is looked at.
    for (std::size_t i = 1; i < table.size(); ++i) {
        const ScreenRatio& e = table[i];
        // A screen the entry fits exactly, or a whole number of times, takes it
        // whatever the entries after it would offer.
        if ((w == e.w && h == e.h) || (w % e.w == 0 && h % e.h == 0)) return e;
        const double distance = std::abs(aspect - static_cast<double>(e.w) / e.h);
        if (distance < bestDistance) {
            best = &e;
            bestDistance = distance;
        }
    }
    return *best;
}

double ScreenModel::roundScaleRatio(double ratio) {
    const double whole = std::floor(ratio);
    if (ratio == whole) return ratio;
    // 720 / 320 = 2.25 becomes 2.5, and 2.6 becomes 3.
    return ratio - whole <= 0.5 ? whole + 0.5 : whole + 1;
}

double ScreenModel::diagonalInches(int w, int h, double dpi) {
    if (dpi <= 0) return 0;
    // 1080 x 1920 at 400 dpi is 2.7 by 4.8 inches, a diagonal of 5.507, given as 5.5.
    return std::round(std::hypot(w / dpi, h / dpi) * 10) / 10;
}

ScreenModel ScreenModel::compute(const QString& osName, int w, int h, double dpi) {
    ScreenModel m;
    m.fullScreenWidth = w;
    m.fullScreenHeight = h;
    // Lower case here lets the names below match in any spelling of case.
    const QString os = osName.toLower();
    const bool ios = os.contains(QLatin1String("iphone")) || os.contains(QLatin1String("ipad"));
    m.isIOS = ios;
    m.isJunkIpad = ios && os.contains(QLatin1String("ipad2,5"));
    const ScreenRatio& entry = chooseEntry(ios ? iosTable() : otherTable(), w, h);
    m.screenWidth = entry.w;
    m.screenHeight = entry.h;
    m.screenScaleRatio = roundScaleRatio(static_cast<double>(w) / entry.w);
    m.screenScaleRatioName = entry.name;
    m.screenDiagonalInInch = diagonalInches(w, h, dpi);
    return m;
}

}  // namespace ulvar
