// The tactical compass: bearings of the laylines, the layline choice from the
// polar, the rudder bar, the controls and the help picture.

#include "DialRig.h"
#include "core/Settings.h"
#include "display/Stage.h"
#include "display/Touch.h"
#include "gauges/TacticalCompass.h"

#include <cmath>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Drives the tactical compass with heading, wind, rudder, course and waypoint records and checks
// what it turns, writes and hides. Records are stored first and then handed over by feed(). The
// layline angles live in the shared LLNAngle, which the fixture resets before and after each test
// and puts into the context before the instrument is made. The polar is replaced by a lookup that
// knows a single wind speed, so a test decides with polarKnots and polarRow whether the compass
// has laylines to offer.
class TacticalTest : public ::testing::Test {
  protected:
    TacticalTest() {
        LLNAngle::instance().resetForTests();
        d.rig.context.laylines = &LLNAngle::instance();
        t = d.make<Durodovuv>("stage1_1");
        // No polar unless a test gives one.
        t->setBestVmgLookup([this](double knots) -> std::optional<std::array<int, 4>> {
            // The wind is rounded to whole knots before the comparison. The initial -1 matches no
            // real wind speed, so the lookup starts out empty.
            if (std::lround(knots) == polarKnots) return polarRow;
            return std::nullopt;
        });
    }
    ~TacticalTest() override { LLNAngle::instance().resetForTests(); }

    void heading(double h) {
        auto r = std::make_shared<Heading>();
        r->heading->setValue(h);
        d.store(RecordKey::heading, r);
    }
    void trueWind(double direction, double knots = 12) {
        auto r = std::make_shared<TrueWindC>();
        r->windDirection->setValue(direction);
        r->windSpeed->setValue(knots);
        d.store(RecordKey::truewindc, r);
    }
    void rudder(double a) {
        auto r = std::make_shared<Rsa>();
        r->rudderSensorStarboard = a;
        d.store(RecordKey::rsa, r);
    }
    void feed() { t->updateDatas(d.live, false); }
    QString text(const char* p) { return d.text(*t, p); }
    LLNAngle& lln() { return LLNAngle::instance(); }

    DialRig d;
    std::shared_ptr<Durodovuv> t;
    long polarKnots = -1;
    // Two points for starboard and their mirror images: 360 - 42 = 318 and 360 - 150 = 210. The
    // outer two are the upwind points, the inner two the downwind ones.
    std::array<int, 4> polarRow{42, 150, 210, 318};
};

TEST_F(TacticalTest, ConstructionShowsEverythingInvalid) {
    for (const char* p : {"compass", "twind", "cog", "current", "zold", "piros", "LLN", "WPT",
                          "help_over", "rudder_bar"})
        EXPECT_FALSE(d.visible(*t, p)) << p;
    EXPECT_EQ(text("angle"), "");
    EXPECT_EQ(text("port"), "---");
    EXPECT_EQ(text("starboard"), "---");
    EXPECT_EQ(text("rudder"), " --");
}

TEST_F(TacticalTest, LaylineBearings) {
    struct Row {
        bool up;
        double angle, heading, twd;
        const char *stbd, *port;
    };
    // The wind direction is relative to the bow, so the heading is added first. Row one: 100 + 30
    // = 130, less and plus 40 gives 090 and 170. Downwind the opposite direction counts: 10 + 170
    // + 180 = 360, less and plus 20 gives 340 and 020. Row three wraps: 350 + 350 is 340, less and
    // plus 80 gives 260 and 060.
    for (const Row& r :
         {Row{true, 40, 100, 30, "090", "170"}, Row{false, 20, 10, 170, "340", "020"},
          Row{true, 80, 350, 350, "260", "060"}}) {
        SCOPED_TRACE(r.stbd);
        // The pair that should not be used is set to 40, so in the last two rows a wrong choice
        // would show in the bearings.
        lln().setLlnUpAngle(r.up ? r.angle : 40);
        lln().setLlnDownAngle(r.up ? 40 : r.angle);
        // The polar picks the pair: its point in the wind's quadrant.
        polarKnots = 12;
        polarRow =
            r.up ? std::array<int, 4>{30, 150, 210, 330} : std::array<int, 4>{30, 170, 190, 330};
        heading(r.heading);
        trueWind(r.twd);
        feed();
        EXPECT_EQ(t->llnIsUp(), r.up);
        EXPECT_EQ(text("starboard"), r.stbd);
        EXPECT_EQ(text("port"), r.port);
        EXPECT_EQ(text("angle"), "M");
        EXPECT_TRUE(d.visible(*t, "LLN"));
        // The layline group turns with the wind and its inner part by the layline angle; only the
        // written bearings contain the heading.
        EXPECT_TRUE(same(d.rotation(*t, "LLN"), r.twd));
        EXPECT_TRUE(same(d.rotation(*t, "LLN.LLN2"), r.angle));
        EXPECT_TRUE(same(d.rotation(*t, "compass"), -r.heading));
    }
}

