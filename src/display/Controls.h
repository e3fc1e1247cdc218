#pragma once

#include "display/DisplayObject.h"
#include "display/Image.h"
#include "display/TextField.h"

#include <QString>

#include <memory>

namespace ulvar {

class Quad;
class TouchEvent;

namespace ControlEvents {
inline const QString FOCUS_IN = QStringLiteral("focusIn");
inline const QString FOCUS_OUT = QStringLiteral("focusOut");
}  // namespace ControlEvents

// A push button from an up and a down texture with an optional centred label.
// Shows the down texture while pressed by a touch that is still over it, and
// sends "triggered" when such a touch ends over it. A disabled button is drawn
// at half alpha and does not react.
class Button : public DisplayObjectContainer {
  public:
    explicit Button(TexturePtr upState, const QString& text = {}, TexturePtr downState = nullptr);

    const TexturePtr& upState() const { return up_; }
    void setUpState(TexturePtr t);
    const TexturePtr& downState() const { return down_; }
    void setDownState(TexturePtr t);
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isDown() const { return pressed_; }

    QString text() const;
    void setText(const QString& t);
    // The label (made on first need), as wide and high as the button.
    TextField& textField();

  private:
    void onTouch(TouchEvent& e);
    void refresh();

    TexturePtr up_, down_;
    std::shared_ptr<Image> background_;
    std::shared_ptr<TextField> label_;
    bool enabled_ = true;
    bool pressed_ = false;
};

// A toggle from two skins ("pipa_on" and "pipa_off" in the app). A tap (a touch
// that ends over it) flips isSelected; every change of the flag sends "change".
class CheckBox : public DisplayObjectContainer {
  public:
    CheckBox(TexturePtr onSkin, TexturePtr offSkin);

    bool isSelected() const { return selected_; }
    void setIsSelected(bool s);

  private:
    std::shared_ptr<Image> on_, off_;
    bool selected_ = false;
};

// A single-line text input over a background image. A tap focuses it ("focusIn");
// key presses and input-method text edit it while focused; each change of the
// text sends "change". `restrict` limits the characters that can be typed
// ("0-9"; ranges and single characters, a leading "^" excludes); password
// masking shows a bullet per character.
class TextInput : public DisplayObjectContainer {
  public:
    TextInput(TexturePtr background, float width, float height);
    ~TextInput() override;

    const QString& text() const { return text_; }
    void setText(const QString& t);
    const QString& restrict() const { return restrict_; }
    void setRestrict(const QString& r) { restrict_ = r; }
    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool p);
    int maxChars() const { return maxChars_; }
    void setMaxChars(int m) { maxChars_ = m; }
    void setPadding(float left, float top);
    // The text look: face, size, colour ("Amble", 15, black unless set).
    TextField& textField() { return *field_; }
    bool hasFocus() const;
    void setFocus();

    // Whether a character passes the restriction.
    bool accepts(QChar c) const;

    // Called by the runtime.
    void focusChanged(bool focused);
    void keyPress(int qtKey, const QString& text);
    void insertText(const QString& text);
    void runtimeGone() {}

    float boxWidth() const { return w_; }
    float boxHeight() const { return h_; }

  private:
    void refresh();

    float w_, h_;
    float padLeft_ = 10, padTop_ = 5;
    QString text_;
    QString restrict_;
    bool password_ = false;
    int maxChars_ = 0;
    std::shared_ptr<Image> background_;
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Quad> caret_;
};

}  // namespace ulvar
