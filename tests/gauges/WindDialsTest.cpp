// The wind angle dials and the ground wind dial, through their parts: needle
// and marker turns, the zoom, the faces and their saved states, staleness.

#include "DialRig.h"
#include "core/UnitHandler.h"
#include "display/Stage.h"
#include "display/Touch.h"
#include "gauges/GroundWind.h"
#include "gauges/WindAngleDial.h"
#include "instruments/AnimatedSprite.h"

#include <cmath>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Tests store a record first and then feed it to the dial by hand, so they decide when a redraw
// happens. Unit changes and invalidations are sent without a feed, which shows that the dial
// handles those by itself.
class WindDialTest : public ::testing::Test {
  protected:
    void apparent(double angle, double speed = 10) {
        auto r = std::make_shared<ApparentWind>();
        r->windAngle->setValue(angle);
        r->windSpeed->setValue(speed);
        d.store(RecordKey::apparentwind, r);
    }
    // The speed differs from the default of apparent(), so a dial that mixed up the two records
    // would show 12 instead of 10.
    void trueWind(double angle) {
        auto r = std::make_shared<TrueWindC>();
        r->windAngle->setValue(angle);
        r->windSpeed->setValue(12);
        d.store(RecordKey::truewindc, r);
    }
    // Passes the rig's live records to the dial; a stored value has to be in place before this
    // call.
    void feed(BaseInstrument& i) { i.updateDatas(d.live, false); }

    DialRig d;
};

TEST_F(WindDialTest, SideAndAngleDigits) {
    auto w = d.make<ApparentWindAngle>();
    struct Row {
        double angle;
        const char *side, *a, *b;
    };
    // Zero counts as port and 180 as starboard. The digits drop the sign and round to one decimal,
    // so -35.4 reads 35 and 4, and 12.25 reads 12 and 3. The needle keeps the signed angle.
    for (const Row& r : {Row{0, "PORT", "0", "0"}, Row{180, "STBD", "180", "0"},
                         Row{-35.4, "PORT", "35", "4"}, Row{12.25, "STBD", "12", "3"}}) {
        SCOPED_TRACE(r.angle);
        apparent(r.angle);
        feed(*w);
        EXPECT_EQ(d.text(*w, "digitalParts.sidelabel"), r.side);
        EXPECT_EQ(d.text(*w, "digital.digi1.digi_a"), r.a);
        EXPECT_EQ(d.text(*w, "digital.digi1.digi_b"), r.b);
        EXPECT_TRUE(d.visible(*w, "analog.mutato"));
        EXPECT_TRUE(same(d.rotation(*w, "analog.mutato"), r.angle));
    }
    EXPECT_EQ(d.text(*w, "analogi.digi.digi_a"), "10");
}

TEST_F(WindDialTest, ZoomSpreadsTheCloseHauledSectorAndDimsOutsideIt) {
    auto w = d.make<ApparentWindAngle>();
    auto t = d.make<TrueWindAngle>();
    // Both dials are zoomed before any wind arrives, so every row is drawn by the zoomed path
    // alone.
    w->zoomBtnHandler();
    t->zoomBtnHandler();
    struct Row {
        double angle, turn, alpha;
    };
    // Zoomed, the angles from 10 to 70 on either side spread over the half circle: (40 - 10) * 3 =
    // 90 degrees, and 70 gives 180. The limits themselves belong to the sector. Just outside, at
    // 9.9 or 70.1, the needle stays pinned to the nearer end and is dimmed to 0.5.
    for (const Row& r :
         {Row{9.9, 0, 0.5}, Row{10, 0, 1}, Row{40, 90, 1}, Row{-40, -90, 1}, Row{-10, 0, 1},
          Row{-70, -180, 1}, Row{70, 180, 1}, Row{70.1, 180, 0.5}, Row{-120, 180, 0.5}}) {
        SCOPED_TRACE(r.angle);
        apparent(r.angle);
        trueWind(r.angle);
        feed(*w);
        feed(*t);
        EXPECT_TRUE(same(d.rotation(*w, "analog.mutato"), r.turn));
        EXPECT_DOUBLE_EQ(d.part(*w, "analog.mutato")->alpha, r.alpha);
        EXPECT_TRUE(same(d.rotation(*w, "analog.mutato1"), r.turn)) << "second pointer, same turn";
        // The second pointer is pinned like the first but is not dimmed.
        EXPECT_DOUBLE_EQ(d.part(*w, "analog.mutato1")->alpha, 1);
        EXPECT_TRUE(same(d.rotation(*t, "analog.mutato"), r.turn));
    }
}

