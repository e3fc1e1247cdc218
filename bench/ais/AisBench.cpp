// Decoding cost per AIS message type over the open case set, and the cost of
// recalculating a crowded target store.
#include "ais/AisContainer.h"
#include "ais/AisInterpreter.h"
#include "ais/AisMessages.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ulvar;

struct Message {
    std::vector<QString> sentences;  // as the framer passes them on
    QString mmsi;
};

// Other stations' messages by type; the own station's (AIVDO) under -1.
std::map<int, std::vector<Message>> loadByType() {
    std::map<int, std::vector<Message>> byType;
    QFile file(QStringLiteral(ULVAR_TESTDATA_DIR "/nmea/ais_cases.jsonl"));
    if (!file.open(QIODevice::ReadOnly)) return byType;
    while (!file.atEnd()) {
        const QJsonObject c = QJsonDocument::fromJson(file.readLine()).object();
        if (c.contains("expect") || c.value("labels").toArray().contains("out_of_scope_type"))
            continue;
        Message m;
        m.mmsi = QString::number(c.value("mmsi").toInteger());
        for (const auto& s : c.value("sentences").toArray()) {
            const QString line = s.toString();
            const qsizetype bang = line.indexOf(QLatin1Char('!'));
            const qsizetype star = line.indexOf(QLatin1Char('*'));
            m.sentences.push_back(line.mid(bang + 1, star - bang - 1));
        }
        const bool own = c.value("labels").toArray().contains("vdo_own_ship");
        byType[own ? -1 : c.value("type").toInt()].push_back(std::move(m));
    }
    return byType;
}

const std::map<int, std::vector<Message>>& cases() {
    static const auto all = loadByType();
    return all;
}

