#include "derived/CombinedData.h"

#include <cmath>

namespace ulvar {

CombinedData::CombinedData(QString dataKey) : dataKey_(std::move(dataKey)) {}

CombinedData::~CombinedData() = default;

std::shared_ptr<BaseSailData> CombinedData::dataChanged(const QString& key, BaseSailData* record,
                                                        double time) {
    lastDatas_.insert(key, record);
    return calculate(time, key);
}

void CombinedData::reset() {
    lastDatas_.clear();
}

namespace derived {

bool hasValue(const Unit* u) {
    // value() keeps a raw NaN (getPureData would read it as 0), and every
    // kind's conversion of a finite reading stays finite.
    return u && u->isValidValue() && std::isfinite(u->value());
}

}  // namespace derived

}  // namespace ulvar