TEST_F(WindDialTest, TheSweptRangeGivesMarkersAndDigits) {
    struct Row {
        std::vector<double> angles;
        double min, max;
        const char *minText, *maxText;
        double zoomMin, zoomMax;  // NaN: hidden when zoomed
    };
    // NaN marks an end that has to be hidden. It compares unequal even to itself, so the checks
    // below use isnan.
    const double H = std::nan("");
    // The range is an arc, not a numeric minimum and maximum: from -30 to 30 it runs across the
    // bow, starting at 330. Zoomed, its ends land at (30 - 10) * 3 = 60 degrees on either side. An
    // end at 0 lies outside the zoomed sector and has no place there.
    const Row rows[] = {
        {{-30, -10, 10, 30}, 330, 30, "330", "30", -60, 60},
        // The bow: a minimum of 0 is drawn at 0, not at the stern.
        {{0}, 0, 0, "0", "0", H, H},
        // Every sector swept: the ends 0 and 360.
        {{0, 60, 120, 170, 230, 300, 350}, 0, 180, "0", "360", H, H},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.minText);
        // The range grows with every sample, so each row starts with a new dial; otherwise the
        // single 0 of the second row would inherit the first row's arc.
        auto w = d.make<ApparentWindAngle>();
        for (double a : r.angles) {
            apparent(a);
            feed(*w);
        }
        EXPECT_TRUE(d.visible(*w, "analog.min"));
        EXPECT_TRUE(d.visible(*w, "analog.max"));
        EXPECT_TRUE(same(d.rotation(*w, "analog.min"), r.min));
        EXPECT_TRUE(same(d.rotation(*w, "analog.max"), r.max));
        EXPECT_EQ(d.text(*w, "digital.digimin1.digi_a"), r.minText);
        EXPECT_EQ(d.text(*w, "digital.digimax1.digi_a"), r.maxText);
        // No feed follows, so the button handler itself has to move or hide the markers.
        w->zoomBtnHandler();
        EXPECT_EQ(d.visible(*w, "analog.min"), !std::isnan(r.zoomMin));
        EXPECT_EQ(d.visible(*w, "analog.max"), !std::isnan(r.zoomMax));
        if (!std::isnan(r.zoomMin)) {
            EXPECT_TRUE(same(d.rotation(*w, "analog.min"), r.zoomMin));
        }
        if (!std::isnan(r.zoomMax)) {
            EXPECT_TRUE(same(d.rotation(*w, "analog.max"), r.zoomMax));
        }
    }
}

// With no record at all, the handler must still swap the zoom icons and store the state, without
// making a needle or marker visible that has no value.
TEST_F(WindDialTest, ZoomWithoutWindSwitchesOnlyControlsAndStoresIt) {
    auto w = d.make<ApparentWindAngle>();
    EXPECT_TRUE(d.visible(*w, "analog.ico_zoomin"));
    EXPECT_FALSE(d.visible(*w, "analog.ico_zoomout"));
    w->zoomBtnHandler();
    EXPECT_TRUE(w->zoomed());
    EXPECT_FALSE(d.visible(*w, "analog.ico_zoomin"));
    EXPECT_TRUE(d.visible(*w, "analog.ico_zoomout"));
    // The stored text holds the face first and the zoom last, under the id of the instrument.
    EXPECT_EQ(d.rig.states.states.at("stage3_1"), "analog_apparentw_vanzoom");
    EXPECT_FALSE(d.visible(*w, "analog.mutato"));
    EXPECT_FALSE(d.visible(*w, "analog.min"));
    EXPECT_FALSE(d.visible(*w, "analog.max"));
}

TEST_F(WindDialTest, TheZoomPlaysItsFifteenFramesOnTheClock) {
    auto w = d.make<ApparentWindAngle>();
    auto analog = std::dynamic_pointer_cast<DynamicSprite>(w->part("analog"));
    auto anim = analog->partAs<AnimatedSprite>("anim");
    ASSERT_TRUE(anim);
    ASSERT_EQ(anim->totalFrames(), 15);
    w->zoomBtnHandler();
    // The frame shown before the clock moves is the first entry, so a complete run gives 15
    // entries, ending at index 14.
    std::vector<int> seen{anim->currentFrame()};
    // The clock moves in small steps and each change of frame is noted once. A single long step
    // would show only the final frame and could hide a skipped one.
    for (int ms = 0; ms < 1000; ms += 10) {
        d.rig.loaded.clock.advance(10);
        if (anim->currentFrame() != seen.back()) seen.push_back(anim->currentFrame());
    }
    EXPECT_EQ(seen.size(), 15u) << "every frame in turn";
    EXPECT_EQ(seen.back(), 14);
    // The second press runs the frames back to 0.
    w->zoomBtnHandler();
    d.rig.loaded.clock.advance(1000);
    EXPECT_EQ(anim->currentFrame(), 0);
}

