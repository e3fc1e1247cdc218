// The alarms page on a real root display object with the registry built from
// the shipped alarm file, fed through the real hub on the manual clock: the
// rows, their value texts, the limit sliders and their knobs, badges, zones
// and markers, the controls, and the filter with its badge. Touches go
// through the display, so the gesture router sees them as in the app.

#include "KitTestSupport.h"
#include "alarms/AlarmHandler.h"
#include "alarms/AlarmSourceFakes.h"
#include "alarms/AlarmSpeech.h"
#include "alarms/SpecialAlarms.h"
#include "core/BaseSailData.h"
#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "display/Controls.h"
#include "display/TextField.h"
#include "hub/HubServices.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "nmea/NmeaInterpreter.h"
#include "nmea/NmeaPacketer.h"
#include "ui/AlarmsListItem.h"
#include "ui/AlarmsStage.h"

#include <QFile>
#include <QImage>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Keeps each spoken alarm as label and severity, such as "Boat speed low (STW):0", so that a test
// can search for it. Sound effects leave no trace.
struct Speech final : IAlarmSpeech {
    void addText(Alarm& alarm, int severity) override {
        said << alarm.textLabel() + u':' + QString::number(severity);
    }
    void playEffect(const QString&) override {}
    QStringList said;
};

// 320 x 480 at one pixel per point: the rows are 320 wide, the sliders 240
// long from x 60.
class AlarmsStageTest : public ::testing::Test, protected KitRig {
  protected:
    // The unit and status singletons outlive a test, so they are reset before anything is built on
    // them. The two configuration files are copied in and the special alarm kinds are added before
    // importAlarms runs, and the page comes last because it makes its rows from the finished
    // registry.
    explicit AlarmsStageTest(const ScreenModel& model = ratio1()) : KitRig(model) {
        UlvarLocalStore::resetForTests();
        UnitHandler::instance().resetForTests();
        Statuses::instance().resetForTests();
        resetUnitStepRulesForTests();
        app.copy("configs/alarms.xml");
        app.copy("configs/sys.xml");
        clock.advance(1000);
        alarms = std::make_unique<AlarmHandler>(live, UnitHandler::instance(), Statuses::instance(),
                                                speech);
        addSpecialAlarmKinds(*alarms, {cpa, link, UnitHandler::instance()});
        alarms->importAlarms();
        services.alarms = alarms.get();
        page = std::make_shared<AlarmsStage>(AlarmsStage::Deps{
            root->stageContext(), List::Deps{properties, *root, rt.juggler(), textures, atlas}, kit,
            *alarms});
        rt.stage().addChild(page);
        page->activate();
    }
    // Undoes the construction in reverse: the page was built on *alarms and goes first, then
    // services drops its raw pointer, and after that the handler is destroyed. The singletons are
    // reset again so that unit choices made here do not reach the next test.
    ~AlarmsStageTest() override {
        page->removeFromParent(true);
        page.reset();
        services.alarms = nullptr;
        alarms.reset();
        UnitHandler::instance().resetForTests();
        Statuses::instance().resetForTests();
    }

    // Looks a row up by its alarm's label. An unknown label throws with its text, so a renamed
    // alarm is named in the failure. The reference belongs to the page and ends with it.
    AlarmsListItem& row(const QString& label) {
        for (AlarmsListItem* r : page->rows())
            if (r->alarm().textLabel() == label) return *r;
        throw std::runtime_error("no row " + label.toStdString());
    }
    // Hands the record straight to the hub's listeners, without a sentence or a parser. The
    // helpers below fill in just the one field that the alarm under test reads, in a new record
    // for each call.
    void store(RecordKey key, const std::shared_ptr<BaseSailData>& record) {
        hub.updateListeners(key, record);
    }
    void depth(double metres) {
        auto r = std::make_shared<WaterDepth>();
        r->waterDepthWithOffset->setValue(metres);
        store(RecordKey::waterdepth, r);
    }
    void waterTemperature(double celsius) {
        auto r = std::make_shared<Mtw>();
        r->temperature->setValue(celsius);
        store(RecordKey::mtw, r);
    }
    void trueWind(double knots) {
        auto r = std::make_shared<Windsmoothtrue>();
        r->windSpeedExpAvg->setValue(knots);
        store(RecordKey::windsmoothtrue, r);
    }
    void crossTrack(double nm) {
        auto r = std::make_shared<Xte>();
        r->xteMagnitude->setValue(nm);
        store(RecordKey::xte, r);
    }
    // Presses and lifts at the object's centre. The touch goes through the display, so an object
    // that is scrolled away or covered does not get it; call bringIntoView first for rows further
    // down.
    void tap(const DisplayObject& o) {
        const Point at = o.localToGlobal({o.width() / 2, o.height() / 2});
        stroke(at, at);
    }
    // The list shows this row's top at the viewport's top.
    void bringIntoView(const AlarmsListItem& r) {
        // Going back to the start first makes the shift depend on the row's position alone,
        // whatever was scrolled before.
        page->alarmList().scrollToStart();
        page->alarmList().scrollBox(-r.y());
    }
    // A finger put on the knob's middle, moved to the slider's scale
    // position x (in steps), lifted there.
    void dragKnob(const AlarmsListItem& r, const AlarmSliderKnob& knob, float x) {
        // The limit follows the finger's position on the scale, not the distance it moved, so x is
        // the wanted limit in pixels: 30 on a range of 0 .. 100 over 240 px is 30 * 2.4 = 72. The
        // y of the press is kept throughout, which makes the stroke purely horizontal.
        const Point from = knob.localToGlobal({knob.width() / 2, knob.height() / 2});
        const Point to = r.slider()->localToGlobal({x, r.slider()->getSliderY()});
        touch(1, TouchPhase::Began, from.x, from.y);
        touch(1, TouchPhase::Moved, (from.x + to.x) / 2, from.y);
        touch(1, TouchPhase::Moved, to.x, from.y);
        touch(1, TouchPhase::Ended, to.x, from.y);
    }
    // The filter hides rows but leaves them in rows(), so the visible flag tells what is listed.
    QStringList listed() {
        QStringList out;
        for (AlarmsListItem* r : page->rows())
            if (r->visible()) out << r->alarm().textLabel();
        return out;
    }

