#include "ui/RadioButtonBar.h"

#include "display/Image.h"
#include "display/TextField.h"
#include "display/Touch.h"
#include "ui/FontFactory.h"
#include "ui/UiKit.h"

namespace ulvar {

namespace {
constexpr float LABEL_GAP = 5;
constexpr float BUTTON_SHARE_OF_MENU = 0.45f;
}  // namespace

RadioButton::RadioButton(const UiKit& kit, int index, const QString& text, float fontSize)
    : index_(index) {
    off_ = std::make_shared<Image>(kit.texture(QStringLiteral("Radio_btn_off")));
    on_ = std::make_shared<Image>(kit.texture(QStringLiteral("Radio_btn_on")));
    on_->setVisible(false);
    addChild(off_);
    addChild(on_);
    const Rect image = off_->localBounds();
    const float labelWidth = BUTTON_SHARE_OF_MENU * kit.menuWidth() - image.width - LABEL_GAP;
    label_ = kit.fonts().getWhiteLeftFont(labelWidth, image.height, fontSize);
    label_->setX(image.width + LABEL_GAP);
    label_->setText(text);
    addChild(label_);
}

void RadioButton::setSelected(bool selected) {
    selected_ = selected;
    on_->setVisible(selected);
    off_->setVisible(!selected);
}

RadioButtonBar::RadioButtonBar(const UiKit& kit, float x, float y, const QStringList& labels,
                               float fontSize) {
    setPosition(x, y);
    for (int i = 0; i < labels.size(); ++i) {
        auto button = std::make_shared<RadioButton>(kit, i, labels[i], fontSize);
        button->setX(static_cast<float>(i) * button->width());
        addChild(button);
        buttons_.push_back(std::move(button));
    }
    addEventListener(TouchEvent::TOUCH,
                     [this](Event& e) { onTouch(static_cast<const TouchEvent&>(e)); });
}

void RadioButtonBar::setSelected(int index) {
    selected_ = index;
    for (const auto& b : buttons_) b->setSelected(b->index() == index);
}

void RadioButtonBar::onTouch(const TouchEvent& event) {
    const Touch* tap = tap_.take(event, *this);
    if (!tap) return;
    for (const auto& b : buttons_)
        if (tap->isTouching(b.get())) {
            setSelected(b->index());
            dispatchEventWith(DisplayEvents::CHANGE);
            return;
        }
}

}  // namespace ulvar
