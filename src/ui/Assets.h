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
class LoadingScreen;
class PolarContainer;

// The registry page layouts make their instruments from.
using InstrumentRegistry = TypeRegistry<DisplayObject>;
using InstrumentFactories = std::map<QString, InstrumentRegistry::Factory>;

// The app's shipped artwork and sounds, loaded once at start by two loaders: the
// UI atlas "ui_elements" at 2 pixels per point, and everything of the folders
// assets/instruments, assets/fxes and assets/speech at the screen scale ratio
// (a folder that is not there is left out). Then, stepped by the splash in
// frames of their own, the polar table and the instruments: the type registry
// is filled. Start-up completes exactly once, when both the UI atlas and the
// instruments are in, whichever comes last.
//
// A file that is missing or cannot be read is logged by its loader and counted
// as done, and an empty queue is done at once, so the splash never waits for
// ever.
class Assets {
  public:
    static inline const QString UI_ATLAS = QStringLiteral("ui_elements");
    static inline const QString UI_FOLDER = QStringLiteral("assets/textures/2");
    static constexpr float UI_SCALE = 2;
    static inline const QStringList ASSET_FOLDERS = {QStringLiteral("assets/instruments"),
                                                     QStringLiteral("assets/fxes"),
                                                     QStringLiteral("assets/speech")};

    // `factories`: the instrument types that can be made so far, by type name.
    Assets(const AppProperties& properties, PolarContainer& polar,
           InstrumentFactories factories = {});
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // Starts both loaders. When the instrument loader is done the splash steps
    // to the polar; at completion `onComplete` runs (once).
    void loadAssets(std::weak_ptr<LoadingScreen> splash, std::function<void()> onComplete);
    // Opens the current polar table (the splash's "Doing some maths..." step).
    void loadPolar();
    // Enters the instrument types in the registry, then completes if the UI
    // atlas is in too (the splash's "Building layouts..." step).
    void loadInstruments();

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

    PolarContainer& polar_;
    InstrumentFactories factories_;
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
