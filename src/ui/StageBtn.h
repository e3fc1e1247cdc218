#pragma once

#include "display/Controls.h"
#include "display/TextureAtlas.h"
#include "ui/TapTest.h"

#include <QString>

#include <memory>

namespace ulvar {

class Touch;
class TouchEvent;

// The kit's text push button (the pages' bottom rows, the menu sections, the
// notification windows): "btn1_up" at rest, "btn1_down" while pressed, a
// white bold "Amble" label centred both ways. A selected button shows
// "btn1_down" at rest too, so one of a row of filter buttons looks held down.
class StageBtn : public Button {
  public:
    static inline const QString UP_TEXTURE = QStringLiteral("btn1_up");
    static inline const QString DOWN_TEXTURE = QStringLiteral("btn1_down");
    static constexpr float FONT_SIZE = 12;

    // `ui`: the UI atlas (a missing atlas leaves the button without pictures).
    StageBtn(const TextureAtlasPtr& ui, const QString& text, float fontSize = FONT_SIZE);

    bool selected() const { return selected_; }
    void setSelected(bool selected);

    // The tap test: the ended touch of a tap, or null. A touch that begins on
    // the button is remembered; when it ends, wherever the finger is, it is a
    // tap if it ended less than 44 points from its begin in x and in y. An
    // event holding more than one touch is never a tap. Enabled or not is the
    // caller's to test.
    const Touch* touchIsEnd(const TouchEvent& event);
    // For a page's filter buttons, which act wherever the touch that began on
    // them ends: notes a touch beginning on this button in `begun`, and is
    // true once that touch ends.
    bool takeTouchBegunHere(const TouchEvent& event, bool& begun) const;

  private:
    TexturePtr up_, down_;
    bool selected_ = false;
    TapTracker tap_{TapRule::BUTTON};
};

using StageBtnPtr = std::shared_ptr<StageBtn>;

}  // namespace ulvar
