/*
 * Reads an XML file into a tree of ConfigValue nodes and answers dotted-path lookups on it. The
 * tree, the loaded flag and the current item live in one process-wide state that the static
 * methods share. A lookup loads the file if that has not been tried yet, then walks the tree one
 * path part at a time. isNull stores what it found as the current item, which getString without a
 * key then turns into text. After a failed load there is no tree, and lookups find nothing.
 */
#include "core/SystemConfig.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

namespace ulvar {

ConfigValue::ConfigValue() = default;
ConfigValue::ConfigValue(const ConfigValue&) = default;
ConfigValue::ConfigValue(ConfigValue&&) noexcept = default;
ConfigValue& ConfigValue::operator=(const ConfigValue&) = default;
ConfigValue& ConfigValue::operator=(ConfigValue&&) noexcept = default;
ConfigValue::~ConfigValue() = default;

namespace {

struct State {
    bool loaded = false;
    std::optional<ConfigValue> tree;
    // Points into tree, so it must be cleared whenever the tree is replaced; nullptr when the last
    // isNull found nothing.
    const ConfigValue* current = nullptr;
};

State& state() {
    static State s;
    return s;
}

// Adds a child under its name and gathers repeats in a list. The first "a" is stored as it is, the
// second turns the entry into a list of two, and a third is appended. readElement never returns a
// list itself, so a list here always means repeated siblings.
void addEntry(ConfigValue& map, const QString& name, ConfigValue value) {
    for (auto& [existingName, existing] : map.entries) {
        if (existingName != name) continue;
        if (existing.type != ConfigValue::Type::List) {
            ConfigValue list;
            list.type = ConfigValue::Type::List;
            list.items.push_back(std::move(existing));
            existing = std::move(list);
        }
        existing.items.push_back(std::move(value));
        return;
    }
    map.entries.emplace_back(name, std::move(value));
}

// Reads the element the reader stands on, up to its end.
ConfigValue readElement(QXmlStreamReader& reader) {
    ConfigValue map;
    map.type = ConfigValue::Type::Map;
    QString text;
    bool hasChildren = false;
    // Each nested call consumes its child's end tag, so the end tag seen here belongs to this
    // element.
    while (reader.readNext() != QXmlStreamReader::EndElement) {
        // The error stays in the reader, where parse finds it afterwards and discards the whole
        // tree.
        if (reader.hasError() || reader.atEnd()) return {};
        if (reader.isStartElement()) {
            hasChildren = true;
            // Copied before the recursion moves the reader on, since name() only views the current
            // token.
            const QString name = reader.name().toString();
            addEntry(map, name, readElement(reader));
        } else if (reader.isCharacters()) {
            // The reader may deliver one text in several pieces, for example around a CDATA
            // section.
            text += reader.text();
        }
    }
    // Text mixed in between child elements is dropped, as are attributes everywhere.
    if (hasChildren) return map;
    ConfigValue leaf;
    leaf.text = text.trimmed();
    return leaf;
}

std::optional<ConfigValue> parse(const QByteArray& bytes, const QString& path) {
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd() && !reader.isStartElement()) reader.readNext();
    if (!reader.isStartElement()) {
        SystemLogger::Warn(QStringLiteral("SysConfig: %1 has no root element").arg(path));
        return std::nullopt;
    }
    if (reader.name() != u"config") {
        SystemLogger::Warn(
            QStringLiteral("SysConfig: %1: root element is not \"config\"").arg(path));
        return std::nullopt;
    }
    ConfigValue root = readElement(reader);
    // The rest of the document must be well-formed too.
    while (!reader.atEnd()) reader.readNext();
    // Covers errors inside the root as well as after it, because the reader keeps its error once
    // raised.
    if (reader.hasError()) {
        SystemLogger::Warn(QStringLiteral("SysConfig: %1 is not well-formed (line %2): %3")
                               .arg(path)
                               .arg(reader.lineNumber())
                               .arg(reader.errorString()));
        return std::nullopt;
    }
    if (root.type != ConfigValue::Type::Map) {
        // A root without child elements is an empty tree.
        root = ConfigValue{};
        root.type = ConfigValue::Type::Map;
    }
    return root;
}

void ensureLoaded() {
    if (!state().loaded) SysConfig::load();
}

}  // namespace

const ConfigValue* ConfigValue::child(const QString& name) const {
    for (const auto& [n, v] : entries)
        if (n == name) return &v;
    return nullptr;
}

// A map inside a list still takes its place as an empty text, so the items "a", map, "b" give
// "a,,b".
QString ConfigValue::toText() const {
    switch (type) {
        case Type::Text:
            return text;
        case Type::List: {
            QStringList parts;
            for (const ConfigValue& item : items) parts << item.toText();
            return parts.join(u',');
        }
        case Type::Map:
            break;
    }
    return {};
}

void SysConfig::load(const QString& file) {
    State& s = state();
    // Set first: a missing or unusable file is not tried again in this run.
    s.loaded = true;
    // Tree and current item are dropped before any early return, so a failed reload leaves no old
    // values behind.
    s.tree.reset();
    s.current = nullptr;
    const QString path = file.isEmpty() ? AppPaths::appFile(FILE_NAME) : file;
    QFile f(path);
    if (!f.exists()) return;
    if (!f.open(QIODevice::ReadOnly)) {
        SystemLogger::Warn(
            QStringLiteral("SysConfig: cannot read %1: %2").arg(path, f.errorString()));
        return;
    }
    s.tree = parse(f.readAll(), path);
}

bool SysConfig::isLoaded() {
    return state().loaded;
}

// The root element's name is not part of the key. If "a" holds two "b" elements, "a.b.1" gives the
// second, as list indexes start at 0, and "a.b.*" gives the whole list. A part that goes below a
// text finds nothing. The pointer is valid until the next load or reset.
const ConfigValue* SysConfig::lookup(const QString& key) {
    ensureLoaded();
    const State& s = state();
    if (!s.tree) return nullptr;
    const ConfigValue* at = &*s.tree;
    const QStringList parts = key.split(u'.');
    for (const QString& part : parts) {
        if (part == u"*") return at;
        const ConfigValue* next = nullptr;
        if (at->type == ConfigValue::Type::Map) {
            next = at->child(part);
        } else if (at->type == ConfigValue::Type::List) {
            bool ok = false;
            const qulonglong index = part.toULongLong(&ok);
            if (ok && index < at->items.size()) next = &at->items[index];
        }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

bool SysConfig::isNull(const QString& key) {
    const ConfigValue* found = lookup(key);
    // Set even when nothing is found, so a following getString() gives "null" and not the text of
    // an earlier key.
    state().current = found;
    return found == nullptr;
}

// Does not load the file itself; it depends on an earlier isNull. A map that was found gives an
// empty text, not "null".
QString SysConfig::getString() {
    const ConfigValue* current = state().current;
    return current ? current->toText() : QStringLiteral("null");
}

QString SysConfig::getString(const QString& key) {
    const ConfigValue* found = lookup(key);
    return found ? found->toText() : QStringLiteral("null");
}

void SysConfig::resetForTests() {
    state() = State{};
}

}  // namespace ulvar
