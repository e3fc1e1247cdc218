#pragma once

#include "display/DisplayObject.h"
#include "ui/MenuDropdownList.h"

#include <QString>

#include <memory>
#include <vector>

namespace ulvar {

class TextField;
class UiKit;
class UnitHandler;

// The side menu's unit section: seven drop-downs, one per unit kind, writing
// every choice straight into the unit handler (which announces it; the menu
// stores the choice when it closes). A current value that no item of its row
// has is replaced by the row's fallback through the handler's setter, so that
// replacement is announced too. The north reference "forced magnetic" (true
// chosen, no variation known) is kept and shown as "Magnetic" in red.
class UnitSettings final : public Sprite, public MenuDropdownOwner {
  public:
    static constexpr float TITLE_HEIGHT = 24;
    static constexpr float FIRST_LABEL_TOP = 25;
    static constexpr float ROW_SPACING = 60;
    static constexpr float LABEL_HEIGHT = 20;
    static constexpr Color FORCED_MAGNETIC_COLOR = 0xFF0000;
    static constexpr Color LABEL_COLOR = 0xFFFFFF;

    enum class Row { Distance, SmallDistance, Depth, Speed, WindSpeed, Temperature, Direction };

    UnitSettings(const UiKit& kit, UnitHandler& units);

    void hide(MenuDropdownList& tapped) override;

    MenuDropdownList& dropdown(Row row) const;
    // Chooses the row's item at `index`, as a tap on it does.
    void choose(Row row, int index);

  private:
    struct Item {
        QString text;
        double value;
    };
    struct RowSpec {
        Row row;
        QString label;
        std::vector<Item> items;
        double fallback;
    };
    static const std::vector<RowSpec>& rows();

    double current(Row row) const;
    void write(Row row, double value);
    // Shows the row's current value, storing the fallback when no item has it.
    void show(const RowSpec& spec);

    UnitHandler& units_;
    std::vector<std::shared_ptr<MenuDropdownList>> dropdowns_;
};

}  // namespace ulvar
