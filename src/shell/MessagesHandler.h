#pragma once

#include "core/RecordKey.h"
#include "hub/IParserListener.h"
#include "hub/LiveData.h"

#include <optional>

namespace ulvar {

// What the messages page takes of the hub's notifications.
class IMessagesPage {
  public:
    virtual ~IMessagesPage() = default;
    virtual void dataChanged(RecordKey key) = 0;
    virtual void dataPreInvalidated(RecordKey key) = 0;
    virtual void dataInvalidated(RecordKey key) = 0;
};

// The hub's messages listener: it holds the messages page while the page is
// shown and passes the hub's notifications on to it; otherwise they go
// nowhere. It takes its place in the hub's listener list (after min/max,
// before the instruments) for as long as it lives.
class MessagesHandler final : public IParserListener {
  public:
    explicit MessagesHandler(LiveData& live);

    // Holds the page, then has the hub announce again every record that is
    // not fresh, so the page's lamps show the records' state at once.
    void addStage(IMessagesPage& page);
    void removeStage() { page_ = nullptr; }
    IMessagesPage* stage() const { return page_; }

    void sailDataChanged(std::optional<RecordKey> key) override;
    void sailDataPreInvalidated(RecordKey key) override;
    void sailDataInvalidated(RecordKey key) override;

  private:
    LiveData& live_;
    IMessagesPage* page_ = nullptr;
    Subscription place_;
};

}  // namespace ulvar
