/*
 * Checks how text lines become points in a polar table, for separated files and for the Deckman
 * form, and then the shape of two shipped sample files. Cases run the reader on a new table and
 * compare its return value and the points it stored. The return value tells whether a polar line
 * was found, which is separate from how many values were usable. Building the curves is a later
 * step, used here just to compare two tables cell by cell.
 */
#include "polar/PolarFileReader.h"
#include "polar/PolarTable.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

using namespace ulvar;

namespace {

// Keeps empty lines and carriage returns, so the reader has to deal with them itself. An empty
// text gives one empty line, not an empty list.
QStringList linesOf(const QString& text) {
    return text.split(u'\n');
}

// The file values the reader stored, as (wind, angle, speed) triples. A
// stored 0 means no value, so it is not listed.
struct Stored {
    int wind, angle;
    double speed;
    // Compares speeds exactly, which works because the table holds the number as read, without any
    // calculation on it.
    bool operator==(const Stored&) const = default;
    // GoogleTest finds this function by argument lookup and uses it to print readable triples when
    // a comparison fails.
    friend void PrintTo(const Stored& s, std::ostream* os) {
        *os << "{" << s.wind << ", " << s.angle << ", " << s.speed << "}";
    }
};

// Lists points by wind and then by angle, whatever their order in the file, so expected lists must
// be sorted the same way.
std::vector<Stored> storedPoints(const PolarTable& t) {
    std::vector<Stored> out;
    for (int w = 0; w < 30; ++w)
        for (int a = 0; a < 360; ++a) {
            const auto* c = t.getValueForWSpeedAndDirection(w, a);
            // Cells that did not come from the file are left out by the flag.
            if (c->isFromFile && c->baseCalculated != 0) out.push_back({w, a, c->baseCalculated});
        }
    return out;
}

}  // namespace

TEST(PolarFileReader, Cells) {
    struct Case {
        const char* cell;
        double decimal;  // NaN: not a number
        double whole;
    };
    const double nan = std::nan("");
    // A blank cell is 0 in both readings, but unreadable text is NaN as a decimal and 0 as a whole
    // number. Whole numbers are cut towards zero: 38.7 gives 38 and -2.5 gives -2.
    const std::vector<Case> cases = {
        {"6.05", 6.05, 6}, {" 6.05 ", 6.05, 6}, {"\t38.7", 38.7, 38}, {"", 0, 0},   {"   ", 0, 0},
        {"6,05", nan, 0},  {"abc", nan, 0},     {"-2.5", -2.5, -2},   {"+4", 4, 4}, {"inf", nan, 0},
        {"nan", nan, 0},   {"1e400", nan, 0},   {"12kn", nan, 0},
    };
    for (const Case& c : cases) {
        const double d = PolarFileReader::readDecimal(QString::fromUtf8(c.cell));
        // NaN is not equal to itself, so it needs its own check.
        if (std::isnan(c.decimal))
            EXPECT_TRUE(std::isnan(d)) << c.cell;
        else
            EXPECT_DOUBLE_EQ(d, c.decimal) << c.cell;
        EXPECT_EQ(PolarFileReader::readWhole(QString::fromUtf8(c.cell)), c.whole) << c.cell;
    }
}

TEST(PolarFileReader, CsvForms) {
    struct Case {
        const char* name;
        QString text;
        // Expected return value. It is false when no line after the header fits, for example when
        // the header has three cells and the lines have two or four.
        bool polarLine;
        std::vector<Stored> points;
    };
    // Where the semicolon wins, "38,5" is one cell and no whole number, so its angle becomes 0 and
    // 6.05 lands there. A speed of "6,05" is dropped instead, while the 6.4 beside it is kept.
    const std::vector<Case> cases = {
        {"byte-order mark, comma and blank",
         QStringLiteral("\uFEFFTWA\\TWS, 4, 6\n38, 6.05, 6.4\n70, 6.7, 7.35\n"),
         true,
         {{4, 38, 6.05}, {4, 70, 6.7}, {6, 38, 6.4}, {6, 70, 7.35}}},
        {"carriage returns and blank lines",
         QStringLiteral("x,4\r\n\r\n38,6.05\r\n\n"),
         true,
         {{4, 38, 6.05}}},
        {"semicolon with trailing separator and blank cells",
         QStringLiteral("twa;2;4;\n55;1.1; ;\n90; ;5.5;\n"),
         true,
         {{2, 55, 1.1}, {4, 90, 5.5}}},
        {"semicolon wins over comma", QStringLiteral("a,b;4\n38,5;6.05\n"), true, {{4, 0, 6.05}}},
        {"decimal comma is not a number",
         QStringLiteral("twa;4;6\n38;6,05;6.4\n"),
         true,
         {{6, 38, 6.4}}},
        {"lines of another length skipped",
         QStringLiteral("twa,4,6\n38,6.05\n70,1,2,3\n"),
         false,
         {}},
        {"header without separator", QStringLiteral("twa 4 6\n38,6.05,6.4\n"), false, {}},
        {"empty file", QString(), false, {}},
        {"angle read as whole number", QStringLiteral("twa,8\n38.7,6\n"), true, {{8, 38, 6}}},
        {"30 knots and 0 knots add nothing",
         QStringLiteral("twa,0,30,29\n40,5,9,8\n"),
         true,
         {{29, 40, 8}}},
    };
    for (const Case& c : cases) {
        // Readers add to the table they are given, so a new one keeps the points of earlier cases
        // out.
        PolarTable t;
        EXPECT_EQ(PolarFileReader::readCsv(linesOf(c.text), t), c.polarLine) << c.name;
        EXPECT_EQ(storedPoints(t), c.points) << c.name;
    }
}

