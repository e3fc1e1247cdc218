// The user's persisted state across restarts: a child process changes and
// saves settings, units, instrument states, alarm limits and the chosen polar
// through the production objects on one storage folder, is killed with
// SIGKILL at a random moment, and is started again; what it loads must be,
// item by item, the value last written whole or the one being written when it
// died, never an older one, a mixture or the built-in value.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <random>

#include <signal.h>
#include <sys/types.h>

namespace {

struct Child {
    explicit Child(const QString& storage, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ULVAR_STORAGE_DIR", storage + "/storage");
        env.insert("ULVAR_DOCUMENTS_DIR", storage + "/documents");
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(storage + "/children.log", QIODevice::Append);
        process.start(QStringLiteral(ULVAR_RESTART_CHILD), args);
    }
    // The next line of stdout; empty once the child has gone and nothing is left.
    QString line() {
        while (!process.canReadLine()) {
            // A last line cut off by the kill is no line.
            if (process.state() == QProcess::NotRunning) return {};
            process.waitForReadyRead(10000);
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    QProcess process;
};

// What the children said: the last value of each item written whole, and the
// value being written when a child died.
struct Ledger {
    std::map<QString, QString> done;
    std::map<QString, QString> pending;

    // Returns "done ITEM"'s item, to count the writes.
    QString take(const QString& line) {
        const QString kind = line.section(' ', 0, 0);
        const QString item = line.section(' ', 1, 1);
        const QString value = line.section(' ', 2);
        if (kind == "intent") {
            pending[item] = value;

        } else if (kind == "done") {
            done[item] = pending[item];

            pending.erase(item);
            return item;
        } else if (kind == "also") {
            done[item] = value;
        }
        return {};
    }
};

// Whether a loaded value is the one expected: the alarms entry by entry, an
// info limit written "~" on either side standing for any.
bool same(const QString& item, const QString& loaded, const QString& expected) {
    if (item != "alarms" || loaded == expected) return loaded == expected;
    const QStringList a = loaded.split(';'), b = expected.split(';');
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QStringList x = a[i].split('/'), y = b[i].split('/');
        if (x.size() != 3 || y.size() != 3 || x[0] != y[0] || x[2] != y[2]) return false;
        if (x[1] != y[1] && x[1] != "~" && y[1] != "~") return false;
    }
    return true;
}

// Reads the "loaded" report up to "ready" and checks every item against the ledger.
void checkLoaded(Child& child, Ledger& ledger, bool first, int run) {
    int items = 0;
    for (QString line = child.line(); line != "ready"; line = child.line()) {
        ASSERT_FALSE(line.isEmpty()) << "run " << run << ": the child ended before it was ready: "
                                     << child.process.readAllStandardError().toStdString();
        ASSERT_TRUE(line.startsWith("loaded ")) << line.toStdString();
        const QString item = line.section(' ', 1, 1);
        const QString value = line.section(' ', 2);
        ++items;
        if (!first) {
            const auto done = ledger.done.find(item);
            const auto pending = ledger.pending.find(item);
            const bool asDone = done != ledger.done.end() && same(item, value, done->second);
            const bool asPending =
                pending != ledger.pending.end() && same(item, value, pending->second);
            EXPECT_TRUE(asDone || asPending || done == ledger.done.end())
                << "run " << run << ": " << item.toStdString() << " came back as\n  "
                << value.toStdString() << "\nwritten whole:\n  "
                << (done == ledger.done.end() ? "-" : done->second.toStdString())
                << "\nbeing written:\n  "
                << (pending == ledger.pending.end() ? "-" : pending->second.toStdString());
        }
        ledger.done[item] = value;
    }
    EXPECT_EQ(items, 15);
    ledger.pending.clear();
}

TEST(Restart, AKillAtAnyMomentNeverLosesOrDamagesWhatWasSaved) {
    // In memory where the machine has it: the writes' flushes to disk cost
    // time, and a kill is no power cut.
    QTemporaryDir folder(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/ulvar-restart-XXXXXX")
                                                   : QDir::tempPath() + "/ulvar-restart-XXXXXX");
    ASSERT_TRUE(folder.isValid());
    std::mt19937 rng(std::random_device{}());
    Ledger ledger;
    constexpr int KILLS = 20;
    for (int run = 0; run < KILLS; ++run) {
        Child child(folder.path(), {"run", QString::number(rng())});
        checkLoaded(child, ledger, run == 0, run);
        if (HasFatalFailure()) return;
        // Dies after a random number of writes, and a random few microseconds
        // into the next one: the moment of death, not a wait for anything.
        const int writes = std::uniform_int_distribution(1, 25)(rng);
        for (int n = 0; n < writes;) {
            const QString line = child.line();
            ASSERT_FALSE(line.isEmpty()) << "run " << run << ": the child died by itself: "
                                         << child.process.readAllStandardError().toStdString();
            if (!ledger.take(line).isEmpty()) ++n;
        }
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::microseconds(std::uniform_int_distribution(0, 2000)(rng));
        while (std::chrono::steady_clock::now() < until) {
        }
        ::kill(static_cast<pid_t>(child.process.processId()), SIGKILL);
        ASSERT_TRUE(child.process.waitForFinished(10000));
        // What it said before it died counts too.
        for (QString line = child.line(); !line.isEmpty(); line = child.line()) ledger.take(line);
    }
    // A last round that ends the normal way, then every value exactly.
    {
        Child child(folder.path(), {"once", QString::number(rng())});
        checkLoaded(child, ledger, false, KILLS);
        for (QString line = child.line(); line != "finished"; line = child.line()) {
            ASSERT_FALSE(line.isEmpty()) << child.process.readAllStandardError().toStdString();
            ledger.take(line);
        }
        ASSERT_TRUE(child.process.waitForFinished(10000));
        EXPECT_EQ(child.process.exitCode(), 0);
    }
    Child last(folder.path(), {"once", "1"});
    Ledger exact = ledger;
    checkLoaded(last, exact, false, KILLS + 1);
    for (const auto& [item, value] : ledger.done)
        EXPECT_TRUE(same(item, exact.done[item], value))
            << item.toStdString() << ": " << exact.done[item].toStdString() << "\nwas\n"
            << value.toStdString();
    last.process.kill();
    last.process.waitForFinished(10000);
    // No write was refused or found damage on the way.
    QFile log(folder.path() + "/children.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    for (const QByteArray& line : log.readAll().split('\n'))
        if ((line.startsWith("[WARN]") || line.startsWith("[ERROR]")) &&
            !line.contains("service not installed"))
            ADD_FAILURE() << line.toStdString();
    // A kill leaves no store, alarm file or polar copy half written.
    const QStringList left = QDir(folder.path() + "/storage").entryList(QDir::Files);
    EXPECT_TRUE(left.filter(".bad").isEmpty()) << left.join(", ").toStdString();
}

}  // namespace
