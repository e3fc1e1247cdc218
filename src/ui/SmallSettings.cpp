#include "ui/SmallSettings.h"

#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "display/Controls.h"
#include "display/Image.h"
#include "display/PlatformServices.h"
#include "display/TextField.h"
#include "display/Touch.h"
#include "logs/NmeaLogger.h"
#include "ui/FontFactory.h"
#include "ui/MenuSectionParts.h"
#include "ui/RadioButtonBar.h"
#include "ui/Slider.h"
#include "ui/StageBtn.h"
#include "ui/UiKit.h"

#include <QFileInfo>

#include <cmath>

namespace ulvar {

namespace Parts = MenuSectionParts;

// ---- check box sections ----

CheckSection::CheckSection(const UiKit& kit, SwitchSetting setting, const QString& label,
                           int labelRows)
    : setting_(std::move(setting)) {
    box_ = kit.checkBox();
    box_->setIsSelected(setting_.get());
    box_->setX(Parts::padding(kit));
    addChild(box_);
    const float x = box_->x() + box_->width() + GAP;
    label_ = kit.fonts().getWhiteLeftFont(std::max(0.f, kit.menuWidth() - x - Parts::padding(kit)),
                                          box_->height() * static_cast<float>(labelRows), FONT_SIZE,
                                          VAlign::Top);
    label_->setText(label);
    label_->setX(x);
    addChild(label_);
    // The box is not read: the setting flips with it, so the two stay equal.
    box_->addEventListener(DisplayEvents::CHANGE,
                           [this](Event&) { setting_.set(!setting_.get()); });
}

SoundSettings::SoundSettings(const UiKit& kit, SwitchSetting dataSound)
    : CheckSection(kit, std::move(dataSound),
                   QStringLiteral("Play sound when a new message is received"), 2) {}

void KeepScreenOn::load() {
    const auto stored = UlvarLocalStore::toBoolean(UlvarLocalStore::getItem(STORE_KEY));
    on_ = stored.value_or(true);
    platform_.setKeepScreenAwake(on_);
}

void KeepScreenOn::set(bool on) {
    on_ = on;
    platform_.setKeepScreenAwake(on_);
    save();
}

void KeepScreenOn::save() const {
    UlvarLocalStore::setItem(STORE_KEY, UlvarLocalStore::fromBoolean(on_));
}

ScreenSettings::ScreenSettings(const UiKit& kit, KeepScreenOn& screen)
    : CheckSection(kit, {[&screen] { return screen.on(); }, [&screen](bool on) { screen.set(on); }},
                   QStringLiteral("Keep screen always on"), 1) {}

// ---- NMEA log ----

LogFileSettings::LogFileSettings(const UiKit& kit, SwitchSetting saveLog, NmeaLogger& log,
                                 CloudAccount& account)
    : CheckSection(kit, std::move(saveLog), QStringLiteral("Save NMEA log file"), 1),
      log_(log),
      account_(account) {
    upload_ = Parts::button(kit, QStringLiteral("Upload file"), [this] {
        if (upload_->enabled()) log_.uploadToServer();
    });
    upload_->setPosition(label_->x(), box_->height() + BUTTON_GAP);
    upload_->setEnabled(account_.signedIn());
    addChild(upload_);

    const float x = upload_->x() + upload_->width() + CheckSection::GAP;
    size_ = kit.fonts().getWhiteLeftFont(std::max(0.f, kit.menuWidth() - x), upload_->height(),
                                         FONT_SIZE);
    size_->setPosition(x, upload_->y());
    addChild(size_);
    refreshSize();

    log_.addEventListener(
        NmeaLogger::FILE_SIZE_CHANGED, [this](Event&) { refreshSize(); }, this);
    CloudAccount::Listener listener;
    listener.signInComplete = [this] { upload_->setEnabled(true); };
    listener.signOut = [this] { upload_->setEnabled(false); };
    listener_ = account_.addListener(std::move(listener));
}

LogFileSettings::~LogFileSettings() {
    log_.removeEventListenersOf(this);
    account_.removeListener(listener_);
}

QString LogFileSettings::sizeLine(qint64 bytes) {
    const double mb = std::round(static_cast<double>(bytes) / 1048576.0 * 100) / 100;
    return QStringLiteral("File size: ") + QString::number(mb, 'g', 15) + QStringLiteral(" MB");
}

void LogFileSettings::refreshSize() {
    // Makes an empty log first while saving is on and there is none.
    const QFileInfo file(log_.getLogFile());
    if (!file.exists() || !file.isFile()) return;
    size_->setText(sizeLine(file.size()));
}

// ---- speed source ----

SpeedSettings::SpeedSettings(const UiKit& kit, SpeedToUse& speed) {
    TextFieldPtr title = kit.fonts().getWhiteCenterFont(Parts::contentWidth(kit), TITLE_HEIGHT,
                                                        CheckSection::FONT_SIZE);
    title->setText(QStringLiteral("Vessel speed source\nfor\nperformance calculations"));
    title->setX(Parts::padding(kit));
    addChild(title);
    bar_ =
        std::make_shared<RadioButtonBar>(kit, Parts::padding(kit), BAR_TOP,
                                         QStringList{QStringLiteral("SOG"), QStringLiteral("STW")});
    bar_->setSelected(speed.selected());
    // Every tap, on the chosen one too, stores and announces the choice.
    bar_->addEventListener(DisplayEvents::CHANGE, [this, &speed](Event&) {
        speed.setSelectedAndContainer(bar_->selected());
    });
    addChild(bar_);
}

// ---- wind correction ----

WindCorrectionSetting::WindCorrectionSetting(const UiKit& kit, WindCorrection& correction) {
    TextFieldPtr title = kit.fonts().getWhiteCenterFont(Parts::contentWidth(kit), TITLE_HEIGHT,
                                                        CheckSection::FONT_SIZE);
    title->setText(QStringLiteral("True wind angle correction"));
    title->setX(Parts::padding(kit));
    addChild(title);
    const double width = SLIDER_SHARE * kit.menuWidth();
    slider_ = std::make_shared<Slider>(kit, WindCorrection::MIN_CORRECTION,
                                       WindCorrection::MAX_CORRECTION, 1, width);
    slider_->setPosition(static_cast<float>((kit.menuWidth() - width) / 2), SLIDER_TOP);
    addChild(slider_);
    // Listening first: the stored value passes through once and is stored again.
    slider_->addEventListener(Slider::ACTUAL_VALUE_CHANGED, [this, &correction](Event&) {
        correction.setWindCorrection(slider_->actualValue());
    });
    slider_->setActualValue(correction.windCorrection());
}

WindCorrectionSetting::~WindCorrectionSetting() = default;

// ---- about ----

AboutSettings::AboutSettings(const UiKit& kit, const QString& version, PlatformServices& platform) {
    auto picture = std::make_shared<Image>(kit.texture(QStringLiteral("about")));
    const float w = picture->width();
    picture->setX((kit.menuWidth() - w) / 2);
    addChild(picture);
    text_ = kit.fonts().getWhiteCenterFont(w, TEXT_HEIGHT, 14, VAlign::Top);
    text_->setText(QStringLiteral("version ") + version);
    text_->setPosition(picture->x(), TEXT_TOP);
    addChild(text_);
    const UiKit* k = &kit;
    addEventListener(TouchEvent::TOUCH, [this, k, &platform](Event& e) {
        if (tap_.take(static_cast<TouchEvent&>(e), *this, k->onMove())) platform.openUrl(WEB_SITE);
    });
}

}  // namespace ulvar