TEST(PolarFileReader, DeckmanWhiteSpaceVariantsGiveTheSamePolar) {
    const QString plain = QStringLiteral(
        "header is never read 1 2 3\n"
        "a 6 5.1 40 6.2 90 5.0 150\n"
        "b 12 6.4 38 7.6 95 7.9 160\n");
    const QString messy = QStringLiteral(
        "header\tis never read 1 2 3\r\n"
        "a\t6   5.1\t\t40 6.2  90 5.0 150\r\n"
        "\r\n"
        "   \n"
        "\n"
        "b 12\t6.4 38 7.6 95 7.9 160   \r\n");
    PolarTable a, b;
    EXPECT_TRUE(PolarFileReader::readDeckman(linesOf(plain), a));
    EXPECT_TRUE(PolarFileReader::readDeckman(linesOf(messy), b));
    const std::vector<Stored> expected = {{6, 40, 5.1},  {6, 90, 6.2},  {6, 150, 5.0},
                                          {12, 38, 6.4}, {12, 95, 7.6}, {12, 160, 7.9}};
    EXPECT_EQ(storedPoints(a), expected);
    EXPECT_EQ(storedPoints(b), expected);
    // Builds the curves from the stored points. Equal points pass through equal steps, so the
    // results can be compared without a tolerance.
    a.polarLoadReadyForFile();
    b.polarLoadReadyForFile();
    for (int w = 0; w < 30; ++w)
        for (int x = 0; x < 360; ++x)
            ASSERT_EQ(a.getValueForWSpeedAndDirection(w, x)->cardinalHardCalculated,
                      b.getValueForWSpeedAndDirection(w, x)->cardinalHardCalculated);
}

TEST(PolarFileReader, DeckmanLineShapes) {
    struct Case {
        const char* name;
        QString text;
        bool polarLine;
        std::vector<Stored> points;
    };
    // After the label and the wind, cells are taken in pairs of speed and angle. In "x 8 6.1 45
    // 7.0" the last speed has no angle and is stored at 0 degrees. The first line is dropped even
    // when it looks like data.
    const std::vector<Case> cases = {
        // A leading blank makes an empty label, so the wind is the next cell.
        {"leading white space", QStringLiteral("h\n 8 6.1 45\n"), true, {{8, 45, 6.1}}},
        {"speed without its angle lands at 0",
         QStringLiteral("h\nx 8 6.1 45 7.0\n"),
         true,
         {{8, 0, 7.0}, {8, 45, 6.1}}},
        {"two cells are skipped", QStringLiteral("h\nx 8\n"), false, {}},
        {"single cells are not polar lines", QStringLiteral("h\nx\ny\n"), false, {}},
        {"header only", QStringLiteral("x 8 6.1 45\n"), false, {}},
    };
    for (const Case& c : cases) {
        PolarTable t;
        EXPECT_EQ(PolarFileReader::readDeckman(linesOf(c.text), t), c.polarLine) << c.name;
        EXPECT_EQ(storedPoints(t), c.points) << c.name;
    }
}

TEST(PolarFileReader, ShippedDemoPolarShape) {
    QFile f(QStringLiteral(ULVAR_SOURCE_DATA_DIR "/configs/demo_polar.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file starts with the three bytes of a UTF-8 byte-order mark. They are cut off below, or
    // the header comparison would fail on an extra character.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // One header and four angle lines remain once the empty lines at the end are removed.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "TWA\\TWS, 4, 6, 8, 10, 12, 14, 16, 18, 22, 26, 30");
    const QStringList angles = {"38", "70", "110", "160"};
    for (int i = 1; i < 5; ++i) {
        // ", " between every two cells and nowhere a bare separator.
        const QStringList cells = lines[i].split(QStringLiteral(", "));
        // One angle and eleven winds. A comma without its blank would not split, leaving two
        // values in one cell and the count short.
        ASSERT_EQ(cells.size(), 12) << lines[i].toStdString();
        EXPECT_EQ(cells[0], angles[i - 1]);
        for (const QString& c : cells) {
            EXPECT_FALSE(c.contains(u',') || c.contains(u' ')) << lines[i].toStdString();
            // Also fails for unreadable text, since a comparison with NaN is false.
            EXPECT_GT(PolarFileReader::readDecimal(c), 0) << lines[i].toStdString();
        }
    }
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("38, 6.05, ")));
}

// The shipped semicolon sample: the trailing ";" adds an empty header cell (a
// wind of 0 that adds nothing), blank cells add nothing, and the 2-knot line
// stores its one point.
TEST(PolarFileReader, ShippedSemicolonSampleLoads) {
    QFile f(QStringLiteral(ULVAR_SOURCE_DATA_DIR "/configs/test_polar.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    PolarTable table;
    ASSERT_TRUE(PolarFileReader::readCsv(QString::fromUtf8(f.readAll()).split(u'\n'), table));
    const std::vector<Stored> points = storedPoints(table);
    EXPECT_EQ(
        std::count_if(points.begin(), points.end(), [](const Stored& s) { return s.wind == 2; }),
        1);
    EXPECT_NE(std::find(points.begin(), points.end(), Stored{2, 55, 1.1}), points.end());
    EXPECT_NE(std::find(points.begin(), points.end(), Stored{20, 150, 8.6}), points.end());
    // The exact total would reveal a point stored by mistake, such as one from a blank cell or the
    // empty header cell.
    EXPECT_EQ(points.size(), 13u);
}
