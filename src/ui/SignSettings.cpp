#include "ui/SignSettings.h"

#include "display/Controls.h"
#include "display/Image.h"
#include "display/TextField.h"
#include "ui/FontFactory.h"
#include "ui/MenuSectionParts.h"
#include "ui/StageBtn.h"
#include "ui/UiKit.h"

#include <QImage>
#include <QPainter>

namespace ulvar {

namespace Parts = MenuSectionParts;

namespace {
const QString EMAIL = QStringLiteral("Email");
constexpr float LINE_HEIGHT = 20;
constexpr float ERROR_HEIGHT = 40;
constexpr float FONT_SIZE = 14;
// The lamp is drawn at this many pixels per point.
constexpr int LAMP_DENSITY = 2;
}  // namespace

SignSettings::SignSettings(const Deps& deps) : deps_(deps) {
    const UiKit& kit = deps_.kit;
    const float w = kit.menuWidth();

    error_ = Parts::leftLabel(kit, {}, ERROR_HEIGHT, FONT_SIZE);
    error_->setColor(ERROR_COLOR);
    error_->setVAlign(VAlign::Top);
    error_->setY(ERROR_TOP);
    addChild(error_);

    emailLine_ = Parts::centredLabel(kit, EMAIL, LINE_HEIGHT, FONT_SIZE);
    emailLine_->setY(EMAIL_LINE_TOP);
    addChild(emailLine_);

    lamp_ = std::make_shared<Image>(lampTexture(lampColor_));
    lamp_->setPosition(0, LAMP_TOP);
    addChild(lamp_);

    email_ = Parts::input(kit);
    email_->setY(EMAIL_INPUT_TOP);
    addChild(email_);

    passwordLine_ = Parts::centredLabel(kit, QStringLiteral("Password"), LINE_HEIGHT, FONT_SIZE);
    passwordLine_->setY(PASSWORD_LINE_TOP);
    addChild(passwordLine_);

    password_ = Parts::input(kit);
    password_->setDisplayAsPassword(true);
    password_->setY(PASSWORD_INPUT_TOP);
    addChild(password_);

    signOut_ = Parts::button(kit, QStringLiteral("Sign out"), [this] {
        deps_.account.signOut();
        take(Look::SignedOut);
    });
    signIn_ = Parts::button(kit, QStringLiteral("Sign in"), [this] {
        // The section tests nothing: the service answers for the texts.
        deps_.account.signIn(email_->text(), password_->text());
        if (deps_.menu.scrollTo) deps_.menu.scrollTo(0);
    });
    // Right half, five points toward the middle of three quarters.
    for (const auto& b : {signOut_, signIn_}) b->setX(3 * w / 4 - 5 - b->width() / 2);
    signOut_->setY(EMAIL_INPUT_TOP);
    signIn_->setY(SIGN_IN_TOP);
    addChild(signOut_);
    addChild(signIn_);

    auto focusMoves = [this](TextInput& input, float lineTop) {
        input.addEventListener(
            ControlEvents::FOCUS_IN,
            [this, lineTop](Event&) {
                if (deps_.isIOS || !deps_.menu.scrollTo || !deps_.menu.signY) return;
                deps_.menu.scrollTo(-(deps_.menu.signY() + lineTop));
            },
            this);
    };
    focusMoves(*email_, EMAIL_LINE_TOP);
    focusMoves(*password_, PASSWORD_LINE_TOP);

    // Hidden until the first look is taken.
    error_->setVisible(false);
    lamp_->setVisible(false);
    signOut_->setVisible(false);

    CloudAccount::Listener listener;
    listener.signInComplete = [this] { take(Look::SignedIn); };
    listener.signInError = [this](const QStringList& texts) {
        // One text per line, so two messages never run together.
        error_->setText(texts.join(QLatin1Char('\n')));
        take(Look::Error);
    };
    listener.polarListChanged = [this] { refreshLamp(); };
    listener_ = deps_.account.addListener(std::move(listener));
}

SignSettings::~SignSettings() {
    deps_.account.removeListener(listener_);
    email_->removeEventListenersOf(this);
    password_->removeEventListenersOf(this);
}

void SignSettings::start() {
    refreshLamp();
    take(deps_.account.signedIn() ? Look::SignedIn : Look::SignedOut);
}

void SignSettings::take(Look look) {
    look_ = look;
    const UiKit& kit = deps_.kit;
    const bool in = look == Look::SignedIn;
    error_->setVisible(look == Look::Error);
    if (in) {
        emailLine_->setText(deps_.account.email().value_or(QString()));
        emailLine_->setHAlign(HAlign::Left);
        emailLine_->setBoxSize(Parts::contentWidth(kit), LINE_HEIGHT);
        emailLine_->setX(Parts::padding(kit));
    } else if (look == Look::SignedOut) {
        emailLine_->setText(EMAIL);
        emailLine_->setHAlign(HAlign::Center);
        emailLine_->setBoxSize(kit.menuWidth(), LINE_HEIGHT);
        emailLine_->setX(0);
        email_->setText({});
        password_->setText({});
    }
    email_->setVisible(!in);
    passwordLine_->setVisible(!in);
    password_->setVisible(!in);
    signIn_->setVisible(!in);
    signOut_->setVisible(in);
    lamp_->setVisible(in);
    if (deps_.menu.restack) deps_.menu.restack(in ? SIGNED_IN_HEIGHT : height());
}

Color SignSettings::lampColor(int status) {
    switch (status) {
        case CloudAccount::LIST_IN_STEP:
            return IN_STEP_COLOR;
        case CloudAccount::LIST_REQUEST_RUNNING:
            return REQUEST_COLOR;
        default:
            return NOT_IN_STEP_COLOR;
    }
}

void SignSettings::refreshLamp() {
    lampColor_ = lampColor(deps_.account.polarListStatus());
    lamp_->setTexture(lampTexture(lampColor_));
}

TexturePtr SignSettings::lampTexture(Color color) {
    TexturePtr& t = lampTextures_[color];
    if (t) return t;
    const int side = static_cast<int>(LAMP_SIZE) * LAMP_DENSITY;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(color));
    const double r = LAMP_RADIUS * LAMP_DENSITY;
    p.drawEllipse(QPointF(side / 2.0, side / 2.0), r, r);
    p.end();
    t = Texture::fromImage(image, LAMP_DENSITY);
    return t;
}

}  // namespace ulvar
