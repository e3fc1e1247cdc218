#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ulvar {

// One value of the configuration tree: the text of an element without child
// elements, the map of an element with children, or the list of the values of a
// name that occurs more than once among siblings.
struct ConfigValue {
    enum class Type { Text, Map, List };

    Type type = Type::Text;
    QString text;
    // Map entries in document order; names are unique (repeats became lists).
    std::vector<std::pair<QString, ConfigValue>> entries;
    std::vector<ConfigValue> items;

    // Declared here and defaulted in the .cpp: the members hold the type itself,
    // which must be complete before the special members are generated.
    ConfigValue();
    ConfigValue(const ConfigValue&);
    ConfigValue(ConfigValue&&) noexcept;
    ConfigValue& operator=(const ConfigValue&);
    ConfigValue& operator=(ConfigValue&&) noexcept;
    ~ConfigValue();

    const ConfigValue* child(const QString& name) const;
    // A text as it is, a list as its items' texts joined by ",", a map as "".
    QString toText() const;
};

// The system configuration configs/sys.xml in the app folder, read once per run
// at the first lookup. Keys are dotted paths ("alarmThresholds.depth.meter.high");
// a part "*" stops at the value reached so far, and a numeric part picks an item
// of a list.
class SysConfig {
  public:
    static inline const QString FILE_NAME = QStringLiteral("configs/sys.xml");

    // Looks `key` up, remembers the value found as the current item, and returns
    // true when nothing was found.
    static bool isNull(const QString& key);
    // The current item as text ("null" for nothing).
    static QString getString();
    // The value under `key` as text, leaving the current item alone.
    static QString getString(const QString& key);

    // Reads the configuration; an empty path means configs/sys.xml in the app
    // folder. The first lookup calls it.
    static void load(const QString& file = {});
    static bool isLoaded();
    // The value under `key`, or nullptr.
    static const ConfigValue* lookup(const QString& key);

    // Forgets the tree so the next lookup reads the file again.
    static void resetForTests();

    SysConfig() = delete;
};

}  // namespace ulvar
