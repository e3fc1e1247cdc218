#pragma once

#include <functional>

namespace ulvar {

class AppProperties;
class Assets;
class Blinker;
class FontFactory;
class Juggler;
class LLNAngle;
class PolarContainer;
class RenderTextureContainer;
class SpeedToUse;
class UnitHandler;
struct ShellServices;

// What every instrument works with, made once by the composition root and
// shared by all of them (instruments are made by type name, with nothing but
// this): their artwork, fonts and render textures, the user's units with their
// change event, the display's tween clock for the needles, the blink clocks,
// the state saver, and whether a swipe is under way (no tap meanwhile).
struct InstrumentContext {
    Assets& assets;
    const FontFactory& fonts;
    RenderTextureContainer& textures;
    const AppProperties& properties;
    // The unit choice; every instrument hears its "unit-changed-event".
    UnitHandler& units;
    // Tweens of needles, advanced by the display's frames.
    Juggler& juggler;
    Blinker& blinker;
    // The state saver is read through the services at each use, so one
    // installed after the instruments were made is the one they write to.
    const ShellServices& services;
    // The root display object's onMove(): a one-finger drag is under way.
    std::function<bool()> swipeUnderWay;
    // The lay-line settings, the polar service (the loaded polar, and the reset
    // that clears the performance targets) and which boat speed the
    // performance instruments show; none where nothing provides them (such an
    // instrument goes without).
    LLNAngle* laylines = nullptr;
    PolarContainer* polar = nullptr;
    SpeedToUse* speedToUse = nullptr;
};

}  // namespace ulvar
