#pragma once

// Shared pieces of the shell view tests: a temporary app folder made of copies
// of the real one, frames stepped by hand, and recording fakes of the services
// and parts the root display object calls.

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "core/Settings.h"
#include "display/DisplayRuntime.h"
#include "display/FontRegistry.h"
#include "display/Quad.h"
#include "logs/SaveLogSetting.h"
#include "polar/PolarContainer.h"
#include "shell/AppProperties.h"
#include "shell/ScreenModel.h"
#include "shell/ShellServices.h"
#include "support/TestSupport.h"
#include "ui/Assets.h"
#include "ui/FontFactory.h"
#include "ui/FrameDriver.h"
#include "ui/GestureEvents.h"
#include "ui/QuadBatcher.h"
#include "ui/ShellParts.h"
#include "ui/UlvarDizeve.h"
#include "ui/UlvarStage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ulvar::test {

// An app folder of its own for the test's lifetime, holding copies of the named
// files of the real app folder (relative paths). The fonts are registered from
// the real folder first: they are registered once for the whole process.
class AppFolderCopy {
  public:
    explicit AppFolderCopy(const QStringList& files = {}) : real_(AppPaths::appFolder()) {
        FontRegistry::ensureRegistered();
        for (const QString& f : files) copy(f);
        AppPaths::setAppFolder(dir_.path());
    }
    ~AppFolderCopy() { AppPaths::setAppFolder(QString()); }
    AppFolderCopy(const AppFolderCopy&) = delete;
    AppFolderCopy& operator=(const AppFolderCopy&) = delete;

    QString path() const { return dir_.path(); }
    QString realFile(const QString& relative) const { return QDir(real_).filePath(relative); }
    void copy(const QString& relative, const QString& as = {}) {
        const QString to = QDir(dir_.path()).filePath(as.isEmpty() ? relative : as);
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(QFile::copy(realFile(relative), to)) << relative.toStdString();
    }
    void write(const QString& relative, const QByteArray& bytes) {
        const QString to = QDir(dir_.path()).filePath(relative);
        QDir().mkpath(QFileInfo(to).path());
        QFile f(to);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

  private:
    QString real_;
    QTemporaryDir dir_;
};

// The UI atlas, the splash pictures and the demo polar.
inline QStringList splashFiles() {
    return {"assets/textures/2/ui_elements.png", "assets/textures/2/ui_elements.xml",
            "assets/textures/launch.png", "assets/textures/spinner.png", "configs/demo_polar.csv"};
}

// Frames run by hand: frame() calls every frame call once, in the order added.
class ManualFrames final : public FrameDriver {
  public:
    CallId addFrameCall(std::function<void()> call) override {
        calls_.push_back({next_, std::make_shared<std::function<void()>>(std::move(call))});
        return next_++;
    }
    void removeFrameCall(CallId id) override {
        std::erase_if(calls_, [id](const Call& c) { return c.id == id; });
    }
    void frame() {
        const auto snapshot = calls_;
        for (const Call& c : snapshot)
            if (std::any_of(calls_.begin(), calls_.end(),
                            [&](const Call& k) { return k.id == c.id; }))
                (*c.fn)();
    }
    int count() const { return static_cast<int>(calls_.size()); }

