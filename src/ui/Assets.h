#pragma once

#include "display/AssetManager.h"
#include "display/DisplayObject.h"
#include "shell/InstrumentTypes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace ulvar {

class AppProperties;
class InstrumentAtlas;
class LoadingScreen;
class PolarContainer;

// The registry page layouts make their instruments from.
using InstrumentRegistry = TypeRegistry<DisplayObject>;
using InstrumentFactories = std::map<QString, InstrumentRegistry::Factory>;
// The instrument atlases are made by the instrument framework, from the
// description text of the atlas of that name; nothing when it cannot be read.
using InstrumentAtlasPtr = std::shared_ptr<const InstrumentAtlas>;
using InstrumentAtlasReader =
    std::function<InstrumentAtlasPtr(const QString& name, const QString& description)>;

// The app's shipped artwork and sounds, loaded once at start by two loaders: the
// UI atlas "ui_elements" at 2 pixels per point, and everything of the folders
// assets/instruments, assets/fxes and assets/speech at the screen scale ratio
// (a folder that is not there is left out). Then, stepped by the splash in
// frames of their own, the polar table and the instruments: the instrument
// atlases are built from their descriptions, the type registry is filled and
// the pictures of assets/instruments are named. Start-up completes exactly
// once, when both the UI atlas and the instruments are in, whichever comes last.
//
// A file that is missing or cannot be read is logged by its loader and counted
// as done, and an empty queue is done at once, so the splash never waits for
// ever. An atlas whose description is missing or unreadable is logged and left
// out: its instrument type goes without.
class Assets {
  public:
    static inline const QString UI_ATLAS = QStringLiteral("ui_elements");
    static inline const QString UI_FOLDER = QStringLiteral("assets/textures/2");
    static constexpr float UI_SCALE = 2;
    static inline const QStringList ASSET_FOLDERS = {QStringLiteral("assets/instruments"),
                                                     QStringLiteral("assets/fxes"),
                                                     QStringLiteral("assets/speech")};
    static inline const QString INSTRUMENT_FOLDER = QStringLiteral("assets/instruments");
    // Pictures of the instrument folder that are named (the other files are not).
    static inline const QStringList INSTRUMENT_PICTURES = {QStringLiteral("png"),
                                                           QStringLiteral("atf")};
    // Atlases that are also known under a second name, built from the one
    // description of the first: the tactical compass is asked for by both.
    static inline const std::map<QString, QString> ATLAS_ALIASES = {
        {QStringLiteral("tacticomp"), QStringLiteral("durodovuv")}};
    // The name of the description an atlas is built from.
    static QString descriptionOf(const QString& atlas);

    // `factories`: the instrument types that can be made so far, by type name;
    // `readAtlas`: how the instrument atlases are made (none: there are none).
    Assets(const AppProperties& properties, PolarContainer& polar,
           InstrumentFactories factories = {}, InstrumentAtlasReader readAtlas = {});
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // Starts both loaders. When the instrument loader is done the splash steps
    // to the polar; at completion `onComplete` runs (once).
    void loadAssets(std::weak_ptr<LoadingScreen> splash, std::function<void()> onComplete);
    // Opens the current polar table (the splash's "Doing some maths..." step).
    void loadPolar();
    // Builds the instrument atlases, each right before its type is entered in
    // the registry, names the instrument pictures, then completes if the UI
    // atlas is in too (the splash's "Building layouts..." step). Each
    // description is dropped from the loader once its atlas is built.
    void loadInstruments();

    // The instrument atlas of that name, or nothing.
    InstrumentAtlasPtr getInstrument(const QString& name) const;
    // The picture of assets/instruments of that name (without extension), or nothing.
    TexturePtr getAtlas(const QString& name) const;

    // Instrument pictures, their descriptions and the sound clips.
    AssetManager& assets() { return *assets_; }
    // The UI atlas.
    AssetManager& uiAssets() { return uiAssets_; }
    InstrumentRegistry& instrumentTypes() { return registry_; }
    const InstrumentRegistry& instrumentTypes() const { return registry_; }

    bool uiReady() const { return uiReady_; }
    bool instrumentsReady() const { return instrumentsReady_; }
    bool completed() const { return completed_; }

  private:
    void complete();
    // Builds the atlas of that name unless it is there already.
    void buildAtlas(const QString& name);

    PolarContainer& polar_;
    InstrumentFactories factories_;
    InstrumentAtlasReader readAtlas_;
    std::map<QString, InstrumentAtlasPtr> instrumentAtlases_;
    std::map<QString, TexturePtr> instrumentTextures_;
    AssetManager uiAssets_;
    std::unique_ptr<AssetManager> assets_;
    InstrumentRegistry registry_;
    std::weak_ptr<LoadingScreen> splash_;
    std::function<void()> onComplete_;
    bool uiReady_ = false;
    bool instrumentsReady_ = false;
    bool completed_ = false;
};

}  // namespace ulvar
