// The messages page on a real root display object, fed by the real hub and
// parsers on the manual clock: built one row per record in key order, the
// rows' lamps and the badge following the data, the filter buttons, the
// header's sort toggle and an opened row's values. Touches go through the
// display, so the gesture router and the lists see them as in the app.

#include "KitTestSupport.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitHandler.h"
#include "display/Image.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "nmea/NmeaInterpreter.h"
#include "nmea/NmeaPacketer.h"
#include "shell/MessagesHandler.h"
#include "support/HubFakes.h"
#include "ui/Badge.h"
#include "ui/MessagesListItem.h"
#include "ui/MessagesStage.h"
#include "ui/StageBtn.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// 320 x 480 points at a scale ratio of 2: the list is 394 high, its rows 350.
class MessagesStageTest : public ::testing::Test, protected KitRig {
  protected:
    // The resets run in the body, after the members below are built but before the page is, so the
    // page starts from fresh shared state. The unit handler is one instance for the whole process,
    // and a unit left over from another test could change texts such as "12.30 m".
    MessagesStageTest() : KitRig(ratio2()) {
        UlvarLocalStore::resetForTests();
        UnitHandler::instance().resetForTests();
        NmeaPacketer::reset();
        // A record that arrived at time 0 counts as never received.
        clock.advance(1000);
        page = std::make_shared<MessagesStage>(MessagesStage::Deps{
            root->stageContext(), List::Deps{properties, *root, rt.juggler(), textures, atlas}, kit,
            live, UnitHandler::instance(), handler});
        rt.stage().addChild(page);
        page->activate();
    }
    // The page is taken off the stage before its pointer is dropped. The stage belongs to the base
    // class and goes after this class's members, so a page it still held would outlive the hub,
    // live data and handler it refers to.
    ~MessagesStageTest() override {
        page->removeFromParent(true);
        page.reset();
    }

    // Runs a sentence body the whole way from text to hub: framed by nmeaLine, its first character
    // cut off, parsed, then handed on. A body the parsers give no result for changes nothing here
    // and shows up only as a failed expectation later.
    void sentence(const QString& body) {
        const std::string framed = nmeaLine(body).mid(1).toStdString();
        if (const auto pair = parsers.processWithMessageCode(framed)) hub.updateSailDatas(*pair);
    }
    // The same depth in feet, metres and fathoms, each rounded to one decimal: 12.3 gives
    // "SDDBT,40.4,f,12.3,M,6.7,F".
    void depth(double metres) {
        sentence(QStringLiteral("SDDBT,%1,f,%2,M,%3,F")
                     .arg(metres * 3.28084, 0, 'f', 1)
                     .arg(metres, 0, 'f', 1)
                     .arg(metres * 0.546807, 0, 'f', 1));
    }
    void temperature(double c) { sentence(QStringLiteral("IIMTW,%1,C").arg(c, 0, 'f', 1)); }
    List& list() { return page->messageList(); }
    MessagesListItem& item(RecordKey key) { return page->item(key); }
    // The rows listed, from the top.
    QStringList listed() {
        QStringList keys;
        for (int i = 0; i < list().length(); ++i) {
            const auto& row = static_cast<const MessagesListItem&>(*list().getItem(i));
            // A row that is in the list but hidden is left out, so the result is what the page
            // displays, which can be shorter than length().
            if (row.visible()) keys << row.row().keyName();
        }
        return keys;
    }
    // A tap on the middle of a page's button.
    void tapButton(MessagesFilter f) {
        const StageBtn& b = page->button(f);
        const Point at = b.localToGlobal({b.width() / 2, b.height() / 2});
        stroke(at, at);
    }
    // A closed row is 44 high, so 22 is its middle, and it still falls on the title part once the
    // row is open. The point is worked out at each call, so ask again after a filter or sort has
    // moved the rows.
    Point onRow(RecordKey key) { return item(key).localToGlobal({100, 22}); }

    // Order matters from here on: the hub takes the services, the live data takes the hub and the
    // handler takes the live data, so each must be declared after what it uses.
    HubServices services;
    ParserNotifier hub{services, Statuses::instance()};
    LiveData live{hub};
    NmeaInterpreter parsers;
    MessagesHandler handler{live};
    std::shared_ptr<MessagesStage> page;
};

TEST_F(MessagesStageTest, OneRowPerRecordInKeyOrderAllDarkAtStart) {
    EXPECT_EQ(list().y(), 30);
    EXPECT_EQ(list().viewportHeight(), 480 - 86 - 44);
    ASSERT_NE(list().header(), nullptr);
    EXPECT_NE(list().header()->getLabelByText("NMEA Sentence"), nullptr);
    EXPECT_NE(list().scrollBar(), nullptr);
    ASSERT_EQ(list().length(), 56);
    EXPECT_EQ(listed().front(), "apb");
    EXPECT_EQ(listed().back(), "zzu");
    EXPECT_EQ(item(RecordKey::apb).y(), 0);
    for (RecordKey key : ALL_RECORD_KEYS) {
        const MessagesListItem& row = item(key);
        ASSERT_NE(row.validLamp(), nullptr);
        EXPECT_FALSE(row.validLamp()->visible()) << row.row().keyName().toStdString();
        EXPECT_EQ(row.dataLamp()->alpha(), 0);
        for (int i = 0; i < static_cast<int>(row.row().lines().size()); ++i)
            EXPECT_EQ(row.details().value(i).text(), "---");
    }
    EXPECT_EQ(item(RecordKey::dbt).title().text(), "Depth Below Transducer (DBT)");
    EXPECT_EQ(page->badge().text(), "0");
    EXPECT_TRUE(page->button(MessagesFilter::All).selected());
    EXPECT_FALSE(page->button(MessagesFilter::Valid).selected());
    const StageBtn& valid = page->button(MessagesFilter::Valid);
    // The badge sits 20 points in from the Valid button's right edge and 3 above its top.
    EXPECT_EQ(page->badge().x(), valid.x() + valid.width() - 20);
    EXPECT_EQ(page->badge().y(), valid.y() - 3);
}

