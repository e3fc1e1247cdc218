#pragma once

// The source connection with every neighbour faked, over temporary storage.

#include "support/HubFakes.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "core/Settings.h"
#include "core/UnitKinds.h"
#include "logs/NmeaLogger.h"
#include "nmea/NmeaPacketer.h"
#include "link/SocketDispatcher.h"
#include "link/SocketEvent.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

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
        NmeaLogger::resetForTests();
        SocketDispatcher::resetForTests();
        NeighbourServices::installNotifications(&notifications);
        NeighbourServices::installStateSaver(&saver);
        NeighbourServices::installConnectionSection(&section);
        NeighbourServices::installAppProperties(&saveLog);
        // Never the built-in gateway address: a test that forgets useSource()
        // still stays on the loopback.
        useSource(QStringLiteral("127.0.0.1"), 9);
    }
    ~ConnectionTest() override {
        SocketDispatcher::resetForTests();
        NmeaLogger::resetForTests();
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

    SocketDispatcher& dispatcher() {
        SocketDispatcher& d = SocketDispatcher::instance();
        if (!listening_) {
            for (const QString& type : {SocketEvent::CONNECTED, SocketEvent::DISCONNECTED})
                d.addEventListener(type,
                                   [this](Event& e) { hub.journal.add("event:" + e.type()); });
            d.setUdpBindAddress(QHostAddress::LocalHost);
            listening_ = true;
        }
        return d;
    }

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
    SaveLogOn saveLog;
    bool listening_ = false;
};

}  // namespace ulvar::test
