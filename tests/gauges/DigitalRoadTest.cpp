// The digital read-outs of the shipped 2:3 layout in the whole app: page 6 fed
// from a scripted aggregate (a stale and an invalid record among them) and
// drawn, a catalogue entry chosen by taps and kept for the next run, and the
// demo log replayed through the hub while page 6 is shown.
//
// Set ULVAR_SHOT_DIR to a folder to have the drawn page written there as PNG.

#include "ais/AisContainer.h"
#include "base/Clock.h"
#include "core/BaseSailData.h"
#include "core/RecordRegistry.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitKinds.h"
#include "display/Touch.h"
#include "gauges/Digital.h"
#include "instruments/Blinker.h"
#include "instruments/InstrumentProbe.h"
#include "startup/AppRoot.h"
#include "support/TestSupport.h"
#include "ui/StageContainer.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace ulvar::test {
namespace {

class DigitalRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Statuses::instance().resetForTests();
        Direction::resetVariationForTests();
        AisContainer::resetForTests();
        UlvarLocalStore::resetForTests();
    }
    void TearDown() override {
        root.reset();
        AisContainer::resetForTests();
        Direction::resetVariationForTests();
        Statuses::instance().resetForTests();
        UlvarLocalStore::resetForTests();
    }
    ShellSide& start(bool demo) {
        root.reset();
        root = std::make_unique<AppRoot>(AppRoot::Options{demo, &clock},
                                         DeviceProfile::byName("iphone4"));
        root->shell().start();
        ShellSide& shell = root->shell();
        for (int i = 0; i < 300 && !shell.root().shellBuilt(); ++i) frames(1);
        EXPECT_TRUE(shell.root().shellBuilt());
        shell.root().stageContainer()->activateStage("stage6");
        frames(30);  // the settling swipe and the bars' fade
        return shell;
    }
    void frames(int n, int ms = 16) {
        for (int i = 0; i < n; ++i) root->shell().runtime().step(clock, ms);
    }
    // The uid of the n-th read-out of page 6: the shipped layout names the
    // eleventh as one of page 5.
    static QString uid(int n) {
        return n == 11 ? QStringLiteral("stage5_11") : QStringLiteral("stage6_%1").arg(n);
    }
    BaseDigital& readout(int n) {
        auto* d = dynamic_cast<BaseDigital*>(findInstrument(root->shell().root(), uid(n)));
        EXPECT_NE(d, nullptr) << n;
        return *d;
    }
    QString value(int n) {
        const auto a = probePart(readout(n), "digital.digi1.digi_a");
        const auto b = probePart(readout(n), "digital.digi1.digi_b");
        return a && b ? *a->text + "|" + *b->text : QStringLiteral("?");
    }
    // One record under `key` with the fields given (raw, in their internal units).
    void store(const QString& key, std::initializer_list<std::pair<const char*, double>> fields) {
        auto record = RecordRegistry::create(key);
        for (const auto& [field, raw] : fields) {
            const FieldDescriptor* d = record->fieldDescriptor(QString::fromLatin1(field));
            ASSERT_NE(d, nullptr) << field;
            if (const auto unit = unitOf(d->get(*record)))
                unit->setValue(raw);
            else
                d->set(*record, raw);
        }
        root->data().hub().updateListeners(key, record);
    }
    void tap(const BaseDigital& d, Point local) {
        const Point p = d.localToGlobal(local);
        root->shell().runtime().processTouches({{1, TouchPhase::Began, p.x, p.y}});
        root->shell().runtime().processTouches({{1, TouchPhase::Ended, p.x, p.y}});
    }
    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("ULVAR_SHOT_DIR");
        if (dir.isEmpty()) return;
        root->shell().runtime().renderToImage().save(QDir(dir).filePath(name));
    }

    TempFolders folders;
    ManualClock clock{1000};
    std::unique_ptr<AppRoot> root;
};

