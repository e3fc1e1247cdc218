#include "alarms/AlarmNumbers.h"

#include "core/Unit.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ulvar {

namespace {

// Decimal places of a step written in its shortest form (0.25 has 2).
int decimalsOf(double step) {
    const QString text = shortestDecimal(step);
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : static_cast<int>(text.size() - point - 1);
}

double usableStep(double step) {
    return std::isfinite(step) && step > 0 ? step : 1;
}

// The quotient v / step, snapped to the whole number it misses only by
// binary noise.
double quotient(double v, double step) {
    const double q = v / step;
    const double whole = std::round(q);
    return std::fabs(q - whole) < 1e-9 * std::max(1.0, std::fabs(q)) ? whole : q;
}

}  // namespace

double roundToDecimals(double v, int decimals) {
    if (!std::isfinite(v)) return v;
    const double scale = std::pow(10.0, decimals);
    // A product that misses a half only by binary noise (1.005 x 100) counts
    // as the half it stands for.
    const double scaled = v * scale;
    const double r = roundHalfUp(scaled + 1e-9 * std::max(1.0, std::fabs(scaled))) / scale;
    return r == 0 ? 0.0 : r;
}

double roundToSliderStep(double v, double step) {
    step = usableStep(step);
    if (!std::isfinite(v)) return v;
    if (step < 1) return roundToDecimals(v, std::max(2, decimalsOf(step)));
    return roundToDecimals(roundHalfUp(quotient(v, step)) * step, decimalsOf(step));
}

double roundDownToStep(double v, double step) {
    step = usableStep(step);
    if (!std::isfinite(v)) return v;
    return roundToDecimals(std::floor(quotient(v, step)) * step, decimalsOf(step));
}

double roundUpToStep(double v, double step) {
    step = usableStep(step);
    if (!std::isfinite(v)) return v;
    return roundToDecimals(std::ceil(quotient(v, step)) * step, decimalsOf(step));
}

QString shortestDecimal(double v) {
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (v == 0) return QStringLiteral("0");
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

double readNumber(const QString& text, bool* ok) {
    const QString t = text.trimmed();
    bool parsed = false;
    const double v = t.toDouble(&parsed);
    const bool good = parsed && std::isfinite(v);
    if (ok) *ok = good || t.isEmpty();
    return good ? v : 0;
}

}  // namespace ulvar
