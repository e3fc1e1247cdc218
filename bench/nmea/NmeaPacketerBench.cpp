// Framer and dispatcher over the real sailing log in memory, cut into TCP-sized
// chunks: sentences per second, and heap allocations per sentence (the hot path
// should make none).

#include "nmea/NmeaInterpreter.h"
#include "nmea/NmeaPacketer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

namespace {
// Atomic because operator new can be called from any thread; only the total matters, so relaxed
// order is enough.
std::atomic<long long> g_allocations{0};
}

// Replaces the global operator for the whole program, and the default array form calls it too.
// malloc(0) may return null, which would look like a failure, so a size of 0 asks for 1 byte.
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// Both forms of delete must use free, since the memory came from malloc.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Read once, on the first call, and kept until exit; a file that cannot be opened gives an empty
// string.
const std::string& sailingLog() {
    static const std::string log = [] {
        std::ifstream in(ULVAR_TESTDATA_DIR "/nmea/irene-geneva-race-2014-06-29.nmea",
                         std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return log;
}

void BM_FramerAndDispatcher(benchmark::State& state) {
    const std::string& log = sailingLog();
    if (log.empty()) {
        state.SkipWithError("missing test data nmea/irene-geneva-race-2014-06-29.nmea");
        return;
    }
    const auto chunk = static_cast<std::size_t>(state.range(0));
    ulvar::NmeaInterpreter parsers;
    long long sentences = 0, yielded = 0;
    auto onSentence = [&](std::string_view s) {
        ++sentences;
        if (parsers.processWithMessageCode(s)) ++yielded;
    };
    // One warm-up pass: buffers and the table reach their working size.
    ulvar::NmeaPacketer::readPacket(log, onSentence);
    // Drops the warm-up's counts; the allocation baseline is taken after it too.
    sentences = yielded = 0;
    const long long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        // substr clamps at the end of the log, so the last chunk may be short.
        for (std::size_t pos = 0; pos < log.size(); pos += chunk)
            ulvar::NmeaPacketer::readPacket(std::string_view(log).substr(pos, chunk), onSentence);
    }
    // Taken before the counters below are set, because filling their map allocates as well.
    const long long allocations = g_allocations.load() - allocationsBefore;
    state.SetItemsProcessed(sentences);
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(log.size()));
    state.counters["sentences/s"] =
        benchmark::Counter(static_cast<double>(sentences), benchmark::Counter::kIsRate);
    state.counters["allocs/sentence"] =
        sentences ? static_cast<double>(allocations) / static_cast<double>(sentences) : 0;
    // Divided by the passes, so it stays the same however many iterations ran.
    state.counters["yielded"] =
        static_cast<double>(yielded) / static_cast<double>(state.iterations());
}

}  // namespace

// Chunks of 64 bytes split many sentences and exercise the joining, while 1 MiB chunks need few
// calls.
BENCHMARK(BM_FramerAndDispatcher)->Arg(1460)->Arg(64)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
