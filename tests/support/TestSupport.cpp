/*
 * Finds shared test data, keeps the Qt event loop turning while a test waits, and swaps the app's
 * folders for temporary ones. An environment variable ULVAR_TESTDATA_DIR, read at each lookup,
 * wins over the compiled-in macro of that name.
 */
#include "support/TestSupport.h"

#include "base/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace ulvar::test {

QString testDataPath(const QString& relative) {
    QString base = qEnvironmentVariable("ULVAR_TESTDATA_DIR");
    if (base.isEmpty()) base = QStringLiteral(ULVAR_TESTDATA_DIR);
    const QString path = QDir(base).filePath(relative);
    return QFileInfo::exists(path) ? path : QString();
}

bool underCi() {
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

bool spinUntil(const std::function<bool()>& cond, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!cond()) {
        if (elapsed.elapsed() > timeoutMs) return false;
        // A loop that quits after 2 ms lets pending events be handled between two checks of the
        // condition.
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    // A final newline leaves an empty last piece: "a\nb\n" splits into "a", "b" and "".
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

TempFolders::TempFolders() {
    AppPaths::setStorageFolder(storage_.path());
    AppPaths::setDocumentsFolder(documents_.path());
}

TempFolders::~TempFolders() {
    AppPaths::setStorageFolder(QString());
    AppPaths::setDocumentsFolder(QString());
}

}  // namespace ulvar::test
