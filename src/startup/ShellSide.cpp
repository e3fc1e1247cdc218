#include "startup/ShellSide.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"
#include "base/Timer.h"
#include "display/DeviceProfile.h"
#include "display/TextField.h"
#include "startup/DataSide.h"

namespace ulvar {

namespace {

struct StandInName {
    const char* name;
    const char* without;
};

constexpr StandInName CLOUD{"CloudHandler",
                            "no stored sign-in is restored and no polar list is asked for"};
constexpr StandInName PUSH{"WebsocketHandler", "the cloud push channel is not opened"};
constexpr StandInName POLAR_LIST{"PolarFileHandler", "the local polar list is not read"};
constexpr StandInName SOUND{"SoundHandler", "the data sound setting is not read"};
constexpr StandInName SCREEN{"ScreenSettings", "the keep-awake setting is not read"};
constexpr StandInName STATES{"SaveHandler", "instrument states are neither read nor saved"};
constexpr StandInName ALARMS{"AlarmHandler", "alarm files are neither read nor written"};

class NoCloud final : public ICloudSession {
  public:
    void load() override {}
    void getPolars() override {}
};
class NoPush final : public IPushChannel {
  public:
    void connect() override {}
};
class NoPolarList final : public IPolarList {
  public:
    void open() override {}
};
class NoSound final : public ISoundSetting {
  public:
    void load() override {}
};
class NoScreenSetting final : public IScreenSetting {
  public:
    void load() override {}
};
class NoStates final : public IInstrumentStates {
  public:
    void load() override {}
    void save() override {}
    void start() override {}
    bool hasState(const QString&) const override { return false; }
    std::optional<QString> getState(const QString&) const override { return std::nullopt; }
    void setState(const QString&, const QString&) override {}
};
class NoAlarmFiles final : public IAlarmFiles {
  public:
    void importAlarms() override {}
    void exportAlarms() override {}
};

class NoMenu final : public ShellMenu {
  public:
    bool open() const override { return false; }
};

// Where the page strip goes: the version and, once a second, the line on the
// data arriving (the demo's, with --demo).
class DataLineStrip final : public ShellPageStrip {
  public:
    DataLineStrip(const AppProperties& properties, const FontFactory& fonts,
                  std::function<QString()> line, const QString& version)
        : line_(std::move(line)), timer_(1000, 0) {
        const auto w = static_cast<float>(properties.screenWidth());
        const auto h = static_cast<float>(properties.screenHeight());
        auto title = fonts.getWhiteCenterFont(w, 40, 24);
        title->setText(QStringLiteral("Ulvar ") + version);
        title->setY(h / 2 - 60);
        addChild(title);
        data_ = fonts.getWhiteCenterFont(w - 20, 60, 14);
        data_->setPosition(10, h / 2 - 10);
        addChild(data_);
        refresh();
        timer_.onTick = [this] { refresh(); };
        timer_.start();
    }
    bool activePageKeepsBars() const override { return true; }

  private:
    void refresh() {
        if (line_) data_->setText(line_());
    }
    std::function<QString()> line_;
    TextFieldPtr data_;
    Timer timer_;
};

}  // namespace

struct ShellSide::StandIns {
    NoCloud cloud;
    NoPush push;
    NoPolarList polarList;
    NoSound sound;
    NoScreenSetting screen;
    NoStates states;
    NoAlarmFiles alarms;
};

// The data side loads these when it is made, before any source can run (the
// link reads the connection type, the parsers the wind correction): loading
// them again here could undo what the data has changed since (the direction
// unit follows the variation the GPS reports), so these steps find them loaded.
struct ShellSide::StoredSettings final : IStoredSettings {
    void loadConnectionSettings() override {}
    void loadUnits() override {}
    void loadWindCorrection() override {}
};

class ShellSide::Placeholders final : public ShellParts, public PopupLists {
  public:
    Placeholders(const AppProperties& properties, const FontFactory& fonts,
                 std::function<QString()> line, QString version)
        : properties_(properties),
          fonts_(fonts),
          line_(std::move(line)),
          version_(std::move(version)) {}

