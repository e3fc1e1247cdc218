// The instrument feed on the real hub: every change redraws every registered
// instrument from the whole aggregate, staleness and invalidation reach them
// all, unregistered ones hear nothing, missing values show as placeholders,
// and one failing instrument does not stop the others.

#include "InstrumentRig.h"
#include "StubReadout.h"
#include "base/SystemLogger.h"
#include "core/SentenceRecords.h"
#include "core/Settings.h"
#include "core/UnitKinds.h"
#include "derived/MinMaxHandler.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "instruments/InstrumentHandler.h"
#include "instruments/InstrumentProbe.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Sends records through a hub to an InstrumentHandler and reads the outcome from stub instruments
// and the parts they display. A test puts a value in with storeSpeed, the hub passes it to its
// listeners, among them the min/max tracker and the feed, and the feed calls the instruments
// registered with it. Time stands still unless a test advances the rig's manual clock. The stub
// declared here throws on update, to drive the failure path.
class Failing final : public StubReadout {
  public:
    using StubReadout::StubReadout;
    void updateDatas(const LiveData&, bool) override { throw std::runtime_error("broken"); }
};

// Member order matters: the hub takes the services, the aggregate takes the hub, and the tracker
// and the feed take the aggregate, so each is built after what it refers to and destroyed before
// it.
class InstrumentHandlerTest : public ::testing::Test {
  protected:
    InstrumentHandlerTest() {
        SystemLogger::setSink([this](const QString& line) { logged << line; });
        Statuses::instance().resetForTests();
        rig.loaded.clock.advance(1000);  // a record stamped at 0 would count as never arrived
        for (auto& s : stubs) s = make();
    }
    // The feed lets go of the stubs while they still exist, and the sink is replaced because its
    // lambda holds this fixture's address. Statuses is a shared instance, so its state would
    // otherwise carry into the next test.
    ~InstrumentHandlerTest() override {
        feed.removeAll();
        Statuses::instance().resetForTests();
        SystemLogger::setSink({});
    }
    std::shared_ptr<StubReadout> make() {
        auto s = BaseInstrument::create<StubReadout>(rig.context, StubReadout::TYPE);
        s->setId(QStringLiteral("stage1_%1").arg(++made));
        return s;
    }
    void storeSpeed(double knots) {
        auto r = std::make_shared<Vhw>();
        r->waterSpeed->setValue(knots);
        hub.updateListeners(RecordKey::vhw, r);
    }
    // A part without text reads as "?", which matches none of the expected strings.
    QString text(const StubReadout& s, const QString& path) {
        return probePart(s, path)->text.value_or("?");
    }

    InstrumentRig rig;
    QStringList logged;
    HubServices services;
    ParserNotifier hub{services, Statuses::instance()};
    LiveData live{hub};
    MinMaxHandler minMax{live, UnitHandler::instance()};
    // The tracker has to be served before the feed: the redraw reads the minimum, and the first
    // test expects it to hold the value that has just arrived.
    Subscription minMaxPlace = live.listen(ParserNotifier::ListenerSlot::MinMaxHandler, minMax);
    InstrumentHandler feed{hub, live, minMax};
    Subscription feedPlace = live.listen(ParserNotifier::ListenerSlot::InstrumentHandler, feed);
    int made = 0;
    std::array<std::shared_ptr<StubReadout>, 3> stubs;
};

TEST_F(InstrumentHandlerTest, EveryChangeOfAnyRecordRedrawsEveryRegisteredInstrument) {
    feed.addInstrument(*stubs[0]);
    feed.addInstrument(*stubs[1]);
    ASSERT_EQ(feed.instruments().size(), 2u);
    // 6.25 shows as 6 and 3: the tenth is rounded up, since cutting it off would give 2.
    storeSpeed(6.25);
    EXPECT_EQ(stubs[0]->updates, 1);
    EXPECT_TRUE(stubs[0]->lastNeedTween);
    EXPECT_EQ(text(*stubs[1], "digi1.digi_a"), "6");
    EXPECT_EQ(text(*stubs[1], "digi1.digi_b"), "3");
    EXPECT_EQ(text(*stubs[1], "min.digi_a"), "6") << "the tracker moved the minimum first";
    EXPECT_TRUE(probePart(*stubs[1], "needle")->visible);
    hub.updateListeners(RecordKey::mtw, std::make_shared<Mtw>());  // shown by none of them
    EXPECT_EQ(stubs[0]->updates, 2);
    EXPECT_EQ(stubs[1]->updates, 2);
    EXPECT_EQ(stubs[2]->updates, 0) << "not registered: never fed";
    EXPECT_EQ(stubs[2]->minMaxChanges, 0);

    feed.removeInstrument(*stubs[0]);
    feed.removeInstrument(*stubs[2]);  // not registered: nothing
    storeSpeed(4);
    EXPECT_EQ(stubs[0]->updates, 2);
    EXPECT_EQ(stubs[1]->updates, 3);
    EXPECT_EQ(feed.instruments(), std::vector<BaseInstrument*>{stubs[1].get()});
}

