// The child of the alarm file's kill test: imports the alarms from the app
// and storage folders it is given, says what it read, then changes the
// shallow-water alarm's limits in a loop, letting the registry write each
// change as the app does (one second after it, on the manual clock), until it
// is killed.

#include "killhelper/KillProtocol.h"

#include "alarms/AlarmHandler.h"
#include "alarms/AlarmSpeech.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "core/DerivedRecords.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"

#include <QRandomGenerator>

#include <cstdio>

using namespace ulvar;

namespace {

struct Silent final : IAlarmSpeech {
    void addText(Alarm&, int) override {}
    void playEffect(const QString&) override {}
};

void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: alarm_kill_helper APP_FOLDER STORAGE_FOLDER\n");
        return 2;
    }
    SystemLogger::setSink([](const QString& line) {
        if (line.startsWith(QLatin1String("[ERROR]")))
            std::fprintf(stderr, "%s\n", qPrintable(line));
    });
    ManualClock clock;
    Clock::install(&clock);
    AppPaths::setAppFolder(QString::fromLocal8Bit(argv[1]));
    AppPaths::setStorageFolder(QString::fromLocal8Bit(argv[2]));

    HubServices services;
    ParserNotifier hub(services, Statuses::instance());
    LiveData live(hub);
    Silent speech;
    AlarmHandler alarms(live, UnitHandler::instance(), Statuses::instance(), speech);
    alarms.importAlarms();
    services.alarms = &alarms;
    Alarm* watched = nullptr;
    for (const QString& id : alarms.orderedAlarms())
        if (alarms.alarm(id)->xmlID() == killtest::WATCHED_UUID) watched = alarms.alarm(id);
    if (!watched) {
        say("read none");
        return 1;
    }
    const auto generation = killtest::generationOf(watched->enabled(), watched->actualAlertLimit(),
                                                   watched->actualInfoLimit());
    const bool shipped = !watched->enabled() && watched->actualAlertLimit() == 15 &&
                         watched->actualInfoLimit() == 39;
    say("read " +
        (generation ? QByteArray::number(*generation) : QByteArray(shipped ? "shipped" : "other")));
    int g = generation.value_or(0);
    auto depth = std::make_shared<WaterDepth>();
    for (;;) {
        g = (g + 1) % killtest::GENERATIONS;
        say("change " + QByteArray::number(g));
        // The app takes in data while the user drags; the kill that follows
        // the line above lands before, in or after the writing.
        for (int n = QRandomGenerator::global()->bounded(300); n > 0; --n) {
            depth->waterDepthWithOffset->setValue(5 + n % 50);
            hub.updateListeners(RecordKey::waterdepth, depth);
        }
        watched->setEnabled(true);
        watched->setActualAlertLimit(killtest::alertLimitOf(g));
        watched->setActualInfoLimit(killtest::infoLimitOf(g));
        clock.advance(AlarmHandler::SAVE_DELAY);
        if (alarms.savePending()) {
            say("failed");
            return 1;
        }
        say("wrote " + QByteArray::number(g));
    }
}
