// The AIS, anchor, wind-shift and connection alarms fed by a real hub on the
// manual clock, with an AIS store and a source connection the test moves by
// hand, and a speech queue whose clips the test plays out.

#include "AlarmSourceFakes.h"
#include "AlarmTestSupport.h"
#include "FakeAudio.h"

#include "alarms/SpecialAlarms.h"
#include "alarms/SpeechHandler.h"
#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"

#include <cmath>

namespace ulvar::test {
namespace {

// Degrees of latitude (or of longitude on the equator) that are `nm`
// nautical miles of the great circle the geodesy uses.
double degreesFor(double nm) {
    // Arc length divided by radius is the angle in radians, then turned into degrees. Longitude
    // needs the equator because a parallel shrinks with the cosine of its latitude.
    return nm / CoordinateSystemUtils::EARTH_RADIUS_NM * 180 / M_PI;
}

// Five alarms of four kinds. The two SystemAlarm elements share one listenerKey and differ only in
// type, label and uuid, so tests must pick them by uuid. The anchor alarm starts disabled, which
// leaves each test to choose the moment it is switched on.
const QString SPECIALS = QStringLiteral(
    "<AisAlarm><uuid>ais</uuid><initAlertLimit>1</initAlertLimit>"
    "<textLabel>AIS</textLabel><severity>critical</severity><sliderStep>0.1</sliderStep>"
    "<enabled>true</enabled><thresholdLevel>high</thresholdLevel></AisAlarm>\n"
    "<AnchorAlarm><uuid>anchor</uuid><listenerKey>anchor</listenerKey><type>high</type>"
    "<initAlertLimit>100</initAlertLimit><initInfoLimit>50</initInfoLimit>"
    "<textLabel>Anchor drift</textLabel><severity>critical</severity>"
    "<sliderStep>1</sliderStep><enabled>false</enabled>"
    "<thresholdLevel>high</thresholdLevel></AnchorAlarm>\n"
    "<ShiftAlarm><uuid>shift</uuid><listenerKey>mwd_windDirection_shift</listenerKey>"
    "<type>high</type><initAlertLimit>30</initAlertLimit><initInfoLimit>15</initInfoLimit>"
    "<textLabel>Wind shift</textLabel><severity>warning</severity><sliderStep>1</sliderStep>"
    "<enabled>true</enabled><thresholdLevel>high</thresholdLevel></ShiftAlarm>\n"
    "<SystemAlarm><uuid>con</uuid><listenerKey>connection_con_sys</listenerKey>"
    "<type>connection</type><textLabel>Connection lost</textLabel>"
    "<sliderStep>1</sliderStep><enabled>true</enabled><threshold>10000</threshold>"
    "</SystemAlarm>\n"
    "<SystemAlarm><uuid>stale</uuid><listenerKey>connection_con_sys</listenerKey>"
    "<type>key_validation</type><textLabel>Data stale</textLabel>"
    "<sliderStep>1</sliderStep><enabled>true</enabled><threshold>10000</threshold>"
    "</SystemAlarm>\n");

// Fixture that runs the special alarms against sources the test sets by hand. Values reach the
// alarms through the store helpers or cpa.report(), while the link state is a plain field that the
// alarms read when they need it.
class SpecialAlarms : public AlarmTest {
  protected:
    SpecialAlarms() {
        // Set before start(), because the import can build these elements only once their kinds
        // are registered. The lambda uses cpa and link through this; both are already constructed
        // when the constructor body runs.
        beforeImport = [this](AlarmHandler& r) {
            addSpecialAlarmKinds(r, {cpa, link, UnitHandler::instance()});
        };
        start(definitions(SPECIALS));
        // The queue needs the running registry, so it comes after start(). It is not installed
        // yet: until speakThroughQueue() is called, the alarms offer their messages to the base
        // fixture's speech and the player stays silent.
        queue = std::make_unique<SpeechHandler>(alarms(), player);
    }
    // Hands the registry back the base fixture's speech before the queue dies, so that nothing
    // offered during the remaining teardown reaches a destroyed queue.
    ~SpecialAlarms() override {
        alarms().installSpeech(speech);
        queue.reset();
    }
    void speakThroughQueue() { alarms().installSpeech(*queue); }