    // Every part of every row, the value with its unit included, lies on the
    // screen once the values are in: the unit at the right edge is what a
    // sailor reads from afar.
    void expectRowsInsideTheScreen() {
        // Long values make this a hard case for the width: five and four characters plus a unit.
        depth(128.5);
        trueWind(38.6);
        waterTemperature(28.4);
        crossTrack(12.75);
        const float screenWidth = rt.stage().stageWidth();
        // The bounds below are taken in stage coordinates, so the stage has to be as wide as the
        // screen for the comparison to hold.
        ASSERT_EQ(screenWidth, static_cast<float>(properties.screenWidth()));
        for (AlarmsListItem* r : page->rows()) {
            SCOPED_TRACE(r->alarm().textLabel().toStdString());
            for (const DisplayObjectPtr& part : r->children()) {
                // Parts such as the AIS row's info knob exist but are hidden, and where they lie
                // does not matter.
                if (!part->visible()) continue;
                const Rect b = part->getBounds(&rt.stage());
                EXPECT_GE(b.x, -0.01f);
                EXPECT_LE(b.right(), screenWidth + 0.01f);
            }
            // The drawn text can lie elsewhere than the field's box, so its ink is checked as
            // well. The ink is given in the field's own coordinates and has to be converted.
            const TextField& value = r->valueText();
            const Rect ink = value.textBounds();
            EXPECT_LE(value.localToGlobal({ink.right(), ink.y}).x, screenWidth + 0.01f)
                << value.text().toStdString();
            EXPECT_GE(value.localToGlobal({ink.x, ink.y}).x, 0) << value.text().toStdString();
        }
        // Makes sure that the unit was part of the text just measured; without it the row would
        // fit too easily.
        EXPECT_TRUE(row("Shallow water").valueText().text().endsWith("m"));
    }

    // The order of these members matters. The hub takes services, live takes the hub, and the
    // handler is built on live, speech, cpa and link, so each one is made before and destroyed
    // after what uses it.
    HubServices services;
    ParserNotifier hub{services, Statuses::instance()};
    LiveData live{hub};
    Speech speech;
    FakeCpa cpa;
    FakeLink link;
    std::unique_ptr<AlarmHandler> alarms;
    std::shared_ptr<AlarmsStage> page;
};

