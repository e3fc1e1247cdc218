#pragma once

#include "shell/AlarmsModel.h"
#include "ui/List.h"
#include "ui/StageBtn.h"
#include "ui/UlvarStage.h"

#include <array>
#include <memory>
#include <vector>

namespace ulvar {

class AlarmHandler;
class AlarmsListItem;
class Badge;
class TouchEvent;
class UiKit;

// The second page of the strip: one row per alarm of the registry in file
// order, where the user switches alarms on and off, sets their limits and
// their step level and locks the anchor and wind-shift references. "All" and
// "Active" at the foot list every row or the switched-on ones, and a badge on
// "Active" counts the alarms switched on. The rows follow their alarms also
// while another page is shown.
class AlarmsStage final : public UlvarStage {
  public:
    static inline const QString ID = QStringLiteral("alarms_stage");
    static inline const QString TITLE = QStringLiteral("Alarms");
    // The count sits on the "Active" button's top right corner: back from its
    // right edge by this much, and up by BADGE_LIFT.
    static constexpr float BADGE_INSET = 20;
    static constexpr float BADGE_LIFT = 3;

    struct Deps {
        UlvarStage::Context context;
        List::Deps list;
        const UiKit& kit;
        AlarmHandler& alarms;
    };

    explicit AlarmsStage(const Deps& deps);
    ~AlarmsStage() override;

    AlarmsModel& model() { return model_; }
    List& alarmList() const { return *list_; }
    // The rows in file order.
    const std::vector<AlarmsListItem*>& rows() const { return rows_; }
    const StageBtn& button(AlarmsFilter filter) const {
        return *buttons_[static_cast<size_t>(filter)];
    }
    const Badge& badge() const { return *badge_; }
    MarkerBlinkClock& markerClock() { return markers_; }

  private:
    void onButtonTouch(AlarmsFilter filter, const TouchEvent& event);
    void select(AlarmsFilter filter);
    void applyFilter();
    void countChanged(int count);

    // Before the rows: they stop their markers as they go.
    MarkerBlinkClock markers_;
    AlarmsModel model_;
    ListPtr list_;
    std::vector<AlarmsListItem*> rows_;
    std::array<StageBtnPtr, 2> buttons_;
    std::array<bool, 2> buttonTouched_{};
    std::shared_ptr<Badge> badge_;
};

}  // namespace ulvar
