/*
 * Checks which interface flags count as an active network, and how change handlers run when one of
 * them removes another during a notice. Neither test depends on the machine's real interfaces: the
 * first passes flags to a static function, the second raises its notices by hand.
 */
#include "CloudTestSupport.h"
#include "cloud/NetworkMonitor.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

TEST(NetworkMonitorTest, OnlyAnUpRunningNonLoopbackInterfaceCountsAsActive) {
    using F = QNetworkInterface;
    struct Case {
        QNetworkInterface::InterfaceFlags flags;
        bool active;
    };
    for (const Case& c : {Case{F::IsUp | F::IsRunning, true},
                          Case{F::IsUp | F::IsRunning | F::CanBroadcast | F::CanMulticast, true},
                          Case{F::IsUp | F::IsRunning | F::IsLoopBack, false}, Case{F::IsUp, false},
                          Case{F::IsRunning, false}, Case{{}, false}})
        EXPECT_EQ(QtNetworkMonitor::countsAsActive(c.flags), c.active) << c.flags.toInt();
}

TEST(NetworkMonitorTest, HandlersRunInOrderAndARemovedOneIsNotCalled) {
    FakeNetworkMonitor monitor;
    QStringList calls;
    // Filled in only after the first handler is registered; the lambda holds it by reference, so
    // it reads the real id once change() runs.
    NetworkMonitor::HandlerId second = 0;
    monitor.addChangeHandler([&] {
        calls << QStringLiteral("first");
        monitor.removeChangeHandler(second);
    });
    second = monitor.addChangeHandler([&] { calls << QStringLiteral("second"); });
    monitor.addChangeHandler([&] { calls << QStringLiteral("third"); });
    monitor.change();
    monitor.change();
    EXPECT_EQ(calls, (QStringList{"first", "third", "first", "third"}));
}

}  // namespace
