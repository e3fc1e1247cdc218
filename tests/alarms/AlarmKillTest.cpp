// A crash must never cost the saved alarm limits: a child changing limits in a
// loop is killed at random moments, and every restart reads either the limits
// written last or the ones written just before, never a torn file and never
// the shipped limits once the user's were written.

#include "killhelper/KillProtocol.h"

#include "alarms/AlarmHandler.h"
#include "base/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace ulvar::test {
namespace {

constexpr int RUNS = 200;
constexpr int WAIT_MS = 30000;

// The next line of the child's output; empty when it ended first.
QByteArray nextLine(QProcess& child) {
    while (!child.canReadLine())
        if (!child.waitForReadyRead(WAIT_MS)) return {};
    return child.readLine().trimmed();
}

TEST(AlarmFileKill, EveryRestartReadsTheLastOrTheNextToLastLimits) {
    QTemporaryDir app, storage;
    ASSERT_TRUE(QDir().mkpath(app.filePath(QStringLiteral("configs"))));
    ASSERT_TRUE(QFile::copy(AppPaths::appFile(AlarmHandler::FILE_NAME),
                            app.filePath(AlarmHandler::FILE_NAME)));
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    std::optional<int> acknowledged;  // the last generation the child said it wrote
    int written = 0;
    for (int run = 0; run < RUNS; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(ULVAR_KILL_HELPER), {app.path(), storage.path()});
        ASSERT_TRUE(child.waitForStarted(WAIT_MS));

        const QByteArray read = nextLine(child);
        ASSERT_TRUE(read.startsWith("read ")) << read.toStdString();
        const QByteArray what = read.mid(5);
        if (!acknowledged) {
            // Nothing written yet, or the first write landed before the kill.
            EXPECT_TRUE(what == "shipped" || what == "1") << what.toStdString();
        } else {
            bool isNumber = false;
            const int g = what.toInt(&isNumber);
            ASSERT_TRUE(isNumber) << "read " << what.toStdString() << " after generation "
                                  << *acknowledged;
            const int ahead = (g - *acknowledged + killtest::GENERATIONS) % killtest::GENERATIONS;
            EXPECT_TRUE(ahead == 0 || ahead == 1)
                << "read " << g << " after generation " << *acknowledged;
        }

        // Killed after a random number of lines: right after a "change" the
        // kill lands while the child changes and writes the limits.
        const int lines = static_cast<int>(rng() % 8);
        for (int i = 0; i < lines; ++i) {
            const QByteArray line = nextLine(child);
            ASSERT_TRUE(line.startsWith("change ") || line.startsWith("wrote "))
                << line.toStdString();
            if (!line.startsWith("wrote ")) continue;
            acknowledged = line.mid(6).toInt();
            ++written;
        }
        child.kill();
        ASSERT_TRUE(child.waitForFinished(WAIT_MS));
        // Lines that were on their way when it died.
        for (const QByteArray& line : child.readAll().split('\n')) {
            if (!line.startsWith("wrote ")) continue;
            acknowledged = line.mid(6).trimmed().toInt();
            ++written;
        }
    }
    EXPECT_GT(written, RUNS / 2);
    EXPECT_FALSE(QFile::exists(QDir(storage.path()).filePath(AlarmHandler::BAD_FILE_NAME)))
        << "a saved file was found torn";
}

}  // namespace
}  // namespace ulvar::test
