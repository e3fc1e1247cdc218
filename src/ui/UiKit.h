#pragma once

#include "display/Texture.h"
#include "display/TextureAtlas.h"

#include <QString>

#include <functional>
#include <memory>
#include <set>

namespace ulvar {

class AppProperties;
class CheckBox;
class FontFactory;

// What the controls of the kit draw with and ask while they run: the UI atlas
// "ui_elements", the text presets, the screen model, and whether a one-finger
// drag is under way (the root's onMove, which the drop-downs consult at the end
// of a touch). The composition root makes one for the run; controls may keep a
// reference to it.
class UiKit {
  public:
    UiKit(TextureAtlasPtr atlas, const FontFactory& fonts, const AppProperties& properties,
          std::function<bool()> onMove);

    // A texture of the UI atlas; null (and one log line per name) when the
    // atlas has no such picture, so a control then shows nothing there.
    TexturePtr texture(const QString& name) const;
    // The atlas itself, for the kit's text buttons (null without one).
    const TextureAtlasPtr& atlas() const { return atlas_; }
    const FontFactory& fonts() const { return fonts_; }
    const AppProperties& properties() const { return properties_; }
    bool onMove() const { return onMove_(); }

    // The side menu's width (0.7 of the logical screen width): the radio
    // buttons and the drop-down rows size themselves from it.
    float menuWidth() const;

    // The skinned check box: "pipa_on" while selected, "pipa_off" while not,
    // sized to its pictures; taps toggle it and every change sends "change".
    std::shared_ptr<CheckBox> checkBox() const;

  private:
    TextureAtlasPtr atlas_;
    const FontFactory& fonts_;
    const AppProperties& properties_;
    std::function<bool()> onMove_;
    mutable std::set<QString> reported_;
};

}  // namespace ulvar
