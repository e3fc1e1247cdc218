#pragma once

#include "base/Timer.h"
#include "core/RecordFields.h"
#include "core/RecordKey.h"
#include "shell/MessagesHandler.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ulvar {

class BaseSailData;
class EventDispatcher;
class LiveData;

// One line of a row's detail block: a field of the record and the text shown
// for it, "---" until the field holds a value. The text is made again only
// when the field's value changed, so an unchanged record costs no text.
class MessageLine {
  public:
    MessageLine(const DisplayItem& item);

    const QString& key() const { return key_; }
    // The field's display name, or its key when that is empty.
    const QString& label() const { return label_; }
    const QString& text() const { return text_; }

    // Takes the field's value from the record; true when the text changed. A
    // record without the field, or a field that holds no value (a text or a
    // date never written), leaves the text as it is.
    bool update(const BaseSailData& record, std::uint64_t unitEpoch);
    // Back to "---"; true when the text changed.
    bool invalidate();

  private:
    // What the text was last made from.
    struct Shown {
        int type = -1;
        bool holds = false;
        double number = 0;
        std::int64_t whole = 0;
        std::uint64_t unitEpoch = 0;
        DoubleList list;
    };
    bool unchanged(const FieldValue& v, std::uint64_t unitEpoch) const;
    void remember(const FieldValue& v, std::uint64_t unitEpoch);

    QString key_;
    QString label_;
    QString text_;
    const FieldTable* table_ = nullptr;
    const FieldDescriptor* field_ = nullptr;
    Shown shown_;
};

// What the messages page shows of one record: its key and title, its detail
// lines, and the three lamps' states. The valid lamp is lit from a data
// change until the record goes invalid; the data lamp is fully lit for 12
// ticks of the lamp clock after a data change and fades out over the next 5;
// `activated` holds from a data change until the record goes stale.
class MessageRow {
  public:
    // The data lamp is fully lit while the tick count is at most this.
    static constexpr int LIT_TICKS = 11;
    static constexpr double FADE_TICKS = 16;

    MessageRow(RecordKey key, const BaseSailData& record);

    RecordKey key() const { return key_; }
    const QString& keyName() const;
    const QString& displayName() const { return displayName_; }
    const std::vector<MessageLine>& lines() const { return lines_; }
    // The lamps go on the row with its first detail line.
    bool hasLamps() const { return !lines_.empty(); }

    bool validLamp() const { return validLamp_; }
    float dataLamp() const { return dataLamp_; }
    bool activated() const { return activated_; }
    int ticks() const { return ticks_; }
    bool isOpen() const { return open_; }
    // The record changed while the row was open: its lines are refreshed at
    // the next tick of the lamp clock.
    bool refreshDue() const { return refreshDue_; }

    // The record changed. True when the valid lamp was off.
    bool dataChanged();
    // 30 s without data: no longer active, valid lamp on, data lamp dark.
    // True when the valid lamp was off.
    bool dataPreInvalidated();
    // 60 s without data, or a reset: lamps off, every line "---".
    struct Invalidation {
        bool validLampWasOn = false;
        // Anything shown changed: a lamp or a text.
        bool changed = false;
    };
    Invalidation dataInvalidated();
    // One tick of the lamp clock (only active rows get them).
    void timerChanged();
    // The lines from the record, when it is valid. True when a text changed.
    bool update(const BaseSailData& record, std::uint64_t unitEpoch);

  private:
    friend class MessagesModel;
    void setActivated(bool v) {
        activated_ = v;
        ticks_ = 0;
    }

    RecordKey key_;
    QString displayName_;
    std::vector<MessageLine> lines_;
    bool validLamp_ = false;
    float dataLamp_ = 0;
    bool activated_ = false;
    int ticks_ = 0;
    bool open_ = false;
    bool refreshDue_ = false;
};

// The rows as the messages page lists them: the filter buttons' choice and
// the header's sort direction.
enum class MessagesFilter { All, Opened, Valid };
enum class SortDirection { Ascending, Descending };

// What the messages page's view learns from the model.
class MessagesView {
  public:
    virtual ~MessagesView() = default;
    // The row's lamps or line texts changed.
    virtual void rowChanged(const MessageRow& row) = 0;
    // A row entered or left the rows the filter lets through.
    virtual void shownRowsChanged() = 0;
    virtual void validCountChanged(int count) = 0;
};

// The shared clock of the rows' lamps: 33 ms, running only while some row is
// active and the page is shown.
class MessagesDataChangeTimer {
  public:
    static constexpr std::int64_t TICK_MS = 33;

    explicit MessagesDataChangeTimer(std::function<void()> onTick);
    // Starts the clock unless it runs.
    void activate();
    void deactivate();
    bool running() const { return timer_.running(); }

  private:
    Timer timer_;
};

// The messages page without its display: one row per record of the live
// aggregate, the hub's notifications turned into lamp states, line texts and
// the count of rows with valid data, and the filter and the sort order. The
// lamp clock ticks the active rows' lamps and refreshes the open rows whose
// record changed, reading the hub's current records, so a burst of sentences
// costs one refresh per tick.
class MessagesModel final : public IMessagesPage {
  public:
    // `unitChanges`: where "unit-changed-event" is announced (the user's unit
    // choice); the values are shown in the units chosen.
    MessagesModel(const LiveData& live, EventDispatcher& unitChanges);
    ~MessagesModel() override;
    MessagesModel(const MessagesModel&) = delete;
    MessagesModel& operator=(const MessagesModel&) = delete;

    void setView(MessagesView* view) { view_ = view; }

    // Every row, in ascending order of the record keys.
    const std::vector<MessageRow*>& rows() const { return ordered_; }
    MessageRow& row(RecordKey key) { return *rows_[indexOf(key)]; }
    const MessageRow& row(RecordKey key) const { return *rows_[indexOf(key)]; }

    void dataChanged(RecordKey key) override;
    void dataPreInvalidated(RecordKey key) override;
    void dataInvalidated(RecordKey key) override;

    // The row's detail block opened or closed: its lines are refreshed now.
    void setOpen(RecordKey key, bool open);

    MessagesFilter filter() const { return filter_; }
    void setFilter(MessagesFilter f) { filter_ = f; }
    // Whether the row is listed under the selected filter.
    bool passes(const MessageRow& row) const;

    SortDirection sortDirection() const { return direction_; }
    // Ascending becomes descending and back; the first switch gives descending.
    void toggleSort();
    // Negative when `a` comes first in the direction, by the key texts.
    static int compare(const MessageRow& a, const MessageRow& b, SortDirection direction);

    // Rows with their valid lamp on, over the whole list, whatever the filter.
    int validCount() const { return validCount_; }

    // One tick of the lamp clock (the clock calls it).
    void tick();
    bool lampClockRunning() const { return lampClock_.running(); }
    // The page is no longer shown: the lamps stay as they are.
    void stopLampClock() { lampClock_.deactivate(); }

  private:
    void validLampChanged();
    void refresh(MessageRow& row);
    void changed(const MessageRow& row);

    const LiveData& live_;
    EventDispatcher& unitChanges_;
    std::uint64_t unitEpoch_ = 1;
    std::array<std::unique_ptr<MessageRow>, RECORD_KEY_COUNT> rows_;
    std::vector<MessageRow*> ordered_;
    MessagesView* view_ = nullptr;
    MessagesFilter filter_ = MessagesFilter::All;
    SortDirection direction_ = SortDirection::Ascending;
    int validCount_ = 0;
    MessagesDataChangeTimer lampClock_;
};

}  // namespace ulvar