  private:
    struct Call {
        CallId id;
        std::shared_ptr<std::function<void()>> fn;
    };
    std::vector<Call> calls_;
    CallId next_ = 1;
};

// Every service the shell calls, writing "service.call" into one journal.
struct FakeShellServices {
    struct Settings final : IStoredSettings {
        QStringList& j;
        explicit Settings(QStringList& j) : j(j) {}
        void loadConnectionSettings() override { j << "settings.connection"; }
        void loadUnits() override { j << "settings.units"; }
        void loadWindCorrection() override { j << "settings.windCorrection"; }
        void saveConnectionSettings() override { j << "settings.saveConnection"; }
        void saveUnits() override { j << "settings.saveUnits"; }
    };
    struct Cloud final : ICloudSession {
        QStringList& j;
        explicit Cloud(QStringList& j) : j(j) {}
        void load() override { j << "cloud.load"; }
        void getPolars() override { j << "cloud.getPolars"; }
    };
    struct Push final : IPushChannel {
        QStringList& j;
        explicit Push(QStringList& j) : j(j) {}
        void connect() override { j << "push.connect"; }
    };
    struct PolarList final : IPolarList {
        QStringList& j;
        explicit PolarList(QStringList& j) : j(j) {}
        void open() override { j << "polarList.open"; }
    };
    struct Sound final : ISoundSetting {
        QStringList& j;
        explicit Sound(QStringList& j) : j(j) {}
        void load() override { j << "sound.load"; }
    };
    struct Screen final : IScreenSetting {
        QStringList& j;
        explicit Screen(QStringList& j) : j(j) {}
        void load() override { j << "screen.load"; }
    };
    struct States final : IInstrumentStates {
        QStringList& j;
        std::function<void()> onSave;
        std::map<QString, QString> states;
        explicit States(QStringList& j) : j(j) {}
        void load() override { j << "states.load"; }
        bool hasState(const QString& uid) const override { return states.count(uid) != 0; }
        std::optional<QString> getState(const QString& uid) const override {
            auto it = states.find(uid);
            return it == states.end() ? std::nullopt : std::optional<QString>(it->second);
        }
        void setState(const QString& uid, const QString& state) override { states[uid] = state; }
        void save() override {
            j << "states.save";
            if (onSave) onSave();
        }
        void start() override { j << "states.start"; }
    };
    struct Alarms final : IAlarmFiles {
        QStringList& j;
        std::function<void()> onExport;
        explicit Alarms(QStringList& j) : j(j) {}
        void importAlarms() override { j << "alarms.import"; }
        void exportAlarms() override {
            j << "alarms.export";
            if (onExport) onExport();
        }
    };

    QStringList journal;
    Settings settings{journal};
    Cloud cloud{journal};
    Push push{journal};
    PolarList polarList{journal};
    Sound sound{journal};
    Screen screen{journal};
    States states{journal};
    Alarms alarms{journal};
    ShellServices services{&settings, &cloud, &push, &polarList, &sound, &screen, &states, &alarms};

    QStringList take() {
        QStringList out = journal;
        journal.clear();
        return out;
    }
};

class FakeMenu final : public ShellMenu {
  public:
    bool open() const override { return isOpen; }
    void openClose() override { ++openCloses; }
    bool isOpen = false;
    int openCloses = 0;
};

// A list the gesture router names in its vertical events.
class FakeList final : public Sprite, public GestureListTarget {};

// The instrument feed, writing "add uid", "remove uid" and "replay" into a journal.
class FakeFeed final : public InstrumentFeed {
  public:
    void addInstrument(PageInstrument& i) override {
        journal << "add " + i.id();
        registered.push_back(&i);
    }
    void removeInstrument(PageInstrument& i) override {
        auto it = std::find(registered.begin(), registered.end(), &i);
        if (it == registered.end()) return;
        registered.erase(it);
        journal << "remove " + i.id();
    }
    void replayHub() override { journal << "replay"; }
    QStringList take() {
        QStringList out = journal;
        journal.clear();
        return out;
    }
    // The uids registered now, in order.
    QStringList ids() const {
        QStringList out;
        for (PageInstrument* i : registered) out << i->id();
        return out;
    }
    QStringList journal;
    std::vector<PageInstrument*> registered;
};

// An instrument of a 100 x 50 design that notes what the page does with it.
class FakeInstrument final : public Sprite, public PageInstrument {
  public:
    explicit FakeInstrument(QString type) : type(std::move(type)) {
        addChild(std::make_shared<Quad>(100, 50));
    }
    QString id() const override { return id_; }
    void setId(const QString& id) override {
        id_ = id;
        calls << "id " + id;
    }
    void updateState(const QString& state) override { calls << "state " + state; }
    void dataInvalidated(RecordKey key) override { invalidated.push_back(key); }

    QString type;
    QStringList calls;
    std::vector<RecordKey> invalidated;

