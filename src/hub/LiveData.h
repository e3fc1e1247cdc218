#pragma once

#include "core/RecordFields.h"
#include "core/RecordKey.h"
#include "hub/IParserListener.h"
#include "hub/ParserNotifier.h"
#include "hub/SailData.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ulvar {

class BaseSailData;

// How current a record is: updated less than 30 s ago, less than 60 s ago, or
// not at all (never arrived, or older).
enum class Freshness { Fresh, Stale, Invalid };

// A field of a record looked up by name once, for reading on every update
// without another lookup.
class FieldRef {
  public:
    RecordKey key() const { return key_; }
    const FieldDescriptor& descriptor() const { return *field_; }

  private:
    friend class LiveData;
    FieldRef(RecordKey key, const FieldTable* table, const FieldDescriptor* field)
        : key_(key), table_(table), field_(field) {}

    RecordKey key_;
    const FieldTable* table_;
    const FieldDescriptor* field_;
};

// What a subscriber holds: the subscription ends when the holder lets it go
// (or is destroyed with it), so no listener outlives its owner in the hub.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~Subscription() { reset(); }
    Subscription(Subscription&& other) noexcept : cancel_(std::move(other.cancel_)) {
        other.cancel_ = nullptr;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::move(other.cancel_);
            other.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Ends the subscription now.
    void reset() {
        if (auto cancel = std::move(cancel_)) {
            cancel_ = nullptr;
            cancel();
        }
    }
    explicit operator bool() const { return static_cast<bool>(cancel_); }

  private:
    std::function<void()> cancel_;
};

// The layers above the hub read the live data here: listeners in their fixed
// places of the hub, readings in the user's unit, and freshness by record key.
class LiveData {
  public:
    explicit LiveData(ParserNotifier& hub);
    ~LiveData();
    LiveData(const LiveData&) = delete;
    LiveData& operator=(const LiveData&) = delete;

    // Puts `listener` in its place of the hub's listener list (min/max,
    // messages, instruments: the order never changes) for as long as the
    // subscription lives. A place already taken by another listener stays
    // as it is: the subscription is empty and an error is logged.
    [[nodiscard]] Subscription listen(ParserNotifier::ListenerSlot slot, IParserListener& listener);

    // The field `name` of the records under `key`; nullopt when their class
    // has no field of that name or the field holds no number.
    static std::optional<FieldRef> field(RecordKey key, const QString& name);

    // The field's value in the user's unit. nullopt when there is no reading:
    // the record never arrived or went invalid, or the value is the kind's
    // missing marker, 9999 or not a number.
    std::optional<double> reading(const FieldRef& field) const;
    Freshness freshness(RecordKey key) const;
    // Has the hub announce again, to every listener, each record that is not
    // fresh (as stale and, when older still, as invalid).
    void checkValidations() { hub_.checkValidations(); }

    // The record the aggregate holds under key now (a reset replaces it).
    const BaseSailData& record(RecordKey key) const { return *hub_.sailData().at(key); }
    // The whole live aggregate, for a reader that redraws from all of it.
    const SailData& sailData() const { return hub_.sailData(); }
    // The clock reading of the latest store; NaN after a reset until the next.
    double dataTime() const { return hub_.sailData().sailDataTimestamp(); }

  private:
    ParserNotifier& hub_;
    // Ends the subscriptions' hold on the hub when the view goes first.
    std::shared_ptr<bool> alive_;
};

}  // namespace ulvar
