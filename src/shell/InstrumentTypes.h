#pragma once

#include "base/SystemLogger.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>

namespace ulvar {

// One instrument type that page layouts may name: its qualified type name and
// the atlas it draws from (empty for the polar chooser, which takes "digital_a").
struct InstrumentType {
    const char* atlas;
    const char* typeName;
};

// Every instrument type, in the order the asset loader enters them: each atlas
// is built right before its type; the polar chooser has no atlas and comes last.
inline constexpr std::array<InstrumentType, 20> INSTRUMENT_TYPES = {{
    {"compass", "components.instruments.Compass"},
    {"heading", "components.instruments.Heading"},
    {"app_wind", "components.instruments.ApparentWindAngle"},
    {"true_wind", "components.instruments.TrueWindAngle"},
    {"digital_a", "components.instruments.digital.DigitalA"},
    {"digital_b", "components.instruments.digital.DigitalB"},
    {"digital_c", "components.instruments.digital.DigitalC"},
    {"digital_d", "components.instruments.digital.DigitalD"},
    {"digital_e", "components.instruments.digital.DigitalE"},
    {"waypoint_hu", "components.instruments.WaypointHU"},
    {"speed", "components.instruments.SpeedVessel"},
    {"vmg", "components.instruments.VmgSpeed"},
    {"tacticomp", "components.instruments.Durodovuv"},
    {"depth", "components.instruments.DbtDepth"},
    {"temperature", "components.instruments.MtwTemperature"},
    {"ground_wind", "components.instruments.GroundWind"},
    {"perf1", "components.instruments.Perf1"},
    {"perf3", "components.instruments.Perf3"},
    {"polar", "components.instruments.Polar"},
    {"", "components.instruments.PolarControl"},
}};

// Makes objects by type name without arguments: the registry the page layouts
// create their instruments from. A type may be entered before anything can make
// it (its factory is empty); asking for it then, or for a name never entered,
// gives nothing and one log line, so a page built from a layout simply goes
// without that instrument.
template <class Product>
class TypeRegistry {
  public:
    using Factory = std::function<std::shared_ptr<Product>()>;

    // Enters the name, or gives an entered one its factory (empty: none yet).
    void enter(const QString& typeName, Factory factory = {}) {
        auto it = factories_.find(typeName);
        if (it == factories_.end()) {
            names_ << typeName;
            factories_.emplace(typeName, std::move(factory));
        } else {
            it->second = std::move(factory);
        }
    }

    bool contains(const QString& typeName) const { return factories_.count(typeName) != 0; }
    bool canCreate(const QString& typeName) const {
        auto it = factories_.find(typeName);
        return it != factories_.end() && it->second;
    }
    // In the order they were entered.
    const QStringList& names() const { return names_; }

    // A new object of the type, or nothing (logged) when the type cannot be made.
    std::shared_ptr<Product> create(const QString& typeName) const {
        auto it = factories_.find(typeName);
        if (it == factories_.end()) {
            SystemLogger::Warn("unknown instrument type " + typeName + ": skipped");
            return nullptr;
        }
        if (!it->second) {
            SystemLogger::Info("instrument type " + typeName + " cannot be made yet: skipped");
            return nullptr;
        }
        return it->second();
    }

  private:
    QStringList names_;
    std::map<QString, Factory> factories_;
};

}  // namespace ulvar
