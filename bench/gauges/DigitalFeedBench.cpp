// One round of the instrument feed to the 24 real digital read-outs of two
// page-6 layouts (the shipped artwork, their catalogue entries): a record is
// offered to the min/max tracker, then every read-out redraws from the whole
// aggregate. Reported: time per round and heap allocations per round (every
// malloc, Qt's included), with the values unchanged (the steady state) and
// with a new boat speed every round. The executable's main() is the wind
// dials' benchmark's.

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "core/RecordRegistry.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "gauges/Digital.h"
#include "gauges/Gauges.h"
#include "hub/LiveData.h"
#include "instruments/InstrumentAtlas.h"
#include "polar/PolarContainer.h"

#include "HeapCount.h"
#include "InstrumentBench.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace ulvar;

namespace {

// The catalogue entries of the shipped 2:3 page 6.
constexpr int PAGE6[] = {9, 8, 5, 3, 2, 0, 4, 12, 13, 15, 10, 11};

struct Rig {
    Rig() {
        AppPaths::setStorageFolder(app.storage.path());
        Statuses::instance().resetForTests();
        app.properties.setScreenScaleRatio(2);
        clock.advance(1000);
        app.assets.loadAssets({}, [] {});
        for (int i = 0;
             i < 100000 && (app.assets.assets().isLoading() || app.assets.uiAssets().isLoading());
             ++i)
            clock.advance(1);
        app.assets.loadInstruments();
        InstrumentFactories factories;
        registerDigitalInstruments(factories, app.context);
        const auto make = factories.at(QStringLiteral("components.instruments.digital.DigitalA"));
        for (int i = 0; i < 24; ++i) {
            auto d = std::dynamic_pointer_cast<BaseDigital>(make());
            d->setId(QStringLiteral("stage6_%1").arg(i + 1));
            d->updateState(QString::number(PAGE6[i % 12]));
            readouts.push_back(d);
            road.feed.addInstrument(*d);
        }
        store("positionandspeed", {{"sog", 6.4}, {"cog", 212.3}});
        store("apparentwind", {{"windAngle", -35.2}, {"windSpeed", 14.6}, {"windDirection", 180}});
        store("truewindc", {{"windAngle", -48.1}, {"windSpeed", 12.2}, {"windDirection", 168}});
        store("heading", {{"heading", 215.5}});
        store("waterdepth", {{"waterDepthWithOffset", 12.3}});
        store("vmgwind", {{"wind", 4.1}});
        store("vmgwaypoint", {{"waypoint", 5.2}});
        vhw = store("vhw", {{"waterSpeed", 6.1}});
    }

    std::shared_ptr<BaseSailData> store(const QString& key,
                                        std::initializer_list<std::pair<const char*, double>> f) {
        auto record = RecordRegistry::create(key);
        for (const auto& [field, raw] : f) {
            const FieldDescriptor* d = record->fieldDescriptor(QString::fromLatin1(field));
            if (!d) std::abort();
            if (const auto unit = unitOf(d->get(*record)))
                unit->setValue(raw);
            else
                d->set(*record, raw);
        }
        road.hub.updateListeners(key, record);
        return record;
    }
    // The read-outs go before the feed that holds them.
    ~Rig() { road.feed.removeAll(); }
    void round() { road.round(RecordKey::vhw); }
    void setSpeed(double knots) {
        unitOf(vhw->fieldDescriptor(QStringLiteral("waterSpeed"))->get(*vhw))->setValue(knots);
        // The aggregate keeps its own record: write the new value into it.
        const BaseSailData& live = road.live.record(RecordKey::vhw);
        unitOf(live.fieldDescriptor(QStringLiteral("waterSpeed"))->get(live))->setValue(knots);
    }

    ScopedManualClock clock;
    bench::InstrumentBench app{bench::InstrumentBench::Artwork::Shipped};
    bench::FeedStack road;
    std::vector<std::shared_ptr<BaseDigital>> readouts;
    std::shared_ptr<BaseSailData> vhw;
};

void BM_DigitalFeedRoundSteady(benchmark::State& state) {
    Rig rig;
    for (int i = 0; i < 10; ++i) rig.round();  // settled: texts and marks in place
    for (const auto& d : rig.readouts)
        if (!d->hasValue()) state.SkipWithError("a read-out shows no value");
    const long long before = bench::heapAllocations();
    for (auto _ : state) rig.round();
    bench::reportAllocations(state, before, "allocs/round");
}
BENCHMARK(BM_DigitalFeedRoundSteady)->Unit(benchmark::kMicrosecond);

// The boat speed moves by a tenth every round: the two STW read-outs set a
// new tenth digit and their maximum climbs.
void BM_DigitalFeedRoundChanging(benchmark::State& state) {
    Rig rig;
    double speed = 6.1;
    for (int i = 0; i < 10; ++i) rig.round();
    const long long before = bench::heapAllocations();
    for (auto _ : state) {
        speed += 0.1;
        if (speed > 60) speed = 6.1;
        rig.setSpeed(speed);
        rig.round();
    }
    bench::reportAllocations(state, before, "allocs/round");
}
BENCHMARK(BM_DigitalFeedRoundChanging)->Unit(benchmark::kMicrosecond);

}  // namespace
