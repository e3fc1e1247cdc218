#pragma once

#include "hub/IParserListener.h"
#include "ui/UlvarStage.h"

#include <QString>

#include <optional>
#include <unordered_set>
#include <vector>

namespace ulvar {

class BaseInstrument;
class LiveData;
class MinMaxHandler;
class ParserNotifier;

// The instrument feed: the hub's listener through which the instruments of
// the active page (of both pages while a swipe settles) hear every data
// change, staleness and invalidation. Every change of any record has every
// registered instrument redraw from the whole live aggregate, key or no key;
// the instruments themselves keep that cheap (texts and tweens only change
// when their values do).
//
// Registration follows the pages: activation adds their instruments in layout
// order (each also with the min/max tracker, which seeds its min/max entries)
// and has the hub replay; deactivation removes them. A page object that is no
// instrument of this framework (a placeholder) is not fed. A failure inside
// one instrument is that instrument's: it is logged once and the others are
// still fed.
class InstrumentHandler final : public InstrumentFeed, public IParserListener {
  public:
    // All three are the composition root's and outlive the feed; it is put in
    // the hub's instrument place by the root.
    InstrumentHandler(ParserNotifier& hub, const LiveData& live, MinMaxHandler& minMax);
    ~InstrumentHandler() override;
    InstrumentHandler(const InstrumentHandler&) = delete;
    InstrumentHandler& operator=(const InstrumentHandler&) = delete;

    // InstrumentFeed. No duplicate check: the page strip never activates an
    // active page.
    void addInstrument(PageInstrument& instrument) override;
    // Removes the first occurrence; an instrument not registered changes nothing.
    void removeInstrument(PageInstrument& instrument) override;
    // While a source runs: one keyless change, then every record that is not
    // fresh announced again.
    void replayHub() override;

    // IParserListener.
    void sailDataChanged(std::optional<RecordKey> key) override;
    void sailDataPreInvalidated(RecordKey key) override;
    void sailDataInvalidated(RecordKey key) override;

    // Removes every instrument (also from the min/max tracker); the owner of
    // the pages calls it before the instruments go.
    void removeAll();

    // The registered instruments, in registration order.
    const std::vector<BaseInstrument*>& instruments() const { return instruments_; }

  private:
    template <class F>
    void forEach(const char* what, F&& f);

    ParserNotifier& hub_;
    const LiveData& live_;
    MinMaxHandler& minMax_;
    std::vector<BaseInstrument*> instruments_;
    // Instruments whose failure has been logged.
    std::unordered_set<const BaseInstrument*> failed_;
};

}  // namespace ulvar
