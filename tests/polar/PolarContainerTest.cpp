/*
 * Opens polar files through the container and checks the table in use, the events sent, and what
 * is kept for the next start. A chosen file is copied into the storage folder and its name is put
 * in the local store; loading reads both back and falls back to a default polar when that fails.
 * The tests imitate a new start by replacing the container while store and folders stay as they
 * are. Events collect in one list across such restarts, so a test clears it before checking a
 * later step.
 */
#include "polar/PolarContainer.h"

#include "base/AppPaths.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace ulvar;

namespace {

// The first line holds the wind speeds and the first column the angles: at 8 knots the boat does
// 6.1 at 45 degrees and 7.2 at 90.
const QString SMALL_POLAR = QStringLiteral("twa,8,12\n45,6.1,7.0\n90,7.2,8.1\n");

class PolarContainerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The default polar is found through the application folder, so this has to be set before
        // a test calls load or reset.
        AppPaths::setAppFolder(QStringLiteral(ULVAR_SOURCE_DATA_DIR));
        UlvarLocalStore::resetForTests();
        restart();
    }
    // Listeners belong to one container, so they are attached again after a restart. The list
    // keeps the order of the events, which lets a test catch a missing, extra or swapped one.
    void listen() {
        for (const QString& type : {PolarEvent::POLAR_FILE_LOADED, PolarContainer::BAD_FILE,
                                    PolarContainer::BAD_EXTENSION, PolarContainer::TOO_LARGE})
            pc().addEventListener(type, [this](Event& e) { events << e.type(); });
    }
    void TearDown() override {
        // The container is declared before the temporary folders and would otherwise be destroyed
        // after them, so it is released here while they still exist.
        pc_.reset();
        AppPaths::setAppFolder(QString());
        UlvarLocalStore::resetForTests();
    }

    PolarContainer& pc() { return *pc_; }

    // Leaving the function destroys the QFile, which flushes and closes it, so the caller can open
    // the returned path and find the full content.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString write(const QString& name, const QString& text) { return write(name, text.toUtf8()); }

    // The lookup gives null outside winds 0 to 29 and angles 0 to 359, so callers must stay within
    // those ranges.
    double speed(int w, int a) {
        return pc()
            .polarTableFromFile()
            .getValueForWSpeedAndDirection(w, a)
            ->cardinalHardCalculated;
    }
    // Reads the store directly, not the container, and so shows what the next start would find. No
    // stored value is kept apart from a stored name.
    static std::optional<QString> storedName() {
        const auto v =
            UlvarLocalStore::deserialize(UlvarLocalStore::getItem(PolarContainer::POLAR_FILE_KEY));
        if (!v) return std::nullopt;
        return v->toString();
    }
    // The polar copies in the storage folder.
    QStringList keptCopies() const {
        // The patterns match numbered copies such as polar-1.csv as well as the plain polar.csv of
        // an older store.
        return QDir(folders.storage()).entryList({"polar*.csv", "polar*.d"}, QDir::Files);
    }
    // The next start, as far as the polar service is concerned.
    void restart() {
        // The new container is built before the assignment destroys the old one. Nothing held in
        // memory by the old container carries over, only what was stored.
        pc_ = std::make_unique<PolarContainer>(SpeedToUse::instance(), nullptr);
        listen();
    }

    std::unique_ptr<PolarContainer> pc_;

    test::TempFolders folders;
    QTemporaryDir files;
    QStringList events;
};

}  // namespace

