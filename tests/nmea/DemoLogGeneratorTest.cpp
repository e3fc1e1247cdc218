/*
 * Checks the demo log in two ways, with two vectors for the encoding helpers beside them. The
 * first test runs the generator in memory and compares its output with the committed log. The
 * second never calls the generator: it splits the committed log into lines, tests the framing and
 * checksum of each, and gathers the sentence ids that must all occur.
 */
#include "DemoLogGenerator.h"

#include <QFile>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Yields an empty array both when no source path was defined at build time and when the file
// cannot be opened, so a caller tests for emptiness.
QByteArray committedDemoLog() {
#ifdef ULVAR_DEMO_LOG_SOURCE
    QFile f(QStringLiteral(ULVAR_DEMO_LOG_SOURCE));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
#else
    return {};
#endif
}

TEST(DemoLogGenerator, ReproducesTheShippedDemoLogByteForByte) {
    const QByteArray committed = committedDemoLog();
    ASSERT_FALSE(committed.isEmpty()) << "data/configs/demo.nmea missing";
    const std::string generated = ulvar::demogen::generateDemoLog();
    ASSERT_EQ(generated.size(), static_cast<std::size_t>(committed.size()));
    EXPECT_TRUE(generated == committed.toStdString())
        << "regenerate with: demogen data/configs/demo.nmea";
}

// Every line must survive the framer: start character, no second one, at most
// 140 characters, a checksum that matches; and it must carry the sentences the
// instruments need.
TEST(DemoLogGenerator, EveryLineIsAWellFramedSentence) {
    const QList<QByteArray> lines = committedDemoLog().split('\n');
    ASSERT_GT(lines.size(), 11 * 60 * 30);
    EXPECT_TRUE(lines.last().isEmpty()) << "the log ends with a line break";
    QSet<QByteArray> ids;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QByteArray line = lines[i];
        ASSERT_TRUE(line.endsWith('\r')) << i;
        line.chop(1);
        ASSERT_LE(line.size(), 140) << line.constData();
        const char start = line.at(0);
        ASSERT_TRUE(start == '$' || start == '!') << line.constData();
        ASSERT_EQ(line.lastIndexOf(start), 0) << line.constData();
        const qsizetype star = line.indexOf('*');
        // Exactly two characters follow the star, the hex checksum.
        ASSERT_EQ(star, line.size() - 3) << line.constData();
        unsigned char sum = 0;
        for (qsizetype j = 1; j < star; ++j) sum ^= static_cast<unsigned char>(line.at(j));
        bool ok = false;
        EXPECT_EQ(line.mid(star + 1).toUInt(&ok, 16), sum) << line.constData();
        // Keys a line by its three-letter id. Wind angle lines add their reference: the search
        // from index 7 finds the comma after the angle, so "$IIMWV,045,R,..." gives "MWV" plus
        // ",R,".
        ids.insert(line.mid(3, 3) +
                   (line.startsWith("$IIMWV") ? line.mid(line.indexOf(',', 7), 3) : QByteArray()));
    }
    for (const char* id :
         {"MWV,R,", "MWV,T,", "VWR", "VWT", "VHW", "VLW", "DPT", "DBT", "HDG", "RMC", "GGA", "VTG",
          "ZDA",    "MTW",    "MDA", "ROT", "RSA", "XTE", "RMB", "APB", "BWC", "VDM", "MWD"})
        EXPECT_TRUE(ids.contains(QByteArray(id))) << id;
}

TEST(DemoLogGenerator, ArmoursSixBitGroupsIntoTheAisCharacterSet) {
    // 0 -> '0', 39 -> 'W', 40 -> '`', 63 -> 'w'; a short tail is padded with zero bits.
    EXPECT_EQ(ulvar::demogen::aisArmour("000000100111101000111111"), "0W`w");
    // 000001 gives '1'; the leftover 1 becomes 100000, which is 32, and 32 + 48 is 'P'.
    EXPECT_EQ(ulvar::demogen::aisArmour("0000011"), "1P");
    EXPECT_EQ(ulvar::demogen::nmeaChecksum("GPGLL,4916.45,N,12311.12,W,225444,A"), 0x31);
}

}  // namespace
