// The cost of the derived-data engine (all 17 calculators) and the min/max
// tracker on the hub's path: the records of the real sailing log, parsed once
// beforehand, are stored through the hub with and without them.

#include "core/BaseSailData.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "derived/CombinedDataHandler.h"
#include "derived/MinMaxHandler.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "nmea/NmeaInterpreter.h"
#include "nmea/NmeaPacketer.h"
#include "polar/PerformanceCalculator.h"
#include "polar/PolarContainer.h"

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace ulvar;

namespace {

// Parses the log once into owned records, then pushes those same records through a ParserNotifier
// in every iteration. parsedLog holds the vector that both benchmarks share, while replay builds a
// fresh hub, engine and tracker per run and connects the last two only when asked. The timed loop
// is the same either way, so the gap between the two rates is what the engine and tracker cost.
struct Parsed {
    std::string key;
    RecordKey recordKey;
    std::shared_ptr<BaseSailData> record;
};

// Each sentence's record as its own copy, so the replay needs no parsing.
const std::vector<Parsed>& parsedLog() {
    // The static initialiser runs on the first call only. A file that cannot be opened leaves the
    // vector empty, and that result is kept as well; replay then skips the benchmark.
    static const std::vector<Parsed> parsed = [] {
        std::vector<Parsed> out;
        QFile f(QStringLiteral(ULVAR_TESTDATA_DIR "/nmea/irene-geneva-race-2014-06-29.nmea"));
        if (!f.open(QIODevice::ReadOnly)) return out;
        const QByteArray log = f.readAll();
        NmeaPacketer::reset();
        NmeaInterpreter parsers;
        NmeaPacketer::readPacket(
            std::string_view(log.constData(), log.size()), [&](std::string_view s) {
                const auto pair = parsers.processWithMessageCode(s);
                if (pair && pair->data)
                    out.push_back({std::string(pair->key), *pair->recordKey, pair->data->clone()});
            });
        return out;
    }();
    return parsed;
}

void replay(benchmark::State& state, bool withEngine) {
    const auto& parsed = parsedLog();
    if (parsed.empty()) {
        state.SkipWithError("missing test data nmea/irene-geneva-race-2014-06-29.nmea");
        return;
    }
    HubServices services;
    ParserNotifier hub(services, Statuses::instance());
    LiveData live(hub);
    CombinedDataHandler engine;
    MinMaxHandler minMax(live, UnitHandler::instance());
    PolarContainer polar(SpeedToUse::instance(), nullptr);
    // Declared outside the if so that the subscription lasts through the timed loop. As the last
    // of these objects it is destroyed first, before minMax and live.
    Subscription minMaxPlace;
    if (withEngine) {
        // Every calculator, the performance one last, against the default polar.
        polar.load();
        engine.addListener(std::make_unique<PerformanceCalculator>(polar, SpeedToUse::instance()));
        // Derived records go back out through the hub. The lambda holds hub by reference, so hub
        // must stay declared before engine.
        engine.setPublisher([&hub](RecordKey key, const std::shared_ptr<BaseSailData>& r) {
            hub.updateListeners(key, r);
        });
        services.derivedData = &engine;
        minMaxPlace = live.listen(ParserNotifier::ListenerSlot::MinMaxHandler, minMax);
    }
    std::int64_t records = 0;
    for (auto _ : state) {
        for (const Parsed& p : parsed) {
            hub.updateSailDatas(NmeaPair{p.key, p.record, false, p.recordKey, {}, {}});
        }
        records += static_cast<std::int64_t>(parsed.size());
    }
    state.SetItemsProcessed(records);
    // kIsRate divides the total by the measured time: 20 passes over 5,000 records in 2 s show as
    // 50,000.
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

void BM_HubOnly(benchmark::State& state) {
    replay(state, false);
}
void BM_HubWithEngineAndMinMax(benchmark::State& state) {
    replay(state, true);
}

BENCHMARK(BM_HubOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubWithEngineAndMinMax)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
