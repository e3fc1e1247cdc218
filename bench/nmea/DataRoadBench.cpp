// The whole data road over the real sailing log held in memory: framer ->
// dispatcher and parsers -> hub -> derived-data engine (every calculator that
// is built) -> listeners that count. Reports sentences per second and the
// hub's notifications per sentence.

#include "core/BaseSailData.h"
#include "hub/IParserListener.h"
#include "hub/NeighbourServices.h"
#include "nmea/NmeaInterpreter.h"
#include "nmea/NmeaPacketer.h"
#include "hub/ParserNotifier.h"
#include "link/SocketDispatcher.h"

#ifdef ULVAR_BENCH_WITH_DERIVED
#include "derived/DerivedServices.h"
#endif

#include <QByteArray>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdint>

using namespace ulvar;

namespace {

constexpr qsizetype CHUNK = 1024;  // about what a TCP read brings

QByteArray loadLog() {
    QFile f(QStringLiteral(ULVAR_TESTDATA_DIR "/nmea/irene-geneva-race-2014-06-29.nmea"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// All three callbacks add to one count, so the notifications reported per sentence include
// invalidations as well as changes.
struct Counter : IParserListener {
    std::int64_t count = 0;
    void sailDataChanged(const QString&) override { ++count; }
    void sailDataInvalidated(const QString&) override { ++count; }
    void sailDataPreInvalidated(const QString&) override { ++count; }
};

struct CountingAlarms : IAlarmService {
    std::int64_t count = 0;
    void sailDataChanged(const QString&, BaseSailData*) override { ++count; }
};

struct CountingPolar : IPolarLiveSink {
    std::int64_t count = 0;
    void addLiveData(const QString&, BaseSailData*) override { ++count; }
    void timestampChange(double) override { ++count; }
};

// The hub with the engine in its path and counting listeners around it.
struct Road {
    // The hub and the neighbour services get plain pointers to these members, so a Road must
    // outlive all feeding of the hub.
    Counter messages, instruments;
    CountingAlarms alarms;
    CountingPolar polar;
    Counter minMaxStandIn;

    // The hub is shared by the whole process, so it is reset first; otherwise listeners and
    // records of an earlier benchmark could take part in this one.
    Road() {
        ParserNotifier::resetForTests();
        ParserNotifier& hub = ParserNotifier::instance();
#ifdef ULVAR_BENCH_WITH_DERIVED
        installDerivedDataServices();  // the engine and the min/max tracker
#else
        // Without the derived services no tracker is installed, so a plain counter fills the slot.
        hub.setListener(ParserNotifier::ListenerSlot::MinMaxHandler, &minMaxStandIn);
#endif
        hub.setListener(ParserNotifier::ListenerSlot::MessagesHandler, &messages);
        hub.setListener(ParserNotifier::ListenerSlot::InstrumentHandler, &instruments);
        NeighbourServices::installAlarms(&alarms);
        NeighbourServices::installPolar(&polar);
        hub.reset();
        NmeaPacketer::reset();
    }
    // The hub and services are cleared in the destructor's body, while the counters they point to
    // still exist; members are destroyed only after it.
    ~Road() {
#ifdef ULVAR_BENCH_WITH_DERIVED
        uninstallDerivedDataServices();
#endif
        ParserNotifier::resetForTests();
        NeighbourServices::resetForTests();
    }
    // Reads a single slot, so a change delivered to several listeners is counted once.
    std::int64_t notifications() const {
        return instruments.count;
    }
};

void report(benchmark::State& state, std::int64_t sentences, const Road& road) {
    state.SetItemsProcessed(sentences);
    state.counters["sentences/s"] =
        benchmark::Counter(static_cast<double>(sentences), benchmark::Counter::kIsRate);
    // A plain ratio, not a rate: 1500 callbacks for 1000 sentences show as 1.5, however long the
    // run took.
    state.counters["notifications/sentence"] =
        static_cast<double>(road.notifications()) / static_cast<double>(sentences);
#ifdef ULVAR_BENCH_WITH_DERIVED
    state.counters["with_engine"] = 1;
#else
    state.counters["with_engine"] = 0;
#endif
}

// Framer, dispatcher, hub and engine, fed in TCP-sized chunks.
void BM_DataRoad(benchmark::State& state) {
    const QByteArray log = loadLog();
    if (log.isEmpty()) {
        state.SkipWithError("missing test data nmea/irene-geneva-race-2014-06-29.nmea");
        return;
    }
    // One Road serves all passes, so the records of one pass are still in the hub when the next
    // begins.
    Road road;
    ParserNotifier& hub = ParserNotifier::instance();
    std::int64_t sentences = 0;
    for (auto _ : state) {
        // The last chunk may be shorter: a log of 2500 bytes goes in as 1024, 1024 and 452.
        // Sentences cut by a chunk's end depend on the framer keeping the first part until the
        // next call.
        for (qsizetype at = 0; at < log.size(); at += CHUNK) {
            // The view borrows the log's bytes without copying, so log must stay unchanged during
            // the loop.
            const std::string_view chunk(
                log.constData() + at, static_cast<std::size_t>(std::min(CHUNK, log.size() - at)));
            NmeaPacketer::readPacket(chunk, [&](std::string_view sentence) {
                ++sentences;
                const auto pair = NmeaInterpreter::processWithMessageCode(sentence);
                // A sentence is counted even when the parsers give nothing for it; only a result
                // with data goes on to the hub.
                if (pair && pair->data) hub.updateSailDatas(*pair);
            });
        }
    }
    report(state, sentences, road);
}
BENCHMARK(BM_DataRoad)->Unit(benchmark::kMillisecond);

// The same through the connection's entry, as received text (NMEA log off).
void BM_DataRoadThroughConnection(benchmark::State& state) {
    const QByteArray log = loadLog();
    if (log.isEmpty()) {
        state.SkipWithError("missing test data nmea/irene-geneva-race-2014-06-29.nmea");
        return;
    }
    std::vector<QString> chunks;
    // The text is decoded before the timed loop, so the conversion to QString is not part of the
    // result.
    for (qsizetype at = 0; at < log.size(); at += CHUNK)
        chunks.push_back(QString::fromUtf8(log.mid(at, CHUNK)));
    Road road;
    SocketDispatcher& connection = SocketDispatcher::instance();
    // The connection does not report sentences here, so line ends stand in for them. Lines that
    // the framer or the parsers reject count too, which can make this figure differ from the one
    // in BM_DataRoad.
    const std::int64_t perPass = log.count('\n');
    std::int64_t sentences = 0;
    for (auto _ : state) {
        for (const QString& c : chunks) connection.handleSocketData(c);
        sentences += perPass;
    }
    report(state, sentences, road);
    // Runs while road still exists, so the connection is reset before the hub's listeners are
    // removed.
    SocketDispatcher::resetForTests();
}
BENCHMARK(BM_DataRoadThroughConnection)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
