#pragma once

// The source connection with every neighbour faked, over temporary storage.

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "core/Settings.h"
#include "core/UnitKinds.h"
#include "link/SocketDispatcher.h"
#include "link/SocketEvent.h"
#include "logs/NmeaLogger.h"
#include "logs/SaveLogSetting.h"
#include "nmea/NmeaInterpreter.h"
#include "nmea/NmeaPacketer.h"
#include "support/HubFakes.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace ulvar::test {

// Runs the event loop until cond holds (socket I/O needs it); false on time-out.
template <class F>
bool waitFor(F cond, int timeoutMs = 5000) {
    return spinUntil(cond, timeoutMs);
}

// A free loopback UDP port for the dispatcher to bind.
inline quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

class ConnectionTest : public ::testing::Test {
  protected:
    ConnectionTest() {
        Statuses::instance().resetForTests();
        SettingsConfigs::instance().resetForTests();
        Direction::resetVariationForTests();
        NmeaPacketer::reset();
        saveLog.setEnabled(true);
        // Never the built-in gateway address: a test that forgets useSource()
        // still stays on the loopback.
        useSource(QStringLiteral("127.0.0.1"), 9);
    }
    ~ConnectionTest() override {
        link_.reset();
        nmeaLog_.reset();
        Statuses::instance().resetForTests();
        SettingsConfigs::instance().resetForTests();
        Direction::resetVariationForTests();
        NmeaPacketer::reset();
        AppPaths::setAppFolder(QString());
    }

    // The only way tests point the connection at a source: loopback or nothing.
    void useSource(const QString& host, quint16 port) {
        ASSERT_EQ(host, QStringLiteral("127.0.0.1")) << "tests talk to the loopback only";
        SettingsConfigs::instance().setHost(host);
        SettingsConfigs::instance().setPort(port);
    }

    // The NMEA log, made (with its run mark) on first use.
    NmeaLogger& nmeaLog() {
        if (!nmeaLog_) nmeaLog_ = std::make_unique<NmeaLogger>(saveLog, logServices);
        return *nmeaLog_;
    }

    // The connection, made on first use: it reads the demo log when it is made.
    SocketDispatcher& dispatcher() {
        if (!link_) {
            link_ = std::make_unique<SocketDispatcher>(
                SocketDispatcher::Road{hub.notifier, parsers, nmeaLog(), Statuses::instance(),
                                       SettingsConfigs::instance()},
                services);
            for (const QString& type : {SocketEvent::CONNECTED, SocketEvent::DISCONNECTED})
                link_->addEventListener(type,
                                        [this](Event& e) { hub.journal.add("event:" + e.type()); });
            link_->setUdpBindAddress(QHostAddress::LocalHost);
        }
        return *link_;
    }
    ParserNotifier& notifier() { return hub.notifier; }
    const SailData& data() { return hub.notifier.sailData(); }

    QByteArray logBytes() const {
        QFile f(folders.storage() + "/ulvar_nmea.nmea");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempFolders folders;
    ScopedManualClock clock{1000};
    HubHarness hub;
    FakeNotifications notifications{hub.journal};
    FakeStateSaver saver{hub.journal};
    FakeConnectionSection section{hub.journal};
    FakeChime chime;
    FakeAis ais{hub.journal};
    LinkServices services{&notifications, &saver, &section, &chime, &hub.engine, &ais};
    SaveLogSetting saveLog;
    LogServices logServices;
    NmeaInterpreter parsers;
    std::unique_ptr<NmeaLogger> nmeaLog_;
    std::unique_ptr<SocketDispatcher> link_;
};

}  // namespace ulvar::test
