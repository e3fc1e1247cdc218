#pragma once

#include "display/DisplayObject.h"
#include "display/Texture.h"
#include "shell/CloudAccount.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace ulvar {

class Image;
class StageBtn;
class TextField;
class TextInput;
class UiKit;

// The side menu's second section: signs in to the cloud account and out, shows
// why a sign-in failed, and, while signed in, a lamp with the state of the
// cloud polar list. Three looks (signed out, signed in, sign-in error); after
// each the menu stacks its sections again, with 90 points for this section
// while signed in and its full height otherwise.
class SignSettings final : public Sprite {
  public:
    enum class Look { SignedOut, SignedIn, Error };

    static constexpr float SIGNED_IN_HEIGHT = 90;
    // Tops within the section.
    static constexpr float ERROR_TOP = 0;
    static constexpr float EMAIL_LINE_TOP = 36;
    static constexpr float LAMP_TOP = 39;
    static constexpr float EMAIL_INPUT_TOP = 58;
    static constexpr float PASSWORD_LINE_TOP = 90;
    static constexpr float PASSWORD_INPUT_TOP = 110;
    static constexpr float SIGN_IN_TOP = 154;
    static constexpr float LAMP_SIZE = 12;
    static constexpr float LAMP_RADIUS = 4;
    static constexpr Color ERROR_COLOR = 0xFF0000;
    static constexpr Color IN_STEP_COLOR = 0x00CC00;
    static constexpr Color NOT_IN_STEP_COLOR = 0xFF0000;
    static constexpr Color REQUEST_COLOR = 0xFEFE00;

    // What the section asks of the menu it lies in.
    struct MenuHooks {
        // Stacks the sections with this height for the sign-in section.
        std::function<void(float signInHeight)> restack;
        // Sets the menu's content offset at once.
        std::function<void(float offset)> scrollTo;
        // The section's top within the menu's content.
        std::function<float()> signY;
    };

    struct Deps {
        const UiKit& kit;
        CloudAccount& account;
        MenuHooks menu;
        // On iOS the focus of an input does not move the menu.
        bool isIOS = false;
    };

    explicit SignSettings(const Deps& deps);
    ~SignSettings() override;
    SignSettings(const SignSettings&) = delete;
    SignSettings& operator=(const SignSettings&) = delete;

    // The section is shown for the first time (the menu holds it): takes the
    // signed-in look when the account has an e-mail and a token, else the
    // signed-out look.
    void start();

    Look look() const { return look_; }
    // The lamp's colour for a polar-list state: any unknown state is red.
    static Color lampColor(int status);
    Color lampShown() const { return lampColor_; }

    const TextField& errorLine() const { return *error_; }
    const TextField& emailLine() const { return *emailLine_; }
    const Image& lamp() const { return *lamp_; }
    TextInput& emailInput() const { return *email_; }
    TextInput& passwordInput() const { return *password_; }
    const TextField& passwordLine() const { return *passwordLine_; }
    StageBtn& signInButton() const { return *signIn_; }
    StageBtn& signOutButton() const { return *signOut_; }

  private:
    void take(Look look);
    void refreshLamp();
    TexturePtr lampTexture(Color color);

    Deps deps_;
    CloudAccount::ListenerId listener_ = 0;
    Look look_ = Look::SignedOut;
    std::shared_ptr<TextField> error_, emailLine_, passwordLine_;
    std::shared_ptr<Image> lamp_;
    std::shared_ptr<TextInput> email_, password_;
    std::shared_ptr<StageBtn> signIn_, signOut_;
    std::map<Color, TexturePtr> lampTextures_;
    Color lampColor_ = NOT_IN_STEP_COLOR;
};

}  // namespace ulvar
