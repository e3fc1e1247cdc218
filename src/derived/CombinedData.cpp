#include "derived/CombinedData.h"

#include <cmath>

namespace ulvar {

CombinedData::CombinedData(QString dataKey)
    : dataKey_(std::move(dataKey)), outputKey_(recordKeyOf(dataKey_)) {}

CombinedData::~CombinedData() = default;

std::shared_ptr<BaseSailData> CombinedData::dataChanged(RecordKey key, BaseSailData* record,
                                                        double time) {
    lastDatas_[indexOf(key)] = record;
    return calculate(time, key);
}

void CombinedData::reset() {
    lastDatas_.fill(nullptr);
}

namespace derived {

bool hasValue(const Unit* u) {
    // value() keeps a raw NaN (getPureData would read it as 0), and every
    // kind's conversion of a finite reading stays finite.
    return u && u->isValidValue() && std::isfinite(u->value());
}

}  // namespace derived

}  // namespace ulvar