void BM_DecodeType(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const auto it = cases().find(type);
    if (it == cases().end()) {
        state.SkipWithError("open case set missing");
        return;
    }
    const std::vector<Message>& messages = it->second;
    AisContainer::resetForTests();
    AisInterpreter::resetForTests();
    AisContainer& store = AisContainer::instance();
    // Static data only complete targets already known.
    for (const auto& [t, list] : cases())
        if (t > 0)
            for (const Message& m : list) store.addShip(store.getVessel(m.mmsi));
    AisInterpreter& interpreter = AisInterpreter::getInstance();
    std::size_t i = 0;
    for (auto _ : state) {
        const Message& m = messages[i];
        for (const QString& s : m.sentences) benchmark::DoNotOptimize(interpreter.parseSentence(s));
        if (++i == messages.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(messages.size()) + " messages");
}
// -1: the own station's reports, each of which also recalculates the store
// (here the targets of the set).
BENCHMARK(BM_DecodeType)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(9)->Arg(18)->Arg(-1);

// Type 1 as the VDM/VDO parser hands sentences over: as bytes.
void BM_DecodeType1FromBytes(benchmark::State& state) {
    const auto it = cases().find(1);
    if (it == cases().end()) {
        state.SkipWithError("open case set missing");
        return;
    }
    std::vector<std::string> sentences;
    for (const Message& m : it->second)
        for (const QString& s : m.sentences) sentences.push_back(s.toStdString());
    AisContainer::resetForTests();
    AisInterpreter::resetForTests();
    AisContainer& store = AisContainer::instance();
    for (const Message& m : it->second) store.addShip(store.getVessel(m.mmsi));
    AisInterpreter& interpreter = AisInterpreter::getInstance();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(interpreter.parseSentence(std::string_view(sentences[i])));
        if (++i == sentences.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeType1FromBytes);

// The decoder alone: payload to fields, no store.
void BM_DecodeOnlyType1(benchmark::State& state) {
    std::vector<QString> payloads;
    if (const auto it = cases().find(1); it != cases().end())
        for (const Message& m : it->second) payloads.push_back(m.sentences[0].section(',', 5, 5));
    if (payloads.empty()) {
        state.SkipWithError("open case set missing");
        return;
    }
    const AisDecodeHelper helper;
    std::size_t i = 0;
    for (auto _ : state) {
        AisMessage123 m;
        benchmark::DoNotOptimize(m.parse(helper, payloads[i]));
        benchmark::DoNotOptimize(m.lat);
        if (++i == payloads.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeOnlyType1);

void BM_RecalculateStore(benchmark::State& state) {
    const auto targets = static_cast<int>(state.range(0));
    AisContainer::resetForTests();
    AisContainer& store = AisContainer::instance();
    for (int k = 0; k < targets; ++k) {
        auto v = store.getVessel(QString::number(200000000 + k));
        v->lat = 54.0 + (k % 40) * 0.01 - 0.2;
        v->lon = 10.0 + (k / 40) * 0.01 - 0.12;
        v->speedOverGround = (k % 17) * 0.8;
        v->courseOverGround = (k * 37) % 360;
        store.addShip(v);
    }
    OwnShip& own = store.ownShip();
    own.setCoordinate(Coordinate{54.0, 10.0});
    own.setSpeed(6.5);
    own.setHeading(45);
    for (auto _ : state) {
        store.recalculateAllDistance();
        benchmark::DoNotOptimize(store.minCpa());
    }
    state.SetItemsProcessed(state.iterations() * targets);
}
BENCHMARK(BM_RecalculateStore)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A target spread over the bench area, moving.
void place(Vessel& v, int k) {
    v.lat = 54.0 + (k % 100) * 0.002 - 0.1;
    v.lon = 10.0 + (k / 100 % 100) * 0.003 - 0.15;
    v.speedOverGround = (k % 17) * 0.8;
    v.courseOverGround = (k * 37) % 360;
    v.trueHeading = v.courseOverGround;
}

// One position report (as the decoder hands it to the store) into a crowded
// store in steady state: a report every 9 ms of clock time, each from a new
// station, so about 10,000 stations are heard within 90 s and at every report
// one target turns inactive (60 s silent) and one leaves (90 s silent). With
// the store's cap raised to 10,000 they are all stored; with the built-in cap
// of 5,000 every new station also makes a silent one leave.
void BM_ReportIntoAgeingStore(benchmark::State& state) {
    const int targets = static_cast<int>(state.range(0));
    const bool builtInCap = state.range(1) != 0;
    constexpr std::int64_t STEP_MS = 9;
    ManualClock clock(0);
    Clock::install(&clock);
    SystemLogger::setSink([](const QString&) {});
    AisContainer::resetForTests();
    AisContainer& store = AisContainer::instance();
    if (!builtInCap) store.setMaxTargets(static_cast<std::size_t>(targets));
    OwnShip& own = store.ownShip();
    own.setCoordinate(Coordinate{54.0, 10.0});
    own.setSpeed(6.5);
    own.setHeading(45);
    std::uint32_t next = 200000000;
    auto report = [&] {
        store.stampReport();
        const std::uint32_t mmsi = next++;
        const std::shared_ptr<Vessel> v = store.vesselByNumber(mmsi);
        place(*v, static_cast<int>(mmsi % 10000));
        store.addShip(v);
    };
    // Fill to the steady state: a report every step over the last 90 s.
    const int fill = static_cast<int>(AisContainer::OUTDATED_AFTER_MS / STEP_MS);
    for (int k = 0; k < fill; ++k) {
        clock.advance(STEP_MS);
        report();
    }
    for (auto _ : state) {
        clock.advance(STEP_MS);
        report();
    }
    state.counters["stored"] = static_cast<double>(store.container().size());
    state.counters["recalculations"] = static_cast<double>(store.recalculations());
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(targets) + " stations, cap " +
                   std::to_string(store.maxTargets()));
    Clock::install(nullptr);
    AisContainer::resetForTests();
}
BENCHMARK(BM_ReportIntoAgeingStore)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

// The same store with every target fresh: a report costs the store's own
// bookkeeping only.
void BM_ReportIntoFreshStore(benchmark::State& state) {
    const int targets = static_cast<int>(state.range(0));
    ManualClock clock(0);
    Clock::install(&clock);
    AisContainer::resetForTests();
    AisContainer& store = AisContainer::instance();
    store.setMaxTargets(static_cast<std::size_t>(targets));
    store.ownShip().setCoordinate(Coordinate{54.0, 10.0});
    store.ownShip().setSpeed(6.5);
    store.ownShip().setHeading(45);
    for (int k = 0; k < targets; ++k) {
        const std::shared_ptr<Vessel> v = store.vesselByNumber(200000000u + k);
        place(*v, k);
        store.addShip(v);
    }
    int k = 0;
    for (auto _ : state) {
        clock.advance(1);
        store.stampReport();
        const std::shared_ptr<Vessel> v = store.vesselByNumber(200000000u + k);
        place(*v, k);
        store.addShip(v);
        if (++k == targets) k = 0;
    }
    state.SetItemsProcessed(state.iterations());
    Clock::install(nullptr);
    AisContainer::resetForTests();
}
BENCHMARK(BM_ReportIntoFreshStore)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One GPS fix with targets in the store: how many recalculations it starts and
// what it costs.
void BM_GpsFix(benchmark::State& state) {
    const int targets = static_cast<int>(state.range(0));
    AisContainer::resetForTests();
    AisContainer& store = AisContainer::instance();
    store.setMaxTargets(static_cast<std::size_t>(targets));
    for (int k = 0; k < targets; ++k) {
        const std::shared_ptr<Vessel> v = store.vesselByNumber(200000000u + k);
        place(*v, k);
        store.addShip(v);
    }
    // A boat under way: position, speed and course all move from fix to fix.
    double lat = 54.0;
    int i = 0;
    const std::uint64_t before = store.recalculations();
    for (auto _ : state) {
        lat += 1e-6;
        ++i;
        store.updateOwnShipFromGps(lat, 10.0, 6.5 + (i & 7) * 0.1, 45 + (i & 3));
        benchmark::DoNotOptimize(store.minCpa());
    }
    state.counters["recalculations/fix"] = static_cast<double>(store.recalculations() - before) /
                                           static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    AisContainer::resetForTests();
}
BENCHMARK(BM_GpsFix)->Arg(56)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    ulvar::SystemLogger::setSink([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
