// The polar chooser on a fake cloud list: the sign-in hint, the list's rows
// and height, choosing a row through the loading overlay, one pending row at
// a time, and what is opened when the active row leaves the list.

#include "PolarTestSupport.h"
#include "cloud/CloudEvent.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "display/Touch.h"
#include "gauges/PolarControl.h"
#include "polar/PolarEvent.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// A real chooser stands on a stage between two fakes: this one supplies the polar list and the
// sign-in state, the other stands in for the loading overlay. A test edits the entries, announces
// them with ready(), and then sends touches through the touch processor. A chosen row asks the
// overlay to open a file, the overlay loads it into the polar container, and the outcome shows in
// the chooser's label and its active and pending rows. Editing the entries announces nothing by
// itself, so list() does both steps in that order.
class FakeChoices final : public PolarChoices {
  public:
    std::vector<Entry> polars() const override { return entries; }
    bool hasId(const QString& id) const override {
        for (const Entry& e : entries)
            if (e.id == id) return true;
        return false;
    }
    bool hasCredentials() const override { return credentials; }
    // Both answers come from one flag, so no test here sees stored credentials without a sign-in.
    bool signedIn() const override { return credentials; }
    void ready() { dispatchEventWith(PolarHandlerEvent::POLAR_LIST_READY); }

    std::vector<Entry> entries;
    bool credentials = true;
};

// The loading overlay: notes what it was asked to open; opens it at once when told to.
class FakeOverlay final : public PolarOverlay {
  public:
    // Holds a reference to the container, so the rig that owns the polar has to be declared before
    // the overlay.
    explicit FakeOverlay(PolarContainer& polar) : polar(polar) {}
    void open(const QString& name, const QString& file) override {
        // As the overlay does: the name, ".", the file's extension.
        opened << name + "." + QFileInfo(file).suffix();
        files << file;
        // With openNow set the load runs inside this call, so its outcome is there before open()
        // returns. Otherwise nothing is loaded until finish().
        if (openNow) polar.openPolarFromFile(file, false, opened.last());
    }
    void hide() override { ++hides; }
    // Loads the file asked for last and passes over earlier requests. At least one open() must
    // have come before, since last() needs a non-empty list.
    void finish() { polar.openPolarFromFile(files.last(), false, opened.last()); }

    PolarContainer& polar;
    QStringList opened;
    QStringList files;
    int hides = 0;
    bool openNow = true;
};

class PolarControlTest : public ::testing::Test {
  protected:
    // Loads the default polar first, so the table has a name before any chooser exists. The fakes
    // are put into the services here because make() hands those services to the chooser.
    PolarControlTest() {
        p.open(SMALL_POLAR, QStringLiteral("Default polar"));
        services = p.services();
        services.choices = &choices;
        services.overlay = &overlay;
    }

