// The messages page without its display, fed by the real hub and parsers on a
// manual clock: one row per record, lamps over the lamp clock's ticks, the
// 30 s and 60 s steps of a record, filters, sorting and the open rows'
// refresh.

#include "base/Clock.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "nmea/NmeaInterpreter.h"
#include "nmea/NmeaPacketer.h"
#include "shell/MessagesHandler.h"
#include "shell/MessagesModel.h"
#include "support/HubFakes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Sends depth sentences through the parsers and the hub into the messages model and checks what
// its rows and its view are told. The handler connects the model as its stage, and data reaches
// the rows only while it is connected. New data marks a row valid and updates the count at once,
// but lamps and the texts of open rows wait for the next tick, so the cases advance the manual
// clock before reading them. The view here only counts what it is told, which exposes redundant
// redraws.
struct RecordingView final : MessagesView {
    void rowChanged(const MessageRow& row) override { ++changes[row.keyName()]; }
    void shownRowsChanged() override { ++shownChanges; }
    void validCountChanged(int count) override { counts.push_back(count); }
    std::map<QString, int> changes;
    int shownChanges = 0;
    std::vector<int> counts;
};

// Members are built in declaration order and each takes references to earlier ones: the hub needs
// the services, the live data the hub, the handler and the model the live data. The manual clock
// stands before them all, so keep the order when adding one.
class MessagesModelTest : public ::testing::Test {
  protected:
    MessagesModelTest() {
        UlvarLocalStore::resetForTests();
        UnitHandler::instance().resetForTests();
        NmeaPacketer::reset();
        // Set in the body because the view is declared after the model and does not exist yet
        // while the model is being built.
        model.setView(&view);
    }
    ~MessagesModelTest() override { UlvarLocalStore::resetForTests(); }

    // One sentence, given without "$" and checksum, through the parsers to the hub.
    void sentence(const QString& body) {
        const std::string framed = nmeaLine(body).mid(1).toStdString();
        // A sentence the parsers give no result for is dropped without a failure, so a mistyped
        // body shows only as rows that do not change.
        if (const auto pair = parsers.processWithMessageCode(framed)) hub.updateSailDatas(*pair);
    }
    void depth(double metres) {
        // Each figure is rounded to one decimal: 12.3 m goes out as 40.4 feet, 12.3 metres and 6.7
        // fathoms. Depths with finer decimals would not come back as given.
        sentence(QStringLiteral("SDDBT,%1,f,%2,M,%3,F")
                     .arg(metres * 3.28084, 0, 'f', 1)
                     .arg(metres, 0, 'f', 1)
                     .arg(metres * 0.546807, 0, 'f', 1));
    }
    MessageRow& dbt() { return model.row(RecordKey::dbt); }
    const QString& depthText() { return dbt().lines().at(0).text(); }
    void ticks(int n) { clock.advance(n * MessagesDataChangeTimer::TICK_MS); }

    TempFolders folders;
    ScopedManualClock clock{1000};
    HubServices services;
    ParserNotifier hub{services, Statuses::instance()};
    LiveData live{hub};
    NmeaInterpreter parsers;
    MessagesHandler handler{live};
    MessagesModel model{live, UnitHandler::instance()};
    RecordingView view;
};

TEST_F(MessagesModelTest, OneRowPerRecordInTheOrderOfTheKeys) {
    handler.addStage(model);
    ASSERT_EQ(model.rows().size(), 56u);
    EXPECT_EQ(model.rows().front()->keyName(), "apb");
    EXPECT_EQ(model.rows().back()->keyName(), "zzu");
    // Strictly less, so a key listed twice fails as well as one out of order.
    for (size_t i = 1; i < model.rows().size(); ++i)
        EXPECT_LT(model.rows()[i - 1]->keyName(), model.rows()[i]->keyName());
    for (const MessageRow* r : model.rows()) {
        EXPECT_FALSE(r->validLamp()) << r->keyName().toStdString();
        EXPECT_EQ(r->dataLamp(), 0);
        EXPECT_TRUE(r->hasLamps()) << r->keyName().toStdString() << " has no detail line";
        for (const MessageLine& l : r->lines()) EXPECT_EQ(l.text(), "---");
    }
    EXPECT_EQ(model.validCount(), 0);
    EXPECT_EQ(dbt().displayName(), "Depth Below Transducer (DBT)");
    EXPECT_EQ(dbt().lines().at(0).label(), "Water depth");
}

TEST_F(MessagesModelTest, NewDataLightsTheLampFor12TicksThenFadesItOverFive) {
    handler.addStage(model);
    depth(12.3);
    EXPECT_TRUE(dbt().validLamp());
    EXPECT_TRUE(dbt().activated());
    EXPECT_TRUE(model.lampClockRunning());
    EXPECT_EQ(model.validCount(), 1) << "counted at once";
    EXPECT_EQ(view.counts, (std::vector<int>{1}));
    std::vector<float> lamp;
    // One tick per pass, so that each step of the fade is sampled.
    for (int i = 0; i < 19; ++i) {
        ticks(1);
        lamp.push_back(dbt().dataLamp());
    }
    // The lamp holds 1 for 12 ticks, drops to 0.25 and then loses 0.0625 a tick, reaching 0 on the
    // 17th. These fractions are exact in binary, so the floats can be compared for equality.
    const std::vector<float> expected = {1, 1, 1,     1,       1,      1,       1, 1, 1, 1,
                                         1, 1, 0.25f, 0.1875f, 0.125f, 0.0625f, 0, 0, 0};
    EXPECT_EQ(lamp, expected);
    EXPECT_TRUE(model.lampClockRunning()) << "an active row keeps the clock going, dark";
    // Repeated every second the lamp lights again at each update.
    clock.advance(1000 - 19 * 33);
    depth(12.4);
    ticks(1);
    EXPECT_EQ(dbt().dataLamp(), 1);
    EXPECT_TRUE(dbt().validLamp());
    // Another page: nothing reaches the rows.
    handler.removeStage();
    depth(12.5);
    // The count still stands at the single tick since 12.4; had 12.5 reached the row it would have
    // started over.
    EXPECT_EQ(dbt().ticks(), 1);
}