  private:
    QString id_;
};

// An instrument page that reads its layout, as the instrument pages do.
class LayoutPage final : public UlvarStage {
  public:
    LayoutPage(const Context& c, const QString& id, const QString& title)
        : UlvarStage(c, id, title) {
        buildFromFile();
    }
};

// The menu and the pages, writing "menu", "messagesStage", "stage1" ... into
// the services' journal; the first page also notes whether the bars were there.
class FakeShellParts final : public ShellParts, public PopupLists {
  public:
    explicit FakeShellParts(QStringList& journal) : journal_(journal) {}
    std::shared_ptr<ShellMenu> makeMenu(UlvarDizeve& root) override {
        journal_ << "menu";
        if (menuFactory) return menuFactory(root);
        return menu = std::make_shared<FakeMenu>();
    }
    std::shared_ptr<UlvarStage> makeMessagesStage(UlvarDizeve& root) override {
        QString seen = QStringLiteral("messagesStage");
        if (root.topBar() && root.menu() && root.stageBottom()) seen += " (bars and menu there)";
        journal_ << seen;
        return page(std::make_shared<UlvarStage>(root.stageContext(), "messages_stage",
                                                 "NMEA messages list"));
    }
    std::shared_ptr<UlvarStage> makeAlarmsStage(UlvarDizeve& root) override {
        journal_ << "alarmsStage";
        return page(std::make_shared<UlvarStage>(root.stageContext(), "alarms_stage", "Alarms"));
    }
    std::shared_ptr<UlvarStage> makeInstrumentStage(UlvarDizeve& root, int number) override {
        const QString id = QStringLiteral("stage%1").arg(number);
        journal_ << id;
        return page(std::make_shared<LayoutPage>(root.stageContext(), id,
                                                 QStringLiteral("Page %1").arg(number)));
    }
    void close() override { ++popupCloses; }

    // Makes the menu instead of the fake one when set.
    std::function<std::shared_ptr<ShellMenu>(UlvarDizeve&)> menuFactory;
    std::shared_ptr<FakeMenu> menu;
    std::vector<std::shared_ptr<UlvarStage>> pages;
    int popupCloses = 0;

  private:
    std::shared_ptr<UlvarStage> page(std::shared_ptr<UlvarStage> p) {
        pages.push_back(p);
        return p;
    }
    QStringList& journal_;
};

// A root display object on fakes, on a display of the screen model's logical
// size over its pixels, in temporary storage and an app folder of the files named.
struct RootRig {
    RootRig(const ScreenModel& model, const QStringList& appFiles)
        : screen(model),
          app(appFiles),
          properties(saveLog, QString()),
          rt(static_cast<float>(model.screenWidth), static_cast<float>(model.screenHeight),
             model.fullScreenWidth, model.fullScreenHeight) {
        properties.applyScreenModel(screen);
        assets = std::make_unique<Assets>(properties, polar, fakeInstruments());
        root = std::make_shared<UlvarDizeve>(UlvarDizeve::Deps{properties, *assets, fonts, textures,
                                                               frames, rt.juggler(), polar,
                                                               fakes.services, parts, parts, feed});
    }
    // Steps frames until the loading is done and the shell built; false when it never is.
    bool runToShell() {
        for (int i = 0; i < 10 && !root->shellBuilt(); ++i) {
            clock.advance(1);
            frames.frame();
        }
        return root->shellBuilt();
    }
    // The root goes first, off the display, while what it holds on to is still there.
    ~RootRig() {
        root->removeFromParent();
        root.reset();
    }

    ScreenModel screen;
    TempFolders folders;
    ScopedManualClock clock;
    AppFolderCopy app;
    SaveLogSetting saveLog;
    AppProperties properties;
    DisplayRuntime rt;
    FontFactory fonts{properties};
    RenderTextureContainer textures;
    ManualFrames frames;
    PolarContainer polar{SpeedToUse::instance(), [] { return false; }};
    std::unique_ptr<Assets> assets;
    FakeShellServices fakes;
    FakeShellParts parts{fakes.journal};
    FakeFeed feed;
    // Every instrument made, in order.
    std::vector<std::shared_ptr<FakeInstrument>> made;
    std::shared_ptr<UlvarDizeve> root;

    // Every instrument type makes a FakeInstrument, except the polar chooser,
    // which cannot be made.
    InstrumentFactories fakeInstruments() {
        InstrumentFactories f;
        for (const InstrumentType& t : INSTRUMENT_TYPES) {
            const QString name = QString::fromLatin1(t.typeName);
            if (name.endsWith("PolarControl")) continue;
            f[name] = [this, name] {
                return made.emplace_back(std::make_shared<FakeInstrument>(name));
            };
        }
        return f;
    }
};

}  // namespace ulvar::test