TEST_F(WindDialTest, StatesRoundTripThroughTheSaverAndRestoreBySubstring) {
    auto w = d.make<ApparentWindAngle>();
    // The call switches from the default analog face to the digital one and stores the result at
    // once.
    w->digitalis();
    EXPECT_FALSE(w->analogShown());
    EXPECT_EQ(d.rig.states.states.at("stage3_1"), "digital_apparentw_nincszoom");
    auto again = d.make<ApparentWindAngle>();
    again->updateState(*d.rig.states.getState("stage3_1"));
    EXPECT_FALSE(again->analogShown());

    struct Row {
        const char* state;
        bool analog, zoom;
    };
    // Only fragments of the text matter: "digital" picks the digital face, the ending of the
    // second row turns the zoom on, and text with neither gives the plain analog face. The true
    // wind dial therefore also accepts a state that names the apparent one.
    for (const Row& r : {Row{"digital", false, false}, Row{"analog_apparentw_vanzoom", true, true},
                         Row{"", true, false}}) {
        SCOPED_TRACE(r.state);
        auto n = d.make<TrueWindAngle>("stage3_9");
        n->updateState(QString::fromLatin1(r.state));
        EXPECT_EQ(n->analogShown(), r.analog);
        EXPECT_EQ(n->zoomed(), r.zoom);
        auto analog = std::dynamic_pointer_cast<DynamicSprite>(n->part("analog"));
        // The clock is not advanced here, so a restored zoom must jump to the last frame instead
        // of playing up to it.
        EXPECT_EQ(analog->partAs<AnimatedSprite>("anim")->currentFrame(), r.zoom ? 14 : 0)
            << "set at once";
        // The state is handed back exactly as it was given, even when it is shorter than the form
        // the dial writes itself.
        EXPECT_EQ(n->actualState(), r.state);
    }
    EXPECT_EQ(d.rig.states.states.count("stage3_9"), 0u) << "restoring stores nothing";
}

TEST_F(WindDialTest, ATapOnTheDialSwitchesFacesAndOneOnTheZoomZooms) {
    auto w = d.make<ApparentWindAngle>();
    auto stage = std::make_shared<Stage>(1000, 1000);
    stage->addChild(w);
    TouchProcessor touches(stage);
    // A tap is one touch that begins and ends at the same point; both phases have to be processed
    // for it to count.
    const auto tap = [&](float x, float y) {
        touches.process({{1, TouchPhase::Began, x, y}});
        touches.process({{1, TouchPhase::Ended, x, y}});
    };
    const auto zoomIcon = d.part(*w, "analog.ico_zoomin")->object;
    // The bounds are taken in stage coordinates, the same as those of the touches. They are kept
    // because the same spot is tapped again once this icon is hidden.
    const Rect ib = zoomIcon->getBounds(stage.get());
    tap(ib.x + ib.width / 2, ib.y + ib.height / 2);
    EXPECT_TRUE(w->zoomed());
    EXPECT_TRUE(w->analogShown());
    tap(40, 250);
    EXPECT_FALSE(w->analogShown());
    // On the digital face the same spot belongs to the dial, so this tap switches the face back
    // and leaves the zoom as it was.
    tap(ib.x + ib.width / 2, ib.y + ib.height / 2);
    EXPECT_TRUE(w->analogShown()) << "no zoom controls on the digital face";
    EXPECT_TRUE(w->zoomed());
}

