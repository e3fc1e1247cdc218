// The app host as a user meets it: run from a folder of the user's, with a
// script typed by hand, on screens of every shape.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The -1 stays when the process never started or outlasted the wait, so a test expecting any real
// exit code fails on it, with both texts empty.
struct AppRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the app to its end and hands back its exit code and output. The offscreen platform lets it
// run where there is no display, and everything else in the environment is passed on. An empty
// memoryLimitKiB means no limit.
AppRun runApp(const QStringList& args, const QString& folder, const QString& memoryLimitKiB = {}) {
    QProcess p;
    p.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    if (memoryLimitKiB.isEmpty()) {
        p.start(QStringLiteral(ULVAR_APP_BINARY), args);
    } else {
        // A machine with less memory than the picture needs, whatever this one has.
        QStringList shell{QStringLiteral("-c"),
                          QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(memoryLimitKiB),
                          QStringLiteral(ULVAR_APP_BINARY)};
        // After -c and its command, the shell takes the next argument as $0 and the rest as "$@",
        // so the binary's path and each argument arrive whole, blanks and semicolons included.
        // exec puts the app in the shell's place, so the exit code read below is the app's own.
        p.start(QStringLiteral("/bin/sh"), shell + args);
    }
    AppRun r;
    // Waits two minutes at most. On a timeout the QProcess going out of scope kills the child, so
    // a hung app does not outlive its test.
    if (!p.waitForFinished(120000)) return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

TEST(AppHost, ARelativeScreenshotPathIsTakenFromTheFolderTheCommandRanIn) {
    QTemporaryDir mine;
    // No "shots" folder exists here, so the path works only if "shots/.." is folded away before
    // the file is opened. The output must then name the plain absolute path.
    const AppRun r = runApp({"--screenshot", "shots/../shot.png"}, mine.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(mine.path()).filePath("shot.png")));
    EXPECT_TRUE(r.out.contains(QDir(mine.path()).filePath("shot.png"))) << r.out.toStdString();
    // A folder that is not there is named.
    const AppRun missing = runApp({"--screenshot", "nowhere/shot.png"}, mine.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("nowhere")) << missing.err.toStdString();
}

TEST(AppHost, ABadScriptStepSaysWhatIsWrongWithIt) {
    QTemporaryDir mine;
    // Each text is looked for anywhere in the error output, so it may be just a part of the
    // message. Steps count from 1. The limit on frames holds for the whole script too: 30000 and
    // 6001 are each in range but add up to 36001.
    const struct {
        const char* script;
        const char* says;
    } cases[] = {
        {"tap 10", "script step 1 \"tap 10\": tap takes 2 numbers, not 1"},
        {"tap 1 2; drag 1 2 x 4", "script step 2 \"drag 1 2 x 4\": \"x\" is not a number"},
        {"tap 1 inf", "\"inf\" is not a number"},
        {"jump 3", "unknown step \"jump\""},
        {"frames", "frames takes 1 number, not 0"},
        {"frames -3", "N must be a whole number from 1 to 36000, not \"-3\""},
        {"frames 2.5", "N must be a whole number"},
        {"frames 99999999999", "N must be a whole number"},
        {"frames 30000; frames 6001",
         "step 2 \"frames 6001\": the script would run more than 36000"},
        {"wait", "wait takes one whole number from 1 to 60000"},
        {"wait 60001", "wait takes one whole number from 1 to 60000"},
        {"erase x", "erase takes one whole number from 1 to 1000"},
        {"type", "type takes a text"},
    };
    for (const auto& c : cases) {
        const AppRun r = runApp({"--script", c.script, "--screenshot", "shot.png"}, mine.path());
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says)))
            << c.script << ": " << r.err.toStdString();
        // All cases share one folder, so a picture left by any of them would show here. The good
        // script has to come last, since its run may leave one.
        EXPECT_FALSE(QFile::exists(QDir(mine.path()).filePath("shot.png"))) << c.script;
    }
    // Blanks around a step, an empty step between two semicolons and a blank inside the typed text
    // are all accepted.
    const AppRun good =
        runApp({"--script", " tap 10 20 ;drag 1 2 3 4;; frames 3 ; wait 20; type a b; erase 2",
                "--screenshot", "shot.png"},
               mine.path());
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
}