TEST_F(PolarContainerTest, SizeLimitAndMissingFile) {
    // Padded with blank lines, which the reader drops.
    QByteArray exact = SMALL_POLAR.toUtf8();
    // Fills the file up to exactly the limit, which is still accepted; the one extra newline below
    // makes it too large.
    exact.append(QByteArray(PolarContainer::MAX_FILE_SIZE - exact.size(), '\n'));
    pc().openPolarFromFile(write("exact.csv", exact), true);
    EXPECT_EQ(events, QStringList{PolarEvent::POLAR_FILE_LOADED});
    EXPECT_DOUBLE_EQ(speed(8, 45), 6.1);

    events.clear();
    pc().openPolarFromFile(write("over.csv", exact + "\n"), true);
    pc().openPolarFromFile(files.filePath("missing.csv"), true);
    // The two refusals are told apart by their events, and the table loaded before them stays in
    // use.
    EXPECT_EQ(events, (QStringList{PolarContainer::TOO_LARGE, PolarContainer::BAD_FILE}));
    EXPECT_DOUBLE_EQ(speed(8, 45), 6.1);
}

TEST_F(PolarContainerTest, ExtensionIsTheTextAfterTheLastDot) {
    // The comparison is case sensitive, so CSV is refused, and polar.csv.bak counts as bak.
    for (const char* name : {"polar.CSV", "polar.txt", "polar", "polar.csv.bak"}) {
        events.clear();
        pc().openPolarFromFile(write(name, SMALL_POLAR), true);
        EXPECT_EQ(events, QStringList{PolarContainer::BAD_EXTENSION}) << name;
    }
    events.clear();
    // The last dot gives the extension d, whose lines hold a label, the wind, then pairs of speed
    // and angle: here 6.1 at 45 and 7.2 at 90 degrees.
    pc().openPolarFromFile(write("race.2.d", QStringLiteral("h\nx 8 6.1 45 7.2 90\n")), true);
    EXPECT_EQ(events, QStringList{PolarEvent::POLAR_FILE_LOADED});
    EXPECT_DOUBLE_EQ(speed(8, 90), 7.2);
}

TEST_F(PolarContainerTest, FileWithoutUsableValuesIsRefusedOnceAndChangesNothing) {
    // This polar and its stored name must survive the refusals below.
    pc().openPolarFromFile(write("good.csv", SMALL_POLAR), false, QStringLiteral("Good.csv"));
    ASSERT_EQ(pc().polarTableName(), "Good.csv");
    // Each text fails for its own reason: no separator, a line shorter than the header, an angle
    // of 0, words for speeds, an angle past 180, no lines, or speeds outside 0 to 60. In the last
    // one 60.01 is just over the limit.
    const struct {
        const char* file;
        const char* text;
    } cases[] = {
        {"nosep.csv", "twa 8 12\n45 6.1 7.0\n"},
        {"cells.csv", "twa,8,12\n45,6.1\n"},
        {"zero-angle.csv", "twa,8\n0,6.1\n"},
        {"text.csv", "twa;8;12\n45;fast;slow\n"},
        {"port-only.csv", "twa,8\n200,6.1\n"},
        {"empty.d", ""},
        {"negative.csv", "twa,8,12\n45,-6.1,-7.0\n90,-0.1,-60\n"},
        {"absurd.d", "h\nx 8 60.01 45 1e300 90\nx 12 -3 45\n"},
    };
    for (const auto& c : cases) {
        events.clear();
        pc().openPolarFromFile(write(c.file, QString::fromUtf8(c.text)), false,
                               QStringLiteral("Other.csv"));
        // The whole list is compared, so a second event for the same file would fail as well.
        EXPECT_EQ(events, QStringList{PolarContainer::BAD_FILE}) << c.file;
        EXPECT_EQ(pc().polarTableName(), "Good.csv") << c.file;
        EXPECT_EQ(storedName(), "Good.csv") << c.file;
        EXPECT_DOUBLE_EQ(speed(8, 45), 6.1) << c.file;
    }
}

