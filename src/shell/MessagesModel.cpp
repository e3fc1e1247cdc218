/*
 * Turns the hub's notifications into lamp states and line texts, one row per record, and tells the
 * view which rows changed. A notification updates the row's state at once, but the texts wait: the
 * row marks a refresh as due, and the shared clock's next tick reads the live record and formats
 * the lines. Each line remembers the value behind its text, so an equal number is not formatted
 * again. A unit epoch, raised at each unit change, outdates that memory for values with units. A
 * data change starts the clock, and the first tick that finds no active row stops it.
 */
#include "shell/MessagesModel.h"

#include "base/EventDispatcher.h"
#include "core/BaseSailData.h"
#include "core/UnitHandler.h"
#include "hub/LiveData.h"
#include "shell/MessageText.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace ulvar {

// ---------------------------------------------------------------- MessageLine

MessageLine::MessageLine(const DisplayItem& item)
    : key_(item.key),
      label_(item.displayName.isEmpty() ? item.key : item.displayName),
      text_(MessageText::NO_VALUE) {}

bool MessageLine::unchanged(const FieldValue& v, std::uint64_t unitEpoch) const {
    if (static_cast<int>(v.index()) != shown_.type) return false;
    // Compares the bits, so a NaN equals the same NaN and is not formatted again at every refresh,
    // as == would cause; 0.0 and -0.0 count as different.
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    // For a value with a unit the epoch has to match too: 5.0 remembered at epoch 1 is formatted
    // again at epoch 2.
    if (const auto unit = unitOf(v))
        return shown_.unitEpoch == unitEpoch && shown_.holds == holdsReading(v) &&
               same(shown_.number, unit->value());
    if (const auto* d = std::get_if<double>(&v)) return same(shown_.number, *d);
    if (const auto* i = std::get_if<std::int32_t>(&v)) return shown_.whole == *i;
    if (const auto* b = std::get_if<bool>(&v)) return shown_.whole == *b;
    if (const auto* t = std::get_if<QDateTime>(&v))
        return t->isValid() && shown_.whole == t->toMSecsSinceEpoch();
    if (const auto* l = std::get_if<DoubleList>(&v)) {
        if (l->size() != shown_.list.size()) return false;
        for (size_t k = 0; k < l->size(); ++k)
            if (!same((*l)[k], shown_.list[k])) return false;
        return true;
    }
    // Texts are compared with the text itself.
    return false;
}

// Writes just the members unchanged() reads for this type. The others may hold leftovers of
// another type, which the index check there screens out.
void MessageLine::remember(const FieldValue& v, std::uint64_t unitEpoch) {
    shown_.type = static_cast<int>(v.index());
    if (const auto unit = unitOf(v)) {
        shown_.unitEpoch = unitEpoch;
        shown_.holds = holdsReading(v);
        shown_.number = unit->value();
    } else if (const auto* d = std::get_if<double>(&v)) {
        shown_.number = *d;
    } else if (const auto* i = std::get_if<std::int32_t>(&v)) {
        shown_.whole = *i;
    } else if (const auto* b = std::get_if<bool>(&v)) {
        shown_.whole = *b;
    } else if (const auto* t = std::get_if<QDateTime>(&v)) {
        shown_.whole = t->isValid() ? t->toMSecsSinceEpoch() : 0;
    } else if (const auto* l = std::get_if<DoubleList>(&v)) {
        shown_.list = *l;
    }
}

bool MessageLine::update(const BaseSailData& record, std::uint64_t unitEpoch) {
    // The descriptor is looked up again only when the record brings another field table, so
    // repeated refreshes skip the search by key.
    if (&record.fieldTable() != table_) {
        table_ = &record.fieldTable();
        field_ = record.fieldDescriptor(key_);
    }
    if (!field_) return false;
    const FieldValue v = field_->get(record);
    if (std::holds_alternative<std::monostate>(v) || unchanged(v, unitEpoch)) return false;
    if (const auto* t = std::get_if<OptionalText>(&v)) {
        if (!*t || **t == text_) return false;
        text_ = **t;
        return true;
    }
    // Remembered before the formatting result is known, so a value that gives no text, or the text
    // already shown, is not formatted again next time.
    remember(v, unitEpoch);
    std::optional<QString> text = MessageText::forValue(v);
    if (!text || *text == text_) return false;
    text_ = std::move(*text);
    return true;
}

