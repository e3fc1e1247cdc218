#pragma once

#include "display/DisplayObject.h"
#include "ui/TapTest.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace ulvar {

class Image;
class TextField;
class TouchEvent;
class UiKit;

// One choice of a radio bar: "Radio_btn_off" or "Radio_btn_on" at its origin
// and a white left-aligned label beside it (5 points right of the picture, as
// tall as it, shrunk to fit), the whole 0.45 of the side menu wide so that two
// of them fill 0.9 of it.
class RadioButton : public Sprite {
  public:
    RadioButton(const UiKit& kit, int index, const QString& text, float fontSize);

    int index() const { return index_; }
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    const TextField& label() const { return *label_; }

  private:
    int index_;
    bool selected_ = false;
    std::shared_ptr<Image> off_, on_;
    std::shared_ptr<TextField> label_;
};

// A row of radio buttons, one per label, index 0, 1, ... in label order. A tap
// on a button (ended less than 44 points from its begin in x and in y) selects
// it and then sends "change", also when it was selected already. Until
// `selected` is first set no button shows selected and it answers 0.
class RadioButtonBar : public Sprite {
  public:
    static constexpr float DEFAULT_FONT_SIZE = 16;

    RadioButtonBar(const UiKit& kit, float x, float y, const QStringList& labels,
                   float fontSize = DEFAULT_FONT_SIZE);

    int selected() const { return selected_; }
    // Selects the button with that index and unselects the others; an index no
    // button has leaves them all unselected (and is kept).
    void setSelected(int index);

    int numButtons() const { return static_cast<int>(buttons_.size()); }
    RadioButton& button(int index) const { return *buttons_.at(index); }

  private:
    void onTouch(const TouchEvent& event);

    std::vector<std::shared_ptr<RadioButton>> buttons_;
    int selected_ = 0;
    TapTracker tap_{TapRule::RADIO};
};

}  // namespace ulvar
