#pragma once

// The gauges on the real hub, min/max tracker and feed, with the shipped
// artwork: records are stored as a parser would store them and every
// registered gauge is redrawn from the whole aggregate.

#include "InstrumentRig.h"
#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "derived/MinMaxHandler.h"
#include "hub/HubServices.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "instruments/BaseInstrument.h"
#include "instruments/InstrumentHandler.h"
#include "instruments/InstrumentProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ulvar::test {

// Degrees folded into -180..180, to compare rotations whatever way they are kept.
inline double folded(double degrees) {
    return std::remainder(degrees, 360.0);
}
// Expects a rotation (degrees) to be `expected` within `tolerance`, whole turns aside.
#define EXPECT_ROTATION(actual, expected, tolerance) \
    EXPECT_NEAR(folded((actual) - (expected)), 0, tolerance) << (actual) << " vs " << (expected)

class GaugeRig : public ::testing::Test {
  protected:
    GaugeRig() {
        Statuses::instance().resetForTests();
        SpeedToUse::instance().resetForTests();
        rig.loaded.clock.advance(1000);
        rig.context.speedToUse = &SpeedToUse::instance();
        rig.context.polar = &rig.loaded.polar;
    }
    ~GaugeRig() override {
        feed.removeAll();
        SpeedToUse::instance().resetForTests();
        Statuses::instance().resetForTests();
    }

    template <class T>
    std::shared_ptr<T> make(const char* type) {
        auto g = BaseInstrument::create<T>(rig.context, QLatin1String(type));
        g->setId(QStringLiteral("stage1_%1").arg(++made));
        feed.addInstrument(*g);
        instruments.push_back(g);
        return g;
    }
    void store(RecordKey key, std::shared_ptr<BaseSailData> record) {
        hub.updateListeners(key, record);
    }
    static PartState part(const BaseInstrument& g, const char* path) {
        auto p = probePart(g, QLatin1String(path));
        EXPECT_TRUE(p) << "no part " << path;
        return p.value_or(PartState{});
    }
    static QString text(const BaseInstrument& g, const char* path) {
        return part(g, path).text.value_or(QStringLiteral("?"));
    }
    // "a b": the integer and fraction fields of a read-out.
    static QString readout(const BaseInstrument& g, const char* path) {
        const QString p = QLatin1String(path);
        return text(g, (p + ".digi_a").toLatin1().constData()) + " " +
               text(g, (p + ".digi_b").toLatin1().constData());
    }
    // Lets the needle tweens run to their end.
    void settle() { rig.juggler.advanceTime(1); }

    InstrumentRig rig{true};
    HubServices services;
    ParserNotifier hub{services, Statuses::instance()};
    LiveData live{hub};
    MinMaxHandler minMax{live, UnitHandler::instance()};
    Subscription minMaxPlace = live.listen(ParserNotifier::ListenerSlot::MinMaxHandler, minMax);
    InstrumentHandler feed{hub, live, minMax};
    Subscription feedPlace = live.listen(ParserNotifier::ListenerSlot::InstrumentHandler, feed);
    int made = 0;
    // Kept until the feed has let them go.
    std::vector<std::shared_ptr<BaseInstrument>> instruments;
};

}  // namespace ulvar::test
