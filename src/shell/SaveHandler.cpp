/*
 * Keeps the instrument states in memory and writes the whole map to the local store when the clock
 * ticks or save() is called. Every state change restarts the clock, so a series of changes ends in
 * one write.
 */
#include "shell/SaveHandler.h"

#include "base/SystemLogger.h"
#include "core/UlvarLocalStore.h"
#include "polar/PolarDataContainer.h"

#include <QVariantMap>

namespace ulvar {

SaveHandler::SaveHandler(std::function<bool()> liveLink, const PolarDataContainer& learned)
    : liveLink_(std::move(liveLink)), learned_(learned) {
    clock_.onTick = [this] { save(); };
}

SaveHandler::~SaveHandler() = default;

void SaveHandler::setState(const QString& uid, const QString& state) {
    states_[uid] = state;
    start();
}

bool SaveHandler::hasState(const QString& uid) const {
    return states_.count(uid) != 0;
}

std::optional<QString> SaveHandler::getState(const QString& uid) const {
    auto it = states_.find(uid);
    if (it == states_.end()) return std::nullopt;
    return it->second;
}

void SaveHandler::load() {
    const UlvarLocalStore::Item bytes = UlvarLocalStore::getItem(STORE_KEY);
    if (!bytes) return;
    const auto value = UlvarLocalStore::deserialize(bytes);
    if (!value || value->typeId() != QMetaType::QVariantMap) {
        SystemLogger::Warn("the stored instrument states cannot be read; the layouts' states hold");
        return;
    }
    // Built aside and moved in whole, so states set before a successful load are lost, including
    // uids the store lacks. Loading has to come first.
    std::map<QString, QString> loaded;
    const QVariantMap map = value->toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) loaded[it.key()] = it.value().toString();
    states_ = std::move(loaded);
}

void SaveHandler::start() {
    // The reset makes the wait count from the latest change: changes at 0 s and 20 s give one
    // save, at 50 s.
    clock_.reset();
    clock_.start();
}

void SaveHandler::save() {
    // An empty liveLink_ counts as no link.
    if (liveLink_ && liveLink_()) {
        // saveCloudFile logs its own failure; the states below are stored regardless.
        learned_.saveCloudFile();
    } else if (clock_.running()) {
        clock_.stop();
    }
    QVariantMap map;
    for (const auto& [uid, state] : states_) map.insert(uid, state);
    UlvarLocalStore::setItem(STORE_KEY, UlvarLocalStore::serialize(map));
}

}  // namespace ulvar