TEST_F(InstrumentHandlerTest, StaleThenInvalidReachEveryInstrumentAndTheShownOnesAct) {
    feed.addInstrument(*stubs[0]);
    storeSpeed(5);
    hub.start();
    // The speed was stored at 1000 on the clock, so it turns stale at 31'000 and invalid at
    // 61'000, after the second step.
    rig.loaded.clock.advance(30'000);
    EXPECT_EQ(stubs[0]->preInvalidated, std::vector<RecordKey>{RecordKey::vhw});
    EXPECT_TRUE(rig.blinker.containsObject(probePart(*stubs[0], "digi1")->object));
    EXPECT_EQ(text(*stubs[0], "digi1.digi_a"), "5") << "a stale value blinks, still shown";
    rig.loaded.clock.advance(30'000);
    ASSERT_FALSE(stubs[0]->invalidated.empty());
    // Checks the last key and not the whole list, which leaves room for other records announced as
    // invalid before this one.
    EXPECT_EQ(stubs[0]->invalidated.back(), RecordKey::vhw);
    EXPECT_FALSE(rig.blinker.containsObject(probePart(*stubs[0], "digi1")->object));
    EXPECT_EQ(text(*stubs[0], "digi1.digi_a"), "---");
    EXPECT_EQ(text(*stubs[0], "digi1.digi_b"), "-");
    EXPECT_FALSE(probePart(*stubs[0], "needle")->visible);
    EXPECT_EQ(text(*stubs[0], "min.digi_a"), "---") << "its min/max marks reset";
    EXPECT_TRUE(stubs[1]->invalidated.empty());
}

TEST_F(InstrumentHandlerTest, TheMissingMarkerAndNoNumberShowPlaceholdersNever9999) {
    feed.addInstrument(*stubs[0]);
    UnitHandler::instance().setSpeed(Speed::KMH);
    for (double missing : {double(Unit::INVALID_VALUE), std::nan("")}) {
        storeSpeed(3);
        // 3 knots are about 5.56 km/h; the whole part stays 5 and is not rounded to 6. Storing a
        // good value first also clears the placeholders left by the previous pass.
        EXPECT_EQ(text(*stubs[0], "digi1.digi_a"), "5");  // 3 knots in km/h
        storeSpeed(missing);
        EXPECT_EQ(text(*stubs[0], "digi1.digi_a"), "---") << missing;
        EXPECT_EQ(text(*stubs[0], "digi1.digi_b"), "-");
        EXPECT_FALSE(probePart(*stubs[0], "needle")->visible);
    }
}

TEST_F(InstrumentHandlerTest, TheReplayRedrawsWithoutAKeyAndAnnouncesWhatIsNotFresh) {
    storeSpeed(7);
    hub.start();
    // Registered after the speed was stored, so the single update counted below can come from the
    // replay alone.
    feed.addInstrument(*stubs[0]);
    feed.replayHub();
    EXPECT_EQ(stubs[0]->updates, 1);
    EXPECT_EQ(text(*stubs[0], "digi1.digi_a"), "7") << "before the next sentence";
    EXPECT_EQ(stubs[0]->invalidated.size(), size_t(RECORD_KEY_COUNT - 1)) << "all but vhw";
}

TEST_F(InstrumentHandlerTest, AFailingInstrumentIsLoggedOnceAndTheOthersAreStillFed) {
    auto failing = BaseInstrument::create<Failing>(rig.context, "test.Failing");
    failing->setId("stage1_9");
    feed.addInstrument(*failing);
    feed.addInstrument(*stubs[0]);
    storeSpeed(1);
    storeSpeed(2);
    EXPECT_EQ(stubs[0]->updates, 2);
    EXPECT_EQ(logged.filter("stage1_9 (test.Failing) failed in updateDatas: broken").size(), 1);
    // The feed keeps plain pointers, and this instrument is a local that dies before the fixture's
    // destructor runs, so it must be taken out here.
    feed.removeAll();
}

}  // namespace
