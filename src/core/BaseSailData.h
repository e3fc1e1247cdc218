#pragma once

#include "core/RecordFields.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ulvar {

// Base of every sailing data record: one record class per NMEA sentence and one
// per derived quantity. A record knows when it last arrived (and so whether it is
// fresh), its title, and its public fields through one descriptor table per class,
// which is how the messages page, min/max, alarms and the data log reach them by name.
//
// Records are not copyable: a copy would silently share unit objects. clone()
// makes an independent copy, assignValuesFrom() writes values into existing fields.
class BaseSailData {
  public:
    static constexpr std::uint32_t VALID_THRESHOLD = 60'000;
    static constexpr std::uint32_t PRE_VALID_THRESHOLD = 30'000;

    virtual ~BaseSailData() = default;
    BaseSailData(const BaseSailData&) = delete;
    BaseSailData& operator=(const BaseSailData&) = delete;

    // The record class's name ("PositionAndSpeed").
    virtual QString className() const = 0;
    // The record's slot in the aggregate: the class name in lower case.
    virtual QString key() const { return className().toLower(); }
    // The record's title on the messages page.
    virtual QString displayName() const { return className().toUpper(); }

    // Arrived less than 60,000 ms ago (never, for a record that never arrived).
    virtual bool isValid() const;
    // Arrived less than 30,000 ms ago.
    virtual bool isPreValid() const;

    // Arrival time in milliseconds of the clock since start; -1 = never.
    double lastTimestamp() const { return _lastTimestamp; }
    // Stores the arrival time; raises both announcement flags, or lowers both for -1.
    virtual void setLastTimestamp(double ms);

    // Raised on arrival, lowered by the hub once it has announced the loss of
    // (pre-)validity, so each loss is announced once per arrival.
    bool isInPreValid() const { return _isInPreValid; }
    void setIsInPreValid(bool v) { _isInPreValid = v; }
    bool isInValid() const { return _isInValid; }
    void setIsInValid(bool v) { _isInValid = v; }

    // --- fields by name ---
    virtual const FieldTable& fieldTable() const = 0;
    const std::vector<FieldDescriptor>& fields() const { return fieldTable().fields(); }
    // The names of the public data fields, in declaration order.
    const QStringList& ownProperties() const { return fieldTable().names(); }
    // The fields that have a display entry, by ascending display order.
    const std::vector<DisplayItem>& displayNames() const { return fieldTable().displayItems(); }
    const FieldDescriptor* fieldDescriptor(const QString& name) const {
        return fieldTable().find(name);
    }
    bool hasField(const QString& name) const { return fieldDescriptor(name) != nullptr; }
    // The field's current value; std::monostate when there is no such field.
    FieldValue field(const QString& name) const;
    // The unit object of a unit field, or null.
    std::shared_ptr<Unit> unitField(const QString& name) const { return unitOf(field(name)); }
    // Writes a field by name; false when there is no such field or the value does not fit it.
    bool setField(const QString& name, const FieldValue& value);
    // The declared unit kind of a field; nullopt for plain fields and unknown names.
    std::optional<UnitKind> fieldUnitKind(const QString& name) const;

    // --- copies ---
    // A new, never-arrived record of the same class holding its initial values.
    virtual std::shared_ptr<BaseSailData> create() const = 0;
    // An independent copy: same values, arrival time and flags, but unit objects of its own.
    virtual std::shared_ptr<BaseSailData> clone() const;
    // Writes the field values of `other` (a record of the same class) into this
    // record: unit objects stay the same objects and take over the raw value, plain
    // fields are copied. Arrival time and flags are left alone. False, with nothing
    // changed, when `other` is of another class.
    bool assignValuesFrom(const BaseSailData& other);
    // Back to the state of a newly built record, in place: initial values written
    // into the existing unit objects, never arrived, both flags lowered.
    virtual void resetValues();

  protected:
    BaseSailData() = default;

    double _lastTimestamp = -1;
    bool _isInPreValid = false;
    bool _isInValid = false;
};

// Declares the members every record class answers the same way. The title is
// the record's displayName(); the descriptor table is defined in the .cpp file.
#define ULVAR_SAIL_RECORD(Name, Title)                      \
  public:                                                   \
    QString className() const override {                    \
        return QStringLiteral(#Name);                       \
    }                                                       \
    QString displayName() const override {                  \
        return QStringLiteral(Title);                       \
    }                                                       \
    const FieldTable& fieldTable() const override;          \
    std::shared_ptr<BaseSailData> create() const override { \
        return std::make_shared<Name>();                    \
    }

// Records that expose a heading.
class IHeading {
  public:
    virtual ~IHeading() = default;
    virtual double heading() const = 0;
};

// Marks records whose fields take part in min/max tracking.
class IMinMax {
  public:
    virtual ~IMinMax() = default;
};

}  // namespace ulvar
