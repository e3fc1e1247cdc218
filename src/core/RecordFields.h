#pragma once

#include "core/Unit.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace ulvar {

class BaseSailData;

// A text field of a record. std::nullopt is a text that was never written, which
// the messages page shows differently from the empty text "".
using OptionalText = std::optional<QString>;
// A list field of a record.
using DoubleList = std::vector<double>;

// What a record field holds.
enum class FieldType { Unit, Double, Int, Bool, Text, Date, DoubleList };

// The value of a record field read by name. std::monostate means the record has
// no field of that name. A unit field yields the record's own unit object (it may
// be shared with another record), so callers read it right away and keep no copy.
using FieldValue = std::variant<std::monostate, std::shared_ptr<Unit>, double, std::int32_t, bool,
                                OptionalText, QDateTime, DoubleList>;

// The unit object of a field value, or null when the value is not a unit.
inline std::shared_ptr<Unit> unitOf(const FieldValue& v) {
    const auto* u = std::get_if<std::shared_ptr<Unit>>(&v);
    return u ? *u : nullptr;
}

// Whether a field value holds a reading: not a unit's missing marker, not a
// NaN; values that are no numbers (texts, dates, flags) always do. The min/max
// tracker, the data log and the messages page go by this one rule, so a
// missing value is never shown, stored or tracked as a number anywhere.
bool holdsReading(const FieldValue& v);

// The order of a display entry that gives none: after every entry that does.
inline constexpr std::int32_t NO_DISPLAY_ORDER = std::numeric_limits<std::int32_t>::max();

// One row of a record's display list: field name, display text and order.
struct DisplayItem {
    QString key;
    QString displayName;
    std::int32_t order = NO_DISPLAY_ORDER;
    bool operator==(const DisplayItem&) const = default;
};

// Everything the rest of the system knows about one public field of a record:
// its name, what it holds, its display entry, and accessors that work on any
// record of the class that declared it.
struct FieldDescriptor {
    QString name;
    FieldType type = FieldType::Double;
    // The declared kind of a unit field (a calculator may store another object
    // of the same kind there); nullopt for plain fields.
    std::optional<UnitKind> unitKind;
    // The display entry; a field without a display name is not on the display list.
    std::optional<QString> displayName;
    std::optional<std::int32_t> order;

    std::function<FieldValue(const BaseSailData&)> get;
    // Stores `v` into the field; false (and nothing changed) when `v` is of
    // another type, or is a null unit or a unit of another kind.
    std::function<bool(BaseSailData&, const FieldValue&)> set;
    // Writes the field's value of `src` into `dst`. A unit field keeps its object
    // and only takes over the raw value, so objects shared with other records stay shared.
    std::function<void(BaseSailData& dst, const BaseSailData& src)> assign;
};

// The descriptor table of one record class, built once for the run.
class FieldTable {
  public:
    explicit FieldTable(std::vector<FieldDescriptor> fields);

    // In the order in which the class declares its fields.
    const std::vector<FieldDescriptor>& fields() const { return fields_; }
    const QStringList& names() const { return names_; }
    // The fields with a display entry, by ascending display order.
    const std::vector<DisplayItem>& displayItems() const { return displayItems_; }
    const FieldDescriptor* find(const QString& name) const;

  private:
    std::vector<FieldDescriptor> fields_;
    QStringList names_;
    std::vector<DisplayItem> displayItems_;
};

namespace detail {

template <class T>
struct FieldTraits;

template <class T, FieldType Type>
struct PlainFieldTraits {
    static constexpr FieldType type = Type;
    static std::optional<UnitKind> kind() { return std::nullopt; }
    static FieldValue get(const T& m) { return m; }
    static bool set(T& m, const FieldValue& v) {
        const auto* p = std::get_if<T>(&v);
        if (!p) return false;
        m = *p;
        return true;
    }
    static void assign(T& dst, const T& src) { dst = src; }
};

template <>
struct FieldTraits<double> : PlainFieldTraits<double, FieldType::Double> {};
template <>
struct FieldTraits<std::int32_t> : PlainFieldTraits<std::int32_t, FieldType::Int> {};
template <>
struct FieldTraits<bool> : PlainFieldTraits<bool, FieldType::Bool> {};
template <>
struct FieldTraits<OptionalText> : PlainFieldTraits<OptionalText, FieldType::Text> {};
template <>
struct FieldTraits<QDateTime> : PlainFieldTraits<QDateTime, FieldType::Date> {};
template <>
struct FieldTraits<DoubleList> : PlainFieldTraits<DoubleList, FieldType::DoubleList> {};

template <class U>
struct FieldTraits<std::shared_ptr<U>> {
    static_assert(std::is_base_of_v<Unit, U>);
    static constexpr FieldType type = FieldType::Unit;
    static std::optional<UnitKind> kind() { return U{}.kind(); }
    static FieldValue get(const std::shared_ptr<U>& m) { return std::shared_ptr<Unit>(m); }
    static bool set(std::shared_ptr<U>& m, const FieldValue& v) {
        const auto* p = std::get_if<std::shared_ptr<Unit>>(&v);
        if (!p || !*p) return false;
        auto typed = std::dynamic_pointer_cast<U>(*p);
        if (!typed) return false;
        m = std::move(typed);
        return true;
    }
    static void assign(std::shared_ptr<U>& dst, const std::shared_ptr<U>& src) {
        if (!dst) dst = std::make_shared<U>();
        if (!src) {
            dst->setValue(0);
            return;
        }
        // Copy assignment of the base carries the raw value exactly (NaN included,
        // which getPureData would turn into 0) and leaves `dst` the same object.
        static_cast<Unit&>(*dst) = static_cast<const Unit&>(*src);
    }
};

}  // namespace detail

// A descriptor for the public field `member` of record class R. R must be
// complete where this is called (the record's .cpp file).
template <class R, class T>
FieldDescriptor recordField(const char* name, T R::*member,
                            std::optional<QString> displayName = std::nullopt,
                            std::optional<std::int32_t> order = std::nullopt) {
    using Traits = detail::FieldTraits<T>;
    FieldDescriptor d;
    d.name = QString::fromLatin1(name);
    d.type = Traits::type;
    d.unitKind = Traits::kind();
    d.displayName = std::move(displayName);
    d.order = order;
    d.get = [member](const BaseSailData& r) -> FieldValue {
        return Traits::get(static_cast<const R&>(r).*member);
    };
    d.set = [member](BaseSailData& r, const FieldValue& v) {
        return Traits::set(static_cast<R&>(r).*member, v);
    };
    d.assign = [member](BaseSailData& dst, const BaseSailData& src) {
        Traits::assign(static_cast<R&>(dst).*member, static_cast<const R&>(src).*member);
    };
    return d;
}

// The same with a display entry.
template <class R, class T>
FieldDescriptor recordField(const char* name, T R::*member, const char* displayName,
                            std::int32_t order) {
    return recordField<R, T>(name, member, QString::fromUtf8(displayName), order);
}

}  // namespace ulvar
