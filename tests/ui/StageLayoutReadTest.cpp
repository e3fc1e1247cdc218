// The page layout files: which file a page reads, and how a layout is read
// and scaled, defensively.

#include "LayoutText.h"
#include "ui/StageLayout.h"

#include <gtest/gtest.h>

#include <optional>

using namespace ulvar;
using namespace ulvar::test;

namespace {

TEST(StageLayoutChoice, PrefixVariantsAgainstTheDiagonalAndTheSingleFile) {
    struct Case {
        QStringList files;
        QString page;
        double diagonal;
        std::optional<QString> chosen;
    };
    const QStringList three{"stage3.xml", "stage3@7.xml", "stage3@10.xml"};
    const Case cases[] = {
        {three, "stage3", 7.0, "stage3@7.xml"},
        {three, "stage3", 6.9, "stage3.xml"},
        {three, "stage3", 12, "stage3@10.xml"},
        {{"stage3@8.xml", "stage3@10.xml"}, "stage3", 7.0, std::nullopt},
        // A variant chosen before the plain file keeps its place.
        {{"stage3@7.xml", "stage3.xml"}, "stage3", 8, "stage3@7.xml"},
        // On equal inches the first stays; an "@" part that is no number is passed over.
        {{"stage3@7.xml", "stage3@7.0.xml", "stage1.xml"}, "stage3", 7, "stage3@7.xml"},
        {{"stage3@big.xml", "stage3@inf.xml", "stage3@nan.xml", "stage3.xml"},
         "stage3",
         7,
         "stage3.xml"},
        // One file serves every page, whatever its name; only ".xml" files count.
        {{"stage1.xml"}, "stage4", 5, "stage1.xml"},
        {{"stage1.xml", "notes.txt", "stage4.xml~"}, "stage4", 5, "stage1.xml"},
        {{"stage1.xml", "stage2.xml"}, "stage4", 5, std::nullopt},
        {{}, "stage1", 5, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageLayout::chooseFile(c.files, c.page, c.diagonal), c.chosen)
            << c.files.join(' ').toStdString() << " / " << c.page.toStdString() << " @ "
            << c.diagonal;
}

TEST(StageLayoutRead, EveryValueScalesByTheWidthFactorWithTheFractionCut) {
    // A 768-wide layout on the 512-point screen: 2/3.
    const auto read = StageLayout::read(
        layout("768", instrument("stage1_1", "256", "768", "128", "129", "T", " 9 ")), 512);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->entries.size(), 1u);
    const StageLayout::Entry& e = read->entries[0];
    EXPECT_EQ(e.x, 170);
    EXPECT_EQ(e.y, 512) << "vertical values scale by the width factor too";
    EXPECT_EQ(e.w, 85);
    EXPECT_EQ(e.h, 86);
    EXPECT_EQ(e.type, "T");
    EXPECT_EQ(e.actualState, "9");
    // Any root name, the width after the instruments, negative values cut towards zero.
    const auto other = StageLayout::read(
        "<layout>" + instrument("a", "-10.9").toUtf8() + "<width>160</width></layout>", 320);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->entries.at(0).x, -21);
}

TEST(StageLayoutRead, ABrokenFileGivesNothingAndABrokenInstrumentIsLeftOut) {
    const QString one = instrument("stage1_1", "0");
    struct Bad {
        QByteArray xml;
        const char* why;
    };
    const Bad bad[] = {
        {layout("320", one).chopped(3), "not well-formed"},
        {"<stage>" + one.toUtf8() + "</stage>", "no width"},
        {layout("0", one), "not a positive number"},
        {layout("-320", one), "not a positive number"},
        {layout("wide", one), "not a positive number"},
        {layout("inf", one), "not a positive number"},
        {layout("nan", one), "not a positive number"},
        {"", "not well-formed"},
    };
    for (const Bad& b : bad) {
        QString error;
        EXPECT_FALSE(StageLayout::read(b.xml, 320, &error)) << b.xml.toStdString();
        EXPECT_TRUE(error.contains(b.why)) << error.toStdString();
    }
    // Instruments that cannot be placed go; the rest of the page stays.
    const auto read = StageLayout::read(
        layout("320", instrument("a", "ten") + instrument("b", "1") + instrument("", "2") +
                          instrument("c", "1e300", "0", "10", "10") +
                          "<instrument><uid>d</uid><x>1</x><y>1</y><w>1</w><h>1</h></instrument>" +
                          instrument("e", "3", "4", "5", "")),
        // 1e300 scaled would not fit a whole number of points.
        640);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->entries.size(), 1u);
    EXPECT_EQ(read->entries[0].uid, "b");
    EXPECT_EQ(read->entries[0].x, 2);
    EXPECT_EQ(read->skipped.size(), 5);
    EXPECT_TRUE(read->skipped[0].contains("(a)"));
}

}  // namespace
