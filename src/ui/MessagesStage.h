#pragma once

#include "core/RecordKey.h"
#include "display/Geometry.h"
#include "shell/MessagesModel.h"
#include "ui/List.h"
#include "ui/StageBtn.h"
#include "ui/UlvarStage.h"

#include <array>
#include <memory>
#include <optional>

namespace ulvar {

class Badge;
class EventDispatcher;
class LiveData;
class MessagesHandler;
class MessagesListItem;
class TextField;
class TouchEvent;
class UiKit;

// The first page of the strip: every record of the live aggregate as a row
// with its lamps, opening to the record's fields and their current values;
// three buttons list all rows, the opened ones or those with valid data, and
// a badge counts the rows with valid data. A tap on the header reverses the
// order of the record keys. While the page is shown the messages listener
// hands it the hub's notifications; the lamp clock updates the lamps and the
// open rows' values.
class MessagesStage final : public UlvarStage, private MessagesView {
  public:
    static inline const QString ID = QStringLiteral("messages_stage");
    static inline const QString TITLE = QStringLiteral("NMEA messages list");
    static inline const QString HEADER_TEXT = QStringLiteral("NMEA Sentence");
    static constexpr float HEADER_HEIGHT = 44;
    static constexpr float HEADER_FONT_SIZE = 16;
    static constexpr float HEADER_TEXT_X = 10;
    // A header tap ends at most this far from its begin, in x and in y.
    static constexpr float SORT_TAP_TOLERANCE = 3;
    // The count sits on the "Valid" button's top right corner: back from its
    // right edge by this much, and up by BADGE_LIFT.
    static constexpr float BADGE_INSET = 20;
    static constexpr float BADGE_LIFT = 3;

    struct Deps {
        UlvarStage::Context context;
        // The list's services; its atlas is the UI atlas the page draws from.
        List::Deps list;
        // The badge's look.
        const UiKit& kit;
        const LiveData& live;
        // Where the user's unit choice announces its changes.
        EventDispatcher& unitChanges;
        MessagesHandler& handler;
    };

    explicit MessagesStage(const Deps& deps);
    ~MessagesStage() override;

    void activate() override;
    void deactivate() override;

    MessagesModel& model() { return model_; }
    List& messageList() const { return *list_; }
    MessagesListItem& item(RecordKey key) const { return *items_[indexOf(key)]; }
    const StageBtn& button(MessagesFilter filter) const {
        return *filterButtons_[static_cast<size_t>(filter)];
    }
    const Badge& badge() const { return *badge_; }
    bool validIsActual() const { return model_.filter() == MessagesFilter::Valid; }

  private:
    void rowChanged(const MessageRow& row) override;
    void shownRowsChanged() override;
    void validCountChanged(int count) override;

    void onHeaderTouch(const TouchEvent& event);
    void onButtonTouch(MessagesFilter filter, const TouchEvent& event);
    void select(MessagesFilter filter);
    void applyOrder();

    MessagesHandler& handler_;
    MessagesModel model_;
    ListPtr list_;
    std::array<MessagesListItem*, RECORD_KEY_COUNT> items_{};
    std::array<StageBtnPtr, 3> filterButtons_;
    std::array<bool, 3> buttonTouched_{};
    std::shared_ptr<Badge> badge_;
    std::optional<Point> headerBegin_;
};

}  // namespace ulvar
