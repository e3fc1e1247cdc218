// The 24 shipped page layouts: each reads whole, holds the instruments its
// page is meant to hold, names each by its page and place, keeps every box
// inside the design size, and no two boxes overlap.

#include "base/AppPaths.h"
#include "shell/InstrumentTypes.h"
#include "ui/StageLayout.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace ulvar;

namespace {

// One folder of layouts under stages/, with the design size its files must state and the number of
// instruments on each page; counts is indexed by page number minus one.
struct Folder {
    const char* name;
    int width, height;
    std::array<int, 6> counts;  // stage1 .. stage6
};

// A change to a shipped layout has to be followed here and in the totals at the end of the test.
// The counts add up to 36, 64, 43 and 44 by folder.
const Folder FOLDERS[] = {
    {"2_3", 320, 480, {4, 5, 8, 3, 4, 12}},
    {"3_4", 768, 1024, {5, 7, 10, 12, 6, 24}},
    {"3_5", 320, 533, {6, 5, 10, 3, 7, 12}},
    {"9_16", 320, 568, {5, 7, 10, 5, 6, 11}},
};

// Takes what follows the last dot: "components.instruments.Compass" gives "Compass".
QString shortName(const QString& type) {
    return type.section(QLatin1Char('.'), -1);
}

// The instruments of a page that are not digital read-outs, sorted.
QStringList dialsOf(const std::vector<StageLayout::Entry>& entries) {
    QStringList out;
    for (const auto& e : entries)
        if (!e.type.contains(".digital.")) out << shortName(e.type);
    // Sorted so that the order in the file plays no part; the lists compared with it must
    // therefore be in alphabetical order too.
    out.sort();
    return out;
}

TEST(StageLayoutFiles, TheShippedLayoutsHoldTheirPagesInstrumentsTidily) {
    std::set<QString> known;
    for (const InstrumentType& t : INSTRUMENT_TYPES) known.insert(QString::fromLatin1(t.typeName));
    std::map<QString, int> totals;
    int all = 0;
    for (const Folder& f : FOLDERS) {
        const QDir dir(AppPaths::appFile(QStringLiteral("stages/") + f.name));
        // Comparing the whole listing also catches a file too many, not just a missing one.
        EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name),
                  (QStringList{"stage1.xml", "stage2.xml", "stage3.xml", "stage4.xml", "stage5.xml",
                               "stage6.xml"}))
            << f.name;
        // Started anew for each folder: a uid may return in another folder but not within the same
        // one.
        std::set<QString> uids;
        for (int page = 1; page <= 6; ++page) {
            const QString id = QStringLiteral("stage%1").arg(page);
            const QString where = QString::fromLatin1(f.name) + '/' + id;
            QFile file(dir.filePath(id + ".xml"));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << where.toStdString();
            const QByteArray xml = file.readAll();
            QXmlStreamReader design(xml);
            std::map<QString, QString> size;
            // The outer loop enters the root element and the inner one walks its direct children.
            // Skipping the others whole keeps the reader at that level, so nothing inside an
            // instrument is taken for the design size.
            while (design.readNextStartElement()) {
                while (design.readNextStartElement()) {
                    const QString n = design.name().toString();
                    if (n == "width" || n == "height")
                        size[n] = design.readElementText();
                    else
                        design.skipCurrentElement();
                }
            }
            // A missing element leaves an empty string, which converts to 0 and fails here.
            EXPECT_EQ(size["width"].toInt(), f.width) << where.toStdString();
            EXPECT_EQ(size["height"].toInt(), f.height) << where.toStdString();
            // Read at the design width: the values as written.
            const auto layout = StageLayout::read(xml, f.width);
            ASSERT_TRUE(layout) << where.toStdString();
            EXPECT_TRUE(layout->skipped.isEmpty()) << where.toStdString();
            const auto& entries = layout->entries;
            // Stops the whole test on a wrong count, as the checks by place below would only add
            // follow-on failures.
            ASSERT_EQ(static_cast<int>(entries.size()), f.counts[page - 1]) << where.toStdString();
            all += static_cast<int>(entries.size());
            for (size_t i = 0; i < entries.size(); ++i) {
                const StageLayout::Entry& e = entries[i];
                const std::string at = (where + " " + e.uid).toStdString();
                EXPECT_TRUE(known.count(e.type)) << at << " " << e.type.toStdString();
                ++totals[shortName(e.type)];
                // The eleventh of the 2_3 stage6 has always borne "stage5_11".
                const QString expected = (QString(f.name) == "2_3" && page == 6 && i == 10)
                                             ? QStringLiteral("stage5_11")
                                             : QStringLiteral("%1_%2").arg(id).arg(i + 1);
                // Names count from 1 in the order of the entries: the third instrument of stage2
                // must be "stage2_3".
                EXPECT_EQ(e.uid, expected) << at;
                // The odd "stage5_11" does not clash, since stage5 of that folder holds only four
                // instruments.
                EXPECT_TRUE(uids.insert(e.uid).second) << at << " twice in the folder";
                EXPECT_TRUE(e.x >= 0 && e.y >= 0 && e.w > 0 && e.h > 0) << at;
                EXPECT_LE(e.x + e.w, f.width) << at;
                EXPECT_LE(e.y + e.h, f.height) << at;
                // Comparing only with earlier entries takes each pair once.
                for (size_t j = 0; j < i; ++j) {
                    const StageLayout::Entry& o = entries[j];
                    // Boxes are apart if one ends where the other begins or before, on either
                    // axis. Shared edges are allowed: a box from 0 to 160 and one starting at 160
                    // pass.
                    const bool apart = e.x >= o.x + o.w || o.x >= e.x + e.w || e.y >= o.y + o.h ||
                                       o.y >= e.y + e.h;
                    EXPECT_TRUE(apart) << at << " overlaps " << o.uid.toStdString();
                }
            }
            // What each page is for.
            const bool small = QString(f.name) == "2_3";
            // The smallest design does without SpeedVessel and shows Heading in place of Compass.
            // The empty lists mean that pages 4 and 6 hold digital read-outs only.
            const std::map<int, QStringList> dials{
                {1, small ? QStringList{"Durodovuv", "VmgSpeed"}
                          : QStringList{"Durodovuv", "SpeedVessel", "VmgSpeed"}},
                {2, {"WaypointHU"}},
                {3, small ? QStringList{"ApparentWindAngle", "DbtDepth", "GroundWind", "Heading"}
                          : QStringList{"ApparentWindAngle", "Compass", "DbtDepth", "GroundWind"}},
                {4, {}},
                {5, {"Perf1", "Perf3", "Polar", "PolarControl"}},
                {6, {}},
            };
            EXPECT_EQ(dialsOf(entries), dials.at(page)) << where.toStdString();
        }
    }
    EXPECT_EQ(all, 187);
    // The same 187 split by type: 140 digital read-outs and 47 dials. A type that turns up without
    // being listed fails the comparison as well.
    const std::map<QString, int> expected{
        {"DigitalA", 100}, {"DigitalE", 34},   {"DigitalD", 6},     {"Durodovuv", 4},
        {"VmgSpeed", 4},   {"WaypointHU", 4},  {"GroundWind", 4},   {"ApparentWindAngle", 4},
        {"DbtDepth", 4},   {"Polar", 4},       {"PolarControl", 4}, {"Perf3", 4},
        {"Perf1", 4},      {"SpeedVessel", 3}, {"Compass", 3},      {"Heading", 1},
    };
    EXPECT_EQ(totals, expected);
}

}  // namespace
