#pragma once

#include "core/Unit.h"

#include <QString>

#include <limits>
#include <map>
#include <memory>
#include <optional>

namespace ulvar {

class MinMax;

// An instrument's min/max entries by min/max key ("positionandspeed.sog").
using MinMaxVars = std::map<QString, std::shared_ptr<MinMax>>;

// What the min/max tracker needs of an instrument that shows minima and maxima.
class IMinMaxOwner {
  public:
    virtual ~IMinMaxOwner() = default;
    // One of the owner's entries moved or was cleared: redraw the marks.
    virtual void minMaxChanged() = 0;
    // The owner's entries, each made with the owner as owner and no unit kind;
    // null for an object that keeps none.
    virtual MinMaxVars* minMaxVars() = 0;
};

// The smallest and largest value seen of one record field, in display units.
class MinMax {
  public:
    static constexpr double UNSET = std::numeric_limits<double>::quiet_NaN();

    explicit MinMax(double min = UNSET, double max = UNSET, IMinMaxOwner* owner = nullptr,
                    std::optional<UnitKind> unitClass = std::nullopt)
        : min(min), max(max), unitClass_(unitClass), owner_(owner) {}

    // Widens min and max with `value`; true when either moved. The owner is
    // told every time, moved or not. A value that is not a number never
    // becomes min or max.
    bool setMinMaxLimit(double value);
    // Clears min and max when `unitClass` is this entry's own kind (no kind
    // matches no kind), and tells the owner.
    void reset(std::optional<UnitKind> unitClass);

    std::optional<UnitKind> unitClass() const { return unitClass_; }
    void setUnitClass(std::optional<UnitKind> kind) { unitClass_ = kind; }
    IMinMaxOwner* owner() const { return owner_; }

    double min;
    double max;
    // True from creation and after every clearing until the next update.
    bool reseted = true;

  private:
    std::optional<UnitKind> unitClass_;
    IMinMaxOwner* owner_;
};

}  // namespace ulvar
