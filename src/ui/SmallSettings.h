#pragma once

#include "display/DisplayObject.h"
#include "shell/CloudAccount.h"
#include "shell/ShellServices.h"
#include "ui/TapTest.h"

#include <QString>

#include <functional>
#include <memory>

namespace ulvar {

class CheckBox;
class NmeaLogger;
class PlatformServices;
class RadioButtonBar;
class Slider;
class SpeedToUse;
class StageBtn;
class TextField;
class UiKit;
class WindCorrection;

// The small sections of the side menu. Each writes straight into the setting
// it shows, and that setting is stored at the moment it changes.

// An on/off setting as a section sees it: its value, and the setter that
// also stores it.
struct SwitchSetting {
    std::function<bool()> get;
    std::function<void(bool)> set;
};

// A check box with its white label to the right (10 points between them).
// Every change of the box flips the setting: box and setting start equal.
class CheckSection : public Sprite {
  public:
    static constexpr float GAP = 10;
    static constexpr float FONT_SIZE = 16;

    // `labelRows`: the label is this many box heights high, top-aligned.
    CheckSection(const UiKit& kit, SwitchSetting setting, const QString& label, int labelRows);

    CheckBox& box() const { return *box_; }
    const TextField& label() const { return *label_; }

  protected:
    std::shared_ptr<CheckBox> box_;
    std::shared_ptr<TextField> label_;

  private:
    SwitchSetting setting_;
};

// "Play sound when a new message is received": the data chime on or off.
class SoundSettings final : public CheckSection {
  public:
    SoundSettings(const UiKit& kit, SwitchSetting dataSound);
};

// The device's keep-screen-awake mode, stored under "alwaysOn": read once at
// start-up (on when nothing is stored), set on the platform at once.
class KeepScreenOn final : public IScreenSetting {
  public:
    static inline const QString STORE_KEY = QStringLiteral("alwaysOn");

    explicit KeepScreenOn(PlatformServices& platform) : platform_(platform) {}
    void load() override;
    bool on() const { return on_; }
    // Switches the mode and stores it.
    void set(bool on);
    void save() const;

  private:
    PlatformServices& platform_;
    bool on_ = true;
};

// "Keep screen always on".
class ScreenSettings final : public CheckSection {
  public:
    ScreenSettings(const UiKit& kit, KeepScreenOn& screen);
};

// "Save NMEA log file", the log's size and the "Upload file" button, which is
// enabled only while signed in to the cloud account.
class LogFileSettings final : public CheckSection {
  public:
    static constexpr float BUTTON_GAP = 5;

    LogFileSettings(const UiKit& kit, SwitchSetting saveLog, NmeaLogger& log,
                    CloudAccount& account);
    ~LogFileSettings() override;
    LogFileSettings(const LogFileSettings&) = delete;
    LogFileSettings& operator=(const LogFileSettings&) = delete;

    // "File size: 1.5 MB": bytes / 1048576 to two decimals, shortest form.
    static QString sizeLine(qint64 bytes);

    StageBtn& uploadButton() const { return *upload_; }
    const TextField& sizeText() const { return *size_; }

  private:
    // Shows the log's size; a log that cannot be sized leaves the text as it is.
    void refreshSize();

    NmeaLogger& log_;
    CloudAccount& account_;
    CloudAccount::ListenerId listener_ = 0;
    std::shared_ptr<StageBtn> upload_;
    std::shared_ptr<TextField> size_;
};

// "Vessel speed source for performance calculations": SOG or STW.
class SpeedSettings final : public Sprite {
  public:
    static constexpr float TITLE_HEIGHT = 72;
    static constexpr float BAR_TOP = 75;

    SpeedSettings(const UiKit& kit, SpeedToUse& speed);
    RadioButtonBar& bar() const { return *bar_; }

  private:
    std::shared_ptr<RadioButtonBar> bar_;
};

// "True wind angle correction": a slider from -45 to 45 in whole degrees;
// every step of a drag is stored at once.
class WindCorrectionSetting final : public Sprite {
  public:
    static constexpr float TITLE_HEIGHT = 24;
    static constexpr float SLIDER_TOP = 50;
    static constexpr float SLIDER_SHARE = 0.8f;

    WindCorrectionSetting(const UiKit& kit, WindCorrection& correction);
    ~WindCorrectionSetting() override;
    Slider& slider() const { return *slider_; }

  private:
    std::shared_ptr<Slider> slider_;
};

// The "about" picture with the version over it; a tap on it opens the maker's
// web site.
class AboutSettings final : public Sprite {
  public:
    // The maker's site: a placeholder under a reserved example domain.
    static inline const QString WEB_SITE = QStringLiteral("https://ulvar.example.org/");
    static constexpr float TEXT_TOP = 67;
    static constexpr float TEXT_HEIGHT = 120;

    AboutSettings(const UiKit& kit, const QString& version, PlatformServices& platform);
    const TextField& versionText() const { return *text_; }

  private:
    std::shared_ptr<TextField> text_;
    // Less than 44 points in x and y, and no drag under way at its end.
    TapTracker tap_{TapRule{44, false, false, true}};
};

}  // namespace ulvar