TEST_F(TacticalTest, AutomaticModeTakesTheAnglesFromThePolar) {
    lln().setLlnType(LLNAngle::LLN_AUTO);
    polarKnots = 12;
    heading(0);
    trueWind(30);
    feed();
    // The upwind angle is taken as it is, 42. The downwind one is measured from dead astern: 180 -
    // 150 = 30.
    EXPECT_EQ(lln().llnUpAngle(), 42);
    EXPECT_EQ(lln().llnDownAngle(), 30);
    EXPECT_TRUE(t->llnIsUp());
    EXPECT_EQ(t->llnAngle(), 42);
    EXPECT_EQ(text("angle"), "A");
    // 200 degrees lies in a downwind quadrant, so the same row now yields the other pair.
    trueWind(200);
    feed();
    EXPECT_FALSE(t->llnIsUp());
    EXPECT_EQ(t->llnAngle(), 30);

    // Only a change is announced.
    int announced = 0;
    // Both listeners are registered under this fixture as owner. They refer to a local counter,
    // while LLNAngle outlives the test, so they have to be removed before the test ends.
    lln().addEventListener(
        LLNAngle::UP_CHANGE, [&](Event&) { ++announced; }, this);
    lln().addEventListener(
        LLNAngle::DOWN_CHANGE, [&](Event&) { ++announced; }, this);
    for (int i = 0; i < 3; ++i) feed();
    EXPECT_EQ(announced, 0);
    lln().removeEventListenersOf(this);

    // 29.6 knots is the 30-knot row: none.
    trueWind(30, 29.6);
    feed();
    EXPECT_FALSE(d.visible(*t, "LLN"));
    EXPECT_EQ(text("starboard"), "---");
    EXPECT_EQ(text("port"), "---");
    EXPECT_EQ(text("angle"), "A");
}

TEST_F(TacticalTest, MinusPlusAndModeRespectTheLimitsAndTheMode) {
    // Without wind neither the upwind nor the downwind angle is in use, so a tap has nothing to
    // change.
    t->minusTap();
    EXPECT_EQ(lln().llnUpAngle(), 40) << "no true wind: no change";
    lln().setLlnType(LLNAngle::LLN_AUTO);
    polarKnots = 12;
    heading(0);
    trueWind(30);
    feed();
    // A tap in automatic mode starts from the polar's 42 and switches to manual; otherwise the
    // next feed would bring the polar's angle back.
    t->minusTap();
    EXPECT_EQ(lln().llnUpAngle(), 41);
    EXPECT_EQ(lln().llnType(), LLNAngle::LLN_MANUAL);
    EXPECT_EQ(text("angle"), "M");
    EXPECT_EQ(t->llnAngle(), 41);

    // The upwind angle stays within 20 to 80: a tap at a limit is ignored, and a tap away from it
    // works again.
    lln().setLlnUpAngle(20);
    t->minusTap();
    EXPECT_EQ(lln().llnUpAngle(), 20);
    lln().setLlnUpAngle(80);
    t->plusTap();
    EXPECT_EQ(lln().llnUpAngle(), 80);
    t->minusTap();
    EXPECT_EQ(lln().llnUpAngle(), 79);
    t->modeTap();
    EXPECT_EQ(lln().llnType(), LLNAngle::LLN_AUTO);
    EXPECT_EQ(text("angle"), "A");
}

TEST_F(TacticalTest, RudderBar) {
    // Half the width of the scale is the longest the bar can get to one side.
    const double full = d.part(*t, "instance9")->object->width() / 2;
    const double bar = 8;  // the bar picture's width, at a scale ratio of 1
    struct Row {
        double angle;
        const char* text;
        bool shown;
        double fraction;
    };
    // The length is (|angle| + 3) / 47 with the sign of the angle, capped at 1: 10 gives 13 / 47,
    // -44 gives -1, and 60 would give 63 / 47. At 0 the bar keeps a length but is hidden, while
    // -0.4 shows a bar beside the text "-0".
    for (const Row& r :
         {Row{0, "0", false, 3.0 / 47}, Row{10, "10", true, 13.0 / 47}, Row{-44, "-44", true, -1},
          Row{60, "60", true, 1}, Row{-0.4, "-0", true, -3.4 / 47}}) {
        SCOPED_TRACE(r.angle);
        rudder(r.angle);
        feed();
        EXPECT_EQ(text("rudder"), r.text);
        EXPECT_EQ(d.visible(*t, "rudder_bar"), r.shown);
        const auto* b = d.part(*t, "rudder_bar")->object;
        // A negative scale mirrors the bar to the other side.
        EXPECT_NEAR(b->scaleX(), r.fraction * full / bar, 1e-3);
    }
    // The same angle again redraws nothing; after an invalidation it does.
    auto* label = static_cast<const TextField*>(d.part(*t, "rudder")->object);
    // The text is overwritten by hand as a marker: it survives the next feed only if the unchanged
    // angle is skipped.
    const_cast<TextField*>(label)->setText("x");
    feed();
    EXPECT_EQ(text("rudder"), "x");
    // Invalidation must also forget the last drawn angle. Otherwise the same record, arriving
    // again, would be skipped and the dashes would stay.
    t->dataInvalidated(RecordKey::rsa);
    EXPECT_EQ(text("rudder"), " --");
    EXPECT_FALSE(d.visible(*t, "rudder_bar"));
    feed();
    EXPECT_EQ(text("rudder"), "-0");
}

