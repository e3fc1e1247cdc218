#pragma once

#include "base/Timer.h"

#include <QNetworkInterface>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace ulvar {

// The platform's network-change notice and the question whether the device has
// an active network interface. Loopback never counts as active.
class NetworkMonitor {
  public:
    using Handler = std::function<void()>;
    using HandlerId = std::uint64_t;

    virtual ~NetworkMonitor() = default;

    virtual bool hasActiveInterface() const = 0;

    // Handlers run, in order, on every change notice.
    HandlerId addChangeHandler(Handler handler);
    void removeChangeHandler(HandlerId id);

  protected:
    void notifyChange();

  private:
    struct Entry {
        HandlerId id;
        std::shared_ptr<Handler> fn;
    };
    std::vector<Entry> handlers_;
    HandlerId nextId_ = 1;
};

// Qt's notices: QNetworkInformation where a back-end loads, else a check of the
// interface list every POLL_MS that announces any change in the active set.
class QtNetworkMonitor final : public NetworkMonitor {
  public:
    static constexpr std::int64_t POLL_MS = 5000;

    QtNetworkMonitor();
    ~QtNetworkMonitor() override;

    bool hasActiveInterface() const override;

    // Up, running and not the loopback.
    static bool countsAsActive(QNetworkInterface::InterfaceFlags flags);

  private:
    void poll();

    std::unique_ptr<QObject> context_;
    Timer pollTimer_{POLL_MS};
    QStringList lastActive_;
};

}  // namespace ulvar
