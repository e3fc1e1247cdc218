#pragma once

#include "gauges/PolarServices.h"
#include "instruments/BaseInstrument.h"
#include "instruments/InstrumentQuadBatcher.h"
#include "ui/GestureEvents.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace ulvar {

class PolarControl;
class Quad;
class TextField;
class Touch;

// One row of the chooser's list: a cloud polar by its name, black on the
// list's grey. Activating it opens its polar when the file is on the device.
class PolarListItem : public Sprite {
  public:
    static constexpr float HEIGHT = 44;
    static constexpr Color COLOR = 0xC9C9C9;

    PolarListItem(PolarControl& chooser, PolarChoices::Entry polar, float width);
    ~PolarListItem() override;

    // Opens the row's polar through the loading overlay; nothing without its file.
    void activate();
    const QString& id() const { return polar_.id; }
    const PolarChoices::Entry& polarFile() const { return polar_; }
    bool active() const { return active_; }
    void setActive(bool on) { active_ = on; }
    // Whether it waits for the outcome of its own opening.
    bool pending() const { return pending_; }
    // Stops waiting for the outcome (another row was chosen meanwhile).
    void dropListeners();
    const std::shared_ptr<TextField>& label() const { return label_; }

  private:
    void opened();
    void refused();

    PolarControl& chooser_;
    PolarChoices::Entry polar_;
    std::shared_ptr<TextField> label_;
    bool active_ = false;
    bool pending_ = false;
    std::optional<Point> tapStart_;
};

// The chooser's drop-down list: rows stacked in order, clipped to its height,
// scrolled by dragging them, with a scroll bar at the right edge.
class PolarChoiceList : public Sprite, public GestureListTarget {
  public:
    static constexpr float SCROLL_BAR_WIDTH = 8;

    PolarChoiceList(float width, float height);

    void addItem(std::shared_ptr<PolarListItem> row);
    void removeIndex(int index);
    PolarListItem* getItem(int index) const;
    int length() const { return static_cast<int>(rows_.size()); }
    float listWidth() const { return width_; }
    float listHeight() const { return height_; }
    void setListHeight(float height);
    // Moves the rows by dy within the content's ends (0 brings them back inside).
    void scrollBox(float dy);
    float scrollPosition() const { return scroll_; }

  private:
    void restack();

    float width_;
    float height_;
    float scroll_ = 0;
    std::shared_ptr<Quad> background_;
    std::shared_ptr<Sprite> rowLayer_;
    std::shared_ptr<Quad> scrollBar_;
    std::vector<std::shared_ptr<PolarListItem>> rows_;
};

// The strip at the top of the polar page: the name of the cloud polar in use,
// and a selector that drops down the list of the user's cloud polars; picking
// one opens it through the loading overlay. While nobody is signed in to the
// cloud a hint covers the strip. It shows no data.
class PolarControl : public BaseInstrument {
  public:
    static inline const QString TYPE = QStringLiteral("components.instruments.PolarControl");
    static inline const QString BACKGROUND = QStringLiteral("polarControlBackground");
    static inline const QString WEB_SITE = QStringLiteral("https://ulvar.example.org");
    static constexpr int MAX_LIST_LENGTH = 5;
    static constexpr Color HINT_COLOR = 0x5B5B5B;
    static constexpr Color HINT_TEXT_COLOR = 0xFFD200;

    PolarControl(const InstrumentContext& context, const PolarInstrumentServices& services);
    ~PolarControl() override;

    void updateDatas(const LiveData&, bool) override {}
    void updateState(const QString&) override {}
    void dataInvalidated(RecordKey) override {}
    void unitChanged() override {}
    void minMaxChanged() override {}

    const std::unique_ptr<InstrumentQuadBatcher>& control() const { return control_; }
    const std::shared_ptr<TextField>& label() const { return label_; }
    // The selector's bounds, strip coordinates times the strip's scale on the page.
    const Rect& selector() const { return selector_; }
    // The same in the strip's own coordinates.
    const Rect& selectorLocal() const { return selectorLocal_; }
    const std::shared_ptr<PolarChoiceList>& list() const { return list_; }
    bool hintShown() const { return hint_ && hint_->visible(); }
    const std::shared_ptr<Sprite>& hint() const { return hint_; }

    // A tap on the strip at a point of its own coordinates.
    void tapAt(Point local);
    // A touch began outside the list: an open list closes.
    void closeList();
    bool listOpen() const { return list_ && list_->visible(); }

    // Row callbacks.
    void rowChosen(PolarListItem& row);
    void rowOpened(PolarListItem& row);
    PolarChoices* choices() const { return services_.choices; }
    PolarOverlay* overlay() const { return services_.overlay; }
    PolarContainer& polar() const { return *services_.polar; }

  protected:
    void buildComponents() override;
    void constructed() override;

  private:
    void makeList();
    void fillList();
    void showLabel(const QString& text);
    void watchStage(bool on);
    Rect selectorOnPage() const;

    PolarInstrumentServices services_;
    std::unique_ptr<InstrumentQuadBatcher> control_;
    std::shared_ptr<TextField> label_;
    Rect selector_;
    Rect selectorLocal_;
    std::shared_ptr<Sprite> hint_;
    std::shared_ptr<PolarChoiceList> list_;
    bool closedByThisTouch_ = false;
    bool tapBegan_ = false;
    Stage* watched_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace ulvar
