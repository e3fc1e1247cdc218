/*
 * Gives the controls their shared drawing resources and looks up atlas pictures, remembering which
 * missing names were already logged.
 */
#include "ui/UiKit.h"

#include "base/SystemLogger.h"
#include "display/Controls.h"
#include "ui/Menu.h"

namespace ulvar {

UiKit::UiKit(TextureAtlasPtr atlas, const FontFactory& fonts, const AppProperties& properties,
             std::function<bool()> onMove)
    : atlas_(std::move(atlas)), fonts_(fonts), properties_(properties), onMove_(std::move(onMove)) {
    // An empty function would throw when called, so a kit made without one answers that no drag is
    // under way.
    if (!onMove_) onMove_ = [] { return false; };
}

TexturePtr UiKit::texture(const QString& name) const {
    // A missing atlas is handled like a missing picture: null, and one warning per name.
    TexturePtr t = atlas_ ? atlas_->getTexture(name) : nullptr;
    if (!t) {
        // Once per name: a control built in every row must not flood the log.
        if (reported_.insert(name).second)
            SystemLogger::Warn("UI atlas has no picture \"" + name + "\"");
    }
    return t;
}

float UiKit::menuWidth() const {
    return Menu::widthFor(properties_);
}

std::shared_ptr<CheckBox> UiKit::checkBox() const {
    return std::make_shared<CheckBox>(texture(QStringLiteral("pipa_on")),
                                      texture(QStringLiteral("pipa_off")));
}

}  // namespace ulvar
