/*
 * Times the polar code in three stages: building a finished table from samples, parsing large text
 * files, and writing the learned cloud to bytes. Input is made before the timed loop, either from
 * the demo file or from the formula in speed(), so the figures cover the polar classes and, for
 * the parsers, the decoding and splitting of text. The table benchmarks make a new table on each
 * pass, while the cloud benchmarks fill one container and save it repeatedly.
 */
#include "base/SystemLogger.h"
#include "polar/PolarDataContainer.h"
#include "polar/PolarFileReader.h"
#include "polar/PolarTable.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ulvar;

namespace {

void quietLog() {
    SystemLogger::setSink([](const QString&) {});
}

QStringList demoLines() {
    QFile f(QStringLiteral(ULVAR_SOURCE_DATA_DIR "/configs/demo_polar.csv"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

// A plausible speed for every whole wind 1..29 and angle 1..180.
double speed(int wind, int angle) {
    // Both inputs are scaled to at most 1, and the last term adds a ripple of 0 to 0.12 so that
    // neighbouring values differ. Wind 29 at angle 180 gives 10 * 1.0 + 0.01 * (383 % 13) = 10.06.
    const double w = wind / 29.0, a = angle / 180.0;
    return (2 + 8 * w) * (0.4 + a * (1.6 - a)) + 0.01 * ((wind * 7 + angle) % 13);
}

// About 1 MiB of CSV: a full 29-column grid repeated.
QByteArray megabyteCsv() {
    QByteArray out = "twa";
    for (int w = 1; w <= 29; ++w) out += ";" + QByteArray::number(w);
    out += "\n";
    // Both loops test the size, so the output can end partway through a grid. A row takes at most
    // 178 bytes, so the margin of 400 keeps the total under 1 MiB.
    while (out.size() < (1 << 20) - 400)
        for (int a = 1; a <= 180 && out.size() < (1 << 20) - 400; ++a) {
            out += QByteArray::number(a);
            for (int w = 1; w <= 29; ++w) out += ";" + QByteArray::number(speed(w, a), 'f', 2);
            out += "\n";
        }
    return out;
}

// Writes one line per wind with 180 pairs of speed and angle. Such a line stays under 2000 bytes,
// which the margin of 4000 covers.
QByteArray megabyteDeckman() {
    QByteArray out = "Deckman polar\n";
    while (out.size() < (1 << 20) - 4000)
        for (int w = 1; w <= 29 && out.size() < (1 << 20) - 4000; ++w) {
            out += "x\t" + QByteArray::number(w);
            for (int a = 1; a <= 180; a += 1)
                out += "\t" + QByteArray::number(speed(w, a), 'f', 2) + " " + QByteArray::number(a);
            out += "\r\n";
        }
    return out;
}

void BM_BuildDemoPolar(benchmark::State& state) {
    quietLog();
    const QStringList lines = demoLines();
    for (auto _ : state) {
        auto t = std::make_unique<PolarTable>();
        PolarFileReader::readCsv(lines, *t);
        t->polarLoadReadyForFile();
        benchmark::DoNotOptimize(t->getAbsoluteMax());
    }
}
BENCHMARK(BM_BuildDemoPolar)->Unit(benchmark::kMillisecond);

void BM_BuildFullGrid(benchmark::State& state) {
    quietLog();
    for (auto _ : state) {
        auto t = std::make_unique<PolarTable>();
        // Adds 29 * 180 = 5220 samples, one for each cell, with no file parsing in the time.
        for (int w = 1; w <= 29; ++w)
            for (int a = 1; a <= 180; ++a) t->addFileData(PolarData(0, w, speed(w, a), a));
        t->polarLoadReadyForFile();
        benchmark::DoNotOptimize(t->getAbsoluteMax());
    }
}
BENCHMARK(BM_BuildFullGrid)->Unit(benchmark::kMillisecond);

void BM_ParseCsvMegabyte(benchmark::State& state) {
    const QByteArray bytes = megabyteCsv();
    for (auto _ : state) {
        PolarTable t;
        // Decoding and splitting are inside the loop on purpose of the measure: the bytes per
        // second cover the way from raw bytes to table.
        const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
        benchmark::DoNotOptimize(PolarFileReader::readCsv(lines, t));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseCsvMegabyte)->Unit(benchmark::kMillisecond);

void BM_ParseDeckmanMegabyte(benchmark::State& state) {
    const QByteArray bytes = megabyteDeckman();
    for (auto _ : state) {
        PolarTable t;
        const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
        benchmark::DoNotOptimize(PolarFileReader::readDeckman(lines, t));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseDeckmanMegabyte)->Unit(benchmark::kMillisecond);

// The save of the learned cloud with 0, 5 and 30 layers, each with a few
// hundred counted samples as a session leaves them.
void BM_FillUpByteArray(benchmark::State& state) {
    PolarDataContainer cloud;
    const int layers = static_cast<int>(state.range(0));
    for (int w = 0; w < layers; ++w)
        for (int i = 0; i < 500; ++i)
            cloud.addPolarData(PolarData(0, w, 3 + (i % 70) * 0.1, (i * 37) % 360));
    for (auto _ : state) {
        // A new array on each pass means the growth of the buffer is timed too.
        QByteArray bytes;
        cloud.fillUpByteArray(bytes);
        benchmark::DoNotOptimize(bytes.data());
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
}
BENCHMARK(BM_FillUpByteArray)->Arg(0)->Arg(5)->Arg(30)->Unit(benchmark::kMillisecond);

// A day at sea: one accepted sample a second, 86,400 spread over all 30 winds,
// angles and speeds, so the counts are as scattered as a run can leave them.
void BM_FillUpByteArrayDayAtSea(benchmark::State& state) {
    PolarDataContainer cloud;
    std::uint32_t x = 12345;
    // A linear congruential generator that relies on unsigned wrap-around. Its lowest bits repeat
    // after short periods, so 8 are shifted out before use.
    auto next = [&x] { return x = x * 1103515245u + 12345u, (x >> 8) % 65536u; };
    for (int i = 0; i < 86'400; ++i)
        cloud.addPolarData(PolarData(0, next() % 30, (next() % 200) * 0.1 + 1, next() % 360));
    for (auto _ : state) {
        QByteArray bytes;
        cloud.fillUpByteArray(bytes);
        benchmark::DoNotOptimize(bytes.data());
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
}
BENCHMARK(BM_FillUpByteArrayDayAtSea)->Unit(benchmark::kMillisecond);

}  // namespace

// The library's own main is enough, as nothing here runs an event loop.
BENCHMARK_MAIN();
