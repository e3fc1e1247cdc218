#include "core/BaseSailData.h"

#include "base/Clock.h"

#include <typeinfo>

namespace ulvar {

namespace {

// Arrival time 0 (or -1) means the record never really arrived.
bool arrivedWithin(double lastTimestamp, std::uint32_t thresholdMs) {
    if (!(lastTimestamp > 0)) return false;
    return static_cast<double>(Clock::now()) - lastTimestamp < thresholdMs;
}

}  // namespace

bool BaseSailData::isValid() const {
    return arrivedWithin(_lastTimestamp, VALID_THRESHOLD);
}

bool BaseSailData::isPreValid() const {
    return arrivedWithin(_lastTimestamp, PRE_VALID_THRESHOLD);
}

void BaseSailData::setLastTimestamp(double ms) {
    _lastTimestamp = ms;
    const bool arrived = ms != -1;
    _isInPreValid = arrived;
    _isInValid = arrived;
}

FieldValue BaseSailData::field(const QString& name) const {
    const FieldDescriptor* f = fieldDescriptor(name);
    return f ? f->get(*this) : FieldValue{};
}

bool BaseSailData::setField(const QString& name, const FieldValue& value) {
    const FieldDescriptor* f = fieldDescriptor(name);
    return f && f->set(*this, value);
}

std::optional<UnitKind> BaseSailData::fieldUnitKind(const QString& name) const {
    const FieldDescriptor* f = fieldDescriptor(name);
    return f ? f->unitKind : std::nullopt;
}

std::shared_ptr<BaseSailData> BaseSailData::clone() const {
    // A fresh record has unit objects of its own; writing our values into them
    // gives an independent copy even where our objects are shared with others.
    std::shared_ptr<BaseSailData> copy = create();
    copy->assignValuesFrom(*this);
    copy->_lastTimestamp = _lastTimestamp;
    copy->_isInPreValid = _isInPreValid;
    copy->_isInValid = _isInValid;
    return copy;
}

bool BaseSailData::assignValuesFrom(const BaseSailData& other) {
    // The descriptors cast to the concrete class, so both sides must be of it.
    if (typeid(*this) != typeid(other)) return false;
    if (&other == this) return true;
    for (const FieldDescriptor& f : fields()) f.assign(*this, other);
    return true;
}

void BaseSailData::resetValues() {
    const std::shared_ptr<BaseSailData> fresh = create();
    assignValuesFrom(*fresh);
    _lastTimestamp = -1;
    _isInPreValid = false;
    _isInValid = false;
}

}  // namespace ulvar
