#pragma once

#include "base/Timer.h"
#include "shell/ShellServices.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace ulvar {

class PolarDataContainer;

// The view state of every instrument (analog or digital face, the value a
// read-out shows, ...) by its layout uid, kept in the local store under
// "instrumentStates" so each instrument comes back as the user left it. The
// saver never looks into a state text, and keeps every uid it was ever given.
//
// The store rewrites its whole file on every write, so state changes are not
// written one by one: each restarts a 30 s clock, and its tick saves. While a
// live, non-demo connection is up a tick also writes the learned polar
// (configs/cloud.flh in the storage folder, made whole before it replaces the
// old one) and the clock keeps running, so such a link saves both every 30 s;
// otherwise a tick (or any save) stores the states and stops the clock. The
// states are stored even when the learned polar cannot be written.
class SaveHandler final : public IInstrumentStates {
  public:
    static inline const QString STORE_KEY = QStringLiteral("instrumentStates");
    static constexpr std::int64_t SAVE_DELAY_MS = 30'000;

    // `liveLink`: a data connection is up and it is not the demo replay.
    // `learned`: the polar service's learned samples.
    SaveHandler(std::function<bool()> liveLink, const PolarDataContainer& learned);
    ~SaveHandler() override;
    SaveHandler(const SaveHandler&) = delete;
    SaveHandler& operator=(const SaveHandler&) = delete;

    void setState(const QString& uid, const QString& state) override;
    bool hasState(const QString& uid) const override;
    std::optional<QString> getState(const QString& uid) const override;
    // The stored map replaces the one in memory; nothing stored (or nothing
    // readable, logged) leaves it as it is.
    void load() override;
    // (Re)starts the clock: the next tick comes 30 s from now.
    void start() override;
    void save() override;

    bool clockRunning() const { return clock_.running(); }
    const std::map<QString, QString>& states() const { return states_; }

  private:
    std::function<bool()> liveLink_;
    const PolarDataContainer& learned_;
    std::map<QString, QString> states_;
    Timer clock_{SAVE_DELAY_MS, 0};
};

}  // namespace ulvar