TEST(AppHost, APictureTooLargeForTheMachineSaysSo) {
#ifdef ULVAR_SANITIZED
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
    QTemporaryDir mine;
    // 30000 x 30000 is 900 million pixels, about 3.6 GB at four bytes each, while 2000000 KiB is
    // about 2 GB of address space.
    const AppRun r =
        runApp({"--device", "30000x30000", "--screenshot", "shot.png"}, mine.path(), "2000000");
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("out of memory")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("30000x30000")) << r.err.toStdString();
}

// The box of the white marks (sail and name) in the band of a picture where
// the launch picture, fitted by its height, holds them.
QRect whiteMarks(const QImage& image) {
    // Starts as a null rectangle, which a union ignores, so the first white pixel sets the box and
    // later ones widen it. It stays empty when none is found, which callers must check before
    // dividing by its height.
    QRect box;
    // Whole-number arithmetic: a picture 1000 high is searched from row 150 to row 479.
    for (int y = image.height() * 15 / 100; y < image.height() * 48 / 100; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The margin below 255 still counts white slightly darkened by scaling.
            if (c.red() > 230 && c.green() > 230 && c.blue() > 230) box |= QRect(x, y, 1, 1);
        }
    return box;
}

TEST(AppHost, TheLaunchPictureKeepsItsProportionsOnEveryScreen) {
    const QImage launch(QStringLiteral(ULVAR_APP_DIR "/assets/textures/launch.png"));
    ASSERT_FALSE(launch.isNull());
    const QRect own = whiteMarks(launch);
    ASSERT_FALSE(own.isEmpty());
    const double ownRatio = double(own.width()) / own.height();
    QTemporaryDir mine;
    for (const char* device : {"tablet", "iphone5", "android-1080", "1920x1080@96"}) {
        const AppRun r = runApp({"--device", device, "--screenshot", "shot.png"}, mine.path());
        // Every device writes the same file name, so a failed run has to stop the test here, or
        // the previous device's picture would be measured.
        ASSERT_EQ(r.exitCode, 0) << device << r.err.toStdString();
        const QImage shot(QDir(mine.path()).filePath("shot.png"));
        const QRect marks = whiteMarks(shot);
        ASSERT_FALSE(marks.isEmpty()) << device;
        // The tolerance is 5% of the picture's own ratio: for a ratio of 2, 1.9 to 2.1 passes. The
        // centre below may be off by 2% of the width, 20 pixels in a shot 1000 wide.
        EXPECT_NEAR(double(marks.width()) / marks.height(), ownRatio, 0.05 * ownRatio) << device;
        // Whole on the screen, and in the middle.
        EXPECT_NEAR(marks.center().x(), shot.width() / 2.0, 0.02 * shot.width()) << device;
    }
}

TEST(AppHost, ABadLongRunOptionSaysWhatIsWrongWithIt) {
    QTemporaryDir mine;
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--connect", "boat"}, "--connect takes HOST:PORT with a port of 1 to 65535, not boat"},
        {{"--connect", "10.0.0.1:70000"}, "a port of 1 to 65535"},
        {{"--time-scale", "0"}, "--time-scale takes a number from 1 to 100, not 0"},
        {{"--time-scale", "fast"}, "--time-scale takes a number"},
        {{"--cycle-pages", "-1"}, "--cycle-pages takes a number from 0.1 to 3600"},
        {{"--quit-after", "nan"}, "--quit-after takes a number"},
    };
    for (const auto& c : cases) {
        // A refused option must end the run by itself. If the app took the value and stayed open,
        // runApp would give up after two minutes and return -1 instead of 2.
        const AppRun r = runApp(c.args, mine.path());
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says)))
            << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
}

// The window runs on its own and ends by itself: the clock twenty times as
// fast, the pages cycled, the demo flowing.
TEST(AppHost, ALongRunQuitsOnItsOwnAfterItsTime) {
    QTemporaryDir mine;
    // The cloud server is a loopback address, so the run needs no outside service. An app that
    // failed to quit would come back as -1.
    const AppRun r = runApp({"--demo", "--time-scale", "20", "--cycle-pages", "1", "--quit-after",
                             "2", "--cloud-server", "http://127.0.0.1:9"},
                            mine.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("[FATAL]")) << r.err.toStdString();
}

}  // namespace