TEST_F(PolarContainerTest, SpeedsOutsideZeroToSixtyKnotsAreRefusedCellByCell) {
    // Exactly 60 is still a valid speed. At 12 knots only the value at 135 degrees is usable, yet
    // the file as a whole loads.
    pc().openPolarFromFile(
        write("mixed.csv", QStringLiteral("twa,8,12\n45,6.1,-7\n90,7.2,1e300\n135,60,8.0\n")),
        true);
    ASSERT_EQ(events, QStringList{PolarEvent::POLAR_FILE_LOADED});
    EXPECT_DOUBLE_EQ(speed(8, 45), 6.1);
    EXPECT_DOUBLE_EQ(speed(8, 135), 60);
    EXPECT_DOUBLE_EQ(speed(12, 135), 8.0);
    // The refused cells are built from their neighbours like any empty cell.
    EXPECT_NE(speed(12, 45), -7);
    // Walks the whole grid, because one absurd value let into the curves would spread to cells far
    // from its own. The bound is twice the file limit, as a curve may rise above the points it
    // passes through.
    for (int w = 0; w < PolarTable::MAX_WINDSPEED; ++w)
        for (int a = 0; a < PolarTable::ANGLES; ++a) {
            const PolarBoatSpeed& c =
                *pc().polarTableFromFile().getValueForWSpeedAndDirection(w, a);
            for (double v : {c.baseCalculated, c.combinedMeasured, c.verticalInterpolated,
                             c.combinedInterpolated, c.cardinalHardCalculated})
                ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 2 * PolarTable::MAX_FILE_BOAT_SPEED)
                    << w << " " << a << " " << v;
        }
}

TEST_F(PolarContainerTest, ChosenPolarIsKeptAndOpenedAtTheNextStart) {
    const QString source = write("download-17.csv", SMALL_POLAR);
    // The file name and the name given differ, which shows that the given name is the one
    // displayed and stored.
    pc().openPolarFromFile(source, false, QStringLiteral("Race 2.0.csv"));
    EXPECT_EQ(events, QStringList{PolarEvent::POLAR_FILE_LOADED});
    EXPECT_EQ(pc().polarTableName(), "Race 2.0.csv");
    EXPECT_EQ(storedName(), "Race 2.0.csv");
    const auto date =
        UlvarLocalStore::deserialize(UlvarLocalStore::getItem(PolarContainer::POLAR_FILE_DATE_KEY));
    ASSERT_TRUE(date.has_value());
    // The stored date is the source file's modification time, not the moment it was opened.
    EXPECT_EQ(date->toDateTime(), QFileInfo(source).lastModified());
    EXPECT_EQ(keptCopies(), QStringList{"polar-1.csv"});
    QFile copy(QDir(folders.storage()).filePath("polar-1.csv"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), SMALL_POLAR.toUtf8());
    // With the source gone, the next start can only succeed by reading the kept copy.
    QFile::remove(source);

    restart();
    pc().load();
    EXPECT_EQ(pc().polarTableName(), "Race 2.0.csv");
    EXPECT_DOUBLE_EQ(speed(12, 90), 8.1);

    // Back to the default polar for this run only.
    events.clear();
    // Resetting changes the table in use but leaves the stored name alone, so the restart below
    // returns to the chosen polar.
    pc().reset();
    EXPECT_EQ(events, QStringList{PolarEvent::POLAR_FILE_LOADED});
    EXPECT_EQ(pc().polarTableName(), "Default polar");
    EXPECT_DOUBLE_EQ(speed(4, 38), 6.05);
    EXPECT_EQ(storedName(), "Race 2.0.csv");
    restart();
    pc().load();
    EXPECT_EQ(pc().polarTableName(), "Race 2.0.csv");
}

