/*
 * Tells registered handlers when the network changes. QtNetworkMonitor prefers the signals of
 * QNetworkInformation; without a back-end it polls the interface names on a timer and compares
 * them with the last set. Both ways end in notifyChange(), which runs the handlers in the order
 * added.
 */
#include "cloud/NetworkMonitor.h"

#include <QNetworkInformation>
#include <QObject>

#include <algorithm>

namespace ulvar {

namespace {

QStringList activeInterfaceNames() {
    QStringList names;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        if (QtNetworkMonitor::countsAsActive(i.flags())) names << i.name();
    return names;
}

}  // namespace

NetworkMonitor::HandlerId NetworkMonitor::addChangeHandler(Handler handler) {
    // Ids count up and are not reused, so removing an old id cannot hit a newer handler.
    const HandlerId id = nextId_++;
    // The shared pointer lets the snapshot in notifyChange() keep a handler's function alive even
    // when that handler removes itself while running.
    handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
}

void NetworkMonitor::removeChangeHandler(HandlerId id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void NetworkMonitor::notifyChange() {
    // A handler may add or remove handlers: run over a snapshot.
    const auto snapshot = handlers_;
    for (const Entry& e : snapshot) {
        // The live list is asked again before each call: if A removes B, B is skipped in this same
        // round. A handler added during the round waits for the next notice.
        const bool stillThere = std::any_of(handlers_.begin(), handlers_.end(),
                                            [&](const Entry& h) { return h.id == e.id; });
        if (stillThere) (*e.fn)();
    }
}

QtNetworkMonitor::QtNetworkMonitor() : context_(std::make_unique<QObject>()) {
    if (QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance()) {
        auto* info = QNetworkInformation::instance();
        // With context_ as the receiver, the connections end when it is destroyed, so the lambdas
        // cannot run on a monitor that is gone.
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, context_.get(),
                         [this] { notifyChange(); });
        QObject::connect(info, &QNetworkInformation::transportMediumChanged, context_.get(),
                         [this] { notifyChange(); });
        return;
    }
    // The starting set is taken before the timer runs; otherwise the first tick would report a
    // change from an empty list.
    lastActive_ = activeInterfaceNames();
    pollTimer_.onTick = [this] { poll(); };
    pollTimer_.start();
}

QtNetworkMonitor::~QtNetworkMonitor() = default;

bool QtNetworkMonitor::countsAsActive(QNetworkInterface::InterfaceFlags flags) {
    return flags.testFlag(QNetworkInterface::IsUp) &&
           flags.testFlag(QNetworkInterface::IsRunning) &&
           !flags.testFlag(QNetworkInterface::IsLoopBack);
}

bool QtNetworkMonitor::hasActiveInterface() const {
    return !activeInterfaceNames().isEmpty();
}

void QtNetworkMonitor::poll() {
    QStringList now = activeInterfaceNames();
    if (now == lastActive_) return;
    // Stored before the handlers run, so the next tick compares with the set just announced.
    lastActive_ = std::move(now);
    notifyChange();
}

}  // namespace ulvar