TEST_F(DigitalRoadTest, PageSixShowsAScriptedAggregate) {
    start(false);
    // Two read-outs switched to the air pressure and the rudder.
    readout(11).select(20);
    readout(12).select(14);
    store("vhw", {{"waterSpeed", 5.9}});  // goes stale below
    clock.advance(35'000);
    store("apparentwind", {{"windAngle", -35.2}, {"windSpeed", 14.6}});
    store("positionandspeed", {{"sog", 6.4}, {"cog", 212.3}});
    store("waterdepth", {{"waterDepthWithOffset", 12.3}});
    store("mda", {{"barometricPressure", 1013}});
    store("rsa", {{"rudderSensorStarboard", -12.5}});
    // What the hub's validity clock announces of the 35 s old water speed.
    for (BaseInstrument* i : root->shell().instrumentFeed().instruments())
        i->dataPreInvalidated(RecordKey::vhw);
    frames(2);

    EXPECT_EQ(value(6), "35|2");
    EXPECT_TRUE(probePart(readout(6), "digital.degree_p")->shown);
    EXPECT_EQ(value(5), "14|6");
    EXPECT_EQ(value(1), "6|4");
    EXPECT_EQ(value(9), "212|3");
    EXPECT_EQ(value(10), "12|3");
    EXPECT_EQ(value(11), "1013|0");
    EXPECT_EQ(*probePart(readout(11), "digital.unit")->text, "hpa");
    EXPECT_EQ(*probePart(readout(11), "digital.digimax1.digi_a")->text, "1013");
    EXPECT_EQ(value(12), "-12|5");
    // The stale water speed blinks; the heading never arrived: placeholders.
    EXPECT_EQ(value(2), "5|9");
    const Blinker& blinker = root->shell().blinker();
    EXPECT_TRUE(blinker.containsObject(probePart(readout(2), "digital.digi1.digi_a")->object));
    EXPECT_EQ(value(8), "---|-");
    EXPECT_EQ(blinker.slowCount(), 2) << "the stale value's two digit fields alone";
    shoot("digital_page6_a.png");
    frames(1, 500);  // the other blink phase
    shoot("digital_page6_b.png");
}

TEST_F(DigitalRoadTest, AChoiceMadeByTapsIsKeptForTheNextRun) {
    start(false);
    BaseDigital& d = readout(3);
    ASSERT_EQ(d.currentIndex(), 5) << "TWS, from the layout";
    const Rect s = d.selectorArea();
    tap(d, {s.x + s.width / 2, s.y + s.height / 2});
    frames(1);
    ASSERT_TRUE(d.dropdown()->visible());
    shoot("digital_dropdown.png");
    // A list never scrolled starts at the catalogue's top: its second row.
    const float row = d.dropdown()->viewHeight() / DigitalDropdown::VISIBLE_ITEM_COUNT;
    tap(d, {s.x + 10, s.y + s.height + row * 1.5f});
    frames(1);
    EXPECT_FALSE(d.dropdown()->visible());
    EXPECT_EQ(d.currentIndex(), 1);
    EXPECT_EQ(*probePart(d, "digital.label1")->text, "AWD");
    clock.advance(31'000);  // saved 30 s after the last change
    frames(1);

    start(false);
    EXPECT_EQ(readout(3).currentIndex(), 1);
    EXPECT_EQ(*probePart(readout(3), "digital.label1")->text, "AWD");
    EXPECT_EQ(readout(4).currentIndex(), 3) << "the others keep their layout's entries";
}

TEST_F(DigitalRoadTest, TheDemoAtTenTimesShowsNoMadeUpNumbers) {
    start(true);
    const Blinker& blinker = root->shell().blinker();
    bool someValue = false;
    for (int tick = 0; tick < 300; ++tick) {
        frames(6, 166);  // one line group of the log in six frames: ten times its pace
        for (int n = 1; n <= 12; ++n) {
            BaseDigital& d = readout(n);
            const QString v = value(n);
            EXPECT_FALSE(v.contains("nan", Qt::CaseInsensitive)) << n << " " << v.toStdString();
            EXPECT_FALSE(v.contains("9999")) << n;
            EXPECT_FALSE(v.contains("inf", Qt::CaseInsensitive)) << n;
            someValue = someValue || d.hasValue();
            const RecordKey key = *d.currentEntry().recordKey();
            const bool blinks =
                blinker.containsObject(probePart(d, "digital.digi1.digi_a")->object);
            if (blinks) {
                EXPECT_EQ(root->data().liveData().freshness(key), Freshness::Stale)
                    << n << " blinks on a record that is not stale";
            }
        }
    }
    EXPECT_TRUE(someValue);
    shoot("digital_page6_demo.png");
}

}  // namespace
}  // namespace ulvar::test