    // Puts a new chooser on the stage and drops the fixture's hold on the previous one. The stage
    // still holds that one, so a test that calls this repeatedly takes the old chooser off first.
    void make() {
        chooser = BaseInstrument::create<PolarControl>(p.rig.context, PolarControl::TYPE, services);
        stage->addChild(chooser);
    }
    // A polar with its file on the device.
    PolarChoices::Entry polar(const QString& name, bool withFile = true) {
        // The id is the name in lower case: Beta gets the id beta and the file beta.csv. Tests
        // therefore compare rows by beta and labels by Beta.
        const QString id = name.toLower();
        PolarChoices::Entry e{id, name, {}, {}};
        // Without a file both path fields stay empty, which is how a polar that is not on the
        // device looks to the chooser.
        if (withFile) {
            e.filePath = "polars/" + id + ".csv";
            e.file = p.write(SMALL_POLAR, id + ".csv");
        }
        return e;
    }
    void list(std::initializer_list<const char*> names) {
        choices.entries.clear();
        for (const char* n : names) choices.entries.push_back(polar(QString::fromLatin1(n)));
        choices.ready();
    }
    // Sends the press and the release as two separate steps under one id. The next tap takes a new
    // id, so it counts as a new touch.
    void tap(float x, float y) {
        touches.process({{++touchId, TouchPhase::Began, x, y}});
        touches.process({{touchId, TouchPhase::Ended, x, y}});
    }
    // Aims at the middle of the selector, converted from the chooser's own coordinates to those of
    // the stage.
    void tapSelector() {
        const Rect s = chooser->selectorLocal();
        const Point at = chooser->localToGlobal({s.x + s.width / 2, s.y + s.height / 2});
        tap(at.x, at.y);
    }
    // The list has to be open for the tap to land on a row. A missing row fails the test but
    // returns from this helper alone; the calling test runs on.
    void tapRow(int index) {
        PolarListItem* row = chooser->list()->getItem(index);
        ASSERT_TRUE(row);
        const Point at = row->localToGlobal({20, PolarListItem::HEIGHT / 2});
        tap(at.x, at.y);
    }
    QString label() const { return chooser->label()->text(); }
    // Gives the ids in row order. A list rather than a single id lets a test notice two active
    // rows at once.
    QStringList activeRows() const {
        QStringList ids;
        for (int i = 0; i < chooser->list()->length(); ++i)
            if (chooser->list()->getItem(i)->active()) ids << chooser->list()->getItem(i)->id();
        return ids;
    }

    PolarRig p;
    FakeChoices choices;
    FakeOverlay overlay{p.polar()};
    // Holds plain pointers to the two fakes. The stage, the touch processor and the chooser are
    // declared after them and so are destroyed before them.
    PolarInstrumentServices services;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 1000);
    TouchProcessor touches{stage};
    int touchId = 0;
    std::shared_ptr<PolarControl> chooser;
};

TEST_F(PolarControlTest, SignedOutTheHintCoversTheStripAndNothingOpens) {
    choices.credentials = false;
    make();
    list({"Alpha", "Beta"});
    EXPECT_TRUE(chooser->hintShown());
    tapSelector();
    EXPECT_FALSE(chooser->listOpen());

    // The flag changes before the event is sent, so a chooser that asks for the credentials while
    // handling it gets the new answer.
    choices.credentials = true;
    choices.dispatchEventWith(CloudEvent::SIGNIN_COMPLETE);
    EXPECT_FALSE(chooser->hintShown());
    tapSelector();
    EXPECT_TRUE(chooser->listOpen());
    // The credentials flag is still true here, so it is the sign-out event itself that brings the
    // hint back.
    choices.dispatchEventWith(CloudEvent::SIGNOUT);
    EXPECT_TRUE(chooser->hintShown());
}

TEST_F(PolarControlTest, TheLabelShowsTheLoadedNameWithoutItsExtension) {
    const struct {
        const char* loaded;
        // The default polar counts as no choice and gives an empty label. For other names just the
        // last extension goes, so Race.2024.d keeps its inner dot.
        const char* label;
    } rows[] = {{"Default polar", ""}, {"Polar.csv", "Polar"}, {"Race.2024.d", "Race.2024"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.loaded);
        p.open(SMALL_POLAR, QString::fromLatin1(r.loaded));
        make();
        EXPECT_EQ(label(), QString::fromLatin1(r.label));
        chooser->removeFromParent(true);
    }
    // Signed out, the label stays empty even though a named polar is loaded.
    choices.credentials = false;
    p.open(SMALL_POLAR, QStringLiteral("Polar.csv"));
    make();
    EXPECT_EQ(label(), "");
}