TEST_F(TacticalTest, CogOf9999HidesThePointerAndItStaysHiddenWhenStale) {
    heading(10);
    auto p = std::make_shared<PositionAndSpeed>();
    p->cog->setValue(Unit::INVALID_VALUE);
    d.store(RecordKey::positionandspeed, p);
    feed();
    EXPECT_FALSE(d.visible(*t, "cog"));
    t->dataPreInvalidated(RecordKey::positionandspeed);
    // A hidden pointer must not be given to the blinker when its record goes stale.
    EXPECT_FALSE(d.rig.blinker.containsObject(d.part(*t, "cog")->object));
    EXPECT_FALSE(d.visible(*t, "cog"));
    p = std::make_shared<PositionAndSpeed>();
    p->cog->setValue(40);
    d.store(RecordKey::positionandspeed, p);
    feed();
    // The pointer stands at course less heading, 40 - 10 = 30, and its inner part is turned back
    // by the same 30 to stay upright.
    EXPECT_TRUE(same(d.rotation(*t, "cog"), 30));
    EXPECT_TRUE(same(d.rotation(*t, "cog.cog2"), -30));
}

TEST_F(TacticalTest, ApparentWindSectorOnItsSide) {
    // The second pass also proves that the sector of the first is hidden again. The rotations are
    // 45 - 180 = -135 and 300 - 180 = 120.
    for (double awd : {45.0, 300.0}) {
        auto r = std::make_shared<ApparentWind>();
        r->windDirection->setValue(awd);
        d.store(RecordKey::apparentwind, r);
        feed();
        const bool stbd = awd < 180;
        EXPECT_EQ(d.visible(*t, "zold"), stbd);
        EXPECT_EQ(d.visible(*t, "piros"), !stbd);
        EXPECT_TRUE(same(d.rotation(*t, stbd ? "zold" : "piros"), awd - 180));
    }
}

TEST_F(TacticalTest, TheHelpPictureTakesEveryTapWhileShown) {
    auto stage = std::make_shared<Stage>(1200, 1200);
    stage->addChild(t);
    TouchProcessor touches(stage);
    const auto tapOn = [&](const char* part) {
        const Rect b = d.part(*t, part)->object->getBounds(stage.get());
        const float x = b.x + b.width / 2, y = b.y + b.height / 2;
        touches.process({{1, TouchPhase::Began, x, y}});
        touches.process({{1, TouchPhase::Ended, x, y}});
    };
    // The wind is needed here: without it the minus would change nothing anyway, and the check
    // below would prove nothing.
    heading(0);
    trueWind(30);
    feed();
    tapOn("help_btn");
    EXPECT_TRUE(d.visible(*t, "help_over"));
    // The touch lands on the minus, but the picture above takes it and closes; only the following
    // tap gets through and lowers 40 to 39.
    tapOn("minus_btn");
    EXPECT_FALSE(d.visible(*t, "help_over"));
    EXPECT_EQ(lln().llnUpAngle(), 40) << "the minus was not reached";
    tapOn("minus_btn");
    EXPECT_EQ(lln().llnUpAngle(), 39);
}

TEST_F(TacticalTest, InvalidationHidesWhatTheRecordDrew) {
    heading(10);
    trueWind(30);
    auto b = std::make_shared<Bwc>();
    b->waypointId = QStringLiteral("M1");
    b->waypointBearing->setValue(50);
    d.store(RecordKey::bwc, b);
    feed();
    EXPECT_EQ(text("WPT.waypointname"), "M1");
    // The waypoint is drawn at bearing less heading, 50 - 10 = 40. It depends on two records, so
    // losing the heading alone hides it further down.
    EXPECT_TRUE(same(d.rotation(*t, "WPT"), 40));
    t->dataPreInvalidated(RecordKey::truewindc);
    EXPECT_TRUE(d.rig.blinker.containsObject(d.part(*t, "twind")->object));
    t->dataInvalidated(RecordKey::truewindc);
    EXPECT_FALSE(d.visible(*t, "twind"));
    EXPECT_FALSE(d.visible(*t, "LLN"));
    EXPECT_EQ(text("angle"), "");
    EXPECT_EQ(text("port"), "---");
    t->dataInvalidated(RecordKey::heading);
    EXPECT_FALSE(d.visible(*t, "compass"));
    EXPECT_FALSE(d.visible(*t, "WPT"));
    EXPECT_EQ(text("WPT.waypointname"), "");
}

}  // namespace
