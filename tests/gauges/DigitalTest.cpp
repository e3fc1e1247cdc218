// The digital read-outs on the real hub and the shipped artwork: what each
// catalogue entry shows for a value, a missing value, a stale and an invalid
// record; selection, state restore, the drop-down's taps; min/max and unit
// changes.

#include "InstrumentRig.h"
#include "core/BaseSailData.h"
#include "core/RecordRegistry.h"
#include "core/Settings.h"
#include "core/UnitKinds.h"
#include "derived/MinMaxHandler.h"
#include "display/Stage.h"
#include "display/Touch.h"
#include "gauges/Digital.h"
#include "gauges/DigitalDropdownList.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "instruments/InstrumentHandler.h"
#include "instruments/InstrumentProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace ulvar;
using namespace ulvar::test;

namespace {

const QString TYPE_A = QStringLiteral("components.instruments.digital.DigitalA");

// Stores `raw` (in the field's internal unit) as field `name` of a new record
// under `key`.
std::shared_ptr<BaseSailData> recordWith(const QString& key, const QString& name, double raw) {
    auto record = RecordRegistry::create(key);
    const FieldDescriptor* d = record->fieldDescriptor(name);
    if (!d) return record;
    if (const auto unit = unitOf(d->get(*record))) {
        unit->setValue(raw);
    } else if (d->type == FieldType::Int) {
        d->set(*record, static_cast<std::int32_t>(raw));
    } else {
        d->set(*record, raw);
    }
    return record;
}

class DigitalTest : public ::testing::Test {
  public:
    DigitalTest() {
        Statuses::instance().resetForTests();
        rig.loaded.clock.advance(1000);  // a record stamped at 0 would count as never arrived
        stage->addChild(page);
    }
    ~DigitalTest() override {
        feed.removeAll();
        Statuses::instance().resetForTests();
    }

    std::shared_ptr<BaseDigital> make(const QString& uid = QStringLiteral("stage6_1")) {
        auto d = BaseInstrument::create<DigitalA>(rig.context, TYPE_A, catalogue);
        d->setId(uid);
        page->addChild(d);
        return d;
    }
    std::shared_ptr<BaseDigital> fed(int index) {
        auto d = make();
        d->updateState(QString::number(index));
        feed.addInstrument(*d);
        d->updateDatas(live, false);  // as the page's activation has the hub replay
        return d;
    }
    void store(const QString& key, const QString& field, double raw) {
        hub.updateListeners(key, recordWith(key, field, raw));
    }
    static QString text(const BaseDigital& d, const char* path) {
        const auto part = probePart(d, QString::fromLatin1(path));
        return part && part->text ? *part->text : QStringLiteral("?");
    }
    static bool shown(const BaseDigital& d, const char* path) {
        const auto part = probePart(d, QString::fromLatin1(path));
        return part && part->shown;
    }
    static QString value(const BaseDigital& d) {
        return text(d, "digital.digi1.digi_a") + "|" + text(d, "digital.digi1.digi_b");
    }
    static QString minMaxText(const BaseDigital& d) {
        return text(d, "digital.digimin1.digi_a") + "." + text(d, "digital.digimin1.digi_b") + " " +
               text(d, "digital.digimax1.digi_a") + "." + text(d, "digital.digimax1.digi_b");
    }
    // The marks shown: "D" degree, "S" starboard, "P" port, "U" the unit field.
    static QString marks(const BaseDigital& d) {
        QString m;
        if (shown(d, "digital.degree")) m += 'D';
        if (shown(d, "digital.degree_s")) m += 'S';
        if (shown(d, "digital.degree_p")) m += 'P';
        if (shown(d, "digital.unit")) m += 'U';
        return m;
    }
    bool blinking(const BaseDigital& d) {
        const auto a = probePart(d, QStringLiteral("digital.digi1.digi_a"));
        return a && rig.blinker.containsObject(a->object);
    }
    // A touch on the stage at a point of the read-out's own space.
    void touch(const BaseDigital& d, TouchPhase phase, float x, float y) {
        const Point p = d.localToGlobal({x, y});
        touches.process({{1, phase, p.x, p.y}});
    }
    void tap(const BaseDigital& d, float x, float y) {
        touch(d, TouchPhase::Began, x, y);
        touch(d, TouchPhase::Ended, x, y);
    }

