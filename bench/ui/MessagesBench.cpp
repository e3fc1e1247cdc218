// One 33 ms update of the messages page (its lamp clock's tick: the active
// rows' lamps, and the open rows whose record changed refreshed from the hub's
// current records and shown) with 10 rows open, while the demo log's sentences
// arrive at the demo's rate (11 a second) through the parsers, the hub and the
// derived-data engine. Only the tick is timed and counted; the sentences
// between two ticks are not. Reported: time per update and heap allocations
// per update (every malloc, Qt's included), the second with the sentences
// ("demo") and without any ("steady": nothing new since the last tick).

#include "HeapCount.h"
#include "KitTestSupport.h"
#include "base/AppPaths.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitHandler.h"
#include "derived/CombinedDataHandler.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "link/DemoConnection.h"
#include "nmea/NmeaInterpreter.h"
#include "nmea/NmeaPacketer.h"
#include "shell/MessagesHandler.h"
#include "ui/MessagesListItem.h"
#include "ui/MessagesStage.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace ulvar;
using namespace ulvar::test;

namespace {

constexpr int OPEN_ROWS = 10;
constexpr double LINES_PER_TICK =
    static_cast<double>(DemoConnection::SEQUENCE_LENGTH) * MessagesDataChangeTimer::TICK_MS / 1000;

struct MessagesRig : KitRig {
    MessagesRig() : KitRig(ratio2()) {
        UlvarLocalStore::resetForTests();
        NmeaPacketer::reset();
        // A record that arrived at time 0 counts as never received.
        clock.advance(1000);
        services.derivedData = &engine;
        engine.setPublisher([this](RecordKey key, const std::shared_ptr<BaseSailData>& r) {
            hub.updateListeners(key, r);
        });
        QFile f(app.realFile(DemoConnection::DEMO_LOG));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith('$')) lines.push_back(line.trimmed().mid(1).toStdString());
        page = std::make_shared<MessagesStage>(MessagesStage::Deps{
            root->stageContext(), List::Deps{properties, *root, rt.juggler(), textures, atlas}, kit,
            live, UnitHandler::instance(), handler});
        rt.stage().addChild(page);
        page->activate();
    }
    ~MessagesRig() {
        page->removeFromParent(true);
        page.reset();
    }
    // The sentences due by the demo's rate before the next tick.
    void feedDue() {
        due += LINES_PER_TICK;
        for (; due >= 1 && !lines.empty(); due -= 1) {
            const std::string& line = lines[next++ % lines.size()];
            if (const auto pair = parsers.processWithMessageCode(line)) hub.updateSailDatas(*pair);
        }
    }
    // The time of the next update, with the sentences due by then arrived:
    // the page's own clock is held so that only the timed tick updates it.
    void nextUpdate(bool withSentences) {
        if (withSentences) feedDue();
        page->model().stopLampClock();
        clock.advance(MessagesDataChangeTimer::TICK_MS);
    }
    // A minute of the demo, then the first rows with data opened; the number opened.
    int warmUp() {
        for (int i = 0; i < 60'000 / MessagesDataChangeTimer::TICK_MS; ++i) {
            nextUpdate(true);
            page->model().tick();
        }
        int opened = 0;
        for (const MessageRow* row : page->model().rows())
            if (opened < OPEN_ROWS && row->validLamp()) {
                page->item(row->key()).changeState();
                ++opened;
            }
        return opened;
    }

    HubServices services;
    ParserNotifier hub{services, Statuses::instance()};
    LiveData live{hub};
    CombinedDataHandler engine;
    NmeaInterpreter parsers;
    MessagesHandler handler{live};
    std::shared_ptr<MessagesStage> page;
    std::vector<std::string> lines;
    size_t next = 0;
    double due = 0;
};

void update(benchmark::State& state, bool withSentences) {
    MessagesRig rig;
    if (rig.warmUp() < OPEN_ROWS) {
        state.SkipWithError("the demo log gave fewer records than rows to open");
        return;
    }
    long long updates = 0;
    long long allocations = 0;
    for (auto _ : state) {
        rig.nextUpdate(withSentences);
        const auto t0 = std::chrono::steady_clock::now();
        const long long before = bench::threadHeapAllocations();
        rig.page->model().tick();
        allocations += bench::threadHeapAllocations() - before;
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ++updates;
    }
    state.counters["allocs/update"] =
        updates ? static_cast<double>(allocations) / static_cast<double>(updates) : 0;
}

void BM_MessagesPageUpdate_Demo(benchmark::State& state) {
    update(state, true);
}
void BM_MessagesPageUpdate_Steady(benchmark::State& state) {
    update(state, false);
}

}  // namespace

BENCHMARK(BM_MessagesPageUpdate_Demo)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MessagesPageUpdate_Steady)->UseManualTime()->Unit(benchmark::kMicrosecond);
