// A stand-in user of the app's persisted state, for the restart test: builds
// the composition root on the storage folder it is given (which loads what was
// stored, as a start-up does), reports everything it loaded, then keeps
// changing and saving settings, units, instrument states, alarm limits and the
// chosen polar through the production objects, announcing each value before
// it is written and once the write returned, until it is killed.
//
// Lines on stdout: "loaded ITEM VALUE" for every item, then "ready"; then
// "intent ITEM VALUE" before a write and "done ITEM" after it; "also ITEM
// VALUE" for a value another write changed on its way. With "once" it makes one
// round of changes and leaves through the normal exit.

#include "alarms/Alarm.h"
#include "alarms/AlarmHandler.h"
#include "alarms/LimitAlarm.h"
#include "base/AppPaths.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "polar/PolarContainer.h"
#include "shell/SaveHandler.h"
#include "startup/AppRoot.h"

#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace ulvar;

namespace {

void say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QString number(double v) {
    return QString::number(v, 'g', 17);
}

struct UnitItem {
    const char* name;
    UnitKind kind;
    std::vector<double> choices;
    double (UnitHandler::*get)() const;
    void (UnitHandler::*set)(double);
};

// The distance unit also moves the anchor distance's, so it is left alone and
// every other choice is changed on its own.
const std::vector<UnitItem>& unitItems() {
    static const std::vector<UnitItem> items = {
        {"unit.temperature",
         UnitKind::Temperature,
         {Temperature::CELSIUS, Temperature::FAHRENHEIT, Temperature::KELVIN},
         &UnitHandler::temperature,
         &UnitHandler::setTemperature},
        {"unit.depth",
         UnitKind::Depth,
         {Depth::METER, Depth::FEET, Depth::FATHOM},
         &UnitHandler::depth,
         &UnitHandler::setDepth},
        {"unit.smallDistance",
         UnitKind::SmallDistance,
         {SmallDistance::METER, SmallDistance::FEET},
         &UnitHandler::smallDistance,
         &UnitHandler::setSmallDistance},
        {"unit.anchorDistance",
         UnitKind::AnchorDistance,
         {AnchorDistance::FEET, AnchorDistance::METER},
         &UnitHandler::anchorDistance,
         &UnitHandler::setAnchorDistance},
        {"unit.speed",
         UnitKind::Speed,
         {Speed::KTS, Speed::MPH, Speed::KMH, Speed::MS},
         &UnitHandler::speed,
         &UnitHandler::setSpeed},
        {"unit.windSpeed",
         UnitKind::WindSpeed,
         {WindSpeed::KTS, WindSpeed::MPH, WindSpeed::KMH, WindSpeed::MS, WindSpeed::BF},
         &UnitHandler::windSpeed,
         &UnitHandler::setWindSpeed},
        {"unit.direction",
         UnitKind::Direction,
         {double(Direction::MAGNETIC), double(Direction::TRUE), double(Direction::FORCED_MAGNETIC)},
         &UnitHandler::direction,
         &UnitHandler::setDirection},
    };
    return items;
}

const QStringList STATE_UIDS = {"p1.compass", "p1.depth", "p2.wind", "p3.speed", "p6.polar"};
const QStringList POLAR_SOURCES = {"configs/demo_polar.csv", "configs/test_polar.csv"};

class Persisted {
  public:
    Persisted(AppRoot& root, SaveHandler& states) : root_(root), states_(states) {}