TEST_F(PolarContainerTest, WithoutAChoiceTheDefaultPolarOpens) {
    pc().load();
    EXPECT_EQ(pc().polarTableName(), "Default polar");
    EXPECT_EQ(events, QStringList{PolarEvent::POLAR_FILE_LOADED});
    EXPECT_DOUBLE_EQ(speed(4, 38), 6.05);
    EXPECT_FALSE(storedName().has_value());
    // The default polar is not a choice, so neither a name nor a copy is left in storage.
    EXPECT_FALSE(QFileInfo::exists(QDir(folders.storage()).filePath("polar.csv")));

    // The user's own polar.csv in the documents folder comes first.
    QFile doc(QDir(folders.documents()).filePath("polar.csv"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write(SMALL_POLAR.toUtf8());
    doc.close();
    pc().reset();
    // The name shown begins with a capital although the file on disk is polar.csv.
    EXPECT_EQ(pc().polarTableName(), "Polar.csv");
    EXPECT_DOUBLE_EQ(speed(8, 45), 6.1);

    // Nothing at all: no polar, and the name says so.
    QFile::remove(doc.fileName());
    // Points the application folder at a directory without a default polar, so that the last
    // fallback fails too. Unlike a refused file, this clears the name of the polar used before.
    AppPaths::setAppFolder(files.path());
    events.clear();
    pc().reset();
    EXPECT_EQ(pc().polarTableName(), "");
    EXPECT_EQ(events, QStringList{PolarContainer::BAD_FILE});
}

TEST_F(PolarContainerTest, StoredChoiceThatCannotBeOpenedFallsBackToTheDefault) {
    struct Case {
        const char* name;
        const char* copyName;  // written into the storage folder, or null
        const char* copyText;
    };
    const Case cases[] = {
        {"Race.csv", nullptr, nullptr},              // the copy went missing
        {"Race.csv", "polar.csv", "no polar here"},  // the copy is damaged
        {"Race.d", "polar.csv", "twa,8\n45,6.1\n"},  // the other form only
        {"Race./../polar.csv", nullptr, nullptr},    // not a polar extension
    };
    for (const Case& c : cases) {
        // Removes what the previous case left behind. The folder has to be made again, since QFile
        // creates a file but not its directory.
        QDir(folders.storage()).removeRecursively();
        QDir().mkpath(folders.storage());
        // Writes just the name and no slot, so the copy is looked for under the plain name with
        // the extension of the stored name.
        UlvarLocalStore::setItem(PolarContainer::POLAR_FILE_KEY,
                                 UlvarLocalStore::serialize(QVariant(QString(c.name))));
        if (c.copyName) {
            QFile f(QDir(folders.storage()).filePath(c.copyName));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.copyText);
        }
        restart();
        pc().load();
        EXPECT_EQ(pc().polarTableName(), "Default polar") << c.name;
        EXPECT_DOUBLE_EQ(speed(4, 38), 6.05) << c.name;
        // Falling back does not overwrite the stored choice.
        EXPECT_EQ(storedName(), c.name) << c.name;
    }
}

TEST_F(PolarContainerTest, NameWithoutPolarExtensionIsUsedButNotKept) {
    // The name is shown as given but has no polar extension, so neither the name nor a copy is
    // stored.
    pc().openPolarFromFile(write("a.csv", SMALL_POLAR), false, QStringLiteral("../../x"));
    EXPECT_EQ(events, QStringList{PolarEvent::POLAR_FILE_LOADED});
    EXPECT_EQ(pc().polarTableName(), "../../x");
    EXPECT_FALSE(storedName().has_value());
    EXPECT_TRUE(keptCopies().isEmpty());

    // Without a name the file's own name is used.
    pc().openPolarFromFile(write("Coastal.csv", SMALL_POLAR));
    EXPECT_EQ(pc().polarTableName(), "Coastal.csv");
    EXPECT_EQ(storedName(), "Coastal.csv");
}

TEST_F(PolarContainerTest, EveryNewChoiceKeepsOneCopyWithItsName) {
    const QString race = write("race.csv", SMALL_POLAR);
    const QString deck = write("deck.d", QStringLiteral("header\na 8 4.4 45 5.5 90\n"));
    const QString coast = write("coast.csv", QStringLiteral("twa,8\n45,3.3\n90,9.9\n"));
    struct Step {
        QString file;
        const char* name;
        double speed;  // at 8 kn and 90 degrees
    };
    // The extensions go csv, d, csv, csv, so a leftover copy of an earlier step could be picked up
    // again. The speeds at 90 degrees differ between neighbouring steps, which would reveal the
    // wrong table.
    for (const Step& s : {Step{race, "Race.csv", 7.2}, Step{deck, "Deck.d", 5.5},
                          Step{coast, "Coast.csv", 9.9}, Step{race, "Race again.csv", 7.2}}) {
        pc().openPolarFromFile(s.file, false, s.name);
        EXPECT_EQ(keptCopies().size(), 1)
            << s.name << ": " << keptCopies().join(", ").toStdString();
        restart();
        pc().load();
        EXPECT_EQ(pc().polarTableName(), s.name);
        EXPECT_DOUBLE_EQ(speed(8, 90), s.speed) << s.name;
    }
}

TEST_F(PolarContainerTest, AChoiceThatCannotBeStoredLeavesTheKeptChoiceWhole) {
    pc().openPolarFromFile(write("race.csv", SMALL_POLAR), false, QStringLiteral("Race.csv"));
    // The store cannot be written: its folder would lie inside a file.
    UlvarLocalStore::setStorageDirectory(write("blocker", QByteArray("x")) + "/store");
    pc().openPolarFromFile(write("coast.csv", QStringLiteral("twa,8\n45,3.3\n90,9.9\n")), false,
                           QStringLiteral("Coast.csv"));
    EXPECT_EQ(pc().polarTableName(), "Coast.csv") << "in use for this run";
    EXPECT_DOUBLE_EQ(speed(8, 90), 9.9);
    // Brings the usual store back, in which Race.csv is still the choice.
    UlvarLocalStore::resetForTests();

    restart();
    pc().load();
    EXPECT_EQ(pc().polarTableName(), "Race.csv");
    EXPECT_DOUBLE_EQ(speed(8, 90), 7.2) << "the stored name came back with another table";
    // The copy that was never stored goes with the next choice that is.
    pc().openPolarFromFile(write("deck.d", QStringLiteral("header\na 8 4.4 45 5.5 90\n")), false,
                           QStringLiteral("Deck.d"));
    // Race.csv still holds slot 1, so this choice takes slot 2. The single entry shows that both
    // the copy of Race.csv and that of the failed choice are gone.
    EXPECT_EQ(keptCopies(), QStringList{"polar-2.d"});
}

TEST_F(PolarContainerTest, AStoreOfBeforeTheSlotsOpensItsCopyAndAStrangeSlotNone) {
    QDir().mkpath(folders.storage());
    // Sets up a store that has a name but no slot, with the copy under its plain name.
    auto keep = [&](const char* name, const QByteArray& copy) {
        UlvarLocalStore::setItem(PolarContainer::POLAR_FILE_KEY,
                                 UlvarLocalStore::serialize(QVariant(QString(name))));
        QFile f(
            QDir(folders.storage()).filePath(name == QString("Old.d") ? "polar.d" : "polar.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(copy);
    };
    keep("Old.csv", SMALL_POLAR.toUtf8());
    pc().load();
    EXPECT_EQ(pc().polarTableName(), "Old.csv");
    EXPECT_DOUBLE_EQ(speed(8, 90), 7.2);

    // The next choice leaves no copy of the old form behind.
    pc().openPolarFromFile(write("deck.d", QStringLiteral("header\na 8 4.4 45 5.5 90\n")), false,
                           QStringLiteral("Deck.d"));
    // No slot was stored before, so numbering starts at 1.
    EXPECT_EQ(keptCopies(), QStringList{"polar-1.d"});

    // The stored name is Deck.d and its copy polar-1.d exists, so the slot text alone decides. One
    // with a path in it, or with another extension than the name, is not opened.
    for (const char* slot : {"../polar-1.d", "polar-1.csv", "/etc/polar-1.d"}) {
        UlvarLocalStore::setItem(PolarContainer::POLAR_FILE_SLOT_KEY,
                                 UlvarLocalStore::serialize(QVariant(QString(slot))));
        restart();
        pc().load();
        EXPECT_EQ(pc().polarTableName(), "Default polar") << slot;
    }
}