TEST_F(AlarmsStageTest, OneRowPerAlarmInFileOrderWithItsParts) {
    const AlarmsListItem* first = page->rows().front();
    EXPECT_EQ(page->alarmList().y(), 30);
    // The list begins at 30 and is 394 high, so it ends at 424 and leaves 56 px of the screen
    // below it.
    EXPECT_EQ(page->alarmList().viewportHeight(), 480 - 86);
    ASSERT_EQ(static_cast<int>(page->rows().size()), alarms->alarmsSize());
    EXPECT_EQ(first->alarm().textLabel(), "Shallow water");
    EXPECT_EQ(page->rows().back()->alarm().textLabel(), "Connection lost");
    EXPECT_EQ(first->itemHeight(), 100);
    EXPECT_EQ(first->nameLabel().text(), "Shallow water");
    EXPECT_EQ(first->valueText().text(), "---m") << "no depth has come";
    ASSERT_NE(first->slider(), nullptr);
    EXPECT_EQ(first->slider()->x(), 60);
    EXPECT_EQ(first->slider()->y(), 44);
    // From 60 the scale runs to 300, which leaves 20 px of the 320 wide row on its right.
    EXPECT_EQ(first->slider()->scale().width, 240);
    EXPECT_EQ(first->alertBadge()->text(), "15");
    EXPECT_EQ(first->infoBadge()->text(), QString::number(first->alarm().actualInfoLimit()));
    EXPECT_EQ(first->toggle()->text(), "high");
    EXPECT_FALSE(first->checkBox().isSelected());
    EXPECT_EQ(first->resetButton(), nullptr);

    // Parts that a row has no use for are null, not hidden, so code that walks over all rows must
    // test these pointers.
    const AlarmsListItem& connection = *page->rows().back();
    EXPECT_EQ(connection.slider(), nullptr);
    EXPECT_EQ(connection.toggle(), nullptr);
    EXPECT_EQ(connection.alertKnob(), nullptr);
    EXPECT_EQ(connection.marker(), nullptr);

    const AlarmsListItem& anchor = row("Anchor drift");
    ASSERT_NE(anchor.resetButton(), nullptr);
    // In a row with a reset button the check box stands 4 px above the toggle, and the name starts
    // after the button.
    EXPECT_EQ(anchor.checkBox().y(), anchor.toggle()->y() - 4 - anchor.checkBox().height());
    EXPECT_EQ(anchor.nameLabel().x(), 4 + anchor.resetButton()->width());

    // Here the info knob and badge do exist but are hidden, unlike the null parts of the
    // connection row. The info zone covers exactly the alert zone.
    const AlarmsListItem& ais = row("AIS vessel approaching");
    EXPECT_FALSE(ais.infoKnob()->visible());
    EXPECT_FALSE(ais.infoBadge()->visible());
    EXPECT_EQ(ais.slider()->infoZone().x, ais.slider()->alertZone().x) << "no white shows";
    EXPECT_EQ(ais.slider()->infoZone().width, ais.slider()->alertZone().width);

    EXPECT_EQ(page->badge().text(), "0");
    EXPECT_TRUE(page->button(AlarmsFilter::All).selected());
    const StageBtn& active = page->button(AlarmsFilter::Active);
    // The badge overlaps the button's upper right corner: it starts 20 px before the right edge
    // and 3 px above the top.
    EXPECT_EQ(page->badge().x(), active.x() + active.width() - 20);
    EXPECT_EQ(page->badge().y(), active.y() - 3);
}

TEST_F(AlarmsStageTest, KnobsHangApartAndZonesShowWhereTheAlarmWouldSound) {
    // Shallow water: low, alert 15 on 0 .. 100 (2.4 px a metre).
    const AlarmsListItem& low = row("Shallow water");
    const AlarmSlider& s = *low.slider();
    ASSERT_EQ(s.minValue(), 0);
    ASSERT_EQ(s.maxValue(), 100);
    const auto info = static_cast<float>(low.alarm().actualInfoLimit());
    // A low alarm warns before it alerts, so its info limit lies above the alert limit and its
    // info knob to the right.
    ASSERT_GT(info, 15);
    EXPECT_EQ(low.alertKnob()->hangsLeft(), true);
    EXPECT_EQ(low.infoKnob()->hangsLeft(), false);
    // The alert limit of 15 lies at 15 * 2.4 = 36 on the scale. The knob hangs to the left of it,
    // with its right edge 3 px past the limit, while the info knob hangs to the right and starts 2
    // px before its own. That keeps the two from covering each other when the limits are close.
    EXPECT_FLOAT_EQ(low.alertKnob()->x(), 60 + 36 + 3 - low.alertKnob()->width());
    EXPECT_FLOAT_EQ(low.infoKnob()->x(), 60 + info * 2.4f - 2);
    EXPECT_FLOAT_EQ(low.alertKnob()->y(), 44 + 9 - low.alertKnob()->height() / 2 + 1);
    // The zone reaches 10 px beyond the start of the scale; for a high alarm it ends at 250, 10 px
    // beyond the end.
    EXPECT_FLOAT_EQ(s.alertZone().x, -10);
    EXPECT_FLOAT_EQ(s.alertZone().right(), 36);
    EXPECT_FLOAT_EQ(s.infoZone().right(), info * 2.4f);
    // The right-hand badge 4 px right of its knob, the left one centred 1 px
    // right of its knob's left edge, both 2 px above their knobs.
    EXPECT_FLOAT_EQ(low.infoBadge()->x(), low.infoKnob()->x() + 4);
    EXPECT_FLOAT_EQ(low.alertBadge()->x(),
                    low.alertKnob()->x() + 1 - low.alertBadge()->width() / 2);
    EXPECT_FLOAT_EQ(low.alertBadge()->y(), low.alertKnob()->y() - 2 - low.alertBadge()->height());

    // Deep water's limits meet: its info badge stands left of its alert badge.
    const AlarmsListItem& deep = row("Deep water");
    EXPECT_FLOAT_EQ(deep.infoBadge()->x() + deep.infoBadge()->width(), deep.alertBadge()->x() - 2);

    // Boat speed high: alert 12, info 10 on 0 .. 20 knots: the mirror image.
    const AlarmsListItem& high = row("Boat speed high (STW)");
    ASSERT_EQ(high.slider()->maxValue(), 20);
    ASSERT_EQ(high.alarm().actualInfoLimit(), 10);
    EXPECT_FALSE(high.alertKnob()->hangsLeft());
    EXPECT_TRUE(high.infoKnob()->hangsLeft());
    // 240 px over 20 knots are 12 px a knot, so the alert zone starts at 144 and the info zone at
    // 120.
    EXPECT_FLOAT_EQ(high.slider()->alertZone().x, 12 * 12);
    EXPECT_FLOAT_EQ(high.slider()->alertZone().right(), 250);
    EXPECT_FLOAT_EQ(high.slider()->infoZone().x, 10 * 12);
    EXPECT_FLOAT_EQ(high.slider()->infoZone().right(), 250);
}

