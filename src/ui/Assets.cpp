#include "ui/Assets.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"
#include "polar/PolarContainer.h"
#include "shell/AppProperties.h"
#include "ui/LoadingScreen.h"

#include <QFileInfo>

namespace ulvar {

Assets::Assets(const AppProperties& properties, PolarContainer& polar,
               InstrumentFactories factories)
    : polar_(polar),
      factories_(std::move(factories)),
      uiAssets_(UI_SCALE),
      assets_(std::make_unique<AssetManager>(static_cast<float>(properties.screenScaleRatio()))) {}

Assets::~Assets() = default;

void Assets::loadAssets(std::weak_ptr<LoadingScreen> splash, std::function<void()> onComplete) {
    splash_ = std::move(splash);
    onComplete_ = std::move(onComplete);
    uiAssets_.enqueue(AppPaths::appFile(UI_FOLDER + QLatin1Char('/') + UI_ATLAS + ".png"));
    uiAssets_.enqueue(AppPaths::appFile(UI_FOLDER + QLatin1Char('/') + UI_ATLAS + ".xml"));
    for (const QString& folder : ASSET_FOLDERS) {
        const QString path = AppPaths::appFile(folder);
        if (QFileInfo(path).isDir())
            assets_->enqueue(path);
        else
            SystemLogger::Info("asset folder not there, left out: " + path);
    }
    uiAssets_.loadQueue([this](double progress) {
        if (progress < 1) return;
        uiReady_ = true;
        if (!uiAssets_.getTextureAtlas(UI_ATLAS))
            SystemLogger::Warn("the UI atlas " + UI_ATLAS + " could not be loaded");
        if (instrumentsReady_) complete();
    });
    assets_->loadQueue([this](double progress) {
        if (progress < 1) return;
        if (auto splash = splash_.lock())
            splash->setStatus(LoadingScreen::Status::STATUS_BEGIN_POLAR);
    });
}

void Assets::loadPolar() {
    polar_.load();
}

void Assets::loadInstruments() {
    for (const InstrumentType& type : INSTRUMENT_TYPES) {
        // The row's instrument atlas is built from its description just before
        // its type is entered, once the instrument framework reads them.
        const QString name = QString::fromLatin1(type.typeName);
        auto it = factories_.find(name);
        registry_.enter(name, it == factories_.end() ? InstrumentRegistry::Factory{} : it->second);
    }
    instrumentsReady_ = true;
    if (uiReady_) complete();
}

void Assets::complete() {
    if (completed_) return;
    completed_ = true;
    if (onComplete_) {
        auto done = std::move(onComplete_);
        onComplete_ = nullptr;
        done();
    }
}

}  // namespace ulvar