    // The RMC record goes in first, so that the fix is already in the store when the position
    // record arrives.
    void storeRmc(double lat, double lon) {
        auto r = std::make_shared<Rmc>();
        r->lat = lat;
        r->lon = lon;
        store(RecordKey::rmc, r);
        auto p = std::make_shared<PositionAndSpeed>();
        p->lat = lat;
        p->lon = lon;
        store(RecordKey::positionandspeed, p);
    }
    // Stores a position without an RMC record, so an earlier fix keeps its age. The longitude
    // stays at the record's default.
    void storePositionOnly(double lat) {
        auto p = std::make_shared<PositionAndSpeed>();
        p->lat = lat;
        store(RecordKey::positionandspeed, p);
    }
    void storeWindDirection(double degrees) {
        auto r = std::make_shared<Mwd>();
        r->windDirection->setValue(degrees);
        store(RecordKey::mwd, r);
    }
    // Casting to a reference throws std::bad_cast when the uuid belongs to another kind, so a
    // wrong definition fails the test instead of yielding a null pointer.
    AisAlarm& ais() { return dynamic_cast<AisAlarm&>(byUuid("ais")); }
    AnchorAlarm& anchor() { return dynamic_cast<AnchorAlarm&>(byUuid("anchor")); }
    ShiftAlarm& shift() { return dynamic_cast<ShiftAlarm&>(byUuid("shift")); }
    bool inAlertList(Alarm& a) { return alarms().alertsContainer().contains(a.toString()); }
    int valueEvents(Alarm& a) {
        int n = 0;
        a.addEventListener(
            Alarm::ACTUAL_VALUE_CHANGED, [&n](Event&) { ++n; }, this);
        return n;
    }