TEST_F(PolarControlTest, TheListShowsAtMostFiveRowsAndScrollsTheRest) {
    make();
    list({"A", "B"});
    ASSERT_TRUE(chooser->list());
    // Rows are 44 high, so two make 88 and the limit of five makes 220.
    EXPECT_FLOAT_EQ(chooser->list()->listHeight(), 88);
    EXPECT_FALSE(chooser->listOpen());
    list({"A", "B", "C", "D", "E", "F", "G"});
    EXPECT_EQ(chooser->list()->length(), 7);
    EXPECT_FLOAT_EQ(chooser->list()->listHeight(), 220);
    // Far more than there is to scroll: the position stops at 308 - 220 = 88, where the last row
    // meets the lower edge.
    chooser->list()->scrollBox(1000);
    EXPECT_FLOAT_EQ(chooser->list()->scrollPosition(), 7 * 44 - 220);
    // Rows keep their places; new ones go to the end.
    list({"B", "A", "H"});
    QStringList ids;
    for (int i = 0; i < chooser->list()->length(); ++i) ids << chooser->list()->getItem(i)->id();
    EXPECT_EQ(ids, (QStringList{"a", "b", "h"}));
    // Three rows take 132 and fit, so the old offset of 88 must not survive the shorter list.
    EXPECT_FLOAT_EQ(chooser->list()->scrollPosition(), 0);
    // It opens under the selector, across its width, on the page.
    tapSelector();
    const Rect s = chooser->selectorLocal();
    const Point under = chooser->localToGlobal({s.x, s.bottom()});
    EXPECT_NEAR(chooser->list()->x(), under.x, 1e-3);
    EXPECT_NEAR(chooser->list()->y(), under.y, 1e-3);
    EXPECT_EQ(chooser->list()->parent(), stage.get());
}

TEST_F(PolarControlTest, ChoosingARowOpensItsPolarAndMakesItTheOnlyActiveRow) {
    make();
    list({"Alpha", "Beta"});
    tapSelector();
    tapRow(1);
    EXPECT_FALSE(chooser->listOpen());
    EXPECT_EQ(overlay.opened, QStringList{"Beta.csv"});
    EXPECT_EQ(p.polar().polarTableName(), "Beta.csv");
    EXPECT_EQ(label(), "Beta");
    EXPECT_EQ(activeRows(), QStringList{"beta"});
    EXPECT_EQ(overlay.hides, 1);
    EXPECT_FALSE(chooser->list()->getItem(1)->pending());

    // Choosing a row closed the list, so it has to be opened again before the next row can be
    // tapped.
    tapSelector();
    tapRow(0);
    EXPECT_EQ(activeRows(), QStringList{"alpha"});
    EXPECT_EQ(label(), "Alpha");
}

TEST_F(PolarControlTest, OnlyTheRowChosenLastTakesTheOutcome) {
    make();
    list({"Alpha", "Beta"});
    // Keeps both requests unanswered, so the second choice is made while the first is still
    // pending.
    overlay.openNow = false;
    tapSelector();
    tapRow(0);
    tapSelector();
    tapRow(1);
    EXPECT_FALSE(chooser->list()->getItem(0)->pending());
    EXPECT_TRUE(chooser->list()->getItem(1)->pending());
    overlay.finish();
    EXPECT_EQ(activeRows(), QStringList{"beta"});
    EXPECT_EQ(label(), "Beta");
    EXPECT_EQ(label(), p.polar().polarTableName().chopped(4));
    // Later loads belong to no row.
    p.open(SMALL_POLAR, QStringLiteral("Other.csv"));
    // The table is now Other.csv, yet the row and the label stay with the polar chosen here.
    EXPECT_EQ(activeRows(), QStringList{"beta"});
    EXPECT_EQ(label(), "Beta");
}

TEST_F(PolarControlTest, ARefusedFileOnlyHidesTheOverlay) {
    make();
    list({"Alpha", "Beta"});
    tapSelector();
    tapRow(0);
    // The file is spoiled without announcing the list again, so the row stays as it was and the
    // load is what fails.
    choices.entries[1].file = p.write("not a polar", "beta.csv");
    tapSelector();
    tapRow(1);
    // One hide belongs to Alpha's successful load, the other to the refused file.
    EXPECT_EQ(overlay.hides, 2);
    EXPECT_EQ(activeRows(), QStringList{"alpha"});
    EXPECT_EQ(label(), "Alpha");
    EXPECT_EQ(p.polar().polarTableName(), "Alpha.csv");
    EXPECT_FALSE(chooser->list()->getItem(1)->pending());
}

