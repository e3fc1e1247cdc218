/*
 * Checks the shipped artwork folder from two sides: its file names must match a fixed list
 * exactly, and a fresh drawing made in this process through GeneratedArt must match it by SHA-256
 * digest. Both comparisons use whole name lists sorted the same way, so a surplus file fails just
 * as a missing one does.
 */
#include "ArtFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace ulvar::test {
namespace {

// Gives an empty array when the file cannot be opened. A real digest is 64 hex characters, so
// empty can only mean failure.
QByteArray sha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

QStringList files(const QString& dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// The folder holds exactly the pictures and descriptions the app looks up.
TEST(InstrumentArtOutput, ShipsEveryPictureAndDescription) {
    QStringList expected;
    for (const char* p :
         {"basic_common", "compass_common", "depth", "digital_common", "ground_wind", "perf_common",
          "polar", "speed_common", "durodovuv", "temperature", "waypoint_common", "wind_common",
          "closeState_lg", "openState_lg"})
        expected << QString::fromLatin1(p) + ".png";
    for (const char* a :
         {"compass", "heading", "app_wind", "true_wind", "digital_a", "digital_b", "digital_c",
          "digital_d", "digital_e", "waypoint_hu", "speed", "vmg", "tacticomp", "depth",
          "temperature", "ground_wind", "perf1", "perf3", "polar"})
        expected << QString::fromLatin1(a) + ".xml";
    expected.sort();
    EXPECT_EQ(files(shippedDir()), expected);
}

// Drawing again gives the same bytes as the build's run, file by file.
TEST(InstrumentArtOutput, RegeneratesTheSameBytes) {
    GeneratedArt& art = GeneratedArt::get();
    ASSERT_TRUE(art.ok);
    const QStringList shipped = files(shippedDir());
    ASSERT_FALSE(shipped.isEmpty());
    EXPECT_EQ(files(art.dir.path()), shipped);
    for (const QString& f : shipped) {
        const QByteArray a = sha256(shippedDir() + '/' + f);
        // Two unreadable files would both give an empty digest and compare equal, so the shipped
        // one is checked for content first.
        EXPECT_FALSE(a.isEmpty()) << f.toStdString();
        EXPECT_EQ(a, sha256(art.dir.path() + '/' + f)) << f.toStdString();
    }
}

}  // namespace
}  // namespace ulvar::test
