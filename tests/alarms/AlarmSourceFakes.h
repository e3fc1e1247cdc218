#pragma once

// What the special alarms read besides the hub, set by the test: the smallest
// CPA of the AIS store and the state of the data link.

#include "alarms/SpecialAlarms.h"

#include <functional>
#include <optional>

namespace ulvar::test {

struct FakeCpa final : ICpaSource {
    std::optional<double> minCpa() const override { return cpa; }
    Subscription onMinCpaChanged(std::function<void()> changed) override {
        listener = std::move(changed);
        return Subscription([this] { listener = nullptr; });
    }
    // A recalculation of the store ends with this smallest CPA.
    void report(std::optional<double> nm) {
        cpa = nm;
        if (listener) listener();
    }
    std::optional<double> cpa;
    std::function<void()> listener;
};

struct FakeLink final : IConnectionState {
    bool linkUp() const override { return up; }
    bool demoRunning() const override { return demo; }
    bool up = false, demo = false;
};

}  // namespace ulvar::test