TEST_F(PolarControlTest, ARowWithoutItsFileOnlyClosesTheList) {
    make();
    choices.entries = {polar("Alpha", false)};
    choices.ready();
    tapSelector();
    tapRow(0);
    EXPECT_FALSE(chooser->listOpen());
    EXPECT_TRUE(overlay.opened.isEmpty());
    EXPECT_TRUE(activeRows().isEmpty());
}

TEST_F(PolarControlTest, ATapOnTheSelectorOfAnOpenListClosesIt) {
    make();
    list({"Alpha", "Beta"});
    tapSelector();
    ASSERT_TRUE(chooser->listOpen());
    // The selector lies outside the list, where a touch closes it too. The same tap must not close
    // the list and open it again.
    tapSelector();
    EXPECT_FALSE(chooser->listOpen());
    tapSelector();
    EXPECT_TRUE(chooser->listOpen());
    // A touch anywhere else closes it too.
    tap(790, 990);
    EXPECT_FALSE(chooser->listOpen());
}

TEST_F(PolarControlTest, WhenTheActiveRowLeavesTheRowBeforeItsPlaceTakesOver) {
    struct Case {
        const char* name;
        std::vector<const char*> rows;
        int active;
        std::vector<const char*> left;
        // The polar opened in its place: "" none, "default" the default polar.
        const char* opened;
    };
    // In the first case C at place 2 leaves and B at place 1 takes over. With no row before it,
    // the first of the remaining rows is used. In the fourth case D at place 3 leaves and place 2
    // is gone as well, so the default polar is opened although A remains.
    const Case cases[] = {
        {"third of five", {"A", "B", "C", "D", "E"}, 2, {"A", "B", "D", "E"}, "B.csv"},
        {"first", {"A", "B", "C"}, 0, {"B", "C"}, "B.csv"},
        {"the only one", {"A"}, 0, {}, "default"},
        {"by position, not by what remains", {"A", "B", "C", "D"}, 3, {"A"}, "default"},
        {"not the active one", {"A", "B", "C"}, 2, {"A", "C"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        choices.entries.clear();
        for (const char* n : c.rows) choices.entries.push_back(polar(QString::fromLatin1(n)));
        choices.ready();
        // Chooses the row directly, without opening the list or sending a touch.
        chooser->rowChosen(*chooser->list()->getItem(c.active));
        const QString chosen = QString::fromLatin1(c.rows[static_cast<std::size_t>(c.active)]);
        ASSERT_EQ(label(), chosen);
        // Forgets the request made by the choice above, so what is recorded from here on comes
        // from the row's leaving.
        overlay.opened.clear();

        choices.entries.clear();
        for (const char* n : c.left) choices.entries.push_back(polar(QString::fromLatin1(n)));
        choices.ready();
        const QString opened = QString::fromLatin1(c.opened);
        if (opened == "default") {
            // The default polar comes back without the overlay, so the table's name is what proves
            // it was loaded.
            EXPECT_TRUE(overlay.opened.isEmpty());
            EXPECT_EQ(label(), "");
            EXPECT_EQ(p.polar().polarTableName(), "Default polar");
        } else if (opened.isEmpty()) {
            EXPECT_TRUE(overlay.opened.isEmpty());
            EXPECT_EQ(label(), chosen);
        } else {
            EXPECT_EQ(overlay.opened, QStringList{opened});
            EXPECT_EQ(label(), opened.chopped(4));
        }
        chooser->removeFromParent(true);
        // An open list is a child of the stage, not of the chooser, so it is taken off separately
        // before the next case.
        chooser->list()->removeFromParent(true);
    }
}

}  // namespace
