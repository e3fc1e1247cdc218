#pragma once

// Fakes of the services around the data hub, shared by the hub, connection and
// demo tests: every call is written to one journal so tests can check order.

#include "core/BaseSailData.h"
#include "hub/IParserListener.h"
#include "hub/NeighbourServices.h"
#include "hub/ParserNotifier.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ulvar::test {

struct Journal {
    QStringList entries;
    void add(const QString& e) { entries.append(e); }
    QStringList take() {
        QStringList out = entries;
        entries.clear();
        return out;
    }
    int count(const QString& e) const { return static_cast<int>(entries.count(e)); }
};

struct RecordingListener : IParserListener {
    RecordingListener(Journal& j, QString name) : journal(j), name(std::move(name)) {}
    void sailDataChanged(const QString& key) override {
        journal.add(name + ":changed:" + (key.isNull() ? QStringLiteral("<null>") : key));
    }
    void sailDataInvalidated(const QString& key) override { journal.add(name + ":invalid:" + key); }
    void sailDataPreInvalidated(const QString& key) override {
        journal.add(name + ":stale:" + key);
    }
    Journal& journal;
    QString name;
};

// An engine that derives records as a table says: on key K it stores the
// records listed for K, in order, through the hub.
struct FakeEngine : IDerivedDataEngine {
    explicit FakeEngine(Journal& j) : journal(j) {}
    void sailDataChanged(const QString& key, BaseSailData* record, double time) override {
        (void)record, (void)time;
        journal.add("engine:" + key);
        const auto it = derive.find(key);
        if (it == derive.end()) return;
        for (const auto& [outKey, out] : it->second)
            ParserNotifier::instance().updateListeners(outKey, out);
    }
    void resetHandlerDatas() override {
        ++resets;
        journal.add(QStringLiteral("engine:reset"));
    }
    Journal& journal;
    std::map<QString, std::vector<std::pair<QString, std::shared_ptr<BaseSailData>>>> derive;
    int resets = 0;
};

struct FakeAlarms : IAlarmService {
    explicit FakeAlarms(Journal& j) : journal(j) {}
    void sailDataChanged(const QString& key, BaseSailData*) override {
        journal.add("alarm:" + key);
    }
    Journal& journal;
};

struct FakePolar : IPolarLiveSink {
    explicit FakePolar(Journal& j) : journal(j) {}
    void addLiveData(const QString& key, BaseSailData*) override { journal.add("polar:" + key); }
    void timestampChange(double epochMs) override { times.push_back(epochMs); }
    Journal& journal;
    std::vector<double> times;
};

// The hub with recording listeners and fakes in every place.
struct HubHarness {
    Journal journal;
    RecordingListener minMax{journal, "minmax"};
    RecordingListener messages{journal, "messages"};
    RecordingListener instruments{journal, "instruments"};
    FakeEngine engine{journal};
    FakeAlarms alarms{journal};
    FakePolar polar{journal};

    HubHarness() {
        ParserNotifier::resetForTests();
        NeighbourServices::installDerivedData(&engine);
        NeighbourServices::installAlarms(&alarms);
        NeighbourServices::installPolar(&polar);
        ParserNotifier& hub = ParserNotifier::instance();
        hub.setListener(ParserNotifier::ListenerSlot::MinMaxHandler, &minMax);
        hub.setListener(ParserNotifier::ListenerSlot::MessagesHandler, &messages);
        hub.setListener(ParserNotifier::ListenerSlot::InstrumentHandler, &instruments);
        journal.take();
    }
    ~HubHarness() {
        ParserNotifier::resetForTests();
        NeighbourServices::resetForTests();
    }
};

// "$" + body + "*" + checksum, without a line end.
QString nmeaLine(const QString& body, char start = '$');

}  // namespace ulvar::test

namespace ulvar::test {

struct FakeNotifications : INotificationService {
    explicit FakeNotifications(Journal& j) : journal(j) {}
    void createAlert(int type, const QString& msg, int priority, std::function<void()> yes,
                     std::function<void()> no) override {
        journal.add(QStringLiteral("alert:%1:%2:").arg(type).arg(priority) + msg);
        yesCallback = std::move(yes);
        noCallback = std::move(no);
    }
    void createWarning(int type, const QString& msg, int priority) override {
        journal.add(QStringLiteral("warning:%1:%2:").arg(type).arg(priority) + msg);
    }
    Journal& journal;
    std::function<void()> yesCallback, noCallback;
};

struct FakeStateSaver : IStateSaver {
    explicit FakeStateSaver(Journal& j) : journal(j) {}
    void save() override { journal.add(QStringLiteral("save")); }
    void start() override { journal.add(QStringLiteral("saver:start")); }
    Journal& journal;
};

struct FakeConnectionSection : IConnectionSection {
    explicit FakeConnectionSection(Journal& j) : journal(j) {}
    void setEnableSimulation(bool on) override {
        journal.add(on ? QStringLiteral("simulation:on") : QStringLiteral("simulation:off"));
    }
    Journal& journal;
};

struct SaveLogOn : IAppProperties {
    bool on = true;
    bool saveLogFileEnabled() const override { return on; }
};

}  // namespace ulvar::test