// On this dial the second pointer shows the apparent wind, so it has a value while the main needle
// has none.
TEST_F(WindDialTest, TheTrueDialWithoutTrueWindTurnsOnlyTheSecondPointerOnZoom) {
    auto t = d.make<TrueWindAngle>();
    apparent(40);
    feed(*t);
    EXPECT_FALSE(d.visible(*t, "analog.mutato"));
    EXPECT_TRUE(same(d.rotation(*t, "analog.mutato1"), 40));
    t->zoomBtnHandler();
    // The pointer turns through the juggler, so time has to pass before it stands at (40 - 10) * 3
    // = 90.
    d.rig.juggler.advanceTime(1);
    EXPECT_TRUE(same(d.rotation(*t, "analog.mutato1"), 90));
    EXPECT_FALSE(d.visible(*t, "analog.mutato"));
    EXPECT_TRUE(d.visible(*t, "analogi.ico_zoomout")) << "its zoom controls lie over the centre";
}

TEST_F(WindDialTest, UnitChangesRewriteSpeedAndLabels) {
    auto w = d.make<ApparentWindAngle>();
    apparent(30, 10);
    feed(*w);
    EXPECT_EQ(d.text(*w, "centerParts.ulabel"), "kts");
    // A change of an unrelated unit must leave the wind speed untouched.
    UnitHandler::instance().setTemperature(Temperature::FAHRENHEIT);
    EXPECT_EQ(d.text(*w, "digital.digi2.digi_a"), "10");
    // 10 knots are 18.52 km/h, and this field holds the whole part, 18. No feed follows: the dial
    // rewrites the last value and the labels of both faces on the unit change alone.
    UnitHandler::instance().setWindSpeed(WindSpeed::KMH);
    EXPECT_EQ(d.text(*w, "digital.digi2.digi_a"), "18");
    EXPECT_EQ(d.text(*w, "analogi.digi.digi_a"), "18");
    EXPECT_EQ(d.text(*w, "centerParts.ulabel"), "km/h");
    EXPECT_EQ(d.text(*w, "digitalParts.ulabel"), "km/h");
}

TEST_F(WindDialTest, StaleBlinksTheValuesAndInvalidClearsEverything) {
    auto w = d.make<ApparentWindAngle>();
    apparent(-20);
    trueWind(30);
    feed(*w);
    w->dataPreInvalidated(RecordKey::apparentwind);
    for (const char* p : {"analog.mutato", "digital.digi1", "digital.digi2", "analogi.digi"})
        EXPECT_TRUE(d.rig.blinker.containsObject(d.part(*w, p)->object)) << p;
    // The range markers are history rather than a current reading, so they do not blink.
    EXPECT_FALSE(d.rig.blinker.containsObject(d.part(*w, "analog.min")->object));
    feed(*w);
    EXPECT_FALSE(d.rig.blinker.containsObject(d.part(*w, "analog.mutato")->object))
        << "a redraw while valid stops it";
    // The record goes stale again first, so that the invalidation finds blinking parts and has to
    // release them all; slowCount() would otherwise stay above 0.
    w->dataPreInvalidated(RecordKey::apparentwind);
    w->dataInvalidated(RecordKey::apparentwind);
    EXPECT_EQ(d.rig.blinker.slowCount(), 0);
    EXPECT_FALSE(d.visible(*w, "analog.mutato"));
    EXPECT_FALSE(d.visible(*w, "analog.min"));
    EXPECT_TRUE(d.visible(*w, "analog.mutato1")) << "the other record is still valid";
    // The joined path is a temporary string that lives until the end of the whole call, so the
    // pointer from c_str() stays usable in it.
    for (const char* p : {"digital.digi1", "digital.digimin1", "digital.digimax2", "analogi.digi"})
        EXPECT_EQ(d.text(*w, (std::string(p) + ".digi_a").c_str()), "---") << p;
    EXPECT_EQ(d.text(*w, "digitalParts.sidelabel"), "");
    // The second pointer follows its own record and goes only when that one becomes invalid.
    w->dataInvalidated(RecordKey::truewindc);
    EXPECT_FALSE(d.visible(*w, "analog.mutato1"));
}

TEST_F(WindDialTest, AnAngleThatIsNoNumberHidesTheNeedle) {
    auto w = d.make<ApparentWindAngle>();
    apparent(25);
    feed(*w);
    // Angle and speed are judged separately: the record is valid and its speed of 8 is shown,
    // while the angle gives dashes and no needle.
    apparent(std::nan(""), 8);
    feed(*w);
    EXPECT_FALSE(d.visible(*w, "analog.mutato"));
    EXPECT_EQ(d.text(*w, "digital.digi1.digi_a"), "---");
    EXPECT_EQ(d.text(*w, "digital.digi2.digi_a"), "8");
}