TEST_F(MessagesStageTest, NewDataLightsTheLampsAndTheBadgeCountsTheRow) {
    depth(12.3);
    const MessagesListItem& dbt = item(RecordKey::dbt);
    EXPECT_TRUE(dbt.validLamp()->visible());
    EXPECT_EQ(page->badge().text(), "1");
    clock.advance(33);
    EXPECT_EQ(dbt.dataLamp()->alpha(), 1);
    clock.advance(33 * 13);
    // Thirteen more ticks of 33 ms bring the lamp from 1 down to 1 - 13/16 = 0.1875.
    EXPECT_FLOAT_EQ(dbt.dataLamp()->alpha(), 0.1875f);
    // Another page is shown: the rows keep what they show and hear nothing.
    page->deactivate();
    EXPECT_FALSE(page->model().lampClockRunning());
    // This arrives while the page is inactive, so neither lamp nor badge reacts, and activating
    // the page again does not catch up on it.
    temperature(18);
    EXPECT_FALSE(item(RecordKey::mtw).validLamp()->visible());
    EXPECT_EQ(page->badge().text(), "1");
    page->activate();
    EXPECT_TRUE(dbt.validLamp()->visible()) << "a fresh record keeps its lamp";
    EXPECT_FALSE(item(RecordKey::mtw).validLamp()->visible());
}

TEST_F(MessagesStageTest, TheButtonsChooseWhichRowsAreListed) {
    depth(5);
    temperature(18);
    tapButton(MessagesFilter::Valid);
    EXPECT_TRUE(page->validIsActual());
    EXPECT_TRUE(page->button(MessagesFilter::Valid).selected());
    EXPECT_FALSE(page->button(MessagesFilter::All).selected());
    EXPECT_EQ(listed(), (QStringList{"dbt", "mtw"}));
    sentence(QStringLiteral("IIVHW,,T,,M,5.5,N,10.2,K"));
    EXPECT_EQ(listed(), (QStringList{"dbt", "mtw", "vhw"})) << "new data enters the list at once";

    tapButton(MessagesFilter::All);
    stroke(onRow(RecordKey::dbt), onRow(RecordKey::dbt));
    ASSERT_TRUE(item(RecordKey::dbt).isOpen());
    // A touch that begins on a button chooses it wherever it ends.
    const StageBtn& opened = page->button(MessagesFilter::Opened);
    const Point from = opened.localToGlobal({5, 5});
    // The stroke ends 200 points higher, yet the list must not take it as a scroll, which the
    // check of scrollY below confirms.
    stroke(from, {from.x, from.y - 200});
    EXPECT_TRUE(page->button(MessagesFilter::Opened).selected());
    EXPECT_EQ(listed(), (QStringList{"dbt"}));
    EXPECT_EQ(list().scrollY(), list().startOffset());
    stroke(onRow(RecordKey::dbt), onRow(RecordKey::dbt));
    EXPECT_TRUE(listed().isEmpty()) << "closing a row takes it off the Opened list";
}

TEST_F(MessagesStageTest, AHeaderTapWithinThreePointsReversesTheOrder) {
    const Point at = list().header()->localToGlobal({100, 22});
    stroke(at, {at.x + 4, at.y + 4});
    EXPECT_EQ(listed().front(), "apb") << "4 points away is no tap";
    // Three points off on both axes is about 4.2 in a straight line and still counts as a tap, so
    // the limit holds for each axis separately.
    stroke(at, {at.x + 3, at.y - 3});
    EXPECT_EQ(listed().front(), "zzu");
    EXPECT_EQ(item(RecordKey::zzu).y(), 0);
    stroke(at, at);
    EXPECT_EQ(listed().front(), "apb");
}

TEST_F(MessagesStageTest, AnOpenedRowShowsItsFieldsAndTheirLiveValues) {
    depth(12.3);
    const Point at = onRow(RecordKey::dbt);
    stroke(at, at);
    MessagesListItem& dbt = item(RecordKey::dbt);
    ASSERT_TRUE(dbt.isOpen());
    EXPECT_EQ(dbt.details().label(0).text(), "Water depth");
    EXPECT_EQ(dbt.details().value(0).text(), "12.30 m") << "refreshed when opened";
    // One 44-point title plus 44 for each field line, so a row with three lines would be 176 high.
    EXPECT_EQ(dbt.itemHeight(), 44 + 44 * static_cast<float>(dbt.row().lines().size()));
    // A row that is already open does not change at once: the new value is expected only after the
    // 33 ms step.
    depth(8);
    clock.advance(33);
    EXPECT_EQ(dbt.details().value(0).text(), "8 m") << "on the lamp clock's next tick";
    // Unlike new data, a reset needs no tick: the value, the lamp and the badge are all checked
    // without moving the clock.
    hub.reset();
    EXPECT_EQ(dbt.details().value(0).text(), "---");
    EXPECT_FALSE(dbt.validLamp()->visible());
    EXPECT_EQ(page->badge().text(), "0");
}

}  // namespace