bool MessageLine::invalidate() {
    // No value type has index -1, so the next update formats even a value equal to the last one.
    // Without this, a record coming back with the same reading would stay at "---".
    shown_.type = -1;
    if (text_ == MessageText::NO_VALUE) return false;
    text_ = MessageText::NO_VALUE;
    return true;
}

// ---------------------------------------------------------------- MessageRow

MessageRow::MessageRow(RecordKey key, const BaseSailData& record)
    : key_(key), displayName_(record.displayName()) {
    for (const DisplayItem& item : record.displayNames()) lines_.emplace_back(item);
}

const QString& MessageRow::keyName() const {
    return recordKeyName(key_);
}

bool MessageRow::dataChanged() {
    const bool wasOff = !validLamp_;
    validLamp_ = true;
    // Also sets the tick count back to 0, so changes that come faster than the lamp fades keep it
    // fully lit.
    setActivated(true);
    // A closed row marks nothing, since setOpen() reads the record itself.
    if (open_) refreshDue_ = true;
    return wasOff;
}

bool MessageRow::dataPreInvalidated() {
    const bool wasOff = !validLamp_;
    // refreshDue_ is left alone: a refresh still pending runs at the next tick although the row is
    // no longer active.
    setActivated(false);
    validLamp_ = true;
    dataLamp_ = 0;
    return wasOff;
}

MessageRow::Invalidation MessageRow::dataInvalidated() {
    // Takes both lamps' states before they are cleared below.
    Invalidation out{validLamp_, dataLamp_ != 0};
    setActivated(false);
    validLamp_ = false;
    dataLamp_ = 0;
    refreshDue_ = false;
    // With |= each line is invalidated; a short-circuiting || would stop at the first one that
    // changed.
    for (MessageLine& line : lines_) out.changed |= line.invalidate();
    out.changed |= out.validLampWasOn;
    return out;
}

void MessageRow::timerChanged() {
    validLamp_ = true;
    // Counts 0 to 11 give 1. Count 12 gives 1 - 12/16 = 0.25, then 0.1875, 0.125, 0.0625 and, at
    // 16, 0; max() holds it there while the count runs on.
    dataLamp_ =
        ticks_ <= LIT_TICKS
            ? 1.f
            : static_cast<float>(std::max(0.0, 1 - static_cast<double>(ticks_) / FADE_TICKS));
    ++ticks_;
}

bool MessageRow::update(const BaseSailData& record, std::uint64_t unitEpoch) {
    // Cleared before the validity check, so an invalid record is not tried again at each tick.
    refreshDue_ = false;
    if (!record.isValid()) return false;
    bool any = false;
    for (MessageLine& line : lines_) any |= line.update(record, unitEpoch);
    return any;
}

// ---------------------------------------------------------------- lamp clock

MessagesDataChangeTimer::MessagesDataChangeTimer(std::function<void()> onTick) : timer_(TICK_MS) {
    timer_.onTick = std::move(onTick);
}

void MessagesDataChangeTimer::activate() {
    if (!timer_.running()) timer_.start();
}

void MessagesDataChangeTimer::deactivate() {
    timer_.reset();
}

// ---------------------------------------------------------------- MessagesModel

MessagesModel::MessagesModel(const LiveData& live, EventDispatcher& unitChanges)
    : live_(live), unitChanges_(unitChanges), lampClock_([this] { tick(); }) {
    for (RecordKey key : ALL_RECORD_KEYS)
        rows_[indexOf(key)] = std::make_unique<MessageRow>(key, live.record(key));
    // rows_ stays in index order for row(); ordered_ points into it and is sorted once by key
    // text. The rows are never replaced, so the pointers last as long as the model.
    for (const auto& r : rows_) ordered_.push_back(r.get());
    std::stable_sort(ordered_.begin(), ordered_.end(),
                     [](const MessageRow* a, const MessageRow* b) {
                         return compare(*a, *b, SortDirection::Ascending) < 0;
                     });
    // A new unit choice shows at the next refresh of each line, even when the
    // value reads the same in both units.
    unitChanges_.addEventListener(
        UnitChangedEvent::CHANGE, [this](Event&) { ++unitEpoch_; }, this);
}