    QString connection() const {
        const SettingsConfigs& s = SettingsConfigs::instance();
        return QStringLiteral("%1:%2/%3/%4/%5")
            .arg(s.host())
            .arg(s.port())
            .arg(s.ownUDPPort())
            .arg(s.connectionType())
            .arg(s.logging());
    }
    // "uuid=alert/info/enabled" of every limit alarm. The AIS alarm's info
    // limit is not kept: it follows the alert limit at every start. The info limit of a low
    // and high pair that is out of order is written "~": the next start
    // places such a pair again by the sibling rules, as it does for every
    // pair, while a pair in order comes back as it was. Only a unit change
    // leaves a pair out of order (its conversion rounds both pairs' limits
    // and re-places each alarm once).
    QString alarms() const {
        QStringList parts;
        for (const QString& id : root_.alarms().orderedAlarms()) {
            const Alarm* a = root_.alarms().alarm(id);
            if (!a->isKindOf(AlarmKind::Limit)) continue;
            parts << QStringLiteral("%1=%2/%3/%4")
                         .arg(a->xmlID(), number(a->actualAlertLimit()),
                              inOrder(*a) && !a->isKindOf(AlarmKind::Ais)
                                  ? number(a->actualInfoLimit())
                                  : QStringLiteral("~"))
                         .arg(a->enabled());
        }
        return parts.join(QLatin1Char(';'));
    }
    static bool inOrder(const Alarm& a) {
        const Alarm* s = a.siblingAlarm();
        if (!s || !s->isKindOf(AlarmKind::Limit) || s->alarmType() == a.alarmType()) return true;
        const Alarm& low = a.alarmType() == LimitAlarm::LOW ? a : *s;
        const Alarm& high = a.alarmType() == LimitAlarm::LOW ? *s : a;
        return low.actualAlertLimit() <= low.actualInfoLimit() &&
               high.actualInfoLimit() <= high.actualAlertLimit() &&
               low.actualAlertLimit() < high.actualAlertLimit() &&
               low.actualInfoLimit() < high.actualInfoLimit() &&
               low.actualInfoLimit() < high.actualAlertLimit() &&
               low.actualAlertLimit() < high.actualInfoLimit();
    }
    QString states() const {
        QStringList parts;
        for (const QString& uid : STATE_UIDS)
            parts << uid + QLatin1Char('=') + states_.getState(uid).value_or(QStringLiteral("-"));
        return parts.join(QLatin1Char(';'));
    }
    // The chosen polar's name and the table in use, by the sum of its grid,
    // which tells the two source files apart.
    QString polar() const {
        const PolarContainer& p = root_.data().polar();
        return p.polarTableName() + QLatin1Char('/') + tableSum(p.polarTableFromFile());
    }
    static QString tableSum(const PolarTable& table) {
        double sum = 0;
        for (int w = 0; w < PolarTable::MAX_WINDSPEED; ++w)
            for (int a = 0; a < 360; ++a)
                if (const PolarBoatSpeed* cell = table.getValueForWSpeedAndDirection(w, a))
                    sum += cell->cardinalHardCalculated;
        return number(sum);
    }

    void loadedReport() const {
        say("loaded connection " + connection());
        say("loaded wind " + number(WindCorrection::instance().windCorrection()));
        say("loaded speedToUse " + QString::number(SpeedToUse::instance().selected()));
        say("loaded llnUp " + number(LLNAngle::instance().llnUpAngle()));
        say("loaded llnDown " + number(LLNAngle::instance().llnDownAngle()));
        for (const UnitItem& u : unitItems())
            say(QStringLiteral("loaded %1 %2")
                    .arg(QLatin1String(u.name), number((UnitHandler::instance().*u.get)())));
        say("loaded states " + states());
        say("loaded alarms " + alarms());
        say("loaded polar " + polar());
        say("ready");
    }