TEST_F(AlarmsStageTest, LeftBadgeGivesWayToTheOtherAndRightBadgeStaysOnScreen) {
    // Performance low: alert 60, info 75 on 0 .. 200 %, no sibling.
    AlarmsListItem& low = row("Performance low");
    bringIntoView(low);
    ASSERT_EQ(low.slider()->maxValue(), 200);
    // The alert limit dragged next to the info limit: the alert badge ends
    // 2 px before the info badge.
    dragKnob(low, *low.alertKnob(), 74 * 1.2f);
    EXPECT_EQ(low.alarm().actualAlertLimit(), 74);
    EXPECT_FLOAT_EQ(low.alertBadge()->x() + low.alertBadge()->width(), low.infoBadge()->x() - 2);
    // 500 lies far beyond the scale's 240, so the limit stops at 200. The knob is then at 60 + 240
    // - 2 = 298 and the badge would start at 302; wider than 18 px it would leave the screen, so
    // it is set against the right edge instead.
    dragKnob(low, *low.infoKnob(), 500);
    EXPECT_EQ(low.alarm().actualInfoLimit(), 200);
    EXPECT_FLOAT_EQ(low.infoBadge()->x(), 320 - low.infoBadge()->width());
}

TEST_F(AlarmsStageTest, KnobDragsMoveTheSiblingRowsAndReachTheAlarmFile) {
    AlarmsListItem& shallow = row("Shallow water");
    AlarmsListItem& deep = row("Deep water");
    bringIntoView(shallow);
    const float pageX = page->x();

    // The shallow alarm's alert limit dragged past the deep alarm's info limit
    // (17) pushes that, and its own info limit ahead of it.
    dragKnob(shallow, *shallow.alertKnob(), 30 * 2.4f);
    EXPECT_EQ(page->x(), pageX) << "a knob drag never swipes the page";
    EXPECT_EQ(shallow.alarm().actualAlertLimit(), 30);
    EXPECT_EQ(shallow.alertBadge()->text(), "30");
    EXPECT_GE(shallow.alarm().actualInfoLimit(), 30);
    EXPECT_EQ(shallow.infoBadge()->text(), QString::number(shallow.alarm().actualInfoLimit()));
    EXPECT_GT(deep.alarm().actualInfoLimit(), 30) << "the sibling's info limit was pushed";
    EXPECT_EQ(deep.infoBadge()->text(), QString::number(deep.alarm().actualInfoLimit()));
    EXPECT_FLOAT_EQ(
        deep.infoKnob()->x(),
        60 + static_cast<float>(deep.slider()->calculateActualInfoX()) + deep.infoKnob()->offset);
    // Slider and alarm each hold the limit. A push that comes from another row has to reach both,
    // or the knob would show a limit that the alarm does not use.
    EXPECT_EQ(deep.slider()->actualInfoLimit(), deep.alarm().actualInfoLimit());

    // Past either end: the range's ends.
    dragKnob(shallow, *shallow.alertKnob(), -80);
    EXPECT_EQ(shallow.alarm().actualAlertLimit(), 0);
    dragKnob(deep, *deep.alertKnob(), 900);
    EXPECT_EQ(deep.alarm().actualAlertLimit(), 100);

    // A touch that does not move changes nothing.
    const double before = shallow.alarm().actualAlertLimit();
    tap(*shallow.alertKnob());
    EXPECT_EQ(shallow.alarm().actualAlertLimit(), before);

    // Changes are saved after a delay; moving the manual clock on by that delay sets off the write
    // without any real waiting.
    clock.advance(AlarmHandler::SAVE_DELAY);
    QFile saved(AppPaths::storageFile(AlarmHandler::FILE_NAME));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    const int at = text.indexOf("<uuid>uuid4</uuid>");
    ASSERT_GE(at, 0);
    // The search is kept to the 200 characters from the uuid on, so that a limit of 100 further
    // off in the file does not count. 100 is what the last drag gave the deep alarm.
    EXPECT_TRUE(text.mid(at, 200).contains("<initAlertLimit>100</initAlertLimit>"))
        << text.mid(at, 200).toStdString();
}

