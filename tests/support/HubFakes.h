#pragma once

// Fakes of the services around the data hub, shared by the hub, connection and
// demo tests: every call is written to one journal so tests can check order.

#include "core/BaseSailData.h"
#include "core/RecordKey.h"
#include "core/Settings.h"
#include "hub/HubServices.h"
#include "hub/IParserListener.h"
#include "hub/LinkServices.h"
#include "hub/ParserNotifier.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ulvar::test {

struct Journal {
    QStringList entries;
    void add(const QString& e) { entries.append(e); }
    // Empties the journal as it hands the entries over, so the next call returns just what was
    // added in between.
    QStringList take() {
        QStringList out = entries;
        entries.clear();
        return out;
    }
    // Counts entries equal to the whole text: "alarm:A" does not match "alarm:AB".
    int count(const QString& e) const { return static_cast<int>(entries.count(e)); }
};

struct RecordingListener : IParserListener {
    RecordingListener(Journal& j, QString name) : journal(j), name(std::move(name)) {}
    // A change without a key is logged as "<null>", which keeps it apart from a record with an
    // empty name.
    void sailDataChanged(std::optional<RecordKey> key) override {
        journal.add(name + ":changed:" + (key ? recordKeyName(*key) : QStringLiteral("<null>")));
    }
    void sailDataInvalidated(RecordKey key) override {
        journal.add(name + ":invalid:" + recordKeyName(key));
    }
    void sailDataPreInvalidated(RecordKey key) override {
        journal.add(name + ":stale:" + recordKeyName(key));
    }
    Journal& journal;
    QString name;
};

// An engine that derives records as a table says: on key K it stores the
// records listed for K, in order, through the hub.
struct FakeEngine : IDerivedDataEngine {
    explicit FakeEngine(Journal& j) : journal(j) {}
    // The journal entry comes before the derived records go out, so the cause stands ahead of its
    // results. Without a hub or a table row the call is logged and nothing more.
    void sailDataChanged(RecordKey key, BaseSailData&, double) override {
        journal.add("engine:" + recordKeyName(key));
        const auto it = derive.find(recordKeyName(key));
        if (it == derive.end() || !hub) return;
        for (const auto& [outKey, out] : it->second) hub->updateListeners(outKey, out);
    }
    void resetHandlerDatas() override {
        ++resets;
        journal.add(QStringLiteral("engine:reset"));
    }
    Journal& journal;
    // Set after construction, because the notifier is built from services that already point at
    // this engine.
    ParserNotifier* hub = nullptr;
    // Looked up by record name. The same stored object is handed to the hub each time its key
    // arrives, not a fresh copy.
    std::map<QString, std::vector<std::pair<QString, std::shared_ptr<BaseSailData>>>> derive;
    // Counted apart from the journal, so the total survives a take().
    int resets = 0;
};

struct FakeAlarms : IAlarmService {
    explicit FakeAlarms(Journal& j) : journal(j) {}
    void sailDataChanged(RecordKey key, BaseSailData&) override {
        journal.add("alarm:" + recordKeyName(key));
    }
    Journal& journal;
};

struct FakePolar : IPolarLiveSink {
    explicit FakePolar(Journal& j) : journal(j) {}
    void addLiveData(RecordKey key, BaseSailData&, double) override {
        journal.add("polar:" + recordKeyName(key));
    }
    // Goes to times and not to the journal; a test that compares journal entries need not list the
    // time changes.
    void timestampChange(double epochMs) override { times.push_back(epochMs); }
    Journal& journal;
    std::vector<double> times;
};

// A hub with recording listeners and fakes in every place.
struct HubHarness {
    // Members are built in the order they are declared: the journal must come before everything
    // that binds a reference to it, and the fakes before the services and notifier that use their
    // addresses. Destruction runs the other way, so the journal goes last.
    Journal journal;
    RecordingListener minMax{journal, "minmax"};
    RecordingListener messages{journal, "messages"};
    RecordingListener instruments{journal, "instruments"};
    FakeEngine engine{journal};
    FakeAlarms alarms{journal};
    FakePolar polar{journal};
    HubServices services{&engine, &alarms, &polar};
    ParserNotifier notifier{services, Statuses::instance()};

    HubHarness() {
        engine.hub = &notifier;
        notifier.setListener(ParserNotifier::ListenerSlot::MinMaxHandler, &minMax);
        notifier.setListener(ParserNotifier::ListenerSlot::MessagesHandler, &messages);
        notifier.setListener(ParserNotifier::ListenerSlot::InstrumentHandler, &instruments);
        // Drops whatever the wiring itself logged, so a test starts from an empty journal.
        journal.take();
    }
};

// "$" + body + "*" + checksum, without a line end.
QString nmeaLine(const QString& body, char start = '$');

struct FakeNotifications : INotificationService {
    explicit FakeNotifications(Journal& j) : journal(j) {}
    // Stores the answers without calling either; the test plays the user by calling yesCallback or
    // noCallback. A later alert replaces both, and a callback that was passed empty must not be
    // called.
    void createAlert(int type, const QString& msg, int priority, std::function<void()> yes,
                     std::function<void()> no) override {
        // The message is joined on after the arg calls, so a "%1" within it stays as written. Type
        // 2 with priority 1 gives "alert:2:1:" and then the message.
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

// Has no journal: only the number of requests can be checked, not when they came.
struct FakeChime : DataChime {
    void playSound() override { ++requests; }
    int requests = 0;
};

// The AIS side of the stream, as the connection hands it on.
struct FakeAis : IAisSink {
    explicit FakeAis(Journal& j) : journal(j) {}
    void aisSentence(std::string_view sentence) override {
        // The text is copied with its explicit length, since a string_view need not end in a zero
        // and may not outlast the call.
        journal.add("ais:" + QString::fromLatin1(sentence.data(), qsizetype(sentence.size())));
    }
    // Logs that a fix arrived, not its contents.
    void gpsFix(const GpsFix&) override { journal.add(QStringLiteral("ais:fix")); }
    Journal& journal;
};

}  // namespace ulvar::test