    FakeCpa cpa;
    FakeLink link;
    FakeAudioPlayer player;
    std::unique_ptr<SpeechHandler> queue;
};

TEST_F(SpecialAlarms, AllFourKindsAreBuiltAndWrittenBackAsTheyWereRead) {
    EXPECT_EQ(alarms().alarmsSize(), 5);
    const AlarmDocument doc = alarms().exportDocument();
    // An ASSERT, since the lines below index into the list. The alarms sit at 1 to 5 in the order
    // they were read, and the units follow at 6.
    ASSERT_EQ(doc.elements.size(), 7u);
    EXPECT_EQ(doc.elements[6].name(), AlarmHandler::UNITS);
    EXPECT_EQ(doc.elements[1].name(), "AisAlarm");
    EXPECT_FALSE(doc.elements[1].has("listenerKey"));
    EXPECT_EQ(doc.elements[2].child("listenerKey"), "anchor");
    EXPECT_EQ(doc.elements[3].child("listenerKey"), "mwd_windDirection_shift");
    EXPECT_EQ(doc.elements[4].child("type"), "connection");
    // The definition gives this alarm no severity, so the export has to write the default.
    EXPECT_EQ(doc.elements[4].child("severity"), "info");
    EXPECT_EQ(doc.elements[5].child("type"), "key_validation");
    EXPECT_EQ(doc.elements[5].children().back().first, "threshold");
    EXPECT_EQ(ais().actualInfoLimit(), 1) << "the info limit follows the alert limit";
    // Read back, the same document.
    writeSaved(doc.toXml());
    restart();
    // Comparing the whole text also catches a changed element order or number format.
    EXPECT_EQ(alarms().exportDocument().toXml(), doc.toXml());
}

// ---------------------------------------------------------------- AIS

struct CpaRow {
    const char* what;
    // Empty means that no target is approaching, which must stay distinct from 0.0, a collision
    // course.
    std::optional<double> cpaNm;
    double distanceUnit;
    // Expected value in distanceUnit, not in miles.
    double value;
    bool inAlert;
};

// The limit of 1 stays one nautical mile in every unit: 0.003 nm reads 5.556 in metres, a larger
// number than 1, and is still in alert. Without a target the value is 1000 nm in the current unit,
// hence 1852 in kilometres, which keeps the alarm far from its limit.
TEST_F(SpecialAlarms, AisAlarmHoldsTheSmallestCpaInTheDistanceUnit) {
    const CpaRow rows[] = {
        {"a CPA inside the limit", 0.73, Distance::NM, 0.73, true},
        {"a collision course is the most urgent value", 0.0, Distance::NM, 0, true},
        {"a few metres are not rounded away", 0.003, Distance::NM, 0.003, true},
        {"the same in metres", 0.003, Distance::METER, 0.003 * 1852, true},
        {"no target approaching", std::nullopt, Distance::NM, 1000, false},
        {"no target, in kilometres", std::nullopt, Distance::KM, 1852, false},
        {"a CPA beyond the limit", 1.5, Distance::NM, 1.5, false},
    };
    for (const CpaRow& row : rows) {
        // The unit is set before the report, so that the reported CPA is converted with it.
        UnitHandler::instance().setDistance(row.distanceUnit);
        cpa.report(row.cpaNm);
        EXPECT_NEAR(ais().actualValue(), row.value, 1e-9) << row.what;
        EXPECT_TRUE(ais().isValid()) << row.what;
        EXPECT_EQ(inAlertList(ais()), row.inAlert) << row.what;
        // The info limit equals the alert limit, which leaves no info zone between them.
        EXPECT_FALSE(alarms().infoContainer().contains(ais().toString())) << row.what;
    }
}

TEST_F(SpecialAlarms, AisAlarmIsNotValidBeforeTheStoreReportsAndIgnoresTheSameCpa) {
    EXPECT_FALSE(ais().isValid());
    // The value 0 lies inside the limit of 1, so only the missing validity keeps the alarm out of
    // the list.
    EXPECT_FALSE(inAlertList(ais())) << "the initial 0 is no collision";
    int events = 0;
    ais().addEventListener(
        Alarm::ACTUAL_VALUE_CHANGED, [&events](Event&) { ++events; }, this);
    cpa.report(0.0);
    cpa.report(0.0);
    // The first report counts as news although the alarm already read 0; the second changes
    // nothing and raises no event.
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(inAlertList(ais()));
}

// 0.73 is said as 0.5 and not as 0.7, so the spoken step is not the sliderStep of 0.1.
TEST_F(SpecialAlarms, AisAlarmSaysACpaRoundedDownToItsStep) {
    speakThroughQueue();
    clock.advance(10'000);
    cpa.report(0.73);
    player.playOut();
    EXPECT_EQ(player.names(),
              (QStringList{"alert1", "AIS_Vessel_will_be_in", "0", "point", "5", "nautical_mile"}));
}

// ---------------------------------------------------------------- anchor

TEST_F(SpecialAlarms, AnchorDriftFromTheLockedFixInFeetOrMetres) {
    // A fix must be in the store before the alarm is enabled; switching it on then locks that fix,
    // and the drift starts at 0.
    storeRmc(54.0, 10.0);
    anchor().setEnabled(true);
    EXPECT_EQ(anchor().actualValue(), 0);
    EXPECT_TRUE(anchor().isValid());
    // 0.01 nm north.
    storeRmc(54.0 + degreesFor(0.01), 10.0);
    // 0.01 nm is 18.52 m, or 60.76 feet.
    EXPECT_NEAR(anchor().actualValue(), 60.8, 0.05) << "feet while the distance is in miles";
    UnitHandler::instance().setDistance(Distance::KM);
    // The same position is stored again so that the drift is worked out in the new unit. The
    // anchor point is unchanged, so the result is the same 18.52 m.
    storeRmc(54.0 + degreesFor(0.01), 10.0);
    EXPECT_NEAR(anchor().actualValue(), 18.5, 0.05);
}

TEST_F(SpecialAlarms, AnchorSwitchedOffReadsZeroAtEveryPositionAndSaysNothing) {
    speakThroughQueue();
    int events = 0;
    anchor().addEventListener(
        Alarm::ACTUAL_VALUE_CHANGED, [&events](Event&) { ++events; }, this);
    storeRmc(54.0, 10.0);
    // A tenth of a degree of latitude is about 6 nm, far past the alert limit, had the alarm been
    // on.
    storeRmc(54.1, 10.0);
    EXPECT_EQ(anchor().actualValue(), 0);
    // Each stored position raises the event, even though the value stays 0.
    EXPECT_EQ(events, 2);
    EXPECT_TRUE(player.plays.empty());
}

TEST_F(SpecialAlarms, AnchorWatchNeedsAFreshFixAndWorksOnTheEquator) {
    speakThroughQueue();
    // No RMC fix yet: not valid, nothing said, nothing locked.
    anchor().setEnabled(true);
    // A position record alone cannot lock the anchor, however good its latitude is.
    storePositionOnly(54.0);
    EXPECT_FALSE(anchor().isValid());
    EXPECT_FALSE(anchor().locked());
    EXPECT_TRUE(player.plays.empty());
    // The first fix locks, on the equator as anywhere.
    storeRmc(0.0, 10.0);
    // A latitude of 0 has to count as a real anchor point, not as one that was never set.
    EXPECT_TRUE(anchor().locked());
    EXPECT_TRUE(anchor().isValid());
    storeRmc(0.0, 10.0 + degreesFor(0.02));
    // 0.02 nm is 37.04 m, or 121.5 feet, which is past the alert limit of 100.
    EXPECT_NEAR(anchor().actualValue(), 121.5, 0.1) << "a drift along the equator counts";
    EXPECT_TRUE(inAlertList(anchor()));
    player.playOut();
    // The fix goes stale while other positions still come.
    clock.advance(31'000);
    // By now the RMC fix is 31 s old. The new position makes the alarm look at it again, lose its
    // validity and leave the alert list, although the drift has not shrunk.
    storePositionOnly(0.0);
    EXPECT_FALSE(anchor().isValid());
    EXPECT_FALSE(inAlertList(anchor()));
    // The next fix measures from the same anchor point.
    storeRmc(0.0, 10.0 + degreesFor(0.02));
    EXPECT_TRUE(anchor().isValid());
    // Had the lock been taken anew at this fix, the drift would read 0.
    EXPECT_NEAR(anchor().actualValue(), 121.5, 0.1);
}

TEST_F(SpecialAlarms, AnchorResetLocksAgainAndKeepsTheLastSaidValue) {
    storeRmc(54.0, 10.0);
    anchor().setEnabled(true);
    storeRmc(54.0 + degreesFor(0.02), 10.0);
    anchor().setLastSaidValue(120);
    // The reset takes the current fix as the new anchor point, so the drift falls to 0. Unlike the
    // wind shift's reset, it leaves the last said value alone.
    anchor().resetLockedValue();
    EXPECT_EQ(anchor().actualValue(), 0);
    EXPECT_EQ(anchor().lastSaidValue(), 120);
}

// ---------------------------------------------------------------- wind shift

struct ShiftRow {
    // All three in degrees.
    double reference, direction, shift;
};

// The shift is the shorter way round the circle: 350 to 10 differ by 340, which gives 20, and 10
// to 200 differ by 190, which gives 170. The 0.04 of the third row is rounded away.
TEST_F(SpecialAlarms, ShiftIsTheTurnEitherWayFromTheReference) {
    const ShiftRow rows[] = {{350, 10, 20}, {10, 200, 170}, {90, 90.04, 0}, {10, 350, 20}};
    for (const ShiftRow& row : rows) {
        storeWindDirection(row.reference);
        // Only the first direction locks by itself, so each later row needs the reset to make its
        // own reference the start value.
        shift().resetLockedValue();
        storeWindDirection(row.direction);
        EXPECT_EQ(shift().actualValue(), row.shift) << row.reference << " to " << row.direction;
    }
}

TEST_F(SpecialAlarms, ShiftResetNeedsAValidRecordAndClearsTheLastSaidValue) {
    storeWindDirection(100);
    EXPECT_EQ(shift().startValue(), 100) << "the first direction locks";
    storeWindDirection(120);
    shift().setLastSaidValue(20);
    // Ages the wind record until it no longer counts as valid, so the reset that follows must
    // change neither the start value nor the last said one.
    clock.advance(61'000);
    shift().resetLockedValue();
    EXPECT_EQ(shift().startValue(), 100) << "a stale record keeps the old reference";
    EXPECT_EQ(shift().lastSaidValue(), 20);
    // A fresh record makes the same reset work: 125 becomes the reference and the shift starts
    // again from 0.
    storeWindDirection(125);
    shift().resetLockedValue();
    EXPECT_EQ(shift().startValue(), 125);
    EXPECT_EQ(shift().lastSaidValue(), 0);
    EXPECT_EQ(shift().actualValue(), 0);
}

// ---------------------------------------------------------------- connection

TEST_F(SpecialAlarms, NoConnectionIsSaidAtMostOnceInFifteenSeconds) {
    speakThroughQueue();
    // The registry's 5-second checks fall at 6 s, 11 s, 16 s, ... of the clock.
    std::vector<std::int64_t> said;
    // Nine steps of 5 s from a clock that starts at 1 s end at 46 s, so each step lands exactly on
    // one check.
    for (int check = 0; check < 9; ++check) {
        const size_t before = player.plays.size();
        clock.advance(AlarmHandler::TIMER_DELAY);
        // The clips are finished within the step, so a message still playing cannot be what
        // silences the next check.
        player.playOut();
        if (player.namesFrom(before).contains("no_connection")) said.push_back(clock.now());
    }
    // The checks at 6 s and 11 s are still quiet. After the message at 16 s, the check at 31 s
    // comes exactly 15 s later and is quiet too, so the next message falls at 36 s.
    EXPECT_EQ(said, (std::vector<std::int64_t>{16'000, 36'000}));
    // Once a link is up, or the demo runs, the checks say nothing.
    for (bool demo : {false, true}) {
        // One pass has only the link up, the other only the demo running, so each must silence the
        // checks on its own.
        link.up = !demo;
        link.demo = demo;
        const size_t before = player.plays.size();
        // Twelve checks, much longer than the 20 s between the two messages above, so the pause
        // between repeats cannot explain the silence.
        clock.advance(60'000);
        player.playOut();
        EXPECT_FALSE(player.namesFrom(before).contains("no_connection")) << "demo " << demo;
    }
}

TEST_F(SpecialAlarms, NoConnectionQueuedWhileDownSaysNothingOnceTheLinkIsBack) {
    auto& con = dynamic_cast<SystemAlarm&>(byUuid("con"));
    clock.advance(20'000);
    link.up = true;
    queue->addText(con, SpeechSeverity::INFO);
    player.playOut();
    // Not even the leading effect plays, as the link state is looked at before the first clip.
    EXPECT_TRUE(player.plays.empty());
}

TEST_F(SpecialAlarms, KeyValidationReportsWhenTheDataTimeMovesOnPastTheThreshold) {
    auto& stale = dynamic_cast<SystemAlarm&>(byUuid("stale"));
    link.up = true;
    EXPECT_FALSE(stale.isValidValue()) << "no data time yet";
    storeDepth(10);  // data time 1 s, never fed to the alarm (stamp 0)
    // The data time is 1 s past the alarm's stamp of 0, short of the 10 s threshold.
    EXPECT_FALSE(stale.isValidValue());
    clock.advance(10'000);
    // Moving the clock is not enough: a new record must carry the data time to 11 s, which is then
    // more than 10 s past the stamp.
    storeDepth(10);
    EXPECT_TRUE(stale.isValidValue());
    // Without a link the same data time no longer counts, so a lost connection is not reported as
    // stale data as well.
    link.up = false;
    EXPECT_FALSE(stale.isValidValue());
    EXPECT_FALSE(stale.isValid());
}

}  // namespace
}  // namespace ulvar::test