TEST_F(AlarmsStageTest, ValueTexts) {
    UnitHandler& units = UnitHandler::instance();
    // 7.25 is exact in binary and therefore a true tie between 7.2 and 7.3; it goes up. The same
    // holds for 1.25 and 0.25 below.
    depth(7.25);
    EXPECT_EQ(row("Shallow water").valueText().text(), "7.3 m");

    units.setSmallDistance(SmallDistance::METER);
    // With metres as the small unit, 0.25 nm reads as 0.25 * 1852 = 463 m, while 1.25 nm stays in
    // nautical miles.
    crossTrack(0.25);
    EXPECT_EQ(row("Cross track error high").valueText().text(), "463 m");
    crossTrack(1.25);
    EXPECT_EQ(row("Cross track error high").valueText().text(), "1.3 nm");

    const AlarmsListItem& ais = row("AIS vessel approaching");
    cpa.report(std::nullopt);
    EXPECT_EQ(ais.valueText().text(), "300+ nm") << "no target";
    cpa.report(300);
    EXPECT_EQ(ais.valueText().text(), "300 nm");
    // Rounded to one decimal, 300.04 would read 300, so the plus has to be decided on the
    // unrounded value. Exactly 300 still shows without it.
    cpa.report(300.04);
    EXPECT_EQ(ais.valueText().text(), "300+ nm");
    cpa.report(0.25);
    EXPECT_EQ(ais.valueText().text(), "0.3 nm");

    // A shift of 12 degrees from the locked reference.
    Alarm& shift = row("Wind shift").alarm();
    shift.setEnabled(true);
    auto mwd = [&](double deg) {
        auto r = std::make_shared<Mwd>();
        r->windDirection->setValue(deg);
        store(RecordKey::mwd, r);
    };
    mwd(100);
    // Locks the present 100 degrees as the reference, so it has to come between the two
    // directions. The following 112 then reads as +12, with its sign.
    shift.resetLockedValue();
    mwd(112);
    EXPECT_EQ(row("Wind shift").valueText().text(), QString("+12 ") + QChar(0xB0));
}

TEST_F(AlarmsStageTest, AnInvalidValueShowsDashesHidesTheMarkerAndStopsTheBlink) {
    AlarmsListItem& shallow = row("Shallow water");
    Statuses::instance().setSocketStatus(true);
    shallow.alarm().setEnabled(true);
    depth(3);
    EXPECT_EQ(shallow.valueText().text(), "3 m");
    EXPECT_TRUE(shallow.marker()->visible());
    EXPECT_TRUE(shallow.valueBlinking()) << "3 m is at or below the alert limit";
    // The colour changes every 500 ms, starting from white: red at 500, white at 1000, red at
    // 1500.
    clock.advance(500);
    EXPECT_EQ(shallow.valueText().color(), 0xFF0000) << "red at the first tick";
    clock.advance(500);
    EXPECT_EQ(shallow.valueText().color(), 0xFFFFFF);
    clock.advance(500);
    EXPECT_EQ(shallow.valueText().color(), 0xFF0000);

    // For 70 seconds no depth comes in, long enough for the last one to expire. The text must end
    // up white whichever half of the blink it was in when the value was lost.
    clock.advance(70000);
    EXPECT_FALSE(shallow.alarm().isValid());
    EXPECT_EQ(shallow.valueText().text(), "---m");
    EXPECT_FALSE(shallow.marker()->visible());
    EXPECT_FALSE(shallow.valueBlinking());
    EXPECT_EQ(shallow.valueText().color(), 0xFFFFFF);

    // The same 3 m as before: a row that redraws just on a changed number would be left showing
    // dashes.
    depth(3);
    EXPECT_EQ(shallow.valueText().text(), "3 m") << "valid again with the same value";
    EXPECT_TRUE(shallow.marker()->visible());
    depth(30);
    EXPECT_FALSE(shallow.valueBlinking()) << "out of the alert";
    EXPECT_EQ(shallow.valueText().color(), 0xFFFFFF);
}

TEST_F(AlarmsStageTest, MarkersOffTheScaleBlinkInStepAndTheClockStopsWhenAllAreBack) {
    AlarmsListItem& low = row("Water temperature low");
    AlarmsListItem& high = row("Water temperature high");
    AlarmsListItem& wind = row("True wind speed high");
    // On -5 .. 45 a degree takes 240 / 50 = 4.8 px, so 20 degrees lie at 25 * 4.8 = 120 and the
    // marker's middle at 180.
    waterTemperature(20);
    EXPECT_FALSE(page->markerClock().running());
    EXPECT_FLOAT_EQ(low.marker()->x() + low.marker()->width() / 2,
                    60 + static_cast<float>(low.slider()->scale().positionOf(20)));

    // Both water temperature rows and the wind row now lie off their scales. Their markers share
    // the page's one clock, which is why they vanish and return together.
    waterTemperature(60);  // above 45
    trueWind(80);          // above 50
    EXPECT_TRUE(page->markerClock().running());
    EXPECT_FLOAT_EQ(low.marker()->x() + low.marker()->width() / 2, 60 + 240) << "at the end";
    EXPECT_TRUE(low.marker()->visible());
    clock.advance(500);
    EXPECT_FALSE(low.marker()->visible());
    EXPECT_FALSE(high.marker()->visible());
    EXPECT_FALSE(wind.marker()->visible());
    clock.advance(500);
    EXPECT_TRUE(low.marker()->visible());
    EXPECT_TRUE(wind.marker()->visible());
    // This third tick hides the markers again, so the visible marker checked below can come from
    // its return to the scale and not from the blink.
    clock.advance(500);

    // Still off the scale, but at the other end: the marker jumps across while the blink goes on.
    waterTemperature(-20);
    EXPECT_FLOAT_EQ(low.marker()->x() + low.marker()->width() / 2, 60) << "at the start";
    waterTemperature(10);
    EXPECT_TRUE(low.marker()->visible()) << "stopping shows the marker";
    EXPECT_TRUE(page->markerClock().running()) << "the wind's still blinks";
    trueWind(10);
    EXPECT_FALSE(page->markerClock().running());
    // The phase goes back to false when the clock stops, so the next blink starts with the markers
    // shown.
    EXPECT_FALSE(page->markerClock().phase());
    EXPECT_TRUE(wind.marker()->visible());
}

