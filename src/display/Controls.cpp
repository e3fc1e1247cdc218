/*
 * Implements a push button, a check box and a one-line text input on top of display objects. Each
 * control is a touch group that listens to its own touch events and changes its state through a
 * method that also updates its children. Button and TextInput redraw through refresh(), so a
 * change to their state has to be followed by it. Keyboard focus isn't stored in the input: it
 * belongs to the current DisplayRuntime, which may be absent. Typed text passes from keyPress()
 * through insertText() to setText(), which sends the change event.
 */
#include "display/Controls.h"

#include "display/DisplayRuntime.h"
#include "display/Quad.h"
#include "display/Touch.h"

namespace ulvar {

namespace {
// A touch that began on the object: whether it is over the object's bounds now.
bool over(const DisplayObject& object, const Touch& t) {
    // The touch is converted to the object's own coordinates, so the test also holds when the
    // object is moved or scaled.
    const Point p = t.getLocation(&object);
    return object.localBounds().contains(p);
}
}  // namespace

Button::Button(TexturePtr upState, const QString& text, TexturePtr downState)
    : up_(std::move(upState)), down_(std::move(downState)) {
    background_ = std::make_shared<Image>(up_);
    addChild(background_);
    setTouchGroup(true);
    if (!text.isEmpty()) setText(text);
    addEventListener(TouchEvent::TOUCH, [this](Event& e) { onTouch(static_cast<TouchEvent&>(e)); });
}

void Button::setUpState(TexturePtr t) {
    up_ = std::move(t);
    refresh();
}
void Button::setDownState(TexturePtr t) {
    down_ = std::move(t);
    refresh();
}

void Button::setEnabled(bool e) {
    enabled_ = e;
    // onTouch() ignores a disabled button, release included, so a press left set here would keep
    // it drawn as down.
    if (!e) pressed_ = false;
    refresh();
}

QString Button::text() const {
    return label_ ? label_->text() : QString();
}

void Button::setText(const QString& t) {
    textField().setText(t);
}

// The label is made on first demand and takes the size of the up picture at that moment, or 0 by 0
// without one. Merely calling this adds the child, whereas text() doesn't.
TextField& Button::textField() {
    if (!label_) {
        label_ = std::make_shared<TextField>(up_ ? up_->width() : 0, up_ ? up_->height() : 0,
                                             QString(), QStringLiteral("Amble"), 12, WHITE, true);
        addChild(label_);
    }
    return *label_;
}

void Button::refresh() {
    // Without a down picture the up picture stays during a press.
    background_->setTexture(pressed_ && down_ ? down_ : up_);
    setAlpha(enabled_ ? 1.f : 0.5f);
}

void Button::onTouch(TouchEvent& e) {
    if (!enabled_) return;
    const Touch* t = e.getTouch(this);
    if (!t) return;
    if (t->phase == TouchPhase::Began) {
        pressed_ = true;
    } else if (t->phase == TouchPhase::Moved) {
        // Sliding off the button releases it and sliding back presses it again, so a touch can be
        // abandoned by lifting outside.
        pressed_ = over(*this, *t);
    } else if (t->phase == TouchPhase::Ended) {
        const bool hit = pressed_ && over(*this, *t);
        pressed_ = false;
        // The button is back in its released look before listeners run, and nothing of it is used
        // after the dispatch.
        refresh();
        if (hit) dispatchEventWith(DisplayEvents::TRIGGERED, true);
        return;
    }
    refresh();
}

// ---------------------------------------------------------------------------

CheckBox::CheckBox(TexturePtr onSkin, TexturePtr offSkin) {
    on_ = std::make_shared<Image>(std::move(onSkin));
    off_ = std::make_shared<Image>(std::move(offSkin));
    on_->setVisible(false);
    addChild(off_);
    addChild(on_);
    setTouchGroup(true);
    addEventListener(TouchEvent::TOUCH, [this](Event& e) {
        const Touch* t = static_cast<TouchEvent&>(e).getTouch(this, TouchPhase::Ended);
        if (t && over(*this, *t)) setIsSelected(!selected_);
    });
}

void CheckBox::setIsSelected(bool s) {
    // Setting the current value sends no event, so a listener that writes the same value back
    // doesn't start a loop.
    if (s == selected_) return;
    selected_ = s;
    on_->setVisible(s);
    off_->setVisible(!s);
    dispatchEventWith(DisplayEvents::CHANGE);
}

// ---------------------------------------------------------------------------

TextInput::TextInput(TexturePtr background, float width, float height) : w_(width), h_(height) {
    if (background) {
        background_ = std::make_shared<Image>(std::move(background));
        background_->setWidth(width);
        background_->setHeight(height);
        addChild(background_);
    } else {
        // Without a skin the box still has its size for hits.
        auto box = std::make_shared<Quad>(width, height, WHITE);
        box->setAlpha(0.001f);
        addChild(box);
    }
    field_ = std::make_shared<TextField>(width - padLeft_, height - padTop_, QString(),
                                         QStringLiteral("Amble"), 15, BLACK, false);
    field_->setHAlign(HAlign::Left);
    field_->setVAlign(VAlign::Top);
    field_->setWordWrap(false);
    field_->setTouchable(false);
    addChild(field_);
    caret_ = std::make_shared<Quad>(1.5f, 17, BLACK);
    caret_->setVisible(false);
    addChild(caret_);
    // This has to follow the creation of both field_ and caret_, because setPadding() ends in
    // refresh(), which uses them.
    setPadding(padLeft_, padTop_);
    setTouchGroup(true);
    addEventListener(TouchEvent::TOUCH, [this](Event& e) {
        const Touch* t = static_cast<TouchEvent&>(e).getTouch(this, TouchPhase::Ended);
        if (t && over(*this, *t)) setFocus();
    });
}

TextInput::~TextInput() {
    // The comparison leaves the focus alone when another object holds it.
    if (DisplayRuntime* rt = DisplayRuntime::current(); rt && rt->focus() == this)
        rt->setFocus(nullptr);
    DisplayRuntime::forgetFocus(this);
}

void TextInput::setPadding(float left, float top) {
    padLeft_ = left;
    padTop_ = top;
    field_->setPosition(left, top);
    // Width 100 with a left padding of 5 leaves a box of 93. Padding larger than the control gives
    // 0, not a negative size.
    field_->setBoxSize(std::max(0.f, w_ - left - 2), std::max(0.f, h_ - top));
    refresh();
}

void TextInput::setText(const QString& t) {
    // maxChars_ and restrict_ aren't applied here but in insertText(), so text set by code is
    // taken as it is.
    if (t == text_) return;
    text_ = t;
    refresh();
    dispatchEventWith(DisplayEvents::CHANGE);
}

void TextInput::setDisplayAsPassword(bool p) {
    password_ = p;
    refresh();
}

bool TextInput::hasFocus() const {
    DisplayRuntime* rt = DisplayRuntime::current();
    return rt && rt->focus() == this;
}

void TextInput::setFocus() {
    if (DisplayRuntime* rt = DisplayRuntime::current()) rt->setFocus(this);
}

// Checks one character against restrict_, a list of characters and ranges that a leading ^
// inverts. With "^a-c", b is refused and d accepted; a lone ^ accepts everything. Without a
// restriction printable characters pass.
bool TextInput::accepts(QChar c) const {
    if (restrict_.isEmpty()) return c.isPrint();
    QString spec = restrict_;
    const bool exclude = spec.startsWith(QLatin1Char('^'));
    if (exclude) spec.remove(0, 1);
    bool inSet = false;
    for (int i = 0; i < spec.size(); ++i) {
        QChar from = spec[i];
        // A backslash makes the next character literal.
        if (from == QLatin1Char('\\') && i + 1 < spec.size()) from = spec[++i];
        QChar to = from;
        // A dash makes a range just when a character follows it: in "0-9-" the first joins 0 to 9
        // and the last stands for itself.
        if (i + 2 < spec.size() && spec[i + 1] == QLatin1Char('-')) {
            to = spec[i + 2];
            i += 2;
        }
        if (c >= from && c <= to) inSet = true;
    }
    return exclude ? !inSet : inSet;
}

// refresh() asks hasFocus() and not the parameter, so the runtime's focus must already be switched
// when this is called, or the caret shows the old state.
void TextInput::focusChanged(bool focused) {
    refresh();
    dispatchEventWith(focused ? ControlEvents::FOCUS_IN : ControlEvents::FOCUS_OUT);
}

// The result is collected first and set once, so a longer insertion sends one change event.
// Refused characters use up no room: with a limit of 5, "abcd" plus "ef" becomes "abcde". A limit
// of 0 or below means none.
void TextInput::insertText(const QString& typed) {
    QString next = text_;
    for (QChar c : typed) {
        if (maxChars_ > 0 && next.size() >= maxChars_) break;
        if (accepts(c)) next += c;
    }
    setText(next);
}

void TextInput::keyPress(int qtKey, const QString& typed) {
    switch (qtKey) {
        case Qt::Key_Backspace:
            if (!text_.isEmpty()) setText(text_.left(text_.size() - 1));
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
            // These keys give up the focus and return, so a line break or tab in typed never
            // enters the text.
            if (DisplayRuntime* rt = DisplayRuntime::current()) rt->setFocus(nullptr);
            return;
        default:
            insertText(typed);
    }
}

void TextInput::refresh() {
    // A password shows one bullet per character while text_ keeps the real content.
    field_->setText(password_ ? QString(text_.size(), QChar(0x2022)) : text_);
    // One line: text wider than the box shows its end, where typing goes on.
    field_->setHAlign(HAlign::Left);
    if (!field_->text().isEmpty() && field_->textBounds().width > field_->boxWidth())
        field_->setHAlign(HAlign::Right);
    const bool focused = hasFocus();
    caret_->setVisible(focused);
    if (focused) {
        // Empty text counts as a zero rectangle, which puts the caret 1 point after the padding.
        // With padding 4 and text from 0 to 30 it stands at 35.
        const Rect b = field_->text().isEmpty() ? Rect{} : field_->textBounds();
        caret_->setPosition(padLeft_ + b.x + b.width + 1, padTop_ + 1);
        caret_->setColor(field_->color());
    }
}

}  // namespace ulvar
