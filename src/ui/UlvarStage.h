#pragma once

#include "core/RecordKey.h"
#include "display/DisplayObject.h"
#include "ui/Assets.h"
#include "ui/StageBtn.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ulvar {

class AppProperties;
class FontFactory;
class IInstrumentStates;
class StageBottom;
class TopBar;

// What a page asks of each instrument it places from its layout file; the
// instrument framework's base class implements it beside its display object.
class PageInstrument {
  public:
    virtual ~PageInstrument() = default;
    // The layout's uid: the key of the instrument's saved state.
    virtual QString id() const = 0;
    virtual void setId(const QString& id) = 0;
    // Switches the view to a state text (saved, or the layout's).
    virtual void updateState(const QString& state) = 0;
    // Drops whatever the instrument shows of that record; other keys are ignored.
    virtual void dataInvalidated(RecordKey key) = 0;
};

// Where an active page's instruments get their data: the instrument feed (it
// registers them with the min/max tracker too) and the data hub's replay.
class InstrumentFeed {
  public:
    virtual ~InstrumentFeed() = default;
    virtual void addInstrument(PageInstrument& instrument) = 0;
    // An instrument not registered changes nothing.
    virtual void removeInstrument(PageInstrument& instrument) = 0;
    // After a page change: while a source runs every registered instrument
    // redraws from the live aggregate, then every record that is not fresh is
    // announced again.
    virtual void replayHub() = 0;
};

// The base of every page of the page strip: the messages and alarms pages and
// the instrument pages. A page has an id (also the prefix of its layout
// files), a title for the top bar, optionally a row of buttons at its foot and
// a list, and on instrument pages the instruments of its layout file. Only the
// active page's instruments are fed: activation registers them and has the hub
// replay, deactivation invalidates every record key on each and unregisters it.
class UlvarStage : public Sprite {
  public:
    // The foot of a page: the bottom bar's 16 points and the 40-point button row above.
    static constexpr float BOTTOM_HEIGHT = 56;
    static constexpr float BUTTON_ROW_HEIGHT = 40;
    static constexpr float BUTTON_Y = 4;
    static constexpr Color BUTTON_ROW_COLOR = 0x7B7B7B;
    // Pages with a list place it from here down to the button row.
    static constexpr float LIST_TOP = 30;
    static constexpr std::uint32_t NO_INDEX = 0xFFFFFFFF;

    // What every page works with; the root display object hands it out.
    struct Context {
        const AppProperties& properties;
        const FontFactory& fonts;
        Assets& assets;
        TopBar& topBar;
        StageBottom& stageBottom;
        InstrumentFeed& feed;
        const InstrumentRegistry& instrumentTypes;
        IInstrumentStates& states;
    };

    UlvarStage(const Context& context, const QString& id, const QString& title);
    ~UlvarStage() override;

    const QString& id() const { return id_; }
    const QString& title() const { return title_; }
    // Shows the page, sets the bars' title and page mark, registers the
    // instruments in layout order and has the hub replay.
    virtual void activate();
    // Hides the page; each instrument in layout order drops every record key
    // (in the aggregate's key order) and leaves the feed.
    virtual void deactivate();
    bool isActive() const { return active_; }

    // Adds a button to the row at the page's foot (made with the first one)
    // and spreads the row's buttons over equal slots of the screen width.
    void addButton(const StageBtnPtr& button);
    const std::vector<StageBtnPtr>& buttons() const { return buttons_; }
    // The button row, null before the first button.
    Sprite* bottom() const { return bottom_.get(); }
    // The page's list, null on pages without one.
    DisplayObject* list() const { return list_.get(); }
    const std::vector<std::shared_ptr<PageInstrument>>& instruments() const { return instruments_; }

    // The page's place in the strip; NO_INDEX until the strip adds it.
    std::uint32_t stageIndex = NO_INDEX;

  protected:
    // Reads the page's layout file from the screen ratio's folder and places
    // its instruments; a missing folder or file leaves the page empty.
    void buildFromFile();
    void setList(DisplayObjectPtr list);
    const Context& context() const { return context_; }

  private:
    void place(const QString& file);

    Context context_;
    QString id_;
    QString title_;
    std::vector<StageBtnPtr> buttons_;
    std::shared_ptr<Sprite> bottom_;
    DisplayObjectPtr list_;
    std::vector<std::shared_ptr<PageInstrument>> instruments_;
    bool active_ = false;
};

using UlvarStagePtr = std::shared_ptr<UlvarStage>;

}  // namespace ulvar
