#pragma once

// Shared pieces of the shell view tests: a temporary app folder made of copies
// of the real one, frames stepped by hand, and recording fakes of the services
// and parts the root display object calls.

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "core/Settings.h"
#include "display/DisplayRuntime.h"
#include "display/FontRegistry.h"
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
    bool isOpen = false;
};

class FakePageStrip final : public ShellPageStrip {
  public:
    bool activePageKeepsBars() const override { return keepsBars; }
    bool keepsBars = false;
};

// A list the gesture router names in its vertical events.
class FakeList final : public Sprite, public GestureListTarget {};

// The parts, made empty, writing "topBar", "menu", ... into the services'
// journal; the page strip also notes which parts the root had when it came.
class FakeShellParts final : public ShellParts, public PopupLists {
  public:
    explicit FakeShellParts(QStringList& journal) : journal_(journal) {}
    DisplayObjectPtr makeTopBar(UlvarDizeve&) override {
        journal_ << "topBar";
        return topBar = std::make_shared<Sprite>();
    }
    std::shared_ptr<ShellMenu> makeMenu(UlvarDizeve&) override {
        journal_ << "menu";
        return menu = std::make_shared<FakeMenu>();
    }
    DisplayObjectPtr makeBottomBar(UlvarDizeve&) override {
        journal_ << "bottomBar";
        return bottomBar = std::make_shared<Sprite>();
    }
    std::shared_ptr<ShellPageStrip> makePageStrip(UlvarDizeve& root) override;
    void close() override { ++popupCloses; }

    DisplayObjectPtr topBar, bottomBar;
    std::shared_ptr<FakeMenu> menu;
    std::shared_ptr<FakePageStrip> pageStrip;
    int popupCloses = 0;

  private:
    QStringList& journal_;
};

inline std::shared_ptr<ShellPageStrip> FakeShellParts::makePageStrip(UlvarDizeve& root) {
    QString seen = QStringLiteral("pageStrip");
    if (root.topBar() && root.menu() && root.stageBottom()) seen += " (bars and menu there)";
    journal_ << seen;
    return pageStrip = std::make_shared<FakePageStrip>();
}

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
        assets = std::make_unique<Assets>(properties, polar);
        root = std::make_shared<UlvarDizeve>(UlvarDizeve::Deps{
            properties, *assets, fonts, textures, frames, polar, fakes.services, parts, parts});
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
    std::shared_ptr<UlvarDizeve> root;
};

}  // namespace ulvar::test
