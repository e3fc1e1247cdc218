#pragma once

// What the kill test and its child agree on. At start the child says what it
// read: "read G" for a generation, "read shipped" for the shipped limits,
// "read other" for anything else. Then it changes the shallow-water alarm in a
// loop, generation after generation: "change G" as it begins, "wrote G" once G
// is in the saved alarm file.

#include <QString>

#include <cmath>
#include <optional>

namespace ulvar::killtest {

inline const QString WATCHED_UUID = QStringLiteral("uuid3");
// Generations wrap; limits hold two decimals, so each one is told apart.
inline constexpr int GENERATIONS = 2000;

inline double alertLimitOf(int generation) {
    return 1 + generation / 100.0;
}
inline double infoLimitOf(int generation) {
    return alertLimitOf(generation) + 10;
}

// The generation the limits and switch stand for; nullopt for limits no
// generation wrote.
inline std::optional<int> generationOf(bool enabled, double alert, double info) {
    if (!enabled) return std::nullopt;
    const int g = static_cast<int>(std::lround((alert - 1) * 100));
    if (g < 0 || g >= GENERATIONS) return std::nullopt;
    if (std::fabs(alert - alertLimitOf(g)) > 1e-9 || std::fabs(info - infoLimitOf(g)) > 1e-9)
        return std::nullopt;
    return g;
}

}  // namespace ulvar::killtest