    InstrumentRig rig{true};
    HubServices services;
    ParserNotifier hub{services, Statuses::instance()};
    LiveData live{hub};
    MinMaxHandler minMax{live, UnitHandler::instance()};
    Subscription minMaxPlace = live.listen(ParserNotifier::ListenerSlot::MinMaxHandler, minMax);
    InstrumentHandler feed{hub, live, minMax};
    Subscription feedPlace = live.listen(ParserNotifier::ListenerSlot::InstrumentHandler, feed);
    BaseDigital::CatalogueHolder catalogue =
        std::make_shared<DigitalDropdownList::Holder>(rig.context.fonts, rig.context.properties);
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(320, 480);
    std::shared_ptr<Sprite> page = std::make_shared<Sprite>();
    TouchProcessor touches{stage};
};

TEST_F(DigitalTest, CatalogueHoldsTheTwentySevenEntriesInOrder) {
    auto d = make();
    DigitalDropdownList& list = catalogue->getInstance();
    EXPECT_EQ(list.getItem(0).label(), "AWA");
    EXPECT_EQ(list.getItem(9).label(), "SOG");
    EXPECT_EQ(list.getItem(20).minMaxKey(), "mda.barometricPressure");
    EXPECT_EQ(list.getItem(26).label(), "Run vmg");
    int withMinMax = 0;
    for (int i = 0; i < DigitalDropdownList::ITEM_COUNT; ++i) {
        const DigitalDropdownListItem& item = list.getItem(i);
        EXPECT_TRUE(item.field().has_value()) << item.minMaxKey().toStdString();
        EXPECT_EQ(list.getItemIndex(item), i);
        withMinMax += item.hasMinMax() ? 1 : 0;
    }
    EXPECT_EQ(withMinMax, 18);
    EXPECT_EQ(d->minMaxEntries().size(), 18u);
    EXPECT_FLOAT_EQ(list.itemHeight(),
                    44.0f / static_cast<float>(rig.context.properties.screenScaleRatio()));
    EXPECT_EQ(list.h(), std::trunc(27 * list.itemHeight()));
    ASSERT_TRUE(list.texture());
    // Built once, by the first read-out, at its selector's width.
    EXPECT_FLOAT_EQ(list.w(), d->selectorArea().width);
    EXPECT_EQ(&catalogue->getInstance(5), &list);
}

// What a read-out shows of a value of its entry (the shipped units: knots,
// metres, degrees Celsius, hPa).
// What a read-out shows in each case worth a look, as one table: values of
// every kind of entry, missing, stale and invalid records, new and restored
// read-outs, choices, invalidation, unit changes and taps (the shipped units:
// knots, metres, degrees Celsius, hPa).
TEST_F(DigitalTest, EdgeCasesAsOneTable) {
    using Setup = std::function<void(DigitalTest&, BaseDigital&)>;
    struct Row {
        const char* what;
        const char* state;  // restored before the feed's first redraw; none: not restored
        Setup setup;
        const char* value;  // digi_a|digi_b
        const char* marks;
        const char* unit = "";  // the unit text, when the unit field is shown
        bool blinks = false;
        const char* label = nullptr;
        const char* minMax = nullptr;
        bool open = false;  // the drop-down
    };
    const auto storeOne = [](const char* key, const char* field, double raw) -> Setup {
        return [=](DigitalTest& t, BaseDigital&) { t.store(key, field, raw); };
    };
    const auto stale = [](const char* key, const char* field, double raw) {
        return [=](DigitalTest& t) {
            t.store(key, field, raw);
            t.rig.loaded.clock.advance(35000);
            t.feed.sailDataPreInvalidated(*recordKeyOf(QString::fromLatin1(key)));
        };
    };
    const auto performance = [](DigitalTest& t) {
        auto r = RecordRegistry::create("performance");
        unitOf(r->fieldDescriptor("polarSpeed")->get(*r))->setValue(7.25);
        t.hub.updateListeners(RecordKey::performance, r);
        t.store("positionandspeed", "sog", 5.1);
    };
    const auto selectorCentre = [](BaseDigital& d) {
        const Rect s = d.selectorArea();
        return Point{s.x + s.width / 2, s.y + s.height / 2};
    };
    const std::vector<Row> rows = {
        // A new read-out: the atlas's label, placeholders; a layout state.
        {"new, no state", nullptr, [](DigitalTest&, BaseDigital&) {}, "---|-", "", "", false, "AWA",
         "---.- ---.-"},
        {"layout state 9", "9", [](DigitalTest&, BaseDigital&) {}, "---|-", "", "", false, "SOG"},
        {"AWA to port", "0", storeOne("apparentwind", "windAngle", -35.2), "35|2", "P"},
        {"AWA to starboard", "0", storeOne("apparentwind", "windAngle", 35.2), "35|2", "S"},
        {"AWA dead ahead shows port", "0", storeOne("apparentwind", "windAngle", 0), "0|0", "P"},
        {"TWA", "3", storeOne("truewindc", "windAngle", 120.44), "120|4", "S"},
        {"SOG", "9", storeOne("positionandspeed", "sog", 6.4), "6|4", "U", "kts"},
        {"depth", "15", storeOne("waterdepth", "waterDepthWithOffset", 12.3), "12|3", "U", "m"},
        {"pressure below 1000", "20", storeOne("mda", "barometricPressure", 998), "998|0", "U",
         "hpa"},
        // Four places for the usual air pressure, never a placeholder.
        {"pressure 1013", "20", storeOne("mda", "barometricPressure", 1013), "1013|0", "U", "hpa",
         false, nullptr, "1013.0 1013.0"},
        {"pressure 1013.26", "20", storeOne("mda", "barometricPressure", 1013.26), "1013|3", "U",
         "hpa"},
        {"rudder", "14", storeOne("rsa", "rudderSensorStarboard", -12.5), "-12|5", "U", ""},
        {"heading keeps its degree sign", "12", storeOne("heading", "heading", 271.06), "271|1",
         "D"},
        // Angles of the polar: no side mark and no magnetic variation.
        {"beat angle", "23", storeOne("performance", "beatAngle", 42.3), "42|3", "D"},
        {"run angle", "25", storeOne("performance", "runAngle", 151.7), "151|7", "D"},
        {"too wide", "9", storeOne("positionandspeed", "sog", 1234.5), "---|-", "U", "kts"},
        {"negative too wide", "14", storeOne("rsa", "rudderSensorStarboard", -100), "---|-", "U"},
        // The missing marker of a kind never shows as a number.
        {"speed 9999", "9", storeOne("positionandspeed", "sog", 9999), "---|-", ""},
        {"depth 9999", "15", storeOne("waterdepth", "waterDepthWithOffset", 9999), "---|-", ""},
        {"NaN", "8", storeOne("vhw", "waterSpeed", std::nan("")), "---|-", ""},
        {"never arrived", "9", storeOne("vhw", "waterSpeed", 5), "---|-", ""},
        {"stale blinks", "9",
         [=](DigitalTest& t, BaseDigital&) { stale("positionandspeed", "sog", 6.4)(t); }, "6|4",
         "U", "kts", true},
        {"stale, then any record redraws: no blink", "9",
         [=](DigitalTest& t, BaseDigital&) {
             stale("positionandspeed", "sog", 6.4)(t);
             t.store("vhw", "waterSpeed", 5.5);
         },
         "6|4", "U", "kts"},
        {"invalidated", "9",
         [](DigitalTest& t, BaseDigital&) {
             t.store("positionandspeed", "sog", 6.4);
             t.rig.loaded.clock.advance(61000);
             t.feed.sailDataInvalidated(RecordKey::positionandspeed);
         },
         "---|-", "", "", false, nullptr, "---.- ---.-"},
        // Choosing an entry shows its record as it is.
        {"choosing an invalid record", "9",
         [](DigitalTest& t, BaseDigital& d) {
             t.store("positionandspeed", "sog", 6.4);
             d.select(15);
         },
         "---|-", "", "", false, "Waterdepth"},
        {"choosing a stale record", "15",
         [=](DigitalTest& t, BaseDigital& d) {
             stale("mtw", "temperature", 17.5)(t);
             d.select(19);
         },
         "17|5", "U", "C", true, "Water temp."},
        {"invalidation blanks the target speed and its min/max", "22",
         [=](DigitalTest& t, BaseDigital&) {
             performance(t);
             t.feed.sailDataInvalidated(RecordKey::performance);
         },
         "---|-", "", "", false, "Target speed", "---.- ---.-"},
        {"invalidation of another record keeps the value", "9",
         [=](DigitalTest& t, BaseDigital& d) {
             performance(t);
             t.feed.sailDataInvalidated(RecordKey::performance);
             EXPECT_TRUE(d.minMaxEntries().at("performance.polarSpeed")->reseted);
         },
         "5|1", "U", "kts", false, "SOG", "5.1 5.1"},
        // A unit change redraws from the live aggregate, never "0" without a unit.
        {"unit change, fresh", "9",
         [](DigitalTest& t, BaseDigital&) {
             t.store("positionandspeed", "sog", 10);
             UnitHandler::instance().setSpeed(Speed::KMH);
         },
         "18|5", "U", "km/h"},
        {"unit change, invalid", "9",
         [](DigitalTest&, BaseDigital&) { UnitHandler::instance().setSpeed(Speed::KMH); }, "---|-",
         ""},
        {"unit change, wind angle keeps its side", "0",
         [](DigitalTest& t, BaseDigital&) {
             t.store("apparentwind", "windAngle", -35.2);
             UnitHandler::instance().setWindSpeed(WindSpeed::KMH);
         },
         "35|2", "P"},
        // Taps.
        {"tap just below the selector", "9",
         [](DigitalTest& t, BaseDigital& d) {
             const Rect s = d.selectorArea();
             t.tap(d, s.x + s.width / 2, s.y + s.height + 1);
         },
         "---|-", ""},
        {"tap on the selector opens", "9",
         [=](DigitalTest& t, BaseDigital& d) {
             const Point p = selectorCentre(d);
             t.tap(d, p.x, p.y);
         },
         "---|-", "", "", false, nullptr, nullptr, true},
        {"tap on the selector while open closes", "9",
         [=](DigitalTest& t, BaseDigital& d) {
             const Point p = selectorCentre(d);
             t.tap(d, p.x, p.y);
             t.tap(d, p.x, p.y);
         },
         "---|-", ""},
        // The row under the finger is kept in the catalogue.
        {"pick at the picture's bottom edge", "9",
         [](DigitalTest& t, BaseDigital& d) {
             d.dropdown()->show();
             d.dropdown()->scrollToPosition(1e6);
             const Rect s = d.selectorArea();
             t.tap(d, s.x + 10, s.y + s.height + d.dropdown()->viewHeight());
         },
         "---|-", "", "", false, "Run vmg"},
        {"stored selection outside the catalogue", "27", [](DigitalTest&, BaseDigital&) {}, "---|-",
         "", "", false, "AWA"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        hub.reset();
        minMax.clear();
        UnitHandler::instance().resetForTests();
        auto d = make();
        if (row.state) d->updateState(QString::fromLatin1(row.state));
        feed.addInstrument(*d);
        d->updateDatas(live, false);
        row.setup(*this, *d);
        EXPECT_EQ(value(*d), row.value);
        EXPECT_EQ(marks(*d), row.marks);
        if (QString(row.marks).contains(QLatin1Char('U'))) {
            EXPECT_EQ(text(*d, "digital.unit"), row.unit);
        }
        EXPECT_EQ(blinking(*d), row.blinks);
        if (row.label) {
            EXPECT_EQ(text(*d, "digital.label1"), row.label);
        }
        if (row.minMax) {
            EXPECT_EQ(minMaxText(*d), row.minMax);
        }
        EXPECT_EQ(d->dropdown()->visible(), row.open);
        d->dropdown()->hide();
        feed.removeAll();  // before the read-out goes
        page->removeChild(d.get());
    }
}

TEST_F(DigitalTest, LayoutStateAndRestoredStatesPickTheirEntry) {
    auto fresh = make();
    EXPECT_EQ(fresh->currentIndex(), 0);
    EXPECT_EQ(text(*fresh, "digital.label1"), "AWA");  // the atlas's own text
    EXPECT_EQ(value(*fresh), "---|-");
    EXPECT_EQ(minMaxText(*fresh), "---.- ---.-");
    EXPECT_EQ(marks(*fresh), "");
    const std::vector<std::pair<const char*, int>> states = {
        {"9", 9},
        {"  26", 26},
        {"+5", 5},
        {"7x", 7},
        {"-1", 0},
        {"abc", 0},
        {"", 0},
        // Outside the catalogue: the first entry.
        {"27", 0},
        {"-3", 0},
        {"99999999999999", 0}};
    for (const auto& [state, index] : states) {
        SCOPED_TRACE(state);
        auto d = make();
        d->updateState(QString::fromLatin1(state));
        EXPECT_EQ(d->currentIndex(), index);
        EXPECT_EQ(d->actualState(), state);
        EXPECT_EQ(text(*d, "digital.label1"), catalogue->getInstance().getItem(index).label());
    }
    // A restored state is not saved again.
    EXPECT_TRUE(rig.states.states.empty());
}

TEST_F(DigitalTest, MinMaxFollowsTheTrackerAndInvalidationClearsIt) {
    auto target = fed(22);
    auto sog = fed(9);
    const auto perf = [&](double polarSpeed) {
        auto r = RecordRegistry::create("performance");
        unitOf(r->fieldDescriptor("polarSpeed")->get(*r))->setValue(polarSpeed);
        hub.updateListeners(RecordKey::performance, r);
    };
    perf(6.5);
    perf(7.25);
    store("positionandspeed", "sog", 5.1);
    EXPECT_EQ(value(*target), "7|3");
    EXPECT_EQ(minMaxText(*target), "6.5 7.3");
    EXPECT_EQ(minMaxText(*sog), "5.1 5.1");
    EXPECT_FALSE(sog->minMaxEntries().at("performance.polarSpeed")->reseted);
    feed.sailDataInvalidated(RecordKey::performance);
    EXPECT_EQ(value(*target), "---|-");
    EXPECT_EQ(minMaxText(*target), "---.- ---.-");
    // The other read-out keeps its value but loses what it kept of the target speed.
    EXPECT_EQ(value(*sog), "5|1");
    EXPECT_TRUE(std::isnan(sog->minMaxEntries().at("performance.polarSpeed")->max));
    EXPECT_EQ(minMaxText(*sog), "5.1 5.1");
    // Entries without min/max show placeholders there.
    sog->select(0);
    EXPECT_EQ(minMaxText(*sog), "---.- ---.-");
}

// Every catalogue entry through the real tracker, two values in a session:
// each entry that keeps a minimum and maximum fills both (signed values,
// directions and four places too); the others show placeholders there.
TEST_F(DigitalTest, EveryEntryWithMinMaxFillsThem) {
    struct Row {
        int index;
        const char *key, *field;
        double first, second;
        const char* minMax;
    };
    const char* const NONE = "---.- ---.-";
    const Row rows[] = {
        {0, "apparentwind", "windAngle", -35.2, 20, NONE},
        {1, "apparentwind", "windDirection", 120.5, 100, "100.0 120.5"},
        {2, "apparentwind", "windSpeed", 9.7, 3.9, "3.9 9.7"},
        {3, "truewindc", "windAngle", 123, -170, NONE},
        {4, "truewindc", "windDirection", 237, 122, "122.0 237.0"},
        {5, "truewindc", "windSpeed", 7.1, 9.7, "7.1 9.7"},
        {6, "mwd", "windDirection", 10, 350, "10.0 350.0"},
        {7, "mwd", "windSpeed", 12.2, 11.4, "11.4 12.2"},
        {8, "vhw", "waterSpeed", 4.1, 5.5, "4.1 5.5"},
        {9, "positionandspeed", "sog", 6.4, 5.2, "5.2 6.4"},
        {10, "vmgwind", "wind", 3.3, -1.2, "-1.2 3.3"},
        {11, "vmgwaypoint", "waypoint", -0.5, 4.4, "-0.5 4.4"},
        {12, "heading", "heading", 299, 340, NONE},
        {13, "positionandspeed", "cog", 212.3, 10, NONE},
        {14, "rsa", "rudderSensorStarboard", -12.5, 4, "-12.5 4.0"},
        {15, "waterdepth", "waterDepthWithOffset", 44.2, 9.6, "9.6 44.2"},
        {16, "setanddrift", "angleset", 45, 315.5, "45.0 315.5"},
        {17, "setanddrift", "drift", 0.4, 1.3, "0.4 1.3"},
        {18, "mda", "airTemp", 21, 17.5, "17.5 21.0"},
        {19, "mtw", "temperature", 16.1, 18.4, "16.1 18.4"},
        {20, "mda", "barometricPressure", 1013.2, 998, "998.0 1013.2"},
        {21, "performance", "performance", 87, 102.5, NONE},
        {22, "performance", "polarSpeed", 6.5, 7.25, "6.5 7.3"},
        {23, "performance", "beatAngle", 42.3, 44, NONE},
        {24, "performance", "beatVmg", 4.2, 4.4, NONE},
        {25, "performance", "runAngle", 151.7, 160, NONE},
        {26, "performance", "runVmg", 5.1, 5.6, NONE},
    };
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(DigitalDropdownList::ITEM_COUNT));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        hub.reset();
        minMax.clear();
        auto d = fed(r.index);
        const DigitalDropdownListItem& item = d->currentEntry();
        ASSERT_EQ(item.minMaxKey(), QString::fromLatin1(r.key) + "." + r.field);
        EXPECT_EQ(minMaxText(*d), NONE) << "nothing seen yet";
        store(r.key, r.field, r.first);
        store(r.key, r.field, r.second);
        EXPECT_EQ(minMaxText(*d), r.minMax);
        // Leaving the page clears the read-out's own; the tracker's come back with it.
        d->dataInvalidated(*item.recordKey());
        feed.removeAll();
        EXPECT_EQ(minMaxText(*d), NONE) << "the page left";
        feed.addInstrument(*d);
        d->updateState(QString::number(r.index));
        EXPECT_EQ(minMaxText(*d), r.minMax) << "after the page came back";
        feed.removeAll();
        page->removeChild(d.get());
    }
}

