/*
 * Loads the pictures and descriptions for the interface and the instruments and hands them out by
 * name. loadAssets() starts two queues: the interface atlas, and the general folders, whose end
 * moves the splash screen on to the polar step. loadInstruments() then builds atlases from the
 * loaded descriptions and fills the registry. The interface atlas and the instruments may finish
 * in either order; whichever is last calls complete(), which reports once.
 */
#include "ui/Assets.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"
#include "polar/PolarContainer.h"
#include "shell/AppProperties.h"
#include "ui/LoadingScreen.h"

#include <QFileInfo>

namespace ulvar {

Assets::Assets(const AppProperties& properties, PolarContainer& polar,
               InstrumentFactories factories, InstrumentAtlasReader readAtlas)
    : polar_(polar),
      factories_(std::move(factories)),
      readAtlas_(std::move(readAtlas)),
      uiAssets_(UI_SCALE),
      assets_(std::make_unique<AssetManager>(static_cast<float>(properties.screenScaleRatio()))) {}

Assets::~Assets() = default;

void Assets::loadAssets(std::weak_ptr<LoadingScreen> splash, std::function<void()> onComplete) {
    // Both are stored before a queue starts, since the queues' callbacks use them. The splash is
    // held weakly: if it has gone, its status is simply not set.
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
        // A missing atlas is only logged; loading still counts as finished, so start-up goes on.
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

// Searches the alias table backwards, from alias to description name. A name that is no alias is
// returned unchanged.
QString Assets::descriptionOf(const QString& atlas) {
    for (const auto& [description, alias] : ATLAS_ALIASES)
        if (alias == atlas) return description;
    return atlas;
}

// Instrument types can share an atlas, so one already built is skipped, as is an empty name. The
// description must have been loaded by the general queue; it is dropped once read, whether or not
// an atlas came of it.
void Assets::buildAtlas(const QString& name) {
    if (name.isEmpty() || instrumentAtlases_.count(name)) return;
    const QString description = assets_->getXml(name);
    InstrumentAtlasPtr atlas;
    if (description.isEmpty())
        SystemLogger::Warn("instrument atlas " + name + ": no description " + INSTRUMENT_FOLDER +
                           "/" + name + ".xml");
    else if (!readAtlas_)
        SystemLogger::Warn("instrument atlas " + name + ": nothing builds instrument atlases");
    else
        atlas = readAtlas_(name, description);
    assets_->removeXml(name);
    if (!atlas) return;
    instrumentAtlases_.emplace(name, atlas);
    auto alias = ATLAS_ALIASES.find(name);
    // The alias is a second key to the same atlas, not another copy; emplace() leaves an entry
    // already under that key as it is.
    if (alias != ATLAS_ALIASES.end()) instrumentAtlases_.emplace(alias->second, atlas);
}

void Assets::loadInstruments() {
    for (const InstrumentType& type : INSTRUMENT_TYPES) {
        buildAtlas(QString::fromLatin1(type.atlas));
        const QString name = QString::fromLatin1(type.typeName);
        auto it = factories_.find(name);
        // A type with no factory is still entered, with an empty one.
        registry_.enter(name, it == factories_.end() ? InstrumentRegistry::Factory{} : it->second);
    }
    for (const QString& file : AssetManager::listFolder(AppPaths::appFile(INSTRUMENT_FOLDER))) {
        const QFileInfo info(file);
        if (!INSTRUMENT_PICTURES.contains(info.suffix())) continue;
        // Cut at the last dot, so "dial.big.png" is looked up as "dial.big".
        const QString name = file.left(file.lastIndexOf(QLatin1Char('.')));
        // A picture that could not be read was logged by the loader.
        if (TexturePtr texture = assets_->getTexture(name)) instrumentTextures_[name] = texture;
    }
    instrumentsReady_ = true;
    if (uiReady_) complete();
}

// Takes a description name or an alias; null if no such atlas was built.
InstrumentAtlasPtr Assets::getInstrument(const QString& name) const {
    auto it = instrumentAtlases_.find(name);
    return it == instrumentAtlases_.end() ? nullptr : it->second;
}

// Returns a single instrument picture, not an instrument atlas, or null if there is none of that
// name.
TexturePtr Assets::getAtlas(const QString& name) const {
    auto it = instrumentTextures_.find(name);
    return it == instrumentTextures_.end() ? nullptr : it->second;
}

void Assets::complete() {
    if (completed_) return;
    completed_ = true;
    if (onComplete_) {
        // The callback is moved out before it runs, so the member is already empty during the
        // call.
        auto done = std::move(onComplete_);
        onComplete_ = nullptr;
        done();
    }
}

}  // namespace ulvar
