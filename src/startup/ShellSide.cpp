#include "startup/ShellSide.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "display/DeviceProfile.h"
#include "display/PlatformServices.h"
#include "gauges/Gauges.h"
#include "gauges/PolarInstruments.h"
#include "instruments/InstrumentAtlas.h"
#include "startup/DataSide.h"
#include "ui/PolarLoadingScreen.h"

namespace ulvar {

namespace {

// standIns() returns `name` and checkServices() finds the entry again by it, so the names must
// differ from one another; `without` is only the text for the log.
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
class NoAlarmFiles final : public IAlarmFiles {
  public:
    void importAlarms() override {}
    void exportAlarms() override {}
};

}  // namespace

// One object per replaceable service. Their addresses double as marks: standIns() compares the
// pointers in services_ with them, so they must stay in place for the shell's whole life.
struct ShellSide::StandIns {
    NoCloud cloud;
    NoPush push;
    NoPolarList polarList;
    NoSound sound;
    NoScreenSetting screen;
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
    // Saving is real, unlike the loads above: both calls write out what the shared settings and
    // unit objects hold at that moment.
    void saveConnectionSettings() override { SettingsConfigs::saveInstance(); }
    void saveUnits() override { UnitHandler::instance().saveUnits(); }
};

// The chooser's loading overlay is the root's.
struct ShellSide::RootPolarOverlay final : PolarOverlay {
    explicit RootPolarOverlay(ShellSide& side) : side(side) {}
    // The overlay is made before root_, so it keeps the shell and looks the root up on each call.
    // Until the root and its loading screen exist, opening and hiding do nothing.
    void open(const QString& name, const QString& file) override {
        if (side.root_ && side.root_->polarLoadingScreen())
            side.root_->polarLoadingScreen()->setPolarFile(name, file);
    }
    void hide() override {
        if (side.root_ && side.root_->polarLoadingScreen())
            side.root_->polarLoadingScreen()->setVisible(false);
    }
    ShellSide& side;
};

// Members are initialised in the order the header declares them, and that order matters here.
// services_ takes raw pointers from the handlers above it, and assets_ calls
// instrumentFactories(), which needs the instrument context and polar services and fills
// placeholderTypes_. The context is given assets_ before that is constructed, so making the
// factories must not load anything through it. The lambda over root_ likewise answers false until
// the root exists. The save handler's condition holds only with the socket status set and no demo
// connection.
ShellSide::ShellSide(DataSide& data, const DeviceProfile& device, MoreInstruments moreInstruments)
    : data_(data),
      standIns_(std::make_unique<StandIns>()),
      storedSettings_(std::make_unique<StoredSettings>()),
      saveHandler_(std::make_unique<SaveHandler>(
          [&data] { return Statuses::instance().socketStatus() && !data.link().isDemoConnected(); },
          data.polar().dataContainer())),
      keepScreenOn_(std::make_unique<KeepScreenOn>(PlatformServices::instance())),
      feed_(std::make_unique<InstrumentHandler>(data.hub(), data.liveData(), data.minMax())),
      feedPlace_(data.liveData().listen(ParserNotifier::ListenerSlot::InstrumentHandler, *feed_)),
      messages_(std::make_unique<MessagesHandler>(data.liveData())),
      services_{storedSettings_.get(), &standIns_->cloud, &standIns_->push,
                &standIns_->polarList, &standIns_->sound, keepScreenOn_.get(),
                saveHandler_.get(),    &standIns_->alarms},
      properties_(data.saveLogSetting(), AppPaths::appFile(AppProperties::DESCRIPTOR_FILE)),
      startup_(device, properties_, services_),
      frames_(startup_.runtime()),
      fonts_(properties_),
      instrumentContext_(std::make_unique<InstrumentContext>(
          InstrumentContext{assets_, fonts_, textures_, properties_, UnitHandler::instance(),
                            startup_.runtime().juggler(), blinker_, services_,
                            [this] { return root_ && root_->onMove(); }, &LLNAngle::instance(),
                            &data.polar(), &SpeedToUse::instance()})),
      polarOverlay_(std::make_unique<RootPolarOverlay>(*this)),
      polarServices_{&data.polar(), &SpeedToUse::instance(), nullptr, polarOverlay_.get()},
      assets_(properties_, data.polar(), instrumentFactories(moreInstruments),
              instrumentAtlasReader(properties_, fonts_)) {
    // The pages come before the root because the root is given them; messages_ and the juggler
    // they refer to already exist.
    pages_ = std::make_unique<ShellPages>(
        ShellPages::MessagesPage{data.liveData(), UnitHandler::instance(), *messages_,
                                 startup_.runtime().juggler(), textures_});
    // This is the pages' own struct, not a copy, so installCloudAccount() and installDataSound()
    // can still fill the two entries left empty here.
    MenuServices& menu = pages_->menuServices();
    menu.link = &data.link();
    menu.settings = &SettingsConfigs::instance();
    menu.screen = keepScreenOn_.get();
    // Both lambdas go through properties_ on each call, so the switch shows the current value even
    // when something else changed it.
    menu.saveLog = {[this] { return properties_.saveLogFileEnabled(); },
                    [this](bool on) { properties_.setSaveLogFileEnabled(on); }};
    menu.nmeaLog = &data.nmeaLog();
    menu.speed = &SpeedToUse::instance();
    menu.windCorrection = &WindCorrection::instance();
    menu.units = &UnitHandler::instance();
    menu.platform = &PlatformServices::instance();
    menu.version = properties_.getVersionNumber();
    root_ = std::make_shared<UlvarDizeve>(UlvarDizeve::Deps{
        properties_, assets_, fonts_, textures_, frames_, startup_.runtime().juggler(),
        data.polar(), services_, *pages_, popups_, *feed_});
    startup_.runtime().stage().setColor(0x0B1F33);
    // The handler needs the finished root, so it is made last and only then given to the data
    // side.
    notifications_ = std::make_unique<NotificationHandler>(*root_, properties_, fonts_, assets_);
    data_.installNotifications(notifications_.get());
    data_.installStateSaver(saveHandler_.get());
    data_.installConnectionSection(&pages_->connectionSection());
}

ShellSide::~ShellSide() {
    // The data side holds raw pointers into this shell. Clearing them first keeps it from calling
    // a handler that is being destroyed.
    data_.installConnectionSection(nullptr);
    data_.installNotifications(nullptr);
    data_.installStateSaver(nullptr);
    // The views go while the display and the services they hold on to are
    // still there; their instruments leave the feed and the min/max tracker first.
    feedPlace_.reset();
    feed_->removeAll();
    root_->removeFromParent(true);
    root_.reset();
}

// Builds the table in layers, later ones winning: a placeholder for each type, the real
// instruments, then whatever `more` adds.
InstrumentFactories ShellSide::instrumentFactories(const MoreInstruments& more) {
    InstrumentFactories real;
    registerInstruments(real, *instrumentContext_);
    registerPolarInstruments(real, *instrumentContext_, polarServices_);
    InstrumentFactories factories = placeholderInstruments(*instrumentContext_);
    for (const InstrumentType& type : INSTRUMENT_TYPES) {
        const QString name = QString::fromLatin1(type.typeName);
        // Compared with `real` before the merge, since afterwards a placeholder and a real factory
        // look alike. Only the part after the last dot is kept, so "a.b.DigitalA" is noted as
        // "instrument type: DigitalA". Types that only `more` supplies are still noted.
        if (!real.contains(name))
            placeholderTypes_ << QStringLiteral("instrument type: ") +
                                     name.section(QLatin1Char('.'), -1);
    }
    for (auto& [name, factory] : real) factories[name] = std::move(factory);
    if (more) more(factories, *instrumentContext_);
    return factories;
}

// The root is shared with the startup; root_ keeps its own share until the destructor lets it go.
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
// Goes to the menu's services rather than services_, so standIns() does not report on it. It has
// to be set before the menu is made.
void ShellSide::installCloudAccount(CloudAccount* account) {
    pages_->menuServices().account = account;
}
void ShellSide::installDataSound(SwitchSetting dataSound) {
    pages_->menuServices().dataSound = std::move(dataSound);
}
// The shell and the data side must save through the same object, so both are switched together.
void ShellSide::installInstrumentStates(IInstrumentStates* service) {
    services_.states = service ? service : saveHandler_.get();
    data_.installStateSaver(services_.states);
}
void ShellSide::installAlarmsPage(AlarmHandler* alarms) {
    pages_->setAlarms(alarms);
}

void ShellSide::installAlarmFiles(IAlarmFiles* service) {
    services_.alarms = service ? service : &standIns_->alarms;
}

// Worked out from the current pointers, with no flags to keep in step. Right after construction it
// gives five names, all but "ScreenSettings", because the keep-awake service is real from the
// start.
QStringList ShellSide::standIns() const {
    const StandIns& s = *standIns_;
    const std::pair<bool, StandInName> all[] = {
        {services_.cloud == &s.cloud, CLOUD},
        {services_.push == &s.push, PUSH},
        {services_.polarList == &s.polarList, POLAR_LIST},
        {services_.sound == &s.sound, SOUND},
        {services_.screen == &s.screen, SCREEN},
        {services_.alarms == &s.alarms, ALARMS},
    };
    QStringList names;
    for (const auto& [standIn, n] : all)
        if (standIn) names << QString::fromLatin1(n.name);
    return names;
}

QStringList ShellSide::standInParts() const {
    QStringList names = placeholderTypes_;
    // The tree is searched only once the shell is built; before that just the instrument types are
    // known. The qualified name is needed because this method hides the free function.
    if (root_->shellBuilt()) names << ulvar::standInParts(*root_);
    return names;
}

void ShellSide::checkServices() const {
    const QStringList names = standIns();
    for (const StandInName& n : {CLOUD, PUSH, POLAR_LIST, SOUND, SCREEN, ALARMS}) {
        if (!names.contains(QString::fromLatin1(n.name))) continue;
        SystemLogger::Error(QStringLiteral("shell service stand-in: %1 (%2)")
                                .arg(QString::fromLatin1(n.name), QString::fromLatin1(n.without)));
    }
}

}  // namespace ulvar