TEST_F(AlarmsStageTest, TheToggleCyclesAndIgnoresATouchThatMoves) {
    AlarmsListItem& r = row("Shallow water");
    bringIntoView(r);
    LowHighButton& toggle = *r.toggle();
    EXPECT_EQ(toggle.text(), "high");
    tap(toggle);
    EXPECT_EQ(toggle.text(), "low");
    // The button knows two levels, 0 for low and 2 for high, and steps over the medium level 1.
    EXPECT_EQ(r.alarm().actualThresholdLevel(), 0u);
    tap(toggle);
    EXPECT_EQ(toggle.text(), "high");
    EXPECT_EQ(r.alarm().actualThresholdLevel(), 2u);

    const Point at = toggle.localToGlobal({toggle.width() / 2, toggle.height() / 2});
    stroke(at, {at.x + 44, at.y});
    EXPECT_EQ(toggle.text(), "high") << "a move of 44 px is no tap";
    EXPECT_EQ(r.alarm().actualThresholdLevel(), 2u);
}

TEST_F(AlarmsStageTest, AMediumLevelStartsBlankAndItsFirstTapGivesLow) {
    Alarm& a = row("Deep water").alarm();
    // The level is set before the row below is made, because the row takes its text from the alarm
    // when it is built. Level 1 is neither low nor high, so the text is empty.
    a.setActualThresholdLevelByIndex(1);
    // The page must be out of the way, or its own rows could take the tap meant for the separate
    // row.
    page->setVisible(false);
    auto fresh =
        std::make_shared<AlarmsListItem>(a.toString(), *alarms, kit, page->markerClock(), 320);
    layer->addChild(fresh);
    EXPECT_EQ(fresh->toggle()->text(), "");
    tap(*fresh->toggle());
    EXPECT_EQ(fresh->toggle()->text(), "low");
    EXPECT_EQ(a.actualThresholdLevel(), 0u);
    layer->removeChildren(true);
}

TEST_F(AlarmsStageTest, TheActiveFilterAndItsBadgeFollowTheSwitches) {
    AlarmsListItem& shallow = row("Shallow water");
    tap(shallow.checkBox());
    EXPECT_TRUE(shallow.enabled());
    EXPECT_TRUE(shallow.alarm().enabled());
    EXPECT_TRUE(shallow.checkBox().isSelected());
    EXPECT_EQ(page->badge().text(), "1");

    tap(page->button(AlarmsFilter::Active));
    EXPECT_TRUE(page->button(AlarmsFilter::Active).selected());
    EXPECT_FALSE(page->button(AlarmsFilter::All).selected());
    EXPECT_EQ(listed(), QStringList{"Shallow water"});

    // Switched on elsewhere in the list: it shows at once.
    AlarmsListItem& deep = row("Deep water");
    // The filter hides this row, so a tap cannot reach its check box and the state is set
    // directly. The alarm's switch, the list and the badge have to follow as they do after a tap.
    deep.checkBox().setIsSelected(true);
    EXPECT_EQ(listed(), (QStringList{"Shallow water", "Deep water"}));
    EXPECT_EQ(page->badge().text(), "2");

    tap(shallow.checkBox());
    EXPECT_EQ(listed(), QStringList{"Deep water"}) << "switched off: gone at once";
    EXPECT_EQ(page->badge().text(), "1");

    tap(page->button(AlarmsFilter::All));
    EXPECT_EQ(listed().size(), alarms->alarmsSize());
}

TEST_F(AlarmsStageTest, ATemperatureUnitChangeRescalesTheSliderAndItsLimits) {
    Alarm& low = row("Water temperature low").alarm();
    low.setActualInfoLimit(20);
    low.setActualAlertLimit(10);
    AlarmsListItem& r = row("Water temperature low");
    ASSERT_EQ(r.slider()->minValue(), -5);
    ASSERT_EQ(r.slider()->maxValue(), 45);
    // The limits are converted, 10 to 50 and 20 to 68, but the range is not: -5 .. 45 would give
    // 23 .. 113, whereas the Fahrenheit scale is a round 20 .. 100.
    UnitHandler::instance().setTemperature(2);  // Fahrenheit
    EXPECT_EQ(r.slider()->minValue(), 20);
    EXPECT_EQ(r.slider()->maxValue(), 100);
    EXPECT_EQ(r.alarm().actualAlertLimit(), 50);
    EXPECT_EQ(r.alarm().actualInfoLimit(), 68);
    EXPECT_EQ(r.alertBadge()->text(), "50");
    EXPECT_EQ(r.infoBadge()->text(), "68");
    // 80 degrees share 240 px, 3 px each. The limits lie 30 and 48 degrees above the start of 20,
    // which gives 90 and 144 px.
    const double perDegree = 240.0 / 80;
    EXPECT_FLOAT_EQ(r.slider()->alertZone().right(), static_cast<float>(30 * perDegree));
    EXPECT_FLOAT_EQ(r.slider()->infoZone().right(), static_cast<float>(48 * perDegree));
    EXPECT_FLOAT_EQ(r.alertKnob()->x(),
                    60 + static_cast<float>(30 * perDegree) + r.alertKnob()->offset);
    EXPECT_FLOAT_EQ(r.infoKnob()->x(), 60 + static_cast<float>(48 * perDegree) - 2);
    EXPECT_EQ(r.slider()->ruler().numChildren() > 0, true);
}

