// The compass and the heading dial: the heading and COG pointers, the card,
// their read-outs, faces and staleness.

#include "DialRig.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "gauges/CompassDial.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

using namespace ulvar;
using namespace ulvar::test;

namespace {

class CompassDialTest : public ::testing::Test {
  protected:
    void heading(double h) {
        auto r = std::make_shared<Heading>();
        r->heading->setValue(h);
        d.store(RecordKey::heading, r);
    }
    void cog(double c) {
        auto r = std::make_shared<PositionAndSpeed>();
        r->cog->setValue(c);
        d.store(RecordKey::positionandspeed, r);
    }
    void feed(BaseInstrument& i) { i.updateDatas(d.live, false); }
    DialRig d;
};

TEST_F(CompassDialTest, HeadingDigitsAndPointers) {
    struct Row {
        double heading;
        const char *centre, *tenths;
    };
    for (const Row& r : {Row{5.2, "005", "2"}, Row{359.96, "359", "9"}, Row{360, "000", "0"}}) {
        SCOPED_TRACE(r.heading);
        auto c = d.make<Compass>();
        auto h = d.make<HeadingDial>();
        heading(r.heading);
        feed(*c);
        feed(*h);
        for (BaseInstrument* i :
             {static_cast<BaseInstrument*>(c.get()), static_cast<BaseInstrument*>(h.get())}) {
            EXPECT_EQ(d.text(*i, "centre.digi_a"), r.centre);
            EXPECT_EQ(d.text(*i, "digital.digi1.digi_a"), r.centre);
            EXPECT_EQ(d.text(*i, "digital.digi1.digi_b"), r.tenths);
        }
        EXPECT_TRUE(same(d.rotation(*c, "analog.mutato"), r.heading));
        EXPECT_TRUE(same(d.rotation(*h, "analog.forgo"), -r.heading));
    }
}

TEST_F(CompassDialTest, CourseOverGround) {
    auto c = d.make<Compass>();
    auto h = d.make<HeadingDial>();
    heading(350);
    feed(*h);
    EXPECT_FALSE(d.visible(*h, "analog.mutato")) << "no COG yet";
    EXPECT_EQ(d.text(*h, "digital.digi2.digi_a"), "---");
    cog(10);
    feed(*c);
    feed(*h);
    EXPECT_TRUE(same(d.rotation(*c, "analog.cogmutato"), 10));
    EXPECT_TRUE(same(d.rotation(*h, "analog.forgo"), 10)) << "-350 is +10";
    EXPECT_TRUE(same(d.rotation(*h, "analog.mutato"), 20)) << "20 right of the bow";
    EXPECT_EQ(d.text(*h, "digital.digi2.digi_a"), "010");

    cog(Unit::INVALID_VALUE);
    feed(*c);
    EXPECT_FALSE(d.visible(*c, "analog.cogmutato"));
    EXPECT_EQ(d.text(*c, "digital.digi2.digi_a"), "---");
    EXPECT_EQ(d.text(*c, "digital.digi2.digi_b"), "-");
    c->dataPreInvalidated(RecordKey::positionandspeed);
    EXPECT_TRUE(d.rig.blinker.containsObject(d.part(*c, "digital.digi2")->object));
    EXPECT_FALSE(d.rig.blinker.containsObject(d.part(*c, "analog.cogmutato")->object));
    EXPECT_FALSE(d.visible(*c, "analog.cogmutato")) << "a hidden pointer stays hidden";
}

TEST_F(CompassDialTest, HeadingDialLosingItsHeadingHidesCardAndCog) {
    auto h = d.make<HeadingDial>();
    heading(90);
    cog(120);
    feed(*h);
    h->dataPreInvalidated(RecordKey::heading);
    EXPECT_TRUE(d.rig.blinker.containsObject(d.part(*h, "analog.forgo")->object));
    EXPECT_TRUE(d.rig.blinker.containsObject(d.part(*h, "analog.mutato")->object));
    h->dataInvalidated(RecordKey::heading);
    EXPECT_EQ(d.rig.blinker.slowCount(), 0);
    EXPECT_FALSE(d.visible(*h, "analog.forgo"));
    EXPECT_FALSE(d.visible(*h, "analog.mutato"));
    EXPECT_EQ(d.text(*h, "centre.digi_a"), "---");
    EXPECT_EQ(d.text(*h, "digital.digi2.digi_a"), "120") << "the COG digits need no heading";
}

TEST_F(CompassDialTest, AStaleHeadingIsRedrawnByTheNextData) {
    auto c = d.make<Compass>();
    heading(45);
    feed(*c);
    d.rig.loaded.clock.advance(40'000);
    c->dataPreInvalidated(RecordKey::heading);
    EXPECT_TRUE(d.rig.blinker.containsObject(d.part(*c, "analog.mutato")->object));
    cog(30);  // another record arrives while the heading is still valid
    feed(*c);
    EXPECT_FALSE(d.rig.blinker.containsObject(d.part(*c, "analog.mutato")->object));
    EXPECT_TRUE(d.visible(*c, "analog.mutato"));
}

TEST_F(CompassDialTest, FacesAndStates) {
    auto c = d.make<Compass>();
    EXPECT_TRUE(d.rig.states.states.empty()) << "construction saves nothing";
    c->digitalis();
    EXPECT_EQ(d.rig.states.states.at("stage3_1"), "digital_magnetic");
    EXPECT_FALSE(d.visible(*c, "analog"));
    EXPECT_TRUE(d.visible(*c, "digital"));
    struct Row {
        const char* state;
        bool analog;
    };
    for (const Row& r : {Row{"digital_magnetic", false}, Row{"analog_true", true}, Row{"", true},
                         Row{"whatever", true}}) {
        auto n = d.make<HeadingDial>("stage3_4");
        n->updateState(QString::fromLatin1(r.state));
        EXPECT_EQ(n->analogShown(), r.analog) << r.state;
        EXPECT_EQ(n->actualState(), r.state);
    }
    EXPECT_EQ(d.rig.states.states.count("stage3_4"), 0u);
}

// What a dial's heading part shows, read back from the scene: the compass
// turns its pointer to +heading, the heading dial its card to -heading.
struct HeadingFace {
    const char* name;
    std::function<std::shared_ptr<BaseInstrument>(DialRig&)> make;
    const char* part;
    double sign;
};

const HeadingFace HEADING_FACES[] = {
    {"compass", [](DialRig& d) -> std::shared_ptr<BaseInstrument> { return d.make<Compass>(); },
     "analog.mutato", 1},
    {"heading dial",
     [](DialRig& d) -> std::shared_ptr<BaseInstrument> { return d.make<HeadingDial>(); },
     "analog.forgo", -1},
};

// The clockwise distance from a to b, 0 to 360.
double clockwise(double a, double b) {
    const double d = std::fmod(b - a, 360.0);
    return d < 0 ? d + 360 : d;
}
// How far apart two headings are, the short way round (0 to 180).
double apart(double a, double b) {
    const double d = clockwise(a, b);
    return std::min(d, 360 - d);
}

class HeadingAgreesTest : public CompassDialTest {
  protected:
    ~HeadingAgreesTest() override { Direction::resetVariationForTests(); }
    // The heading the analog face points at.
    double needle(const HeadingFace& f, const BaseInstrument& i) {
        return dials::foldTurn(f.sign * d.rotation(i, f.part));
    }
    // The heading the digits show, to their tenth.
    double digits(const BaseInstrument& i) {
        bool a = false, b = false;
        const double whole = d.text(i, "digital.digi1.digi_a").toDouble(&a);
        const double tenth = d.text(i, "digital.digi1.digi_b").toDouble(&b);
        EXPECT_TRUE(a && b) << "digits on show";
        EXPECT_EQ(d.text(i, "centre.digi_a"), d.text(i, "digital.digi1.digi_a"));
        return whole + tenth / 10;
    }
    void frames(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) d.rig.juggler.advanceTime(1.0 / 60);
    }
    void trueNorth(double variation) {
        Direction::setVariation(variation);
        Direction::setIsVariationValid(true);
        UnitHandler::instance().setDirection(Direction::TRUE);
    }
};

// Every turn on the frame clock: half way through the tween the needle stands
// half way along the short arc, and once the tween time has passed it shows
// exactly what the digits read, in the north the user chose.
TEST_F(HeadingAgreesTest, NeedleSettlesOnTheDigitsTheShortWayRound) {
    struct Row {
        double from, to;                // the record's headings (magnetic)
        std::optional<double> varEast;  // true north chosen, with this variation
        double shown;                   // the heading read on the dial after the turn
        double midway;                  // where the needle stands half way
    };
    const Row rows[] = {
        {350, 10, {}, 10, 0},
        {10, 350, {}, 350, 0},
        {359.9, 0.1, {}, 0.1, 0},
        {170, 190, {}, 190, 180},
        {190, 170, {}, 170, 180},
        {340, 299, {}, 299, 319.5},
        {299, 340, {}, 340, 319.5},
        {0, 45, {}, 45, 22.5},
        {90, 89, {}, 89, 89.5},
        // True north: digits and needle both carry the variation, once.
        {345, 355, 10.0, 5, 0},
        {355, 345, 10.0, 355, 0},
        {20, 30, -25.0, 5, 0},
    };
    for (const HeadingFace& f : HEADING_FACES) {
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << f.name << " " << r.from << " -> " << r.to);
            UnitHandler::instance().resetForTests();
            Direction::resetVariationForTests();
            if (r.varEast) trueNorth(*r.varEast);
            auto i = f.make(d);
            heading(r.from);
            i->updateDatas(d.live, false);
            heading(r.to);
            i->updateDatas(d.live, true);
            frames(ForgatHandler::DEFAULT_DURATION / 2);
            EXPECT_NEAR(apart(needle(f, *i), r.midway), 0, 0.2);
            frames(ForgatHandler::DEFAULT_DURATION);
            EXPECT_EQ(d.rig.juggler.size(), 0) << "the turn is over";
            EXPECT_NEAR(apart(needle(f, *i), r.shown), 0, 1e-3);
            EXPECT_NEAR(apart(digits(*i), r.shown), 0, 0.1);
            EXPECT_NEAR(apart(needle(f, *i), digits(*i)), 0, 0.1);
        }
    }
}