    DisplayObjectPtr makeTopBar(UlvarDizeve&) override { return std::make_shared<Sprite>(); }
    std::shared_ptr<ShellMenu> makeMenu(UlvarDizeve&) override {
        return std::make_shared<NoMenu>();
    }
    DisplayObjectPtr makeBottomBar(UlvarDizeve&) override { return std::make_shared<Sprite>(); }
    std::shared_ptr<ShellPageStrip> makePageStrip(UlvarDizeve&) override {
        return std::make_shared<DataLineStrip>(properties_, fonts_, line_, version_);
    }
    void close() override {}

  private:
    const AppProperties& properties_;
    const FontFactory& fonts_;
    std::function<QString()> line_;
    QString version_;
};

ShellSide::ShellSide(DataSide& data, const DeviceProfile& device, std::function<QString()> dataLine)
    : standIns_(std::make_unique<StandIns>()),
      storedSettings_(std::make_unique<StoredSettings>()),
      services_{storedSettings_.get(), &standIns_->cloud, &standIns_->push,
                &standIns_->polarList, &standIns_->sound, &standIns_->screen,
                &standIns_->states,    &standIns_->alarms},
      properties_(data.saveLogSetting(), AppPaths::appFile(AppProperties::DESCRIPTOR_FILE)),
      startup_(device, properties_, services_),
      frames_(startup_.runtime()),
      fonts_(properties_),
      assets_(properties_, data.polar()) {
    placeholders_ = std::make_unique<Placeholders>(properties_, fonts_, std::move(dataLine),
                                                   properties_.getVersionNumber());
    root_ = std::make_shared<UlvarDizeve>(UlvarDizeve::Deps{properties_, assets_, fonts_, textures_,
                                                            frames_, data.polar(), services_,
                                                            *placeholders_, *placeholders_});
    startup_.runtime().stage().setColor(0x0B1F33);
}

ShellSide::~ShellSide() {
    // The views go while the display and the services they hold on to are still there.
    root_->removeFromParent(true);
    root_.reset();
}

void ShellSide::start() {
    startup_.start(root_);
}

void ShellSide::installCloudSession(ICloudSession* service) {
    services_.cloud = service ? service : &standIns_->cloud;
}
void ShellSide::installPushChannel(IPushChannel* service) {
    services_.push = service ? service : &standIns_->push;
}
void ShellSide::installPolarList(IPolarList* service) {
    services_.polarList = service ? service : &standIns_->polarList;
}
void ShellSide::installSoundSetting(ISoundSetting* service) {
    services_.sound = service ? service : &standIns_->sound;
}
void ShellSide::installScreenSetting(IScreenSetting* service) {
    services_.screen = service ? service : &standIns_->screen;
}
void ShellSide::installInstrumentStates(IInstrumentStates* service) {
    services_.states = service ? service : &standIns_->states;
}
void ShellSide::installAlarmFiles(IAlarmFiles* service) {
    services_.alarms = service ? service : &standIns_->alarms;
}

QStringList ShellSide::standIns() const {
    const StandIns& s = *standIns_;
    const std::pair<bool, StandInName> all[] = {
        {services_.cloud == &s.cloud, CLOUD},
        {services_.push == &s.push, PUSH},
        {services_.polarList == &s.polarList, POLAR_LIST},
        {services_.sound == &s.sound, SOUND},
        {services_.screen == &s.screen, SCREEN},
        {services_.states == &s.states, STATES},
        {services_.alarms == &s.alarms, ALARMS},
    };
    QStringList names;
    for (const auto& [standIn, n] : all)
        if (standIn) names << QString::fromLatin1(n.name);
    return names;
}

void ShellSide::checkServices() const {
    const QStringList names = standIns();
    for (const StandInName& n : {CLOUD, PUSH, POLAR_LIST, SOUND, SCREEN, STATES, ALARMS}) {
        if (!names.contains(QString::fromLatin1(n.name))) continue;
        SystemLogger::Error(QStringLiteral("shell service stand-in: %1 (%2)")
                                .arg(QString::fromLatin1(n.name), QString::fromLatin1(n.without)));
    }
}

}  // namespace ulvar