// Spacings are in pixels and steps are the gaps between marks: labelSteps * labelSpacing makes up
// the width, and minorSteps * minorSpacing makes up one label gap. Zero minor steps mean no marks
// between the labels, and there is one label more than there are label steps.
struct ScaleCase {
    double min, max, step;
    int width;
    int labelSteps, labelSpacing, minorSteps, minorSpacing;
    std::vector<int> labels;
};

TEST_F(AlarmsStageTest, SliderScalesByRangeAndLength) {
    Alarm& alarm = row("Shallow water").alarm();
    // The labels come out as whole numbers: 328 / 5 would be 65.6, so that range gets 4 steps of
    // 82, and 7 cannot be split at all and gets one. The empty range 5 .. 5 has no marks.
    const ScaleCase cases[] = {
        {0, 100, 1, 240, 5, 48, 0, 0, {0, 20, 40, 60, 80, 100}},
        {0, 328, 1, 576, 4, 144, 2, 72, {0, 82, 164, 246, 328}},
        {0, 55, 1, 240, 5, 48, 0, 0, {0, 11, 22, 33, 44, 55}},
        {0, 7, 1, 240, 1, 240, 4, 60, {0, 7}},
        {5, 5, 1, 240, 0, 0, 0, 0, {}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.max);
        AlarmSlider s(kit, c.min, c.max, c.step, c.width, AlarmSlider::LOW_LIMIT, alarm);
        EXPECT_EQ(s.scale().labelSteps, c.labelSteps);
        EXPECT_EQ(s.scale().labelSpacing, c.labelSpacing);
        EXPECT_EQ(s.scale().minorSteps, c.minorSteps);
        EXPECT_EQ(s.scale().minorSpacing, c.minorSpacing);
        QList<int> shown;
        // The ruler holds marks as well as labels, so the text fields are picked out by type;
        // their order among the children is the order on the scale.
        for (int i = 0; i < s.ruler().numChildren(); ++i)
            if (auto* t = dynamic_cast<const TextField*>(s.ruler().getChildAt(i)))
                shown << t->text().toInt();
        EXPECT_EQ(std::vector<int>(shown.begin(), shown.end()), c.labels);
    }
    // A range of 0 puts every limit at the start and every position at its value.
    AlarmSlider flat(kit, 5, 5, 1, 240, AlarmSlider::LOW_LIMIT, alarm);
    // With equal ends there is no span to divide by. Any position has to give the value 5 and any
    // limit the position 0.
    flat.moveKnobAlertTo(50);
    EXPECT_EQ(flat.actualAlertLimit(), 5);
    EXPECT_EQ(flat.calculateActualAlertX(), 0);

    // One range after the other.
    AlarmSlider s(kit, 0, 100, 1, 240, AlarmSlider::LOW_LIMIT, alarm);
    std::vector<int> steps;
    // Ends on the range it started with, to show that a slider reused for other ranges keeps
    // nothing of them.
    for (double max : {100, 328, 55, 100}) {
        s.setMinMax(0, max);
        steps.push_back(s.scale().labelSteps);
    }
    EXPECT_EQ(steps, (std::vector<int>{5, 4, 5, 5}));
}

// A position x in pixels on a slider of this range, step and width, and the limit that it should
// give.
struct RoundCase {
    double min, max, step;
    int width;
    double x, limit;
};