// A boat turning steadily, a new heading ten times a second: the needle
// trails by a fixed arc (rate times the tween time) that does not grow, never
// leaves the short arc behind the digits, and rests on them once the
// stream stops.
TEST_F(HeadingAgreesTest, LagBehindASteadyStreamIsBoundedAndSettles) {
    constexpr double STEP = 10;  // degrees per update: 100 degrees a second
    constexpr double UPDATE = 0.1;
    const double bound = STEP / UPDATE * ForgatHandler::DEFAULT_DURATION;
    for (const HeadingFace& f : HEADING_FACES) {
        for (double turn : {STEP, -STEP}) {
            SCOPED_TRACE(testing::Message() << f.name << " turning " << turn);
            auto i = f.make(d);
            double h = 300;
            heading(h);
            i->updateDatas(d.live, false);
            std::vector<double> lags;
            for (int n = 0; n < 80; ++n) {  // 800 degrees: across north twice
                h = dials::foldTurn(h + turn);
                heading(h);
                i->updateDatas(d.live, true);
                frames(UPDATE);
                const double behind = turn > 0 ? clockwise(needle(f, *i), digits(*i))
                                               : clockwise(digits(*i), needle(f, *i));
                ASSERT_LE(behind, bound + 0.1) << "update " << n;
                lags.push_back(behind);
            }
            EXPECT_NEAR(lags.back(), lags[40], 0.5) << "the lag has stopped growing";
            frames(ForgatHandler::DEFAULT_DURATION);
            EXPECT_NEAR(apart(needle(f, *i), digits(*i)), 0, 0.1);
            EXPECT_NEAR(apart(needle(f, *i), h), 0, 1e-3);
        }
    }
}

}  // namespace
