// One round of the instrument feed: a record of the prepared aggregate is
// offered to the min/max tracker (which moves the entries of the 8 read-outs
// that show it and has them redraw their marks), then every one of 24
// registered read-outs redraws from the whole aggregate, splitting its value
// into digits and setting the texts that changed. Reported: time per round
// and heap allocations per round (every malloc, Qt's included), once with
// the values unchanged (the steady state) and once with a new value each round.

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "core/SentenceRecords.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "display/Quad.h"
#include "display/TextField.h"
#include "hub/LiveData.h"
#include "instruments/BaseInstrument.h"
#include "instruments/ForgatHandler.h"
#include "instruments/Splitter.h"
#include "polar/PolarContainer.h"

#include "HeapCount.h"
#include "InstrumentBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace ulvar;

namespace {

struct Shown {
    RecordKey key;
    const char* field;
    const char* minMaxKey;
};
constexpr Shown SHOWN[] = {{RecordKey::vhw, "waterSpeed", "vhw.waterSpeed"},
                           {RecordKey::mtw, "temperature", "mtw.temperature"},
                           {RecordKey::vwr, "windSpeed", "vwr.windSpeed"}};

// A read-out of one value with its minimum and maximum and a needle, drawn as
// the digital read-outs do.
class BenchReadout final : public BaseInstrument {
  public:
    BenchReadout(const InstrumentContext& c, const Shown& shown)
        : BaseInstrument(c, nullptr),
          field_(*LiveData::field(shown.key, QString::fromLatin1(shown.field))),
          key_(shown.key),
          minMaxKey_(QString::fromLatin1(shown.minMaxKey)) {}

    void updateDatas(const LiveData& datas, bool needTween) override {
        const std::optional<double> v = datas.reading(field_);
        if (datas.freshness(key_) == Freshness::Fresh) context().blinker.removeObject(a_.get());
        if (!v) {
            setTextIfChanged(a_.get(), QLatin1String("---"));
            setTextIfChanged(b_.get(), QLatin1String("-"));
            needle_->forgat(std::nan(""));
            return;
        }
        setTextIfChanged(a_.get(), splitter_.withValue(*v).a3().view());
        setTextIfChanged(b_.get(), splitter_.b1().view());
        needle_->forgat(*v * 10, {needTween});
    }
    void updateState(const QString&) override {}
    void dataInvalidated(RecordKey) override {}
    void unitChanged() override {}
    void minMaxChanged() override {
        const MinMax& m = *minMaxEntries().begin()->second;
        setTextIfChanged(min_.get(), splitter_.withValue(m.min).a3().view());
        setTextIfChanged(max_.get(), splitter_.withValue(m.max).a3().view());
    }

  protected:
    void buildComponents() override {
        for (TextFieldPtr* f : {&a_, &b_, &min_, &max_}) {
            *f = context().fonts.getWhiteRightFont(40, 20, 16);
            addChild(*f);
        }
        auto needle = std::make_shared<Quad>(2, 30);
        addChild(needle);
        needle_ = std::make_unique<ForgatHandler>(needle, *this);
    }
    void constructed() override { addMinMax(minMaxKey_); }

  private:
    FieldRef field_;
    RecordKey key_;
    QString minMaxKey_;
    Splitter splitter_;
    TextFieldPtr a_, b_, min_, max_;
    std::unique_ptr<ForgatHandler> needle_;
};

struct Rig {
    Rig() {
        AppPaths::setStorageFolder(app.storage.path());
        Statuses::instance().resetForTests();
        app.services.states = nullptr;
        clock.advance(1000);
        for (int i = 0; i < 24; ++i) {
            auto r =
                BaseInstrument::create<BenchReadout>(app.context, "BenchReadout", SHOWN[i % 3]);
            readouts.push_back(r);
            road.feed.addInstrument(*r);
        }
        vhw = std::make_shared<Vhw>();
        vhw->waterSpeed->setValue(6.4);
        road.hub.updateListeners(RecordKey::vhw, vhw);
        auto mtw = std::make_shared<Mtw>();
        mtw->temperature->setValue(17.5);
        road.hub.updateListeners(RecordKey::mtw, mtw);
        auto vwr = std::make_shared<Vwr>();
        vwr->windSpeed->setValue(12.2);
        road.hub.updateListeners(RecordKey::vwr, vwr);
    }
    // The read-outs go before the feed that holds them.
    ~Rig() { road.feed.removeAll(); }
    void round() { road.round(RecordKey::vhw); }

    ScopedManualClock clock;
    bench::InstrumentBench app;
    bench::FeedStack road;
    std::vector<std::shared_ptr<BenchReadout>> readouts;
    std::shared_ptr<Vhw> vhw;
};

void BM_FeedRoundSteady(benchmark::State& state) {
    Rig rig;
    for (int i = 0; i < 10; ++i) rig.round();  // settled: texts and needles in place
    const long long before = bench::heapAllocations();
    for (auto _ : state) rig.round();
    bench::reportAllocations(state, before, "allocs/round");
}
BENCHMARK(BM_FeedRoundSteady)->Unit(benchmark::kMicrosecond);

// The speed moves by a tenth every round: 8 read-outs set a new tenth digit
// and restart their needle's tween, and the maximum climbs.
void BM_FeedRoundChanging(benchmark::State& state) {
    Rig rig;
    double speed = 6.4;
    for (int i = 0; i < 10; ++i) rig.round();
    const long long before = bench::heapAllocations();
    for (auto _ : state) {
        speed += 0.1;
        if (speed > 60) speed = 6.4;
        rig.vhw->waterSpeed->setValue(speed);
        rig.round();
    }
    bench::reportAllocations(state, before, "allocs/round");
}
BENCHMARK(BM_FeedRoundChanging)->Unit(benchmark::kMicrosecond);

}  // namespace
