#pragma once

#include "display/Controls.h"

namespace ulvar {

class UiKit;

// The reset button of the alarm rows ("reset_1", pressed "reset_2"); its
// users handle its touches.
class ResetBtn : public Button {
  public:
    explicit ResetBtn(const UiKit& kit);
};

// The alarm rows' switch between reporting a value's rise and its fall:
// "lh_btn" in every state, with a white 10-point "high" for index 0 and "low"
// for any other index. The text is empty until the index is first set.
class LowHighButton : public Button {
  public:
    static constexpr float FONT_SIZE = 10;

    LowHighButton(const UiKit& kit, float x, float y);

    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);

  private:
    int selectedIndex_ = 0;
};

}  // namespace ulvar