// The unit listener captures this, so it must not outlive the model; it was registered with this
// as its owner.
MessagesModel::~MessagesModel() {
    unitChanges_.removeEventListenersOf(this);
}

int MessagesModel::compare(const MessageRow& a, const MessageRow& b, SortDirection direction) {
    const int c = QString::compare(a.keyName(), b.keyName());
    return direction == SortDirection::Ascending ? c : -c;
}

// Flips the direction alone: rows() stays ascending and the view is not called, so the list has to
// be put in order again with compare().
void MessagesModel::toggleSort() {
    direction_ = direction_ == SortDirection::Ascending ? SortDirection::Descending
                                                        : SortDirection::Ascending;
}

bool MessagesModel::passes(const MessageRow& row) const {
    switch (filter_) {
        case MessagesFilter::All:
            return true;
        case MessagesFilter::Opened:
            return row.isOpen();
        case MessagesFilter::Valid:
            return row.validLamp();
    }
    return true;
}

void MessagesModel::changed(const MessageRow& row) {
    if (view_) view_->rowChanged(row);
}

void MessagesModel::validLampChanged() {
    if (filter_ == MessagesFilter::Valid && view_) view_->shownRowsChanged();
    const int count = static_cast<int>(std::count_if(
        ordered_.begin(), ordered_.end(), [](const MessageRow* r) { return r->validLamp(); }));
    // The recount can match the old one. With a count of 3, a pre-invalidation may light a fourth
    // lamp uncounted; when that record goes invalid, the recount gives 3 again.
    if (count == validCount_) return;
    validCount_ = count;
    if (view_) view_->validCountChanged(count);
}

void MessagesModel::dataChanged(RecordKey key) {
    MessageRow& r = row(key);
    const bool entered = r.dataChanged();
    // Comes before the early return: a row whose valid lamp is already lit still needs ticks for
    // its data lamp and its due refresh.
    lampClock_.activate();
    // The data lamp lights at the clock's next tick; now only the valid lamp may.
    if (!entered) return;
    changed(r);
    validLampChanged();
}

void MessagesModel::dataPreInvalidated(RecordKey key) {
    MessageRow& r = row(key);
    // Read first, because dataPreInvalidated() darkens the lamp.
    const bool dark = r.dataLamp() == 0;
    // The lamps only: the count and the filtered list stay as they are.
    if (!r.dataPreInvalidated() && dark) return;
    changed(r);
}

void MessagesModel::dataInvalidated(RecordKey key) {
    MessageRow& r = row(key);
    const MessageRow::Invalidation done = r.dataInvalidated();
    if (done.changed) changed(r);
    if (done.validLampWasOn) validLampChanged();
}

void MessagesModel::refresh(MessageRow& row) {
    row.update(live_.record(row.key()), unitEpoch_);
}

void MessagesModel::setOpen(RecordKey key, bool open) {
    MessageRow& r = row(key);
    r.open_ = open;
    // The result is not needed, as the view is told in any case. This also clears a pending
    // refresh, so the next tick does not repeat it.
    refresh(r);
    changed(r);
}

void MessagesModel::tick() {
    bool anyActive = false;
    for (MessageRow* r : ordered_) {
        bool lampsMoved = false;
        if (r->activated()) {
            anyActive = true;
            const float before = r->dataLamp();
            const bool wasOn = r->validLamp();
            r->timerChanged();
            // While the lamp stays at 1 nothing moves, so the view is called at the first tick and
            // then again from the fade on.
            lampsMoved = before != r->dataLamp() || !wasOn;
        }
        // Outside the activated() check, so a row that went stale after its last change still gets
        // that change's texts.
        bool textsMoved = false;
        if (r->refreshDue() && r->isOpen())
            textsMoved = r->update(live_.record(r->key()), unitEpoch_);
        if (lampsMoved || textsMoved) changed(*r);
    }
    if (!anyActive) lampClock_.deactivate();
}

}  // namespace ulvar