TEST_F(DigitalTest, SelectorTapsOpenTheDropDownAndARowTapPicks) {
    auto d = fed(9);
    DigitalDropdown& list = *d->dropdown();
    const Rect s = d->selectorArea();
    ASSERT_GT(s.height, 0);
    EXPECT_FALSE(list.visible());
    // Just below the selector: nothing.
    tap(*d, s.x + s.width / 2, s.y + s.height + 1);
    EXPECT_FALSE(list.visible());
    // No tap while a swipe is under way.
    rig.swiping = true;
    tap(*d, s.x + s.width / 2, s.y + s.height / 2);
    EXPECT_FALSE(list.visible());
    rig.swiping = false;
    tap(*d, s.x + s.width / 2, s.y + s.height / 2);
    ASSERT_TRUE(list.visible());
    // The selector again while open: the touch's beginning closes it, it stays closed.
    tap(*d, s.x + 4, s.y + 4);
    EXPECT_FALSE(list.visible());
    tap(*d, s.x + 4, s.y + 4);
    ASSERT_TRUE(list.visible());
    // A touch elsewhere on the stage closes it.
    touches.process({{1, TouchPhase::Began, 319, 479}});
    touches.process({{1, TouchPhase::Ended, 319, 479}});
    EXPECT_FALSE(list.visible());
    tap(*d, s.x + 4, s.y + 4);
    ASSERT_TRUE(list.visible());
    // The third row of the open list: "AWS".
    const float row = catalogue->getInstance().itemHeight();
    tap(*d, s.x + 10, s.y + s.height + 2.5f * row);
    EXPECT_FALSE(list.visible());
    EXPECT_EQ(d->currentIndex(), 2);
    EXPECT_EQ(text(*d, "digital.label1"), "AWS");
    EXPECT_EQ(rig.states.states.at("stage6_1"), "2");
    EXPECT_FLOAT_EQ(list.scrollPosition(), 2 * row);
    // Opened again it starts from the chosen row; a drag scrolls it and picks nothing.
    tap(*d, s.x + 4, s.y + 4);
    const float y0 = s.y + s.height + 2.5f * row;
    touch(*d, TouchPhase::Began, s.x + 10, y0);
    touch(*d, TouchPhase::Moved, s.x + 10, y0 - row);
    touch(*d, TouchPhase::Ended, s.x + 10, y0 - row);
    EXPECT_TRUE(list.visible());
    EXPECT_EQ(d->currentIndex(), 2);
    EXPECT_GT(list.scrollPosition(), 2 * row);
}

TEST_F(DigitalTest, RowIndexIsKeptInTheCatalogue) {
    make();
    const DigitalDropdownList& list = catalogue->getInstance();
    const float row = list.itemHeight();
    const std::vector<std::pair<float, int>> cases = {
        {0, 0},         {row - 0.01f, 0},     {row, 1},          {-5, 0},
        {list.h(), 26}, {list.h() + 100, 26}, {26.5f * row, 26}, {std::nanf(""), 0}};
    for (const auto& [y, index] : cases) EXPECT_EQ(list.indexAt(y), index) << y;
    auto d = make();
    d->select(40);
    EXPECT_EQ(d->currentIndex(), 26);
    d->select(-2);
    EXPECT_EQ(d->currentIndex(), 0);
}

}  // namespace