TEST_F(MessagesModelTest, AfterThirtySecondsTheRowRestsAndAfterSixtyItGoesDark) {
    handler.addStage(model);
    hub.start();
    model.setOpen(RecordKey::dbt, true);
    // Neither opening the row nor choosing the filter is reported to the view, since the count
    // below is 1 after the data arrives.
    model.setFilter(MessagesFilter::Valid);
    depth(12.3);
    EXPECT_EQ(view.shownChanges, 1) << "enters the Valid list at once";
    ticks(1);
    EXPECT_EQ(depthText(), "12.30 m");
    // The tick above has already passed, so this lands one tick beyond 30 s after the data, and
    // the next advance one tick beyond 60 s.
    clock.advance(30'000);
    EXPECT_FALSE(dbt().activated());
    EXPECT_TRUE(dbt().validLamp());
    EXPECT_EQ(dbt().dataLamp(), 0);
    EXPECT_EQ(model.validCount(), 1) << "the badge stays";
    EXPECT_EQ(depthText(), "12.30 m") << "the values stay";
    EXPECT_FALSE(model.lampClockRunning()) << "stopped at the first tick with no active row";
    clock.advance(30'000);
    EXPECT_FALSE(dbt().validLamp());
    EXPECT_EQ(depthText(), "---");
    EXPECT_EQ(model.validCount(), 0);
    EXPECT_EQ(view.counts, (std::vector<int>{1, 0}));
    EXPECT_EQ(view.shownChanges, 2) << "leaves the Valid list";
    EXPECT_FALSE(model.passes(dbt()));
}

TEST_F(MessagesModelTest, OpenRowsRefreshOnTheNextTickAndClosedOnesWhenOpened) {
    handler.addStage(model);
    model.setOpen(RecordKey::dbt, true);
    depth(12.3);
    EXPECT_EQ(depthText(), "---") << "not before the lamp clock's tick";
    ticks(1);
    EXPECT_EQ(depthText(), "12.30 m");
    const int changes = view.changes["dbt"];
    depth(12.3);
    depth(12.3);
    ticks(1);
    EXPECT_EQ(depthText(), "12.30 m");
    EXPECT_EQ(view.changes["dbt"], changes) << "the same value with the lamp lit: nothing to draw";
    model.setOpen(RecordKey::dbt, false);
    depth(7);
    ticks(1);
    EXPECT_EQ(depthText(), "12.30 m") << "a closed row is not refreshed";
    model.setOpen(RecordKey::dbt, true);
    EXPECT_EQ(depthText(), "7 m");
    // A record gone invalid keeps "---" when opened.
    model.setOpen(RecordKey::dbt, false);
    // The last depth was 7 m; opening the row reads the record again and must not bring that value
    // back once the hub has been reset.
    hub.reset();
    model.setOpen(RecordKey::dbt, true);
    EXPECT_EQ(depthText(), "---");
}

TEST_F(MessagesModelTest, TheUsersUnitShowsAtTheNextRefresh) {
    handler.addStage(model);
    model.setOpen(RecordKey::dbt, true);
    depth(10);
    ticks(1);
    EXPECT_EQ(depthText(), "10 m");
    // The sentence still carries 10 m; only the display converts, 10 * 3.28084 giving 32.81 with
    // the label "f".
    UnitHandler::instance().setDepth(Depth::FEET);
    depth(10);
    ticks(1);
    EXPECT_EQ(depthText(), "32.81 f");
    // The handler is shared and the fixture's destructor does not reset it, so feet would
    // otherwise carry over into tests outside this fixture.
    UnitHandler::instance().resetForTests();
}

TEST_F(MessagesModelTest, FiltersAndTheSortDirection) {
    handler.addStage(model);
    depth(5);
    // Opened but without data, while the depth row has data but stays closed, so each of the two
    // passes exactly one of the narrower filters.
    model.setOpen(RecordKey::mtw, true);
    const MessageRow& mtw = model.row(RecordKey::mtw);
    model.setFilter(MessagesFilter::All);
    EXPECT_TRUE(model.passes(dbt()) && model.passes(mtw));
    model.setFilter(MessagesFilter::Opened);
    EXPECT_FALSE(model.passes(dbt()));
    EXPECT_TRUE(model.passes(mtw));
    model.setFilter(MessagesFilter::Valid);
    EXPECT_TRUE(model.passes(dbt()));
    EXPECT_FALSE(model.passes(mtw));

    // The direction is applied inside the comparison: the same pair in the same order changes sign
    // once the sort is toggled.
    EXPECT_LT(MessagesModel::compare(dbt(), mtw, model.sortDirection()), 0);
    model.toggleSort();
    EXPECT_EQ(model.sortDirection(), SortDirection::Descending) << "the first switch";
    EXPECT_GT(MessagesModel::compare(dbt(), mtw, model.sortDirection()), 0);
    model.toggleSort();
    EXPECT_EQ(model.sortDirection(), SortDirection::Ascending);
}

}  // namespace