TEST_F(AlarmsStageTest, KnobPositionsRoundToTheStep) {
    Alarm& alarm = row("Shallow water").alarm();
    // The raw value is min + x * (max - min) / width, held within the range and then rounded. For
    // the wide range, 12.34 * 2000 / 200 = 123.4 becomes 123 in spite of the step of 0.1; for x
    // 7.5 on -10 .. 10 over 20 px it is -2.5, which goes up to -2.
    const RoundCase cases[] = {
        {0, 100, 1, 240, 100, 42},        // 41.67
        {0, 100, 1, 240, -30, 0},         // clamped to the start
        {0, 100, 1, 240, 300, 100},       // and to the end
        {0, 50, 0.1, 500, 123, 12.3},     // tenths
        {0, 2000, 0.1, 200, 12.34, 123},  // whole numbers on a wide range
        {-10, 10, 1, 20, 7.5, -2},        // -2.5: halves go up
        {-10, 10, 1, 20, 12.5, 3},        // 2.5
        {0, 100, 0, 240, 100, 42},        // no step: 1
        {0, 100, -2, 240, 100, 42},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max << " step " << c.step << " x " << c.x);
        AlarmSlider s(kit, c.min, c.max, c.step, c.width, AlarmSlider::LOW_LIMIT, alarm);
        int events = 0;
        s.addEventListener(AlarmSlider::ALERT_LIMIT_CHANGED, [&](Event&) { ++events; });
        s.moveKnobAlertTo(c.x);
        EXPECT_DOUBLE_EQ(s.actualAlertLimit(), c.limit);
        // One move sends one event, also when the position was clamped to an end.
        EXPECT_EQ(events, 1);
    }
}

// The page during the demo replay with two alarms set to sound, drawn as the
// app draws it; written to the file named by ULVAR_ALARMS_SCENE (when set) so
// that it can be looked at.
TEST_F(AlarmsStageTest, SceneDuringTheDemoReplay) {
    AlarmsListItem& stw = row("Boat speed low (STW)");
    AlarmsListItem& mtw = row("Water temperature high");
    for (AlarmsListItem* r : {&stw, &mtw}) {
        // Touches land where the row is drawn, so it has to be scrolled into view before the tap
        // and before each row's drags.
        bringIntoView(*r);
        tap(r->checkBox());
    }
    bringIntoView(stw);
    // At 12 px a knot these drags set the info limit to 8 and the alert limit to 6 knots, keeping
    // the info limit above the alert limit as in the other low alarms.
    dragKnob(stw, *stw.infoKnob(), 8 * 12);
    dragKnob(stw, *stw.alertKnob(), 6 * 12);
    bringIntoView(mtw);
    // The scale starts at -5 and has 4.8 px a degree, so 15 degrees lie 20 degrees from the start,
    // at 96 px.
    dragKnob(mtw, *mtw.alertKnob(), (15 + 5) * 4.8f);
    ASSERT_EQ(stw.alarm().actualAlertLimit(), 6);
    ASSERT_EQ(mtw.alarm().actualAlertLimit(), 15);

    NmeaPacketer::reset();
    NmeaInterpreter parsers;
    QFile demo(app.realFile("configs/demo.nmea"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream lines(&demo);
    // At most 400 lines, 50 ms apart on the manual clock, make up to 20 seconds of sailing; the
    // blink and other timers on that clock run in between.
    for (int i = 0; i < 400 && !lines.atEnd(); ++i) {
        // The parser is given the sentence without its first character. Lines that yield no record
        // are passed over, though the clock still moves on.
        const std::string line = lines.readLine().mid(1).toStdString();
        if (const auto pair = parsers.processWithMessageCode(line)) hub.updateSailDatas(*pair);
        clock.advance(50);
    }
    EXPECT_TRUE(stw.valueBlinking());
    EXPECT_TRUE(speech.said.contains("Boat speed low (STW):0"))
        << speech.said.join(", ").toStdString();
    while (stw.valueText().color() != 0xFF0000) clock.advance(500);

    // The loop above stopped on the red half of the blink, and the clock is not moved by hand
    // after it, so the picture catches the value in red. The extra 100 px keep the row off the top
    // edge, with what stands above it in view.
    page->alarmList().scrollToStart();
    page->alarmList().scrollBox(-stw.y() + 100);
    frames.frame();
    rt.renderFrame();
    const QImage img = rt.frameBuffer();
    // The frame is drawn and checked in every run; a file is written just when the variable names
    // one.
    if (const QByteArray out = qgetenv("ULVAR_ALARMS_SCENE"); !out.isEmpty())
        img.save(QString::fromLocal8Bit(out));
    EXPECT_FALSE(img.isNull());
}

// The same fixture on another screen model, passed up in place of the default one. The page then
// lays itself out for that width while the row checks in the base class stay the same.
class AlarmsStageOnATallPhone : public AlarmsStageTest {
  protected:
    AlarmsStageOnATallPhone()
        : AlarmsStageTest(ScreenModel::compute("iPhone5,2", 640, 1136, 326)) {}
};

class AlarmsStageOnATablet : public AlarmsStageTest {
  protected:
    // The widest of the three screens used here: rows and sliders take their lengths from the
    // screen, so the 240 px scale assumed by the other tests does not have to hold.
    AlarmsStageOnATablet() : AlarmsStageTest(ScreenModel::compute("iPad3,4", 1536, 2048, 264)) {}
};

TEST_F(AlarmsStageTest, EveryRowLiesInsideTheScreenOnA2To3Phone) {
    expectRowsInsideTheScreen();
}
TEST_F(AlarmsStageOnATallPhone, EveryRowLiesInsideTheScreen) {
    expectRowsInsideTheScreen();
}
TEST_F(AlarmsStageOnATablet, EveryRowLiesInsideTheScreen) {
    expectRowsInsideTheScreen();
}

}  // namespace
