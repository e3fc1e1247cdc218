// The data road through the production wiring (the composition root's data
// side) over the real sailing log held in memory, fed in TCP-sized chunks:
//  - parse only: framer, parsers and the AIS routing, up to the hub's door;
//  - the same with 56 AIS targets in the store (every GPS fix recalculates them);
//  - the full road: the source connection's entry, the hub, the derived-data
//    engine with every calculator and the performance calculator, min/max and
//    the polar learning.
// Each benchmark has a one-pass form ("once/...") for counting instructions per
// sentence with callgrind (scripts/road-instructions.sh).

#include "ais/AisContainer.h"
#include "ais/AisInterpreter.h"
#include "ais/AisTestUtil.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "nmea/NmeaPacketer.h"
#include "startup/DataSide.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

using namespace ulvar;

namespace {

constexpr qsizetype CHUNK = 1024;  // about what a TCP read brings

const QByteArray& sailingLog() {
    static const QByteArray log = [] {
        QFile f(QStringLiteral(ULVAR_TESTDATA_DIR "/nmea/irene-geneva-race-2014-06-29.nmea"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return log;
}

// The production wiring on a clock that stands still, over temporary storage,
// with the default polar open.
struct Road {
    test::TempFolders folders;
    ManualClock clock{100'000};
    std::unique_ptr<DataSide> data;
    explicit Road(int aisTargets) {
        SystemLogger::setSink([](const QString&) {});
        Clock::install(&clock);
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
        NmeaPacketer::reset();
        data = std::make_unique<DataSide>();
        data->loadPolar();
        for (int i = 0; i < aisTargets; ++i) {
            test::PositionReport r;
            r.mmsi = 244000001 + i;
            r.lat = 46.20 + 0.001 * i;
            r.lon = 6.15 + 0.001 * i;
            r.sog = 5 + i % 7;
            r.cog = (i * 37) % 360;
            const QString s = test::sentence(test::positionPayload(r));
            AisInterpreter::getInstance().parseSentence(QStringView(s));
        }
    }
    ~Road() {
        data.reset();
        Clock::install(nullptr);
        SystemLogger::setSink({});
    }
};

// Framer, parsers and AIS routing, as the source connection runs them before
// the hub. Not inlined, so callgrind can count it alone.
__attribute__((noinline)) std::int64_t parseOnce(DataSide& data, const QByteArray& log) {
    NmeaInterpreter& parsers = data.parsers();
    AisContainer& store = data.ais();
    AisInterpreter& decoder = AisInterpreter::getInstance();
    std::int64_t sentences = 0;
    for (qsizetype at = 0; at < log.size(); at += CHUNK) {
        const std::string_view chunk(log.constData() + at,
                                     static_cast<std::size_t>(std::min(CHUNK, log.size() - at)));
        NmeaPacketer::readPacket(chunk, [&](std::string_view s) {
            ++sentences;
            const NmeaMessage* parser = parsers.interpret(s);
            if (!parser) return;
            const auto pair = parser->process();
            if (!pair) return;
            if (!pair->aisSentence.empty()) decoder.parseSentence(pair->aisSentence);
            if (pair->gpsFix)
                store.updateOwnShipFromGps(pair->gpsFix->lat, pair->gpsFix->lon, pair->gpsFix->sog,
                                           pair->gpsFix->cog);
            benchmark::DoNotOptimize(pair->data);
        });
    }
    return sentences;
}

// The whole road from the source connection's entry.
__attribute__((noinline)) void fullRoadOnce(DataSide& data, const QByteArray& log) {
    SocketDispatcher& link = data.link();
    for (qsizetype at = 0; at < log.size(); at += CHUNK)
        link.handleSocketData(
            QByteArrayView(log.constData() + at, std::min(CHUNK, log.size() - at)));
}

void report(benchmark::State& state, std::int64_t sentences) {
    state.SetItemsProcessed(sentences);
    state.counters["sentences/s"] =
        benchmark::Counter(static_cast<double>(sentences), benchmark::Counter::kIsRate);
    state.counters["sentences"] = static_cast<double>(sentences);
}

bool haveLog(benchmark::State& state) {
    if (!sailingLog().isEmpty()) return true;
    state.SkipWithError("missing test data nmea/irene-geneva-race-2014-06-29.nmea");
    return false;
}

void BM_ParseOnly(benchmark::State& state) {
    if (!haveLog(state)) return;
    Road road(static_cast<int>(state.range(0)));
    std::int64_t sentences = 0;
    for (auto _ : state) sentences += parseOnce(*road.data, sailingLog());
    report(state, sentences);
    state.counters["ais_targets"] = static_cast<double>(road.data->ais().container().size());
}
BENCHMARK(BM_ParseOnly)->Arg(0)->Arg(56)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnly)->Name("once/parse_only")->Arg(0)->Iterations(1);
BENCHMARK(BM_ParseOnly)->Name("once/parse_only_56_targets")->Arg(56)->Iterations(1);

void BM_FullRoad(benchmark::State& state) {
    if (!haveLog(state)) return;
    Road road(0);
    const std::int64_t perPass = sailingLog().count('\n');
    std::int64_t sentences = 0;
    for (auto _ : state) {
        fullRoadOnce(*road.data, sailingLog());
        sentences += perPass;
    }
    report(state, sentences);
}
BENCHMARK(BM_FullRoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRoad)->Name("once/full_road")->Iterations(1);

}  // namespace