// Builds on the wind dial fixture for the rig and feed(), and adds only the record that the ground
// wind dial reads.
class GroundWindTest : public WindDialTest {
  protected:
    void mwd(double direction, double speed = 10) {
        auto r = std::make_shared<Mwd>();
        r->windDirection->setValue(direction);
        r->windSpeed->setValue(speed);
        d.store(RecordKey::mwd, r);
    }
};

TEST_F(GroundWindTest, DirectionDigitsAndTheSweptArc) {
    struct Row {
        std::vector<double> directions;
        const char *a, *b, *minText, *maxText;
        double min, max;
    };
    // The whole degrees are padded to three digits and the tenths are cut, not rounded: 359.96
    // reads 359 and 9, where rounding would give 360. The arc runs across north, from 350 to 10.
    // After a full sweep both markers stand at 0, and only the texts 000 and 360 tell the ends
    // apart.
    const Row rows[] = {
        {{5.3}, "005", "3", "005", "005", 5.3, 5.3},
        {{359.96}, "359", "9", "359", "359", 359.96, 359.96},
        {{350, 0, 10}, "010", "0", "350", "010", 350, 10},
        {{0, 60, 120, 170, 230, 300, 350}, "350", "0", "000", "360", 0, 0},
        // A malformed 360 reads as north.
        {{360}, "000", "0", "000", "000", 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.a);
        auto g = d.make<GroundWind>();
        for (double dir : r.directions) {
            mwd(dir);
            feed(*g);
        }
        EXPECT_EQ(d.text(*g, "digital.digi1.digi_a"), r.a);
        EXPECT_EQ(d.text(*g, "digital.digi1.digi_b"), r.b);
        EXPECT_EQ(d.text(*g, "digital.digimin1.digi_a"), r.minText);
        EXPECT_EQ(d.text(*g, "digital.digimax1.digi_a"), r.maxText);
        EXPECT_TRUE(same(d.rotation(*g, "analog.min"), r.min));
        EXPECT_TRUE(same(d.rotation(*g, "analog.max"), r.max));
        // The needle shows the latest direction, whatever the range has become.
        EXPECT_TRUE(same(d.rotation(*g, "analog.mutato"), r.directions.back()));
    }
}

TEST_F(GroundWindTest, OnlyTheExactStatesCountAndATapStoresTheFace) {
    auto g = d.make<GroundWind>();
    // The text contains "digital" but is not equal to it, so the face stays analog. The wind angle
    // dials read the same text as digital.
    g->updateState("digital_apparentw_nincszoom");
    EXPECT_TRUE(g->analogShown());
    g->updateState("digital");
    EXPECT_FALSE(g->analogShown());
    // Switches back from digital and stores the bare face name, as this dial has no zoom part in
    // its state.
    g->digitalis();
    EXPECT_TRUE(g->analogShown());
    EXPECT_EQ(d.rig.states.states.at("stage3_1"), "analog");
}

TEST_F(GroundWindTest, UnitChangeRewritesSpeedAndLabelsAndInvalidClears) {
    auto g = d.make<GroundWind>();
    mwd(100, 10);
    feed(*g);
    UnitHandler::instance().setWindSpeed(WindSpeed::KMH);
    EXPECT_EQ(d.text(*g, "digital.digi2.digi_a"), "18");
    EXPECT_EQ(d.text(*g, "analogi.minidigi.digi_a"), "18");
    EXPECT_EQ(d.text(*g, "centerParts.ulabel"), "km/h");
    EXPECT_EQ(d.text(*g, "digital.digi1.digi_a"), "100") << "the direction keeps its text";
    g->dataPreInvalidated(RecordKey::mwd);
    EXPECT_TRUE(d.rig.blinker.containsObject(d.part(*g, "analog.mutato")->object));
    g->dataInvalidated(RecordKey::mwd);
    EXPECT_FALSE(d.visible(*g, "analog.mutato"));
    EXPECT_FALSE(d.visible(*g, "analog.max"));
    EXPECT_EQ(d.text(*g, "digital.digimax1.digi_a"), "---");
    // The decimals have a field of their own, which is cleared to a single dash.
    EXPECT_EQ(d.text(*g, "analogi.minidigi.digi_b"), "-");
    // A new record after the invalidation must not bring the needle back by merely arriving; it
    // needs a direction that is a number.
    mwd(std::nan(""));
    feed(*g);
    EXPECT_FALSE(d.visible(*g, "analog.mutato")) << "no direction: no needle";
}

}  // namespace
