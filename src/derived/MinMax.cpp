#include "derived/MinMax.h"

#include <cmath>

namespace ulvar {

bool MinMax::setMinMaxLimit(double value) {
    bool moved = false;
    // NaN compares false both ways, so it only moves an unset side, and
    // writing NaN there leaves the side unset.
    if (std::isnan(max) || value > max) {
        max = value;
        reseted = false;
        moved = true;
    }
    if (std::isnan(min) || value < min) {
        min = value;
        reseted = false;
        moved = true;
    }
    if (owner_) owner_->minMaxChanged();
    return moved;
}

void MinMax::reset(std::optional<UnitKind> unitClass) {
    if (unitClass != unitClass_) return;
    min = UNSET;
    max = UNSET;
    reseted = true;
    if (owner_) owner_->minMaxChanged();
}

}  // namespace ulvar
