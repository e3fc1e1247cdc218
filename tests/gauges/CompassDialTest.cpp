// The compass and the heading dial: the heading and COG pointers, the card,
// their read-outs, faces and staleness.

#include "DialRig.h"
#include "gauges/CompassDial.h"

#include <cmath>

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

}  // namespace