    // One round: every item changed once, in a shuffled order.
    void round(std::mt19937& rng) {
        auto pick = [&](int from, int to) { return std::uniform_int_distribution(from, to)(rng); };
        std::vector<std::function<void()>> steps;
        steps.push_back([&] {
            SettingsConfigs& s = SettingsConfigs::instance();
            s.setHost(QStringLiteral("10.%1.%2.%3")
                          .arg(pick(0, 255))
                          .arg(pick(0, 255))
                          .arg(pick(1, 254)));
            s.setPort(pick(1, 65535));
            s.setOwnUDPPort(pick(1, 65535));
            s.setConnectionType(pick(0, 1));
            s.setLogging(pick(0, 1) == 1);
            write("connection", connection(), [] { SettingsConfigs::saveInstance(); });
        });
        steps.push_back([&] {
            const double v = pick(-450, 450) / 10.0;
            write("wind", number(v), [v] { WindCorrection::instance().setWindCorrection(v); });
        });
        steps.push_back([&] {
            const int v = pick(0, 1);
            write("speedToUse", QString::number(v),
                  [v] { SpeedToUse::instance().setSelectedAndContainer(v); });
        });
        steps.push_back([&] {
            const double v = pick(LLNAngle::LLN_UP_MIN_LIMIT, LLNAngle::LLN_MAX_LIMIT);
            write("llnUp", number(v), [v] { LLNAngle::instance().setLlnUpAngle(v); });
        });
        steps.push_back([&] {
            const double v = pick(LLNAngle::LLN_DOWN_MIN_LIMIT, LLNAngle::LLN_MAX_LIMIT);
            write("llnDown", number(v), [v] { LLNAngle::instance().setLlnDownAngle(v); });
        });
        for (const UnitItem& u : unitItems())
            steps.push_back([&, u] {
                const double v = u.choices[std::size_t(pick(0, int(u.choices.size()) - 1))];
                // The alarm limits of the kind are converted on the way, and
                // stored after the unit: a kill in between brings them back
                // converted from the copy in the old unit.
                write(u.name, number(v), [&, v, u] {
                    (UnitHandler::instance().*u.set)(v);
                    say("also alarms " + alarms());
                });
            });
        steps.push_back([&] {
            for (const QString& uid : STATE_UIDS)
                if (pick(0, 1))
                    states_.setState(
                        uid, QStringLiteral("face%1;value%2").arg(pick(0, 3)).arg(pick(0, 999)));
            write("states", states(), [&] { states_.save(); });
        });
        steps.push_back([&] {
            AlarmHandler& registry = root_.alarms();
            for (const QString& id : registry.orderedAlarms()) {
                Alarm* a = registry.alarm(id);
                if (!a->isKindOf(AlarmKind::Limit) || pick(0, 2) != 0) continue;
                a->setEnabled(pick(0, 1) == 1);
                if (a->min() != a->min() || a->max() <= a->min()) continue;
                const double v = a->min() + (a->max() - a->min()) * pick(0, 100) / 100.0;
                // The info limit as the slider sets it.
                if (pick(0, 1) || a->isKindOf(AlarmKind::Ais))
                    a->setActualAlertLimit(v);
                else
                    a->setActualInfoLimit(a->getPossibleInfoLimit(v));
            }
            write("alarms", alarms(), [&] { registry.exportAlarms(); });
        });
        steps.push_back([&] {
            const QString source = AppPaths::appFile(POLAR_SOURCES[pick(0, 1)]);
            const QString name = QStringLiteral("boat-%1.csv").arg(pick(0, 999));
            PolarContainer probe(SpeedToUse::instance(), nullptr);
            probe.openPolarFromFile(source, true);
            write("polar", name + QLatin1Char('/') + tableSum(probe.polarTableFromFile()),
                  [&] { root_.data().polar().openPolarFromFile(source, false, name); });
        });
        std::shuffle(steps.begin(), steps.end(), rng);
        for (auto& step : steps) step();
    }

  private:
    static void write(const char* item, const QString& value, const std::function<void()>& save) {
        say(QStringLiteral("intent %1 %2").arg(QLatin1String(item), value));
        save();
        say(QStringLiteral("done %1").arg(QLatin1String(item)));
    }

    AppRoot& root_;
    SaveHandler& states_;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool once = args.contains(QStringLiteral("once"));
    const unsigned seed = args.size() > 2 ? args[2].toUInt() : 1;

    AppRoot root{AppRoot::Options{}};
    SaveHandler states([] { return false; }, root.data().polar().dataContainer());
    states.load();
    Persisted persisted(root, states);
    persisted.loadedReport();
    // A unit change converts the limits before it stores anything: the
    // converted ones are on their way from then on.
    for (const QString& id : root.alarms().orderedAlarms())
        root.alarms().alarm(id)->addEventListener(
            Alarm::UNIT_CHANGED, [&](Event&) { say("intent alarms " + persisted.alarms()); },
            &persisted);

    std::mt19937 rng(seed);
    do persisted.round(rng);
    while (!once);
    say("finished");
    return 0;
}
